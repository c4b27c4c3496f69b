// The data-access layer on both kinds: text compares, amounts, dates, Null,
// transactions, locks, passwords, exact sums and values passing through unchanged.
#include "DbTestFixture.h"
#include "db/sqlite/FilePassword.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace {

class Db : public DbTest {};
RAVO_DB_BOTH_KINDS(Db);


QStringList column(const ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params = {}) {
    Recordset rs;
    rs.Open(sql, cn, LockType::ReadOnly, params);
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) out << (rs.Fields(0).Value().isNull() ? QStringLiteral("<null>") : rs.Fields(0).Value().toString());
    return out;
}

TEST_P(Db, TextComparesIgnoreCase) {
    createTable(QStringLiteral("Clienti"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(10)"), true},
                                            {QStringLiteral("Ragione Sociale"), QStringLiteral("TEXT(50)")}});
    for (const char* name : {"rossi SPA", "Bianchi srl", "ROSSI spa bis", "alfa"})
        cn->Execute(QStringLiteral("INSERT INTO [Clienti] ([Codice], [Ragione Sociale]) VALUES (?, ?)"),
                    {Variant(QString::fromUtf8(name).left(10)), Variant(QString::fromUtf8(name))});
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Clienti] WHERE [Ragione Sociale] = ?"), {Variant("ROSSI spa")}).toLong(), 1);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Clienti] WHERE [Ragione Sociale] LIKE ?"), {Variant("rossi%")}).toLong(), 2);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Clienti] WHERE [Ragione Sociale] LIKE '%SRL'")).toLong(), 1);
    EXPECT_EQ(column(cn, QStringLiteral("SELECT [Ragione Sociale] FROM [Clienti] ORDER BY [Ragione Sociale]")),
              (QStringList{QStringLiteral("alfa"), QStringLiteral("Bianchi srl"), QStringLiteral("rossi SPA"), QStringLiteral("ROSSI spa bis")}));
    // A key differing only in case is the same key.
    EXPECT_EQ(errorNumber([&] { cn->Execute(QStringLiteral("INSERT INTO [Clienti] ([Codice]) VALUES ('ALFA')")); }), dberr::DuplicateKey);
}

TEST_P(Db, BracketsInsideLiteralsAndCommentsReachTheEngineUnchanged) {
    createTable(QStringLiteral("Prima Nota"), {{QStringLiteral("Numero Registrazione"), QStringLiteral("LONG"), true},
                                               {QStringLiteral("Descrizione"), QStringLiteral("TEXT(100)")}});
    cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([Numero Registrazione], [Descrizione]) /* [not] ? */ VALUES (?, '[Prima Nota] -- ?')"),
                {Variant(7)});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT [Prima Nota].[Descrizione] AS [Testo Libero], '[x]' AS [Fisso] -- ? [y]\n"
                           "FROM [Prima Nota] WHERE [Numero Registrazione] = ?"),
            cn, LockType::ReadOnly, {Variant(7)});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[QStringLiteral("Testo Libero")].toString(), QStringLiteral("[Prima Nota] -- ?"));
    EXPECT_EQ(rs[QStringLiteral("FISSO")].toString(), QStringLiteral("[x]"));
    EXPECT_EQ(errorNumber([&] { rs.Fields(QStringLiteral("Nessuno")); }), 3265);
}

TEST_P(Db, DeclaredTypesGiveFieldTypes) {
    createTable(QStringLiteral("Tipi"), {{QStringLiteral("Id"), QStringLiteral("COUNTER"), true},
                                         {QStringLiteral("Testo"), QStringLiteral("TEXT(40)")},
                                         {QStringLiteral("Memo"), QStringLiteral("MEMO")},
                                         {QStringLiteral("Piccolo"), QStringLiteral("INTEGER")},
                                         {QStringLiteral("Byte"), QStringLiteral("BYTE")},
                                         {QStringLiteral("Lungo"), QStringLiteral("LONG")},
                                         {QStringLiteral("Singolo"), QStringLiteral("SINGLE")},
                                         {QStringLiteral("Doppio"), QStringLiteral("DOUBLE")},
                                         {QStringLiteral("Importo"), QStringLiteral("CURRENCY")},
                                         {QStringLiteral("Data"), QStringLiteral("DATE")},
                                         {QStringLiteral("Flag"), QStringLiteral("YESNO")}});
    cn->Execute(QStringLiteral("INSERT INTO [Tipi] ([Testo], [Memo], [Piccolo], [Byte], [Lungo], [Singolo], [Doppio], [Importo], [Data], [Flag]) "
                               "VALUES ('a', 'b', 1, 2, 3, 1.5, 2.5, 10, '2024-02-29', 1)"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Tipi]"), cn);
    struct Expect {
        const char* name;
        int ado;
        Variant::Type vt;
        int size;
    };
    const Expect expect[] = {{"Id", adInteger, Variant::Type::Long, 0},          {"Testo", adVarWChar, Variant::Type::String, 40},
                             {"Memo", adLongVarWChar, Variant::Type::String, 0}, {"Piccolo", adSmallInt, Variant::Type::Integer, 0},
                             {"Byte", adUnsignedTinyInt, Variant::Type::Integer, 0}, {"Lungo", adInteger, Variant::Type::Long, 0},
                             {"Singolo", adSingle, Variant::Type::Single, 0},    {"Doppio", adDouble, Variant::Type::Double, 0},
                             {"Importo", adCurrency, Variant::Type::Currency, 0}, {"Data", adDate, Variant::Type::Date, 0},
                             {"Flag", adBoolean, Variant::Type::Boolean, 0}};
    for (const Expect& e : expect) {
        Field& f = rs.Fields(QString::fromLatin1(e.name));
        EXPECT_EQ(f.Type(), e.ado) << e.name;
        EXPECT_EQ(int(f.Value().type()), int(e.vt)) << e.name;
        EXPECT_EQ(f.DefinedSize(), e.size) << e.name;
    }
    EXPECT_TRUE(rs[QStringLiteral("flag")].toBool());
    EXPECT_EQ(rs[QStringLiteral("importo")].toCurrency(), Currency(10));
    // Computed columns take the type of their value.
    Recordset calc;
    calc.Open(QStringLiteral("SELECT count(*) AS n, sum([Doppio]) AS s, max(year([Data])) AS y, min(month([Data])) AS m, max(day([Data])) AS d FROM [Tipi]"), cn);
    EXPECT_EQ(calc[QStringLiteral("n")].toLong(), 1);
    EXPECT_EQ(calc.Fields(QStringLiteral("n")).Type(), adInteger);
    EXPECT_DOUBLE_EQ(calc[QStringLiteral("s")].toDouble(), 2.5);
    EXPECT_EQ(calc[QStringLiteral("y")].toLong(), 2024);
    EXPECT_EQ(calc[QStringLiteral("m")].toLong(), 2);
    EXPECT_EQ(calc[QStringLiteral("d")].toLong(), 29);
    EXPECT_EQ(calc.Fields(QStringLiteral("y")).Type(), adInteger);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Id] FROM [Tipi] WHERE year([Data]) = ?"), {Variant(2024)}).toLong(), 1);
}

