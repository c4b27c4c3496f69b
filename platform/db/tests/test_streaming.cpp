// Forward-only, read-only recordsets stream their rows: every row once and in order
// across batches, as at the opening whatever the connection does meanwhile (reads,
// writes to the table being read, transactions, a second stream), and a recordset
// closed early leaves the connection usable.
#include "DbTestFixture.h"
#include <QThread>

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace {

class DbStream : public DbTest {
protected:
    static constexpr int kRows = 5000;   // several batches
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        createTable(QStringLiteral("Righe"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                              {QStringLiteral("Conto"), QStringLiteral("TEXT(10)")},
                                              {QStringLiteral("Importo"), QStringLiteral("CURRENCY")}});
        createTable(QStringLiteral("Lavoro"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}, {QStringLiteral("Importo"), QStringLiteral("CURRENCY")}});
        cn->BeginTrans();
        for (int i = 1; i <= kRows; ++i)
            cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (?, ?, ?)"),
                        {Variant(i), Variant(QStringLiteral("C%1").arg(i % 37)), Variant(Currency::fromRaw(i * 125))});
        cn->CommitTrans();
    }
};
RAVO_DB_BOTH_KINDS(DbStream);


const QString kAll = QStringLiteral("SELECT [Id], [Conto], [Importo] FROM [Righe] ORDER BY [Id]");

// Short texts repeated down a result are read as they were written, whether they
// follow one another or not, next to Null, the empty text, other cases of the
// same letters and texts just longer than those the engines share; in a column,
// a memo and an expression, streamed and not; a value changed in one row leaves
// the same text of the next row as it was.
TEST_P(DbStream, RepeatedShortTextsReadAsWritten) {
    createTable(QStringLiteral("Testi"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                          {QStringLiteral("T"), QStringLiteral("TEXT(50)")},
                                          {QStringLiteral("M"), QStringLiteral("MEMO")}});
    const QString e16 = QString(16, QChar(0xE9));   // 32 bytes in UTF-8
    const QString testi[] = {QStringLiteral("A"),  QStringLiteral("A"),  QStringLiteral("B"),  QStringLiteral("A"),
                             QString(),            QStringLiteral(""),   QStringLiteral(""),   QStringLiteral("a"),
                             QStringLiteral("A "), QStringLiteral("A"),  QString::fromUtf8("àèì"), QString::fromUtf8("àèì"),
                             QString(32, 'x'),     QString(32, 'x'),     QString(33, 'x'),     QString(33, 'x'),
                             e16,                  e16,                  e16 + QChar(0xE9),    QString(),
                             QStringLiteral("A")};
    const int n = int(std::size(testi));
    cn->BeginTrans();
    for (int i = 0; i < n; ++i) {
        const Variant v = testi[i].isNull() ? Variant::null() : Variant(testi[i]);
        cn->Execute(QStringLiteral("INSERT INTO [Testi] VALUES (?, ?, ?)"), {Variant(i), v, v});
    }
    cn->CommitTrans();
    const QString sql = QStringLiteral("SELECT [Id], [T], [M], [T] || '' AS [E] FROM [Testi] ORDER BY [Id]");
    for (const CursorType tipo : {CursorType::ForwardOnly, CursorType::Static}) {
        Recordset rs;
        rs.Open(sql, cn, tipo);
        int i = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++i) {
            ASSERT_LT(i, n);
            ASSERT_EQ(rs.Fields(0).Value().toLong(), i);
            for (int c = 1; c <= 3; ++c) {
                const Variant& v = rs.Fields(c).Value();
                if (testi[i].isNull()) {
                    EXPECT_TRUE(v.isNull()) << i << " " << c;
                    continue;
                }
                ASSERT_EQ(v.type(), Variant::Type::String) << i << " " << c;
                EXPECT_EQ(*v.get<QString>(), testi[i]) << i << " " << c;
            }
        }
        EXPECT_EQ(i, n);
    }
    // Rows 0 and 1 hold the same text: the first changed, the second as it was.
    Recordset rs;
    rs.Open(QStringLiteral("SELECT [Id], [T] FROM [Testi] ORDER BY [Id]"), cn, CursorType::Static, LockType::Optimistic);
    rs.Fields(1) = Variant(QStringLiteral("Z"));
    rs.Update();
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(1).Value().toString(), QStringLiteral("A"));
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields(1).Value().toString(), QStringLiteral("Z"));
    rs.Close();
    for (const int id : {0, 1})
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [T] FROM [Testi] WHERE [Id] = ?"), {Variant(id)}).toString(),
                  id == 0 ? QStringLiteral("Z") : QStringLiteral("A"));
}

