// applySchema on both engines: every logical type reads back through the layer
// with its declared type and exact value, counters go on after the standard rows,
// text compares without regard to case, and a failure leaves nothing behind.
#include "DbTest.h"
#include "db/Catalog.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "schema/DdlGenerator.h"
#include "schema/SchemaParser.h"
#include "support/QtPrinters.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::schema;
using namespace ravo::db;

namespace {

const char* const kTypesSchema = R"(
TABLE [Tipi Prova]
  [Chiave]    COUNTER
  [Testo]     TEXT(20) NOT NULL DEFAULT 'x'
  [Nota]      MEMO
  [Piccolo]   BYTE DEFAULT 7
  [Intero]    INTEGER
  [Lungo]     LONG
  [Singolo]   SINGLE
  [Doppio]    DOUBLE
  [Importo]   CURRENCY DEFAULT 0
  [Data]      DATE
  [Attivo]    YESNO DEFAULT TRUE
  PRIMARY KEY ([Chiave])
  UNIQUE INDEX [Testo] ([Testo])
  INDEX [Data] ([Data] DESC, [Importo])
END

TABLE [Righe Prova]
  [Numero]  COUNTER
  [Codice]  TEXT(10) NOT NULL
  [Riga]    INTEGER NOT NULL
  PRIMARY KEY ([Codice], [Riga])
END

TABLE [Chiave Lunga]
  [ID]     LONG
  [Altro]  LONG
  PRIMARY KEY ([ID])
END

VIEW [Vista Prova]
SQLITE
  SELECT [Testo], [Importo], year([Data]) AS [Anno]
  FROM [Tipi Prova] WHERE [Attivo] <> 0;
POSTGRESQL
  SELECT [Testo], [Importo], year([Data]) AS [Anno]
  FROM [Tipi Prova] WHERE [Attivo] <> 0 -- active only, '[x]' and ? untouched
;
END

ROWS [Tipi Prova] ([Chiave], [Testo], [Nota], [Piccolo], [Intero], [Lungo], [Singolo], [Doppio], [Importo], [Data], [Attivo])
  1, 'Primo', 'nota ''lunga''', 255, -32768, 2147483647, 1.5, 0.1, 1234567.8901, '2024-02-29', TRUE
  5, '007', NULL, 0, 32767, -2147483648, -2.25, 100, -0.0001, '2024-03-01 10:20:30', FALSE
END

ROWS [Righe Prova] ([Codice], [Riga])
  'A', 1
END
)";

Schema typesSchema() {
    Schema s = parseSchema(QString::fromUtf8(kTypesSchema), QStringLiteral("types.schema"));
    s.resolve();
    return s;
}

class ApplySchema : public ravo::test::DbTestEmpty {};