TEST_P(Db, CurrencyRoundTrip) {
    createTable(QStringLiteral("Importi"), {{QStringLiteral("Id"), QStringLiteral("COUNTER"), true},
                                            {QStringLiteral("Importo"), QStringLiteral("CURRENCY")}});
    const bool pg = GetParam() == Kind::PostgreSQL;
    struct Case {
        Variant in;
        QString expected;
    };
    std::vector<Case> all;
    auto add = [&](const Variant& v, const char* expected) { all.push_back({v, QString::fromLatin1(expected)}); };
    auto cur = [](const char* text) { return Variant(Currency::fromDecimalText(QString::fromLatin1(text))); };
    add(cur("0.0001"), "0.0001");
    add(cur("-0.0001"), "-0.0001");
    add(cur("-1234567.8912"), "-1234567.8912");
    add(cur("99999999999.9999"), "99999999999.9999");
    add(cur("-549755813887.9999"), "-549755813887.9999");
    add(Variant(1.23455), "1.2346");   // a double written to an amount rounds at the fifth decimal, halves to even
    add(Variant(1.23445), "1.2344");
    add(Variant(-2.00005), "-2");
    add(Variant(0.1 + 0.2), "0.3");
    add(Variant(QStringLiteral("12,5")), "12.5");   // text as the language converts it
    add(Variant(Currency::fromRaw(922337203685477LL * 10000)), "922337203685477");
    add(Variant(Currency::fromRaw(-922337203685477LL * 10000)), "-922337203685477");
    if (pg) {
        add(Variant(Currency::max()), "922337203685477.5807");
        add(Variant(Currency::min()), "-922337203685477.5808");
    }
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Importi]"), cn, LockType::Optimistic);
    std::vector<long> ids;
    for (const Case& c : all) {
        rs.AddNew();
        rs.Fields(QStringLiteral("Importo")) = c.in;
        rs.Update();
        ids.push_back(rs[QStringLiteral("Id")].toLong());
        EXPECT_EQ(rs[QStringLiteral("Importo")].toCurrency().toDecimalText(), c.expected);
    }
    // Read back on a fresh query, and through a bound parameter.
    for (size_t i = 0; i < all.size(); ++i) {
        const Variant v = cn->Scalar(QStringLiteral("SELECT [Importo] FROM [Importi] WHERE [Id] = ?"), {Variant(int(ids[i]))});
        ASSERT_EQ(v.type(), Variant::Type::Currency) << all[i].expected.toStdString();
        EXPECT_EQ(v.get<Currency>()->toDecimalText(), all[i].expected);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Importi] WHERE [Importo] = ?"), {Variant(*v.get<Currency>())}).toLong(), 1)
            << all[i].expected.toStdString();
    }
    if (!pg) {
        // An amount the file cannot keep exactly is refused, not stored altered.
        EXPECT_EQ(errorNumber([&] {
                      cn->Execute(QStringLiteral("INSERT INTO [Importi] ([Importo]) VALUES (?)"), {Variant(Currency::max())});
                  }),
                  err::Overflow);
    }
}

TEST_P(Db, DatesAndDateTimes) {
    createTable(QStringLiteral("Scadenze"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                             {QStringLiteral("Data"), QStringLiteral("DATE")}});
    const QDateTime day(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC);
    const QDateTime moment(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC);
    cn->Execute(QStringLiteral("INSERT INTO [Scadenze] VALUES (1, ?)"), {Variant(day)});
    cn->Execute(QStringLiteral("INSERT INTO [Scadenze] VALUES (2, ?)"), {Variant(moment)});
    cn->Execute(QStringLiteral("INSERT INTO [Scadenze] VALUES (3, ") + cn->Literal(Variant(QDate(2025, 1, 5))) + u')');
    cn->Execute(QStringLiteral("INSERT INTO [Scadenze] VALUES (4, NULL)"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Data] FROM [Scadenze] WHERE [Id] = 1")).toDate(), day);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Data] FROM [Scadenze] WHERE [Id] = 2")).toDate(), moment);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Data] FROM [Scadenze] WHERE [Id] = 3")).toDate().date(), QDate(2025, 1, 5));
    EXPECT_TRUE(cn->Scalar(QStringLiteral("SELECT [Data] FROM [Scadenze] WHERE [Id] = 4")).isNull());
    // Compared and ordered as dates, against a date parameter.
    EXPECT_EQ(column(cn, QStringLiteral("SELECT [Id] FROM [Scadenze] WHERE [Data] >= ? ORDER BY [Data]"), {Variant(QDate(2000, 1, 1))}),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Scadenze] WHERE [Data] BETWEEN ? AND ?"),
                         {Variant(QDate(1999, 12, 31)), Variant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::UTC))})
                  .toLong(),
              1);
    // Through the recordset, a date-time written to a field reads back with its time.
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Scadenze] WHERE [Id] = 4"), cn, LockType::Optimistic);
    rs.Fields(QStringLiteral("Data")) = Variant(QStringLiteral("05/03/2024 10:30"));
    rs.Update();
    EXPECT_EQ(rs[QStringLiteral("Data")].toDate(), QDateTime(QDate(2024, 3, 5), QTime(10, 30), Qt::UTC));
}

TEST_P(Db, NullIsNotEmptyText) {
    createTable(QStringLiteral("Note"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}, {QStringLiteral("Testo"), QStringLiteral("TEXT(20)")}});
    cn->Execute(QStringLiteral("INSERT INTO [Note] VALUES (1, ?), (2, ?), (3, ?)"), {Variant::null(), Variant(QString()), Variant()});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT [Testo] FROM [Note] ORDER BY [Id]"), cn);
    EXPECT_TRUE(rs[QStringLiteral("Testo")].isNull());
    rs.MoveNext();
    ASSERT_TRUE(rs[QStringLiteral("Testo")].isString());
    EXPECT_EQ(rs[QStringLiteral("Testo")].toString(), QString());
    rs.MoveNext();
    EXPECT_TRUE(rs[QStringLiteral("Testo")].isNull());   // Empty is written as Null
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Note] WHERE [Testo] IS NULL")).toLong(), 2);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Note] WHERE [Testo] = ''")).toLong(), 1);
}

