// The server kind when its connection is lost or its server stops answering: the
// backend terminated from a second connection between statements, inside a
// transaction and during a long statement, the backend paused (SIGSTOP), and the
// path to the server stopped by a loopback relay (a COMMIT or its answer held, a
// server that accepts and never answers).
#include "DbTestFixture.h"
#include "GuastiDelCommit.h"
#include "Staffetta.h"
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

    // The faults met by a write whose outcome its mark tells (outside a transaction, or
    // a transaction in one flight): its answer held and cancelled or cut, its text held
    // on its way and cancelled or cut, its backend terminated before it arrives.
    using Guasto = ravo::test::GuastoCommit;
    using CasoMarca = ravo::test::CasoGuastoCommit;
    static std::vector<CasoMarca> casiMarca() { return ravo::test::CasiGuastoCommit(); }
    struct Riportato {
        EsitoSalvataggio esito = EsitoSalvataggio::Salvato;
        CausaErrore causa = CausaErrore::Nessuna;
    };
    // `scrivi` run with the case's fault on the text `al`: what every case holds checked
    // (back within 4 s, no transaction left, the outcome as expected and asked by the
    // mark), and what was reported.
    Riportato conGuasto(struct ViaStaffetta& v, ScriptedUserInterface& ui, const CasoMarca& c, const QByteArray& al,
                        const std::function<void()>& scrivi);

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

// A work table hides the company's table of its name; gone with its session, the
// connection opened again describes the company's table by that name, as the server
// resolves it now.
TEST_P(DbServerGuasti, AWorkTableLostWithItsSessionNoLongerHidesTheCompanysTable) {
    cn->Execute(QStringLiteral("CREATE TEMPORARY TABLE [Righe] ([Sigla] varchar(9), [Uno] integer, [Due] integer)"));
    const CatalogTable* temporanea = cn->catalog().table(QStringLiteral("Righe"));
    ASSERT_NE(temporanea, nullptr);
    ASSERT_EQ(temporanea->columns.size(), 3u);
    const long prima = pid(cn);
    termina(prima);
    if (HasFatalFailure()) return;
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT 1")).toLong(), 1);
    EXPECT_NE(pid(cn), prima);
    const CatalogTable* t = cn->catalog().table(QStringLiteral("Righe"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns.size(), 2u);
    EXPECT_NE(t->column(QStringLiteral("testo")), nullptr);
    EXPECT_EQ(t->column(QStringLiteral("sigla")), nullptr);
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
    ASSERT_EQ(ui.attese.size(), 1);
    // A write inside a transaction: Annulla leaves nothing stored.
    EXPECT_TRUE(ui.attese[0].contains(QStringLiteral("non sarà salvata"))) << ui.attese[0].toStdString();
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

TEST_P(DbServerGuasti, ALostConnectionsFirstErrorIsTheOneShown) {
    // The server's own words on the termination, whichever statement meets it first.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        const Mostrato m = comeIGestori(*cn, 2, [&] {
            inserisci(1);
            termina(pid(cn));
            if (!commit) inserisci(2);
        });
        if (HasFatalFailure()) return;
        EXPECT_EQ(m.causa, CausaErrore::ConnessionePersa);
        EXPECT_TRUE(m.motore.startsWith(QStringLiteral("terminating connection due to administrator command")))
            << m.motore.toStdString();
        EXPECT_EQ(m.testo, FraseCausa(CausaErrore::ConnessionePersa) + QStringLiteral(" (") + m.motore + u')');
    }
}

TEST_P(DbServerGuasti, ACancelledSleepEndsWithItsCancelAndKeepsTheConnection) {
    Connection::SetServerNoticeMs(200);
    ScriptedUserInterface ui;
    ui.annullaAttesa = true;
    const long prima = pid(cn);
    QElapsedTimer t;
    t.start();
    CausaErrore causa = CausaErrore::Nessuna;
    QString stato;
    try {
        cn->Scalar(QStringLiteral("SELECT pg_sleep(20)"));
    } catch (const DbError& e) {
        causa = e.Causa();
        stato = e.SqlState();
    }
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(causa, CausaErrore::AttesaAnnullata);
    EXPECT_EQ(stato, QStringLiteral("57014"));   // the server's answer to the cancel
    EXPECT_FALSE(ui.attesaInCorso);
    ui.annullaAttesa = false;
    EXPECT_EQ(pid(cn), prima);
    inserisci(1);
    EXPECT_EQ(righe(), 1);
}

// A connection of the test's schema through a relay of the loopback.
struct ViaStaffetta {
    std::unique_ptr<ravo::test::Staffetta> staffetta;
    ConnectionPtr cn;
    long processo = 0;
};
ViaStaffetta viaStaffetta(const QString& schema) {
    ViaStaffetta v;
    ServerParams p = testDatabase();
    v.staffetta = std::make_unique<ravo::test::Staffetta>(p.host, p.port);
    if (!v.staffetta->ok()) return v;
    p.host = QStringLiteral("127.0.0.1");
    p.port = v.staffetta->porta();
    v.cn = Connection::OpenServer(p);
    v.cn->Execute(QStringLiteral("SET search_path TO %1, public").arg(schema));
    v.processo = v.cn->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLong();
    return v;
}

