// DbTest: runs a database test on both kinds. Each test gets a fresh database of
// its own: on SQLite a copy of the program's prototype "Ravo.mdb" (PrototipoDiProva)
// in a temporary folder; on PostgreSQL a clone of a template database that the test program
// creates once with the project's tables and standard rows.
//
//   class MyTest : public ravo::test::DbTest {};
//   TEST_P(MyTest, Posts) { cn->Execute("..."); }
//   RAVO_BOTH_KINDS(MyTest);
//
// PostgreSQL is reached through RAVO_TEST_PG (libpq "key=value" parameters, as
// scripts/pg-start prints them). Without it the PostgreSQL instance is skipped with
// a message, except under CI=true, where it fails. A fixture that overrides SetUp
// calls DbTest::SetUp() first and returns when IsSkipped() or HasFatalFailure().
#pragma once
#include "AvvioProgrammaTest.h"
#include "db/Connection.h"
#include "QtPrinters.h"
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ravo::test {

class DbTestBase : public ::testing::TestWithParam<ravo::db::Kind> {
public:
    ravo::db::Kind kind() const { return GetParam(); }
    bool isPostgres() const { return GetParam() == ravo::db::Kind::PostgreSQL; }

    // Opens another connection to the test's database (e.g. a second user).
    ravo::db::ConnectionPtr openAgain() const;
    // Closes cn and opens the database again, to see what a new session sees.
    void reopen();
    // SQLite: the file; PostgreSQL: the database's name.
    const QString& databaseName() const { return m_name; }
    // PostgreSQL: the parameters of the test's database (empty for SQLite).
    const ravo::db::ServerParams& serverParams() const { return m_server; }

protected:
    explicit DbTestBase(bool withSchema) : m_withSchema(withSchema) {}
    ~DbTestBase() override;
    void SetUp() override;
    void TearDown() override;

    ravo::db::ConnectionPtr cn;

private:
    bool m_withSchema;
    QString m_name;
    ravo::db::ServerParams m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A new company: every table of the project with its standard rows.
class DbTest : public DbTestBase {
protected:
    DbTest() : DbTestBase(true) {}
};

// An empty database (no tables).
class DbTestEmpty : public DbTestBase {
protected:
    DbTestEmpty() : DbTestBase(false) {}
};

// The connection whose transactions count on this thread (nullptr: back to the
// program's and the test's).
void ConnessioneAziendaDelThread(const ravo::db::Connection* cn);

// Readable instance names: ".../SQLite", ".../PostgreSQL".
std::string kindName(const ::testing::TestParamInfo<ravo::db::Kind>& info);

// The test server's parameters from RAVO_TEST_PG; false when it is not set.
bool testServerParams(ravo::db::ServerParams* params);
// True under CI (CI=true), where a missing test server fails the test.
bool underCi();
// The prototype company file (every table of the project with its standard rows),
// made once per test program by its own data layer: a test copies it. Raises the
// schema's or the layer's error when it cannot be made.
const QString& PrototipoDiProva();
// A PostgreSQL database name of this test program, unique, that a later program
// drops if this one dies before dropping it.
QString newDatabaseName();

} // namespace ravo::test

// For a test of the server kind alone, in its body or SetUp: fills params from
// RAVO_TEST_PG, else fails under CI and skips elsewhere.
#define RAVO_REQUIRE_TEST_PG(params)                                                              \
    if (!::ravo::test::testServerParams(params)) {                                                \
        if (::ravo::test::underCi()) FAIL() << "RAVO_TEST_PG is not set: under CI the PostgreSQL tests must run"; \
        GTEST_SKIP() << "RAVO_TEST_PG is not set: PostgreSQL test skipped";                       \
    }

#define RAVO_BOTH_KINDS(SuiteName)                                                                          \
    INSTANTIATE_TEST_SUITE_P(BothKinds, SuiteName,                                                          \
                             ::testing::Values(::ravo::db::Kind::SQLite, ::ravo::db::Kind::PostgreSQL),      \
                             ::ravo::test::kindName)