TEST_P(Db, UpdatableRecordsetOnKeyedAndKeylessTables) {
    createTable(QStringLiteral("Impostazioni"), {{QStringLiteral("Versione"), QStringLiteral("TEXT(10)")},
                                                 {QStringLiteral("Esercizio"), QStringLiteral("INTEGER")}});
    cn->Execute(QStringLiteral("INSERT INTO [Impostazioni] VALUES ('7.0', 2023)"));
    {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Impostazioni]"), cn, LockType::Optimistic);
        rs.Fields(QStringLiteral("Esercizio")) = Variant(2024);
        EXPECT_TRUE(rs.EditMode());
        rs.Update();
        EXPECT_FALSE(rs.EditMode());
        rs.Fields(QStringLiteral("versione")) = Variant(QStringLiteral("7.1"));
        rs.Update();
        // Updating twice finds the row again after its first change.
        rs.Fields(QStringLiteral("Esercizio")) = Variant(2025);
        rs.Update();
    }
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Impostazioni]")).toLong(), 1);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Esercizio] FROM [Impostazioni]")).toLong(), 2025);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Versione] FROM [Impostazioni]")).toString(), QStringLiteral("7.1"));

    createTable(QStringLiteral("Causali"), {{QStringLiteral("Id"), QStringLiteral("COUNTER"), true},
                                            {QStringLiteral("Descrizione"), QStringLiteral("TEXT(5)")},
                                            {QStringLiteral("Attiva"), QStringLiteral("YESNO")}});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT [Descrizione], [Attiva], [Id] FROM [Causali] ORDER BY [Id]"), cn, LockType::Optimistic);
    EXPECT_TRUE(rs.Eof() && rs.Bof());
    for (const char* d : {"uno", "due", "tre"}) {
        rs.AddNew();
        rs.Fields(QStringLiteral("Descrizione")) = Variant(QString::fromLatin1(d));
        rs.Fields(QStringLiteral("Attiva")) = Variant(true);
        rs.Update();
        EXPECT_GT(rs[QStringLiteral("Id")].toLong(), 0);   // the assigned counter is readable at once
    }
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    const long lastId = rs[QStringLiteral("Id")].toLong();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Descrizione] FROM [Causali] WHERE [Id] = ?"), {Variant(int(lastId))}).toString(), QStringLiteral("tre"));
    // Text longer than the column is refused at assignment.
    rs.MoveFirst();
    EXPECT_EQ(errorNumber([&] { rs.Fields(QStringLiteral("Descrizione")) = Variant(QStringLiteral("troppo lungo")); }), 3163);
    rs.CancelUpdate();
    // Delete the first; the recordset stays on it until it moves.
    rs.Delete();
    EXPECT_EQ(errorNumber([&] { (void)rs[QStringLiteral("Id")]; }), 3021);
    rs.MoveNext();
    EXPECT_EQ(rs[QStringLiteral("Descrizione")].toString(), QStringLiteral("due"));
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    // A change pending when the recordset moves is written, as the callers expect.
    rs.Fields(QStringLiteral("Attiva")) = Variant(false);
    rs.MoveNext();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Causali] WHERE [Attiva] = 0")).toLong(), 1);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Causali]")).toLong(), 2);
    // A read-only recordset and a join refuse changes.
    Recordset ro;
    ro.Open(QStringLiteral("SELECT * FROM [Causali]"), cn);
    EXPECT_EQ(errorNumber([&] { ro.Fields(0) = Variant(QStringLiteral("x")); }), 3251);
    Recordset join;
    join.Open(QStringLiteral("SELECT * FROM [Causali] c, [Impostazioni] i"), cn, LockType::Optimistic);
    EXPECT_EQ(errorNumber([&] { join.AddNew(); }), 3251);
    // GetRows gives the remaining rows field by field.
    Recordset all;
    all.Open(QStringLiteral("SELECT [Descrizione], [Id] FROM [Causali] ORDER BY [Id]"), cn);
    const auto rows = all.GetRows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("tre"));
    EXPECT_TRUE(all.Eof());
}

TEST_P(Db, CounterThatIsNotTheKeyIsReadableAfterAddNew) {
    createTable(QStringLiteral("Registrazioni"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(10)"), true},
                                                  {QStringLiteral("Progressivo"), QStringLiteral("COUNTER")}});
    if (GetParam() == Kind::SQLite) {
        // The file kind numbers such a counter after the insert, as the table definitions do.
        cn->Execute(QStringLiteral("CREATE TRIGGER [Registrazioni_counter] AFTER INSERT ON [Registrazioni] FOR EACH ROW "
                                   "WHEN NEW.[Progressivo] IS NULL BEGIN UPDATE [Registrazioni] SET [Progressivo] = "
                                   "(SELECT coalesce(max([Progressivo]), 0) + 1 FROM [Registrazioni]) WHERE rowid = NEW.rowid; END"));
    }
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Registrazioni]"), cn, LockType::Optimistic);
    for (const char* code : {"A", "B"}) {
        rs.AddNew();
        rs.Fields(QStringLiteral("Codice")) = Variant(QString::fromLatin1(code));
        rs.Update();
    }
    EXPECT_EQ(rs[QStringLiteral("Codice")].toString(), QStringLiteral("B"));
    EXPECT_EQ(rs[QStringLiteral("Progressivo")].toLong(), 2);
    EXPECT_EQ(rs.Fields(QStringLiteral("Progressivo")).Type(), adInteger);
}

TEST_P(Db, SavepointRollbackInsideOuterTransaction) {
    createTable(QStringLiteral("Righe"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}});
    const QString ins = QStringLiteral("INSERT INTO [Righe] VALUES (?)");
    cn->BeginTrans();
    cn->Execute(ins, {Variant(1)});
    cn->BeginTrans();
    EXPECT_EQ(cn->TransactionLevel(), 2);
    cn->Execute(ins, {Variant(2)});
    cn->BeginTrans();
    cn->Execute(ins, {Variant(3)});
    cn->CommitTrans();   // folds into level 2
    cn->RollbackTrans(); // undoes 2 and 3
    EXPECT_EQ(cn->TransactionLevel(), 1);
    cn->Execute(ins, {Variant(4)});
    cn->CommitTrans();
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(column(cn, QStringLiteral("SELECT [Id] FROM [Righe] ORDER BY [Id]")), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    cn->BeginTrans();
    cn->Execute(ins, {Variant(5)});
    cn->RollbackTrans();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), 2);
    EXPECT_EQ(errorNumber([&] { cn->CommitTrans(); }), 3034);
    EXPECT_EQ(errorNumber([&] { cn->RollbackTrans(); }), 3034);
}

