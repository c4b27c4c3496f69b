// A small file system of the test's own (a tmpfs mounted in a temporary folder), to
// fill up and then make room on: a full disk met by the engine itself, at any write,
// the commit's included. Mounting needs the administrator; elsewhere Montato() is
// false and the test skips.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace ravo::test {

class DiscoPiccolo {
public:
    explicit DiscoPiccolo(qint64 byte) {
        if (!m_dir.isValid()) return;
        const QByteArray opzioni = "size=" + QByteArray::number(byte) + ",mode=0700";
        m_montato = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            opzioni.constData()) == 0;
    }
    ~DiscoPiccolo() {
        if (m_montato) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    DiscoPiccolo(const DiscoPiccolo&) = delete;
    DiscoPiccolo& operator=(const DiscoPiccolo&) = delete;

    bool Montato() const { return m_montato; }
    QString Cartella() const { return m_dir.path(); }
    QString Percorso(const QString& nome) const { return m_dir.filePath(nome); }

    // Takes every byte left with a file of its own; the bytes it holds.
    qint64 Riempi() {
        const int fd = ::open(QFile::encodeName(Percorso(QStringLiteral("riempimento"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        const QByteArray blocco(4096, 'x');
        qint64 scritti = 0;
        for (;;) {
            const ssize_t n = ::write(fd, blocco.constData(), size_t(blocco.size()));
            if (n <= 0) break;
            scritti += n;
        }
        ::close(fd);
        return scritti;
    }
    // The room made again.
    void FaiSpazio() { QFile::remove(Percorso(QStringLiteral("riempimento"))); }

private:
    QTemporaryDir m_dir;
    bool m_montato = false;
};

// The engine's temporary folder set to `cartella` while it lives, then as it was.
class CartellaTemporaneaDelMotore {
public:
    explicit CartellaTemporaneaDelMotore(const QString& cartella)
        : m_prima(qgetenv("SQLITE_TMPDIR")), m_aveva(qEnvironmentVariableIsSet("SQLITE_TMPDIR")) {
        qputenv("SQLITE_TMPDIR", QFile::encodeName(cartella));
    }
    ~CartellaTemporaneaDelMotore() {
        if (m_aveva)
            qputenv("SQLITE_TMPDIR", m_prima);
        else
            qunsetenv("SQLITE_TMPDIR");
    }
    CartellaTemporaneaDelMotore(const CartellaTemporaneaDelMotore&) = delete;
    CartellaTemporaneaDelMotore& operator=(const CartellaTemporaneaDelMotore&) = delete;

private:
    QByteArray m_prima;
    bool m_aveva;
};

} // namespace ravo::test
