// The two-kind fixture itself: every test starts from a new company of its own,
// whatever the previous test wrote, and leaves no database behind.
#include "DbTest.h"
#include "db/Catalog.h"
#include "db/Recordset.h"
#include "support/QtPrinters.h"
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

using namespace ravo;
using ravo::db::Kind;

namespace {

// Runs in pairs across tests: one test adds a row and records its database name here, and the next
// expects a fresh single-row database under another name, with the recorded one gone. The key is
// the kind, so the SQLite and PostgreSQL names stay apart. The tests depend on declaration order,
// and a missing entry ends the second test early. The second suite checks that the other base
// fixture starts without tables.
QHash<int, QString> g_previous;   // database of the writing test, per kind

class FreshDatabase : public ravo::test::DbTest {};

TEST_P(FreshDatabase, AWriteStaysInItsTest) {
    cn->Execute(QStringLiteral("INSERT INTO [Versione Archivi] ([ID], [NuovoDBRavo]) VALUES (2, 0)"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Versione Archivi]")).toLong(), 2);
    g_previous[int(kind())] = databaseName();
}

TEST_P(FreshDatabase, TheNextTestStartsFromThePrototype) {
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Versione Archivi]")).toLong(), 1);
    const QString previous = g_previous.value(int(kind()));
    if (previous.isEmpty()) return;   // run alone
    EXPECT_NE(previous, databaseName());
    if (isPostgres()) {
        // A dropped database cannot be connected to, so the server's own catalogue is asked
        // through a separate connection.
        ravo::db::ServerParams admin;
        ASSERT_TRUE(ravo::test::testServerParams(&admin));
        ravo::db::ConnectionPtr a = ravo::db::Connection::OpenServer(admin);
        EXPECT_EQ(a->Scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {Variant(previous)}).toLong(), 0);
    } else {
        EXPECT_FALSE(QFile::exists(previous));
    }
}

TEST_P(FreshDatabase, ASecondConnectionSeesTheSameDatabase) {
    cn->Execute(QStringLiteral("UPDATE [Versione Archivi] SET [NuovoDBRavo] = 0"));
    // The first connection is still open here, so the update must already be visible outside it;
    // reopening afterwards shows that it also outlives the connection.
    ravo::db::ConnectionPtr other = openAgain();
    EXPECT_FALSE(other->Scalar(QStringLiteral("SELECT [NuovoDBRavo] FROM [Versione Archivi] WHERE [ID] = 1")).toBool());
    other->Close();
    reopen();
    EXPECT_FALSE(cn->Scalar(QStringLiteral("SELECT [NuovoDBRavo] FROM [Versione Archivi] WHERE [ID] = 1")).toBool());
}

RAVO_BOTH_KINDS(FreshDatabase);

class EmptyDatabase : public ravo::test::DbTestEmpty {};

TEST_P(EmptyDatabase, HoldsNoTables) {
    EXPECT_TRUE(cn->catalog().tableNames().isEmpty()) << cn->catalog().tableNames().join(u',').toStdString();
}

RAVO_BOTH_KINDS(EmptyDatabase);

} // namespace
