// The user's choice about a log the record cannot prove the file's own: what the
// company holds with it and without it, read from a scratch copy; the log applied
// after the file is kept, or set aside under a name of its own. See RegistroLog.h.
#include "db/sqlite/ArchiviAperti.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Values.h"
#include "db/sqlite/ImprontaFile.h"
#include "db/sqlite/RegistroLog.h"
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/SqliteFile.h"
#include "runtime/ScritturaFile.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ravo::db::registrolog {

namespace {

QString Altrove(const QString& path) {
    return QStringLiteral("L'archivio %1 è aperto su un'altra postazione: chiudere l'azienda sulle altre postazioni e "
                          "riprovare.")
        .arg(path);
}

// The file's bytes as they are on disk (without its log), read through the engine,
// written whole at `destinazione`.
bool CopiaDalMotore(const QString& path, const QString& destinazione, QString* errore) {
    ScritturaFile out(destinazione, ScritturaFile::Modo::Sostituisci, ScritturaFile::Destinazione::FileAzienda);
    if (!out.apri()) {
        if (errore) *errore = out.messaggio();
        return false;
    }
    try {
        LetturaFile in(path);
        QByteArray pezzo(1 << 20, Qt::Uninitialized);
        for (qint64 n; (n = in.read(pezzo.data(), pezzo.size())) > 0;)
            if (!out.scrivi(QByteArray(pezzo.constData(), n))) break;
    } catch (const RuntimeError& e) {
        out.annulla();
        if (errore) *errore = e.Description();
        return false;
    }
    if (!out.chiudi()) {
        if (errore) *errore = out.messaggio();
        return false;
    }
    return true;
}

// The log the user was asked about is still the one beside the file.
bool StessoLogChiesto(const QString& path, const QByteArray& atteso, QString* errore) {
    if (atteso.isEmpty() || ImprontaLog(path) == atteso) return true;
    if (errore)
        *errore = QStringLiteral("il registro %1 è cambiato dopo la domanda (un'altra postazione lo ha applicato, messo da "
                                 "parte o vi ha scritto): nessun file è stato modificato. Riaprire l'azienda.")
                      .arg(path + QStringLiteral("-wal"));
    return false;
}

QString Marca() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

} // namespace

bool ConfrontaSuCopia(const QString& dato, const QString& password, const QString& cartella,
                      const std::function<void(Connection& cn, bool conLog)>& leggi,
                      const std::function<void(bool conLog, const QString& danno)>& danneggiato, QString* errore) {
    // The log and what the data layer keeps beside the file lie beside the real file.
    const QString path = PercorsoReale(dato);
    if (ApertoAltrove(path)) {
        if (errore) *errore = Altrove(path);
        return false;
    }
    QDir().mkpath(cartella);
    QTemporaryDir lavoro(cartella + QStringLiteral("/confronto-registro-XXXXXX"));
    if (!lavoro.isValid()) {
        if (errore) *errore = QStringLiteral("Impossibile creare la cartella di lavoro in %1.").arg(cartella);
        return false;
    }
    const QString copia = lavoro.filePath(QFileInfo(path).fileName());
    if (!CopiaDalMotore(path, copia, errore)) return false;
    QString perche;
    // The program's own work copy of a company's log, beside the copy of its database.
    if (!ScritturaFile::Copia(path + QStringLiteral("-wal"), copia + QStringLiteral("-wal"), &perche,
                              ScritturaFile::Destinazione::FileAzienda)) {
        if (errore) *errore = perche;
        return false;
    }
    int dannati = 0;
    // One side: read, or told damaged when the engine finds it so as it opens it.
    const auto lato = [&](bool conLog) {
        ConnectionPtr cn;
        try {
            cn = conLog ? Connection::OpenFile(copia, password) : Connection::OpenFileWithoutLog(copia, password);
        } catch (const RuntimeError& e) {
            const bool danno = e.Number() == values::NotADatabase || e.Number() == dberr::Damaged ||
                               CausaDi(e) == CausaErrore::Danneggiato;
            if (!danno || !danneggiato) throw;
            ++dannati;
            danneggiato(conLog, e.Description());
            return;
        }
        leggi(*cn, conLog);
        cn->Close();
    };
    try {
        lato(false);
        // The copy's log taken as its own, as the user would take it.
        PrimaDiUnoStrumento(copia);
        lato(true);
    } catch (const RuntimeError& e) {
        if (errore)
            *errore = e.Number() == dberr::WrongPassword
                          ? QStringLiteral("la password del database dell'azienda non è quella dell'archivio")
                          : e.Description();
        return false;
    }
    if (dannati == 2) {
        if (errore) *errore = QStringLiteral("l'archivio è danneggiato con il registro e senza");
        return false;
    }
    return true;
}

