// A file's imprint as the system gives it (size, modification time in nanoseconds,
// inode): what tells a file changed or replaced outside the program since it was
// noted. It does not survive a copy of the folder, so it never names a file alone.
#pragma once
#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace ravo::db {

struct ImprontaFile {
    qint64 size = -1, mtime = -1, ino = -1;
    bool operator==(const ImprontaFile&) const = default;
};

inline ImprontaFile ImprontaDi(const QString& path) {
    struct stat st {};
    ImprontaFile i;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return i;
    i.size = st.st_size;
    i.mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    i.ino = qint64(st.st_ino);
    return i;
}

} // namespace ravo::db
