// Two connections on one database: an update through a recordset that another user's
// change overtook fails and writes nothing; a wait on another's lock ends with 70.
#include "DbTestFixture.h"
#include <QElapsedTimer>

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace {

class DbTwoUsers : public DbTest {};
RAVO_DB_BOTH_KINDS(DbTwoUsers);


TEST_P(DbTwoUsers, UpdateOvertakenByAnotherUsersChangeWritesNothing) {
    for (const bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "keyed table" : "table without key");
        const QString table = keyed ? QStringLiteral("Conti") : QStringLiteral("Conti Senza Chiave");
        createTable(table, {{QStringLiteral("Id"), QStringLiteral("LONG"), keyed},
                            {QStringLiteral("Nome"), QStringLiteral("TEXT(30)")},
                            {QStringLiteral("Saldo"), QStringLiteral("CURRENCY")},
                            {QStringLiteral("Data"), QStringLiteral("DATE")},
                            {QStringLiteral("Attivo"), QStringLiteral("YESNO")},
                            {QStringLiteral("Tasso"), QStringLiteral("DOUBLE")},
                            {QStringLiteral("Nota"), QStringLiteral("MEMO")}});
        const QString t = u'[' + table + u']';
        struct Case {
            const char* field;       // the field this recordset writes
            const char* otherSets;   // what the other user changed after the read ("" = nothing)
            bool fails;
        };
        // Row 1 starts as: 'Rossi', 10.5, 2024-03-01, true, 0.1, Null.
        const Case cases[] = {
            {"Saldo", "", false},
            {"Saldo", "[Saldo] = 11", true},
            {"Saldo", "[Saldo] = NULL", true},
            {"Saldo", "[Nome] = 'Bianchi'", false},   // a column this recordset does not write
            {"Nome", "[Nome] = 'ROSSI'", true},       // a change of case is a change
            {"Nome", "[Nome] = 'Rossi'", false},      // written again as it was
            {"Data", "[Data] = ?", true},
            {"Attivo", "[Attivo] = NULL", true},
            {"Tasso", "[Tasso] = 0.30000000000000004", true},
            {"Nota", "[Nota] = ''", true},            // Null became ""
            {"Nota", "[Nota] = NULL", false},
        };
        ConnectionPtr other = openSecond();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " / " + c.otherSets);
            cn->Execute(QStringLiteral("DELETE FROM %1").arg(t));
            cn->Execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'Rossi', 10.5, ?, 1, 0.1, NULL), (2, 'Verdi', 1, NULL, 0, 0, 'x')").arg(t),
                        {Variant(QDate(2024, 3, 1))});
            Recordset rs;
            rs.Open(QStringLiteral("SELECT * FROM %1 ORDER BY [Id]").arg(t), cn, LockType::Optimistic);
            if (*c.otherSets)
                other->Execute(QStringLiteral("UPDATE %1 SET %2 WHERE [Id] = 1").arg(t, QString::fromLatin1(c.otherSets)),
                               QByteArray(c.otherSets).contains('?') ? std::vector<Variant>{Variant(QDate(2024, 3, 2))}
                                                                     : std::vector<Variant>{});
            const QString before = other->Scalar(QStringLiteral("SELECT [Nome] || '|' || coalesce([Nota], '-') || '|' || coalesce([Attivo], -1) "
                                                                "FROM %1 WHERE [Id] = 1").arg(t)).toString();
            const Variant mine = QByteArray(c.field) == "Nome" ? Variant(QStringLiteral("Mio")) :
                                 QByteArray(c.field) == "Data" ? Variant(QDate(2025, 1, 1)) :
                                 QByteArray(c.field) == "Attivo" ? Variant(false) :
                                 QByteArray(c.field) == "Nota" ? Variant(QStringLiteral("mia")) : Variant(99);
            rs.Fields(QString::fromLatin1(c.field)) = mine;
            // Without a key the server kind finds the row by its physical place, which any
            // update of the row moves: every change by another user fails there.
            const bool fails = c.fails || (!keyed && GetParam() == Kind::PostgreSQL && *c.otherSets);
            const long n = errorNumber([&] { rs.Update(); });
            EXPECT_EQ(n, fails ? dberr::RowNotLocated : 0);
            const Variant stored = other->Scalar(QStringLiteral("SELECT [%1] FROM %2 WHERE [Id] = 1").arg(QString::fromLatin1(c.field), t));
            if (fails) {
                EXPECT_FALSE(stored.isNull() ? false : stored.toString() == mine.toString());
                EXPECT_EQ(other->Scalar(QStringLiteral("SELECT [Nome] || '|' || coalesce([Nota], '-') || '|' || coalesce([Attivo], -1) "
                                                       "FROM %1 WHERE [Id] = 1").arg(t)).toString(), before);
                rs.CancelUpdate();
            } else {
                EXPECT_EQ(stored.toString(), mine.toString());
            }
            // The other row is untouched and can still be written through the same recordset.
            rs.MoveNext();
            rs.Fields(QStringLiteral("Saldo")) = Variant(5);
            EXPECT_NO_THROW(rs.Update());
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Saldo] FROM %1 WHERE [Id] = 2").arg(t)).toCurrency(), Currency(5));
        }
        // A row that another user deleted.
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE [Id] = 1").arg(t), cn, LockType::Optimistic);
        other->Execute(QStringLiteral("DELETE FROM %1 WHERE [Id] = 1").arg(t));
        rs.Fields(QStringLiteral("Saldo")) = Variant(1);
        EXPECT_EQ(errorNumber([&] { rs.Update(); }), dberr::RowNotLocated);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toLong(), 1);
        other->Close();
    }
}

