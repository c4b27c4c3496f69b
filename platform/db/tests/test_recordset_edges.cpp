// The recordset at its edges (Bof/Eof after deletes and moves, AddNew then
// CancelUpdate, Null and "" written back), fields held across Close, and cached
// statements after another connection changed the table.
#include "DbTestFixture.h"

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace {

class DbEdges : public DbTest {};
RAVO_DB_BOTH_KINDS(DbEdges);


// Codes of the rows still in the recordset, from the first.
QStringList codes(Recordset& rs) {
    QStringList out;
    if (rs.RecordCount() == 0) return out;
    rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) out << rs[QStringLiteral("Codice")].toString();
    return out;
}

TEST_P(DbEdges, DeleteAndMoveAtTheEdges) {
    createTable(QStringLiteral("Voci"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(5)"), true}});
    for (const char* c : {"A", "B", "C"}) cn->Execute(QStringLiteral("INSERT INTO [Voci] VALUES (?)"), {Variant(c)});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Voci] ORDER BY [Codice]"), cn, LockType::Optimistic);
    // Back from the first row: Bof, not Eof, and no current row.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(errorNumber([&] { (void)rs[QStringLiteral("Codice")]; }), 3021);
    EXPECT_EQ(errorNumber([&] { rs.MovePrevious(); }), 3021);
    EXPECT_EQ(errorNumber([&] { rs.Delete(); }), 3021);
    rs.MoveNext();
    EXPECT_EQ(rs[QStringLiteral("Codice")].toString(), QStringLiteral("A"));
    // Delete the last row; moving back from it skips nothing, moving on reaches Eof.
    rs.MoveLast();
    rs.Delete();
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(errorNumber([&] { (void)rs[QStringLiteral("Codice")]; }), 3021);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(errorNumber([&] { rs.MoveNext(); }), 3021);
    rs.MovePrevious();
    EXPECT_EQ(rs[QStringLiteral("Codice")].toString(), QStringLiteral("B"));
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    // Delete the first row: MovePrevious from the second skips it and gives Bof.
    rs.MoveFirst();
    rs.Delete();
    rs.MoveNext();
    EXPECT_EQ(rs[QStringLiteral("Codice")].toString(), QStringLiteral("B"));
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    rs.MoveLast();
    EXPECT_EQ(rs[QStringLiteral("Codice")].toString(), QStringLiteral("B"));
    EXPECT_EQ(rs.RecordCount(), 1);
    // The only row left goes: both Bof and Eof, whatever the move.
    rs.Delete();
    EXPECT_TRUE(rs.Bof() && rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    rs.MoveFirst();
    EXPECT_TRUE(rs.Bof() && rs.Eof());
    rs.MoveLast();
    EXPECT_TRUE(rs.Bof() && rs.Eof());
    EXPECT_EQ(errorNumber([&] { rs.MoveNext(); }), 3021);
    EXPECT_EQ(errorNumber([&] { rs.MovePrevious(); }), 3021);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Voci]")).toLong(), 0);
    // A new row after all were deleted is the current and only one.
    rs.AddNew();
    rs.Fields(QStringLiteral("Codice")) = Variant("D");
    rs.Update();
    EXPECT_FALSE(rs.Eof() || rs.Bof());
    EXPECT_EQ(codes(rs), QStringList{QStringLiteral("D")});
}

TEST_P(DbEdges, AddNewThenCancelUpdate) {
    createTable(QStringLiteral("Voci"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(5)"), true},
                                         {QStringLiteral("Nota"), QStringLiteral("TEXT(20)")}});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Voci]"), cn, LockType::Optimistic);
    // On an empty recordset: nothing written, still empty.
    rs.AddNew();
    rs.Fields(QStringLiteral("Codice")) = Variant("X");
    EXPECT_EQ(rs[QStringLiteral("Codice")].toString(), QStringLiteral("X"));
    EXPECT_TRUE(rs[QStringLiteral("Nota")].isNull());
    rs.CancelUpdate();
    EXPECT_FALSE(rs.EditMode());
    EXPECT_TRUE(rs.Eof() && rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(errorNumber([&] { (void)rs[QStringLiteral("Codice")]; }), 3021);
    // On a row: back on that row with its values; an Update after the cancel writes nothing.
    rs.AddNew();
    rs.Fields(QStringLiteral("Codice")) = Variant("A");
    rs.Update();
    rs.AddNew();
    rs.Fields(QStringLiteral("Codice")) = Variant("B");
    rs.CancelUpdate();
    rs.Update();
    EXPECT_EQ(rs[QStringLiteral("Codice")].toString(), QStringLiteral("A"));
    EXPECT_EQ(rs.RecordCount(), 1);
    // A change of the current row cancelled leaves the stored row and the recordset as they were.
    rs.Fields(QStringLiteral("Nota")) = Variant("cambiata");
    rs.CancelUpdate();
    EXPECT_TRUE(rs[QStringLiteral("Nota")].isNull());
    rs.MoveFirst();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Voci]")).toLong(), 1);
    EXPECT_TRUE(cn->Scalar(QStringLiteral("SELECT [Nota] FROM [Voci]")).isNull());
    // Delete during AddNew cancels the new row only.
    rs.AddNew();
    rs.Delete();
    EXPECT_EQ(rs[QStringLiteral("Codice")].toString(), QStringLiteral("A"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Voci]")).toLong(), 1);
}

TEST_P(DbEdges, NullEmptyTextAndDatesWrittenBackThroughTheRecordset) {
    createTable(QStringLiteral("Voci"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                         {QStringLiteral("Nota"), QStringLiteral("TEXT(20)")},
                                         {QStringLiteral("Data"), QStringLiteral("DATE")}});
    const QDateTime midnight(QDate(2024, 12, 31), QTime(0, 0), Qt::UTC);
    const QDateTime seconds(QDate(2024, 12, 31), QTime(23, 59, 59), Qt::UTC);
    struct Case {
        Variant nota;
        bool storedNull;
        Variant data;
    };
    const Case cases[] = {{Variant::null(), true, Variant(midnight)},
                          {Variant(QString()), false, Variant(seconds)},
                          {Variant(), true, Variant::null()},
                          {Variant(QStringLiteral(" ")), false, Variant(QDate(2000, 2, 29))}};
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Voci]"), cn, LockType::Optimistic);
    int id = 0;
    for (const Case& c : cases) {
        rs.AddNew();
        rs.Fields(QStringLiteral("Id")) = Variant(++id);
        rs.Fields(QStringLiteral("Nota")) = c.nota;
        rs.Fields(QStringLiteral("Data")) = c.data;
        rs.Update();
    }
    id = 0;
    for (const Case& c : cases) {
        ++id;
        Recordset one;
        one.Open(QStringLiteral("SELECT * FROM [Voci] WHERE [Id] = ?"), cn, LockType::Optimistic, {Variant(id)});
        ASSERT_FALSE(one.Eof());
        EXPECT_EQ(one[QStringLiteral("Nota")].isNull(), c.storedNull) << id;
        if (!c.storedNull) {
            EXPECT_EQ(one[QStringLiteral("Nota")].toString(), c.nota.toString()) << id;
        }
        if (c.data.isNull()) {
            EXPECT_TRUE(one[QStringLiteral("Data")].isNull()) << id;
        } else {
            EXPECT_EQ(one[QStringLiteral("Data")].toDate(), c.data.toDate()) << id;
            // Found again by the same value as a parameter.
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Id] FROM [Voci] WHERE [Data] = ?"), {c.data}).toLong(), id);
        }
        // Swap Null and "" through an edit of the row.
        one.Fields(QStringLiteral("Nota")) = c.storedNull ? Variant(QString()) : Variant::null();
        one.Update();
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Voci] WHERE [Id] = ? AND [Nota] IS NULL"), {Variant(id)}).toLong(),
                  c.storedNull ? 0 : 1)
            << id;
    }
}

