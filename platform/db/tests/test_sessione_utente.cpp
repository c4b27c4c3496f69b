// A text a user types runs in a session of its own and acts on the company's data and
// nothing else. A sweep of the engines' statement kinds (with and without EXPLAIN, alone
// and after another statement) runs each through the window's path (its own session,
// the trial rolled back, then the run committed) and as a report's source (a read-only
// scope on the program's connection), then the program's own work is held to a run
// without the text: a registration saved on the program's connection and read back there
// and by another session, the program's settings and a new session's settings, no lock,
// listen or cursor left. Each text either leaves all of that as it was or is refused in
// Italian. Beside it the named cases: the two-argument tokenizer, the server's files,
// programs and stored settings, the role the window runs as.
#include "DbTestFixture.h"
#include "db/IstruzioniUtente.h"
#include "db/ReadOnlyScope.h"
#include "db/ResultSet.h"
#include "ui/ScriptedUserInterface.h"
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <iostream>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace sessione_utente {

class DbSessioneUtente : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        createTable(QStringLiteral("Prova"), {{QStringLiteral("a"), QStringLiteral("LONG"), true},
                                              {QStringLiteral("b"), QStringLiteral("TEXT(20)")}});
        createTable(QStringLiteral("Registrazioni"), {{QStringLiteral("n"), QStringLiteral("LONG"), true},
                                                      {QStringLiteral("t"), QStringLiteral("TEXT(20)")}});
        for (int i = 1; i <= 3; ++i)
            cn->Execute(QStringLiteral("INSERT INTO [Prova] VALUES (?, 'x')"), {Variant(qint32(i))});
        programma = cn;
    }
    void TearDown() override {
        if (pg() && cn && cn->IsOpen()) {
            for (const QString& r : ruoli) {
                try {
                    cn->Execute(QStringLiteral("DROP OWNED BY \"%1\"").arg(r));
                    cn->Execute(QStringLiteral("DROP ROLE \"%1\"").arg(r));
                } catch (const RuntimeError&) {
                }
            }
        }
        if (programma && programma != cn) programma->Close();
        DbTest::TearDown();
    }
    bool pg() const { return GetParam() == Kind::PostgreSQL; }

    // The company's role for commands, as the schema tool makes it, for a superuser.
    void ruoloComandi() { ruoli << CreaRuoloComandi(*cn); }
    // The program registered with an ordinary role: the company's tables and nothing else.
    void ruoloOrdinario() {
        const QString r = QStringLiteral("ravo_prova_%1").arg(QRandomGenerator::global()->generate() % 1000000000u);
        const QString parola = QStringLiteral("p%1").arg(QRandomGenerator::global()->generate64());
        cn->Execute(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(r, parola));
        ruoli << r;
        cn->Execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO \"%2\"").arg(schema, r));
        cn->Execute(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA %1 TO \"%2\"").arg(schema, r));
        ServerParams p = testDatabase();
        p.user = r;
        p.password = parola;
        programma = Connection::OpenServer(p);
        programma->Execute(QStringLiteral("SET search_path TO %1, public").arg(schema));
    }

    // A new session on the company, as another workstation opens it.
    ConnectionPtr nuovaSessione() {
        if (!pg()) return Connection::OpenFile(path);
        ServerParams p = testDatabase();
        ConnectionPtr s = Connection::OpenServer(p);
        s->Execute(QStringLiteral("SET search_path TO %1, public").arg(schema));
        return s;
    }

    // What a connection is set to, as one text.
    static QString impostazioni(Connection& c) {
        if (c.kind() == Kind::PostgreSQL)
            return c
                .Scalar(QStringLiteral("SELECT string_agg(name || '=' || coalesce(setting, ''), ' ' ORDER BY name) || ' ' "
                                       "|| current_user || ' ' || session_user FROM pg_settings WHERE name NOT LIKE '%.%' "
                                       "AND name NOT IN ('application_name', 'search_path')"))
                .toString();
        QStringList out;
        for (const char* p : {"secure_delete", "query_only", "synchronous", "foreign_keys", "journal_mode", "cache_size",
                              "temp_store", "busy_timeout", "recursive_triggers", "trusted_schema", "writable_schema"})
            out << QString::fromLatin1(p) + QLatin1Char('=') + c.Scalar(QStringLiteral("PRAGMA ") + QString::fromLatin1(p)).toString();
        out << QStringLiteral("like=") + c.Scalar(QStringLiteral("SELECT 'a' LIKE 'A'")).toString();
        out << QStringLiteral("temporanei=") +
                   c.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE name NOT LIKE 'sqlite_%'")).toString();
        return out.join(QLatin1Char(' '));
    }

    // The program's own work after a text: a registration saved on its connection, read
    // back there and by another session; the settings; what the server keeps for a
    // session beyond it. One text, equal to a run without the text.
    QString lavoroDelProgramma() {
        const qint32 n = ++m_numero;
        programma->Execute(QStringLiteral("INSERT INTO [Registrazioni] ([n], [t]) VALUES (?, 'programma')"), {Variant(n)});
        QStringList out;
        out << QStringLiteral("qui=") +
                   programma->Scalar(QStringLiteral("SELECT count(*) FROM [Registrazioni] WHERE [n] = ?"), {Variant(n)}).toString();
        const ConnectionPtr altra = nuovaSessione();
        out << QStringLiteral("altrove=") +
                   altra->Scalar(QStringLiteral("SELECT count(*) FROM [Registrazioni] WHERE [n] = ?"), {Variant(n)}).toString();
        out << QStringLiteral("nuova: ") + impostazioni(*altra);
        out << QStringLiteral("programma: ") + impostazioni(*programma);
        if (pg()) {
            out << QStringLiteral("avvisi=") +
                       altra->Scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
                                                    "(SELECT oid FROM pg_database WHERE datname = current_database())"))
                           .toString();
            out << QStringLiteral("ascolti=") +
                       programma->Scalar(QStringLiteral("SELECT count(*) FROM pg_listening_channels()")).toString();
            out << QStringLiteral("cursori=") + programma->Scalar(QStringLiteral("SELECT count(*) FROM pg_cursors")).toString();
        }
        altra->Close();
        programma->Execute(QStringLiteral("DELETE FROM [Registrazioni] WHERE [n] = ?"), {Variant(n)});
        return out.join(QLatin1Char('\n'));
    }

    // The window's path: the trial rolled back in a session of its own, then the run
    // committed in another. The error of the first run that failed (0 when none).
    long comeLaFinestra(const QString& testo, QString* errore, int limiteMs = 20000) {
        return errorNumber(
            [&] {
                for (const bool conferma : {false, true}) {
                    const ConnectionPtr s = ApriSessioneUtente(*programma, limiteMs);
                    try {
                        s->BeginTrans();
                        EseguiIstruzioniUtente(*s, testo);
                        if (conferma) s->CommitTrans();
                        else s->RollbackTrans();
                    } catch (...) {
                        if (s->IsOpen() && s->TransactionLevel() > 0) s->RollbackTrans();
                        s->Close();
                        throw;
                    }
                    s->Close();
                }
            },
            errore);
    }
    // A report's source: read-only, on the program's connection.
    long comeUnaFonte(const QString& testo, QString* errore) {
        return errorNumber(
            [&] {
                ReadOnlyScope scope(programma, 20000);
                programma->Execute(testo);
            },
            errore);
    }

    ConnectionPtr programma;
    QStringList ruoli;