TEST_P(Db, FailingStatementLeavesTheConnectionUsable) {
    createTable(QStringLiteral("Conti"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(10)"), true}});
    const QString ins = QStringLiteral("INSERT INTO [Conti] VALUES (?)");
    // A write that may fail inside a transaction runs in a savepoint of its caller's.
    const auto protetto = [&](const std::function<void()>& f, QString* text = nullptr) {
        cn->BeginTrans();
        const long n = errorNumber(f, text);
        cn->RollbackTrans();
        return n;
    };
    cn->BeginTrans();
    cn->Execute(ins, {Variant("A")});
    EXPECT_EQ(protetto([&] { cn->Execute(ins, {Variant("a")}); }), dberr::DuplicateKey);
    QString text;
    EXPECT_EQ(protetto([&] { cn->Execute(QStringLiteral("INSERT INTO [Nessuna] VALUES (1)")); }, &text), dberr::Generic);
    EXPECT_FALSE(text.isEmpty());
    // Reads and other statements need none.
    EXPECT_NE(errorNumber([&] { cn->Scalar(QStringLiteral("SELECT [Manca] FROM [Conti]")); }), 0);
    EXPECT_NE(errorNumber([&] { cn->Execute(QStringLiteral("SELEC 1")); }), 0);
    EXPECT_NE(protetto([&] { cn->Execute(QStringLiteral("INSERT INTO [Nessuna] VALUES (?)"), {Variant(1)}); }), 0);
    {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Conti]"), cn, LockType::Optimistic);
        rs.AddNew();
        rs.Fields(0) = Variant("a");
        EXPECT_EQ(protetto([&] { rs.Update(); }), dberr::DuplicateKey);
        rs.CancelUpdate();
        EXPECT_EQ(rs.RecordCount(), 1);
    }
    // Statements without values go another way on the server: fail one inside the transaction too.
    EXPECT_NE(protetto([&] { cn->Execute(QStringLiteral("INSERT INTO [Conti] VALUES ('A')")); }), 0);
    EXPECT_EQ(cn->TransactionLevel(), 1);
    cn->Execute(ins, {Variant("B")});
    cn->Execute(QStringLiteral("INSERT INTO [Conti] VALUES ('C')"));
    cn->CommitTrans();
    EXPECT_EQ(column(cn, QStringLiteral("SELECT [Codice] FROM [Conti] ORDER BY [Codice]")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // Outside a transaction as well.
    EXPECT_EQ(errorNumber([&] { cn->Execute(ins, {Variant("A")}); }), dberr::DuplicateKey);
    cn->Execute(ins, {Variant("D")});
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Conti]")).toLong(), 4);
    cn->Execute(QStringLiteral("DELETE FROM [Conti] WHERE [Codice] = 'D'"));
    // Several statements in one text run all or none.
    EXPECT_NE(errorNumber([&] {
                  cn->Execute(QStringLiteral("INSERT INTO [Conti] VALUES ('X1'); INSERT INTO [Conti] VALUES ('A')"));
              }),
              0);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Conti] WHERE [Codice] = 'X1'")).toLong(), 0);
    EXPECT_EQ(cn->Execute(QStringLiteral("INSERT INTO [Conti] VALUES ('X1'); INSERT INTO [Conti] VALUES ('X2');")), 1);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Conti] WHERE [Codice] LIKE 'X%'")).toLong(), 2);
    // A wrong number of values is an error, not a silent Null.
    EXPECT_NE(errorNumber([&] { cn->Execute(ins, {}); }), 0);
    EXPECT_NE(errorNumber([&] { cn->Execute(ins, {Variant("E"), Variant("F")}); }), 0);
}

// A write that fails inside a transaction outside a savepoint of its own: on the
// server kind the transaction has failed, every statement after it fails and the
// commit rolls back and says so, never reporting the work as stored; the file kind
// undoes the statement alone. Either way the connection goes on afterwards.
TEST_P(Db, FailedWriteOutsideASavepoint) {
    createTable(QStringLiteral("Conti"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(10)"), true}});
    const QString ins = QStringLiteral("INSERT INTO [Conti] VALUES (?)");
    const bool server = GetParam() == Kind::PostgreSQL;
    struct Caso {
        const char* nome;
        int livello;   // where the failing write runs: 1 the transaction, 2 a savepoint left open
    };
    for (const Caso& c : {Caso{"in the transaction", 1}, Caso{"in an inner level committed", 2}}) {
        SCOPED_TRACE(c.nome);
        cn->Execute(QStringLiteral("DELETE FROM [Conti]"));
        cn->BeginTrans();
        cn->Execute(ins, {Variant("A")});
        if (c.livello == 2) cn->BeginTrans();
        EXPECT_EQ(errorNumber([&] { cn->Execute(ins, {Variant("A")}); }), dberr::DuplicateKey);
        if (c.livello == 2) {
            const long n = errorNumber([&] { cn->CommitTrans(); });
            EXPECT_EQ(n, server ? dberr::Generic : 0);
            if (n != 0) cn->RollbackTrans();   // the inner level's savepoint: the transaction goes on
        }
        const long dopo = errorNumber([&] { cn->Execute(ins, {Variant("B")}); });
        const long commit = errorNumber([&] { cn->CommitTrans(); });
        EXPECT_EQ(cn->TransactionLevel(), 0);
        if (server && c.livello == 1) {
            EXPECT_NE(dopo, 0);
            EXPECT_EQ(commit, dberr::Generic);
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Conti]")).toLong(), 0);
        } else {
            EXPECT_EQ(dopo, 0);
            EXPECT_EQ(commit, 0);
            EXPECT_EQ(column(cn, QStringLiteral("SELECT [Codice] FROM [Conti] ORDER BY [Codice]")),
                      (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        }
        cn->Execute(ins, {Variant("C")});
    }
}

// Transactions and savepoints that end before any statement, and savepoints ended
// in every order around statements: the levels and the stored rows as asked.
TEST_P(Db, SavepointsWithoutStatements) {
    createTable(QStringLiteral("Righe"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}});
    const QString ins = QStringLiteral("INSERT INTO [Righe] VALUES (?)");
    cn->BeginTrans();
    cn->CommitTrans();
    cn->BeginTrans();
    cn->RollbackTrans();
    EXPECT_EQ(cn->TransactionLevel(), 0);
    cn->BeginTrans();
    cn->BeginTrans();
    cn->BeginTrans();
    cn->CommitTrans();
    cn->RollbackTrans();
    EXPECT_EQ(cn->TransactionLevel(), 1);
    cn->Execute(ins, {Variant(1)});
    cn->BeginTrans();
    cn->BeginTrans();
    cn->RollbackTrans();
    cn->Execute(ins, {Variant(2)});   // in level 2
    cn->CommitTrans();
    cn->BeginTrans();
    cn->Execute(ins, {Variant(3)});
    cn->RollbackTrans();
    cn->BeginTrans();
    cn->Execute(ins, {Variant(4)});
    cn->BeginTrans();
    cn->CommitTrans();
    EXPECT_EQ(cn->TransactionLevel(), 2);
    cn->CommitTrans();
    cn->CommitTrans();
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(column(cn, QStringLiteral("SELECT [Id] FROM [Righe] ORDER BY [Id]")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}));
    // Outside any transaction the rows are there for another connection.
    EXPECT_EQ(openSecond()->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), 3);
}

