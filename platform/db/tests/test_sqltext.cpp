// Statement rewriting for the server kind and the one-table test of updatable recordsets.
#include "db/SqlText.h"
#include <gtest/gtest.h>

using namespace ravo::db;

namespace {

// Checks how SQL text and declared column types are read, with no connection opened: the functions
// take a string and the answer is compared. The table-driven tests loop over rows of input and
// expected output and stream the input into the failure message, so a failing row names itself and
// the remaining rows still run. The cases share one rule: words, brackets and question marks
// inside literals, comments and quoted names are text, not SQL.
struct Rewrite {
    const char* in;
    const char* out;
};

TEST(SqlText, BracketsAndPlaceholdersOutsideLiteralsAndComments) {
    const Rewrite cases[] = {
        {"SELECT [Prima Nota].[NumeroRegistrazione] FROM [Prima Nota]",
         "SELECT \"prima nota\".\"numeroregistrazione\" FROM \"prima nota\""},
        {"SELECT * FROM [T] WHERE [A] = ? AND [B] = ?", "SELECT * FROM \"t\" WHERE \"a\" = $1 AND \"b\" = $2"},
        {"SELECT '[not a name]', [X] FROM T WHERE C = 'it''s [x] ?'", "SELECT '[not a name]', \"x\" FROM T WHERE C = 'it''s [x] ?'"},
        {"SELECT [A] -- a [comment] with ?\nFROM [T]", "SELECT \"a\" -- a [comment] with ?\nFROM \"t\""},
        {"SELECT /* [x] ? /* nested ? */ [y] */ [Z]", "SELECT /* [x] ? /* nested ? */ [y] */ \"z\""},
        {"SELECT \"Already [quoted]\" FROM [Città]", "SELECT \"Already [quoted]\" FROM \"città\""},
        {"UPDATE [T] SET [A] = '''' || ?", "UPDATE \"t\" SET \"a\" = '''' || $1"},
        {"SELECT [Ab\"c] FROM t", "SELECT \"ab\"\"c\" FROM t"},
        {"SELECT x::int, 'a--b', ? FROM t", "SELECT x::int, 'a--b', $1 FROM t"},
        {"SELECT 1 WHERE 'unterminated [x] ?", "SELECT 1 WHERE 'unterminated [x] ?"},
    };
    for (const Rewrite& c : cases) {
        // Both sides are decoded as UTF-8 because one name holds an accented letter, which must
        // survive the lowercasing.
        EXPECT_EQ(sqltext::toPostgres(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
    int n = 0;
    // Only the first and the last ? before the comment count: the others sit in a literal, in a
    // bracketed name and in the comment, hence 2.
    sqltext::toPostgres(QStringLiteral("SELECT ? , '?', [?], ? -- ?"), &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(sqltext::countPlaceholders(QStringLiteral("SELECT ? , '?', /* ? */ ?")), 2);
    // An unclosed "[" runs to the end for both: the values bound and those counted agree.
    const QString aperta = QStringLiteral("SELECT ? FROM [Prima Nota] WHERE [A = ?");
    // n still holds 2 from the earlier call, so the 1 expected below also shows that toPostgres
    // sets the count afresh instead of adding to it.
    sqltext::toPostgres(aperta, &n);
    EXPECT_EQ(n, sqltext::countPlaceholders(aperta));
    EXPECT_EQ(n, 1);
    // The closed name is rewritten as usual; from the unclosed "[" on, the text is copied as it
    // stands, so its ? gets no $2.
    EXPECT_EQ(sqltext::toPostgres(aperta), QStringLiteral("SELECT $1 FROM \"prima nota\" WHERE [A = ?"));
}

TEST(SqlText, OneTableStatements) {
    struct Case {
        const char* sql;
        bool ok;
        const char* table;
    };
    // A statement passes when its outer FROM names one plain table, with or without an alias; the
    // name comes back without brackets and in its written case. A FROM inside a parenthesised
    // column or a literal does not count. Joins, comma lists, DISTINCT, GROUP BY, UNION and
    // derived tables are refused, since a result row then need not stand for one row of one table.
    const Case cases[] = {
        {"SELECT * FROM [Prima Nota] WHERE [Id] = ?", true, "Prima Nota"},
        {"select a, b from Conti order by a", true, "Conti"},
        {"SELECT * FROM [Conti] AS c WHERE c.[X] = 1", true, "Conti"},
        {"SELECT * FROM Conti c", true, "Conti"},
        {"SELECT (SELECT max(x) FROM B) AS m, a FROM A", true, "A"},
        {"SELECT * FROM A, B", false, ""},
        {"SELECT * FROM A INNER JOIN B ON A.x = B.x", false, ""},
        {"SELECT * FROM A LEFT JOIN B ON A.x = B.x", false, ""},
        {"SELECT DISTINCT a FROM A", false, ""},
        {"SELECT a, count(*) FROM A GROUP BY a", false, ""},
        {"SELECT a FROM A UNION SELECT a FROM B", false, ""},
        {"SELECT * FROM (SELECT * FROM A) q", false, ""},
        {"UPDATE A SET x = 1", false, ""},
        {"SELECT 'FROM B, C' AS t, a FROM A", true, "A"},
    };
    for (const Case& c : cases) {
        const auto r = sqltext::singleTable(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.ok, c.ok) << c.sql;
        // The table name is compared only for accepted statements, so the empty names in the
        // refused rows state no expectation.
        if (c.ok) {
            EXPECT_EQ(r.table, QString::fromUtf8(c.table)) << c.sql;
        }
    }
}

TEST(SqlText, SchemaChangeIsTheFirstWord) {
    // Leading blanks and a whole comment line are skipped before the first word is read, and its
    // case does not matter.
    EXPECT_TRUE(sqltext::isSchemaChange(QStringLiteral("  -- x\n create table a (b int)")));
    EXPECT_TRUE(sqltext::isSchemaChange(QStringLiteral("DROP TABLE a")));
    EXPECT_FALSE(sqltext::isSchemaChange(QStringLiteral("INSERT INTO a VALUES ('CREATE')")));
}

} // namespace

#include "db/Catalog.h"

namespace {

// The statements the server kind runs outside a transaction in one of their own, so
// that the outcome of their COMMIT can be asked when its answer does not come.
TEST(SqlText, WritesRowsInsideAWithAndAmongSeveralStatements) {
    // A writing verb counts where it acts as one: FOR UPDATE only locks, ON DELETE CASCADE belongs
    // to a definition, and [update] is a name. A batch starting with BEGIN answers false although
    // it inserts, as it manages its own transaction. Backslashes are doubled for C++: E'\\''
    // reaches the scanner as E'\'', whose last quote closes the literal, leaving the DELETE as a
    // second statement.
    const std::pair<const char*, bool> cases[] = {
        {"INSERT INTO [T] VALUES (1)", true},
        {"  update [T] SET [A] = 1", true},
        {"DELETE FROM [T]", true},
        {"WITH n AS (SELECT 1 AS a) INSERT INTO [T] SELECT a FROM n", true},
        {"WITH d AS (DELETE FROM [T] RETURNING *) SELECT count(*) FROM d", true},
        {"WITH s AS (SELECT [A] FROM [T] FOR UPDATE) SELECT * FROM s", false},
        {"WITH s AS (SELECT [A] FROM [T] FOR NO KEY UPDATE) SELECT * FROM s", false},
        {"WITH s AS (SELECT 'INSERT' AS x) SELECT [update] FROM s", false},
        {"CREATE TEMP TABLE [L] ([A] integer); INSERT INTO [L] VALUES (1)", true},
        {"INSERT INTO [T] VALUES ('a;b')", true},
        {"SELECT * FROM [T] FOR UPDATE", false},
        {"SELECT 'INSERT; DELETE' -- UPDATE", false},
        {"CREATE TABLE [T] ([A] integer REFERENCES [U] ON DELETE CASCADE)", false},
        {"SET lock_timeout = 10; SELECT 1", false},
        {"BEGIN; INSERT INTO [T] VALUES (1); COMMIT", false},
        {"", false},
        // MERGE, alone and in a WITH.
        {"MERGE INTO [T] USING [U] ON [T].[A] = [U].[A] WHEN MATCHED THEN UPDATE SET [B] = 1", true},
        {"WITH s AS (SELECT 1 AS a) MERGE INTO [T] USING s ON [T].[A] = s.a WHEN NOT MATCHED THEN INSERT VALUES (1)", true},
        // The server's escape strings: a backslash escapes the quote.
        {"SELECT E'\\''; DELETE FROM [T]", true},
        {"SELECT e'it\\'s; INSERT'", false},
        {"SELECT E'\\\\'; UPDATE [T] SET [A] = 1", true},
        // Dollar-quoted text, with and without a tag, and the parameters that are none.
        {"SELECT $q$ it's $q$; DELETE FROM [T]", true},
        {"SELECT $$; DELETE FROM [T]; $$", false},
        {"SELECT $a$ $$ INSERT $$ $a$", false},
        {"SELECT [A] FROM [T] WHERE [A] = $1; UPDATE [T] SET [A] = $2", true},
        {"DO $$ BEGIN INSERT INTO [T] VALUES (1); END $$", true},
        // EXPLAIN runs its statement only with ANALYZE.
        {"EXPLAIN ANALYZE DELETE FROM [T]", true},
        {"explain analyze verbose update [T] set [A] = 1", true},
        {"EXPLAIN (ANALYZE, BUFFERS) INSERT INTO [T] VALUES (1)", true},
        {"EXPLAIN (ANALYZE true) WITH d AS (DELETE FROM [T] RETURNING *) SELECT * FROM d", true},
        {"EXPLAIN (ANALYZE false) DELETE FROM [T]", false},
        {"EXPLAIN DELETE FROM [T]", false},
        {"EXPLAIN QUERY PLAN UPDATE [T] SET [A] = 1", false},
        {"EXPLAIN SELECT 1; DELETE FROM [T]", true},
    };
    for (const auto& [sql, scrive] : cases) EXPECT_EQ(sqltext::writesRows(QString::fromUtf8(sql)), scrive) << sql;
}

TEST(Catalog, DeclaredTypeNames) {
    struct Case {
        const char* declared;
        // Changes how the same word is read: INTEGER gives Long when false and Integer when true,
        // REAL gives Double and then Single.
        bool definitions;
        LogicalType type;
        int size;
    };
    // A length separates Text from Memo: TEXT(50) is Text of size 50, plain TEXT is Memo of size
    // 0. Only text lengths are reported, so numeric(19,4) gives size 0, and words after the
    // length, such as a collation, are ignored.
    const Case cases[] = {
        {"TEXT(50)", false, LogicalType::Text, 50},         {"text(8) collate nocase", false, LogicalType::Text, 8},
        {"TEXT", false, LogicalType::Memo, 0},              {"citext", false, LogicalType::Memo, 0},
        {"character varying(30)", false, LogicalType::Text, 30}, {"TINYINT", false, LogicalType::Byte, 0},
        {"SMALLINT", false, LogicalType::Integer, 0},       {"INTEGER", false, LogicalType::Long, 0},
        {"INTEGER", true, LogicalType::Integer, 0},         {"LONG", true, LogicalType::Long, 0},
        {"COUNTER", false, LogicalType::Counter, 0},        {"FLOAT", false, LogicalType::Single, 0},
        {"REAL", false, LogicalType::Double, 0},            {"REAL", true, LogicalType::Single, 0},
        {"DOUBLE", false, LogicalType::Double, 0},          {"double precision", false, LogicalType::Double, 0},
        {"CURRENCY", false, LogicalType::Currency, 0},      {"numeric(19,4)", false, LogicalType::Currency, 0},
        {"DATETIME", false, LogicalType::Date, 0},          {"timestamp without time zone", false, LogicalType::Date, 0},
        {"YESNO", false, LogicalType::YesNo, 0},            {"boolean", false, LogicalType::YesNo, 0},
        {"BLOB", false, LogicalType::Unknown, 0},           {"", false, LogicalType::Unknown, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value no case expects, so an expected 0 proves that the parser wrote it,
        // also for unknown and empty declarations.
        int size = -1;
        EXPECT_EQ(Catalog::parseDeclaredType(QString::fromLatin1(c.declared), &size, c.definitions), c.type) << c.declared;
        EXPECT_EQ(size, c.size) << c.declared;
    }
}

} // namespace
