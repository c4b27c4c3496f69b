// Reading definition files: every fault is reported with its file and line, and
// the forms that look like faults but are not (a '#' in a text, CASE ... END in a
// view) are read as meant.
#include "ParseAll.h"
#include "schema/SchemaParser.h"
#include "support/QtPrinters.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::schema;
using ravo::test::parseAll;

namespace {

// Feeds small definition texts to the parser and checks either the error it throws or the Schema
// it returns. Each faulty text is one BadCase, run through a single parameterised test that
// compares file, line and message. The remaining tests cover clashes across files, which appear
// only when the joined schemas are resolved, a full definition read back piece by piece, the
// limits of floating-point columns, a very long view and Windows line ends.
struct BadCase {
    const char* what;
    const char* text;
    int line;
    // Compared with contains(), so the wording around this part may change without touching the
    // case.
    const char* message;   // part of the message
};

const BadCase kBad[] = {
    {"text without length", "TABLE [A]\n  [x] TEXT\nEND\n", 2, "needs a length"},
    {"text too long a length", "TABLE [A]\n  [x] TEXT(256)\nEND\n", 2, "1 to 255"},
    {"unknown type", "TABLE [A]\n  [x] FLOAT\nEND\n", 2, "unknown type FLOAT"},
    {"table not closed", "# c\nTABLE [A]\n  [x] LONG\n", 2, "not closed by END"},
    {"lower-case keyword", "table [A]\n", 1, "unknown word table"},
    {"stray text", "TABLE [A]\n  [x] LONG NULL\nEND\n", 2, "unexpected 'NULL'"},
    {"name not closed", "TABLE [A\n", 1, "not closed by ']'"},
    {"counter with default", "TABLE [A]\n  [x] COUNTER DEFAULT 1\nEND\n", 2, "COUNTER takes no DEFAULT"},
    {"columns equal but for case", "TABLE [A]\n  [x] LONG\n  [X] LONG\nEND\n", 3, "clashes with the column at t.schema:2"},
    {"two counters", "TABLE [A]\n  [x] COUNTER\n  [y] COUNTER\nEND\n", 3, "more than one COUNTER"},
    {"key on a missing column", "TABLE [A]\n  [x] LONG\n  PRIMARY KEY ([y])\nEND\n", 1, "no column [y]"},
    {"index on a missing column", "TABLE [A]\n  [x] LONG\n  INDEX [i] ([x], [z])\nEND\n", 3, "no column [z]"},
    {"index twice", "TABLE [A]\n  [x] LONG\n  INDEX [i] ([x])\n  UNIQUE INDEX [I] ([x])\nEND\n", 4, "defined twice"},
    {"view named as a table", "TABLE [A]\n  [x] LONG\nEND\nVIEW [a]\nSQL\n  SELECT 1;\nEND\n", 4, "clashes"},
    {"bad default", "TABLE [A]\n  [x] BYTE DEFAULT 300\nEND\n", 2, "out of range"},
    {"view for one engine only", "VIEW [V]\nSQLITE\n  SELECT 1;\nEND\n", 1, "needs a statement for SQLITE and for POSTGRESQL"},
    {"view statement without ';'", "VIEW [V]\nSQL\n  SELECT 1\nEND\n", 1, "ending with ';'"},
    {"view without section", "VIEW [V]\n  SELECT 1;\nEND\n", 2, "expected SQLITE, POSTGRESQL or SQL"},
    {"rows of an unknown table", "ROWS [Nessuna] ([x])\n  1\nEND\n", 1, "no such table"},
    {"rows of an unknown column", "TABLE [A]\n  [x] LONG\nEND\nROWS [A] ([y])\n  1\nEND\n", 4, "no column [y]"},
    {"rows not closed", "TABLE [A]\n  [x] LONG\nEND\nROWS [A] ([x])\n  1\n", 4, "not closed by END"},
    {"row with too few values", "TABLE [A]\n  [x] LONG\n  [y] LONG\nEND\nROWS [A] ([x], [y])\n  1, 2\n  3\nEND\n", 7, "1 values for 2 columns"},
    {"row text too long", "TABLE [A]\n  [x] TEXT(3)\nEND\nROWS [A] ([x])\n  'abcd'\nEND\n", 5, "too long"},
    {"row number in a text column", "TABLE [A]\n  [x] TEXT(3)\nEND\nROWS [A] ([x])\n  12\nEND\n", 5, "expects a quoted text"},
    {"row text in a number column", "TABLE [A]\n  [x] LONG\nEND\nROWS [A] ([x])\n  '12'\nEND\n", 5, "expects a whole number"},
    {"row fraction in a whole column", "TABLE [A]\n  [x] LONG\nEND\nROWS [A] ([x])\n  1.5\nEND\n", 5, "expects a whole number"},
    {"row integer out of range", "TABLE [A]\n  [x] INTEGER\nEND\nROWS [A] ([x])\n  32768\nEND\n", 5, "out of range"},
    {"row long out of range", "TABLE [A]\n  [x] LONG\nEND\nROWS [A] ([x])\n  2147483648\nEND\n", 5, "out of range"},
    {"row single beyond the float range", "TABLE [A]\n  [x] SINGLE\nEND\nROWS [A] ([x])\n  1\n  -400000000000000000000000000000000000000\nEND\n", 6, "out of range"},
    {"single default beyond the float range", "TABLE [A]\n  [x] SINGLE DEFAULT 1000000000000000000000000000000000000000\nEND\n", 2, "out of range"},
    {"row amount with five decimals", "TABLE [A]\n  [x] CURRENCY\nEND\nROWS [A] ([x])\n  1.23456\nEND\n", 5, "at most four decimals"},
    {"row impossible date", "TABLE [A]\n  [x] DATE\nEND\nROWS [A] ([x])\n  '2023-02-29'\nEND\n", 5, "'YYYY-MM-DD'"},
    {"row date in day-first form", "TABLE [A]\n  [x] DATE\nEND\nROWS [A] ([x])\n  '01/02/2023'\nEND\n", 5, "'YYYY-MM-DD'"},
    {"row yes/no as 2", "TABLE [A]\n  [x] YESNO\nEND\nROWS [A] ([x])\n  2\nEND\n", 5, "TRUE, FALSE"},
    {"row NULL in NOT NULL", "TABLE [A]\n  [x] LONG NOT NULL\nEND\nROWS [A] ([x])\n  NULL\nEND\n", 5, "NULL in a NOT NULL column"},
    {"rows leave out a NOT NULL column", "TABLE [A]\n  [x] LONG NOT NULL\n  [y] LONG\nEND\nROWS [A] ([y])\n  1\nEND\n", 5, "must give the NOT NULL column [x]"},
    {"rows repeat a key, case aside", "TABLE [A]\n  [x] TEXT(5)\n  PRIMARY KEY ([x])\nEND\nROWS [A] ([x])\n  'ab'\n  'AB'\nEND\n", 7, "repeats a primary key"},
    {"rows repeat a key across blocks", "TABLE [A]\n  [k] LONG\n  PRIMARY KEY ([k])\nEND\nROWS [A] ([k])\n  1\nEND\nROWS [A] ([k])\n  1\nEND\n", 9, "repeats a primary key"},
    {"text not closed", "TABLE [A]\n  [x] TEXT(3)\nEND\nROWS [A] ([x])\n  'ab\nEND\n", 5, "not closed by an apostrophe"},
};

class ParseErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(ParseErrors, NamesFileAndLine) {
    const BadCase& c = GetParam();
    // The exception is caught by hand because its position and text are examined, which
    // EXPECT_THROW alone would not allow. FAIL() records a failure and returns without throwing,
    // so the handler below cannot swallow it.
    try {
        parseAll(QString::fromUtf8(c.text));
        FAIL() << c.what << ": no error";
    } catch (const SchemaError& e) {
        // This is the file name the position must carry for text that went through parseAll.
        EXPECT_EQ(e.pos().file, QStringLiteral("t.schema")) << c.what;
        EXPECT_EQ(e.pos().line, c.line) << c.what << ": " << e.what();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.what << ": " << e.what();
        // The full text puts the position before the message, as in "t.schema:2: ", whereas
        // message() is checked above for the wording only.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("t.schema:%1: ").arg(c.line))) << e.what();
    }
}

// ValuesIn copies the structs but not the strings they point to; that holds because these are
// literals, which live as long as the program. A case built from a temporary string would dangle.
INSTANTIATE_TEST_SUITE_P(Cases, ParseErrors, ::testing::ValuesIn(kBad));

TEST(Parser, TableAcrossFilesClashesWithTheFirstDefinition) {
    Schema all = parseSchema(QStringLiteral("TABLE [Prima Nota]\n  [x] LONG\nEND\n"), QStringLiteral("a.schema"));
    all.append(parseSchema(QStringLiteral("\n\nTABLE [PRIMA NOTA]\n  [y] LONG\nEND\n"), QStringLiteral("b.schema")));
    try {
        // Only here are the two files looked at together. The names differ in case alone, so the
        // comparison must ignore case. The later definition carries the error and the message
        // cites the earlier one.
        all.resolve();
        FAIL() << "no error";
    } catch (const SchemaError& e) {
        EXPECT_EQ(e.pos().file, QStringLiteral("b.schema"));
        EXPECT_EQ(e.pos().line, 3);
        EXPECT_TRUE(e.message().contains(QStringLiteral("a.schema:1"))) << e.what();
    }
}

TEST(Parser, NamesEqualInPostgresqlFirst63BytesClash) {
    // 60 letters plus "bbbb" or "bbbc" make 64 bytes, and the names differ only in the last.
    // PostgreSQL cuts identifiers to 63 bytes, so both would become the same table there, although
    // SQLite would keep them apart.
    const QString head(60, u'a');
    const QString text = QStringLiteral("TABLE [%1bbbb]\n  [x] LONG\nEND\nTABLE [%1bbbc]\n  [x] LONG\nEND\n").arg(head);
    EXPECT_THROW(parseAll(text), SchemaError);
}

TEST(Parser, ReadsAFullDefinition) {
    const Schema s = parseAll(QStringLiteral(
        "# heading comment\n"
        "TABLE [Causali Contabili]   # trailing comment\n"
        "  [Codice]        TEXT(4) NOT NULL\n"
        "  [Descrizione]   TEXT(40) DEFAULT 'senza # commento'\n"
        "  [Importo]       CURRENCY NOT NULL DEFAULT -0.5\n"
        "  [Attiva]        YESNO DEFAULT TRUE\n"
        "  [Data]          DATE\n"
        "  PRIMARY KEY ([Codice])\n"
        "  UNIQUE INDEX [Descrizione] ([Descrizione] DESC, [Data] ASC)\n"
        "END\n"
        "VIEW [Causali attive]\n"
        "SQLITE\n"
        "  SELECT [Codice],\n"
        "    CASE WHEN [Importo] > 0 THEN 1 ELSE 0\n"
        "    END\n"
        "    AS [Segno] FROM [Causali Contabili];\n"
        "POSTGRESQL\n"
        "  SELECT [Codice], 0 AS [Segno] FROM [Causali Contabili];\n"
        "END\n"
        "ROWS [Causali Contabili] ([Codice], [Descrizione], [Importo], [Data])\n"
        "  '001', 'L''incasso # 1', 1234.5678, '2024-02-29'\n"
        "  '002', NULL, -12, '2024-03-01 10:20:30'\n"
        "END\n"));
    // The counts are asserted rather than expected, since the checks after them index into these
    // vectors and would read past the end if one were short.
    ASSERT_EQ(s.tables.size(), 1u);
    const Table& t = s.tables[0];
    EXPECT_EQ(t.name, QStringLiteral("Causali Contabili"));
    ASSERT_EQ(t.columns.size(), 5u);
    EXPECT_EQ(t.columns[0].typeName(), QStringLiteral("TEXT(4)"));
    EXPECT_TRUE(t.columns[0].notNull);
    // The '#' sits between apostrophes and is part of the text; the one after the TABLE name
    // starts a comment.
    EXPECT_EQ(t.columns[1].defaultValue->text, QStringLiteral("senza # commento"));
    // The default is compared as written, sign included, not as a converted number.
    EXPECT_EQ(t.columns[2].defaultValue->text, QStringLiteral("-0.5"));
    EXPECT_EQ(t.primaryKey, QStringList{QStringLiteral("Codice")});
    ASSERT_EQ(t.indexes.size(), 1u);
    EXPECT_TRUE(t.indexes[0].unique);
    EXPECT_TRUE(t.indexes[0].columns[0].descending);
    EXPECT_FALSE(t.indexes[0].columns[1].descending);

    ASSERT_EQ(s.views.size(), 1u);
    // The CASE's END and the line after it must both be in the statement. Had that END closed the
    // view, the text would stop before "AS [Segno]". Inner indentation is kept too.
    EXPECT_TRUE(s.views[0].sqlite.contains(QStringLiteral("    END\n    AS [Segno]"))) << s.views[0].sqlite.toStdString();
    // The definition requires the closing ';', but the stored statement does not carry it.
    EXPECT_FALSE(s.views[0].sqlite.endsWith(u';'));
    EXPECT_EQ(s.views[0].postgresql, QStringLiteral("SELECT [Codice], 0 AS [Segno] FROM [Causali Contabili]"));

    ASSERT_EQ(s.rows.size(), 1u);
    const auto& v = s.rows[0].values;
    ASSERT_EQ(v.size(), 2u);
    // A doubled apostrophe stands for one, and the '#' after it is still text.
    EXPECT_EQ(v[0][1].toString(), QStringLiteral("L'incasso # 1"));
    // get() gives a null pointer when the value holds another type, so this must pass before the
    // next line dereferences it.
    ASSERT_NE(v[0][2].get<Currency>(), nullptr);
    // raw() counts ten-thousandths: 1234.5678 becomes 12345678, and -12 in the second row becomes
    // -120000.
    EXPECT_EQ(v[0][2].get<Currency>()->raw(), 12345678);
    EXPECT_EQ(v[0][3].toDate().date(), QDate(2024, 2, 29));
    EXPECT_TRUE(v[1][1].isNull());
    EXPECT_EQ(v[1][2].get<Currency>()->raw(), -120000);
    // A time of day may follow the date, and the result is in UTC; comparing with a local-time
    // QDateTime would make the test depend on the machine's time zone.
    EXPECT_EQ(v[1][3].toDate(), QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC));
    // Each row keeps its own position, so a later fault can be traced to its line in the
    // definition rather than to the ROWS heading.
    EXPECT_EQ(s.rows[0].rowPos[1].line, 22);
}