TEST_P(ApplySchema, EveryTypeReadsBackWithItsDeclaredTypeAndValue) {
    applySchema(*cn, typesSchema(), true);

    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Tipi Prova] ORDER BY [Chiave]"), cn);
    struct Expect { const char* name; int type; int size; };
    const Expect expect[] = {
        {"Chiave", adInteger, 0}, {"Testo", adVarWChar, 20}, {"Nota", adLongVarWChar, 0}, {"Piccolo", adUnsignedTinyInt, 0},
        {"Intero", adSmallInt, 0}, {"Lungo", adInteger, 0}, {"Singolo", adSingle, 0}, {"Doppio", adDouble, 0},
        {"Importo", adCurrency, 0}, {"Data", adDate, 0}, {"Attivo", adBoolean, 0}};
    ASSERT_EQ(rs.FieldCount(), 11);
    for (const Expect& e : expect) {
        Field& f = rs.Fields(QString::fromLatin1(e.name));
        EXPECT_EQ(f.Type(), e.type) << e.name;
        if (e.size) {
            EXPECT_EQ(f.DefinedSize(), e.size) << e.name;
        }
    }

    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs[QStringLiteral("Chiave")].toLong(), 1);
    EXPECT_EQ(rs[QStringLiteral("Nota")].toString(), QStringLiteral("nota 'lunga'"));
    EXPECT_EQ(rs[QStringLiteral("Piccolo")].toLong(), 255);
    EXPECT_EQ(rs[QStringLiteral("Intero")].toLong(), -32768);
    EXPECT_EQ(rs[QStringLiteral("Lungo")].toLong(), 2147483647);
    EXPECT_EQ(rs[QStringLiteral("Singolo")].toDouble(), 1.5);
    EXPECT_EQ(rs[QStringLiteral("Doppio")].toDouble(), 0.1);
    EXPECT_EQ(rs[QStringLiteral("Importo")].toCurrency().raw(), 12345678901);
    EXPECT_EQ(rs[QStringLiteral("Data")].toDate().date(), QDate(2024, 2, 29));
    EXPECT_TRUE(rs[QStringLiteral("Attivo")].toBool());
    rs.MoveNext();
    EXPECT_EQ(rs[QStringLiteral("Testo")].toString(), QStringLiteral("007"));   // text stays text, zeros kept
    EXPECT_TRUE(rs[QStringLiteral("Nota")].isNull());
    EXPECT_EQ(rs[QStringLiteral("Importo")].toCurrency().raw(), -1);
    EXPECT_EQ(rs[QStringLiteral("Data")].toDate(), QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC));
    EXPECT_FALSE(rs[QStringLiteral("Attivo")].toBool());
    rs.Close();

    // The view, with the helper function year() on both engines.
    rs.Open(QStringLiteral("SELECT [Testo], [Anno] FROM [Vista Prova]"), cn);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[QStringLiteral("Testo")].toString(), QStringLiteral("Primo"));
    EXPECT_EQ(rs[QStringLiteral("Anno")].toLong(), 2024);
}

TEST_P(ApplySchema, DefaultsCountersAndCaseInsensitiveKeys) {
    applySchema(*cn, typesSchema(), true);

    // Defaults apply, and the counter goes on after the highest standard row.
    cn->Execute(QStringLiteral("INSERT INTO [Tipi Prova] ([Testo]) VALUES (?)"), {Variant(QStringLiteral("Terzo"))});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Tipi Prova] WHERE [Testo] = ?"), cn, LockType::ReadOnly, {Variant(QStringLiteral("TERZO"))});
    ASSERT_EQ(rs.RecordCount(), 1);   // found regardless of case
    EXPECT_EQ(rs[QStringLiteral("Chiave")].toLong(), 6);
    EXPECT_EQ(rs[QStringLiteral("Piccolo")].toLong(), 7);
    EXPECT_EQ(rs[QStringLiteral("Importo")].toCurrency().raw(), 0);
    EXPECT_TRUE(rs[QStringLiteral("Attivo")].toBool());
    rs.Close();

    // A counter outside the key is numbered too.
    cn->Execute(QStringLiteral("INSERT INTO [Righe Prova] ([Codice], [Riga]) VALUES ('B', 1)"));
    cn->Execute(QStringLiteral("INSERT INTO [Righe Prova] ([Codice], [Riga]) VALUES ('B', 2)"));
    rs.Open(QStringLiteral("SELECT [Numero] FROM [Righe Prova] ORDER BY [Numero]"), cn);
    ASSERT_EQ(rs.RecordCount(), 3);
    std::vector<qint32> numbers;
    for (; !rs.Eof(); rs.MoveNext()) numbers.push_back(rs[QStringLiteral("Numero")].toLong());
    EXPECT_EQ(numbers, (std::vector<qint32>{1, 2, 3}));

    // The unique index treats "PRIMO" as "Primo", as Jet does.
    EXPECT_THROW(cn->Execute(QStringLiteral("INSERT INTO [Tipi Prova] ([Testo]) VALUES ('PRIMO')")), DbError);
    // So does the primary key of text columns.
    EXPECT_THROW(cn->Execute(QStringLiteral("INSERT INTO [Righe Prova] ([Codice], [Riga]) VALUES ('a', 1)")), DbError);
    // A key is never made up nor left empty: a row without one is refused on both engines.
    EXPECT_THROW(cn->Execute(QStringLiteral("INSERT INTO [Chiave Lunga] ([Altro]) VALUES (1)")), DbError);
}

