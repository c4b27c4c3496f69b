// Statements a caller does not wait for (Connection::Accoda): sent with the next
// statement that needs an answer, in one round trip on the server kind, their row
// counts given to the caller's check there; a failing one raises what Execute raises
// and nothing sent after it is stored; a refused check stops the transaction.
#include "DbTestFixture.h"
#include "db/ResultSet.h"

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace test_accodate {

class DbAccodate : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        createTable(QStringLiteral("Righe"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                              {QStringLiteral("Testo"), QStringLiteral("TEXT(20)")}});
        altra = openSecond();
    }
    void TearDown() override {
        if (altra) altra->Close();
        DbTest::TearDown();
    }
    void accodaRiga(int id) {
        cn->Accoda(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, ?)"), {Variant(id), Variant(QStringLiteral("riga"))});
    }
    // The ids another workstation sees stored, in order.
    QString memorizzate() {
        ResultSet rs;
        altra->Query(QStringLiteral("SELECT [Id] FROM [Righe] ORDER BY [Id]"), {}, rs);
        QStringList ids;
        for (size_t i = 0; i < rs.rows; ++i) ids << QString::number(rs.at(i, 0).toLong());
        return ids.join(QLatin1Char(','));
    }
    bool server() const { return GetParam() == Kind::PostgreSQL; }

    ConnectionPtr altra;
};
RAVO_DB_BOTH_KINDS(DbAccodate);

TEST_P(DbAccodate, KeptStatementsGoWithTheNextOneAndTheirCountsReachTheChecks) {
    cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'prima')"));
    long aggiornate = -1, trovate = -1;
    cn->BeginTrans();
    const quint64 inizio = cn->GiriServer();
    accodaRiga(2);
    accodaRiga(3);
    cn->Accoda(QStringLiteral("UPDATE [Righe] SET [Testo] = 'mossa' WHERE [Id] <= ?"), {Variant(2)},
               [&](long n) { aggiornate = n; });
    cn->Accoda(QStringLiteral("SELECT 1 FROM [Righe] WHERE [Id] > ?"), {Variant(1)}, [&](long n) { trovate = n; }, true);
    if (server()) {
        // Nothing has gone yet: no answer came, and another workstation sees nothing new.
        EXPECT_EQ(cn->GiriServer(), inizio);
        EXPECT_EQ(aggiornate, -1);
        EXPECT_EQ(memorizzate(), QStringLiteral("1"));
    }
    // The next statement sees them, in their order, and goes with them in one round trip.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe] WHERE [Testo] = 'mossa'")).toLong(), 2);
    EXPECT_EQ(aggiornate, 2);
    EXPECT_EQ(trovate, 2);
    if (server()) {
        EXPECT_EQ(cn->GiriServer(), inizio + 1);
    }
    // A write kept last goes with the COMMIT: the transaction's number was asked with
    // its first write, so the COMMIT takes one round trip and nothing more.
    accodaRiga(4);
    const quint64 primaDelCommit = cn->GiriServer();
    cn->CommitTrans();
    if (server()) {
        EXPECT_EQ(cn->GiriServer(), primaDelCommit + 1);
        EXPECT_FALSE(cn->UltimoCommit().transazione.isEmpty());
    }
    EXPECT_EQ(memorizzate(), QStringLiteral("1,2,3,4"));
    // Outside a transaction a statement kept runs at once.
    accodaRiga(5);
    EXPECT_EQ(memorizzate(), QStringLiteral("1,2,3,4,5"));
}