TEST(Parser, SingleColumnsTakeTheLargestFloat) {
    const QString largest = QStringLiteral("34") + QString(37, u'0');   // 3.4E38
    // Three rows result: 3.4E38 with 1, -3.4E38 with 1, and 1E-50 with 1E300. The numbers are
    // spelled out digit by digit, without an exponent.
    const Schema s = parseAll(QStringLiteral("TABLE [A]\n  [x] SINGLE\n  [y] DOUBLE\nEND\nROWS [A] ([x], [y])\n")
                              + largest + QStringLiteral(", 1\n  -") + largest + QStringLiteral(", 1\n  0.") + QString(49, u'0')
                              + QStringLiteral("1, 1") + QString(300, u'0') + QStringLiteral("\nEND\n"));
    const auto& v = s.rows[0].values;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(*v[0][0].get<float>(), 3.4e38f);
    EXPECT_FLOAT_EQ(*v[1][0].get<float>(), -3.4e38f);
    // 1E-50 is below the smallest float, about 1.4E-45, so it becomes zero. Too small is accepted,
    // while too large is an error.
    EXPECT_EQ(*v[2][0].get<float>(), 0.0f);
    EXPECT_DOUBLE_EQ(*v[2][1].get<double>(), 1e300);
    // 1 followed by 309 zeros is 1E309, beyond the largest double of about 1.8E308, so it must be
    // refused instead of turning into infinity.
    EXPECT_THROW(parseAll(QStringLiteral("TABLE [A]\n  [y] DOUBLE\nEND\nROWS [A] ([y])\n  1") + QString(309, u'0')
                          + QStringLiteral("\nEND\n")),
                 SchemaError);
}

