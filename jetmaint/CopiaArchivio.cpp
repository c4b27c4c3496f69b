// murvex::CopiaArchivio: a consistent copy of a company database file.
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/DbError.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/SqliteFile.h"
#include "modMurvex.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sqlite3.h>
#include <unistd.h>

namespace ravo::db {
sqlite3* sqliteHandle(Connection& cn); // the engine's handle of a file-kind connection
}

namespace ravo::murvex {

namespace {

// A new owner-only file beside `destinazione` (so a rename stays on one file system);
// its name, empty when it cannot be made.
QString FileAccanto(const QString& destinazione) {
    const QFileInfo target(destinazione);
    const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                         QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    QFile f(temp);
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) return QString();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return temp;
}

// The engine's online backup of `sorgente` into the new file `temp`, synced (its
// header keeps the source's journal mode). The backup reads every committed page, those still
// in the source's log too. The new file needs no journal while it is written: it
// only takes a name once it is whole and synced, and is removed otherwise.
// `src`: the source's connection. The source is read through the connection the
// layer opened on it (a copy file: one that reads it as it is on disk): a read-only
// connection of its own would be the last to close and leave an empty log and an
// index beside the source.
bool CopiaInFile(sqlite3* src, const QString& temp, int* numeroErrore = nullptr) {
    sqlite3* dst = nullptr;
    bool ok = false;
    try {
        ok = src && db::porta::ApriMotore(temp, QFile::encodeName(temp), SQLITE_OPEN_READWRITE, &dst) == SQLITE_OK;
    } catch (const RuntimeError&) {
        ok = false;
    }
    if (ok) {
        ok = sqlite3_exec(dst, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr) ==
             SQLITE_OK;
    }
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        ok = b != nullptr;
        if (b) {
            const int rc = sqlite3_backup_step(b, -1);
            const int fine = sqlite3_backup_finish(b);
            ok = fine == SQLITE_OK && rc == SQLITE_DONE;
            // The engine keeps no system error for a full disk, only its own code.
            if (numeroErrore && ((rc & 0xff) == SQLITE_FULL || (fine & 0xff) == SQLITE_FULL)) *numeroErrore = ENOSPC;
        }
    }
    // What stopped the new file's writing (a full disk), for the message.
    if (!ok && dst && numeroErrore && *numeroErrore == 0) *numeroErrore = sqlite3_system_errno(dst);
    if (dst) ok = sqlite3_close(dst) == SQLITE_OK && ok;
    if (ok) {
        QFile f(temp);
        ok = f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
        if (!ok && numeroErrore) *numeroErrore = errno;
    }
    return ok;
}

// The files a killed copy left beside `destinazione`: those no copy holds any more
// (each copy holds the lock of its file while it writes it) and older than a minute
// (one just made is not yet locked) are removed.
void RimuoviResidui(const QString& destinazione, bool anchePiuRecenti = false) {
    const QFileInfo target(destinazione);
    const QDir cartella = target.absoluteDir();
    const QString prefisso = QStringLiteral(".") + target.fileName() + QLatin1Char('.');
    for (const QString& nome : cartella.entryList({prefisso + QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden)) {
        const QString path = cartella.filePath(nome);
        if (!anchePiuRecenti && QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) < 60) continue;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) QFile::remove(path);
        ::close(fd);
    }
}

// 0, or the system's error number of a folder whose entries did not reach the disk.
int SincronizzaCartella(const QString& cartella) {
    const int e = ScritturaFile::Sincronizza(cartella);
    return e == EINVAL || e == EROFS ? 0 : e;
}

} // namespace

void RimuoviResiduiCopia(const QString& destinazione) { RimuoviResidui(destinazione, true); }

