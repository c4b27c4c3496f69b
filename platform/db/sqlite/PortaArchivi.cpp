// The gate of every opening of a file by its path; see PortaArchivi.h.
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/ArchiviAperti.h"
#include "db/sqlite/CrescitaLog.h"
#include "db/sqlite/NomeArchivio.h"
#include "db/DbError.h"
#include "db/Values.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ravo::db::porta {

using archiviaperti::Tenuto;

namespace {

// Descriptors and connections that led to a held file: closing them would drop the
// process's locks on it, so they stay open until the process ends.
struct Trattenuti {
    QMutex mutex;
    std::vector<int> descrittori;
    std::vector<sqlite3*> connessioni;
};

Trattenuti& trattenuti() {
    static Trattenuti* t = new Trattenuti;
    return *t;
}

void trattieni(int fd) {
    Trattenuti& t = trattenuti();
    QMutexLocker l(&t.mutex);
    t.descrittori.push_back(fd);
}

void trattieni(sqlite3* db) {
    Trattenuti& t = trattenuti();
    QMutexLocker l(&t.mutex);
    t.connessioni.push_back(db);
}

QString nativo(const QString& p) { return QDir::toNativeSeparators(p); }

bool identita(const QString& path, struct stat& st) { return ::stat(QFile::encodeName(path).constData(), &st) == 0; }

QString causaArchivio(const QString& path) {
    return QStringLiteral("Il file '%1' è l'archivio di un'azienda aperto nel programma: non si legge come un documento, "
                          "scegliere un altro file.")
        .arg(path);
}

} // namespace

QString CausaCompagno(const QString& path, const QString& archivio) {
    return QStringLiteral("Il file '%1' è il registro o l'indice dell'archivio '%2' aperto nel programma: non si legge, "
                          "scegliere un altro file.")
        .arg(path, nativo(archivio));
}

QString RifiutoDocumento(const QString& path) {
    QString archivio;
    switch (archiviaperti::Trova(path, &archivio)) {
    case Tenuto::Archivio:
        return QStringLiteral("Il file '%1' è l'archivio di un'azienda aperto nel programma: non si apre con un altro "
                              "programma.")
            .arg(path);
    case Tenuto::Compagno:
        return QStringLiteral("Il file '%1' è il registro o l'indice dell'archivio '%2' aperto nel programma: non si "
                              "apre con un altro programma.")
            .arg(path, nativo(archivio));
    case Tenuto::Nessuno: break;
    }
    return {};
}

QString Rifiuto(const QString& path) {
    QString archivio;
    switch (archiviaperti::Trova(path, &archivio)) {
    case Tenuto::Compagno: return CausaCompagno(path, archivio);
    case Tenuto::Archivio:
        // The engine shares the held connections' descriptor, but names its log after
        // the path it is given.
        if (archiviaperti::CompagniComuni(path)) return QString();
        return QStringLiteral("Il file '%1' è l'archivio '%2' aperto nel programma, con un altro nome (un "
                              "collegamento fisso): non si apre con questo nome, indicare '%2'.")
            .arg(path, nativo(archivio));
    case Tenuto::Nessuno: break;
    }
    return QString();
}

QString RifiutoNome(const QString& path) {
    if (archiviaperti::Trova(path) == Tenuto::Archivio && archiviaperti::CompagniComuni(path)) return QString();
    return nomearchivio::Rifiuto(path);
}

int ApriMotore(const QString& path, const QByteArray& nome, int flags, sqlite3** db) {
    *db = nullptr;
    if (const QString rifiuto = Rifiuto(path); !rifiuto.isEmpty()) values::raise(dberr::FileTenuto, rifiuto);
    // A name the engine would keep a log of its own beside.
    if (flags & SQLITE_OPEN_READWRITE)
        if (const QString rifiuto = RifiutoNome(path); !rifiuto.isEmpty()) values::raise(dberr::FileTenuto, rifiuto);
    QString archivio;
    struct stat prima {};
    const bool cera = identita(path, prima);
    // The engine's own file system, its logs grown by pieces past a checkpoint's size. On a
    // network file system each machine would keep the log's index in its own memory: the
    // file is one process's at a time, its index in that process's memory, and the
    // program's connections in the process share it.
    const bool esclusivo = (flags & SQLITE_OPEN_READWRITE) && nomearchivio::SuFileSystemDiRete(path);
    const int rc = sqlite3_open_v2(nome.isEmpty() ? QFile::encodeName(path).constData() : nome.constData(), db, flags,
                                   crescitalog::Nome(esclusivo));
    if (rc != SQLITE_OK || !*db) return rc;
    // The engine's descriptor against what was looked at: the engine tells whether the
    // path still leads to the file it opened, and the path is looked at again.
    int spostato = 0;
    sqlite3_file_control(*db, "main", SQLITE_FCNTL_HAS_MOVED, &spostato);
    struct stat dopo {};
    const bool ce = identita(path, dopo);
    const bool stesso = !cera || (ce && prima.st_dev == dopo.st_dev && prima.st_ino == dopo.st_ino);
    if (!spostato && stesso && archiviaperti::Trova(path, &archivio) != Tenuto::Compagno) return rc;
    // What the engine opened may be a held file: its connection is kept, never closed.
    trattieni(*db);
    *db = nullptr;
    values::raise(dberr::FileTenuto, QStringLiteral("Il file '%1' è cambiato mentre il programma lo apriva: non si apre, "
                                                    "riprovare o scegliere un altro file.")
                                         .arg(path));
}

int ApriLettura(const QString& path, QString* causa, int* numeroErrore) {
    const auto rifiuta = [&](const QString& perche, int e) {
        if (causa) *causa = perche;
        if (numeroErrore) *numeroErrore = e;
        return -1;
    };
    QString archivio;
    switch (archiviaperti::Trova(path, &archivio)) {
    case Tenuto::Archivio: return rifiuta(causaArchivio(path), EBUSY);
    case Tenuto::Compagno: return rifiuta(CausaCompagno(path, archivio), EBUSY);
    case Tenuto::Nessuno: break;
    }
    // Not blocking: a path made a FIFO since the look above does not hold the program.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        return rifiuta(QString(), e);
    }
    // The descriptor got, by its identity: the path may have changed since the look.
    switch (archiviaperti::TrovaDescrittore(fd, &archivio)) {
    case Tenuto::Archivio: trattieni(fd); return rifiuta(causaArchivio(path), EBUSY);
    case Tenuto::Compagno: trattieni(fd); return rifiuta(CausaCompagno(path, archivio), EBUSY);
    case Tenuto::Nessuno: break;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return rifiuta(QString(), e);
    }
    return fd;
}

void ChiudiLettura(int fd) {
    if (fd < 0) return;
    if (archiviaperti::TrovaDescrittore(fd) != Tenuto::Nessuno) {
        trattieni(fd);
        return;
    }
    ::close(fd);
}

} // namespace ravo::db::porta
