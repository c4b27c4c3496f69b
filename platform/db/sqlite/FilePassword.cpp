// The password hash of an embedded file: PBKDF2-HMAC-SHA256 with a random salt per
// file, kept in the layer's own one-row table.
#include "db/sqlite/FilePassword.h"
#include "db/sqlite/AttesaBlocco.h"
#include "db/sqlite/CausaSqlite.h"
#include "db/DbError.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/RegistroLog.h"
#include "db/Values.h"
#include <QFileInfo>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

namespace ravo::db {

using namespace values;

namespace detail {

namespace {
constexpr int kIterations = 600000;
// A stored count outside this range is no count the layer wrote: a crafted table could
// otherwise hold the opening for hours.
constexpr int kMaxIterations = 10 * kIterations;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
} // namespace

QByteArray pbkdf2(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
        raise(dberr::Generic, QStringLiteral("Cannot compute the password hash."));
    return out;
}

bool verifyPassword(const QString& password, const PasswordHash& stored) {
    if (stored.iterations <= 0 || stored.hash.size() != kHashBytes) return false;
    const QByteArray h = pbkdf2(password, stored.salt, stored.iterations);
    return CRYPTO_memcmp(h.constData(), stored.hash.constData(), size_t(kHashBytes)) == 0;
}

PasswordHash makePasswordHash(const QString& password) {
    PasswordHash p;
    p.iterations = kIterations;
    p.salt = QByteArray(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(p.salt.data()), kSaltBytes) != 1)
        raise(dberr::Generic, QStringLiteral("No random bytes for the password salt."));
    p.hash = pbkdf2(password, p.salt, p.iterations);
    return p;
}

} // namespace detail

namespace {

struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close_v2(db); }
};

[[noreturn]] void fail(sqlite3* db) {
    const int ext = sqlite3_extended_errcode(db);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    if ((ext & 0xff) == SQLITE_BUSY || (ext & 0xff) == SQLITE_LOCKED)
        raise(dberr::FileLocked, QStringLiteral("The database is locked by another user or program; try again later (%1).").arg(msg),
              QString::number(ext));
    if ((ext & 0xff) == SQLITE_NOTADB) raise(NotADatabase, QStringLiteral("Unrecognized database format (%1).").arg(msg), QString::number(ext));
    // A full disk or a read-only folder is named, as on a connection.
    raise(dberr::Generic, msg, QString::number(ext), CausaSqlite(db, ext));
}

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db);
}

void openClosedFile(const QString& path, Db& d) {
    if (!QFileInfo::exists(path)) raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    registrolog::Verifica(path);
    if (porta::ApriMotore(path, {}, SQLITE_OPEN_READWRITE, &d.db) != SQLITE_OK) fail(d.db);
    sqlite3_extended_result_codes(d.db, 1);
    attesablocco::Imposta(d.db, 5000);
    // An old hash replaced or dropped is overwritten, not left on a page for a recovery to read.
    exec(d.db, "PRAGMA secure_delete=ON");
}

} // namespace

bool readFilePasswordHash(sqlite3* db, detail::PasswordHash& out) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT iterations, salt, hash FROM ") + kFilePasswordTable + " WHERE id = 1";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        // No table: no password. Any other failure must not pass as "no password".
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        if (msg.startsWith(QLatin1String("no such table"))) return false;
        fail(db);
    }
    bool found = false;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const sqlite3_int64 iterations = sqlite3_column_int64(st, 0);
        out.iterations = iterations >= detail::kIterations && iterations <= detail::kMaxIterations ? int(iterations) : 0;
        out.salt = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
        out.hash = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 2)), sqlite3_column_bytes(st, 2));
        found = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(db);
    if (found && (out.iterations == 0 || out.salt.isEmpty() || out.hash.size() != detail::kHashBytes))
        raise(NotADatabase, QStringLiteral("Unrecognized database format (the password table of the file is damaged)."));
    return found;
}

bool FileHasPassword(const QString& path) {
    Db d;
    openClosedFile(path, d);
    detail::PasswordHash h;
    return readFilePasswordHash(d.db, h);
}

void SetFilePassword(const QString& path, const QString& oldPassword, const QString& newPassword) {
    // Written here without a session's record of the log: noted before and after.
    struct Strumento {
        const QString& path;
        ~Strumento() { registrolog::DopoUnoStrumento(path); }
    };
    registrolog::Verifica(path);
    registrolog::PrimaDiUnoStrumento(path);
    const Strumento strumento{path};
    Db d;
    openClosedFile(path, d);
    exec(d.db, "BEGIN IMMEDIATE");
    try {
        detail::PasswordHash stored;
        const bool has = readFilePasswordHash(d.db, stored);
        // The opening's rule: a file without a password opens with any password given,
        // so any old password changes it (a registration may still hold the one of a
        // change cut half-way, or of the time before a copy without it was put back).
        if (has && !detail::verifyPassword(oldPassword, stored))
            raise(dberr::WrongPassword, QStringLiteral("Not a valid password."));
        const QByteArray table(kFilePasswordTable);
        if (newPassword.isEmpty()) {
            exec(d.db, ("DROP TABLE IF EXISTS " + table).constData());
        } else {
            exec(d.db, ("CREATE TABLE IF NOT EXISTS " + table
                        + " (id INTEGER PRIMARY KEY CHECK (id = 1), algorithm TEXT NOT NULL, iterations INTEGER NOT NULL, "
                          "salt BLOB NOT NULL, hash BLOB NOT NULL)").constData());
            const detail::PasswordHash h = detail::makePasswordHash(newPassword);
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = "INSERT OR REPLACE INTO " + table + " (id, algorithm, iterations, salt, hash) VALUES (1, 'pbkdf2-sha256', ?, ?, ?)";
            if (sqlite3_prepare_v2(d.db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) fail(d.db);
            sqlite3_bind_int(st, 1, h.iterations);
            sqlite3_bind_blob(st, 2, h.salt.constData(), int(h.salt.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(st, 3, h.hash.constData(), int(h.hash.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) fail(d.db);
        }
        // The file's generation one on, as every checkpoint of the program moves it: the
        // close that writes this log into the file changes the file the record names.
        {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(d.db, "PRAGMA user_version", -1, &st, nullptr) != SQLITE_OK) fail(d.db);
            const qint64 g = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
            sqlite3_finalize(st);
            exec(d.db, ("PRAGMA user_version = " + QByteArray::number(qint32(quint32(g) + 1))).constData());
        }
        exec(d.db, "COMMIT");
    } catch (...) {
        sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace ravo::db