TEST_P(DbStream, EveryRowOnceInOrderAcrossBatches) {
    Recordset rs;
    rs.Open(kAll, cn, CursorType::ForwardOnly);
    EXPECT_EQ(rs.RecordCount(), -1);
    EXPECT_EQ(rs.Fields(QStringLiteral("Importo")).Type(), adCurrency);
    int expected = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++expected) {
        ASSERT_EQ(rs.Fields(0).Value().toLong(), expected);
        ASSERT_EQ(rs.AbsolutePosition(), expected);
        ASSERT_EQ(rs[QStringLiteral("conto")].toString(), QStringLiteral("C%1").arg(expected % 37));
        ASSERT_EQ(rs.Fields(2).Value().toCurrency(), Currency::fromRaw(expected * 125));
        if (expected == 10) {
            // Backwards is refused; the recordset stays where it was.
            EXPECT_EQ(errorNumber([&] { rs.MovePrevious(); }), 3219);
            EXPECT_EQ(errorNumber([&] { rs.MoveLast(); }), 3219);
            EXPECT_EQ(errorNumber([&] { rs.Fields(1) = Variant("X"); }), 3251);
            EXPECT_EQ(rs.Fields(0).Value().toLong(), 10);
        }
    }
    EXPECT_EQ(expected, kRows + 1);
    EXPECT_EQ(errorNumber([&] { rs.MoveNext(); }), 3021);
    // MoveFirst runs the query again; GetRows takes the rest from where it stands.
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields(0).Value().toLong(), 1);
    for (int i = 1; i < 4000; ++i) rs.MoveNext();
    const auto rest = rs.GetRows();
    ASSERT_EQ(rest.size(), 3u);
    ASSERT_EQ(rest[0].size(), size_t(kRows - 3999));
    EXPECT_EQ(rest[0].front().toLong(), 4000);
    EXPECT_EQ(rest[0].back().toLong(), kRows);
    EXPECT_TRUE(rs.Eof());
    // An empty result.
    rs.Open(QStringLiteral("SELECT * FROM [Righe] WHERE [Id] < ?"), cn, CursorType::ForwardOnly, LockType::ReadOnly, {Variant(0)});
    EXPECT_TRUE(rs.Eof() && rs.Bof());
    EXPECT_EQ(rs.FieldCount(), 3);
}

// What the connection does between two rows never changes what the stream gives: the
// rows as at the opening, each once.
TEST_P(DbStream, RowsAsAtTheOpeningWhateverTheConnectionDoesMeanwhile) {
    struct Step {
        const char* what;
        std::function<void(const ConnectionPtr&)> run;
    };
    const Step steps[] = {
        {"a read", [](const ConnectionPtr& c) { EXPECT_EQ(c->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), kRows); }},
        {"a write to another table",
         [](const ConnectionPtr& c) { c->Execute(QStringLiteral("INSERT INTO [Lavoro] VALUES (?, 1)"), {Variant(int(c->Scalar(QStringLiteral("SELECT count(*) FROM [Lavoro]")).toLong()))}); }},
        {"a write moving every row read",
         [](const ConnectionPtr& c) { c->Execute(QStringLiteral("UPDATE [Righe] SET [Id] = [Id] + 100000, [Importo] = 0")); }},
        {"a transaction", [](const ConnectionPtr& c) {
             c->BeginTrans();
             c->Execute(QStringLiteral("DELETE FROM [Righe]"));
             c->RollbackTrans();
             c->BeginTrans();
             c->Execute(QStringLiteral("DELETE FROM [Righe] WHERE [Id] > 4000"));
             c->CommitTrans();
         }},
        {"a second stream read to its end", [](const ConnectionPtr& c) {
             Recordset other;
             other.Open(QStringLiteral("SELECT [Id] FROM [Righe]"), c, CursorType::ForwardOnly);
             long n = 0;
             for (; !other.Eof(); other.MoveNext()) ++n;
             EXPECT_GT(n, 0);
         }},
        {"a second stream closed early", [](const ConnectionPtr& c) {
             Recordset other;
             other.Open(QStringLiteral("SELECT [Id] FROM [Righe]"), c, CursorType::ForwardOnly);
             other.MoveNext();
         }},
    };
    for (const bool inTrans : {false, true}) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.what) + (inTrans ? " inside a transaction" : ""));
            cn->Execute(QStringLiteral("DELETE FROM [Righe]"));
            cn->BeginTrans();
            for (int i = 1; i <= kRows; ++i)
                cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (?, ?, ?)"),
                            {Variant(i), Variant(QStringLiteral("C%1").arg(i % 37)), Variant(Currency::fromRaw(i * 125))});
            cn->CommitTrans();
            if (inTrans) cn->BeginTrans();
            Recordset rs;
            rs.Open(kAll, cn, CursorType::ForwardOnly);
            int expected = 1;
            for (; !rs.Eof(); rs.MoveNext(), ++expected) {
                ASSERT_EQ(rs.Fields(0).Value().toLong(), expected);
                ASSERT_EQ(rs.Fields(2).Value().toCurrency(), Currency::fromRaw(expected * 125));
                if (expected == 700) step.run(cn);
            }
            EXPECT_EQ(expected, kRows + 1);
            if (inTrans) cn->CommitTrans();
            // The connection is free and in the state the step left.
            EXPECT_EQ(cn->TransactionLevel(), 0);
            EXPECT_GE(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), 1);
        }
    }
}

