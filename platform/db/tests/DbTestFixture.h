// Test fixture: each test runs on a new SQLite file and on a new schema of a
// database created for this test program on the RAVO_TEST_PG server.
#pragma once
#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "QtPrinters.h"
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

namespace ravo {
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.toDecimalText().toStdString(); }
} // namespace ravo

namespace ravo::db::test {

// Server parameters from RAVO_TEST_PG ("host=... port=... user=... password=... dbname=...").
bool serverParams(ServerParams& out);
// The database this program's tests use on the server (created on first use).
ServerParams testDatabase();

// One column of a test table: name and logical type as the table definitions write it.
struct Col {
    QString name;
    QString type;       // TEXT(n), MEMO, BYTE, INTEGER, LONG, COUNTER, SINGLE, DOUBLE, CURRENCY, DATE, YESNO
    bool key = false;
};
// CREATE TABLE for the kind, with the declared types the layer maps back.
QString createTableSql(Kind kind, const QString& table, const std::vector<Col>& cols);

class DbTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override;
    void TearDown() override;
    // A second connection to the same database (same schema on the server).
    ConnectionPtr openSecond();
    void createTable(const QString& table, const std::vector<Col>& cols) {
        cn->Execute(createTableSql(GetParam(), table, cols));
    }

    QTemporaryDir dir;
    QString path;        // SQLite file
    QString schema;      // PostgreSQL schema
    ConnectionPtr cn;
};

std::string kindName(const ::testing::TestParamInfo<Kind>& info);

// The number of the error f raises (its text into text when given); 0 when none.
long errorNumber(const std::function<void()>& f, QString* text = nullptr);

#define RAVO_DB_BOTH_KINDS(Suite) \
    INSTANTIATE_TEST_SUITE_P(Kinds, Suite, ::testing::Values(::ravo::db::Kind::SQLite, ::ravo::db::Kind::PostgreSQL), \
                             ::ravo::db::test::kindName)

} // namespace ravo::db::test
