// A file or folder made immutable and back, for the tests of a company that cannot be
// written: as root, file modes stop nothing, the immutable flag stops root too.
#pragma once
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ravo::test {

// Sets or clears the flag; false where the file system or the machine does not allow it.
inline bool Immutabile(const QString& path, bool si) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flag = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0;
    if (ok) {
        flag = si ? flag | FS_IMMUTABLE_FL : flag & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace ravo::test
