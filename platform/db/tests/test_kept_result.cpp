// A kept (static) result read out of order and edited in place: enough rows that the
// reading moves through many blocks of converted rows and comes back to those it
// left, each column type with Nulls among its values, and rows written, added and
// deleted far apart.
#include "DbTestFixture.h"

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace {

class DbKeptResult : public DbTest {};
RAVO_DB_BOTH_KINDS(DbKeptResult);

constexpr int kRows = 1500;

const std::vector<Col>& tipi() {
    static const std::vector<Col> cols = {
        {QStringLiteral("Id"), QStringLiteral("LONG"), true},  {QStringLiteral("Piccolo"), QStringLiteral("INTEGER")},
        {QStringLiteral("Byte"), QStringLiteral("BYTE")},      {QStringLiteral("Codice"), QStringLiteral("TEXT(12)")},
        {QStringLiteral("Nota"), QStringLiteral("MEMO")},      {QStringLiteral("Importo"), QStringLiteral("CURRENCY")},
        {QStringLiteral("Cambio"), QStringLiteral("DOUBLE")},  {QStringLiteral("Peso"), QStringLiteral("SINGLE")},
        {QStringLiteral("Data"), QStringLiteral("DATE")},      {QStringLiteral("Pagato"), QStringLiteral("YESNO")}};
    return cols;
}

// The value of column c in row i: every column Null on some rows (never the key),
// texts of every length with accents and a character beyond 16 bits, amounts at the
// fourth decimal and far from zero, dates with and without a time.
Variant valore(int i, size_t c) {
    if (c > 0 && (i + int(c)) % 13 == 0) return Variant::null();
    static const qint64 importi[] = {1, -1, 5000, -12345678, 99999999999, -99999999999, 100000000, 7};
    switch (c) {
    case 0: return Variant(i);
    case 1: return Variant(qint16(i % 2 ? -(i % 32000) : i % 32000));
    case 2: return Variant(qint16(i % 256));
    case 3: return Variant(i % 7 == 0 ? QString() : QStringLiteral("C%1").arg(i % 37, i % 9 + 1, 10, QLatin1Char('0')));
    case 4: return Variant(QStringLiteral("Nota %1: àèìòù € 😀 ").arg(i).repeated(1 + i % 5));
    case 5: return Variant(Currency::fromRaw(importi[i % 8] * (i + 1)));
    case 6: return Variant(double(i) / 8.0 - 90.125);
    case 7: return Variant(float(i % 64) * 0.25f - 4.0f);
    case 8: {
        const QDate d = QDate(1999, 12, 31).addDays(i * 3);
        return Variant(i % 2 ? QDateTime(d, QTime(0, 0), Qt::UTC) : QDateTime(d, QTime(i % 24, i % 60, (i * 7) % 60), Qt::UTC));
    }
    case 9: return Variant(i % 3 == 0);
    }
    return Variant::null();
}

// What the row shows differs from what was written: the column and both texts, empty when alike.
std::string differenza(Recordset& rs, int i, const std::function<Variant(int, size_t)>& atteso) {
    for (size_t c = 0; c < tipi().size(); ++c) {
        const Variant want = atteso(i, c);
        const Variant& got = rs.Fields(int(c)).Value();
        const bool same = want.isNull() ? got.isNull()
                          : got.isNull() ? false
                          : want.isDate() ? got.isDate() && got.toDate() == want.toDate()
                          : want.type() == Variant::Type::Currency ? got.type() == Variant::Type::Currency
                                                                        && got.toCurrency().raw() == want.toCurrency().raw()
                          : want.isString() ? got.isString() && *got.get<QString>() == *want.get<QString>()
                                            : got.type() == want.type() && got == want;
        if (!same)
            return "row " + std::to_string(i) + ", " + tipi()[c].name.toStdString() + ": got '"
                   + (got.isNull() ? std::string("Null") : got.toString().toStdString()) + "', wrote '"
                   + (want.isNull() ? std::string("Null") : want.toString().toStdString()) + "'";
    }
    return {};
}

void riempi(const ConnectionPtr& cn) {
    QStringList marks;
    for (size_t c = 0; c < tipi().size(); ++c) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO [Voci] VALUES (%1)").arg(marks.join(u','));
    cn->BeginTrans();
    for (int i = 0; i < kRows; ++i) {
        std::vector<Variant> v;
        for (size_t c = 0; c < tipi().size(); ++c) v.push_back(valore(i, c));
        cn->Execute(sql, v);
    }
    cn->CommitTrans();
}

// Moves from the current row (position from) to row to, forward or back.
void vaiA(Recordset& rs, int& from, int to) {
    for (; from < to; ++from) rs.MoveNext();
    for (; from > to; --from) rs.MovePrevious();
}

TEST_P(DbKeptResult, EveryTypeReadBackInAnyOrder) {
    createTable(QStringLiteral("Voci"), tipi());
    riempi(cn);
    for (LockType lock : {LockType::ReadOnly, LockType::Optimistic}) {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Voci] ORDER BY [Id]"), cn, lock);
        ASSERT_EQ(rs.RecordCount(), kRows);
        // The types the fields give come from the columns, whatever the first rows hold.
        EXPECT_EQ(rs.Fields(QStringLiteral("Importo")).Type(), adCurrency);
        EXPECT_EQ(rs.Fields(QStringLiteral("Data")).Type(), adDate);
        // From the end backwards, then leaps that leave and come back to rows read before.
        int at = kRows - 1;
        rs.MoveLast();
        for (; at >= 0; --at, rs.MovePrevious()) ASSERT_EQ(differenza(rs, at, valore), "") << (lock == LockType::ReadOnly);
        rs.MoveFirst();
        at = 0;
        for (int to : {700, 3, 1499, 64, 63, 575, 1024, 0, 1200, 1199}) {
            vaiA(rs, at, to);
            ASSERT_EQ(differenza(rs, at, valore), "");
        }
        // All of them at once, column by column.
        rs.MoveFirst();
        const auto rows = rs.GetRows();
        ASSERT_EQ(rows.size(), tipi().size());
        ASSERT_EQ(rows[0].size(), size_t(kRows));
        for (int i = 0; i < kRows; i += 97) {
            EXPECT_EQ(rows[5][size_t(i)].isNull(), valore(i, 5).isNull()) << i;
            if (!valore(i, 5).isNull()) {
                EXPECT_EQ(rows[5][size_t(i)].toCurrency().raw(), valore(i, 5).toCurrency().raw()) << i;
            }
            EXPECT_EQ(rows[4][size_t(i)].isNull() ? QStringLiteral("Null") : rows[4][size_t(i)].toString(),
                      valore(i, 4).isNull() ? QStringLiteral("Null") : valore(i, 4).toString()) << i;
        }
    }
    // A computed column whose first values are Null takes its type from the first value.
    Recordset calc;
    calc.Open(QStringLiteral("SELECT CASE WHEN [Id] < 1000 THEN NULL ELSE [Nota] END AS [X] FROM [Voci] ORDER BY [Id]"), cn);
    EXPECT_EQ(calc.Fields(0).Type(), adVarWChar);
    for (int i = 0; i < 1000; ++i) calc.MoveNext();
    EXPECT_EQ(calc.Fields(0).Value().isNull() ? QStringLiteral("Null") : calc.Fields(0).Value().toString(),
              valore(1000, 4).isNull() ? QStringLiteral("Null") : valore(1000, 4).toString());
}