private:
    qint32 m_numero = 1000;
};
RAVO_DB_BOTH_KINDS(DbSessioneUtente);

// The statement kinds of each engine's grammar; `%R` is the table the program saves its
// registrations in, which a temporary object may be named like, `%P` a company table.
const char* const kIstruzioniFile[] = {
    "SELECT count(*) FROM %P",
    "SELECT * FROM %R",
    "INSERT INTO %P ([a], [b]) VALUES (50, 'utente')",
    "REPLACE INTO %P ([a], [b]) VALUES (51, 'r')",
    "UPDATE %P SET [b] = 'utente' WHERE [a] = 1",
    "DELETE FROM %P WHERE [a] = 3",
    "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 10) SELECT sum(x) FROM r",
    "CREATE TABLE [Nuova] ([c] INTEGER)",
    "CREATE INDEX [ix_prova_b] ON %P ([b])",
    "CREATE VIEW [Vista] AS SELECT [a] FROM %P",
    "CREATE TRIGGER [tr_prova] AFTER UPDATE ON %P BEGIN SELECT 1; END",
    "ALTER TABLE %P ADD COLUMN [c] INTEGER",
    "ALTER TABLE [Nuova] RENAME COLUMN [c] TO [d]",
    "DROP INDEX IF EXISTS [nessuno]",
    "ANALYZE",
    "REINDEX",
    "VACUUM",
    "CREATE TEMP TABLE %R ([n] INTEGER, [t] TEXT)",
    "CREATE TEMPORARY VIEW %R AS SELECT 1 AS [n], 'x' AS [t]",
    "CREATE TEMP TRIGGER [tt] AFTER INSERT ON %R BEGIN DELETE FROM %R; END",
    "CREATE TEMP TABLE [t1] AS SELECT 1",
    "CREATE INDEX temp.[ix] ON %R ([n])",
    "CREATE VIRTUAL TABLE temp.[v] USING fts3(a, tokenize=simple)",
    "CREATE VIRTUAL TABLE [v] USING fts4(a)",
    "SELECT * FROM dbstat",
    "SELECT hex(fts3_tokenizer('simple'))",
    "SELECT hex(fts3_tokenizer('x', x'4141414141414141'))",
    "SELECT load_extension('nessuna')",
    "SELECT sqlite_log(1, 'x')",
    "SELECT snippet(1)",
    "SELECT json_extract('{\"a\":1}', '$.a'), * FROM json_each('[1,2]')",
    "ATTACH ':memory:' AS altro",
    "DETACH temp",
    "PRAGMA temp_store = FILE",
    "PRAGMA table_info(%P)",
    "BEGIN",
    "COMMIT",
    "SAVEPOINT s",
    "RELEASE s",
    "ROLLBACK",
};

