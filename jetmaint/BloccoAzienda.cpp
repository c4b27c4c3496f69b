// The lock file beside a company file (there only while held), the rename that never replaces, and the
// record of the prototype a company file was aligned to.
#include "modMurvex.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/sqlite/RegistroLog.h"
#include "db/sqlite/SqliteFile.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include "runtime/ScritturaFile.h"
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo::murvex {

namespace {

// A hidden file of the company's folder named after it.
QString Accanto(const QString& fileAzienda, const char* suffisso) {
    const QFileInfo f(fileAzienda.trimmed());
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QLatin1String(suffisso);
}

// The locks this process holds, by lock file: taken once, counted.
struct Tenuto {
    int fd = -1;
    int volte = 0;
};
QMutex g_mutex;
QHash<QString, Tenuto>& Tenuti() {
    static QHash<QString, Tenuto> t;
    return t;
}

} // namespace

QString FileAccantoAzienda(const QString& fileAzienda, const char* suffisso) { return Accanto(fileAzienda, suffisso); }

void RimuoviArchivioEAccessori(const QString& file) {
    for (const char* s : {"", "-wal", "-shm", "-journal"}) QFile::remove(file + QLatin1String(s));
    QFile::remove(Accanto(file, ".allineamento"));
    QFile::remove(db::registrolog::FileRegistro(file));
    QFile::remove(db::chiusura::FileNota(file));
}

BloccoAzienda::BloccoAzienda(const QString& fileAzienda, int attesaMs) {
    const QString chiave = Accanto(fileAzienda, ".lock");
    {
        QMutexLocker l(&g_mutex);
        auto it = Tenuti().find(chiave);
        if (it != Tenuti().end()) {
            ++it->volte;
            m_chiave = chiave;
            return;
        }
    }
    const QByteArray nome = QFile::encodeName(chiave);
    const QDeadlineTimer fine(attesaMs);
    int fd = -1;
    for (;;) {
        if (fd < 0) fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before removed the file as it let go: locked is only the
            // file still under the name.
            struct stat aperto {}, nominato {};
            if (::fstat(fd, &aperto) == 0 && ::stat(nome.constData(), &nominato) == 0 &&
                aperto.st_ino == nominato.st_ino && aperto.st_dev == nominato.st_dev)
                break;
            ::close(fd);
            fd = -1;
            continue;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || fine.hasExpired()) {
            ::close(fd);
            return;
        }
        QThread::msleep(20);
    }
    QMutexLocker l(&g_mutex);
    Tenuti().insert(chiave, {fd, 1});
    m_chiave = chiave;
}

BloccoAzienda::~BloccoAzienda() {
    if (m_chiave.isEmpty()) return;
    QMutexLocker l(&g_mutex);
    auto it = Tenuti().find(m_chiave);
    if (it == Tenuti().end() || --it->volte > 0) return;
    // Removed while still held: nothing stays beside the company.
    ::unlink(QFile::encodeName(m_chiave).constData());
    ::flock(it->fd, LOCK_UN);
    ::close(it->fd);
    Tenuti().erase(it);
}

bool RinominaSenzaSostituire(const QString& da, const QString& a) {
    const QByteArray d = QFile::encodeName(da), t = QFile::encodeName(a);
    if (::renameat2(AT_FDCWD, d.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    // A file system without the no-replace rename: a hard link refuses an existing
    // target as well.
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(d.constData(), t.constData()) != 0) return false;
    ::unlink(d.constData());
    return true;
}

QString AllineatoA(const QString& fileAzienda) {
    QFile f(Accanto(fileAzienda, ".allineamento"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.readAll()).trimmed();
}

bool RegistraAllineamento(const QString& fileAzienda, const QString& impronta) {
    ScritturaFile f(Accanto(fileAzienda, ".allineamento"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(impronta.toLatin1() + '\n');
    return f.chiudi();
}

QString ImprontaPrototipo(const QString& prototipo) {
    // Through the engine: the program may hold the prototype open meanwhile.
    return QString::fromLatin1(db::SqliteFileSha256(prototipo.trimmed()).toHex());
}

} // namespace ravo::murvex
