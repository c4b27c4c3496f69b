// The server kind when its connection is lost or its server stops answering: the
// backend terminated from a second connection between statements, inside a
// transaction and during a long statement, and the backend paused (SIGSTOP).
#include "DbTestFixture.h"
#include "ui/ScriptedUserInterface.h"
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <signal.h>
#include <thread>

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace test_server_faults {

class DbServerGuasti : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        admin = openSecond();
        createTable(QStringLiteral("Righe"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                              {QStringLiteral("Testo"), QStringLiteral("TEXT(20)")}});
    }
    void TearDown() override {
        Connection::SetServerNoticeMs(Connection::DefaultServerNoticeMs);
        if (admin) admin->Close();
        DbTest::TearDown();
    }
    long pid(const ConnectionPtr& c) { return c->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLong(); }
    // Whether a backend is still there, waiting up to the given time for it to go.
    bool vivo(long backend, int attesaMs) {
        QElapsedTimer t;
        t.start();
        do {
            if (admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {Variant(qint32(backend))})
                    .toLong() == 0)
                return false;
            QThread::msleep(20);
        } while (t.elapsed() < attesaMs);
        return true;
    }
    // Terminates the test connection's backend and waits for it to be gone.
    void termina(long backend) {
        ASSERT_TRUE(admin->Scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {Variant(qint32(backend))}).toBool());
        ASSERT_FALSE(vivo(backend, 5000));
    }
    void inserisci(int id) {
        cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, ?)"), {Variant(id), Variant(QStringLiteral("riga"))});
    }
    long righe() { return admin->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(); }

    ConnectionPtr admin;
};
INSTANTIATE_TEST_SUITE_P(Kinds, DbServerGuasti, ::testing::Values(Kind::PostgreSQL), kindName);

// A backend stopped until the end of the scope, however the test leaves it, and at
// most for a bounded time.
class Pausa {
public:
    explicit Pausa(long pid) : m_pid(pid) {
        ::kill(pid_t(m_pid), SIGSTOP);
        m_guardia = std::thread([this] {
            std::unique_lock<std::mutex> l(m_m);
            m_cv.wait_for(l, std::chrono::seconds(20), [this] { return m_fine; });
            riprendi();
        });
    }
    ~Pausa() {
        {
            std::lock_guard<std::mutex> l(m_m);
            m_fine = true;
        }
        m_cv.notify_all();
        m_guardia.join();
        riprendi();
    }
    void riprendi() {
        if (!m_ripreso.exchange(true)) ::kill(pid_t(m_pid), SIGCONT);
    }

private:
    long m_pid;
    std::atomic<bool> m_ripreso{false};
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_fine = false;
    std::thread m_guardia;
};

// The error the handlers of the services show: each level of a save begins its
// transaction, does its work (the next level's, or the work itself), commits, and on
// any error rolls its level back and throws again.
struct Mostrato {
    long numero = 0;
    CausaErrore causa = CausaErrore::Nessuna;
    QString testo, motore;
};
Mostrato comeIGestori(Connection& cn, int livelli, const std::function<void()>& lavoro) {
    Mostrato m;
    const std::function<void(int)> livello = [&](int n) {
        cn.BeginTrans();
        try {
            if (n > 1) livello(n - 1);
            else lavoro();
            cn.CommitTrans();
        } catch (...) {
            cn.RollbackTrans();
            throw;
        }
    };
    try {
        livello(livelli);
    } catch (const DbError& e) {
        m = {e.Number(), e.Causa(), e.Description(), e.TestoMotore()};
    }
    return m;
}

TEST_P(DbServerGuasti, TerminatedBetweenStatementsTheNextOneReconnects) {
    cn->SetBusyTimeout(1234);
    inserisci(1);
    // Alone, and as the first statement of a transaction (nothing of it reached the server).
    for (const bool transazione : {false, true}) {
        SCOPED_TRACE(transazione);
        const long prima = pid(cn);
        termina(prima);
        if (HasFatalFailure()) return;
        const int id = transazione ? 3 : 2;
        if (transazione) cn->BeginTrans();
        inserisci(id);
        if (transazione) cn->CommitTrans();
        EXPECT_NE(pid(cn), prima);
    }
    EXPECT_EQ(righe(), 3);
    // The session as it was: its settings, and the same statement prepared again.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(), QStringLiteral("1234ms"));
    EXPECT_TRUE(cn->Scalar(QStringLiteral("SELECT current_setting('search_path')")).toString().startsWith(schema));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement ILIKE 'INSERT INTO \"righe\"%'"))
                  .toLong(),
              1);
}

