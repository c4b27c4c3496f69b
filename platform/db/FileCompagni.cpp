// The companion files of a database file; see FileCompagni.h.
#include "db/FileCompagni.h"
#include "db/ChiusuraArchivio.h"
#include "db/RegistroLog.h"

namespace ravo::db {

QStringList FileCompagni(const QString& path) {
    return {path + QStringLiteral("-wal"), path + QStringLiteral("-shm"), path + QStringLiteral("-journal"),
            registrolog::FileRegistro(path), chiusura::FileNota(path)};
}

} // namespace ravo::db
