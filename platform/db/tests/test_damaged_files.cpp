// Files that are not what the layer wrote: a crafted password table and a damaged
// file still in rollback-journal mode are refused as damaged, and left untouched.
// And what a company file keeps of a deleted row: nothing.
#include "DbTestFixture.h"
#include "db/sqlite/FilePassword.h"
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <sqlite3.h>

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace {

// An engine whose connections start with secure_delete off, as a build of the engine
// without that default gives them: what the program relies on it sets itself.
struct MotoreSenzaCancellazioneSicura {
    static int spegni(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
        sqlite3_exec(db, "PRAGMA secure_delete=OFF", nullptr, nullptr, nullptr);
        return SQLITE_OK;
    }
    MotoreSenzaCancellazioneSicura() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&spegni)); }
    ~MotoreSenzaCancellazioneSicura() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&spegni)); }
};


QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs statements on a file straight through the engine, as another program would.
void raw(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    const QString msg = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close_v2(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg.toStdString();
}

TEST(DbDamagedFile, PasswordTableWithAnIterationCountOutOfRange) {
    QTemporaryDir dir;
    const QString pristine = dir.filePath(QStringLiteral("Ravo.mdb"));
    Connection::CreateFile(pristine)->Execute(QStringLiteral("CREATE TABLE [T] ([A] INTEGER)"));
    SetFilePassword(pristine, QString(), QStringLiteral("Segreto"));
    const QString path = dir.filePath(QStringLiteral("Copia.mdb"));
    const QByteArray table(kFilePasswordTable);
    struct Case {
        const char* set;
        bool damaged;
    };
    // The count the layer writes opens; a huge, zero, negative or text count is damage,
    // found at once instead of hashing for hours.
    const Case cases[] = {{"iterations = 600000", false},      {"iterations = 2147483647", true},
                          {"iterations = 9223372036854775807", true}, {"iterations = 0", true},
                          {"iterations = -600000", true},       {"iterations = 'molte'", true},
                          {"iterations = 600000, salt = x''", true},  {"iterations = 600000, hash = x'00'", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // Each case starts from the table the layer wrote.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(pristine, path));
        raw(path, ("UPDATE " + table + " SET " + c.set).constData());
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(errorNumber([&] { Connection::OpenFile(path, QStringLiteral("Segreto")); }), c.damaged ? 3343 : 0);
        EXPECT_LT(t.elapsed(), 60000);
        EXPECT_EQ(errorNumber([&] { FileHasPassword(path); }), c.damaged ? 3343 : 0);
        if (c.damaged) {
            EXPECT_EQ(errorNumber([&] { SetFilePassword(path, QStringLiteral("Segreto"), QString()); }), 3343);
        }
    }
}

TEST(DbDamagedFile, RollbackJournalFileFailingItsChecksIsLeftAsItWas) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("buono.mdb"));
    // A file of another program, in rollback-journal mode, with a few pages of rows.
    raw(good, "PRAGMA page_size=4096; PRAGMA journal_mode=DELETE; CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT); "
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
              "INSERT INTO t SELECT i, printf('riga %05d', i) FROM n; CREATE INDEX tb ON t (b)");
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray bytes = g.readAll();
    g.close();
    ASSERT_GT(bytes.size(), 8 * 4096);
    struct Case {
        const char* what;
        int offset;      // where garbage goes
        QByteArray with;
    };
    const Case cases[] = {{"a page of rows", 5 * 4096 + 100, QByteArray(600, '\x5a')},
                          {"an index page's header", 6 * 4096, QByteArray(12, '\x0d')},
                          {"the header's write version", 18, QByteArray(1, '\x07')},
                          {"the header's page size", 16, QByteArray("\x03\x00", 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("guasto.mdb"));
        QFile::remove(path);
        QByteArray damaged = bytes;
        damaged.replace(c.offset, c.with.size(), c.with);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        const long n = errorNumber([&] { Connection::OpenFile(path); });
        EXPECT_EQ(n, 3343);
        EXPECT_EQ(digest(path), QCryptographicHash::hash(damaged, QCryptographicHash::Sha256));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    }
    // The sound file opens and is switched to WAL.
    auto cn = Connection::OpenFile(good);
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 2000);
}

// Every company connection overwrites what it deletes: a deleted row's bytes are not
// left on its page nor on a page given back to the free list, where a recovery of the
// file page by page could read them again.
TEST(DbDamagedFile, DeletedRowsLeaveNothingInTheFile) {
    const MotoreSenzaCancellazioneSicura motore;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ditta.mdb"));
    {
        auto cn = Connection::CreateFile(path);
        EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA secure_delete")).toLong(), 1);
        cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX tb ON t (b)"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO t SELECT i, printf('riga %05d da togliere', i) FROM n"));
        cn->Close();
    }
    auto cn = Connection::OpenFile(path);
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA secure_delete")).toLong(), 1);
    // Whole pages given back (the middle of the table) and single rows off the pages that stay.
    cn->Execute(QStringLiteral("DELETE FROM t WHERE a BETWEEN 1000 AND 2000 OR a % 7 = 0"));
    cn->Execute(QStringLiteral("UPDATE t SET b = printf('riga %05d tenuta', a)"));
    const long restano = cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong();
    cn->Close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_GT(bytes.count("tenuta"), restano - 1) << "the rows kept are in the file";
    EXPECT_EQ(bytes.count("da togliere"), 0);
}

// A password changed or removed through the bare engine overwrites its old hash too:
// neither the old hash nor its salt stays in the file for a recovery to read back.
TEST(DbDamagedFile, APasswordChangedLeavesNoOldHashInTheFile) {
    const MotoreSenzaCancellazioneSicura motore;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ditta.mdb"));
    {
        auto cn = Connection::CreateFile(path);
        cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        cn->Close();
    }
    const auto memorizzato = [&] {
        sqlite3* db = nullptr;
        QByteArray out;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT salt || hash FROM ravo_file_password", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                out = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(db);
        return out;
    };
    const auto contenuto = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    SetFilePassword(path, QString(), QStringLiteral("Vecchia!1"));
    const QByteArray vecchio = memorizzato();
    ASSERT_EQ(vecchio.size(), 48);
    ChangeFilePassword(path, QStringLiteral("Vecchia!1"), QStringLiteral("Nuova!22"));
    const QByteArray nuovo = memorizzato();
    ASSERT_EQ(nuovo.size(), 48);
    EXPECT_FALSE(contenuto().contains(vecchio.left(16))) << "the old salt";
    EXPECT_FALSE(contenuto().contains(vecchio.mid(16))) << "the old hash";
    EXPECT_TRUE(contenuto().contains(nuovo.mid(16)));
    RemoveFilePassword(path, QStringLiteral("Nuova!22"));
    EXPECT_FALSE(contenuto().contains(nuovo.mid(16))) << "the removed hash";
    EXPECT_EQ(errorNumber([&] { Connection::OpenFile(path)->Close(); }), 0);
}

} // namespace