TEST_P(ApplySchema, ANewRowShowsItsCounterAfterUpdate) {
    // The way callers read a new row's number: AddNew, Update, then the field.
    applySchema(*cn, typesSchema(), true);
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Tipi Prova] WHERE 1 = 0"), cn, LockType::Optimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("Testo")) = Variant(QStringLiteral("Nuovo"));
    rs.Update();
    EXPECT_EQ(rs[QStringLiteral("Chiave")].toLong(), 6);   // after the standard rows' 5
    rs.Close();

    rs.Open(QStringLiteral("SELECT * FROM [Righe Prova] WHERE 1 = 0"), cn, LockType::Optimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("Codice")) = Variant(QStringLiteral("C"));
    rs.Fields(QStringLiteral("Riga")) = Variant(qint16(1));
    rs.Update();
    EXPECT_EQ(rs[QStringLiteral("Numero")].toLong(), 2);   // a counter outside the key
}

TEST_P(ApplySchema, AFailureLeavesNothingBehind) {
    Schema bad = typesSchema();
    View broken;
    broken.name = QStringLiteral("Vista Rotta");
    broken.sqlite = broken.postgresql = QStringLiteral("SELECT [Manca] FROM [Tabella Inesistente]");
    bad.views.push_back(broken);
    EXPECT_THROW(applySchema(*cn, bad, true), DbError);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // Neither the tables nor their rows stayed: the same schema applies again cleanly.
    EXPECT_EQ(cn->catalog().table(QStringLiteral("Tipi Prova")), nullptr);
    applySchema(*cn, typesSchema(), true);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Tipi Prova]")).toLong(), 2);
}

TEST_P(ApplySchema, EngineStoresEachTypeAsDeclared) {
    applySchema(*cn, typesSchema(), false);
    if (isPostgres()) {
        // The engine types of DESIGN.md, whatever the comments say.
        Recordset rs;
        rs.Open(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = '\"tipi prova\"'::regclass "
                               "AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
                cn);
        QStringList types;
        for (; !rs.Eof(); rs.MoveNext()) types << rs.Fields(0).Value().toString();
        EXPECT_EQ(types, (QStringList{"integer", "citext", "citext", "smallint", "smallint", "integer", "real", "double precision",
                                      "numeric(19,4)", "timestamp without time zone", "smallint"}));
        return;
    }
    // SQLite: text columns keep digits as text; number columns turn numeric text into numbers.
    cn->Execute(QStringLiteral("INSERT INTO [Tipi Prova] ([Testo], [Nota], [Piccolo], [Intero], [Lungo], [Singolo], [Doppio], [Importo], [Attivo]) "
                               "VALUES ('0012', '0012', '12', '12', '12', '1.5', '1.5', '1.5', '1')"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT typeof([Testo]) AS a, typeof([Nota]) AS b, typeof([Piccolo]) AS c, typeof([Intero]) AS d, "
                           "typeof([Lungo]) AS e, typeof([Singolo]) AS f, typeof([Doppio]) AS g, typeof([Importo]) AS h, "
                           "typeof([Attivo]) AS i FROM [Tipi Prova]"),
            cn);
    const char* expect[] = {"text", "text", "integer", "integer", "integer", "real", "real", "real", "integer"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(rs.Fields(i).Value().toString(), QString::fromLatin1(expect[i])) << i;
}

RAVO_BOTH_KINDS(ApplySchema);

} // namespace