DbServerGuasti::Riportato DbServerGuasti::conGuasto(ViaStaffetta& v, ScriptedUserInterface& ui, const CasoMarca& c,
                                                    const QByteArray& al, const std::function<void()>& scrivi) {
    v.staffetta->Al(al, c.azione, [&] {
        if (c.guasto != Guasto::Termina) return;
        admin->Scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {Variant(qint32(v.processo))});
        vivo(v.processo, 5000);
    });
    ui.annullaAttesa = c.guasto == Guasto::Annulla;
    ui.attese.clear();
    ui.duranteAttesa = [&] {
        if (c.guasto == Guasto::Taglia) v.staffetta->Taglia();
    };
    QElapsedTimer t;
    t.start();
    Riportato r;
    try {
        scrivi();
    } catch (const DbError& e) {
        r.causa = e.Causa();
        r.esito = r.causa == CausaErrore::EsitoIncerto ? EsitoSalvataggio::Incerto : EsitoSalvataggio::NonSalvato;
    }
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_TRUE(v.staffetta->Visto());
    EXPECT_EQ(v.cn->TransactionLevel(), 0);
    EXPECT_FALSE(ui.attesaInCorso);
    EXPECT_EQ(r.esito, c.atteso);
    const EsitoCommit esito = v.cn->UltimoCommit();
    EXPECT_TRUE(esito.interrotto);
    EXPECT_FALSE(esito.gettone.isEmpty());
    EXPECT_EQ(esito.esito, r.esito);
    if (r.esito != EsitoSalvataggio::Salvato) {
        EXPECT_EQ(r.causa, c.causa);
    }
    // The path free: what it held arrives.
    v.staffetta->Rilascia();
    EXPECT_FALSE(vivo(v.processo, 5000));
    ui.annullaAttesa = false;
    ui.duranteAttesa = nullptr;
    return r;
}

// What a save whose COMMIT was sent reported, and what the server holds once the path
// is free again: a save reported not saved is never stored, one reported saved always
// is, and an unknown one is never called either until the server says it. Outside a
// transaction a write gets its own, whatever its form: one INSERT, a WITH that
// inserts, several statements in one text.
TEST_P(DbServerGuasti, ACancelledCommitIsReportedAsTheServerStoredIt) {
    Connection::SetServerNoticeMs(200);
    ScriptedUserInterface ui;
    ui.annullaAttesa = true;
    using A = ravo::test::Staffetta::Azione;
    struct Caso {
        const char* nome;
        A azione;
        bool fermo;   // the backend stopped with the COMMIT in its socket
        EsitoSalvataggio atteso;
    };
    const Caso casi[] = {{"COMMIT trattenuto", A::Trattieni, false, EsitoSalvataggio::NonSalvato},
                         {"risposta trattenuta", A::TrattieniRisposta, false, EsitoSalvataggio::Salvato},
                         {"processo fermo", A::Chiama, true, EsitoSalvataggio::Incerto}};
    int id = 0;
    for (const Caso& c : casi) {
        enum class Forma { InTransazione, Insert, With, PiuIstruzioni };
        for (const Forma forma : {Forma::InTransazione, Forma::Insert, Forma::With, Forma::PiuIstruzioni}) {
            const bool transazione = forma == Forma::InTransazione;
            const char* const nomi[] = {" in transazione", " fuori transazione", " WITH fuori transazione",
                                        " più istruzioni fuori transazione"};
            SCOPED_TRACE(std::string(c.nome) + nomi[int(forma)]);
            ++id;
            admin->Execute(QStringLiteral("DELETE FROM [Righe]"));
            ViaStaffetta v = viaStaffetta(schema);
            ASSERT_TRUE(v.cn);
            const long processo = v.processo;
            struct Riprendi {   // the backend resumed however the case ends
                long p;
                ~Riprendi() { ::kill(pid_t(p), SIGCONT); }
            } riprendi{processo};
            // A single INSERT commits as one statement with its mark: held by its own text.
            v.staffetta->Al(forma == Forma::Insert ? QByteArray("VALUES ($1, 'x')") : QByteArray("COMMIT"), c.azione, [&] {
                if (c.fermo) ::kill(pid_t(processo), SIGSTOP);
            });
            QElapsedTimer t;
            ui.duranteAttesa = [&] { t.start(); };   // the user cancels at the notice's first look
            ui.attese.clear();
            EsitoSalvataggio riportato = EsitoSalvataggio::Salvato;
            QString testo;
            const auto scrivi = [&] {
                if (forma == Forma::With)
                    v.cn->Execute(QStringLiteral("WITH n AS (SELECT ?::int AS id) INSERT INTO [Righe] ([Id], [Testo]) "
                                                 "SELECT id, 'x' FROM n"),
                                  {Variant(id)});
                else if (forma == Forma::PiuIstruzioni)
                    v.cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (%1, 'x'); "
                                                 "UPDATE [Righe] SET [Testo] = 'y' WHERE [Id] = %1")
                                      .arg(id));
                else
                    v.cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, 'x')"), {Variant(id)});
            };
            try {
                if (transazione) {
                    v.cn->BeginTrans();
                    scrivi();
                    v.cn->CommitTrans();
                } else {
                    scrivi();
                }
            } catch (const DbError& e) {
                testo = e.Description();
                riportato = e.Causa() == CausaErrore::EsitoIncerto ? EsitoSalvataggio::Incerto : EsitoSalvataggio::NonSalvato;
                if (riportato == EsitoSalvataggio::NonSalvato) {
                    EXPECT_EQ(e.Causa(), CausaErrore::AttesaAnnullata);
                }
                if (v.cn->TransactionLevel() > 0) v.cn->RollbackTrans();
            }
            EXPECT_TRUE(v.staffetta->Visto());
            ASSERT_TRUE(t.isValid());
            EXPECT_LT(t.elapsed(), 3000);
            // The COMMIT is on its way: the notice never promises it is not saved.
            ASSERT_EQ(ui.attese.size(), 1);
            EXPECT_FALSE(ui.attese[0].contains(QStringLiteral("non sarà salvata"))) << ui.attese[0].toStdString();
            EXPECT_TRUE(ui.attese[0].contains(QStringLiteral("verificherà con il server se i dati risultano salvati")))
                << ui.attese[0].toStdString();
            EXPECT_FALSE(ui.attesaInCorso);
            EXPECT_EQ(v.cn->TransactionLevel(), 0);
            EXPECT_EQ(riportato, c.atteso) << testo.toStdString();
            const EsitoCommit esito = v.cn->UltimoCommit();
            EXPECT_TRUE(esito.interrotto);
            EXPECT_EQ(esito.esito, riportato);
            if (riportato != EsitoSalvataggio::NonSalvato) {
                EXPECT_FALSE(testo.contains(QStringLiteral("non è stata salvata"))) << testo.toStdString();
            }
            // The path free and the backend running again: whatever it held arrives.
            v.staffetta->Rilascia();
            ::kill(pid_t(processo), SIGCONT);
            EXPECT_FALSE(vivo(processo, 5000));
            const long stored = righe();
            if (riportato == EsitoSalvataggio::Incerto) {
                // Asked again, the server now says it, and says what it holds.
                const EsitoCommit ora = v.cn->VerificaEsito(esito);
                EXPECT_NE(ora.esito, EsitoSalvataggio::Incerto);
                EXPECT_EQ(stored, ora.esito == EsitoSalvataggio::Salvato ? 1 : 0);
            } else {
                EXPECT_EQ(stored, riportato == EsitoSalvataggio::Salvato ? 1 : 0);
            }
            // The connection is opened again for the next statement.
            ui.annullaAttesa = false;
            EXPECT_EQ(v.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), stored);
            ui.annullaAttesa = true;
            ui.duranteAttesa = nullptr;
        }
    }
}