bool CopiaArchivio(const QString& sorgente, const QString& password, const QString& destinazione, bool sostituisci,
                   QString* errore) {
    const QFileInfo target(destinazione);
    if (destinazione.trimmed().isEmpty() || !QFileInfo(sorgente).isFile()) return false;
    // The copy is only made of a file the program opens with the company's password
    // (and whose log is its own: another's would be applied to it), and is read through
    // that connection, closed as the layer closes it.
    db::ConnectionPtr cn;
    struct Chiusura {
        db::ConnectionPtr& cn;
        ~Chiusura() {
            if (!cn) return;
            try {
                cn->Close();
            } catch (const RuntimeError&) {
            }
        }
    } chiusura{cn};
    try {
        cn = db::Connection::OpenFile(sorgente, password);
        // A copy that replaces another (the last safety copy) is made of a sound file only.
        const QStringList trovato = sostituisci ? db::ControlloPagine(*cn) : QStringList();
        if (!trovato.isEmpty()) {
            if (errore)
                *errore = db::DescrizioneDanno(sorgente, trovato) + QStringLiteral(": la copia ") + destinazione +
                          QStringLiteral(" non è stata sostituita.");
            return false;
        }
    } catch (const RuntimeError& e) {
        if (errore && (e.Number() == db::dberr::ForeignLog || e.Number() == db::dberr::LogIncerto ||
                       e.Number() == db::dberr::FileTenuto || db::CausaDi(e) == db::CausaErrore::Danneggiato))
            *errore = e.Description();
        return false;
    }
    RimuoviResidui(destinazione);
    if (!sostituisci && target.exists()) return false;
    int numeroErrore = 0;
    const auto causa = [&] {
        if (errore && numeroErrore != 0)
            *errore = QStringLiteral("Impossibile copiare l'archivio nella cartella %1: %2.")
                          .arg(QDir::toNativeSeparators(target.absolutePath()), ScritturaFile::CausaErrore(numeroErrore));
    };
    const QString temp = FileAccanto(destinazione);
    if (temp.isEmpty()) {
        numeroErrore = errno;
        causa();
        return false;
    }
    // Held while the copy is written: the next copy's clean-up leaves it alone.
    const int tenuto = ::open(QFile::encodeName(temp).constData(), O_RDWR | O_CLOEXEC);
    if (tenuto >= 0) ::flock(tenuto, LOCK_EX);
    bool ok = CopiaInFile(db::sqliteHandle(*cn), temp, &numeroErrore);
    // Unless asked, never over a file that exists: another workstation's company
    // made meanwhile stays.
    if (ok)
        ok = sostituisci ? std::rename(QFile::encodeName(temp).constData(),
                                       QFile::encodeName(target.absoluteFilePath()).constData()) == 0
                         : RinominaSenzaSostituire(temp, target.absoluteFilePath());
    // The copy's name lasts before the caller stores anything on it: a new copy whose
    // folder was not synced goes again.
    if (ok && (numeroErrore = SincronizzaCartella(target.absolutePath())) != 0) {
        ok = false;
        if (!sostituisci) QFile::remove(target.absoluteFilePath());
    }
    if (!ok) {
        QFile::remove(temp);
        causa();
    }
    if (tenuto >= 0) ::close(tenuto);
    return ok;
}

namespace {

// A connection holding the file's exclusive lock, none when another program holds
// it or the password does not open it.
db::ConnectionPtr BloccoEsclusivo(const QString& path, const QString& password) {
    try {
        db::ConnectionPtr cn = db::Connection::OpenFile(path, password);
        try {
            cn->SetBusyTimeout(1000);
            cn->Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            cn->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
            cn->Execute(QStringLiteral("COMMIT"));
            return cn;
        } catch (const RuntimeError&) {
        }
        cn->Close();
    } catch (const RuntimeError&) {
    }
    return nullptr;
}

} // namespace

bool FileLibero(const QString& path, const QString& password) {
    const db::ConnectionPtr cn = BloccoEsclusivo(path, password);
    if (cn) cn->Close();
    return cn != nullptr;
}

