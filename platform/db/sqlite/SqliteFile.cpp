// Reading a database file's bytes through the engine's own descriptor (see SqliteFile.h).
#include "db/sqlite/SqliteFile.h"
#include "db/sqlite/ArchiviAperti.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/Values.h"
#include <QUrl>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <limits>
#include <algorithm>
#include <cerrno>
#include <new>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo::db {

using values::raise;

// The engine handle of a file-kind connection (SqliteConnection.cpp).
sqlite3* sqliteHandle(Connection& cn);

namespace {

struct Aperto {
    sqlite3* db = nullptr;
    ~Aperto() { sqlite3_close_v2(db); }
};

sqlite3_file* fileDi(sqlite3* db) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        raise(dberr::Generic, QStringLiteral("The database file cannot be read through the engine."));
    return f;
}

qint64 dimensione(sqlite3_file* f) {
    sqlite3_int64 n = 0;
    if (f->pMethods->xFileSize(f, &n) != SQLITE_OK)
        raise(dberr::Generic, QStringLiteral("The size of the database file cannot be read."));
    return n;
}

QByteArray leggi(sqlite3_file* f, qint64 size, qint64 offset, qint64 length) {
    const qint64 fine = std::min(size, offset + std::max<qint64>(length, 0));
    if (offset < 0 || fine <= offset) return QByteArray();
    QByteArray out(fine - offset, Qt::Uninitialized);
    if (f->pMethods->xRead(f, out.data(), int(out.size()), offset) != SQLITE_OK)
        raise(dberr::Generic, QStringLiteral("The database file cannot be read."));
    return out;
}

// The system's cause of a file that could not be opened, in words.
QString causaDiSistema(int numero) {
    switch (numero) {
    case EACCES:
    case EPERM: return QStringLiteral("non si hanno i permessi per leggerlo");
    case ENOENT: return QStringLiteral("non esiste più");
    case EIO: return QStringLiteral("errore di lettura del disco");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    case 0: return QStringLiteral("il motore del database non lo apre");
    default: return QStringLiteral("errore di sistema %1").arg(numero);
    }
}

// A connection of its own on the path: read-only, the file left as it is (no
// statement runs, so nothing of it is looked at but its bytes). The path goes to the
// engine absolute: a relative name beginning with "file:" would be taken as a URI.
void apri(const QString& path, Aperto& a) {
    const QString assoluto = QFileInfo(path).absoluteFilePath();
    if (porta::ApriMotore(path, QFile::encodeName(assoluto), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, &a.db) !=
        SQLITE_OK)
        raise(dberr::Generic, QStringLiteral("Il file '%1' non si può leggere: %2.")
                                  .arg(path, causaDiSistema(a.db ? sqlite3_system_errno(a.db) : 0)));
}

// The size of a file opened by path. The engine gives a file of one byte as empty
// (a work-around of its own for new databases): a read of that byte tells.
qint64 dimensioneFile(sqlite3_file* f) {
    const qint64 n = dimensione(f);
    char uno = 0;
    if (n == 0 && f->pMethods->xRead(f, &uno, 1, 0) == SQLITE_OK) return 1;
    return n;
}

sqlite3_file* fileDi(Connection& cn) {
    if (cn.kind() != Kind::SQLite || !cn.IsOpen())
        raise(dberr::Generic, QStringLiteral("Not an open connection of the file kind."));
    return fileDi(sqliteHandle(cn));
}

} // namespace

qint64 SqliteFileSize(Connection& cn) { return dimensione(fileDi(cn)); }

QByteArray SqliteFileBytes(Connection& cn, qint64 offset, qint64 length) {
    sqlite3_file* f = fileDi(cn);
    return leggi(f, dimensione(f), offset, length);
}

QByteArray SqliteFileBytes(const QString& path, qint64 offset, qint64 length) {
    LetturaFile f(path);
    const qint64 fine = std::min(f.size(), offset + std::max<qint64>(length, 0));
    if (offset < 0 || fine <= offset) return QByteArray();
    QByteArray out(fine - offset, Qt::Uninitialized);
    qint64 letti = 0;
    if (!f.salta(offset)) return QByteArray();
    for (qint64 n; letti < out.size() && (n = f.read(out.data() + letti, out.size() - letti)) > 0;) letti += n;
    out.resize(qsizetype(letti));
    return out;
}

QByteArray SqliteFileSha256(const QString& path) {
    try {
        LetturaFile f(path);
        QCryptographicHash h(QCryptographicHash::Sha256);
        QByteArray pezzo(1 << 20, Qt::Uninitialized);
        for (qint64 n; (n = f.read(pezzo.data(), pezzo.size())) > 0;) h.addData(QByteArrayView(pezzo.constData(), n));
        return h.result();
    } catch (const DbError&) {
        return QByteArray();
    }
}

// A database this process holds is read through the engine, which shares the
// descriptor its connections hold; any other file with a descriptor of its own. A
// file the engine keeps beside a held database (its log, its index) is not opened at
// all: closing a descriptor of it would drop the process's locks on it.
struct LetturaFile::Aperta {
    QString path;
    Aperto aperto;
    sqlite3_file* file = nullptr;
    int fd = -1;
    qint64 posizione = 0, fine = 0;   // the file is read up to its size when opened
    ~Aperta() { porta::ChiudiLettura(fd); }
};