// Another user writes while this connection streams; this connection's own write,
// outside a transaction and to another table, still goes through.
TEST_P(DbStream, OwnWriteAfterAnotherUsersWriteWhileReading) {
    ConnectionPtr other = openSecond();
    Recordset rs;
    rs.Open(kAll, cn, CursorType::ForwardOnly);
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (++n == 100) {
            other->Execute(QStringLiteral("INSERT INTO [Lavoro] VALUES (1, 1)"));
            EXPECT_EQ(errorNumber([&] { cn->Execute(QStringLiteral("INSERT INTO [Lavoro] VALUES (2, 2)")); }), 0);
        }
        ASSERT_EQ(rs.Fields(0).Value().toLong(), n);
    }
    EXPECT_EQ(n, kRows);
    EXPECT_EQ(other->Scalar(QStringLiteral("SELECT count(*) FROM [Lavoro]")).toLong(), 2);
    other->Close();
}

// A stream opened inside a transaction outlives its commit.
TEST_P(DbStream, TransactionCommittedWhileReading) {
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Righe] WHERE [Id] > 3000"));
    Recordset rs;
    rs.Open(kAll, cn, CursorType::ForwardOnly);
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (++n == 1000) {
            cn->Execute(QStringLiteral("INSERT INTO [Lavoro] VALUES (1, 1)"));
            cn->CommitTrans();
        }
        ASSERT_EQ(rs.Fields(0).Value().toLong(), n);
    }
    EXPECT_EQ(n, 3000);
    ConnectionPtr other = openSecond();
    EXPECT_EQ(other->Scalar(QStringLiteral("SELECT count(*) FROM [Lavoro]")).toLong(), 1);
    EXPECT_EQ(other->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), 3000);
    other->Close();
}