QStringList CopieSenzaRegistro(const QString& dato) {
    // The log and what the data layer keeps beside the file lie beside the real file.
    const QString path = PercorsoReale(dato);
    const QFileInfo f(path);
    QStringList copie;
    for (const QString& nome : QDir(f.absolutePath())
                                   .entryList({f.fileName() + QStringLiteral(".senza-registro-*")}, QDir::Files, QDir::Name))
        copie << f.absoluteDir().filePath(nome);
    return copie;
}

QByteArray ImprontaLog(const QString& dato) {
    // The log and what the data layer keeps beside the file lie beside the real file.
    const QString path = PercorsoReale(dato);
    const QString log = path + QStringLiteral("-wal");
    // A company a connection of this process holds: its log told by the system alone,
    // no descriptor of it opened beside the engine's.
    if (archiviaperti::Trova(path) != archiviaperti::Tenuto::Nessuno ||
        archiviaperti::Trova(log) != archiviaperti::Tenuto::Nessuno) {
        const ImprontaFile i = ImprontaDi(log);
        if (i.size < 0) return {};
        return QByteArrayLiteral("stat ") + QByteArray::number(i.size) + ' ' + QByteArray::number(i.mtime) + ' ' +
               QByteArray::number(i.ino) + ' ' + QByteArray::number(i.ctime);
    }
    // The log is no database file: the engine holds no lock of it.
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return h.result();
}

bool ApplicaLog(const QString& dato, const QString& password, QString* copia, QString* errore, const QByteArray& atteso) {
    // The log and what the data layer keeps beside the file lie beside the real file.
    const QString path = PercorsoReale(dato);
    if (ApertoAltrove(path)) {
        if (errore) *errore = Altrove(path);
        return false;
    }
    if (!StessoLogChiesto(path, atteso, errore)) return false;
    const QString tenuta = path + QStringLiteral(".senza-registro-") + Marca();
    if (!CopiaDalMotore(path, tenuta, errore)) return false;
    // As private as the company file it keeps.
    QFile::setPermissions(tenuta, QFile::permissions(path));
    if (copia) *copia = tenuta;
    PrimaDiUnoStrumento(path);
    try {
        Connection::OpenFile(path, password)->Close();
    } catch (const RuntimeError& e) {
        if (errore) *errore = e.Description();
        return false;
    }
    return true;
}

bool MettiDaParteLog(const QString& dato, QString* dove, QString* errore, const QByteArray& atteso) {
    // The log and what the data layer keeps beside the file lie beside the real file.
    const QString path = PercorsoReale(dato);
    if (ApertoAltrove(path)) {
        if (errore) *errore = Altrove(path);
        return false;
    }
    if (!StessoLogChiesto(path, atteso, errore)) return false;
    const QString log = path + QStringLiteral("-wal");
    const QString nome = log + QStringLiteral(".messo-da-parte-") + Marca();
    if (QFileInfo::exists(nome) || !QFile::rename(log, nome)) {
        if (errore) *errore = QStringLiteral("Impossibile rinominare il file %1 in %2.").arg(log, nome);
        return false;
    }
    // Its index and record describe the log set aside.
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(FileRegistro(path));
    SincronizzaCartellaDi(path);
    if (dove) *dove = nome;
    return true;
}

} // namespace ravo::db::registrolog