bool NascondiArchivio(const QString& path, const QString& password, const QString& nascosto) {
    const db::ConnectionPtr cn = BloccoEsclusivo(path, password);
    if (!cn) return false;
    bool ok = false;
    try {
        // The whole file under the hidden name: its log stays behind under the old one.
        cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        ok = RinominaSenzaSostituire(path, nascosto);
    } catch (const RuntimeError&) {
    }
    // The hidden name on the disk before the file's own name goes: otherwise back.
    if (ok && SincronizzaCartella(QFileInfo(path).absolutePath()) != 0) {
        ok = false;
        RinominaSenzaSostituire(nascosto, path);
    }
    if (ok) {
        // Gone while the lock is held: nothing of it is met by a file made under the name later.
        RimuoviArchivioEAccessori(path);
    }
    cn->Close();
    // The engine's close may leave its own files under the old name again.
    if (ok) RimuoviArchivioEAccessori(path);
    return ok;
}

QString TestoErroreInUso() { return QStringLiteral("Permesso negato"); }

EsitoRipristino RipristinaArchivio(const QString& copia, const QString& password, const QString& destinazione) {
    if (!QFileInfo(copia).isFile() || !QFileInfo(destinazione).isFile()) return EsitoRipristino::Fallito;
    // The copy must be one the program opens with the company's password; a copy
    // file has no log of its own, and whatever log lies beside it stays out. It is
    // read through this connection.
    db::ConnectionPtr sorgente;
    try {
        sorgente = db::Connection::OpenFileWithoutLog(copia, password);
    } catch (const RuntimeError&) {
        return EsitoRipristino::Fallito;
    }
    struct Chiusura {
        db::ConnectionPtr& cn;
        ~Chiusura() {
            try {
                cn->Close();
            } catch (const RuntimeError&) {
            }
        }
    } chiusura{sorgente};
    const QString azienda = QFileInfo(destinazione).absoluteFilePath();
    sqlite3* dst = nullptr;
    const QByteArray d = QFile::encodeName(azienda);
    try {
        if (db::porta::ApriMotore(azienda, d, SQLITE_OPEN_READWRITE, &dst) != SQLITE_OK) {
            if (dst) sqlite3_close_v2(dst);
            return EsitoRipristino::Fallito;
        }
    } catch (const RuntimeError&) {
        return EsitoRipristino::Fallito;
    }
    sqlite3_busy_timeout(dst, 1000);
    // Held until the connection closes: nobody opens the file until it is replaced.
    if (sqlite3_exec(dst, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        sqlite3_exec(dst, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(dst);
        return EsitoRipristino::InUso;
    }
    // The copy is written once, into a new file beside the company's, which then
    // takes its place in one rename: writing it into the company file itself would
    // go through the log and then again into the file, and a stop half-way would
    // leave neither the old data nor the copy's.
    RimuoviResidui(azienda);
    const QString temp = FileAccanto(azienda);
    bool ok = !temp.isEmpty() && CopiaInFile(db::sqliteHandle(*sorgente), temp);
    const auto scalare = [&](const char* sql) {
        QString v;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(dst, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return v;
    };
    // Still under the lock: the company's log goes into the old file and the
    // connection keeps no log of its own, so closing it afterwards touches nothing
    // of the new file.
    if (ok) ok = sqlite3_exec(dst, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) ok = scalare("PRAGMA journal_mode = MEMORY").compare(QLatin1String("memory"), Qt::CaseInsensitive) == 0;
    if (ok) ok = QFileInfo(azienda + QStringLiteral("-wal")).size() <= 0;
    // The company file's permissions stay as they were (others may share it).
    if (ok) ok = QFile::setPermissions(temp, QFileInfo(azienda).permissions());
    if (ok) {
        QFile::remove(azienda + QStringLiteral("-wal"));
        QFile::remove(azienda + QStringLiteral("-shm"));
        ok = std::rename(QFile::encodeName(temp).constData(), d.constData()) == 0;
    }
    if (ok) ok = SincronizzaCartella(QFileInfo(azienda).absolutePath()) == 0;
    else if (!temp.isEmpty()) QFile::remove(temp);
    sqlite3_close_v2(dst);
    return ok ? EsitoRipristino::Riuscito : EsitoRipristino::Fallito;
}

} // namespace ravo::murvex