TEST_P(Db, SecondWriterWaitsThenFailsWithLocked) {
    createTable(QStringLiteral("Saldi"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}, {QStringLiteral("Saldo"), QStringLiteral("CURRENCY")}});
    cn->Execute(QStringLiteral("INSERT INTO [Saldi] VALUES (1, 0)"));
    ConnectionPtr other = openSecond();
    other->SetBusyTimeout(400);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("UPDATE [Saldi] SET [Saldo] = 10 WHERE [Id] = 1"));
    QElapsedTimer t;
    t.start();
    QString text;
    EXPECT_EQ(errorNumber([&] { other->Execute(QStringLiteral("UPDATE [Saldi] SET [Saldo] = 20 WHERE [Id] = 1")); }, &text),
              dberr::FileLocked);
    EXPECT_GE(t.elapsed(), 350);
    EXPECT_TRUE(text.contains(QLatin1String("locked"))) << text.toStdString();
    EXPECT_EQ(other->TransactionLevel(), 0);
    cn->CommitTrans();
    // Once the first writer is done the second goes through.
    other->Execute(QStringLiteral("UPDATE [Saldi] SET [Saldo] = 20 WHERE [Id] = 1"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Saldo] FROM [Saldi]")).toCurrency(), Currency(20));
    // A second writer's transaction also waits and fails at its start on the file kind.
    if (GetParam() == Kind::SQLite) {
        cn->BeginTrans();
        cn->Execute(QStringLiteral("UPDATE [Saldi] SET [Saldo] = 30"));
        EXPECT_EQ(errorNumber([&] { other->BeginTrans(); }), dberr::FileLocked);
        EXPECT_EQ(other->TransactionLevel(), 0);
        cn->RollbackTrans();
    }
    other->Close();
}

TEST_P(Db, MillionAmountsSumExactly) {
    createTable(QStringLiteral("Movimenti"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}, {QStringLiteral("Importo"), QStringLiteral("CURRENCY")}});
    // Two-decimal amounts up to 99,999.99, one in a thousand up to 99,999,990.00: added
    // naively as doubles in this order they come to 99942909006.5001, a ten-thousandth off.
    const QString gen = GetParam() == Kind::SQLite
        ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                         "INSERT INTO [Movimenti] SELECT i, ((i * 7919) % 9999999) * (CASE WHEN i % 1000 = 0 THEN 1000 ELSE 1 END) / 100.0 FROM n")
        : QStringLiteral("INSERT INTO [Movimenti] SELECT i, ((i::bigint * 7919) % 9999999) * (CASE WHEN i % 1000 = 0 THEN 1000 ELSE 1 END) / 100.0 "
                         "FROM generate_series(1, 1000000) i");
    cn->Execute(gen);
    qint64 cents = 0, evenCents = 0;
    for (qint64 i = 1; i <= 1000000; ++i) {
        const qint64 c = (i * 7919) % 9999999 * (i % 1000 == 0 ? 1000 : 1);
        cents += c;
        if (i % 2 == 0) evenCents += c;
    }
    const Currency exact = Currency::fromRaw(cents * 100);
    ASSERT_EQ(exact.toDecimalText(), QStringLiteral("99942909006.5"));
    const Variant s = cn->Scalar(QStringLiteral("SELECT sum([Importo]) FROM [Movimenti]"));
    EXPECT_EQ(s.toCurrency(), exact) << QString::number(s.toDouble(), 'f', 6).toStdString();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT sum(-[Importo]) FROM [Movimenti]")).toCurrency(), -exact);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT sum([Importo]) FROM [Movimenti] WHERE [Id] % 2 = 0")).toCurrency(),
              Currency::fromRaw(evenCents * 100));
    if (GetParam() == Kind::SQLite) {
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT total([Importo]) FROM [Movimenti]")).toCurrency(), exact);
        EXPECT_DOUBLE_EQ(cn->Scalar(QStringLiteral("SELECT total([Importo]) FROM [Movimenti] WHERE 0")).toDouble(), 0.0);
        EXPECT_TRUE(cn->Scalar(QStringLiteral("SELECT sum([Importo]) FROM [Movimenti] WHERE 0")).isNull());
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT sum([Id]) FROM [Movimenti]")).toDouble(), 500000500000.0);
        // As a window function too: the running sum at the last row is the total.
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT sum([Importo]) OVER (ORDER BY [Id]) FROM [Movimenti] ORDER BY [Id] DESC LIMIT 1"))
                      .toCurrency(),
                  exact);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT sum([Importo]) OVER (ORDER BY [Id] ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) "
                                            "FROM [Movimenti] WHERE [Id] <= 2 ORDER BY [Id] DESC LIMIT 1"))
                      .toCurrency(),
                  Currency::fromRaw((7919 + 2 * 7919) * 100));
    }
}

