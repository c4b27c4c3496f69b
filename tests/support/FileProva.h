// FileProva: raw bytes written below a test's folder and read back, for fixtures
// that plant or inspect files the code under test reads as text.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ravo::test {

// Writes bytes to base/relativo (folders created); gives the full path.
inline QString ScriviFileProva(const QString& base, const QString& relativo, const QByteArray& bytes) {
    const QString path = base + QLatin1Char('/') + relativo;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    return path;
}

// The file's bytes, or nothing when it cannot be read.
inline QByteArray LeggiFileProva(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A damaged copy of a database file: its bytes with page `pagina` (from 1) zeroed,
// written at path; gives the bytes written.
inline QByteArray ScriviConPaginaAzzerata(const QString& path, QByteArray bytes, qint64 pagina,
                                          qint64 dimensione = 4096) {
    bytes.replace((pagina - 1) * dimensione, dimensione, QByteArray(dimensione, '\0'));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
    return bytes;
}

// The file's pages let go by the system's memory (written to the disk first), as after the
// machine started again: a read of it then goes to the disk. Only while this process holds
// no connection to the file (closing a descriptor of it drops the process's locks).
inline bool FuoriDallaMemoria(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::fdatasync(fd);
    const bool fatto = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return fatto;
}

} // namespace ravo::test