TEST_P(DbEdges, FieldHeldAcrossCloseRaisesInsteadOfReadingFreedMemory) {
    createTable(QStringLiteral("Voci"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(5)"), true}});
    cn->Execute(QStringLiteral("INSERT INTO [Voci] VALUES ('A')"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Voci]"), cn, LockType::Optimistic);
    Field& f = rs.Fields(0);
    EXPECT_EQ(f.Value().toString(), QStringLiteral("A"));
    rs.Close();
    EXPECT_EQ(errorNumber([&] { (void)f.Value(); }), 3704);
    EXPECT_EQ(errorNumber([&] { f = Variant("B"); }), 3704);
    EXPECT_EQ(errorNumber([&] { (void)rs.Eof(); }), 3704);
    // Opened again on a statement of fewer columns, the old field stays safe to touch.
    rs.Open(QStringLiteral("SELECT count(*) AS n FROM [Voci]"), cn);
    EXPECT_EQ(rs.Fields(0).Value().toLong(), 1);
    rs.Open(QStringLiteral("SELECT 1 AS a, 2 AS b, 3 AS c"), cn);
    Field& c = rs.Fields(2);
    rs.Open(QStringLiteral("SELECT 1 AS a"), cn);
    EXPECT_EQ(errorNumber([&] { (void)c.Value(); }), 3704);
    EXPECT_EQ(rs.FieldCount(), 1);
    EXPECT_EQ(errorNumber([&] { rs.Fields(2); }), 3265);
}

TEST_P(DbEdges, CachedStatementsFollowAnotherConnectionsSchemaChange) {
    createTable(QStringLiteral("Voci"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                         {QStringLiteral("Vecchia"), QStringLiteral("TEXT(5)")}});
    cn->Execute(QStringLiteral("INSERT INTO [Voci] VALUES (1, 'v')"));
    const QString sel = QStringLiteral("SELECT * FROM [Voci] WHERE [Id] = ?");
    auto names = [&] {
        Recordset rs;
        rs.Open(sel, cn, LockType::ReadOnly, {Variant(1)});
        QStringList out;
        for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Fields(i).Name().toLower();
        return out;
    };
    ASSERT_EQ(names(), (QStringList{QStringLiteral("id"), QStringLiteral("vecchia")}));
    ConnectionPtr other = openSecond();
    other->Execute(QStringLiteral("ALTER TABLE [Voci] RENAME COLUMN [Vecchia] TO [Nuova]"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("id"), QStringLiteral("nuova")}));
    other->Execute(QStringLiteral("ALTER TABLE [Voci] ADD COLUMN [Altra] INTEGER"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("id"), QStringLiteral("nuova"), QStringLiteral("altra")}));
    // Inside a transaction as well.
    other->Execute(QStringLiteral("ALTER TABLE [Voci] DROP COLUMN [Altra]"));
    cn->BeginTrans();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("id"), QStringLiteral("nuova")}));
    cn->CommitTrans();
    other->Close();
}