// The transaction's number is asked with its first write, and the COMMIT carries a mark,
// so it goes in one round trip with the statements still kept: its answer held by the
// relay, or the COMMIT itself held, the outcome is still asked of the server.
TEST_P(DbServerGuasti, ACommitHeldIsStillKnownByTheNumberAskedWithTheFirstWrite) {
    Connection::SetServerNoticeMs(200);
    ScriptedUserInterface ui;
    ui.annullaAttesa = true;
    using A = ravo::test::Staffetta::Azione;
    const std::pair<A, EsitoSalvataggio> casi[] = {{A::TrattieniRisposta, EsitoSalvataggio::Salvato},
                                                   {A::Trattieni, EsitoSalvataggio::NonSalvato}};
    for (const auto& [azione, atteso] : casi) {
        SCOPED_TRACE(atteso == EsitoSalvataggio::Salvato ? "risposta trattenuta" : "COMMIT trattenuto");
        admin->Execute(QStringLiteral("DELETE FROM [Righe]"));
        ViaStaffetta v = viaStaffetta(schema);
        ASSERT_TRUE(v.cn);
        // A session's first transaction begins by finding the table of the marks.
        v.cn->BeginTrans();
        const quint64 inizio = v.cn->GiriServer();
        v.cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'x')"));
        v.cn->Accoda(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (2, 'y')"));
        EXPECT_EQ(v.cn->GiriServer(), inizio + 1);   // BEGIN, the write and its number
        v.staffetta->Al("COMMIT", azione);
        EsitoSalvataggio riportato = EsitoSalvataggio::Salvato;
        try {
            v.cn->CommitTrans();
        } catch (const DbError& e) {
            riportato = e.Causa() == CausaErrore::EsitoIncerto ? EsitoSalvataggio::Incerto : EsitoSalvataggio::NonSalvato;
            EXPECT_NO_THROW(v.cn->RollbackTrans());
        }
        // No round trip of its own for the number before the COMMIT.
        EXPECT_EQ(v.cn->GiriServer(), inizio + 2);
        EXPECT_TRUE(v.staffetta->Visto());
        const EsitoCommit esito = v.cn->UltimoCommit();
        EXPECT_TRUE(esito.interrotto);
        EXPECT_FALSE(esito.transazione.isEmpty());
        EXPECT_EQ(riportato, atteso);
        EXPECT_EQ(esito.esito, atteso);
        v.staffetta->Rilascia();
        EXPECT_FALSE(vivo(v.processo, 5000));
        EXPECT_EQ(righe(), atteso == EsitoSalvataggio::Salvato ? 2 : 0);
    }
}

// A transaction of statements kept only (a registration saved in one flight: the
// counters' lock, the writes, a condition the server checks, the mark and the COMMIT)
// goes in one round trip. Its answer held (the user cancels, or the connection is cut),
// the whole flight held on its way (the same), the backend terminated before it
// arrives: the outcome is asked by the mark, said as the server holds it, and what the
// relay held never lands after a "not saved".
TEST_P(DbServerGuasti, ATransactionInOneFlightIsKnownByItsMark) {
    Connection::SetServerNoticeMs(200);
    ScriptedUserInterface ui;
    for (const CasoMarca& c : casiMarca()) {
        SCOPED_TRACE(c.nome);
        admin->Execute(QStringLiteral("DELETE FROM [Righe]"));
        admin->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'contatori')"));
        ViaStaffetta v = viaStaffetta(schema);
        ASSERT_TRUE(v.cn);
        const auto salva = [&](int id) {
            v.cn->BeginTrans();
            try {
                v.cn->Accoda(QStringLiteral("UPDATE [Righe] SET [Testo] = [Testo] WHERE [Id] = 1"));
                v.cn->AccodaVerifica(QStringLiteral("SELECT coalesce(MAX([Id]), 0) = ? FROM [Righe] WHERE [Id] < 100"),
                                     {Variant(id - 1)},
                                     [] { throw DbError(dberr::DuplicateKey, QStringLiteral("preso")); });
                for (int riga = 0; riga < 3; ++riga)
                    v.cn->Accoda(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, 'riga')"),
                                 {Variant(id + riga * 100)});
                v.cn->Accoda(QStringLiteral("UPDATE [Righe] SET [Testo] = 'ultima' WHERE [Id] = 1"));
                v.cn->CommitTrans();
            } catch (...) {
                v.cn->RollbackTrans();
                throw;
            }
        };
        salva(2);   // the session's first: it finds the table of the marks
        const quint64 inizio = v.cn->GiriServer();
        salva(3);
        EXPECT_EQ(v.cn->GiriServer(), inizio + 1);
        EXPECT_FALSE(v.cn->UltimoCommit().gettone.isEmpty());
        EXPECT_FALSE(v.cn->UltimoCommit().interrotto);

        const EsitoSalvataggio riportato = conGuasto(v, ui, c, "COMMIT", [&] { salva(4); }).esito;
        // The server holds what was said, once.
        const long stored = riportato == EsitoSalvataggio::Salvato ? 10 : 7;
        EXPECT_EQ(righe(), stored);
        EXPECT_EQ(admin->Scalar(QStringLiteral("SELECT count(*) FROM [Righe] WHERE [Id] % 100 = 4")).toLong(),
                  riportato == EsitoSalvataggio::Salvato ? 3 : 0);
        // The session goes on, on a new connection (which finds the table of the marks
        // again): then a registration in one flight.
        const int prossima = riportato == EsitoSalvataggio::Salvato ? 5 : 4;
        salva(prossima);
        salva(prossima + 1);
        const quint64 dopo = v.cn->GiriServer();
        salva(prossima + 2);
        EXPECT_EQ(v.cn->GiriServer(), dopo + 1);
        EXPECT_EQ(righe(), stored + 9);
    }
}