TEST_P(Db, TextPassesThroughParametersAndLiteralsUnchanged) {
    createTable(QStringLiteral("Testi"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}, {QStringLiteral("Testo"), QStringLiteral("MEMO")}});
    const QStringList texts = {QStringLiteral("L'Aquila d'Abruzzo"), QStringLiteral("''"), QStringLiteral("[Prima Nota].[Id]"),
                               QStringLiteral("a; DROP TABLE [Testi]; --"), QStringLiteral("/* ? */ ? $1"),
                               QString::fromUtf8("perché Città È àèéìòù € ß"), QStringLiteral("back\\slash \"dq\""),
                               QStringLiteral("tab\there\nnew line"), QStringLiteral("  spaces  ")};
    int id = 0;
    for (const QString& t : texts) {
        cn->Execute(QStringLiteral("INSERT INTO [Testi] VALUES (?, ?)"), {Variant(++id), Variant(t)});
        cn->Execute(QStringLiteral("INSERT INTO [Testi] VALUES (%1, %2)").arg(1000 + id).arg(cn->Literal(Variant(t))));
    }
    id = 0;
    for (const QString& t : texts) {
        ++id;
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Testo] FROM [Testi] WHERE [Id] = ?"), {Variant(id)}).toString(), t);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Testo] FROM [Testi] WHERE [Id] = ?"), {Variant(1000 + id)}).toString(), t);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Testi] WHERE [Testo] = ") + cn->Literal(Variant(t))).toLong(), 2) << t.toStdString();
    }
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Testi]")).toLong(), 2 * texts.size());
    EXPECT_EQ(cn->Literal(Variant::null()), QStringLiteral("NULL"));
    EXPECT_EQ(cn->Literal(Variant(Currency::fromDecimalText(QStringLiteral("-12.5")))), QStringLiteral("-12.5"));
    EXPECT_EQ(cn->Literal(Variant(0.25)), QStringLiteral("0.25"));
    EXPECT_EQ(cn->Literal(Variant(1.1f)), QStringLiteral("1.1"));
    EXPECT_EQ(cn->Literal(Variant(-1e-7)), QStringLiteral("-1e-07"));
    EXPECT_EQ(cn->Literal(Variant(QDateTime(QDate(2024, 3, 5), QTime(10, 30), Qt::UTC))), QStringLiteral("'2024-03-05 10:30:00'"));
    EXPECT_DOUBLE_EQ(cn->Scalar(QStringLiteral("SELECT ") + cn->Literal(Variant(-1e-7)) + QStringLiteral(" * 1e7")).toDouble(), -1.0);
    EXPECT_EQ(cn->Literal(Variant(true)), QStringLiteral("1"));
}

TEST_P(Db, CatalogListsTablesAndKeys) {
    createTable(QStringLiteral("Causali"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(3)"), true},
                                            {QStringLiteral("Importo"), QStringLiteral("CURRENCY")}});
    createTable(QStringLiteral("Piano dei Conti"), {{QStringLiteral("Gruppo"), QStringLiteral("TEXT(2)"), true},
                                                    {QStringLiteral("Conto"), QStringLiteral("TEXT(2)"), true},
                                                    {QStringLiteral("Descrizione"), QStringLiteral("TEXT(60)")}});
    const CatalogTable* t = cn->catalog().table(QStringLiteral("PIANO DEI CONTI"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->primaryKey.size(), 2u);
    EXPECT_EQ(t->columns[size_t(t->primaryKey[0])].name.toLower(), QStringLiteral("gruppo"));
    EXPECT_EQ(t->columns[size_t(t->primaryKey[1])].name.toLower(), QStringLiteral("conto"));
    ASSERT_NE(t->column(QStringLiteral("descrizione")), nullptr);
    EXPECT_EQ(t->column(QStringLiteral("descrizione"))->size, 60);
    EXPECT_EQ(t->column(QStringLiteral("descrizione"))->type, LogicalType::Text);
    if (GetParam() == Kind::PostgreSQL) {
        // Every table another connection meets is described in the one round trip of
        // the first, by name and by the oid a result column reports.
        ConnectionPtr altra = openSecond();
        const quint64 prima = altra->GiriServer();
        const CatalogTable* u = altra->catalog().table(QStringLiteral("Piano dei conti"));
        EXPECT_EQ(altra->GiriServer(), prima + 1);
        ASSERT_NE(u, nullptr);
        const CatalogTable* causali = altra->catalog().table(QStringLiteral("[CAUSALI]"));
        ASSERT_NE(causali, nullptr);
        EXPECT_EQ(altra->catalog().tableByOid(u->pgOid), u);
        EXPECT_EQ(altra->GiriServer(), prima + 1);
        EXPECT_EQ(u->primaryKey, t->primaryKey);
        ASSERT_EQ(u->columns.size(), t->columns.size());
        for (size_t i = 0; i < u->columns.size(); ++i) {
            EXPECT_EQ(u->columns[i].name, t->columns[i].name);
            EXPECT_EQ(u->columns[i].type, t->columns[i].type);
            EXPECT_EQ(u->columns[i].size, t->columns[i].size);
        }
        EXPECT_EQ(u->column(QStringLiteral("descrizione"))->size, 60);
        ASSERT_EQ(causali->columns.size(), 2u);
        EXPECT_EQ(causali->column(QStringLiteral("importo"))->type, LogicalType::Currency);
        EXPECT_EQ(causali->column(QStringLiteral("codice"))->size, 3);
        EXPECT_EQ(causali->primaryKey, std::vector<int>{0});
        // A table another connection made after that answer is asked on its own.
        openSecond()->Execute(QStringLiteral("CREATE TABLE [Dopo] ([Id] integer PRIMARY KEY)"));
        const CatalogTable* dopo = altra->catalog().table(QStringLiteral("Dopo"));
        ASSERT_NE(dopo, nullptr);
        EXPECT_EQ(dopo->columns.size(), 1u);
        EXPECT_EQ(altra->GiriServer(), prima + 2);
        // A work table of the session hides the company's table of its name, as the
        // server resolves the name.
        altra->Execute(QStringLiteral("CREATE TEMPORARY TABLE [Causali] ([Sigla] varchar(9), [Uno] integer, [Due] integer)"));
        const CatalogTable* temporanea = altra->catalog().table(QStringLiteral("Causali"));
        ASSERT_NE(temporanea, nullptr);
        EXPECT_EQ(temporanea->columns.size(), 3u);
        EXPECT_NE(temporanea->column(QStringLiteral("sigla")), nullptr);
        EXPECT_NE(altra->catalog().table(QStringLiteral("Piano dei conti")), nullptr);
        altra->Execute(QStringLiteral("DROP TABLE [Causali]"));
        const CatalogTable* ancora = altra->catalog().table(QStringLiteral("Causali"));
        ASSERT_NE(ancora, nullptr);
        EXPECT_EQ(ancora->columns.size(), 2u);
        // Another search path finds another table by the same name.
        const QString altro = schema + QStringLiteral("b");
        altra->Execute(QStringLiteral("CREATE SCHEMA %1").arg(altro));
        altra->Execute(QStringLiteral("CREATE TABLE %1.[Piano dei Conti] ([Altro] integer)").arg(altro));
        ASSERT_EQ(altra->catalog().table(QStringLiteral("Piano dei conti"))->columns.size(), 3u);
        altra->Execute(QStringLiteral("SET search_path TO %1, public").arg(altro));
        const CatalogTable* nellAltro = altra->catalog().table(QStringLiteral("Piano dei conti"));
        ASSERT_NE(nellAltro, nullptr);
        EXPECT_EQ(nellAltro->columns.size(), 1u);
        EXPECT_EQ(altra->catalog().table(QStringLiteral("Causali")), nullptr);
        altra->Execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(altro));
        altra->Close();
    }
    EXPECT_EQ(cn->catalog().table(QStringLiteral("Nessuna")), nullptr);
    EXPECT_TRUE(cn->catalog().tableNames().contains(t->name));
    cn->Execute(QStringLiteral("DROP TABLE [Piano dei Conti]"));
    EXPECT_EQ(cn->catalog().table(QStringLiteral("Piano dei Conti")), nullptr);
}

