// murvex::CopiaArchivio: a consistent copy of a company database file.
#include "db/Connection.h"
#include "jetmaint/modMurvex.h"
#include "runtime/RuntimeError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>
#include <unistd.h>

namespace ravo::murvex {

bool CopiaArchivio(const QString& sorgente, const QString& password, const QString& destinazione) {
    const QFileInfo target(destinazione);
    if (destinazione.trimmed().isEmpty() || !QFileInfo(sorgente).isFile()) return false;
    // A unique name beside the target, so the rename stays on one file system.
    const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                         QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    bool creato = false;
    try {
        {
            QFile f(temp);
            if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) return false;
            creato = true;
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        db::ConnectionPtr cn = db::Connection::OpenFile(sorgente, password);
        try {
            cn->Execute(QStringLiteral("VACUUM INTO ?"), {Variant(QDir::toNativeSeparators(temp))});
        } catch (...) {
            cn->Close();
            throw;
        }
        cn->Close();
        QFile f(temp);
        if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0) {
            QFile::remove(temp);
            return false;
        }
        f.close();
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
            QFile::remove(temp);
            return false;
        }
        return true;
    } catch (const RuntimeError&) {
        if (creato) QFile::remove(temp);
        return false;
    }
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

} // namespace ravo::murvex