LetturaFile::LetturaFile(const QString& path, Origine origine) : d(std::make_unique<Aperta>()) {
    d->path = path;
    if (const QString causa = CausaFileNonLeggibile(path); !causa.isEmpty())
        raise(QFileInfo(path).exists() ? dberr::Generic : dberr::FileNotFound, causa);
    QString archivio;
    switch (archiviaperti::Trova(path, &archivio)) {
    case archiviaperti::Tenuto::Compagno: raise(dberr::FileTenuto, porta::CausaCompagno(path, archivio));
    case archiviaperti::Tenuto::Archivio: break;
    case archiviaperti::Tenuto::Nessuno:
        if (origine == Origine::Utente) {
            apriComeFile(path);
            return;
        }
        break;
    }
    apri(path, d->aperto);
    d->file = fileDi(d->aperto.db);
    d->fine = dimensioneFile(d->file);
}

void LetturaFile::apriComeFile(const QString& path) {
    QString rifiuto;
    int e = 0;
    d->fd = porta::ApriLettura(path, &rifiuto, &e);
    if (d->fd < 0) {
        if (!rifiuto.isEmpty()) raise(dberr::Generic, rifiuto);
        if (e == EINVAL)
            if (const QString causa = CausaFileNonLeggibile(path); !causa.isEmpty()) raise(dberr::Generic, causa);
        raise(e == ENOENT ? dberr::FileNotFound : dberr::Generic,
              QStringLiteral("Il file '%1' non si può leggere: %2.").arg(path, causaDiSistema(e)));
    }
    struct stat st {};
    ::fstat(d->fd, &st);
    d->fine = st.st_size;
}

qint64 LetturaFile::size() const { return d->fine; }

LetturaFile::~LetturaFile() = default;

bool LetturaFile::salta(qint64 posizione) {
    if (posizione < 0 || posizione > d->fine) return false;
    d->posizione = posizione;
    return true;
}

qint64 LetturaFile::read(char* out, qint64 max) {
    const qint64 n = std::clamp<qint64>(d->fine - d->posizione, 0, std::clamp<qint64>(max, 0, 1 << 30));
    if (n <= 0) return 0;
    const auto guasto = [&] {
        raise(dberr::Generic, QStringLiteral("Il file '%1' non si può leggere: errore di lettura del disco.").arg(d->path));
    };
    if (d->file) {
        if (d->file->pMethods->xRead(d->file, out, int(n), d->posizione) != SQLITE_OK) guasto();
        d->posizione += n;
        return n;
    }
    qint64 letti = 0;
    while (letti < n) {
        const ssize_t r = ::pread(d->fd, out + letti, size_t(n - letti), d->posizione + letti);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) guasto();
        if (r == 0) break; // made shorter since the opening
        letti += r;
    }
    d->posizione += letti;
    return letti;
}

QByteArray UriSenzaLog(const QString& path) {
    return QByteArrayLiteral("file:") + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") +
           QByteArrayLiteral("?immutable=1");
}

QString CausaFileNonLeggibile(const QString& path) {
    const QFileInfo f(path);
    if (f.isFile()) return QString();
    if (f.isSymLink() && !f.exists())
        return QStringLiteral("Il file '%1' è un collegamento a '%2', che non esiste.").arg(path, f.symLinkTarget());
    if (!f.exists()) return QStringLiteral("Il file '%1' non esiste.").arg(path);
    if (f.isDir()) return QStringLiteral("'%1' non è un file ma una cartella.").arg(path);
    return QStringLiteral("'%1' non è un file ordinario (è una coda, un dispositivo o un socket): non si legge come un "
                          "documento.")
        .arg(path);
}

static qint64 MemoriaDelComputer() {
    const long pagine = sysconf(_SC_PHYS_PAGES), pagina = sysconf(_SC_PAGESIZE);
    return pagine > 0 && pagina > 0 ? qint64(pagine) * pagina : std::numeric_limits<qint64>::max();
}

bool LeggiFile(const QString& path, QByteArray& dati, QString* errore) {
    dati.clear();
    const auto troppoGrande = [&](qint64 n) {
        dati = QByteArray();
        if (errore)
            *errore = QStringLiteral("Il file '%1' è troppo grande per essere letto (%2 byte).")
                          .arg(path, QLocale(QLocale::Italian).toString(n));
        return false;
    };
    try {
        LetturaFile f(path, LetturaFile::Origine::Utente);
        const qint64 n = f.size();
        // Held whole in memory: a file larger than the computer's memory never fits.
        if (n > MemoriaDelComputer() || n >= qint64(std::numeric_limits<qsizetype>::max() / 2)) return troppoGrande(n);
        try {
            dati.resize(qsizetype(n));
        } catch (const std::bad_alloc&) {
            return troppoGrande(n);
        }
        for (qint64 letti = 0; letti < n;) {
            const qint64 pezzo = f.read(dati.data() + letti, n - letti);
            if (pezzo <= 0) {
                dati.resize(qsizetype(letti));
                break;
            }
            letti += pezzo;
        }
        return true;
    } catch (const DbError& e) {
        dati.clear();
        if (errore) *errore = e.Description();
        return false;
    }
}

} // namespace ravo::db
