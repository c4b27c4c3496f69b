// Files the maintenance tests read back or plant as company archives.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

namespace ravo::test {

inline QByteArray contenuto(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file named like an archive that holds plain text; true when written.
inline bool scriviNonArchivio(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray("questo non e' un archivio\n").repeated(200)) > 0;
}

} // namespace ravo::test
