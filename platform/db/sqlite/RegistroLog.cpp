// The record of a database file's log; see RegistroLog.h.
#include "db/sqlite/RegistroLog.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/FileCompagni.h"
#include "db/DbError.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/SqliteFile.h"
#include "db/Values.h"
#include "db/sqlite/ImprontaFile.h"
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace ravo::db {

namespace registrolog {

namespace {

constexpr int kSogliaCheckpoint = 1000;   // the engine's own threshold, in frames
constexpr int kAttesaChiaveMs = 10000;    // past it a lock that is not let go is not waited for
constexpr int kCommitSenzaCheckpoint = 15; // after a checkpoint that could write nothing more

std::function<void(const char*)>& ProvaPassi() {
    static std::function<void(const char*)> f;
    return f;
}
// The session whose commit runs on this thread: the engine writes a new log's header inside it.
thread_local Sessione* t_nelCommit = nullptr;
// The sessions opened on this thread: a transaction larger than the engine's cache writes
// frames, and a new log's header with them, before its commit. Held by a pointer and
// freed when the thread's last session closes: a thread-local object would be destroyed
// at the thread's end before a connection a static closes after main.
thread_local std::vector<Sessione*>* t_aperte = nullptr;

void NonPiuAperta(Sessione* s) {
    if (t_nelCommit == s) t_nelCommit = nullptr;
    if (!t_aperte) return;
    t_aperte->erase(std::remove(t_aperte->begin(), t_aperte->end(), s), t_aperte->end());
    if (t_aperte->empty()) {
        delete t_aperte;
        t_aperte = nullptr;
    }
}

void Passo(const char* nome) {
    if (ProvaPassi()) ProvaPassi()(nome);
}

quint32 be32(const unsigned char* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// The log's header; `frame`: its first frame carries the header's salts, so the
// engine would apply it.
struct Testata {
    bool presente = false, frame = false;
    quint32 ckpt = 0, salt1 = 0, salt2 = 0;
};

Testata TestataDa(const unsigned char* b, ssize_t n);

Testata LeggiTestata(const QString& path) {
    Testata t;
    // The engine locks the database file and its index, never the log: a descriptor
    // of the log closed here drops no lock of the process.
    const int fd = ::open(QFile::encodeName(path + QStringLiteral("-wal")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return t;
    detail::ContaLettura(&LettureArchivio::testataLog);
    unsigned char b[56];
    const ssize_t n = ::pread(fd, b, sizeof b, 0);
    ::close(fd);
    return TestataDa(b, n);
}

Testata TestataDa(const unsigned char* b, ssize_t n) {
    Testata t;
    if (n < 32) return t;
    const quint32 magia = be32(b);
    if (magia != 0x377f0682u && magia != 0x377f0683u) return t;
    t.presente = true;
    t.ckpt = be32(b + 12);
    t.salt1 = be32(b + 16);
    t.salt2 = be32(b + 20);
    t.frame = n == 56 && be32(b + 40) == t.salt1 && be32(b + 44) == t.salt2;
    return t;
}

// The file under the log as it is on disk: its id (the header's application id,
// which a copy keeps) and an imprint of its first page and size, which change
// only when a checkpoint writes the log into it. Read through the engine: the
// file may be held by a connection of this process.
struct Archivio {
    bool letto = false;
    quint32 id = 0;
    quint32 generazione = 0;   // stamped by every checkpoint of the program (Timbra)
    QByteArray impronta;
};

// From the first page (header and the rest of the page, as read) and the file's size.
Archivio ArchivioDa(const QByteArray& pagina, qint64 dimensione) {
    Archivio a;
    if (pagina.size() >= 100) {
        const auto* p = reinterpret_cast<const unsigned char*>(pagina.constData());
        a.id = be32(p + 68);
        a.generazione = be32(p + 60);
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(pagina);
    h.addData(QByteArray::number(dimensione));
    a.impronta = h.result().left(8).toHex();
    a.letto = true;
    return a;
}

Archivio LeggiArchivio(const QString& path) {
    QByteArray pagina;
    if (!PrimaPagina(path, &pagina)) return Archivio();
    return ArchivioDa(pagina, QFileInfo(path).size());
}

// The previous version's imprint of the file: size, modification time and inode.
using ImprontaV1 = ImprontaFile;
ImprontaV1 LeggiImprontaV1(const QString& path) {
    ImprontaV1 i = ImprontaDi(path);
    i.ctime = -1;   // not in that record
    return i;
}

struct Record {
    bool ok = false;
    int versione = 0;
    char stato = 0;   // 'N' new log, 'A' written, 'C' being checkpointed, 'X' a tool's
    Testata t;
    quint32 id = 0;
    QByteArray impronta;
    // The file's generations the log may stand on: the one it started on, and the
    // highest a checkpoint of it may have brought into the file (version 3).
    quint32 base = 0, alto = 0;
    ImprontaV1 v1;
    QByteArray token;
};

Record Analizza(const QByteArray& testo) {
    Record r;
    const QList<QByteArray> c = testo.trimmed().split(' ');
    const bool v3 = c.size() == 10 && c.at(0) == "RAVOLOG3";
    const bool v2 = c.size() == 8 && c.at(0) == "RAVOLOG2";
    const bool v1 = c.size() == 9 && c.at(0) == "RAVOLOG1";
    if ((!v1 && !v2 && !v3) || c.at(1).size() != 1 || !QByteArrayLiteral("NACX").contains(c.at(1).at(0))) return r;
    r.versione = v3 ? 3 : v2 ? 2 : 1;
    r.stato = c.at(1).at(0);
    bool ok[8] = {true, true, true, true, true, true, true, true};
    r.t.ckpt = c.at(2).toUInt(&ok[0]);
    r.t.salt1 = c.at(3).toUInt(&ok[1]);
    r.t.salt2 = c.at(4).toUInt(&ok[2]);
    if (v3) {
        r.id = c.at(5).toUInt(&ok[3]);
        r.impronta = c.at(6);
        ok[4] = !r.impronta.isEmpty() && r.impronta != "-";
        r.base = c.at(7).toUInt(&ok[5]);
        r.alto = c.at(8).toUInt(&ok[6]);
        ok[7] = r.base <= r.alto;
        r.token = c.at(9);
    } else if (v2) {
        r.id = c.at(5).toUInt(&ok[3]);
        r.impronta = c.at(6);
        ok[4] = ok[5] = !r.impronta.isEmpty();
        r.token = c.at(7);
    } else {
        r.v1.size = c.at(5).toLongLong(&ok[3]);
        r.v1.mtime = c.at(6).toLongLong(&ok[4]);
        r.v1.ino = c.at(7).toLongLong(&ok[5]);
        r.token = c.at(8);
    }
    r.ok = std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; });
    return r;
}

QByteArray Testo(char stato, const Testata& t, const Archivio& a, quint32 base, quint32 alto, const QByteArray& token) {
    return QByteArrayLiteral("RAVOLOG3 ") + stato + ' ' + QByteArray::number(t.ckpt) + ' ' +
           QByteArray::number(t.salt1) + ' ' + QByteArray::number(t.salt2) + ' ' +
           QByteArray::number(a.letto ? a.id : 0) + ' ' + (a.letto ? a.impronta : QByteArrayLiteral("-")) + ' ' +
           QByteArray::number(base) + ' ' + QByteArray::number(alto) + ' ' + token + '\n';
}

QByteArray SaltiDi(const Testata& t) {
    return QByteArray::number(t.ckpt) + ':' + QByteArray::number(t.salt1) + ':' + QByteArray::number(t.salt2);
}

bool StessoLog(const Testata& t, const Record& r) {
    return t.ckpt == r.t.ckpt && t.salt1 == r.t.salt1 && t.salt2 == r.t.salt2;
}
// The log the engine starts again after a complete checkpoint: its first salt one more
// than the recorded log's (the engine keeps it for all its connections; the header's
// checkpoint count is the restarting connection's own, and tells nothing here).
bool LogRipartito(const Testata& t, const Record& r) {
    return t.salt1 == r.t.salt1 + 1;
}

// The lock of a descriptor, waited for up to a limit: a process that keeps it past
// that (stopped in a debugger) does not hold every other workstation at the opening.
void Blocca(int fd, int modo) {
    const QDeadlineTimer limite(kAttesaChiaveMs);
    while (::flock(fd, modo | LOCK_NB) != 0) {
        // A file system without advisory locks: read and written all the same (a torn
        // record says nothing).
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (limite.hasExpired()) return;
        QThread::usleep(500);
    }
}

SincronizzaRegistro& SyncDelRegistro() {
    static SincronizzaRegistro f;
    return f;
}

int SincronizzaFd(int fd) { return SyncDelRegistro() ? SyncDelRegistro()(fd) : ::fdatasync(fd); }

std::function<void(const char*, const QString&)>& ProvaDurata() {
    static std::function<void(const char*, const QString&)> f;
    return f;
}

} // namespace

void ImpostaProvaDurata(std::function<void(const char*, const QString&)> prova) { ProvaDurata() = std::move(prova); }

void Durata(const char* evento, const QString& file) {
    if (ProvaDurata()) ProvaDurata()(evento, file);
}

void ImpostaSincronizzaRegistro(SincronizzaRegistro sincronizza) { SyncDelRegistro() = std::move(sincronizza); }

bool SincronizzaCartellaDi(const QString& file) {
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (ok) Durata("cartella", QFileInfo(file).absolutePath());
    return ok;
}

// The record file opened and locked (exclusive to write, shared to read); closed and
// let go when destroyed. A record removed or replaced while the lock was awaited is
// opened again: the lock that counts is the one of the file in place.
class Chiave {
public:
    Chiave(const QString& path, bool scrivere) : m_nome(QFile::encodeName(FileRegistro(path))) {
        for (int giro = 0; giro < 100; ++giro) {
            bool creato = false;
            m_fd = ::open(m_nome.constData(), (scrivere ? O_RDWR : O_RDONLY) | O_CLOEXEC);
            if (m_fd < 0 && errno == ENOENT && scrivere) {
                m_fd = ::open(m_nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (m_fd < 0 && errno == EEXIST) continue;
                creato = m_fd >= 0;
            }
            if (m_fd < 0) return;
            Blocca(m_fd, scrivere ? LOCK_EX : LOCK_SH);
            struct stat io {}, posto {};
            if (::fstat(m_fd, &io) == 0 && ::stat(m_nome.constData(), &posto) == 0 && io.st_ino == posto.st_ino &&
                io.st_dev == posto.st_dev) {
                if (creato) Nato(path);
                return;
            }
            ::close(m_fd);
            m_fd = -1;
            if (!scrivere && ::access(m_nome.constData(), F_OK) != 0) return;
        }
    }
    ~Chiave() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Chiave(const Chiave&) = delete;
    Chiave& operator=(const Chiave&) = delete;
    bool ok() const { return m_fd >= 0 && m_nato; }
    Record Leggi() const {
        if (m_fd >= 0) detail::ContaLettura(&LettureArchivio::registro);
        char b[256];
        const ssize_t n = m_fd >= 0 ? ::pread(m_fd, b, sizeof b, 0) : -1;
        return n > 0 ? Analizza(QByteArray(b, int(n))) : Record();
    }
    // Whole on disk, or false.
    bool Scrivi(const QByteArray& testo) const {
        const bool scritto = ok() && ::pwrite(m_fd, testo.constData(), size_t(testo.size()), 0) == testo.size() &&
                             ::ftruncate(m_fd, testo.size()) == 0 && SincronizzaFd(m_fd) == 0;
        if (scritto) Durata("sync", QFile::decodeName(m_nome));
        return scritto;
    }
    // Removed while still locked: who waits for it opens the next one.
    void Rimuovi() const {
        if (m_fd >= 0 && ::unlink(m_nome.constData()) == 0) Durata("elimina", QFile::decodeName(m_nome));
    }

private:
    // A new record: as shared as the database file (every workstation writes it), and
    // its name on disk before anything relies on it.
    void Nato(const QString& path) {
        struct stat db {};
        if (::stat(QFile::encodeName(path).constData(), &db) == 0) ::fchmod(m_fd, db.st_mode & 0666);
        m_nato = SincronizzaCartellaDi(QFile::decodeName(m_nome));
    }
    QByteArray m_nome;
    int m_fd = -1;
    bool m_nato = true;
};

namespace {

// The record as the file and its log are now, in the state given. A log gone (a
// truncating checkpoint) keeps the header last noted: the log started after it is
// then told by its salts. The log the record already names keeps the generation it
// started on; a log new to the record starts on the file as it is (the engine
// starts a log again only once every frame of the last one is in the file).
// `alto`: the generation a checkpoint about to run may bring into the file.
// `letti`: the log's header and the record as just read under the same lock.
bool Annota(const Chiave& k, const QString& path, char stato, const QByteArray& token, quint32 alto = 0,
            const std::pair<Testata, Record>* letti = nullptr) {
    Testata t = letti ? letti->first : LeggiTestata(path);
    const Record r = letti ? letti->second : k.Leggi();
    if (!t.presente && r.ok) t = r.t;
    const Archivio a = LeggiArchivio(path);
    quint32 base = a.generazione, massimo = a.generazione;
    if (r.ok && r.versione == 3 && StessoLog(t, r) && r.base <= a.generazione) {
        base = r.base;
        massimo = std::max(r.alto, a.generazione);
    }
    Passo("nota");
    return k.Scrivi(Testo(stato, t, a, base, std::max(massimo, alto), token));
}

// The log removed or emptied: the record goes (a session that opened the file
// meanwhile notes the log it starts at its first commit, before which it has nothing
// to recover). A log still there is noted as it is when `annota` (a tool's, which
// keeps no session); a session's close leaves the note its checkpoint left.
void RimuoviSeNessunLog(const Chiave& k, const QString& path, const QByteArray& token, bool annota) {
    if (!k.ok()) return;
    const Testata t = LeggiTestata(path);
    if (t.frame) {
        if (annota) Annota(k, path, 'A', token);
        return;
    }
    // A header without frames of its own: another session goes on appending to it.
    if (t.presente) return;
    k.Rimuovi();
}

QByteArray NuovoToken() {
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

// The files this process holds through a session of its own (device and inode, one
// entry per session): their log is the one the engine of this process follows, live.
struct Tenuti {
    QMutex mutex;
    std::vector<std::pair<quint64, quint64>> file;
};
Tenuti& tenuti() {
    static Tenuti* t = new Tenuti;   // never destroyed: a session closed after main still leaves it
    return *t;
}
bool Identita(const QString& path, std::pair<quint64, quint64>* id) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    *id = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
}
bool TenutoQui(const QString& path) {
    std::pair<quint64, quint64> id;
    if (!Identita(path, &id)) return false;
    Tenuti& t = tenuti();
    QMutexLocker l(&t.mutex);
    return std::find(t.file.begin(), t.file.end(), id) != t.file.end();
}

// The connection's own descriptor of its main file.
sqlite3_file* FileDi(sqlite3* db) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods) return nullptr;
    return f;
}

// The generation the file has on disk (its header as written, without the log),
// read through the connection's own descriptor.
bool GenerazioneSuDisco(sqlite3* db, quint32* g) {
    sqlite3_file* f = FileDi(db);
    unsigned char b[4];
    if (!f || f->pMethods->xRead(f, b, 4, 60) != SQLITE_OK) return false;
    *g = be32(b);
    return true;
}

// The newest generation committed (in the log when a stamp is there).
bool GenerazioneDelLog(sqlite3* db, quint32* g) {
    sqlite3_stmt* st = nullptr;
    const bool ok = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
    if (ok) *g = quint32(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return ok;
}

// The engine's own checkpoint lock of the file (its second lock of the index), taken
// without waiting: while it is held no session of any process runs a checkpoint.
class BloccoCheckpoint {
public:
    explicit BloccoCheckpoint(sqlite3* db) : m_file(FileDi(db)) {
        m_preso = m_file && m_file->pMethods->iVersion >= 2 && m_file->pMethods->xShmLock &&
                  m_file->pMethods->xShmLock(m_file, kCheckpointer, 1, SQLITE_SHM_LOCK | SQLITE_SHM_EXCLUSIVE) == SQLITE_OK;
    }
    ~BloccoCheckpoint() {
        if (m_preso) m_file->pMethods->xShmLock(m_file, kCheckpointer, 1, SQLITE_SHM_UNLOCK | SQLITE_SHM_EXCLUSIVE);
    }
    BloccoCheckpoint(const BloccoCheckpoint&) = delete;
    BloccoCheckpoint& operator=(const BloccoCheckpoint&) = delete;
    bool Preso() const { return m_preso; }

private:
    static constexpr int kCheckpointer = 1;   // the index's lock slots: writer, checkpointer, recovery, readers
    sqlite3_file* m_file;
    bool m_preso = false;
};

// Whether the engine's close of this connection will checkpoint the log: only the
// last connection to the file, of any process, gets the file's exclusive lock, which
// is then kept to the close (no other connection opens the file meanwhile).
bool UltimaConnessione(sqlite3* db) {
    sqlite3_file* f = FileDi(db);
    if (!f) return false;
    if (f->pMethods->xLock(f, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK) return true;
    f->pMethods->xUnlock(f, SQLITE_LOCK_SHARED);
    return false;
}

std::function<void()>& DentroIlCheckpoint() {
    static std::function<void()> f;
    return f;
}
std::function<void()>& DopoIlCheckpoint() {
    static std::function<void()> f;
    return f;
}

// `letto`: the file's first page and size as the opening read them (read here when null).
Esito Giudica(const QString& path, const Testata& t, const Record& r, const Archivio* letto) {
    if (!r.ok) return Esito::Incerto;
    const bool stesso = StessoLog(t, r), ripartito = LogRipartito(t, r);
    if (r.versione == 1) {
        // The previous version's record: trusted only with the file as it noted it.
        if (!(LeggiImprontaV1(path) == r.v1)) return Esito::Incerto;
        if (r.stato == 'N') return stesso ? Esito::Suo : Esito::Incerto;
        return (r.stato != 'X' && (stesso || ripartito)) ? Esito::Suo : Esito::Incerto;
    }
    const Archivio a = letto ? *letto : LeggiArchivio(path);
    if (!a.letto) return Esito::Incerto;
    // Both ids read from the files on disk: a record of id 0 proves no file its own.
    if (r.id != a.id) return r.id != 0 && a.id != 0 ? Esito::Estraneo : Esito::Incerto;
    const bool uguale = a.impronta == r.impronta;
    if (r.versione == 2) {
        // The version before the generations: only the file as it noted it, or the log
        // started again once by the checkpoint before it.
        switch (r.stato) {
        case 'N': return (stesso || ripartito) && uguale ? Esito::Suo : Esito::Incerto;
        case 'A': return (stesso && uguale) || ripartito ? Esito::Suo : Esito::Incerto;
        default: return stesso && uguale ? Esito::Suo : Esito::Incerto;
        }
    }
    // The log applies to the file only in a state it was written against: from the
    // generation it started on to the one its last checkpoint may have brought in.
    const quint32 g = a.generazione;
    const bool dentro = stesso && r.base <= g && g <= r.alto;
    // Started again once (its note lost): only after a checkpoint of the program wrote the
    // whole recorded log into the file, which brought at least one stamp of it, so the file
    // is past the log's start; and at most at what the record announced, since every stamp
    // is announced before it is committed: an announcement whose stamp was not committed is
    // one past the file, never the file one past the record (a later copy of the file put
    // back beside the log is).
    const bool dopoCheckpoint = ripartito && g > r.base && g + 1 >= r.alto && g <= r.alto;
    switch (r.stato) {
    case 'N': return (stesso || ripartito) && uguale && g == r.base ? Esito::Suo : Esito::Incerto;
    case 'A': return (dentro && uguale) || dopoCheckpoint ? Esito::Suo : Esito::Incerto;
    case 'C': return dentro || dopoCheckpoint ? Esito::Suo : Esito::Incerto;
    // A tool's writing: its own checkpoint stamps one generation on.
    case 'X': return dentro ? Esito::Suo : Esito::Incerto;
    default: return Esito::Incerto;
    }
}

} // namespace

QString FileRegistro(const QString& path) {
    const QFileInfo f(PercorsoReale(path));
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".registro-log");
}

quint32 NuovoId() {
    quint32 id = 0;
    while (id == 0) id = QRandomGenerator::system()->generate();
    return id;
}

bool LogConFrame(const QString& path) { return LeggiTestata(PercorsoReale(path)).frame; }

namespace {

// `pagina`: where the file's first page goes when the judgement reads it.
Esito Esamina(const QString& path, PaginaLetta* pagina) {
    if (!LeggiTestata(path).frame) return Esito::NessunLog;
    // A file a session of this process holds: its log is the one this process writes,
    // which every connection of it follows as it is, whatever the record says of it.
    if (TenutoQui(path)) return Esito::Suo;
    for (int giro = 0; giro < 5; ++giro) {
        const Chiave k(path, false);
        if (!k.ok()) {
            // No record: a note is written under the lock of a record already there, so
            // a log with frames and no record was left by what keeps none.
            if (!LeggiTestata(path).frame) return Esito::NessunLog;
            if (QFileInfo::exists(FileRegistro(path))) continue;
            return Esito::Incerto;
        }
        const Testata t = LeggiTestata(path);
        if (!t.frame) return Esito::NessunLog;
        if (!pagina) return Giudica(path, t, k.Leggi(), nullptr);
        // The file's first page read under the record's lock, as the record was: no note
        // (nor the checkpoint it announces) comes between the two.
        pagina->tentata = true;
        pagina->letta = PrimaPagina(path, &pagina->byte);
        const Archivio a = pagina->letta ? ArchivioDa(pagina->byte, QFileInfo(path).size()) : Archivio();
        return Giudica(path, t, k.Leggi(), &a);
    }
    return Esito::Incerto;
}

} // namespace

bool PrimaPagina(const QString& path, QByteArray* pagina) {
    pagina->clear();
    try {
        LetturaFile f(path);
        detail::ContaLettura(&LettureArchivio::primaPagina);
        QByteArray testa(100, Qt::Uninitialized);
        testa.resize(f.read(testa.data(), testa.size()));
        *pagina = testa;
        if (testa.size() == 100) {
            const auto* p = reinterpret_cast<const unsigned char*>(testa.constData());
            const int misura = (p[16] << 8 | p[17]) == 1 ? 65536 : (p[16] << 8 | p[17]);
            if (misura > 100 && misura <= 65536) {
                QByteArray resto(misura - 100, Qt::Uninitialized);
                resto.resize(f.read(resto.data(), resto.size()));
                *pagina += resto;
            }
        }
        return true;
    } catch (const RuntimeError&) {
        pagina->clear();
        return false;
    }
}

// By the file's real path: the log and the record lie beside it.
Esito Esame(const QString& path) { return Esamina(PercorsoReale(path), nullptr); }

Esito Esame(const QString& path, PaginaLetta* pagina) { return Esamina(PercorsoReale(path), pagina); }

bool ApertoAltrove(const QString& path) {
    sqlite3* db = nullptr;
    try {
        if (porta::ApriMotore(path, {}, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &db) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return false;
        }
    } catch (const DbError&) {
        return false; // a file the process holds beside a database: never opened here
    }
    bool altrove = false;
    sqlite3_file* f = nullptr;
    // Every connection in WAL mode holds the file's shared lock while it is open.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods) {
        if (f->pMethods->xLock(f, SQLITE_LOCK_SHARED) == SQLITE_OK)
            altrove = f->pMethods->xLock(f, SQLITE_LOCK_EXCLUSIVE) != SQLITE_OK;
        else
            altrove = true;
        f->pMethods->xUnlock(f, SQLITE_LOCK_NONE);
    }
    sqlite3_close_v2(db);
    return altrove;
}

RifiutoLog Rifiuto(const QString& path, Esito e) {
    RifiutoLog r;
    if (e == Esito::NessunLog || e == Esito::Suo) return r;
    const QString log = PercorsoReale(path) + QStringLiteral("-wal");
    r.altrove = ApertoAltrove(path);
    if (r.altrove) {
        r.numero = dberr::LogIncerto;
        r.testo = QStringLiteral("L'archivio %2 è aperto su un'altra postazione e non è possibile stabilire se il file "
                                 "%1 accanto ad esso sia il suo registro delle modifiche: chiudere l'azienda sulle "
                                 "altre postazioni e riaprirla. Nessun file è stato spostato o modificato.")
                      .arg(log, path);
    } else if (e == Esito::Estraneo) {
        r.numero = dberr::ForeignLog;
        r.testo = QStringLiteral("Il file %1 accanto all'archivio %2 non è il registro delle modifiche di questo "
                                 "archivio (è di un altro archivio, o di questo prima che il file fosse sostituito): "
                                 "l'archivio non è stato aperto per non scrivervi modifiche che non sono sue. "
                                 "Spostare il file %1 in un'altra cartella (senza eliminarlo) e riaprire l'azienda; "
                                 "le registrazioni dell'archivio %2 non sono toccate.")
                      .arg(log, path);
    } else {
        r.numero = dberr::LogIncerto;
        r.testo = QStringLiteral("Non è possibile stabilire se il file %1 accanto all'archivio %2 sia il registro delle "
                                 "modifiche di questo archivio (la sua annotazione manca o non si legge): l'archivio non "
                                 "è stato aperto e nessun file è stato modificato. Aprire l'azienda dalla scelta "
                                 "dell'azienda: il programma mostra che cosa contiene l'archivio con il registro e senza, "
                                 "e chiede se applicarlo.")
                      .arg(log, path);
    }
    return r;
}

void Verifica(const QString& path, Esito e) {
    const RifiutoLog r = Rifiuto(path, e);
    if (r.numero != 0) values::raise(r.numero, r.testo);
}

void Verifica(const QString& path) { Verifica(path, Esame(path)); }

Sessione::Sessione() = default;
Sessione::~Sessione() {
    NonPiuAperta(this);
    Lascia();
}

void Sessione::Lascia() {
    if (!m_tenutoQui) return;
    m_tenutoQui = false;
    Tenuti& t = tenuti();
    QMutexLocker l(&t.mutex);
    const auto it = std::find(t.file.begin(), t.file.end(), std::make_pair(m_id.first, m_id.second));
    if (it != t.file.end()) t.file.erase(it);
}

bool Sessione::Nota(char stato, quint32 alto) {
    const Chiave* k = m_tenuta.get();
    std::optional<Chiave> propria;
    if (!k) k = &propria.emplace(m_path, true);
    return Scritta(Annota(*k, m_path, stato, m_token, alto));
}

bool Sessione::Scritta(bool ok) {
    m_nonScritta = !ok;
    return ok;
}

bool Sessione::Assicura(char stato, quint32 alto) {
    const auto fai = [&](const Chiave& k) {
        const std::pair<Testata, Record> letti{LeggiTestata(m_path), k.Leggi()};
        const Testata& t = letti.first;
        const Record& r = letti.second;
        // Named already: another session's note stands (it may announce its checkpoint).
        // Not this session's own last note when it could not be written whole.
        if (!m_nonScritta && k.ok() && r.ok && r.versione == 3 && t.presente && StessoLog(t, r) &&
            (stato != 'C' || (r.stato == 'C' && r.alto >= alto)))
            return true;
        return Scritta(Annota(k, m_path, stato, m_token, alto, &letti));
    };
    if (m_tenuta) return fai(*m_tenuta);
    const Chiave k(m_path, true);
    return fai(k);
}

void Sessione::Aperta(const QString& path) {
    m_path = PercorsoReale(path);
    if (!t_aperte) t_aperte = new std::vector<Sessione*>;
    if (std::find(t_aperte->begin(), t_aperte->end(), this) == t_aperte->end()) t_aperte->push_back(this);
    m_token = NuovoToken();
    m_ultimo.clear();
    if (Identita(m_path, &m_id)) {
        Tenuti& h = tenuti();
        QMutexLocker l(&h.mutex);
        h.file.push_back(m_id);
        m_tenutoQui = true;
    }
    const Chiave k(m_path, true);
    if (!k.ok()) return;
    const std::pair<Testata, Record> letti{LeggiTestata(m_path), k.Leggi()};
    const Testata& t = letti.first;
    const Record& r = letti.second;
    if (!t.frame) {
        // No log written yet: it will start on the file as it is now.
        if (!r.ok || r.stato != 'C') Annota(k, m_path, 'N', m_token, 0, &letti);
        return;
    }
    // A log found valid at the opening: noted when the record does not name it.
    const bool nominato = r.ok && r.versione >= 2 && StessoLog(t, r);
    if (!nominato && !Annota(k, m_path, 'A', m_token, 0, &letti)) return;
    m_ultimo = SaltiDi(t);
}

void TestataScritta(const char* log, const void* testata) {
    if (!log) return;
    const QString nome = QFile::decodeName(log);
    const auto suo = [&nome](const Sessione* s) { return s && nome == s->m_path + QStringLiteral("-wal"); };
    // The committing session, else one of this thread whose transaction outgrew the cache.
    Sessione* s = suo(t_nelCommit) ? t_nelCommit : nullptr;
    if (t_aperte)
        for (auto it = t_aperte->begin(); !s && it != t_aperte->end(); ++it)
            if (suo(*it)) s = *it;
    if (s) s->NotaTestata(QByteArray(static_cast<const char*>(testata), 32));
}

void Sessione::NotaTestata(const QByteArray& testata) {
    Testata t = TestataDa(reinterpret_cast<const unsigned char*>(testata.constData()), testata.size());
    if (!t.presente) return;
    // Its frames follow, with its salts.
    t.frame = true;
    Passo(m_ultimo.isEmpty() ? "log iniziato" : "log ripartito");
    const auto fai = [&](const Chiave& k) {
        const std::pair<Testata, Record> letti{t, k.Leggi()};
        if (Scritta(Annota(k, m_path, m_timbro ? 'C' : 'A', m_token, m_timbro ? m_timbrando : 0, &letti)))
            m_ultimo = SaltiDi(t);
    };
    if (m_tenuta) return fai(*m_tenuta);
    const Chiave k(m_path, true);
    fai(k);
}

void Sessione::PrimaDelCommit() {
    // A log already noted is followed by its restarts, told by their salts; a new one
    // (random salts) is noted before a reader may see it. Either is noted when the engine
    // writes its header, before its frames (TestataScritta).
    if (m_path.isEmpty()) return;
    t_nelCommit = this;
    Passo("commit");
    if (!m_ultimo.isEmpty() || m_tenuta) return;
    m_tenuta = std::make_unique<Chiave>(m_path, true);
}

void Sessione::DopoRollback() {
    if (t_nelCommit == this) t_nelCommit = nullptr;
    m_tenuta.reset();
}

void Sessione::DopoLaTransazione() {
    if (t_nelCommit == this && !m_timbro) t_nelCommit = nullptr;
    if (!m_timbro) m_tenuta.reset();
}

void Sessione::DopoCommit(sqlite3* db, const char* schema, int frames) {
    if (t_nelCommit == this) t_nelCommit = nullptr;
    if (m_path.isEmpty() || qstrcmp(schema, "main") != 0) {
        // An attached file keeps no record: only the engine's own checkpoint.
        if (frames >= kSogliaCheckpoint) sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return;
    }
    const Testata t = LeggiTestata(m_path);
    Passo("commit scritto");
    // A new or restarted log: noted with the file it starts on, unless the record names
    // it already (tried again at the next commit when the note cannot be written). The
    // stamp's own commit notes the checkpoint it is made for, which brings its generation.
    if (t.presente && SaltiDi(t) != m_ultimo && (m_timbro ? Assicura('C', m_timbrando) : Assicura('A')))
        m_ultimo = SaltiDi(t);
    m_tenuta.reset();
    // The stamp's own commit runs no checkpoint of its own.
    if (m_timbro || frames < kSogliaCheckpoint) return;
    // The last one wrote nothing more (a reader holds the log): tried again a few
    // commits later, the log growing by their frames meanwhile.
    if (m_saltati > 0) {
        --m_saltati;
        return;
    }
    int log = -1, fatti = -1;
    (void)Checkpoint(db, [&] {
        return sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, &log, &fatti) == SQLITE_OK && log >= 0 &&
               log == fatti;
    });
    const bool fermo = fatti >= 0 && fatti < log && fatti == m_fatti;
    m_fatti = fatti;
    if (fermo) m_saltati = kCommitSenzaCheckpoint;
}

bool Sessione::Timbra(sqlite3* db, quint32* generazione, bool annunciato) {
    if (!sqlite3_get_autocommit(db)) return false;
    m_timbro = true;
    const auto intero = [db](const char* sql, qint64* valore) {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        if (ok) *valore = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return ok;
    };
    // A session kept to reading still stamps what its close checkpoints.
    qint64 soloLettura = 0;
    (void)intero("PRAGMA query_only", &soloLettura);
    if (soloLettura) sqlite3_exec(db, "PRAGMA query_only = 0", nullptr, nullptr, nullptr);
    // Not synced on its own: the checkpoint it is made for syncs the log before it writes
    // the file, and a stamp lost with the log's tail leaves the file at a generation the
    // record still names.
    qint64 sincronia = -1;
    if (intero("PRAGMA synchronous", &sincronia) && sincronia > 1)
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    // Read, and announced when asked, under the engine's write lock, before the stamp is
    // committed: no other stamp comes between, and the record names the generation before
    // any checkpoint can bring it into the file. A note after the stamp would leave a
    // window: another workstation's checkpoint announced before the stamp and run after it
    // brings it into the file, and a crash then leaves the file one past the record.
    qint64 g = 0;
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK && intero("PRAGMA user_version", &g);
    const quint32 nuova = quint32(g) + 1;
    if (ok && annunciato) {
        ok = Nota('C', nuova);
        if (ok) Passo("timbro annunciato");
    }
    if (ok) {
        m_timbrando = nuova;
        const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(qint32(nuova));
        ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
             sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok) Passo("timbrato");
    }
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (sincronia > 1) {
        const QByteArray sql = "PRAGMA synchronous = " + QByteArray::number(sincronia);
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    if (soloLettura) sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    m_timbro = false;
    m_timbrando = 0;
    if (ok) *generazione = nuova;
    return ok;
}

int Sessione::TimbraENota(sqlite3* db) {
    // No other connection to the file: nothing checkpoints between the stamp and its
    // note, and a stamp lost before it leaves the file as the record names it. A stamp
    // that starts the log again is noted by its own commit, and that is the one note.
    quint32 timbrata = 0;
    if (!Timbra(db, &timbrata, false)) return -1;
    return Assicura('C', timbrata) ? 1 : 0;
}

int Sessione::Annuncia(sqlite3* db) {
    if (!LeggiTestata(m_path).frame) return Nota('C') ? 1 : -1;
    // A generation the log holds and the file not yet (stamped for a checkpoint that
    // has not run, as while another session holds a read): the next checkpoint brings
    // it in, and the record need only announce it. A reader then costs no stamp.
    quint32 disco = 0, log = 0;
    if (GenerazioneSuDisco(db, &disco) && GenerazioneDelLog(db, &log) && disco < log) return Assicura('C', log) ? 1 : -1;
    return 0;
}

bool Sessione::Checkpoint(sqlite3* db, const std::function<bool()>& esegui) {
    if (m_path.isEmpty()) {
        (void)esegui();
        return true;
    }
    // A lock still held here is a commit's that wrote nothing (no log to note).
    m_tenuta.reset();
    for (int giro = 0; giro < 3; ++giro) {
        // Under the record's lock from the announcement to the note after it: every
        // checkpoint of the program and every note about the file's state wait for it.
        m_tenuta = std::make_unique<Chiave>(m_path, true);
        const int annunciato = Annuncia(db);
        if (annunciato < 0) break;
        if (annunciato == 0) {
            // Stamped outside the lock: the stamp waits for the engine's write lock, which
            // a writer holds while it waits for this lock to note the log it starts.
            m_tenuta.reset();
            quint32 g = 0;
            if (!Timbra(db, &g, true)) return false;
            continue;
        }
        Passo("annunciato");
        if (DentroIlCheckpoint()) {
            const BloccoCheckpoint b(db);
            DentroIlCheckpoint()();
        }
        const bool completo = esegui();
        Passo("checkpoint eseguito");
        if (DopoIlCheckpoint()) DopoIlCheckpoint()();
        // Only the checkpoint that wrote the whole log into the file notes it so, while no
        // other checkpoint can run: one that ran in part, or not at all (another session's
        // holds the engine's lock), leaves the announcement.
        if (completo) {
            const BloccoCheckpoint b(db);
            if (b.Preso()) Nota('A');
        }
        m_tenuta.reset();
        const Testata t = LeggiTestata(m_path);
        if (t.presente) m_ultimo = SaltiDi(t);
        return true;
    }
    m_tenuta.reset();
    return false;
}

bool Sessione::PrimaDiChiudere(sqlite3* db) {
    if (m_path.isEmpty()) return true;
    Passo("chiusura");
    // Another connection to the file, of any process: the close checkpoints nothing (nor
    // stamps, nor notes), and leaves the log to the last one even if that closes first.
    m_ultima = UltimaConnessione(db);
    if (!m_ultima) return false;
    // Not stamped (another workstation writes past the wait): the log stays for the
    // next opening, which the record proves the file's own. A note that cannot be
    // written still lets the close empty the log: a stop half-way leaves a record that
    // no longer matches the file, which asks the user.
    bool timbrato = true;
    if (LeggiTestata(m_path).frame) {
        const int annunciato = Annuncia(db);
        if (annunciato == 0) timbrato = TimbraENota(db) >= 0;
    }
    Passo("chiusura annotata");
    if (!m_tenuta) m_tenuta = std::make_unique<Chiave>(m_path, true);
    return timbrato;
}

void Sessione::DopoChiusura() {
    if (m_path.isEmpty()) return;
    Passo("motore chiuso");
    if (m_tenuta && m_ultima) {
        // The engine's removals of the log and its index on disk before the record's,
        // and the record's before the close's note: a cut leaves a log with its record,
        // or neither.
        SincronizzaCartellaDi(m_path);
        RimuoviSeNessunLog(*m_tenuta, m_path, m_token, false);
        SincronizzaCartellaDi(m_path);
    }
    m_tenuta.reset();
    m_ultima = false;
    NonPiuAperta(this);
    Lascia();
    m_path.clear();
}

void ImpostaProvaPassi(std::function<void(const char*)> prova) { ProvaPassi() = std::move(prova); }

void ImpostaProvaCheckpoint(std::function<void()> dentro, std::function<void()> dopo) {
    DentroIlCheckpoint() = std::move(dentro);
    DopoIlCheckpoint() = std::move(dopo);
}

void PrimaDiUnoStrumento(const QString& path) {
    const QFileInfo f(PercorsoReale(path));
    if (!f.exists()) return;
    const Chiave k(f.absoluteFilePath(), true);
    // The tool's writing stamps one generation on (its close checkpoints it).
    Annota(k, f.absoluteFilePath(), 'X', QByteArrayLiteral("strumento"),
           LeggiArchivio(f.absoluteFilePath()).generazione + 1);
}

void DopoUnoStrumento(const QString& path) {
    const QFileInfo f(PercorsoReale(path));
    if (!f.exists()) return;
    const Chiave k(f.absoluteFilePath(), true);
    RimuoviSeNessunLog(k, f.absoluteFilePath(), QByteArrayLiteral("strumento"), true);
}

} // namespace registrolog

} // namespace ravo::db