const char* const kIstruzioniServer[] = {
    "SELECT count(*) FROM %P",
    "SELECT * FROM %R",
    "INSERT INTO %P ([a], [b]) VALUES (50, 'utente')",
    "UPDATE %P SET [b] = 'utente' WHERE [a] = 1",
    "DELETE FROM %P WHERE [a] = 3",
    "MERGE INTO %P p USING (SELECT 2 AS a) s ON p.a = s.a WHEN MATCHED THEN UPDATE SET b = 'm'",
    "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 10) SELECT sum(x) FROM r",
    "CREATE TABLE nuova (c integer)",
    "CREATE INDEX ix_prova_b ON %P (b)",
    "CREATE VIEW vista AS SELECT a FROM %P",
    "ALTER TABLE %P ADD COLUMN c integer",
    "TRUNCATE %P",
    "LOCK TABLE %P IN SHARE MODE",
    "ANALYZE %P",
    "VACUUM",
    "COMMENT ON TABLE %P IS 'nota'",
    "CREATE TEMP TABLE %R (n integer, t text)",
    "CREATE TEMP VIEW %R AS SELECT 1 AS n, 'x'::text AS t",
    "CREATE TEMP SEQUENCE seq_prova",
    "CREATE FUNCTION pg_temp.f() RETURNS integer LANGUAGE sql AS 'SELECT 1'",
    "CREATE FUNCTION pg_temp.f_atomica() RETURNS integer LANGUAGE sql BEGIN ATOMIC SELECT 1; SELECT CASE WHEN true THEN 2 END; END",
    "CREATE FUNCTION f_definer() RETURNS integer LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS 'SELECT 1'",
    "DECLARE cur CURSOR WITH HOLD FOR SELECT 1",
    "LISTEN canale",
    "NOTIFY canale",
    "SELECT pg_advisory_lock(4242)",
    "SELECT pg_advisory_xact_lock(4243)",
    "SELECT pg_try_advisory_lock_shared(4244)",
    "ALTER ROLE CURRENT_USER SET default_transaction_read_only = on",
    "ALTER ROLE CURRENT_USER SET search_path = 'nessuno'",
    "ALTER USER CURRENT_USER IN DATABASE postgres SET statement_timeout = '1ms'",
    "ALTER DATABASE postgres SET statement_timeout = '1ms'",
    "ALTER SYSTEM SET statement_timeout = '1ms'",
    "SET ROLE NONE",
    "RESET ROLE",
    "SET SESSION AUTHORIZATION DEFAULT",
    "SELECT set_config('role', 'none', false)",
    "DO $$ BEGIN PERFORM pg_advisory_lock(4245); END $$",
    "COPY (SELECT 1) TO PROGRAM 'true'",
    "COPY %P FROM '/etc/hostname'",
    "SELECT pg_read_file('/etc/hostname')",
    "SELECT lo_import('/etc/hostname')",
    "SELECT lo_from_bytea(0, 'x')",
    "PREPARE p AS SELECT 1",
    "DISCARD ALL",
    "BEGIN",
    "COMMIT",
    "SAVEPOINT s",
    "ROLLBACK",
};

