// The record of a database file's log; see RegistroLog.h.
#include "db/RegistroLog.h"
#include "db/DbError.h"
#include "db/Values.h"
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo::db {

namespace registrolog {

namespace {

constexpr int kSogliaCheckpoint = 1000;   // the engine's own threshold, in frames

quint32 be32(const unsigned char* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// The log's header; `frame`: its first frame carries the header's salts, so the
// engine would apply it.
struct Testata {
    bool presente = false, frame = false;
    quint32 ckpt = 0, salt1 = 0, salt2 = 0;
};

Testata LeggiTestata(const QString& path) {
    Testata t;
    // The engine locks the database file and its index, never the log: a descriptor
    // of the log closed here drops no lock of the process.
    const int fd = ::open(QFile::encodeName(path + QStringLiteral("-wal")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return t;
    unsigned char b[56];
    const ssize_t n = ::pread(fd, b, sizeof b, 0);
    ::close(fd);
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

struct Impronta {
    qint64 size = -1, mtime = -1, ino = -1;
    bool operator==(const Impronta&) const = default;
};

Impronta ImprontaFile(const QString& path) {
    struct stat st {};
    Impronta i;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return i;
    i.size = st.st_size;
    i.mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    i.ino = qint64(st.st_ino);
    return i;
}

struct Record {
    bool ok = false;
    char stato = 0;   // 'N' new log, 'A' written, 'C' being checkpointed, 'X' a tool's
    Testata t;
    Impronta f;
    QByteArray token;
};


Record Analizza(const QByteArray& testo) {
    Record r;
    const QList<QByteArray> c = testo.trimmed().split(' ');
    if (c.size() != 9 || c.at(0) != "RAVOLOG1" || c.at(1).size() != 1) return r;
    r.stato = c.at(1).at(0);
    bool ok[7];
    r.t.ckpt = c.at(2).toUInt(&ok[0]);
    r.t.salt1 = c.at(3).toUInt(&ok[1]);
    r.t.salt2 = c.at(4).toUInt(&ok[2]);
    r.f.size = c.at(5).toLongLong(&ok[3]);
    r.f.mtime = c.at(6).toLongLong(&ok[4]);
    r.f.ino = c.at(7).toLongLong(&ok[5]);
    r.token = c.at(8);
    ok[6] = QByteArrayLiteral("NACX").contains(r.stato);
    r.ok = std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; });
    return r;
}

QByteArray Testo(char stato, const Testata& t, const Impronta& f, const QByteArray& token) {
    return QByteArrayLiteral("RAVOLOG1 ") + stato + ' ' + QByteArray::number(t.ckpt) + ' ' +
           QByteArray::number(t.salt1) + ' ' + QByteArray::number(t.salt2) + ' ' + QByteArray::number(f.size) + ' ' +
           QByteArray::number(f.mtime) + ' ' + QByteArray::number(f.ino) + ' ' + token + '\n';
}

QByteArray SaltiDi(const Testata& t) {
    return QByteArray::number(t.ckpt) + ':' + QByteArray::number(t.salt1) + ':' + QByteArray::number(t.salt2);
}

// The record file opened and locked (exclusive to write, shared to read); closed and
// let go when destroyed.
class Chiave {
public:
    Chiave(const QString& path, bool scrivere) {
        const QByteArray nome = QFile::encodeName(FileRegistro(path));
        m_fd = ::open(nome.constData(), (scrivere ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC, 0600);
        if (m_fd < 0) return;
        if (scrivere) {
            // As shared as the database file: every workstation writes it.
            struct stat db {}, io {};
            if (::stat(QFile::encodeName(path).constData(), &db) == 0 && ::fstat(m_fd, &io) == 0 &&
                (io.st_mode & 0666) != (db.st_mode & 0666))
                ::fchmod(m_fd, db.st_mode & 0666);
        }
        // A file system without advisory locks: read and written all the same (a
        // torn record says nothing, see Verifica).
        (void)::flock(m_fd, scrivere ? LOCK_EX : LOCK_SH);
    }
    ~Chiave() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Chiave(const Chiave&) = delete;
    Chiave& operator=(const Chiave&) = delete;
    bool ok() const { return m_fd >= 0; }
    Record Leggi() const {
        char b[256];
        const ssize_t n = ::pread(m_fd, b, sizeof b, 0);
        return n > 0 ? Analizza(QByteArray(b, int(n))) : Record();
    }
    void Scrivi(const QByteArray& testo) const {
        if (::pwrite(m_fd, testo.constData(), size_t(testo.size()), 0) == testo.size())
            (void)::ftruncate(m_fd, testo.size());
    }

private:
    int m_fd = -1;
};

// The record as the file and its log are now, in the state given.
void Annota(const QString& path, char stato, const QByteArray& token) {
    const Chiave k(path, true);
    if (!k.ok()) return;
    k.Scrivi(Testo(stato, LeggiTestata(path), ImprontaFile(path), token));
}

// The log removed or emptied: the record goes (a session that opened the file
// meanwhile notes the log it starts at its first commit, before which it has nothing
// to recover). A log still there is noted as it is.
void RimuoviSeNessunLog(const QString& path, const QByteArray& token) {
    const Chiave k(path, true);
    if (!k.ok()) return;
    const Testata t = LeggiTestata(path);
    if (t.frame) {
        k.Scrivi(Testo('A', t, ImprontaFile(path), token));
        return;
    }
    // A header without frames of its own: another session goes on appending to it.
    if (t.presente) return;
    QFile::remove(FileRegistro(path));
}

bool StessoLog(const Testata& t, const Record& r) {
    return t.ckpt == r.t.ckpt && t.salt1 == r.t.salt1 && t.salt2 == r.t.salt2;
}
// The log the engine starts again after a complete checkpoint: its count and first
// salt one more than the recorded log's.
bool LogRipartito(const Testata& t, const Record& r) {
    return t.ckpt == r.t.ckpt + 1 && t.salt1 == r.t.salt1 + 1;
}

QByteArray NuovoToken() {
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

} // namespace

QString FileRegistro(const QString& path) {
    const QFileInfo f(path);
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".registro-log");
}

void Verifica(const QString& path) {
    const Testata t = LeggiTestata(path);
    if (!t.frame) return;
    Record r;
    bool registro = false;
    {
        const Chiave k(path, false);
        registro = k.ok();
        if (registro) r = k.Leggi();
    }
    const Impronta f = ImprontaFile(path);
    // No record at all: the log was not written by a session of this program on the
    // file. A record that cannot be read tells nothing either way.
    bool suo = registro && !r.ok;
    if (r.ok) {
        switch (r.stato) {
        case 'X': suo = true; break;
        case 'N': suo = f == r.f; break;
        case 'A': suo = (StessoLog(t, r) || LogRipartito(t, r)) && f == r.f; break;
        case 'C': suo = StessoLog(t, r) || LogRipartito(t, r); break;
        default: break;
        }
    }
    if (suo) return;
    const QString log = path + QStringLiteral("-wal");
    values::raise(dberr::ForeignLog,
          QStringLiteral("Il file %1 accanto all'archivio %2 non è il registro delle modifiche di questo archivio (è di "
                         "un altro archivio, o di questo prima che il file fosse sostituito): l'archivio non è stato "
                         "aperto per non scrivervi modifiche che non sono sue. Spostare il file %1 in un'altra cartella "
                         "(senza eliminarlo) e riaprire l'azienda; se l'archivio è stato rimesso a mano da una copia, "
                         "il registro appartiene all'archivio che c'era prima.")
              .arg(log, path));
}

void Sessione::Aperta(const QString& path) {
    m_path = QFileInfo(path).absoluteFilePath();
    m_token = NuovoToken();
    const Chiave k(m_path, true);
    if (!k.ok()) return;
    const Testata t = LeggiTestata(m_path);
    const Record r = k.Leggi();
    if (!t.frame) {
        // No log written yet: it will start on the file as it is now.
        if (!r.ok || r.stato != 'C') k.Scrivi(Testo('N', t, ImprontaFile(m_path), m_token));
        m_ultimo.clear();
        return;
    }
    // A log found valid at the opening: noted when the record does not name it.
    if (!r.ok || (r.stato != 'C' && r.stato != 'X' && !StessoLog(t, r)))
        k.Scrivi(Testo('A', t, ImprontaFile(m_path), m_token));
    m_ultimo = SaltiDi(t);
}

void Sessione::DopoCommit(sqlite3* db, const char* schema, int frames) {
    if (m_path.isEmpty() || qstrcmp(schema, "main") != 0) {
        // An attached file keeps no record: only the engine's own checkpoint.
        if (frames >= kSogliaCheckpoint) sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return;
    }
    const Testata t = LeggiTestata(m_path);
    if (t.presente && SaltiDi(t) != m_ultimo) {
        // A new or restarted log: noted with the file it starts on.
        Annota(m_path, 'A', m_token);
        m_ultimo = SaltiDi(t);
    }
    if (frames < kSogliaCheckpoint) return;
    PrimaDiCheckpoint();
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    DopoCheckpoint();
}

void Sessione::PrimaDiCheckpoint() {
    if (!m_path.isEmpty()) Annota(m_path, 'C', m_token);
}

void Sessione::DopoCheckpoint() {
    if (m_path.isEmpty()) return;
    Annota(m_path, 'A', m_token);
    m_ultimo = SaltiDi(LeggiTestata(m_path));
}

void Sessione::PrimaDiChiudere() {
    if (!m_path.isEmpty() && LeggiTestata(m_path).frame) Annota(m_path, 'C', m_token);
}

void Sessione::DopoChiusura() {
    if (m_path.isEmpty()) return;
    RimuoviSeNessunLog(m_path, m_token);
    m_path.clear();
}

void PrimaDiUnoStrumento(const QString& path) {
    const QFileInfo f(path);
    if (!f.exists()) return;
    Annota(f.absoluteFilePath(), 'X', QByteArrayLiteral("strumento"));
}

void DopoUnoStrumento(const QString& path) {
    const QFileInfo f(path);
    if (!f.exists()) return;
    RimuoviSeNessunLog(f.absoluteFilePath(), QByteArrayLiteral("strumento"));
}

} // namespace registrolog

} // namespace ravo::db