TEST_P(DbServerGuasti, WhenOpeningAgainFailsTheLossIsShown) {
    const QString db = testDatabase().database;
    struct Chiusa {   // the database closed to new sessions until the end of the scope
        ConnectionPtr a;
        QString db;
        Chiusa(ConnectionPtr c, QString d) : a(std::move(c)), db(std::move(d)) {
            a->Execute(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(db));
        }
        ~Chiusa() { a->Execute(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS true").arg(db)); }
    };
    // From the server's own database: a session cannot close the one it is in.
    ServerParams esterno;
    ASSERT_TRUE(serverParams(esterno));
    Mostrato m;
    {
        Chiusa chiusa(Connection::OpenServer(esterno), db);
        termina(pid(cn));
        if (HasFatalFailure()) return;
        m = comeIGestori(*cn, 1, [&] { inserisci(1); });
    }
    EXPECT_EQ(m.numero, dberr::ServerUnreachable);
    EXPECT_EQ(m.causa, CausaErrore::ConnessionePersa) << m.testo.toStdString();
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // Once the server takes sessions again, the next statement opens one.
    inserisci(2);
    EXPECT_EQ(righe(), 1);
}

TEST_P(DbServerGuasti, TerminatedInsideATransactionTheLossIsShownAndNothingStored) {
    // At each depth the rollbacks end quietly and the loss is what the handler shows;
    // a commit in the lost transaction is never reported done.
    struct Caso {
        int livelli;
        bool commit;
    };
    for (const Caso c : {Caso{1, false}, Caso{2, false}, Caso{1, true}, Caso{2, true}}) {
        SCOPED_TRACE(c.livelli * 10 + c.commit);
        const Mostrato m = comeIGestori(*cn, c.livelli, [&] {
            inserisci(1);
            termina(pid(cn));
            if (!c.commit) inserisci(2);
        });
        if (HasFatalFailure()) return;
        EXPECT_EQ(m.numero, dberr::ServerUnreachable);
        EXPECT_EQ(m.causa, CausaErrore::ConnessionePersa);
        EXPECT_EQ(m.testo, FraseCausa(CausaErrore::ConnessionePersa) + QStringLiteral(" (") + m.motore + u')');
        EXPECT_FALSE(m.motore.isEmpty());
        EXPECT_EQ(cn->TransactionLevel(), 0);
        EXPECT_EQ(righe(), 0);
    }
    // Outside the transaction the connection is opened again.
    inserisci(3);
    EXPECT_EQ(righe(), 1);
}

TEST_P(DbServerGuasti, TerminatedDuringALongStatement) {
    const long backend = pid(cn);
    std::thread altra([&] {
        // Once the statement runs on the server.
        QElapsedTimer t;
        t.start();
        auto a = openSecond();
        while (t.elapsed() < 5000 &&
               a->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ? AND query LIKE '%pg_sleep%'"),
                         {Variant(qint32(backend))})
                       .toLong() == 0)
            QThread::msleep(20);
        a->Scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {Variant(qint32(backend))});
        a->Close();
    });
    QElapsedTimer t;
    t.start();
    const Mostrato m = comeIGestori(*cn, 1, [&] {
        inserisci(1);
        cn->Execute(QStringLiteral("UPDATE [Righe] SET [Testo] = 'x' WHERE pg_sleep(8) IS NOT NULL"));
    });
    altra.join();
    EXPECT_LT(t.elapsed(), 7000);
    EXPECT_EQ(m.causa, CausaErrore::ConnessionePersa) << m.testo.toStdString();
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(righe(), 0);
    inserisci(2);
    EXPECT_EQ(righe(), 1);
}

TEST_P(DbServerGuasti, PausedServerTheUserSeesTheWaitAndCancels) {
    Connection::SetServerNoticeMs(200);
    ScriptedUserInterface ui;
    ui.annullaAttesa = true;
    const long backend = pid(cn);
    QElapsedTimer t;
    const Mostrato m = comeIGestori(*cn, 1, [&] {
        inserisci(1);
        Pausa pausa(backend);
        t.start();
        inserisci(2);
    });
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(m.causa, CausaErrore::AttesaAnnullata) << m.testo.toStdString();
    EXPECT_TRUE(m.testo.startsWith(FraseCausa(CausaErrore::AttesaAnnullata)));
    EXPECT_EQ(ui.attese.size(), 1);
    EXPECT_FALSE(ui.attesaInCorso);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // Resumed, the server ends the transaction of the connection given up.
    EXPECT_FALSE(vivo(backend, 10000));
    EXPECT_EQ(righe(), 0);
    ui.annullaAttesa = false;
    inserisci(3);
    EXPECT_EQ(righe(), 1);
}

TEST_P(DbServerGuasti, AWaitThatEndsKeepsItsRun) {
    Connection::SetServerNoticeMs(200);
    ScriptedUserInterface ui;
    // A server paused and resumed while the notice shows, and one working for a second:
    // neither run is cut, and the notice goes when the answer comes.
    for (const bool pausa : {true, false}) {
        SCOPED_TRACE(pausa);
        ui.attese.clear();
        cn->BeginTrans();
        const int id = pausa ? 1 : 2;
        if (pausa) {
            Pausa p(pid(cn));
            ui.duranteAttesa = [&] {
                QThread::msleep(300);
                p.riprendi();
            };
            inserisci(id);
            ui.duranteAttesa = nullptr;
        } else {
            ui.duranteAttesa = nullptr;
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM pg_sleep(1)")).toLong(), 1);
            inserisci(id);
        }
        cn->CommitTrans();
        EXPECT_EQ(ui.attese.size(), 1);
        EXPECT_FALSE(ui.attesaInCorso);
    }
    EXPECT_EQ(righe(), 2);
}

} // namespace test_server_faults