// A write outside a transaction goes with its mark, as one statement that commits, in
// one round trip. Its answer held (the user cancels, or the connection is cut), the write
// held on its way (the same), the backend terminated before it arrives: the outcome is
// asked by the mark, said as the server holds it, with the write's own count when it
// was stored, and what the relay held never lands after a "not saved".
TEST_P(DbServerGuasti, ASingleWriteInOneRoundTripIsKnownByItsMark) {
    Connection::SetServerNoticeMs(200);
    ScriptedUserInterface ui;
    const QString scrivi =
        QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) SELECT [Id] + ?, 'copia' FROM [Righe] WHERE [Id] <= 2");
    for (const CasoMarca& c : casiMarca()) {
        SCOPED_TRACE(c.nome);
        admin->Execute(QStringLiteral("DELETE FROM [Righe]"));
        admin->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'a'), (2, 'b')"));
        ViaStaffetta v = viaStaffetta(schema);
        ASSERT_TRUE(v.cn);
        // The first write of a session finds the table of the marks; the next ones make
        // one round trip each, and count their rows.
        EXPECT_EQ(v.cn->Execute(QStringLiteral("UPDATE [Righe] SET [Testo] = 'x' WHERE [Id] = 3")), 0);
        const quint64 inizio = v.cn->GiriServer();
        EXPECT_EQ(v.cn->Execute(QStringLiteral("UPDATE [Righe] SET [Testo] = [Testo] WHERE [Id] <= ?"), {Variant(2)}), 2);
        EXPECT_EQ(v.cn->GiriServer(), inizio + 1);
        EXPECT_TRUE(v.cn->UltimoCommit().transazione.isEmpty());
        EXPECT_FALSE(v.cn->UltimoCommit().gettone.isEmpty());

        long contate = -1;
        const EsitoSalvataggio riportato =
            conGuasto(v, ui, c, "'copia'", [&] { contate = v.cn->Execute(scrivi, {Variant(10)}); }).esito;
        if (riportato == EsitoSalvataggio::Salvato) {
            EXPECT_EQ(contate, 2);
        }
        // The server holds what was said.
        EXPECT_EQ(righe(), riportato == EsitoSalvataggio::Salvato ? 4 : 2);
        // The session goes on, on a new connection, a round trip a write.
        EXPECT_EQ(v.cn->Execute(QStringLiteral("UPDATE [Righe] SET [Testo] = 'y' WHERE [Id] <= ?"), {Variant(2)}), 2);
        const quint64 dopo = v.cn->GiriServer();
        EXPECT_EQ(v.cn->Execute(QStringLiteral("UPDATE [Righe] SET [Testo] = 'z' WHERE [Id] <= ?"), {Variant(2)}), 2);
        EXPECT_EQ(v.cn->GiriServer(), dopo + 1);
    }
}

// The count a stored write whose answer was lost returns is the server's, whatever the
// form of the write: a row that conflicts and is not inserted, rows of VALUES, texts
// whose quotes look like more rows or like none.
TEST_P(DbServerGuasti, TheCountOfAWriteWhoseAnswerWasLostIsTheServers) {
    Connection::SetServerNoticeMs(200);
    ScriptedUserInterface ui;
    ui.annullaAttesa = true;
    struct Forma {
        const char* testo;
        long righe;
    };
    const Forma forme[] = {
        {"INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'uno') ON CONFLICT DO NOTHING", 0},
        {"INSERT INTO [Righe] ([Id], [Testo]) VALUES (11, 'a''), (b'), (12, 'c')", 2},
        {"INSERT INTO [Righe] ([Id], [Testo]) VALUES (13, 'VALUES (1), (2)')", 1},
        {"INSERT INTO [Righe] ([Id], [Testo]) SELECT [Id] + 20, 'x' FROM [Righe] WHERE [Id] <= 2", 2},
        {"DELETE FROM [Righe] WHERE [Id] > 2", 0},
    };
    for (const Forma& f : forme) {
        SCOPED_TRACE(f.testo);
        admin->Execute(QStringLiteral("DELETE FROM [Righe]"));
        admin->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'a'), (2, 'b')"));
        ViaStaffetta v = viaStaffetta(schema);
        ASSERT_TRUE(v.cn);
        EXPECT_EQ(v.cn->Execute(QStringLiteral("UPDATE [Righe] SET [Testo] = [Testo] WHERE [Id] = 0")), 0);
        const long prima = righe();
        v.staffetta->Al("\"righe\"", ravo::test::Staffetta::Azione::TrattieniRisposta);
        long contate = -1;
        EXPECT_NO_THROW(contate = v.cn->Execute(QString::fromUtf8(f.testo)));
        EXPECT_TRUE(v.staffetta->Visto());
        EXPECT_TRUE(v.cn->UltimoCommit().interrotto);
        EXPECT_EQ(contate, f.righe);
        v.staffetta->Rilascia();
        EXPECT_FALSE(vivo(v.processo, 5000));
        EXPECT_EQ(std::abs(righe() - prima), f.righe);
    }
}