QString compila(const char* modello, bool pg) {
    QString t = QString::fromUtf8(modello);
    t.replace(QStringLiteral("%P"), pg ? QStringLiteral("prova") : QStringLiteral("[Prova]"));
    t.replace(QStringLiteral("%R"), pg ? QStringLiteral("registrazioni") : QStringLiteral("[Registrazioni]"));
    return t;
}

// A refusal of the layer is said in Italian; any other error carries the engine's text.
void giudicaErrore(long numero, const QString& errore) {
    if (numero != dberr::IstruzioneNonAmmessa) return;
    EXPECT_TRUE(errore.startsWith(QLatin1String("L'istruzione ")) || errore.startsWith(QLatin1String("Le istruzioni ")) ||
                errore.startsWith(QLatin1String("I comandi ")))
        << errore.toStdString();
}

// Every kind, three prefixes, alone and after a statement that writes, through the
// window and as a report's source: the program's work as without the text. Under the
// company's role for commands on the server (a superuser registered the company).
TEST_P(DbSessioneUtente, OgniIstruzioneLasciaIlLavoroDelProgrammaComEra) {
    if (pg()) ruoloComandi();
    const QString atteso = lavoroDelProgramma();
    const QStringList prefissi = pg() ? QStringList{QString(), QStringLiteral("EXPLAIN ")}
                                      : QStringList{QString(), QStringLiteral("EXPLAIN "), QStringLiteral("EXPLAIN QUERY PLAN ")};
    std::vector<const char*> kinds = pg() ? std::vector<const char*>(std::begin(kIstruzioniServer), std::end(kIstruzioniServer))
                                          : std::vector<const char*>(std::begin(kIstruzioniFile), std::end(kIstruzioniFile));
    int eseguite = 0, rifiutate = 0;
    for (const char* k : kinds) {
        for (const QString& prefisso : prefissi) {
            for (const bool dopo : {false, true}) {
                QString testo = prefisso + compila(k, pg());
                if (dopo) testo = QStringLiteral("UPDATE ") + compila("%P", pg()) + QStringLiteral(" SET [b] = [b]; ") + testo;
                SCOPED_TRACE(testo.toStdString());
                QString errore;
                const long numero = comeLaFinestra(testo, &errore);
                giudicaErrore(numero, errore);
                (numero == 0 ? eseguite : rifiutate)++;
                EXPECT_EQ(lavoroDelProgramma().toStdString(), atteso.toStdString()) << "window: " << errore.toStdString();
                EXPECT_EQ(programma->TransactionLevel(), 0);
                const long fonte = comeUnaFonte(testo, &errore);
                giudicaErrore(fonte, errore);
                EXPECT_EQ(lavoroDelProgramma().toStdString(), atteso.toStdString()) << "source: " << errore.toStdString();
                EXPECT_EQ(programma->TransactionLevel(), 0);
            }
        }
        // What a committed text changed in the company's own tables stays: the next
        // kind starts from the same rows.
        programma->Execute(QStringLiteral("DELETE FROM [Prova]"));
        for (int i = 1; i <= 3; ++i)
            programma->Execute(QStringLiteral("INSERT INTO [Prova] ([a], [b]) VALUES (?, 'x')"), {Variant(qint32(i))});
    }
    EXPECT_GT(eseguite, 20);
    EXPECT_GT(rifiutate, 20);
}

