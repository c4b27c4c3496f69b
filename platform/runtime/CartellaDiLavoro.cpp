// A work folder held while it lives; see CartellaDiLavoro.h.
#include "runtime/CartellaDiLavoro.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo {

namespace {

// The folder held, and still the one under that name (not one removed meanwhile); -1
// when it cannot be had.
int Tieni(const QString& cartella, bool attendi) {
    const QByteArray nome = QFile::encodeName(cartella);
    const int fd = ::open(nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat tenuta {}, ora {};
    if (::flock(fd, LOCK_EX | (attendi ? 0 : LOCK_NB)) != 0 || ::fstat(fd, &tenuta) != 0 ||
        ::lstat(nome.constData(), &ora) != 0 || tenuta.st_dev != ora.st_dev || tenuta.st_ino != ora.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

void CartellaDiLavoro::RimuoviInterrotte(const QString& genitore, const QString& prefisso) {
    const QDir cartella(genitore);
    for (const QString& voce : cartella.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        // QTemporaryDir's six letters and digits after the prefix.
        if (voce.size() != prefisso.size() + 6 || !voce.startsWith(prefisso)) continue;
        const QStringView coda = QStringView(voce).mid(prefisso.size());
        if (!std::all_of(coda.begin(), coda.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
            continue;
        const QString percorso = cartella.filePath(voce);
        // A folder of the program's holds files only.
        if (!QDir(percorso).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System).isEmpty()) continue;
        const int fd = Tieni(percorso, false);
        if (fd < 0) continue; // a run working in it now
        QDir(percorso).removeRecursively();
        ::close(fd);
    }
}

CartellaDiLavoro::CartellaDiLavoro(const QString& genitore, const QString& prefisso) {
    RimuoviInterrotte(genitore, prefisso);
    // Another run's clean-up may take a folder made and not held yet: made again.
    for (int prova = 0; prova < 3 && m_fd < 0; ++prova) {
        m_cartella = std::make_unique<QTemporaryDir>(genitore + QLatin1Char('/') + prefisso + QStringLiteral("XXXXXX"));
        if (!m_cartella->isValid()) return;
        m_fd = Tieni(m_cartella->path(), true);
    }
}

CartellaDiLavoro::~CartellaDiLavoro() {
    // Let go once the folder is gone: no other run takes it for one killed meanwhile.
    m_cartella.reset();
    if (m_fd >= 0) ::close(m_fd);
}

QString CartellaDiLavoro::path() const { return valida() ? m_cartella->path() : QString(); }

QString CartellaDiLavoro::filePath(const QString& nome) const { return valida() ? m_cartella->filePath(nome) : QString(); }

} // namespace ravo
