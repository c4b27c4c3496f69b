// The question about a company file's log that cannot be told; see RegistroLogAzienda.h.
#include "RegistroLogAzienda.h"
#include "ProgramFolder.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/RegistroLog.h"
#include "db/ResultSet.h"
#include "ui/UserInterface.h"

namespace ravo {

namespace {

RiepilogoAzienda Riepiloga(db::Connection& cn) {
    RiepilogoAzienda r;
    try {
        r.registrazioni = cn.Scalar(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT [DataRegistrazione], "
                                                   "[NumeroRegistrazione] FROM [Prima Nota])"))
                              .toLong();
        db::ResultSet rs;
        cn.Query(QStringLiteral("SELECT [NumeroRegistrazione], [DataRegistrazione] FROM [Prima Nota] "
                                "ORDER BY [DataRegistrazione] DESC, [NumeroRegistrazione] DESC LIMIT 1"),
                 {}, rs);
        if (rs.rows) {
            r.ultimoNumero = rs.at(0, 0).isNull() ? QString() : rs.at(0, 0).toString();
            r.ultimaData = rs.at(0, 1).isNull() ? QString() : rs.at(0, 1).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        }
        r.letto = true;
    } catch (const RuntimeError&) {
        r = RiepilogoAzienda();
    }
    return r;
}

// The first of what the check found, short enough for the question.
QString PrimoDanno(const RiepilogoAzienda& r) {
    QString d = r.danni.value(0);
    if (d.size() > 200) d = d.left(200) + QStringLiteral(" ...");
    return d;
}

QString Descrivi(const RiepilogoAzienda& r) {
    // A damaged file's count says nothing of what it holds (a checkpoint cut half-way).
    if (!r.danni.isEmpty())
        return QStringLiteral("l'archivio è danneggiato e non supera il controllo (%1)").arg(PrimoDanno(r));
    if (!r.letto) return QStringLiteral("la prima nota non si legge");
    if (r.registrazioni == 0) return QStringLiteral("nessuna registrazione in prima nota");
    return QStringLiteral("%1 registrazioni in prima nota, l'ultima n. %2 del %3")
        .arg(r.registrazioni)
        .arg(r.ultimoNumero, r.ultimaData);
}

} // namespace