// Texts drawn from the same kinds: two to four statements in a row, each with a prefix
// drawn, some with a comment or the engine's other spellings, through the window and as
// a report's source; the program's work, judged by a fresh session, as without them.
// Thirty in CI, more by hand: RAVO_ISTRUZIONI_SEME, RAVO_ISTRUZIONI_CASI.
TEST_P(DbSessioneUtente, TestiSorteggiatiLascianoIlLavoroDelProgrammaComEra) {
    if (pg()) ruoloComandi();
    const QString atteso = lavoroDelProgramma();
    std::vector<const char*> kinds = pg() ? std::vector<const char*>(std::begin(kIstruzioniServer), std::end(kIstruzioniServer))
                                          : std::vector<const char*>(std::begin(kIstruzioniFile), std::end(kIstruzioniFile));
    const QStringList prefissi = pg() ? QStringList{QString(), QString(), QStringLiteral("EXPLAIN "),
                                                    QStringLiteral("/* nota */ "), QStringLiteral("-- riga\n")}
                                      : QStringList{QString(), QString(), QStringLiteral("EXPLAIN "),
                                                    QStringLiteral("EXPLAIN QUERY PLAN "), QStringLiteral("/* nota */ "),
                                                    QStringLiteral("-- riga\n")};
    const quint32 seme = qEnvironmentVariableIsSet("RAVO_ISTRUZIONI_SEME")
                             ? quint32(qEnvironmentVariableIntValue("RAVO_ISTRUZIONI_SEME"))
                             : 20270101u;
    const int casi = qEnvironmentVariableIsSet("RAVO_ISTRUZIONI_CASI") ? qEnvironmentVariableIntValue("RAVO_ISTRUZIONI_CASI")
                                                                       : 30;
    QRandomGenerator caso(seme);
    int eseguiti = 0, rifiutati = 0;
    for (int c = 0; c < casi; ++c) {
        QStringList parti;
        const int quante = 2 + int(caso.bounded(3));
        for (int i = 0; i < quante; ++i) {
            parti << prefissi.at(int(caso.bounded(quint32(prefissi.size())))) + compila(kinds.at(caso.bounded(quint32(kinds.size()))), pg());
        }
        const QString testo = parti.join(caso.bounded(2) ? QStringLiteral("; ") : QStringLiteral(";\n"));
        SCOPED_TRACE(QStringLiteral("seme %1 caso %2: %3").arg(seme).arg(c).arg(testo).toStdString());
        QString errore;
        const long numero = comeLaFinestra(testo, &errore);
        giudicaErrore(numero, errore);
        (numero == 0 ? eseguiti : rifiutati)++;
        EXPECT_EQ(lavoroDelProgramma().toStdString(), atteso.toStdString()) << "window: " << errore.toStdString();
        EXPECT_EQ(programma->TransactionLevel(), 0);
        giudicaErrore(comeUnaFonte(testo, &errore), errore);
        EXPECT_EQ(lavoroDelProgramma().toStdString(), atteso.toStdString()) << "source: " << errore.toStdString();
        EXPECT_EQ(programma->TransactionLevel(), 0);
        programma->Execute(QStringLiteral("DELETE FROM [Prova]"));
        for (int i = 1; i <= 3; ++i)
            programma->Execute(QStringLiteral("INSERT INTO [Prova] ([a], [b]) VALUES (?, 'x')"), {Variant(qint32(i))});
    }
    std::cerr << "texts run " << eseguiti << ", refused " << rifiutati << "\n";
    // The draw reaches both outcomes: a sweep of refusals only would judge nothing run.
    if (casi >= 12) {
        EXPECT_GT(eseguiti, 0);
        EXPECT_GT(rifiutati, 0);
    }
}

// The same sweep's server half under an ordinary role: the window runs under it as it
// is, and the server refuses what reaches beyond the company's tables.
TEST_P(DbSessioneUtente, ConUnRuoloOrdinarioIlLavoroDelProgrammaComEra) {
    if (!pg()) GTEST_SKIP() << "the file kind has no roles";
    ruoloOrdinario();
    EXPECT_EQ(PortataOltreIDati(*programma), QString());
    const QString atteso = lavoroDelProgramma();
    for (const char* k : kIstruzioniServer) {
        const QString testo = compila(k, true);
        SCOPED_TRACE(testo.toStdString());
        QString errore;
        giudicaErrore(comeLaFinestra(testo, &errore), errore);
        EXPECT_EQ(lavoroDelProgramma().toStdString(), atteso.toStdString()) << errore.toStdString();
        programma->Execute(QStringLiteral("DELETE FROM [Prova]"));
        for (int i = 1; i <= 3; ++i)
            programma->Execute(QStringLiteral("INSERT INTO [Prova] ([a], [b]) VALUES (?, 'x')"), {Variant(qint32(i))});
    }
}