// The marks do not pile up: those whose answer came go with a later write, a hundred at
// a time, and those a lost session left go when a day old, at the next session's first
// write. A duplicate key is the write's own error, and leaves no mark.
TEST_P(DbServerGuasti, TheMarksOfSingleWritesStaySmall) {
    const QString marchi = QStringLiteral("SELECT count(*) FROM ravo_esiti_commit");
    for (int i = 1; i <= 350; ++i) inserisci(i);
    EXPECT_EQ(righe(), 350);
    const long dopoScritture = admin->Scalar(marchi).toLong();
    EXPECT_GE(dopoScritture, 1);
    EXPECT_LE(dopoScritture, 101);
    long errore = 0;
    try {
        inserisci(1);
    } catch (const DbError& e) {
        errore = e.Number();
    }
    EXPECT_EQ(errore, dberr::DuplicateKey);
    EXPECT_EQ(admin->Scalar(marchi).toLong(), dopoScritture);
    EXPECT_EQ(righe(), 350);
    // The table is the layer's own: no caller lists it among the company's tables.
    cn->InvalidateCatalog();
    EXPECT_FALSE(cn->catalog().tableNames().contains(QStringLiteral("ravo_esiti_commit"), Qt::CaseInsensitive));

    admin->Execute(QStringLiteral("INSERT INTO ravo_esiti_commit (gettone, righe, creato) VALUES "
                                  "('00000000-0000-0000-0000-000000000001', 1, now() - interval '25 hours'), "
                                  "('00000000-0000-0000-0000-000000000002', 1, now() - interval '1 hour')"));
    auto altra = openSecond();
    altra->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1000, 'x')"));
    EXPECT_EQ(admin->Scalar(QStringLiteral("SELECT count(*) FROM ravo_esiti_commit WHERE gettone IN "
                                           "('00000000-0000-0000-0000-000000000001', "
                                           "'00000000-0000-0000-0000-000000000002')"))
                  .toLong(),
              1);
    altra->Close();
}

// Two workstations whose first writes meet a company without the table of the marks:
// one makes it, the other finds it made, and every write of both is stored once, in
// one round trip each after the first.
TEST_P(DbServerGuasti, TwoWorkstationsMakeTheTableOfTheMarksOnce) {
    std::atomic<int> pronte{0};
    std::vector<std::string> errori(2);
    std::vector<quint64> giri(2, 0);
    const auto postazione = [&](int n) {
        try {
            auto c = openSecond();
            ++pronte;
            QElapsedTimer t;
            t.start();
            while (pronte < 2 && t.elapsed() < 5000) std::this_thread::yield();
            c->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, 'prima')"), {Variant(n * 1000)});
            const quint64 prima = c->GiriServer();
            for (int i = 1; i <= 50; ++i)
                c->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, 'x')"), {Variant(n * 1000 + i)});
            giri[size_t(n)] = c->GiriServer() - prima;
            c->Close();
        } catch (const DbError& e) {
            errori[size_t(n)] = e.Description().toStdString();
        }
    };
    std::thread a(postazione, 0), b(postazione, 1);
    a.join();
    b.join();
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(errori[size_t(n)], "");
        EXPECT_EQ(giri[size_t(n)], 50u);
    }
    EXPECT_EQ(righe(), 102);
    EXPECT_EQ(admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'ravo_esiti_commit' AND "
                                           "relnamespace = to_regnamespace(current_schema())"))
                  .toLong(),
              1);
}

// A session whose first write meets another session making the table of the marks
// (the other's CREATE not yet committed): its own CREATE waits, then fails on the
// name the other took; the table is there, and it writes in one round trip each,
// not in two for the rest of its life.
TEST_P(DbServerGuasti, ASessionThatMeetsTheTableOfTheMarksBeingMadeUsesIt) {
    admin->Execute(QStringLiteral("DELETE FROM [Righe]"));
    admin->Execute(QStringLiteral("DROP TABLE IF EXISTS ravo_esiti_commit"));
    auto c = openSecond();
    admin->BeginTrans();
    admin->Execute(QStringLiteral("CREATE TABLE ravo_esiti_commit (gettone uuid PRIMARY KEY, righe bigint NOT NULL, "
                                  "creato timestamptz NOT NULL DEFAULT now())"));
    std::string errore;
    quint64 giri = 0;
    std::atomic<bool> partita{false};
    std::thread postazione([&] {
        try {
            partita = true;
            c->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (0, 'prima')"));
            const quint64 prima = c->GiriServer();
            for (int i = 1; i <= 20; ++i)
                c->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, 'x')"), {Variant(i)});
            giri = c->GiriServer() - prima;
        } catch (const DbError& e) {
            errore = e.Description().toStdString();
        }
    });
    QElapsedTimer t;
    t.start();
    while (!partita && t.elapsed() < 5000) std::this_thread::yield();
    // The other session is inside its CREATE, waiting for this transaction.
    bool inAttesa = false;
    while (!inAttesa && t.elapsed() < 4000) {
        inAttesa = openSecond()->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                       "'Lock' AND query LIKE 'CREATE TABLE%ravo_esiti_commit%'"))
                       .toLong() > 0;
        if (!inAttesa) QThread::msleep(20);
    }
    admin->CommitTrans();
    postazione.join();
    EXPECT_TRUE(inAttesa) << "the session's CREATE was seen waiting";
    EXPECT_EQ(errore, "");
    EXPECT_EQ(giri, 20u);
    EXPECT_EQ(righe(), 21);
    c->Close();
}