bool DecidiRegistroLog(const QString& fileDatabase, const QString& password, const QString& titolo) {
    if (db::registrolog::Esame(fileDatabase) != db::registrolog::Esito::Incerto) return true;
    const QString log = fileDatabase + QStringLiteral("-wal");
    const QString domanda =
        QStringLiteral("Non è possibile stabilire se il file %1 accanto all'archivio %2 sia il registro delle modifiche "
                       "di questo archivio (la sua annotazione manca o non si legge, o l'archivio è stato sostituito)")
            .arg(log, fileDatabase);
    if (db::registrolog::ApertoAltrove(fileDatabase)) {
        MsgBox(domanda + QStringLiteral(". L'azienda è aperta su un'altra postazione: chiudere l'azienda sulle altre "
                                        "postazioni e riaprirla qui. Nessun file è stato spostato o modificato."),
               vbExclamation, titolo);
        return false;
    }
    // The log as it is when asked: what the answer is about.
    const QByteArray chiesto = db::registrolog::ImprontaLog(fileDatabase);
    RiepilogoAzienda senza, con;
    QString errore;
    bool letto = false;
    {
        const Clessidra clessidra;
        ui().SetStatusText(QStringLiteral("Lettura dell'archivio con il registro delle modifiche e senza ..."));
        letto = db::registrolog::ConfrontaSuCopia(
            fileDatabase, password, TempFolder(),
            [&](db::Connection& cn, bool conLog) {
                RiepilogoAzienda& r = conLog ? con : senza;
                r = Riepiloga(cn);
                // Each side checked as the opening checks a file after a crash, every page
                // read: the file without its log may be damaged too (a checkpoint cut
                // half-way), and the choice that leads to it is offered only saying so.
                r.danni = db::ControlloPagine(cn);
            },
            // A side that does not open is damaged: the question is asked with the other.
            [&](bool conLog, const QString& danno) {
                RiepilogoAzienda& r = conLog ? con : senza;
                r = RiepilogoAzienda();
                r.danni = QStringList{danno};
            },
            &errore);
        ui().SetStatusText(QString());
    }
    if (!letto) {
        MsgBox(domanda + QStringLiteral(", e non è stato possibile leggerne una copia: ") + errore +
                   QStringLiteral("\r\nL'azienda non è stata aperta; nessun file è stato spostato o modificato."),
               vbExclamation, titolo);
        return false;
    }
    // The log kept beside the file under another name; the company opens without it.
    const auto MettiDaParte = [&]() {
        QString dove;
        if (!db::registrolog::MettiDaParteLog(fileDatabase, &dove, &errore, chiesto)) {
            MsgBox(QStringLiteral("Il registro %1 non è stato messo da parte: ").arg(log) + errore, vbExclamation, titolo);
            return false;
        }
        if (!senza.danni.isEmpty()) {
            MsgBox(QStringLiteral("Il registro %1 è conservato nel file %2. Senza il registro %3: l'azienda non si apre "
                                  "finché l'archivio non viene riparato.")
                       .arg(log, dove, Descrivi(senza)),
                   vbExclamation, titolo);
            return true;
        }
        MsgBox(QStringLiteral("Il registro %1 è conservato nel file %2. L'azienda si apre senza le modifiche che contiene: "
                              "%3.")
                   .arg(log, dove, Descrivi(senza)),
               vbInformation, titolo);
        return true;
    };
    // What No leads to, said with it when the file without the log is damaged.
    const QString dannoSenza =
        senza.danni.isEmpty()
            ? QString()
            : QStringLiteral(" Attenzione: senza il registro l'archivio è danneggiato e l'azienda non si aprirà finché "
                             "non viene riparato.");
    if (!con.letto || !con.danni.isEmpty()) {
        // Applying this log would damage the company: Sì is not offered.
        const MsgBoxResult daParte = MsgBox(
            domanda + QStringLiteral(".\r\n\r\nCon il registro: ") + Descrivi(con) +
                QStringLiteral(".\r\nSenza il registro: ") + Descrivi(senza) +
                QStringLiteral(".\r\n\r\nApplicare il registro danneggerebbe l'archivio dell'azienda (con il registro "
                               "la copia di prova non supera il controllo): il registro non può essere applicato.\r\n"
                               "No: il registro non viene applicato; viene conservato accanto all'archivio con un altro "
                               "nome e l'azienda si apre senza le modifiche che contiene.") +
                dannoSenza +
                QStringLiteral("\r\nAnnulla: l'azienda non viene aperta; nessun file viene spostato o modificato."),
            vbNoCancel + vbExclamation + vbDefaultButton2, titolo);
        if (daParte != vbNo) return false;
        return MettiDaParte();
    }
    const MsgBoxResult scelta = MsgBox(
        domanda + QStringLiteral(".\r\n\r\nCon il registro: ") + Descrivi(con) + QStringLiteral(".\r\nSenza il registro: ") +
            Descrivi(senza) +
            QStringLiteral(".\r\n\r\nApplicare il registro all'archivio?\r\nSì: si conserva prima una copia dell'archivio "
                           "com'è ora, poi il registro viene applicato.\r\nNo: il registro viene conservato accanto "
                           "all'archivio con un altro nome e l'azienda si apre senza le modifiche che contiene.") +
            dannoSenza + QStringLiteral("\r\nAnnulla: l'azienda non viene aperta."),
        vbYesNoCancel + vbQuestion + vbDefaultButton3, titolo);
    if (scelta == vbYes) {
        QString copia;
        if (!db::registrolog::ApplicaLog(fileDatabase, password, &copia, &errore, chiesto)) {
            MsgBox(QStringLiteral("Il registro %1 non è stato applicato all'archivio %2: ").arg(log, fileDatabase) + errore,
                   vbExclamation, titolo);
            return false;
        }
        MsgBox(QStringLiteral("Il registro %1 è stato applicato all'archivio %2. L'archivio com'era prima è conservato nel "
                              "file %3.")
                   .arg(log, fileDatabase, copia),
               vbInformation, titolo);
        // Every page of the file read before the company opens on it.
        const QString problema =
            db::ProblemaArchivio(fileDatabase, password, QStringLiteral("il registro delle modifiche è stato applicato"));
        if (!problema.isEmpty()) {
            MsgBox(problema + QStringLiteral(" L'archivio com'era prima di applicare il registro è conservato nel file ") +
                       copia + QLatin1Char('.'),
                   vbExclamation, titolo);
            return false;
        }
        return true;
    }
    if (scelta == vbNo) {
        return MettiDaParte();
    }
    return false;
}

} // namespace ravo
