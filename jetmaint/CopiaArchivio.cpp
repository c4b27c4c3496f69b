// murvex::CopiaArchivio: a consistent copy of a company database file.
#include "db/Connection.h"
#include "jetmaint/modMurvex.h"
#include "runtime/RuntimeError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace ravo::murvex {

bool CopiaArchivio(const QString& sorgente, const QString& password, const QString& destinazione) {
    const QFileInfo target(destinazione);
    if (destinazione.trimmed().isEmpty() || !QFileInfo(sorgente).isFile()) return false;
    try {
        // The copy is only made of a file the program opens with the company's password.
        db::Connection::OpenFile(sorgente, password)->Close();
    } catch (const RuntimeError&) {
        return false;
    }
    // A unique name beside the target, so the rename stays on one file system.
    const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                         QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    {
        QFile f(temp);
        if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) return false;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    const QByteArray s = QFile::encodeName(sorgente), d = QFile::encodeName(temp);
    // The engine's online backup reads every committed page, those still in the
    // source's log too. The new file needs no journal of its own: it only takes the
    // target's name once it is whole and synced, and is removed otherwise.
    bool ok = sqlite3_open_v2(s.constData(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(d.constData(), &dst, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(src, 5000);
        ok = sqlite3_exec(dst, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr) ==
             SQLITE_OK;
    }
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        ok = b != nullptr;
        if (b) {
            const int rc = sqlite3_backup_step(b, -1);
            ok = sqlite3_backup_finish(b) == SQLITE_OK && rc == SQLITE_DONE;
        }
    }
    if (src) sqlite3_close_v2(src);
    if (dst) ok = sqlite3_close(dst) == SQLITE_OK && ok;
    if (ok) {
        QFile f(temp);
        ok = f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
    }
    if (ok) ok = std::rename(d.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    if (!ok) QFile::remove(temp);
    return ok;
}

bool FileLibero(const QString& path, const QString& password) {
    try {
        db::ConnectionPtr cn = db::Connection::OpenFile(path, password);
        bool libero = false;
        try {
            cn->SetBusyTimeout(1000);
            cn->Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            cn->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
            cn->Execute(QStringLiteral("COMMIT"));
            libero = true;
        } catch (const RuntimeError&) {
        }
        cn->Close();
        return libero;
    } catch (const RuntimeError&) {
        return false;
    }
}

QString TestoErroreInUso() { return QStringLiteral("Permesso negato"); }

EsitoRipristino RipristinaArchivio(const QString& copia, const QString& password, const QString& destinazione) {
    if (!QFileInfo(copia).isFile() || !QFileInfo(destinazione).isFile()) return EsitoRipristino::Fallito;
    try {
        // The copy must be one the program opens with the company's password.
        db::Connection::OpenFile(copia, password)->Close();
    } catch (const RuntimeError&) {
        return EsitoRipristino::Fallito;
    }
    sqlite3* dst = nullptr;
    sqlite3* src = nullptr;
    auto chiudi = [&] {
        if (src) sqlite3_close_v2(src);
        if (dst) sqlite3_close_v2(dst);
    };
    const QByteArray d = QFile::encodeName(destinazione), s = QFile::encodeName(copia);
    if (sqlite3_open_v2(d.constData(), &dst, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        chiudi();
        return EsitoRipristino::Fallito;
    }
    sqlite3_busy_timeout(dst, 1000);
    // Held until the connection closes: nobody reads the file while it is rewritten.
    if (sqlite3_exec(dst, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        sqlite3_exec(dst, "ROLLBACK", nullptr, nullptr, nullptr);
        chiudi();
        return EsitoRipristino::InUso;
    }
    if (sqlite3_open_v2(s.constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        chiudi();
        return EsitoRipristino::Fallito;
    }
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    bool ok = b != nullptr;
    if (b) {
        const int rc = sqlite3_backup_step(b, -1);
        ok = rc == SQLITE_DONE;
        ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
    if (ok) ok = sqlite3_exec(dst, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
    chiudi();
    return ok ? EsitoRipristino::Riuscito : EsitoRipristino::Fallito;
}

} // namespace ravo::murvex