TEST_P(DbStream, ClosedEarlyOrFailingLeavesTheConnectionUsable) {
    for (const bool inTrans : {false, true}) {
        SCOPED_TRACE(inTrans ? "inside a transaction" : "outside");
        if (inTrans) cn->BeginTrans();
        {
            Recordset rs;
            rs.Open(QStringLiteral("SELECT a.[Id] FROM [Righe] a, [Righe] b"), cn, CursorType::ForwardOnly);   // 25 million rows
            for (int i = 0; i < 3000; ++i) rs.MoveNext();
        }
        cn->Execute(QStringLiteral("INSERT INTO [Lavoro] VALUES (?, 5)"), {Variant(inTrans ? 2 : 1)});
        if (GetParam() == Kind::PostgreSQL) {
            // A statement that fails after its first rows: the error at the row, the transaction goes on.
            Recordset rs;
            rs.Open(QStringLiteral("SELECT 1 / ([Id] - 4500) AS x FROM [Righe] ORDER BY [Id]"), cn, CursorType::ForwardOnly);
            const long n = errorNumber([&] {
                while (!rs.Eof()) rs.MoveNext();
            });
            EXPECT_EQ(n, dberr::Generic);
            rs.Close();
        }
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Lavoro]")).toLong(), inTrans ? 2 : 1);
        if (inTrans) cn->CommitTrans();
    }
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT sum([Importo]) FROM [Lavoro]")).toCurrency(), Currency(10));
    if (GetParam() == Kind::PostgreSQL) {
        // A client slower than the server (a loaded or a sanitized machine): the server has
        // filled the socket when the recordset closes. The close stops the statement, which
        // never reaches its last row (the one that takes a number), rather than reading and
        // dropping the 25 million before it.
        cn->Execute(QStringLiteral("CREATE SEQUENCE rv_fine"));
        {
            Recordset rs;
            rs.Open(QStringLiteral("SELECT a.[Id] FROM [Righe] a, [Righe] b UNION ALL SELECT nextval('rv_fine')"), cn,
                    CursorType::ForwardOnly);
            for (int i = 0; i < 3000; ++i) rs.MoveNext();
            QThread::msleep(300);
        }
        EXPECT_FALSE(cn->Scalar(QStringLiteral("SELECT is_called FROM rv_fine")).toBool())
            << "the stream closed early was read to its end";
        cn->Execute(QStringLiteral("DROP SEQUENCE rv_fine"));
    }
    // Closing the connection with a stream open keeps the rows for the recordset.
    Recordset rs;
    rs.Open(kAll, cn, CursorType::ForwardOnly);
    cn->Close();
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) ++n;
    EXPECT_EQ(n, kRows);
}

// A streamed selection over ranges is planned for its own values at every run, inside
// a transaction and out, also as the first read of a table whose types the layer has
// not read yet, and also with an equality beside the range (a ledger card's lines:
// one account can hold most of the journal); the same text through a static cursor,
// and a streamed read by key alone, keep their prepared statements.
TEST_P(DbStream, StreamedSelectionsArePlannedForTheirValues) {
    const QString sql = QStringLiteral("SELECT [Id], [Importo] FROM [Righe] WHERE [Conto] LIKE ? AND [Id] BETWEEN ? AND ? ORDER BY [Id]");
    const auto attese = [](int conto, int da, int a) {
        int n = 0;
        for (int i = std::max(da, 1); i <= std::min(a, int(kRows)); ++i) n += i % 37 == conto;
        return n;
    };
    for (int giro = 0; giro < 8; ++giro) {
        const bool inTrans = giro % 2 == 1;
        if (inTrans) cn->BeginTrans();
        const int conto = giro * 5 % 37, da = giro * 300, a = giro < 4 ? da + 40 : kRows;
        Recordset rs;
        rs.Open(sql, cn, CursorType::ForwardOnly, LockType::ReadOnly,
                {Variant(QStringLiteral("C%1").arg(conto)), Variant(da), Variant(a)});
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++n) {
            ASSERT_EQ(rs.Fields(0).Value().toLong() % 37, conto) << giro;
            ASSERT_EQ(rs.Fields(1).Value().toCurrency(), Currency::fromRaw(rs.Fields(0).Value().toLong() * 125)) << giro;
        }
        EXPECT_EQ(n, attese(conto, da, a)) << giro;
        rs.Close();
        if (inTrans) cn->CommitTrans();
    }
    // The first read of a new table inside a transaction reads its types meanwhile.
    createTable(QStringLiteral("Nuova"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                          {QStringLiteral("Importo"), QStringLiteral("CURRENCY")}});
    cn->BeginTrans();
    for (int i = 1; i <= 3; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [Nuova] VALUES (?, ?)"), {Variant(i), Variant(Currency::fromRaw(i * 5))});
    {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT [Importo] FROM [Nuova] WHERE [Id] >= ? ORDER BY [Id]"), cn, CursorType::ForwardOnly,
                LockType::ReadOnly, {Variant(2)});
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Fields(0).Type(), adCurrency);
        EXPECT_EQ(rs.Fields(0).Value().toCurrency(), Currency::fromRaw(10));
        rs.MoveNext();
        EXPECT_EQ(rs.Fields(0).Value().toCurrency(), Currency::fromRaw(15));
        rs.MoveNext();
        EXPECT_TRUE(rs.Eof());
    }
    cn->CommitTrans();
    if (GetParam() != Kind::PostgreSQL) return;
    const QString prepared = QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement ILIKE '%conto%between%'");
    EXPECT_EQ(cn->Scalar(prepared).toLong(), 0);
    for (int giro = 0; giro < 3; ++giro) {
        Recordset rs;
        rs.Open(sql, cn, CursorType::Static, LockType::ReadOnly, {Variant(QStringLiteral("C1")), Variant(1), Variant(100)});
        EXPECT_EQ(rs.RecordCount(), attese(1, 1, 100));
    }
    EXPECT_EQ(cn->Scalar(prepared).toLong(), 1);
    for (int id = 1; id <= 3; ++id) {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT [Importo] FROM [Righe] WHERE [Id] = ?"), cn, CursorType::ForwardOnly, LockType::ReadOnly,
                {Variant(id * 7)});
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Fields(0).Value().toCurrency(), Currency::fromRaw(id * 7 * 125));
    }
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement ILIKE '%where \"id\" = $1'")).toLong(), 1);
    // Past the five runs after which the server would adopt one plan for any account.
    for (int giro = 0; giro < 7; ++giro) {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT [Id] FROM [Righe] WHERE [Conto] = ? AND [Id] >= ?"), cn, CursorType::ForwardOnly,
                LockType::ReadOnly, {Variant(QStringLiteral("C%1").arg(giro)), Variant(100)});
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext()) ++n;
        EXPECT_EQ(n, attese(giro, 100, kRows)) << giro;
    }
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement ILIKE '%\"conto\" = $1 and%'")).toLong(), 0);
}