TEST_P(DbEdges, CatalogForgetsWhatARolledBackTransactionChanged) {
    createTable(QStringLiteral("Voci"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(5)"), true}});
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DROP TABLE [Voci]"));
    EXPECT_EQ(cn->catalog().table(QStringLiteral("Voci")), nullptr);
    cn->RollbackTrans();
    ASSERT_NE(cn->catalog().table(QStringLiteral("Voci")), nullptr);
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Voci]"), cn, LockType::Optimistic);
    rs.AddNew();
    rs.Fields(0) = Variant("A");
    rs.Update();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Voci]")).toLong(), 1);
    // A savepoint rolled back too.
    cn->BeginTrans();
    cn->BeginTrans();
    cn->Execute(QStringLiteral("CREATE TABLE [Altra] ([X] INTEGER)"));
    EXPECT_NE(cn->catalog().table(QStringLiteral("Altra")), nullptr);
    cn->RollbackTrans();
    EXPECT_EQ(cn->catalog().table(QStringLiteral("Altra")), nullptr);
    cn->CommitTrans();
}

} // namespace

namespace {

TEST_P(DbEdges, ColumnCommentGivingTheTypeIsReadAfterTheCatalogueWasLoaded) {
    if (GetParam() != Kind::PostgreSQL) GTEST_SKIP() << "only the server kind keeps logical types in column comments";
    cn->Execute(QStringLiteral("CREATE TABLE [Flag] ([Id] integer PRIMARY KEY, [Attivo] smallint)"));
    cn->Execute(QStringLiteral("INSERT INTO [Flag] VALUES (1, 1)"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Attivo] FROM [Flag]")).type(), Variant::Type::Integer);
    cn->Execute(QStringLiteral("COMMENT ON COLUMN [Flag].[Attivo] IS 'YESNO'"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Attivo] FROM [Flag]")).type(), Variant::Type::Boolean);
}

// A column another workstation adds to a table after this connection described the
// tables of its path (before it ever read that table, and after) is read with its
// logical type, and the table's description by name has it too.
TEST_P(DbEdges, ColumnAddedByAnotherWorkstationIsReadWithItsType) {
    if (GetParam() != Kind::PostgreSQL) GTEST_SKIP() << "only the server kind keeps logical types in column comments";
    cn->Execute(QStringLiteral("CREATE TABLE [Flag] ([Id] integer PRIMARY KEY)"));
    cn->Execute(QStringLiteral("CREATE TABLE [Altra] ([Id] integer PRIMARY KEY)"));
    cn->Execute(QStringLiteral("INSERT INTO [Flag] VALUES (1)"));
    cn->Execute(QStringLiteral("INSERT INTO [Altra] VALUES (1)"));
    ConnectionPtr other = openSecond();
    ASSERT_NE(other->catalog().table(QStringLiteral("Altra")), nullptr);   // the whole path described
    for (const char* tabella : {"Flag", "Altra"}) {
        SCOPED_TRACE(tabella);
        const QString t = QString::fromLatin1(tabella);
        if (t == QLatin1String("Altra")) {   // read before the change
            EXPECT_EQ(other->Scalar(QStringLiteral("SELECT [Id] FROM [Altra]")).toLong(), 1);
        }
        cn->Execute(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [Attivo] smallint").arg(t));
        cn->Execute(QStringLiteral("COMMENT ON COLUMN [%1].[Attivo] IS 'YESNO'").arg(t));
        cn->Execute(QStringLiteral("UPDATE [%1] SET [Attivo] = 1").arg(t));
        EXPECT_EQ(other->Scalar(QStringLiteral("SELECT [Attivo] FROM [%1]").arg(t)).type(), Variant::Type::Boolean);
        const CatalogTable* d = other->catalog().table(t);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->column(QStringLiteral("attivo")), nullptr);
        EXPECT_EQ(d->column(QStringLiteral("attivo"))->type, LogicalType::YesNo);
    }
    other->Close();
}

} // namespace

namespace {

// Short texts shared between rows (and the table that finds them growing as it
// misses) must give each row its own value: codes of many lengths, some differing
// only in case or in a last byte, repeating with periods longer than the table.
// A text the engine holds with byte-order marks (a number pasted from a document that
// begins with one) reads with every one of them, in every path a cell is read by: a
// value chosen by its text must be the one the engine compares. Stored as bytes by
// the engine itself, so no encoder or decoder of ours sees them first.
TEST_P(DbEdges, ByteOrderMarksReadAsTheEngineHoldsThem) {
    createTable(QStringLiteral("Voci"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(5)"), true},
                                         {QStringLiteral("Numero"), QStringLiteral("TEXT(40)"), false}});
    const QString bom(QChar(0xFEFF));
    const struct {
        const char* codice;
        const char* esadecimale;
        QString letto;
    } casi[] = {
        {"A", "efbbbf3031323334", bom + QStringLiteral("01234")},
        {"B", "efbbbfefbbbf3031", bom + bom + QStringLiteral("01")},
        {"C", "3031efbbbf3233", QStringLiteral("01") + bom + QStringLiteral("23")},
        {"D", "efbbbf", bom},
        {"E", "efbbbfc5823031", bom + QStringLiteral("ł01")},
        {"F", "3031323334", QStringLiteral("01234")},
    };
    const bool server = cn->kind() == Kind::PostgreSQL;
    for (const auto& c : casi)
        cn->Execute(QStringLiteral("INSERT INTO [Voci] VALUES (?, %1)")
                        .arg(server ? QStringLiteral("convert_from(decode('%1', 'hex'), 'UTF8')")
                                    : QStringLiteral("CAST(X'%1' AS TEXT)"))
                        .arg(QLatin1String(c.esadecimale)),
                    {Variant(c.codice)});
    // Twice over the rows: the second read goes through the shared short texts.
    for (int giro = 0; giro < 2; ++giro) {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT [Codice], [Numero] FROM [Voci] ORDER BY [Codice]"), cn, LockType::ReadOnly);
        for (const auto& c : casi) {
            ASSERT_FALSE(rs.Eof());
            EXPECT_EQ(rs.Fields(1).Value().toString(), c.letto) << c.codice;
            rs.MoveNext();
        }
    }
    // The text read is the engine's: looked up by it, the row is found.
    for (const auto& c : casi) {
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Codice] FROM [Voci] WHERE [Numero] = ?"), {Variant(c.letto)}).toString(),
                  QString::fromLatin1(c.codice));
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Numero] FROM [Voci] WHERE [Codice] = ?"), {Variant(c.codice)}).toString(),
                  c.letto);
    }
}