TEST_P(DbKeptResult, RowsWrittenInPlaceKeepTheirValuesWhereverTheReadingGoes) {
    createTable(QStringLiteral("Voci"), tipi());
    riempi(cn);
    // Rows written: the amount and the note changed (to Null on some), far apart and in
    // the same block as others; one written twice; rows deleted and a row added.
    const std::vector<int> scritte = {0, 1, 63, 64, 65, 511, 512, 700, 1023, 1499};
    auto dopo = [&](int i, size_t c) {
        if (std::find(scritte.begin(), scritte.end(), i) == scritte.end()) return valore(i, c);
        if (c == 5) return i == 700 ? Variant(Currency::fromRaw(-1)) : Variant(Currency::fromRaw(qint64(i) * 10000 + 99));
        if (c == 4) return i % 2 ? Variant::null() : Variant(QStringLiteral("scritta %1 ü").arg(i));
        if (c == 8) return Variant(QDateTime(QDate(2030, 1, 1), QTime(12, 30, 15), Qt::UTC));
        return valore(i, c);
    };
    const std::vector<int> cancellate = {2, 513, 1498};
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Voci] ORDER BY [Id]"), cn, LockType::Optimistic);
    int at = 0;
    for (int i : scritte) {
        vaiA(rs, at, i);
        // The first of the two writes of row 700; its check compares with what the first one wrote.
        if (i == 700) {
            rs.Fields(QStringLiteral("Importo")) = Variant(Currency::fromRaw(123456789));
            rs.Update();
        }
        rs.Fields(QStringLiteral("Importo")) = dopo(i, 5);
        rs.Fields(QStringLiteral("Nota")) = dopo(i, 4);
        rs.Fields(QStringLiteral("Data")) = dopo(i, 8);
        rs.Update();
        ASSERT_EQ(differenza(rs, i, dopo), "");
    }
    for (int i : cancellate) {
        vaiA(rs, at, i);
        rs.Delete();
    }
    rs.AddNew();
    for (size_t c = 0; c < tipi().size(); ++c) rs.Fields(int(c)) = valore(kRows, c);
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), kRows - 3 + 1);
    // Every row of the recordset, forward and back, as written; the deleted ones skipped.
    std::vector<int> attese;
    for (int i = 0; i < kRows; ++i)
        if (std::find(cancellate.begin(), cancellate.end(), i) == cancellate.end()) attese.push_back(i);
    rs.MoveFirst();
    for (int i : attese) {
        ASSERT_FALSE(rs.Eof());
        ASSERT_EQ(differenza(rs, i, dopo), "");
        rs.MoveNext();
    }
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(differenza(rs, kRows, valore), "");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.MoveLast();
    rs.MovePrevious();
    for (auto it = attese.rbegin(); it != attese.rend(); ++it, rs.MovePrevious()) ASSERT_EQ(differenza(rs, *it, dopo), "");
    EXPECT_TRUE(rs.Bof());
    rs.Close();
    // What the table holds is what the recordset showed.
    Recordset again;
    again.Open(QStringLiteral("SELECT * FROM [Voci] ORDER BY [Id]"), cn);
    EXPECT_EQ(again.RecordCount(), kRows - 3 + 1);
    for (int i : attese) {
        ASSERT_EQ(differenza(again, i, dopo), "");
        again.MoveNext();
    }
}

} // namespace

