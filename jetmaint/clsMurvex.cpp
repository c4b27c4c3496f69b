/*
 * Decides whether a company database must be aligned to the prototype, and holds the helpers for
 * its passwords, its compaction and the key=value record of alignments. VerificaVersioneArchivi is
 * the main path: it compares the prototype's modification time with the record in convers.ini,
 * then the prototype's fingerprint with the company's, and only then asks the user and calls
 * EseguiAllineamentoArchivi. A completed run is recorded through SetKeyIni; when that write fails,
 * boolTerminaProgramma goes up and the check answers -2. The password and compaction methods catch
 * RuntimeError and answer with a bool.
 */
#include "clsMurvex.h"
#include "modMurvex.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/FilePassword.h"
#include "db/sqlite/NomeArchivio.h"
#include "ui/UserInterface.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "runtime/ScritturaFile.h"
#include <QTextStream>

namespace ravo {

// Raised by SetKeyIni and not lowered again in this code, so after one failed write later checks
// that reach the record step also answer -2.
bool boolTerminaProgramma = false;

namespace murvex {

QString NomeProgramma() {
    const QString n = QCoreApplication::applicationName();
    return n.isEmpty() ? QStringLiteral("Ravo") : n;
}

// RAVO_HOME wins, then XDG_DATA_HOME with "/ravo" added, then ~/.local/share/ravo. Trailing
// slashes go because callers append "/name": "/srv/ravo//" becomes "/srv/ravo", while a lone "/"
// is kept.
QString CartellaProgramma() {
    QString home = qEnvironmentVariable("RAVO_HOME");
    if (home.isEmpty()) {
        QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        if (xdg.isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.local/share");
        home = xdg + QStringLiteral("/ravo");
    }
    while (home.size() > 1 && home.endsWith(QLatin1Char('/'))) home.chop(1);
    return home;
}

// The dot counts only after the last slash: "/dati/X.MDB" gives "/dati/X", but "/a.b/file" has its
// dot at 2 and its slash at 4 and comes back whole. With neither, both indexes are -1 and the path
// is unchanged.
QString TogliEstensione(const QString& path) {
    const qsizetype barra = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype punto = path.lastIndexOf(QLatin1Char('.'));
    return punto > barra ? path.left(punto) : path;
}

bool SuFileSystemDiRete(const QString& path) { return db::nomearchivio::SuFileSystemDiRete(path); }

// Compared as cleaned, upper-case text, so case and doubled slashes do not matter, but a relative
// path or a link to the same file is not recognised.
bool AziendaDimostrativa(const QString& DBConvertito) {
    return QDir::cleanPath(DBConvertito).toUpper() ==
           QDir::cleanPath(CartellaProgramma() + QStringLiteral("/ARCHIVI/VIZEDUVU.MDB")).toUpper();
}

} // namespace murvex

using murvex::CartellaProgramma;

namespace {
QString nomeProgramma() { return murvex::NomeProgramma(); }
QString cartellaProgramma() { return CartellaProgramma(); }
// Asked without opening the file: a company file's descriptor closed here would
// drop the lock of the program's connection on it.
bool esisteFile(const QString& path) {
    const QFileInfo f(path);
    return !path.isEmpty() && f.isFile() && f.isReadable();
}
// Line ends are stripped here and put back as CR LF by scriviRighe. A file that cannot be opened
// gives an empty list, which lets SetKeyIni start a new one.
QStringList leggiRighe(const QString& file) {
    QStringList righe;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return righe;
    QTextStream in(&f);
    while (!in.atEnd()) righe << in.readLine();
    return righe;
}
// The key must come with its "=": the line is cut to the key's length, so "AB=" against "ABC=1"
// compares "ABC" and fails, while "ab=1" matches.
bool corrisponde(const QString& riga, const QString& key) {
    return riga.left(key.size()).trimmed().toUpper() == key.trimmed().toUpper();
}
// A key=value file rewritten whole, in place of the old one; false with the cause.
bool scriviRighe(const QString& file, const QStringList& righe, QString& causa) {
    ScritturaFile out(file, ScritturaFile::Modo::Sostituisci, ScritturaFile::Destinazione::FileAzienda);
    bool ok = out.open(QIODevice::WriteOnly);
    for (const QString& r : righe)
        if (ok) ok = out.write((r + QStringLiteral("\r\n")).toUtf8()) >= 0;
    // Good writes are not enough: the new content counts only once chiudi succeeds too.
    if (ok && out.chiudi()) return true;
    causa = out.causa();
    return false;
}
// "Errore non gestito." with the error's number and text, titled after the routine;
// a cause the user can act on (a full disk, a read-only folder) is said instead, first.
void erroreNonGestito(const RuntimeError& e, const char* funzione) {
    Beep();
    MsgBox(db::CausaDi(e) != db::CausaErrore::Nessuna || e.Number() == db::dberr::FileTenuto
               ? e.Description()
               : QStringLiteral("Errore non gestito.\r") + QString::number(e.Number()) + QLatin1Char(' ') + e.Description(),
           vbExclamation, QStringLiteral("Funzione ") + QLatin1String(funzione));
}
} // namespace

bool clsMurvex::CompattaDatabaseJet(const QString& ScrName, const QString& DstName, const QString& PwdDB) {
    const QString dst = DstName.trimmed();
    // Never written over: the caller decides what to do with an existing file.
    if (dst.isEmpty() || QFileInfo::exists(dst)) return false;
    // Tells the handler whether the destination was made by this call, so that a file somebody
    // else created after the check above is not deleted.
    bool creato = false;
    try {
        db::ConnectionPtr cn = db::Connection::OpenFile(ScrName.trimmed(), PwdDB);
        // The copy is born readable by its owner only, like every company file.
        {
            QFile f(dst);
            if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) return false;
            creato = true;
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        // The engine accepts an existing target only if it is empty, as the file just created is.
        // Binding the path spares quoting it.
        cn->Execute(QStringLiteral("VACUUM INTO ?"), {Variant(QDir::toNativeSeparators(dst))});
        cn->Close();
        return true;
    } catch (const RuntimeError&) {
        if (creato) QFile::remove(dst);
        return false;
    }
}

bool clsMurvex::ImpostaPasswordDB(const QString& NomeDB, const QString& VecchiaPassword, const QString& NuovaPassword) {
    // Answered before the file is touched, so even a path that does not exist gives true here.
    if (VecchiaPassword.isEmpty() && NuovaPassword.isEmpty()) return true;
    try {
        // In place and in one transaction of the engine: a failure leaves the file as it was.
        db::SetFilePassword(NomeDB.trimmed(), VecchiaPassword, NuovaPassword);
        return true;
    } catch (const RuntimeError& e) {
        erroreNonGestito(e, "ImpostaPasswordDB");
        return false;
    }
}

bool clsMurvex::PresentePasswordInDB(const QString& NomeDB) {
    try {
        return db::FileHasPassword(NomeDB.trimmed());
    } catch (const RuntimeError& e) {
        erroreNonGestito(e, "PresentePasswordInDB");
        return false;
    }
}

bool clsMurvex::VerificaPasswordDB(const QString& NomeDB, const QString& PasswordDB) {
    try {
        db::Connection::OpenFile(NomeDB.trimmed(), PasswordDB)->Close();
        return true;
    } catch (const RuntimeError& e) {
        // Left without a message because the callers have their own: RichiediPasswordDB shows one
        // and asks again.
        if (e.Number() == db::dberr::WrongPassword) return false;
        erroreNonGestito(e, "VerificaPasswordDB");
        return true;
    }
}

bool clsMurvex::RichiediPasswordDB(const QString& NomeDB, QString& PasswordDB) {
    // The window's public values: the close box sets neither, so the previous
    // showing's values stand (Annulla not pressed and an empty text at first).
    bool premutoAnnulla = false;
    QString passwordFinestra;
    Beep();
    for (;;) {
        const PasswordPromptAnswer r = ui().PasswordPrompt(QStringLiteral("Password richiesta"),
                                                           QStringLiteral("Immettere la password del database:"),
                                                           QFileInfo(NomeDB.trimmed()).fileName());
        if (r.kind == PasswordPromptAnswer::Ok) {
            premutoAnnulla = false;
            passwordFinestra = r.password;
        } else if (r.kind == PasswordPromptAnswer::Annulla) {
            premutoAnnulla = true;
            passwordFinestra.clear();
        }
        if (premutoAnnulla) {
            PasswordDB.clear();
            return false;
        }
        // After the close box the text of the previous showing is tried: empty the first time,
        // "abc" again if "abc" was just refused.
        PasswordDB = passwordFinestra;
        // Also ends the loop when the file failed for a cause other than the password, already
        // reported by VerificaPasswordDB.
        if (VerificaPasswordDB(NomeDB, PasswordDB)) return true;
        Beep();
        MsgBox(QStringLiteral("Password non valida."), vbExclamation, QStringLiteral("Password richiesta"));
    }
}

QString clsMurvex::FileConvers() { return cartellaProgramma() + QStringLiteral("/convers.ini"); }

// The text is compared literally with the recorded one, so a change of format would make existing
// records look out of date.
QString clsMurvex::DataPrototipo(const QString& DBPrototipo) {
    return QFileInfo(DBPrototipo).lastModified().toString(QStringLiteral("dd/MM/yyyy HH.mm.ss")).trimmed();
}

QString clsMurvex::GetKeyIni(const QString& file, QString key) {
    if (file.isEmpty() || key.isEmpty()) return {};
    if (!key.endsWith(QLatin1Char('='))) key += QLatin1Char('=');
    if (!esisteFile(file)) return {};
    QString valore;
    // No break, so a later duplicate wins: "A=1" then "A=2" gives "2". Cutting at the key's length
    // keeps any "=" inside the path or the value intact.
    for (const QString& riga : leggiRighe(file))
        if (corrisponde(riga, key)) valore = riga.mid(key.size()).trimmed();
    return valore;
}

bool clsMurvex::SetKeyIni(const QString& file, QString key, const QString& value) {
    if (file.isEmpty() || key.isEmpty()) return false;
    if (!key.endsWith(QLatin1Char('='))) key += QLatin1Char('=');
    QStringList righe = leggiRighe(file);
    bool trovata = false;
    for (QString& riga : righe)
        if (corrisponde(riga, key)) {
            // The key keeps the spelling it has in the file; only what follows the "=" changes.
            // All duplicates are updated, so the one GetKeyIni reads is current.
            riga = riga.left(key.size()) + value;
            trovata = true;
        }
    if (!trovata) righe << key + value;
    QString causa;
    if (!scriviRighe(file, righe, causa)) {
        // Without the record every opening would align again: the program must end.
        MsgBox(QStringLiteral("Impossibile registrare l'allineamento degli archivi in ") + file + QStringLiteral(": ") +
                   causa + QStringLiteral(". Il programma verrà chiuso."),
               vbCritical, nomeProgramma());
        // AggiornaInfoUltimoAllineamento drops the returned bool, so this flag is how
        // VerificaVersioneArchivi learns of the failure.
        boolTerminaProgramma = true;
        return false;
    }
    return true;
}

bool clsMurvex::DimenticaAllineamento(const QString& DBConvertito, QString* causa) {
    const QString file = FileConvers();
    const QString key = DBConvertito + QLatin1Char('=');
    if (DBConvertito.trimmed().isEmpty() || !esisteFile(file)) return true;
    QStringList righe = leggiRighe(file);
    const qsizetype prima = righe.size();
    righe.removeIf([&](const QString& riga) { return corrisponde(riga, key); });
    // Nothing matched: the file is not rewritten, and having no record counts as success.
    if (righe.size() == prima) return true;
    QString c;
    if (scriviRighe(file, righe, c)) return true;
    if (causa) *causa = c;
    return false;
}

qint16 clsMurvex::VerificaVersioneArchivi(const MsgBarFn& objForm, const QString& DBPrototipo,
                                          const QString& DBConvertito, const QString& PwdDBConvertito) {
    // Must precede the date comparison: a missing prototype has an empty date, which would equal
    // the empty record of a company never aligned and pass for up to date.
    if (!esisteFile(DBPrototipo)) {
        Beep();
        MsgBox(QStringLiteral("Impossibile localizzare il file prototipo archivi ") + DBPrototipo, vbExclamation,
               nomeProgramma());
        return 0;
    }
    if (!esisteFile(DBConvertito)) {
        Beep();
        MsgBox(QStringLiteral("Impossibile localizzare il file archivio ") + DBConvertito, vbExclamation,
               nomeProgramma());
        return 0;
    }
    // Aligned to this very prototype already.
    if (DataPrototipo(DBPrototipo) == GetKeyIni(FileConvers(), DBConvertito).trimmed()) return -1;
    // A database on a network file system is left to the workstation that keeps it.
    if (murvex::SuFileSystemDiRete(DBConvertito)) return -1;
    // Aligned to this prototype by another workstation: only this one's record.
    const QString impronta = murvex::ImprontaPrototipo(DBPrototipo);
    // The lock lasts only for this reading and is released on return; EseguiAllineamentoArchivi
    // takes its own and would find the company blocked if it were still held. A lock not obtained
    // or an empty fingerprint counts as not aligned.
    const auto giaAllineato = [&] {
        murvex::BloccoAzienda blocco(DBConvertito);
        return blocco.Preso() && !impronta.isEmpty() && murvex::AllineatoA(DBConvertito) == impronta;
    };
    if (giaAllineato()) {
        AggiornaInfoUltimoAllineamento(objForm, DBPrototipo, DBConvertito);
        return boolTerminaProgramma ? -2 : -1;
    }
    if (objForm) objForm(QStringLiteral("Rilevata versione archivi prototipo aggiornata ... "), 1);
    // The demonstration company is aligned without asking. A refusal leaves the record as it is,
    // so the question returns at the next opening.
    if (!murvex::AziendaDimostrativa(DBConvertito) &&
        MsgBox(QStringLiteral("Gli archivi dell'azienda non solo allineati all'ultima versione del programma.\r\r"
                              "Si desidera procedere con il riallineamento?"),
               vbYesNo + vbQuestion, nomeProgramma()) != vbYes)
        return -1;
    // Aligned by another workstation while the question was shown.
    if (giaAllineato()) {
        AggiornaInfoUltimoAllineamento(objForm, DBPrototipo, DBConvertito);
        return boolTerminaProgramma ? -2 : -1;
    }
    // A failed run leaves the record alone: the check comes back at the next opening.
    if (!EseguiAllineamentoArchivi(objForm, DBPrototipo, DBConvertito, PwdDBConvertito)) return -1;
    AggiornaInfoUltimoAllineamento(objForm, DBPrototipo, DBConvertito);
    // Checked before the places are filled in: when the program has to end, the company database
    // is not opened again.
    if (boolTerminaProgramma) return -2;
    VerificaLocalità(DBPrototipo, DBConvertito, PwdDBConvertito);
    return -1;
}

void clsMurvex::AggiornaInfoUltimoAllineamento(const MsgBarFn& objForm, const QString& DBPrototipo,
                                               const QString& DBConvertito) {
    (void)objForm;
    // The path is the key exactly as the caller passed it, so reading, writing and
    // DimenticaAllineamento must use the same spelling, apart from case, to meet the same line.
    SetKeyIni(FileConvers(), DBConvertito, DataPrototipo(DBPrototipo));
}

} // namespace ravo
