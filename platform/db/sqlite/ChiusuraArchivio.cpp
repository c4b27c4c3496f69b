// The note of a database file's last clean close; see ChiusuraArchivio.h.
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/ImprontaFile.h"
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo::db::chiusura {

namespace {

// Byte 0: a shared lock for each open session; byte 1: the note being rewritten.
// Locks of the open file description: a descriptor of the note closed elsewhere in
// the process lets go only its own.
constexpr off_t kSessioni = 0, kScrittura = 1;
constexpr qint64 kSettimana = 7 * 24 * 3600;

bool Blocca(int fd, off_t byte, short tipo, bool attendi) {
    struct flock l {};
    l.l_type = tipo;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    return ::fcntl(fd, attendi ? F_OFD_SETLKW : F_OFD_SETLK, &l) == 0;
}

bool BloccatoDaAltri(int fd, off_t byte) {
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

using Impronta = ImprontaFile;

struct Nota {
    bool letta = false, chiusa = false;
    Impronta file;
    qint64 controllo = 0;   // seconds since the epoch of the last whole check passed
};

Nota Leggi(int fd) {
    detail::ContaLettura(&LettureArchivio::nota);
    char b[256];
    const ssize_t n = ::pread(fd, b, sizeof b, 0);
    Nota nota;
    if (n <= 0) return nota;
    const QList<QByteArray> c = QByteArray(b, int(n)).trimmed().split(' ');
    // The previous version's note has no change time: its file is checked whole once.
    const bool v2 = c.size() == 7 && c.at(0) == "RAVOCHIUSURA2";
    if (!(v2 || (c.size() == 6 && c.at(0) == "RAVOCHIUSURA1")) || (c.at(1) != "C" && c.at(1) != "A")) return nota;
    bool ok[5] = {true, true, true, true, true};
    nota.file.size = c.at(2).toLongLong(&ok[0]);
    nota.file.mtime = c.at(3).toLongLong(&ok[1]);
    nota.file.ino = c.at(4).toLongLong(&ok[2]);
    if (v2) nota.file.ctime = c.at(5).toLongLong(&ok[4]);
    nota.controllo = c.at(v2 ? 6 : 5).toLongLong(&ok[3]);
    nota.letta = ok[0] && ok[1] && ok[2] && ok[3] && ok[4];
    nota.chiusa = nota.letta && c.at(1) == "C";
    return nota;
}

// In place, synced: a note torn by a power cut reads as no note (a whole check).
void Scrivi(int fd, const Nota& n) {
    const QByteArray testo = QByteArrayLiteral("RAVOCHIUSURA2 ") + (n.chiusa ? 'C' : 'A') + ' ' +
                             QByteArray::number(n.file.size) + ' ' + QByteArray::number(n.file.mtime) + ' ' +
                             QByteArray::number(n.file.ino) + ' ' + QByteArray::number(n.file.ctime) + ' ' +
                             QByteArray::number(n.controllo) + '\n';
    if (::pwrite(fd, testo.constData(), size_t(testo.size()), 0) == testo.size()) (void)::ftruncate(fd, testo.size());
    (void)::fdatasync(fd);
}

// The note read and written again under its writing lock.
template <typename F>
void Modifica(int fd, F cambia) {
    (void)Blocca(fd, kScrittura, F_WRLCK, true);
    const Nota prima = Leggi(fd);
    Nota dopo = prima;
    cambia(dopo);
    if (!prima.letta || dopo.chiusa != prima.chiusa || dopo.controllo != prima.controllo || !(dopo.file == prima.file))
        Scrivi(fd, dopo);
    (void)Blocca(fd, kScrittura, F_UNLCK, false);
}

int ApriNota(const QString& path, bool crea = true) {
    const int fd = ::open(QFile::encodeName(FileNota(path)).constData(), O_RDWR | (crea ? O_CREAT : 0) | O_CLOEXEC, 0600);
    if (fd < 0) return fd;
    // As shared as the database file: every workstation writes it.
    struct stat db {}, io {};
    if (::stat(QFile::encodeName(path).constData(), &db) == 0 && ::fstat(fd, &io) == 0 &&
        (io.st_mode & 0666) != (db.st_mode & 0666))
        (void)::fchmod(fd, db.st_mode & 0666);
    return fd;
}

qint64 Adesso() { return QDateTime::currentSecsSinceEpoch(); }

} // namespace

QString FileNota(const QString& path) {
    const QFileInfo f(PercorsoReale(path));
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".chiusura");
}

namespace {

const QString& NonChiusa() {
    static const QString t = QStringLiteral("l'ultima sessione non si è chiusa regolarmente");
    return t;
}

// Why the whole file must be checked, from its note as read; `file` and `log`: the
// file's imprint and its log's size (-1: none) before the engine opened it.
QString MotivoDa(const Nota& n, const Impronta& file, qint64 log) {
    if (!n.chiusa || log > 0) return NonChiusa();
    if (!(file == n.file)) return QStringLiteral("il file è stato cambiato fuori dal programma dopo la sua ultima chiusura");
    const qint64 adesso = Adesso();
    if (n.controllo <= 0 || adesso - n.controllo > kSettimana || n.controllo > adesso + 24 * 3600)
        return QStringLiteral("l'ultimo controllo completo risale a più di una settimana fa");
    return {};
}

} // namespace

QString MotivoControlloCompleto(const QString& dato) {
    const QString path = PercorsoReale(dato);
    const int fd = ::open(QFile::encodeName(FileNota(path)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return NonChiusa();
    // Another session has it open: its opening checked the file.
    if (BloccatoDaAltri(fd, kSessioni)) {
        ::close(fd);
        return {};
    }
    (void)Blocca(fd, kScrittura, F_RDLCK, true);
    const Nota n = Leggi(fd);
    ::close(fd);
    return MotivoDa(n, ImprontaDi(path), QFileInfo(path + QStringLiteral("-wal")).size());
}

void ControlloCompletoEseguito(const QString& dato) {
    const QString path = PercorsoReale(dato);
    const int fd = ApriNota(path);
    if (fd < 0) return;
    // No session open (the check's own closed): the file as the check left it is closed cleanly.
    const bool chiusa = Blocca(fd, kSessioni, F_WRLCK, false) && !QFileInfo::exists(path + QStringLiteral("-wal"));
    const Impronta file = ImprontaDi(path);
    Modifica(fd, [&](Nota& n) {
        n.controllo = Adesso();
        if (!chiusa) return;
        n.chiusa = true;
        n.file = file;
    });
    ::close(fd);
}

void DaControllare(const QString& path) {
    // No note: the next opening checks the whole file anyway.
    const int fd = ApriNota(path, false);
    if (fd < 0) return;
    Modifica(fd, [](Nota& n) { n.controllo = 0; });
    ::close(fd);
}

Sessione::~Sessione() {
    if (m_fd >= 0) ::close(m_fd);
}

void Sessione::Aperta(const QString& path, const PrimaDiAprire* prima) {
    if (m_fd >= 0) return;
    // The note and the log lie beside the real file, whatever name the session gave it.
    m_path = PercorsoReale(path);
    m_danno = false;
    m_controllato = false;
    m_motivoLetto = false;
    // Only the file of a company opened by the program has a note (its opening made
    // it): a work file or a copy gets none.
    m_fd = ApriNota(path, false);
    if (m_fd < 0) return;
    // Waits only for a last session writing its close.
    (void)Blocca(m_fd, kSessioni, F_RDLCK, true);
    // Another session has it open: its opening checked the file.
    const bool altre = BloccatoDaAltri(m_fd, kSessioni);
    Modifica(m_fd, [&](Nota& n) {
        if (prima) {
            m_motivo = altre ? QString() : MotivoDa(n, prima->file, prima->log);
            m_motivoLetto = true;
        }
        n.chiusa = false;
    });
}

const QString& Sessione::Motivo() const { return m_motivoLetto ? m_motivo : NonChiusa(); }

void Sessione::Danno() {
    if (m_fd < 0 || m_danno) return;
    m_danno = true;
    Modifica(m_fd, [](Nota& n) { n.controllo = 0; });
}

void Sessione::ControlloPassato() { m_controllato = true; }

void Sessione::Chiusa() {
    if (m_fd < 0) {
        // No note yet: the first whole check passed makes it.
        if (m_controllato && !m_path.isEmpty()) ControlloCompletoEseguito(m_path);
        m_controllato = false;
        return;
    }
    // The last session: the log is gone when the engine's close emptied it into the file.
    const bool ultima = Blocca(m_fd, kSessioni, F_WRLCK, false) && !QFileInfo::exists(m_path + QStringLiteral("-wal"));
    if (ultima || m_controllato) {
        const Impronta file = ultima ? ImprontaDi(m_path) : Impronta();
        Modifica(m_fd, [&](Nota& n) {
            if (m_controllato) n.controllo = Adesso();
            if (!ultima) return;
            n.chiusa = true;
            n.file = file;
        });
    }
    ::close(m_fd);
    m_fd = -1;
    m_controllato = false;
}

} // namespace ravo::db::chiusura
