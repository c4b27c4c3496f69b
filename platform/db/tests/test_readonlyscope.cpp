// Statements written outside the program run in a read-only scope: they cannot
// write, what they set on the connection is gone after it, a statement that runs
// too long is stopped, and the connection (with an outer transaction) is as before.
#include "DbTestFixture.h"
#include "db/ReadOnlyScope.h"

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace {

class DbReadOnlyScope : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        createTable(QStringLiteral("Righe"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                              {QStringLiteral("Testo"), QStringLiteral("TEXT(20)")}});
        cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (1, 'uno')"));
    }
    bool pg() const { return GetParam() == Kind::PostgreSQL; }
    long righe() { return cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(); }
    // A statement that runs far longer than any limit of these tests.
    QString lenta() const {
        return pg() ? QStringLiteral("SELECT pg_sleep(30)")
                    : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000000000) "
                                     "SELECT max(x) FROM n");
    }
};
RAVO_DB_BOTH_KINDS(DbReadOnlyScope);

TEST_P(DbReadOnlyScope, ReadsOnlyThenWritesAgain) {
    for (bool esterna : {false, true}) {
        SCOPED_TRACE(esterna ? "inside an open transaction" : "alone");
        if (esterna) {
            cn->BeginTrans();
            cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (2, 'prima')"));
        }
        {
            ReadOnlyScope scope(cn, 5000);
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Testo] FROM [Righe] WHERE [Id] = 1")).toString(), QStringLiteral("uno"));
            EXPECT_NE(errorNumber([&] { cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (3, 'dentro')")); }), 0);
            EXPECT_NE(errorNumber([&] { cn->Execute(QStringLiteral("UPDATE [Righe] SET [Testo] = 'x'")); }), 0);
        }
        EXPECT_EQ(cn->TransactionLevel(), esterna ? 1 : 0) << "the scope closes only what it opened";
        // Writable again, and the outer transaction kept its own row.
        cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (4, 'dopo')"));
        EXPECT_EQ(righe(), esterna ? 3 : 2);
        if (esterna) cn->RollbackTrans();
        else cn->Execute(QStringLiteral("DELETE FROM [Righe] WHERE [Id] = 4"));
        EXPECT_EQ(righe(), 1);
    }
}

TEST_P(DbReadOnlyScope, SlowStatementStoppedLimitGoneAfter) {
    {
        ReadOnlyScope scope(cn, 300);
        QString testo;
        EXPECT_NE(errorNumber([&] { cn->Scalar(lenta()); }, &testo), 0) << "the limit stops a statement that runs on";
    }
    // After the scope no limit is left: a statement longer than the old limit runs.
    const QString mezzoSecondo = pg() ? QStringLiteral("SELECT pg_sleep(0.5)")
                                      : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
                                                       "SELECT max(x) FROM n");
    EXPECT_EQ(errorNumber([&] { cn->Scalar(mezzoSecondo); }), 0);
    cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (5, 'scrive')"));
    EXPECT_EQ(righe(), 2);
}

// What an outside statement sets on the server's session (search path, lock
// time-out, read-write mode) does not outlive it; sequences stay untouched.
TEST_P(DbReadOnlyScope, ServerSettingsUndone) {
    if (!pg()) GTEST_SKIP() << "the file kind has no session settings reachable from a SELECT";
    const QString percorso = cn->Scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
    const QString attesa = cn->Scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString();
    cn->Execute(QStringLiteral("CREATE SEQUENCE seq_prova"));
    for (bool esterna : {false, true}) {
        SCOPED_TRACE(esterna ? "inside an open transaction" : "alone");
        if (esterna) cn->BeginTrans();
        {
            ReadOnlyScope scope(cn, 5000);
            cn->Scalar(QStringLiteral("SELECT set_config('search_path', 'pg_catalog', false)"));
            cn->Scalar(QStringLiteral("SELECT set_config('lock_timeout', '0', false)"));
            cn->Scalar(QStringLiteral("SELECT set_config('default_transaction_read_only', 'on', false)"));
            EXPECT_NE(errorNumber([&] { cn->Scalar(QStringLiteral("SELECT setval('seq_prova', 500)")); }), 0);
        }
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT current_setting('search_path')")).toString(), percorso);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(), attesa);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(), QStringLiteral("0"));
        cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (6, 'scrive')"));
        if (esterna) cn->RollbackTrans();
        else cn->Execute(QStringLiteral("DELETE FROM [Righe] WHERE [Id] = 6"));
    }
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT nextval('seq_prova')")).toLong(), 1);
}

// A session advisory lock taken by an outside statement ends with the scope: another
// workstation then takes the same keys, in both key forms, while the program's own
// transaction-level lock taken before the scope stays held.
TEST_P(DbReadOnlyScope, AdvisoryLocksEndWithTheScope) {
    if (!pg()) GTEST_SKIP() << "the file kind has no advisory locks";
    const ConnectionPtr altra = openSecond();
    const auto libero = [&](const QString& chiave) {
        altra->BeginTrans();
        const bool preso = altra->Scalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(%1)").arg(chiave)).toBool();
        altra->RollbackTrans();
        return preso;
    };
    cn->BeginTrans();
    cn->Scalar(QStringLiteral("SELECT pg_advisory_xact_lock(77, 88)"));
    {
        ReadOnlyScope scope(cn, 5000);
        cn->Scalar(QStringLiteral("SELECT pg_advisory_lock(1)"));
        cn->Scalar(QStringLiteral("SELECT pg_advisory_lock(1, hashtext('Libro giornale'))"));
        cn->Scalar(QStringLiteral("SELECT pg_advisory_lock_shared(2)"));
        EXPECT_FALSE(libero(QStringLiteral("1")));
    }
    for (const char* chiave : {"1", "1, hashtext('Libro giornale')", "2"})
        EXPECT_TRUE(libero(QString::fromLatin1(chiave))) << chiave;
    EXPECT_FALSE(libero(QStringLiteral("77, 88"))) << "the program's own lock is kept";
    cn->RollbackTrans();
    EXPECT_TRUE(libero(QStringLiteral("77, 88")));
}

} // namespace