// A prepared read whose plan the server fixed while its table was nearly empty (a
// scan of it) is planned again once the table has grown, and the statement it
// replaces is released at once, inside a transaction too.
TEST_P(DbStream, PreparedPlanFollowsTheTableAsItGrows) {
    if (GetParam() != Kind::PostgreSQL) return;
    createTable(QStringLiteral("Crescita"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                             {QStringLiteral("Codice"), QStringLiteral("TEXT(10)")}});
    cn->Execute(QStringLiteral("CREATE INDEX [Crescita_Codice] ON [Crescita] ([Codice])"));
    for (int i = 1; i <= 3; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [Crescita] VALUES (?, ?)"), {Variant(i), Variant(QStringLiteral("K%1").arg(i))});
    // Its statistics taken while it is small, as the server's own maintenance does.
    cn->Execute(QStringLiteral("ANALYZE [Crescita]"));
    const QString lettura = QStringLiteral("SELECT [Id] FROM [Crescita] WHERE [Codice] = ?");
    const auto leggi = [&](int volte) {
        for (int i = 0; i < volte; ++i) ASSERT_EQ(cn->Scalar(lettura, {Variant(QStringLiteral("K2"))}).toLong(), 2);
    };
    const QString preparate = QStringLiteral("FROM pg_prepared_statements WHERE statement ILIKE '%crescita%codice\" = $1'");
    const auto piano = [&] {
        const QString nome = cn->Scalar(QStringLiteral("SELECT name ") + preparate + QStringLiteral(" ORDER BY prepare_time DESC LIMIT 1")).toString();
        Recordset rs;
        rs.Open(QStringLiteral("EXPLAIN EXECUTE %1('K2')").arg(nome), cn);
        QString testo;
        for (; !rs.Eof(); rs.MoveNext()) testo += rs.Fields(0).Value().toString() + QLatin1Char('\n');
        return testo;
    };
    leggi(10);
    ASSERT_TRUE(piano().contains(QLatin1String("Seq Scan"))) << piano().toStdString();
    cn->Execute(QStringLiteral("INSERT INTO [Crescita] SELECT g, 'C' || g FROM generate_series(10, 30000) g"));
    cn->BeginTrans();
    leggi(300);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) ") + preparate).toLong(), 1);
    cn->CommitTrans();
    leggi(1);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) ") + preparate).toLong(), 1);
    const QString dopo = piano();
    EXPECT_FALSE(dopo.contains(QLatin1String("Seq Scan"))) << dopo.toStdString();
    EXPECT_TRUE(dopo.contains(QLatin1String("crescita_codice"))) << dopo.toStdString();
}

} // namespace
