// A file's imprint as the system gives it (size, modification time in nanoseconds,
// inode, change time in nanoseconds): what tells a file changed or replaced outside
// the program since it was noted. The change time is set by every write and cannot
// be set back by a copy that keeps the times (cp -p). It does not survive a copy of
// the folder, so it never names a file alone.
#pragma once
#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace ravo::db {

struct ImprontaFile {
    qint64 size = -1, mtime = -1, ino = -1, ctime = -1;
    bool operator==(const ImprontaFile&) const = default;
};

inline ImprontaFile ImprontaDi(const QString& path) {
    struct stat st {};
    ImprontaFile i;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return i;
    i.size = st.st_size;
    i.mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    i.ino = qint64(st.st_ino);
    i.ctime = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return i;
}

} // namespace ravo::db