// Two workstations whose first writes come while the name of the table of the marks is
// held by a transaction not yet ended (another session's CREATE): both are held inside
// their own CREATE, seen waiting. The other rolls back; the first of the two makes the
// table, the second's CREATE is held until that one commits and then finds the table made.
// Both write every row, in one round trip each after the first, and the table is there once.
TEST_P(DbServerGuasti, TwoWorkstationsHeldInTheirCreateMakeTheTableOfTheMarksOnce) {
    admin->Execute(QStringLiteral("DELETE FROM [Righe]"));
    admin->Execute(QStringLiteral("DROP TABLE IF EXISTS ravo_esiti_commit"));
    auto a = openSecond(), b = openSecond();
    admin->BeginTrans();
    admin->Execute(QStringLiteral("CREATE TABLE ravo_esiti_commit (gettone uuid PRIMARY KEY, righe bigint NOT NULL, "
                                  "creato timestamptz NOT NULL DEFAULT now())"));
    std::vector<std::string> errori(2);
    std::vector<quint64> giri(2, 0);
    const auto postazione = [&](ConnectionPtr c, int n) {
        try {
            c->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, 'prima')"), {Variant(n * 1000)});
            const quint64 prima = c->GiriServer();
            for (int i = 1; i <= 20; ++i)
                c->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, 'x')"), {Variant(n * 1000 + i)});
            giri[size_t(n)] = c->GiriServer() - prima;
        } catch (const DbError& e) {
            errori[size_t(n)] = e.Description().toStdString();
        }
    };
    std::thread ta(postazione, a, 0), tb(postazione, b, 1);
    const auto inAttesa = [this] {
        return openSecond()
            ->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND query "
                                    "LIKE 'CREATE TABLE%ravo_esiti_commit%'"))
            .toLong();
    };
    QElapsedTimer t;
    t.start();
    long attese = 0;
    while ((attese = inAttesa()) < 2 && t.elapsed() < 5000) QThread::msleep(20);
    admin->RollbackTrans();
    ta.join();
    tb.join();
    EXPECT_EQ(attese, 2) << "both CREATEs seen held";
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(errori[size_t(n)], "");
        EXPECT_EQ(giri[size_t(n)], 20u);
    }
    EXPECT_EQ(righe(), 42);
    EXPECT_EQ(admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'ravo_esiti_commit' AND "
                                           "relnamespace = to_regnamespace(current_schema())"))
                  .toLong(),
              1);
    a->Close();
    b->Close();
}

// The outcome of a transaction still open is asked by its number: the process that
// runs it is ended first, so that no COMMIT of it comes later; the process the number
// names is ended only when it runs that transaction, never another's that took the
// number since.
TEST_P(DbServerGuasti, TheProcessEndedForAnOutcomeIsTheOneRunningTheTransaction) {
    auto a = openSecond(), b = openSecond();
    a->BeginTrans();
    a->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'aperta')"));
    const QByteArray numero = a->Scalar(QStringLiteral("SELECT pg_current_xact_id()::text")).toString().toLatin1();
    const int processoA = int(a->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLong());
    const int processoB = int(b->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLong());
    const auto vivo = [&](int pid) {
        return admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {Variant(pid)}).toLong() == 1;
    };
    ASSERT_TRUE(vivo(processoA) && vivo(processoB));
    // Asked as if B's number had been the process of A's transaction.
    EsitoCommit e{EsitoSalvataggio::Incerto, true, numero, processoB, {}, {}, {}};
    EXPECT_EQ(cn->VerificaEsito(e).esito, EsitoSalvataggio::Incerto) << "still open, its process not ended";
    EXPECT_TRUE(vivo(processoB)) << "another session's process left alone";
    EXPECT_TRUE(vivo(processoA));
    e.processo = processoA;
    EXPECT_EQ(cn->VerificaEsito(e).esito, EsitoSalvataggio::NonSalvato);
    EXPECT_FALSE(vivo(processoA));
    EXPECT_EQ(righe(), 0);
    b->Close();
}

// After a streamed read (rows taken one by one), the next write outside a transaction
// still reads its count whole, and so does a read sent in a pipeline.
TEST_P(DbServerGuasti, ASingleWriteAfterAStreamedReadCountsItsRows) {
    for (int i = 1; i <= 3; ++i) inserisci(i);
    const QString aggiorna = QStringLiteral("UPDATE [Righe] SET [Testo] = ? WHERE [Id] <= ?");
    EXPECT_EQ(cn->Execute(aggiorna, {Variant(QStringLiteral("a")), Variant(3)}), 3);
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        {
            Recordset rs;
            rs.Open(QStringLiteral("SELECT [Id] FROM [Righe] ORDER BY [Id]"), cn, CursorType::ForwardOnly);
            int lette = 0;
            for (; !rs.Eof(); rs.MoveNext()) ++lette;
            EXPECT_EQ(lette, 3);
        }
        EXPECT_EQ(cn->Execute(aggiorna, {Variant(QStringLiteral("b")), Variant(2)}), 2);
    }
    {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT [Id] FROM [Righe] ORDER BY [Id]"), cn, CursorType::ForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {}
    }
    cn->BeginTrans();
    long lette = -1;
    cn->Accoda(QStringLiteral("SELECT [Id] FROM [Righe] WHERE [Id] >= ?"), {Variant(1)}, [&](long n) { lette = n; });
    cn->Sincronizza();
    cn->CommitTrans();
    EXPECT_EQ(lette, 3);
}