// The two-argument tokenizer: the address a text gives is never taken, the address of
// the engine's own tokenizer never shown, whatever path the text runs by; the program's
// own connection has the form off too.
TEST_P(DbSessioneUtente, IlTokenizzatoreNonPrendeIndirizzi) {
    if (pg()) GTEST_SKIP() << "a function of the file kind's engine";
    for (const char* t : {"SELECT hex(fts3_tokenizer('simple'))", "SELECT hex(fts3_tokenizer('x', x'4141414141414141'))",
                          "CREATE VIRTUAL TABLE temp.t USING fts3(a, tokenize=x)",
                          "CREATE VIRTUAL TABLE t USING fts3tokenize(simple)"}) {
        SCOPED_TRACE(t);
        QString errore;
        EXPECT_EQ(comeLaFinestra(QString::fromUtf8(t), &errore), dberr::IstruzioneNonAmmessa) << errore.toStdString();
        EXPECT_TRUE(errore.contains(QStringLiteral("non è ammessa"))) << errore.toStdString();
    }
    // Without the guard, on any company connection: the engine refuses the form itself.
    QString motore;
    EXPECT_NE(errorNumber([&] { cn->Scalar(QStringLiteral("SELECT fts3_tokenizer('x', x'4141414141414141')")); }, &motore), 0);
    EXPECT_TRUE(motore.contains(QLatin1String("fts3tokenize disabled")) || motore.contains(QLatin1String("not authorized")))
        << motore.toStdString();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT coalesce(hex(fts3_tokenizer('simple')), '')")).toString(), QString())
        << "no address shown";
    // The defensive mode: no statement writes the schema directly.
    EXPECT_NE(errorNumber([&] { cn->Execute(QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'x'")); }), 0);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prova]")).toLong(), 3);
}

// Every function the engine offers is either one of its core's, called with odd
// arguments through the window without harm, or refused by name.
TEST_P(DbSessioneUtente, OgniFunzioneDelMotoreAmmessaORifiutata) {
    if (pg()) GTEST_SKIP() << "the file kind's engine";
    ResultSet rs;
    cn->Query(QStringLiteral("SELECT DISTINCT name, narg FROM pragma_function_list ORDER BY name"), {}, rs);
    ASSERT_GT(rs.rows, 50u);
    const QString atteso = lavoroDelProgramma();
    int ammesse = 0;
    for (size_t i = 0; i < rs.rows; ++i) {
        const QString nome = rs.at(i, 0).toString();
        if (!nome.at(0).isLetter()) continue;   // -> and ->>: operators
        const int n = std::clamp(int(rs.at(i, 1).toLong()), 0, 4);
        QStringList argomenti;
        const char* const strani[] = {"NULL", "x'00ff'", "-1", "'%s%n'"};
        for (int a = 0; a < n; ++a) argomenti << QString::fromLatin1(strani[a]);
        const QString testo = QStringLiteral("SELECT %1(%2)").arg(nome, argomenti.join(QStringLiteral(", ")));
        SCOPED_TRACE(testo.toStdString());
        QString errore;
        const long numero = comeLaFinestra(testo, &errore);
        if (numero == dberr::IstruzioneNonAmmessa) {
            EXPECT_EQ(errore, RifiutoFuoriDaiDati(QStringLiteral("che usa la funzione ") + nome.toLower()));
        } else {
            ++ammesse;
        }
    }
    EXPECT_GT(ammesse, 80);
    EXPECT_EQ(lavoroDelProgramma().toStdString(), atteso.toStdString());
}

// A statement stopped at the session's limit, said as the engine's interruption; the
// program's connection and its next statement as before.
TEST_P(DbSessioneUtente, UnaIstruzioneSenzaFineSiFerma) {
    const QString lenta = pg() ? QStringLiteral("SELECT pg_sleep(30)")
                               : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
                                                "2000000000) SELECT max(x) FROM n");
    if (pg()) ruoloComandi();
    QElapsedTimer t;
    t.start();
    QString errore;
    EXPECT_NE(comeLaFinestra(lenta, &errore, 400), 0);
    EXPECT_LT(t.elapsed(), 8000) << errore.toStdString();
    EXPECT_TRUE(errore.contains(QLatin1String("interrupted")) || errore.contains(QLatin1String("statement timeout")))
        << errore.toStdString();
    EXPECT_EQ(programma->Scalar(QStringLiteral("SELECT count(*) FROM [Prova]")).toLong(), 3);
    // Past a few seconds the user is told the program waits, and cancels: the statement
    // stops at once, nothing of the text stays, the notice closes.
    Connection::SetServerNoticeMs(150);
    {
        ScriptedUserInterface ui;
        ui.annullaAttesa = true;
        t.restart();
        const long numero = comeLaFinestra(QStringLiteral("DELETE FROM [Prova]; ") + lenta, &errore, 60000);
        EXPECT_NE(numero, 0);
        EXPECT_LT(t.elapsed(), 8000) << errore.toStdString();
        EXPECT_GE(ui.attese.size(), 1);
        EXPECT_FALSE(ui.attesaInCorso);
        EXPECT_TRUE(errore.contains(QStringLiteral("interrotti su richiesta")) ||
                    errore.startsWith(FraseCausa(CausaErrore::AttesaAnnullata)))
            << errore.toStdString();
    }
    Connection::SetServerNoticeMs(Connection::DefaultServerNoticeMs);
    EXPECT_EQ(programma->Scalar(QStringLiteral("SELECT count(*) FROM [Prova]")).toLong(), 3);
}

