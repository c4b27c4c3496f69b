// The companion files of a database file; see FileCompagni.h.
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/sqlite/RegistroLog.h"

namespace ravo::db {

QStringList FileCompagni(const QString& path) {
    return {path + QStringLiteral("-wal"), path + QStringLiteral("-shm"), path + QStringLiteral("-journal"),
            registrolog::FileRegistro(path), chiusura::FileNota(path)};
}

} // namespace ravo::db
