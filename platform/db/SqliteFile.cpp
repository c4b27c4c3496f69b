// Reading a database file's bytes through the engine's own descriptor (see SqliteFile.h).
#include "db/SqliteFile.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Values.h"
#include <QUrl>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

namespace ravo::db {

using values::raise;

// The engine handle of a file-kind connection (SqliteConnection.cpp).
sqlite3* sqliteHandle(Connection& cn);

namespace {

// Owns one engine handle and closes it on every way out, exceptions included. sqlite3_open_v2 can
// leave a handle even when it fails, so that one is closed here too; closing null does nothing.
struct Aperto {
    sqlite3* db = nullptr;
    ~Aperto() { sqlite3_close_v2(db); }
};

// The returned file object belongs to the connection: use it only while db is open, and never
// close it here. Only the "main" database is asked for, not attached ones.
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

// The range is cut to the file's size before reading, because xRead reports a short read as an
// error. With a size of 100, offset 90 and length 50 give 10 bytes; a negative offset or length,
// or an offset at or past the end, gives an empty array.
QByteArray leggi(sqlite3_file* f, qint64 offset, qint64 length) {
    const qint64 fine = std::min(dimensione(f), offset + std::max<qint64>(length, 0));
    if (offset < 0 || fine <= offset) return QByteArray();
    QByteArray out(fine - offset, Qt::Uninitialized);
    if (f->pMethods->xRead(f, out.data(), int(out.size()), offset) != SQLITE_OK)
        raise(dberr::Generic, QStringLiteral("The database file cannot be read."));
    return out;
}

// A connection of its own on the path: read-only, the file left as it is (no
// statement runs, so nothing of it is looked at but its bytes).
void apri(const QString& path, Aperto& a) {
    // Tested before the open so that a missing path, or a directory, raises FileNotFound and not
    // the generic error below.
    if (!QFileInfo(path).isFile()) raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &a.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        raise(dberr::Generic, QStringLiteral("Cannot open the database file '%1'.").arg(path));
}

sqlite3_file* fileDi(Connection& cn) {
    if (cn.kind() != Kind::SQLite || !cn.IsOpen())
        raise(dberr::Generic, QStringLiteral("Not an open connection of the file kind."));
    return fileDi(sqliteHandle(cn));
}

} // namespace

qint64 SqliteFileSize(Connection& cn) { return dimensione(fileDi(cn)); }

QByteArray SqliteFileBytes(Connection& cn, qint64 offset, qint64 length) { return leggi(fileDi(cn), offset, length); }

QByteArray SqliteFileBytes(const QString& path, qint64 offset, qint64 length) {
    Aperto a;
    apri(path, a);
    return leggi(fileDi(a.db), offset, length);
}

// An empty result means the file could not be read; an empty file still gives the 32-byte hash of
// no data. Reading in 1 MiB pieces keeps memory use constant.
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

struct LetturaFile::Aperta {
    Aperto aperto;
    sqlite3_file* file = nullptr;
    qint64 posizione = 0, fine = 0;   // the file is read up to its size when opened
};

// If a step here raises, d is already built, so its handle is still closed.
LetturaFile::LetturaFile(const QString& path) : d(std::make_unique<Aperta>()) {
    apri(path, d->aperto);
    d->file = fileDi(d->aperto.db);
    d->fine = dimensione(d->file);
}

LetturaFile::~LetturaFile() = default;

qint64 LetturaFile::read(char* out, qint64 max) {
    // Returns 0 once the size taken at opening is reached, which is what ends the callers' loops.
    // The 1 << 30 cap keeps n within the int that xRead takes.
    const qint64 n = std::clamp<qint64>(d->fine - d->posizione, 0, std::clamp<qint64>(max, 0, 1 << 30));
    if (n > 0 && d->file->pMethods->xRead(d->file, out, int(n), d->posizione) != SQLITE_OK)
        raise(dberr::Generic, QStringLiteral("The file cannot be read."));
    d->posizione += n;
    return n;
}

// Percent-encoding keeps a "?" or "#" in the file name from ending the path part of the URI. With
// immutable=1 SQLite takes no locks and ignores any write-ahead log.
QByteArray UriSenzaLog(const QString& path) {
    return QByteArrayLiteral("file:") + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") +
           QByteArrayLiteral("?immutable=1");
}

bool LeggiFile(const QString& path, QByteArray& dati, QString* errore) {
    dati.clear();
    try {
        LetturaFile f(path);
        for (;;) {
            const qsizetype prima = dati.size();
            // Grow by a full piece, then trim to what was read; the last pass reads 0 and restores
            // the exact size.
            dati.resize(prima + (1 << 20));
            const qint64 n = f.read(dati.data() + prima, 1 << 20);
            dati.resize(prima + n);
            if (n == 0) return true;
        }
    } catch (const DbError& e) {
        dati.clear();
        if (errore) *errore = e.Description();
        return false;
    }
}

} // namespace ravo::db