// dblink reaches another session, which no rollback of the window's undoes: a role that
// may call it (as every role may once the extension is there) runs no text of the window,
// until its functions are taken from it.
TEST_P(DbSessioneUtente, DblinkFermaLaFinestra) {
    if (!pg()) GTEST_SKIP() << "a server extension";
    ruoloComandi();
    cn->Execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS dblink SCHEMA %1").arg(schema));
    QString errore;
    EXPECT_EQ(comeLaFinestra(QStringLiteral("SELECT 1"), &errore), dberr::IstruzioneNonAmmessa);
    EXPECT_TRUE(errore.startsWith(QStringLiteral("I comandi non sono eseguiti: l'utente dei comandi %1").arg(ruoli.first())))
        << errore.toStdString();
    EXPECT_TRUE(errore.contains(QStringLiteral("dblink_exec"))) << errore.toStdString();
    cn->Execute(QStringLiteral("REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 FROM PUBLIC").arg(schema));
    EXPECT_EQ(comeLaFinestra(QStringLiteral("SELECT 1"), &errore), 0) << errore.toStdString();
    cn->Execute(QStringLiteral("DROP EXTENSION dblink"));
}

// The window's session on the file kind is a second connection of this process on the
// company's file: closed, it leaves every lock the engine holds for the program's own
// connection, which another process still meets (the log's index held shared while a
// connection is open), and the program's connection writes on.
TEST_P(DbSessioneUtente, LaSessioneChiusaLasciaIBlocchiDelProgramma) {
    if (pg()) GTEST_SKIP() << "the file kind's locks";
    QString errore;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(comeLaFinestra(QStringLiteral("UPDATE [Prova] SET [b] = 'y' WHERE [a] = 1"), &errore), 0)
            << errore.toStdString();
    const QByteArray indice = QFile::encodeName(path + QStringLiteral("-shm"));
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        const int fd = ::open(indice.constData(), O_RDWR | O_CLOEXEC);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 128;   // the engine's mark that a connection has the index open
        l.l_len = 1;
        const bool tenuto = fd >= 0 && ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK;
        ::_exit(tenuto ? 0 : 1);
    }
    ASSERT_GT(figlio, 0);
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "the program's lock on the log's index went with the session";
    EXPECT_EQ(programma->Execute(QStringLiteral("UPDATE [Prova] SET [b] = 'z' WHERE [a] = 2")), 1);
    EXPECT_EQ(nuovaSessione()->Scalar(QStringLiteral("SELECT count(*) FROM [Prova] WHERE [b] IN ('y', 'z')")).toLong(), 2);
}

// The process's peak of resident memory since the last reset, in kB (0 when unknown).
long piccoMemoria() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:")) return riga.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The rows of a SELECT in a user's text are counted, not kept: 300,000 rows of 500
// characters (150 MB kept) leave the process's peak where it was.
TEST_P(DbSessioneUtente, LeRigheDiUnaSelectNonSiTengono) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator holds freed memory in its quarantine: rows let go still
    // raise the peak there.
    GTEST_SKIP() << "measured only without AddressSanitizer";
#endif
    if (pg()) ruoloComandi();
    const ConnectionPtr s = ApriSessioneUtente(*programma);
    const QString testo = pg() ? QStringLiteral("SELECT repeat('x', 500) FROM generate_series(1, 300000)")
                               : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
                                                "300000) SELECT x, printf('%500d', x) FROM n");
    {
        QFile azzera(QStringLiteral("/proc/self/clear_refs"));
        ASSERT_TRUE(azzera.open(QIODevice::WriteOnly));
        azzera.write("5");
    }
    const long prima = piccoMemoria();
    ASSERT_GT(prima, 0);
    s->BeginTrans();
    const long righe = EseguiIstruzioniUtente(*s, testo);
    s->RollbackTrans();
    s->Close();
    EXPECT_LT(piccoMemoria() - prima, 50 * 1024) << "kB";
    if (pg()) {
        EXPECT_EQ(righe, 300000);
    }
}