TEST_P(DbAccodate, AFailingStatementRaisesWhatExecuteRaisesAndNothingAfterItIsStored) {
    cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'prima')"));
    // The error of the same write sent on its own.
    cn->BeginTrans();
    long numero = 0;
    QString stato, testo;
    try {
        cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, ?)"), {Variant(1), Variant(QStringLiteral("riga"))});
    } catch (const DbError& e) {
        numero = e.Number();
        stato = e.SqlState();
        testo = e.Description();
    }
    cn->RollbackTrans();
    ASSERT_EQ(numero, dberr::DuplicateKey);

    struct Caso {
        const char* nome;
        std::function<void()> invia;   // what sends the statements kept
    };
    const Caso casi[] = {
        {"una lettura", [&] { cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")); }},
        {"una scrittura", [&] { cn->Execute(QStringLiteral("UPDATE [Righe] SET [Testo] = 'x' WHERE [Id] = 1")); }},
        {"Sincronizza", [&] { cn->Sincronizza(); }},
        {"il COMMIT", [&] { cn->CommitTrans(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        long n = 0;
        QString s, t;
        cn->BeginTrans();
        try {
            accodaRiga(10);
            accodaRiga(1);   // already stored
            accodaRiga(11);
            c.invia();
            cn->CommitTrans();
        } catch (const DbError& e) {
            n = e.Number();
            s = e.SqlState();
            t = e.Description();
            // The handler's rollback: quiet after a COMMIT that failed.
            EXPECT_NO_THROW(cn->RollbackTrans());
        }
        EXPECT_EQ(n, numero);
        EXPECT_EQ(s, stato);
        EXPECT_EQ(t, testo);
        EXPECT_EQ(cn->TransactionLevel(), 0);
        EXPECT_EQ(memorizzate(), QStringLiteral("1"));
    }
    // The connection goes on.
    cn->BeginTrans();
    accodaRiga(12);
    cn->CommitTrans();
    EXPECT_EQ(memorizzate(), QStringLiteral("1,12"));
}

TEST_P(DbAccodate, ARefusedCheckStopsTheTransactionBeforeItsCommit) {
    const auto nessunaRiga = [](long n) {
        if (n != 1) throw DbError(dberr::Generic, QStringLiteral("Riga variata da un altro utente."));
    };
    for (const bool sincronizza : {false, true}) {
        SCOPED_TRACE(sincronizza ? "sent by Sincronizza" : "sent before the COMMIT");
        QString testo;
        cn->BeginTrans();
        try {
            accodaRiga(20);
            cn->Accoda(QStringLiteral("UPDATE [Righe] SET [Testo] = 'y' WHERE [Id] = ?"), {Variant(999)}, nessunaRiga);
            if (sincronizza) cn->Sincronizza();
            cn->CommitTrans();
        } catch (const DbError& e) {
            testo = e.Description();
            if (server() && sincronizza) {
                // A caller that goes on all the same cannot store the transaction.
                EXPECT_THROW(cn->Execute(QStringLiteral("UPDATE [Righe] SET [Testo] = 'z'")), DbError);
                EXPECT_THROW(cn->CommitTrans(), DbError);
            }
            EXPECT_NO_THROW(cn->RollbackTrans());
        }
        EXPECT_EQ(testo, QStringLiteral("Riga variata da un altro utente."));
        EXPECT_EQ(cn->TransactionLevel(), 0);
        EXPECT_EQ(memorizzate(), QString());
    }
    // A check kept inside a savepoint is answered before its release: the savepoint's
    // rollback takes it back with its refusal, and the transaction goes on.
    cn->BeginTrans();
    accodaRiga(30);
    bool rifiutata = false;
    cn->BeginTrans();
    try {
        accodaRiga(31);
        cn->Accoda(QStringLiteral("UPDATE [Righe] SET [Testo] = 'y' WHERE [Id] = ?"), {Variant(999)}, nessunaRiga);
        cn->CommitTrans();
    } catch (const DbError&) {
        rifiutata = true;
        cn->RollbackTrans();
    }
    EXPECT_TRUE(rifiutata);
    cn->CommitTrans();
    EXPECT_EQ(memorizzate(), QStringLiteral("30"));
}

// A condition the transaction is saved on (AccodaVerifica): on the server kind it goes
// with the writes and the COMMIT in one round trip, the server itself refusing it, so a
// condition that does not hold stores nothing and raises the caller's own error; the
// file kind checks it at once. Any other failure of the statement is not taken for it.
TEST_P(DbAccodate, AConditionTheServerRefusesStoresNothingAndRaisesItsOwnError) {
    cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'prima')"));
    const auto preso = [] { throw DbError(dberr::DuplicateKey, QStringLiteral("Numero preso nel frattempo.")); };
    struct Caso {
        const char* nome;
        QString condizione;
        std::vector<Variant> valori;
        long numero;   // the error raised (0: none, saved)
    };
    const Caso casi[] = {
        {"vera", QStringLiteral("SELECT count(*) = ? FROM [Righe] WHERE [Id] < 10"), {Variant(1)}, 0},
        {"falsa", QStringLiteral("SELECT count(*) = ? FROM [Righe] WHERE [Id] < 10"), {Variant(7)}, dberr::DuplicateKey},
        {"nulla", QStringLiteral("SELECT MAX([Id]) = ? FROM [Righe] WHERE [Id] > 100"), {Variant(1)}, dberr::DuplicateKey},
        {"errore del server", QStringLiteral("SELECT [Manca] = ? FROM [Righe]"), {Variant(1)}, -1},
    };
    int id = 10;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString prima = memorizzate();
        // The session has found the table of the marks (its first transaction).
        cn->BeginTrans();
        cn->CommitTrans();
        const quint64 inizio = cn->GiriServer();
        long numero = 0;
        QString testo;
        cn->BeginTrans();
        try {
            accodaRiga(++id);
            cn->AccodaVerifica(c.condizione, c.valori, preso);
            accodaRiga(++id);
            cn->CommitTrans();
        } catch (const DbError& e) {
            numero = e.Number();
            testo = e.Description();
            EXPECT_NO_THROW(cn->RollbackTrans());
        }
        EXPECT_EQ(cn->TransactionLevel(), 0);
        if (c.numero >= 0) {
            EXPECT_EQ(numero, c.numero) << testo.toStdString();
        } else {
            EXPECT_NE(numero, 0);
            EXPECT_NE(numero, dberr::DuplicateKey) << testo.toStdString();
        }
        EXPECT_EQ(testo.isEmpty(), c.numero == 0);
        if (c.numero == dberr::DuplicateKey) {
            EXPECT_EQ(testo, QStringLiteral("Numero preso nel frattempo."));
        }
        EXPECT_EQ(memorizzate(), c.numero == 0 ? prima + QStringLiteral(",%1,%2").arg(id - 1).arg(id) : prima);
        if (server()) {
            // The writes, the condition, the mark and the COMMIT: one round trip, and the
            // ROLLBACK of a transaction the server failed.
            EXPECT_EQ(cn->GiriServer(), inizio + (c.numero == 0 ? 1 : 2));
        }
    }
}

// A read kept with AccodaLettura: its rows come with the next statement that waits for
// an answer (one round trip for both on the server kind), at once on the file kind and
// outside a transaction; as a refused check or a failed pipeline leaves the transaction
// nowhere, its rows are not handed over then.
TEST_P(DbAccodate, AKeptReadHandsItsRowsOverWithTheNextStatement) {
    cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'uno'), (2, 'due')"));
    const auto testi = [](const ResultSet& rs) {
        QStringList t;
        for (size_t i = 0; i < rs.rows; ++i) t << rs.at(i, 0).toString();
        return t.join(QLatin1Char(','));
    };
    QString letti = QStringLiteral("-");
    // The table's layout known, as a program that has read it before.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Testo] FROM [Righe] WHERE [Id] = 1")).toString(), QStringLiteral("uno"));
    cn->BeginTrans();
    const quint64 inizio = cn->GiriServer();
    cn->AccodaLettura(QStringLiteral("SELECT [Testo] FROM [Righe] WHERE [Id] <= ? ORDER BY [Id]"), {Variant(2)},
                      [&](const ResultSet& rs) { letti = testi(rs); });
    if (server()) {
        EXPECT_EQ(letti, QStringLiteral("-"));
        EXPECT_EQ(cn->GiriServer(), inizio);
    } else {
        EXPECT_EQ(letti, QStringLiteral("uno,due"));
    }
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), 2);
    EXPECT_EQ(letti, QStringLiteral("uno,due"));
    if (server()) {
        EXPECT_EQ(cn->GiriServer(), inizio + 1);
    }
    // Typed as a query's: a number column reads as a number.
    long id = -1;
    cn->AccodaLettura(QStringLiteral("SELECT [Id] FROM [Righe] WHERE [Testo] = ?"), {Variant(QStringLiteral("due"))},
                      [&](const ResultSet& rs) { id = rs.rows == 1 && rs.at(0, 0).isNumber() ? rs.at(0, 0).toLong() : 0; });
    cn->Sincronizza();
    EXPECT_EQ(id, 2);
    cn->CommitTrans();

    // A failing statement in the same pipeline: the read's rows never come.
    bool chiamata = false;
    cn->BeginTrans();
    try {
        cn->AccodaLettura(QStringLiteral("SELECT [Testo] FROM [Righe]"), {}, [&](const ResultSet&) { chiamata = true; });
        accodaRiga(1);   // already stored
        cn->Sincronizza();
        cn->CommitTrans();
        ADD_FAILURE() << "the duplicate key was not raised";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), dberr::DuplicateKey);
        cn->RollbackTrans();
    }
    if (server()) {
        EXPECT_FALSE(chiamata);
    }
    EXPECT_EQ(cn->TransactionLevel(), 0);

    // Outside a transaction it reads at once.
    letti.clear();
    cn->AccodaLettura(QStringLiteral("SELECT [Testo] FROM [Righe] WHERE [Id] = 1"), {},
                      [&](const ResultSet& rs) { letti = testi(rs); });
    EXPECT_EQ(letti, QStringLiteral("uno"));
}

} // namespace test_accodate