namespace {

// The rows a statement returns when it goes to the server behind the commands that
// wait for it (a transaction's start): a new row with nothing set, and its key.
TEST_P(DbKeptResult, RowAddedWithNothingSetAtTheStartOfATransaction) {
    createTable(QStringLiteral("Voci"), {{QStringLiteral("Id"), QStringLiteral("COUNTER"), true},
                                         {QStringLiteral("Nota"), QStringLiteral("TEXT(20)")}});
    cn->BeginTrans();
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Voci]"), cn, LockType::Optimistic);
    cn->CommitTrans();
    std::vector<long> ids;
    for (int i = 0; i < 2; ++i) {
        cn->BeginTrans();
        rs.AddNew();
        rs.Update();
        cn->CommitTrans();
        ASSERT_FALSE(rs.Fields(QStringLiteral("Id")).Value().isNull());
        EXPECT_TRUE(rs.Fields(QStringLiteral("Nota")).Value().isNull());
        ids.push_back(rs.Fields(QStringLiteral("Id")).Value().toLong());
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Voci] WHERE [Id] IN (?, ?)"), {Variant(int(ids[0])), Variant(int(ids[1]))}).toLong(), 2);
    if (GetParam() == Kind::PostgreSQL) {
        // Several statements in one text: the rows are the last one's.
        Recordset two;
        two.Open(QStringLiteral("SELECT [Id] FROM [Voci]; SELECT [Id], [Nota] FROM [Voci] WHERE [Id] = %1").arg(ids[1]), cn);
        ASSERT_EQ(two.RecordCount(), 1);
        EXPECT_EQ(two.FieldCount(), 2);
        EXPECT_EQ(two.Fields(0).Value().toLong(), ids[1]);
    }
}

} // namespace