TEST_P(DbEdges, RepeatedShortTextsReadBackRowByRow) {
    createTable(QStringLiteral("Righe"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                          {QStringLiteral("Conto"), QStringLiteral("TEXT(24)")},
                                          {QStringLiteral("Causale"), QStringLiteral("TEXT(24)")},
                                          {QStringLiteral("Data"), QStringLiteral("DATE")}});
    constexpr int kRows = 12000;
    auto conto = [](int i) {
        const int k = (i * 7) % 1999;
        if (k % 101 == 0) return QString();   // empty: no byte to compare
        QString s = QStringLiteral("%1").arg(k, 1 + k % 23, 10, QLatin1Char('0'));   // 1..23 characters
        if (k % 5 == 0) s += u'À';    // a two-byte character at the end
        return s;
    };
    auto causale = [](int i) { return (i % 3 == 0) ? QStringLiteral("fattura") : (i % 3 == 1) ? QStringLiteral("FATTURA") : QStringLiteral("fatturb"); };
    auto data = [](int i) { return QDate(2024, 1, 1).addDays(i % 731); };
    cn->BeginTrans();
    for (int i = 0; i < kRows; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (?, ?, ?, ?)"),
                    {Variant(i), Variant(conto(i)), i % 97 == 0 ? Variant::null() : Variant(causale(i)), Variant(data(i))});
    cn->CommitTrans();
    Recordset rs;
    rs.Open(QStringLiteral("SELECT [Id], [Conto], [Causale], [Data] FROM [Righe] ORDER BY [Id]"), cn);
    ASSERT_EQ(rs.RecordCount(), kRows);
    int bad = 0;
    for (int i = 0; !rs.Eof(); rs.MoveNext(), ++i) {
        const bool ok = rs.Fields(0).Value().toLong() == i && rs.Fields(1).Value().toString() == conto(i)
                        && (i % 97 == 0 ? rs.Fields(2).Value().isNull() : rs.Fields(2).Value().toString() == causale(i))
                        && rs.Fields(3).Value().toDate().date() == data(i);
        if (!ok && ++bad <= 3) ADD_FAILURE() << "row " << i << ": " << rs.Fields(1).Value().toString().toStdString();
    }
    EXPECT_EQ(bad, 0);
    // Backwards from the end, the same values.
    rs.MoveLast();
    for (int i = kRows - 1; i >= kRows - 50; --i, rs.MovePrevious())
        ASSERT_EQ(rs.Fields(1).Value().toString(), conto(i)) << i;
}

} // namespace