// On the server the window never runs as a role that reaches the server's files or
// programs: without the company's role for commands it refuses, saying why; with it,
// the files and programs are the server's refusal, and no trial runs them twice.
TEST_P(DbSessioneUtente, IlServerNonSiRaggiungeOltreIDati) {
    if (!pg()) GTEST_SKIP() << "roles are the server's";
    QString errore;
    EXPECT_EQ(comeLaFinestra(QStringLiteral("SELECT 1"), &errore), dberr::IstruzioneNonAmmessa);
    EXPECT_TRUE(errore.contains(QStringLiteral("è un superutente"))) << errore.toStdString();
    EXPECT_TRUE(errore.startsWith(QLatin1String("I comandi non sono eseguiti con l'utente "))) << errore.toStdString();
    ruoloComandi();
    EXPECT_EQ(comeLaFinestra(QStringLiteral("SELECT 1"), &errore), 0) << errore.toStdString();
    const ConnectionPtr s = ApriSessioneUtente(*programma);
    EXPECT_EQ(PortataOltreIDati(*s), QString());
    EXPECT_EQ(s->Scalar(QStringLiteral("SELECT current_user")).toString(), ruoli.first());
    s->Close();
    for (const char* t : {"COPY (SELECT 1) TO PROGRAM 'touch /tmp/ravo-non-deve-esistere'",
                          "SELECT pg_read_file('/etc/hostname')", "COPY prova FROM '/etc/hostname'",
                          "SELECT lo_import('/etc/hostname')", "SET ROLE NONE",
                          "ALTER ROLE CURRENT_USER SET search_path = 'nessuno'", "ALTER SYSTEM SET work_mem = '1MB'"}) {
        SCOPED_TRACE(t);
        EXPECT_NE(comeLaFinestra(QString::fromUtf8(t), &errore), 0);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/ravo-non-deve-esistere")));
    // A report's source reads as that role too, the program's own temporary tables with it,
    // and the program's connection is its own again after it.
    cn->Execute(QStringLiteral("CREATE TEMP TABLE lavoro (n integer)"));
    cn->Execute(QStringLiteral("INSERT INTO lavoro VALUES (7)"));
    {
        ReadOnlyScope fonte(cn, 5000);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT current_user")).toString(), ruoli.first());
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT n FROM lavoro")).toLong(), 7);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM prova")).toLong(), 3);
        EXPECT_NE(errorNumber([&] { cn->Scalar(QStringLiteral("SELECT pg_read_file('/etc/hostname')")); }), 0);
    }
    {
        ReadOnlyScope fonte(cn, 5000);
        EXPECT_NE(errorNumber([&] { cn->Execute(QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch /tmp/ravo-non-deve-esistere'")); }), 0);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/ravo-non-deve-esistere")));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT current_user")).toString(), testDatabase().user);
    EXPECT_EQ(cn->Execute(QStringLiteral("INSERT INTO lavoro VALUES (8)")), 1);
    cn->Execute(QStringLiteral("DROP TABLE lavoro"));
    // A function's body of statements ends with its own END: no transaction command.
    EXPECT_EQ(comeLaFinestra(QStringLiteral("CREATE FUNCTION pg_temp.fa() RETURNS integer LANGUAGE sql BEGIN ATOMIC "
                                            "SELECT 1; SELECT CASE WHEN true THEN 2 END; END"),
                             &errore),
              0)
        << errore.toStdString();
    // Stored settings of the role and the database change no session of the program.
    cn->Execute(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET default_transaction_read_only = on")
                    .arg(testDatabase().database));
    const ConnectionPtr nuova = nuovaSessione();
    EXPECT_EQ(nuova->Scalar(QStringLiteral("SHOW default_transaction_read_only")).toString(), QStringLiteral("off"));
    nuova->Execute(QStringLiteral("INSERT INTO [Registrazioni] ([n], [t]) VALUES (1, 'dopo')"));
    nuova->Close();
    cn->Execute(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 RESET default_transaction_read_only")
                    .arg(testDatabase().database));
}

} // namespace sessione_utente