// A write whose last writer wins: another user's change of the same column since
// the read is written over; a row gone meanwhile answers false and nothing is stored.
TEST_P(DbTwoUsers, UpdateOverwriteWritesOverAnotherUsersChange) {
    createTable(QStringLiteral("Marche"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                           {QStringLiteral("Chi"), QStringLiteral("TEXT(30)")},
                                           {QStringLiteral("Nota"), QStringLiteral("TEXT(30)")}});
    cn->Execute(QStringLiteral("INSERT INTO [Marche] VALUES (1, 'A', 'x'), (2, 'A', 'y')"));
    ConnectionPtr other = openSecond();
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Marche] ORDER BY [Id]"), cn, LockType::Optimistic);
    other->Execute(QStringLiteral("UPDATE [Marche] SET [Chi] = 'B', [Nota] = 'sua'"));
    other->Execute(QStringLiteral("DELETE FROM [Marche] WHERE [Id] = 2"));
    rs.Fields(QStringLiteral("Chi")) = Variant(QStringLiteral("C"));
    EXPECT_TRUE(rs.UpdateOverwrite());
    EXPECT_EQ(other->Scalar(QStringLiteral("SELECT [Chi] || [Nota] FROM [Marche] WHERE [Id] = 1")).toString(), "Csua")
        << "only the column written";
    rs.Fields(QStringLiteral("Chi")) = Variant(QStringLiteral("D"));
    EXPECT_TRUE(rs.UpdateOverwrite()) << "written again through the same recordset";
    rs.MoveNext();
    rs.Fields(QStringLiteral("Chi")) = Variant(QStringLiteral("C"));
    EXPECT_FALSE(rs.UpdateOverwrite());
    EXPECT_FALSE(rs.EditMode());
    EXPECT_EQ(other->Scalar(QStringLiteral("SELECT count(*) FROM [Marche]")).toLong(), 1);
    EXPECT_EQ(other->Scalar(QStringLiteral("SELECT [Chi] FROM [Marche] WHERE [Id] = 1")).toString(), "D");
    other->Close();
}

// Values written and read back by the layer itself match the check again: a second
// and third update of the same rows through one recordset go through.
TEST_P(DbTwoUsers, RowsWrittenByTheRecordsetCanBeWrittenAgain) {
    createTable(QStringLiteral("Valori"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                           {QStringLiteral("Importo"), QStringLiteral("CURRENCY")},
                                           {QStringLiteral("Quando"), QStringLiteral("DATE")},
                                           {QStringLiteral("Peso"), QStringLiteral("SINGLE")},
                                           {QStringLiteral("Testo"), QStringLiteral("TEXT(20)")}});
    cn->Execute(QStringLiteral("INSERT INTO [Valori] VALUES (1, 0.1, '2024-01-01 10:00:00', 0.1, 'a'), (2, NULL, NULL, NULL, NULL)"));
    const Variant values[][4] = {
        {Variant(1.0 / 3), Variant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 500), Qt::UTC)), Variant(1.1f), Variant(QStringLiteral("é "))},
        {Variant(Currency::fromRaw(-12345)), Variant(QDate(1900, 1, 1)), Variant(3.14159), Variant(QString())},
        {Variant::null(), Variant::null(), Variant::null(), Variant::null()},
        {Variant(0.00005), Variant(QDate(2024, 12, 31)), Variant(1e-3f), Variant(QStringLiteral("Z"))}};
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Valori] ORDER BY [Id]"), cn, LockType::Optimistic);
    for (const auto& row : values) {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < 4; ++i) rs.Fields(i + 1) = row[i];
            ASSERT_NO_THROW(rs.Update()) << row[3].toString().toStdString();
        }
    }
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Valori] WHERE [Importo] = 0")).toLong(), 2);
}

// The server kind waits on another's row lock as long as the file kind's busy time-out,
// then fails with 70 as the file kind does; a connection opened with the defaults.
TEST_P(DbTwoUsers, WaitOnALockedRowEndsWithLockedAfterTheBusyTimeout) {
    createTable(QStringLiteral("Saldi"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}, {QStringLiteral("Saldo"), QStringLiteral("CURRENCY")}});
    cn->Execute(QStringLiteral("INSERT INTO [Saldi] VALUES (1, 0), (2, 0)"));
    ConnectionPtr other = openSecond();
    cn->BeginTrans();
    cn->Execute(QStringLiteral("UPDATE [Saldi] SET [Saldo] = 10 WHERE [Id] = 1"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Saldi] WHERE [Id] = 1"), other, LockType::Optimistic);
    rs.Fields(QStringLiteral("Saldo")) = Variant(20);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(errorNumber([&] { rs.Update(); }), dberr::FileLocked);
    EXPECT_GE(t.elapsed(), Connection::DefaultBusyTimeoutMs - 100);
    EXPECT_LT(t.elapsed(), 6 * Connection::DefaultBusyTimeoutMs);
    cn->RollbackTrans();
    // Once the lock is gone the same change goes through.
    EXPECT_NO_THROW(rs.Update());
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Saldo] FROM [Saldi] WHERE [Id] = 1")).toCurrency(), Currency(20));
    rs.Close();
    other->Close();
}

} // namespace