// ---- the file kind's password and errors ---------------------------------

TEST(DbFile, PasswordGuardsOpening) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ravo.mdb"));
    {
        auto cn = Connection::CreateFile(path);
        cn->Execute(QStringLiteral("CREATE TABLE [T] ([A] INTEGER)"));
    }
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(errorNumber([&] { Connection::CreateFile(path); }), 3204);
    EXPECT_FALSE(FileHasPassword(path));
    SetFilePassword(path, QString(), QStringLiteral("Segreto!1"));
    EXPECT_TRUE(FileHasPassword(path));
    QString text;
    EXPECT_EQ(errorNumber([&] { Connection::OpenFile(path, QStringLiteral("segreto!1")); }, &text), dberr::WrongPassword);
    EXPECT_FALSE(text.contains(QLatin1String("egreto")));
    EXPECT_EQ(errorNumber([&] { Connection::OpenFile(path); }), dberr::WrongPassword);
    {
        auto cn = Connection::OpenFile(path, QStringLiteral("Segreto!1"));
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [T]")).toLong(), 0);
        EXPECT_FALSE(cn->catalog().tableNames().contains(QString::fromLatin1(kFilePasswordTable)));
        EXPECT_TRUE(cn->catalog().tableNames().contains(QStringLiteral("T")));
    }
    // The hash is salted: the same password twice gives different stored hashes.
    const QByteArray hash1 = [&] {
        auto cn = Connection::OpenFile(path, QStringLiteral("Segreto!1"));
        return cn->Scalar(QStringLiteral("SELECT hex(hash) FROM ") + QString::fromLatin1(kFilePasswordTable)).toString().toLatin1();
    }();
    EXPECT_EQ(errorNumber([&] { ChangeFilePassword(path, QStringLiteral("sbagliata"), QStringLiteral("x")); }), dberr::WrongPassword);
    ChangeFilePassword(path, QStringLiteral("Segreto!1"), QStringLiteral("Segreto!1"));
    const QByteArray hash2 = [&] {
        auto cn = Connection::OpenFile(path, QStringLiteral("Segreto!1"));
        return cn->Scalar(QStringLiteral("SELECT hex(hash) FROM ") + QString::fromLatin1(kFilePasswordTable)).toString().toLatin1();
    }();
    EXPECT_NE(hash1, hash2);
    ChangeFilePassword(path, QStringLiteral("Segreto!1"), QStringLiteral("Nuova"));
    EXPECT_EQ(errorNumber([&] { Connection::OpenFile(path, QStringLiteral("Segreto!1")); }), dberr::WrongPassword);
    EXPECT_NO_THROW(Connection::OpenFile(path, QStringLiteral("Nuova")));
    RemoveFilePassword(path, QStringLiteral("Nuova"));
    EXPECT_FALSE(FileHasPassword(path));
    EXPECT_NO_THROW(Connection::OpenFile(path));
}

