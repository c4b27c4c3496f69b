// The companion files of a database file; see FileCompagni.h.
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/sqlite/RegistroLog.h"
#include <QFileInfo>

namespace ravo::db {

QStringList FileCompagni(const QString& path) {
    // The first three names are appended to `path` as given: for a link, pass PercorsoReale(path),
    // or they fall beside the link.
    return {path + QStringLiteral("-wal"), path + QStringLiteral("-shm"), path + QStringLiteral("-journal"),
            registrolog::FileRegistro(path), chiusura::FileNota(path)};
}

QString PercorsoReale(const QString& path) {
    const QFileInfo f(path);
    const QString reale = f.canonicalFilePath();
    // canonicalFilePath() is empty when nothing exists there; the absolute path keeps its links
    // unresolved.
    return reale.isEmpty() ? f.absoluteFilePath() : reale;
}

} // namespace ravo::db