// A single write commits as it ends: a check the server makes at the commit (a key
// checked at the end of the transaction) fails it, and it is never reported done.
TEST_P(DbServerGuasti, ASingleWriteWhoseCommitFailsIsNotSaved) {
    cn->Execute(QStringLiteral("CREATE TABLE \"Differite\" (\"Id\" integer, CONSTRAINT \"DifferiteId\" UNIQUE (\"Id\") "
                               "DEFERRABLE INITIALLY DEFERRED)"));
    const QString scrivi = QStringLiteral("INSERT INTO \"Differite\" (\"Id\") VALUES (?)");
    EXPECT_EQ(cn->Execute(scrivi, {Variant(1)}), 1);
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        long errore = 0;
        try {
            cn->Execute(scrivi, {Variant(1)});
        } catch (const DbError& e) {
            errore = e.Number();
        }
        EXPECT_EQ(errore, dberr::DuplicateKey);
        EXPECT_EQ(cn->UltimoCommit().esito, EsitoSalvataggio::NonSalvato);
        EXPECT_EQ(admin->Scalar(QStringLiteral("SELECT count(*) FROM \"Differite\"")).toLong(), 1);
    }
    // The connection goes on as before.
    EXPECT_EQ(cn->Execute(scrivi, {Variant(2)}), 1);
    EXPECT_EQ(admin->Scalar(QStringLiteral("SELECT count(*) FROM \"Differite\"")).toLong(), 2);
}

// A server that accepts and never answers (the path stopped): the cancel itself
// cannot reach it, and the program is back within 3 s of Annulla all the same; a
// COMMIT sent meanwhile is unknown, never "not saved", and is stored once the path
// runs again.
TEST_P(DbServerGuasti, ACancelWithTheServerUnreachableIsBackWithinThreeSeconds) {
    Connection::SetServerNoticeMs(200);
    ScriptedUserInterface ui;
    ui.annullaAttesa = true;
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        admin->Execute(QStringLiteral("DELETE FROM [Righe]"));
        ViaStaffetta v = viaStaffetta(schema);
        ASSERT_TRUE(v.cn);
        QElapsedTimer t;
        ui.duranteAttesa = [&] { t.start(); };
        CausaErrore causa = CausaErrore::Nessuna;
        try {
            if (commit) {
                v.cn->BeginTrans();
                v.cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (1, 'x')"));
                v.staffetta->Al("COMMIT", ravo::test::Staffetta::Azione::Chiama, [&] { v.staffetta->Muta(); });
                v.cn->CommitTrans();
            } else {
                v.staffetta->Muta();
                v.cn->Scalar(QStringLiteral("SELECT 1"));
            }
        } catch (const DbError& e) {
            causa = e.Causa();
        }
        ASSERT_TRUE(t.isValid());
        EXPECT_LT(t.elapsed(), 3000);
        EXPECT_EQ(causa, commit ? CausaErrore::EsitoIncerto : CausaErrore::AttesaAnnullata);
        EXPECT_EQ(v.cn->TransactionLevel(), 0);
        EXPECT_FALSE(ui.attesaInCorso);
        if (commit) {
            // What the relay held goes on: the server stores it, and says so when asked.
            v.staffetta->Rilascia();
            EXPECT_FALSE(vivo(v.processo, 5000));
            EXPECT_EQ(righe(), 1);
            EXPECT_EQ(v.cn->VerificaEsito(v.cn->UltimoCommit()).esito, EsitoSalvataggio::Salvato);
        }
        ui.duranteAttesa = nullptr;
    }
}