TEST(DbFile, MissingAndForeignFiles) {
    QTemporaryDir dir;
    EXPECT_EQ(errorNumber([&] { Connection::OpenFile(dir.filePath(QStringLiteral("nessuno.mdb"))); }), dberr::FileNotFound);
    const QString junk = dir.filePath(QStringLiteral("junk.mdb"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_EQ(errorNumber([&] { Connection::OpenFile(junk); }), 3343);
}

TEST(DbFile, SetUpOfEachConnection) {
    QTemporaryDir dir;
    auto cn = Connection::CreateFile(dir.filePath(QStringLiteral("a.mdb")));
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA synchronous")).toLong(), 2);
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA foreign_keys")).toLong(), 0);
    EXPECT_EQ(cn->Execute(QStringLiteral("CREATE TABLE [A] ([B] INTEGER)")), 0);
    EXPECT_EQ(cn->Execute(QStringLiteral("INSERT INTO [A] VALUES (1), (2)")), 2);
    EXPECT_EQ(cn->Execute(QStringLiteral("CREATE INDEX [IA] ON [A] ([B])")), 0);
    // The wait for another's lock is the layer's own, not the engine's busy time-out (its
    // pragma reads 0): DbTwoUsers.WaitOnALockedRowEndsWithLockedAfterTheBusyTimeout and
    // AttesaBlocco hold how long it waits and how often it looks.
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA busy_timeout")).toLong(), 0);
    EXPECT_EQ(cn->Provider(), QStringLiteral("SQLite"));
    EXPECT_EQ(cn->TipoDatabase(), QStringLiteral("0"));
}

// ---- the server kind's connection errors -----------------------------------

TEST(DbServer, WrongPasswordAndUnreachableServer) {
    ServerParams p;
    if (!serverParams(p)) {
        if (qEnvironmentVariable("CI") == QLatin1String("true")) FAIL() << "RAVO_TEST_PG is not set under CI";
        GTEST_SKIP() << "RAVO_TEST_PG is not set";
    }
    ServerParams wrong = p;
    wrong.password = QStringLiteral("not-the-password-xyz");
    QString text;
    EXPECT_EQ(errorNumber([&] { Connection::OpenServer(wrong); }, &text), dberr::WrongPassword);
    EXPECT_FALSE(text.contains(wrong.password));
    EXPECT_FALSE(text.contains(p.password));
    ServerParams down = p;
    down.port = 1;   // nothing listens there
    down.connectTimeoutSeconds = 3;
    EXPECT_EQ(errorNumber([&] { Connection::OpenServer(down); }, &text), dberr::ServerUnreachable);
    EXPECT_FALSE(text.contains(p.password));
    auto cn = Connection::OpenServer(p);
    EXPECT_EQ(cn->Provider(), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(cn->TipoDatabase(), QStringLiteral("1"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SHOW client_encoding")).toString(), QStringLiteral("UTF8"));
    EXPECT_TRUE(cn->Scalar(QStringLiteral("SHOW DateStyle")).toString().startsWith(QLatin1String("ISO")));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("5s"));
}

} // namespace

namespace {

// A NUL inside a text: the file kind keeps it whole; the server kind cannot store it
// and says so, as a parameter or as a literal, and the connection goes on.
TEST_P(Db, TextHoldingNulIsKeptWholeOrRefusedNeverCut) {
    createTable(QStringLiteral("Testi"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}, {QStringLiteral("Testo"), QStringLiteral("MEMO")}});
    const QString texts[] = {QString::fromUtf8("a\0b", 3), QString(QChar(0)), QString::fromUtf8("fine\0", 5)};
    const bool server = GetParam() == Kind::PostgreSQL;
    for (int inTrans = 0; inTrans < 2; ++inTrans) {
        if (inTrans) cn->BeginTrans();
        int id = 10 * inTrans;
        for (const QString& t : texts) {
            SCOPED_TRACE(t.size());
            ++id;
            QString text;
            const long scalar = errorNumber([&] { EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT ? AS v"), {Variant(t)}).toString(), t); }, &text);
            EXPECT_EQ(scalar, server ? dberr::Generic : 0);
            if (server) {
                EXPECT_TRUE(text.contains(QLatin1String("NUL"))) << text.toStdString();
            }
            EXPECT_EQ(errorNumber([&] { cn->Execute(QStringLiteral("INSERT INTO [Testi] VALUES (?, ?)"), {Variant(id), Variant(t)}); }),
                      server ? dberr::Generic : 0);
            EXPECT_EQ(errorNumber([&] {
                          cn->Execute(QStringLiteral("INSERT INTO [Testi] VALUES (%1, %2)").arg(100 + id).arg(cn->Literal(Variant(t))));
                      }),
                      server ? dberr::Generic : 0);
            Recordset rs;
            rs.Open(QStringLiteral("SELECT * FROM [Testi] WHERE [Id] = ?"), cn, LockType::Optimistic, {Variant(1000 + id)});
            rs.AddNew();
            rs.Fields(0) = Variant(1000 + id);
            rs.Fields(1) = Variant(t);
            EXPECT_EQ(errorNumber([&] { rs.Update(); }), server ? dberr::Generic : 0);
            rs.CancelUpdate();
        }
        if (inTrans) cn->CommitTrans();
    }
    // Stored whole on the file kind, nothing at all on the server kind.
    const QStringList stored = column(cn, QStringLiteral("SELECT [Testo] FROM [Testi] ORDER BY [Id]"));
    EXPECT_EQ(stored.size(), server ? 0 : 18);
    for (const QString& s : stored) EXPECT_TRUE(s.contains(QChar(0))) << s.size();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Testi] WHERE [Testo] = ?"), {Variant(QStringLiteral("a"))}).toLong(), 0);
}

// The server kind's refusal of a NUL says, in Italian, which field's text holds it:
// from the statement's column list or comparison, a recordset's save, else the
// value's place. The file kind stores each of them.
TEST_P(Db, TextHoldingNulRefusedNamingTheField) {
    createTable(QStringLiteral("Testi"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}, {QStringLiteral("Testo"), QStringLiteral("MEMO")}});
    cn->Execute(QStringLiteral("INSERT INTO [Testi] VALUES (1, 'a')"));
    const Variant nul(QString::fromUtf8("x\0y", 3));
    const QString dopo = QStringLiteral(" contiene il carattere NUL (codice 0), che il server del database non può "
                                        "registrare: togliere il carattere dal valore.");
    const QString campo = QStringLiteral("Il testo del campo \"Testo\"") + dopo;
    struct Caso {
        const char* nome;
        std::function<void()> esegui;
        QString messaggio;
    };
    const Caso casi[] = {
        {"elenco delle colonne",
         [&] { cn->Execute(QStringLiteral("INSERT INTO [Testi] ([Id], [Testo]) VALUES (?, ?)"), {Variant(2), nul}); }, campo},
        {"assegnazione", [&] { cn->Execute(QStringLiteral("UPDATE [Testi] SET [Testo] = ? WHERE [Id] = 1"), {nul}); }, campo},
        {"confronto", [&] { cn->Scalar(QStringLiteral("SELECT count(*) FROM [Testi] t WHERE t.[Testo] <> ?"), {nul}); }, campo},
        {"scheda",
         [&] {
             Recordset rs;
             rs.Open(QStringLiteral("SELECT * FROM [Testi] WHERE [Id] = 1"), cn, LockType::Optimistic);
             rs.Fields(QStringLiteral("Testo")) = nul;
             try {
                 rs.Update();
             } catch (...) {
                 rs.CancelUpdate();
                 throw;
             }
         },
         campo},
        {"senza colonna", [&] { cn->Scalar(QStringLiteral("SELECT ? || ?"), {Variant(QStringLiteral("a")), nul}); },
         QStringLiteral("Il testo del valore n. 2 dell'istruzione") + dopo},
        {"nel testo", [&] { cn->Execute(QStringLiteral("UPDATE [Testi] SET [Testo] = %1").arg(cn->Literal(nul))); },
         QStringLiteral("Un testo dell'istruzione") + dopo},
    };
    const bool server = GetParam() == Kind::PostgreSQL;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString testo;
        EXPECT_EQ(errorNumber(c.esegui, &testo), server ? dberr::Generic : 0);
        // The server gives a recordset its column names in lower case.
        EXPECT_EQ(testo.compare(server ? c.messaggio : QString(), Qt::CaseInsensitive), 0) << testo.toStdString();
    }
}

} // namespace