// A view of many lines is read whole, each line once (re-reading the statement
// per line made a 40,000-line view take over a minute).
TEST(Parser, LongViewIsReadWhole) {
    QString text = QStringLiteral("VIEW [V]\nSQL\n  SELECT 0 AS [c]\n");
    const int lines = 40000;
    // Starting at 1 gives 39,999 UNION lines, which with the SELECT above make 40,000.
    for (int i = 1; i < lines; ++i) text += QStringLiteral("  UNION ALL SELECT %1\n").arg(i);
    text += QStringLiteral("  ;\nEND\n");
    const Schema s = parseAll(text);
    ASSERT_EQ(s.views.size(), 1u);
    // 40,000 lines are joined by 39,999 newlines. The last line holds only the ';', and neither it
    // nor the newline before it may remain.
    EXPECT_EQ(s.views[0].sqlite.count(u'\n'), lines - 1);
    EXPECT_TRUE(s.views[0].sqlite.endsWith(QStringLiteral("UNION ALL SELECT %1").arg(lines - 1)));
    // An SQL section serves both engines, so the same statement must appear under each.
    EXPECT_EQ(s.views[0].postgresql, s.views[0].sqlite);
}

TEST(Parser, WindowsLineEndsAndBlankLines) {
    // If the carriage return were left on a line, "LONG\r" or "END\r" would not match its keyword.
    // The blank line inside the table must not end it either.
    const Schema s = parseAll(QStringLiteral("TABLE [A]\r\n\r\n  [x] LONG\r\nEND\r\nROWS [A] ([x])\r\n  -7\r\nEND\r\n"));
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(s.rows[0].values[0][0].toLong(), -7);
}

} // namespace