// The session's work tables go with a terminated backend: a run that reads them, or
// makes them again only when missing, is told the connection was lost; one that
// drops or makes them anew goes on.
TEST_P(DbServerGuasti, WorkTablesLostWithTheConnectionAreNeverReadEmpty) {
    const QString crea = QStringLiteral("CREATE TEMP TABLE [Lavoro Prova] ([Id] integer)");
    struct Caso {
        const char* nome;
        std::function<void()> passo;
        bool perdita;   // the step is told of the loss
    };
    const std::vector<Caso> casi = {
        {"lettura", [&] { cn->Scalar(QStringLiteral("SELECT count(*) FROM [Lavoro Prova]")); }, true},
        {"creata se manca", [&] { cn->Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS [lavoro prova] ([Id] integer)")); }, true},
        {"cercata per nome", [&] { cn->VerificaTemporanea(QStringLiteral("Lavoro Prova")); }, true},
        {"in transazione", [&] {
             cn->BeginTrans();
             try {
                 cn->Execute(QStringLiteral("INSERT INTO [Righe] SELECT [Id], 'x' FROM [Lavoro Prova]"));
             } catch (...) {
                 cn->RollbackTrans();
                 throw;
             }
             cn->CommitTrans();
         }, true},
        {"eliminata", [&] { cn->Execute(QStringLiteral("DROP TABLE IF EXISTS [Lavoro Prova]")); }, false},
        {"creata di nuovo", [&] { cn->Execute(crea); }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute(QStringLiteral("DROP TABLE IF EXISTS [Lavoro Prova]"));
        cn->Execute(crea);
        cn->Execute(QStringLiteral("INSERT INTO [Lavoro Prova] ([Id]) VALUES (1), (2)"));
        termina(pid(cn));
        if (HasFatalFailure()) return;
        QString testo;
        CausaErrore causa = CausaErrore::Nessuna;
        try {
            c.passo();
        } catch (const DbError& e) {
            causa = e.Causa();
            testo = e.Description();
        }
        EXPECT_EQ(causa, c.perdita ? CausaErrore::ConnessionePersa : CausaErrore::Nessuna) << testo.toStdString();
        if (c.perdita) {
            EXPECT_TRUE(testo.startsWith(FraseCausa(CausaErrore::ConnessionePersa))) << testo.toStdString();
        }
        EXPECT_EQ(cn->TransactionLevel(), 0);
        // Told until the table is made again by name: a run that makes it only when
        // missing is told again; made by name, the next run goes on from empty.
        if (c.perdita) {
            CausaErrore ancora = CausaErrore::Nessuna;
            try {
                cn->Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS [Lavoro Prova] ([Id] integer)"));
            } catch (const DbError& e) {
                ancora = e.Causa();
            }
            EXPECT_EQ(ancora, CausaErrore::ConnessionePersa);
            cn->Execute(crea);
        } else {
            cn->Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS [Lavoro Prova] ([Id] integer)"));
        }
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Lavoro Prova]")).toLong(), 0);
    }
    EXPECT_EQ(righe(), 0);
    // A session that had no work table is opened again without a word.
    cn->Execute(QStringLiteral("DROP TABLE [Lavoro Prova]"));
    termina(pid(cn));
    if (HasFatalFailure()) return;
    inserisci(1);
    EXPECT_EQ(righe(), 1);
}

// Two work tables lost with a terminated backend: every later statement that names
// either is told, every time, in the program's words and never with the server's
// "does not exist"; a run's look-up by name is told too. Each stays lost until it is
// made again or dropped by name, and only that one is no longer lost.
TEST_P(DbServerGuasti, TwoWorkTablesLostAreToldAtEveryStatementUntilMadeAgain) {
    const QString creaA = QStringLiteral("CREATE TEMP TABLE [Lavoro A] ([Id] integer)");
    cn->Execute(creaA);
    cn->Execute(QStringLiteral("CREATE TEMP TABLE [Lavoro B] ([Id] integer, [Testo] text)"));
    cn->Execute(QStringLiteral("INSERT INTO [Lavoro A] ([Id]) VALUES (1), (2)"));
    cn->Execute(QStringLiteral("INSERT INTO [Lavoro B] ([Id], [Testo]) VALUES (1, 'x')"));
    termina(pid(cn));
    if (HasFatalFailure()) return;
    // The cause shown, or Nessuna when the step ran.
    const auto causa = [&](const std::function<void()>& passo) {
        try {
            passo();
        } catch (const DbError& e) {
            EXPECT_FALSE(e.Description().contains(QStringLiteral("does not exist"))) << e.Description().toStdString();
            if (e.Causa() == CausaErrore::ConnessionePersa) {
                EXPECT_TRUE(e.Description().startsWith(FraseCausa(CausaErrore::ConnessionePersa)))
                    << e.Description().toStdString();
            }
            return e.Causa();
        }
        return CausaErrore::Nessuna;
    };
    const auto conta = [&](const char* tabella) {
        return cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(QLatin1String(tabella))).toLong();
    };
    struct Passo {
        const char* nome;
        std::function<void()> passo;
        bool suA, suB;
    };
    const std::vector<Passo> passi = {
        {"lettura di A", [&] { conta("Lavoro A"); }, true, false},
        {"scrittura in B", [&] { cn->Execute(QStringLiteral("INSERT INTO [Lavoro B] ([Id]) VALUES (3)")); }, false,
         true},
        {"modifica di A", [&] { cn->Execute(QStringLiteral("UPDATE [lavoro a] SET [Id] = 5")); }, true, false},
        {"lettura di entrambe",
         [&] {
             cn->Scalar(QStringLiteral(
                 "SELECT count(*) FROM [Lavoro A] JOIN [Lavoro B] ON [Lavoro A].[Id] = [Lavoro B].[Id]"));
         },
         true, true},
        {"B creata se manca",
         [&] {
             cn->Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS [Lavoro B] ([Id] integer, [Testo] text)"));
         },
         false, true},
        {"A in transazione",
         [&] {
             cn->BeginTrans();
             try {
                 cn->Execute(QStringLiteral("INSERT INTO [Righe] SELECT [Id], 'x' FROM [Lavoro A]"));
             } catch (...) {
                 cn->RollbackTrans();
                 throw;
             }
             cn->CommitTrans();
         },
         true, false},
    };
    const auto giro = [&](bool persaA, bool persaB) {
        for (const Passo& p : passi) {
            SCOPED_TRACE(p.nome);
            const bool persa = (p.suA && persaA) || (p.suB && persaB);
            if (!persa) continue;
            EXPECT_EQ(causa(p.passo), CausaErrore::ConnessionePersa);
            EXPECT_EQ(cn->TransactionLevel(), 0);
        }
    };
    // Every time, not once.
    for (int volta = 0; volta < 3; ++volta) {
        SCOPED_TRACE(volta);
        giro(true, true);
    }
    // The look-up of a run that makes its table when missing is told; the run started
    // over finds it missing, and is told at every statement until it makes it again.
    EXPECT_EQ(causa([&] { cn->VerificaTemporanea(QStringLiteral("[Lavoro A]")); }), CausaErrore::ConnessionePersa);
    EXPECT_EQ(causa([&] { cn->VerificaTemporanea(QStringLiteral("Lavoro A")); }), CausaErrore::Nessuna);
    giro(true, true);
    EXPECT_EQ(causa([&] { cn->VerificaTemporanea(QStringLiteral("Lavoro B")); }), CausaErrore::ConnessionePersa);

    // A made again by name: it reads empty, and B is still lost.
    cn->Execute(creaA);
    EXPECT_EQ(conta("Lavoro A"), 0);
    EXPECT_EQ(causa([&] { cn->VerificaTemporanea(QStringLiteral("Lavoro A")); }), CausaErrore::Nessuna);
    giro(false, true);
    // B dropped by name: no longer lost, and simply missing.
    cn->Execute(QStringLiteral("DROP TABLE IF EXISTS [Lavoro B]"));
    EXPECT_EQ(causa([&] { cn->VerificaTemporanea(QStringLiteral("Lavoro B")); }), CausaErrore::Nessuna);
    CausaErrore mancante = CausaErrore::ConnessionePersa;
    try {
        conta("Lavoro B");
    } catch (const DbError& e) {
        mancante = e.Causa();
    }
    EXPECT_NE(mancante, CausaErrore::ConnessionePersa);
    EXPECT_EQ(righe(), 0);
    cn->Execute(QStringLiteral("DROP TABLE [Lavoro A]"));
}

} // namespace test_server_faults
