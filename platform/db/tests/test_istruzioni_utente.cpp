// Statements a user typed run under the connection's guard: the settings the program
// gave the connection are the same after each, whatever form a pragma or a session
// command takes (EXPLAIN, comments, schema prefixes, quoted names, several statements,
// a function or a block that sets them), committed or not; the statements that only
// look run; a refused text leaves nothing of itself done.
#include "DbTestFixture.h"
#include "db/IstruzioniUtente.h"
#include "db/ReadOnlyScope.h"

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace istruzioni_utente {

class DbIstruzioniUtente : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        createTable(QStringLiteral("Prova"), {{QStringLiteral("a"), QStringLiteral("LONG"), true},
                                              {QStringLiteral("b"), QStringLiteral("TEXT(20)")}});
        cn->Execute(QStringLiteral("INSERT INTO [Prova] VALUES (1, 'x')"));
    }
    bool pg() const { return GetParam() == Kind::PostgreSQL; }
    // What the program set on the connection, read back as one text.
    QString impostazioni() {
        if (pg())
            // A library's own settings appear once it is loaded (a block's language).
            return cn
                ->Scalar(QStringLiteral("SELECT string_agg(name || '=' || coalesce(setting, ''), ' ' ORDER BY name) "
                                        "|| ' ' || current_user || ' ' || session_user FROM pg_settings "
                                        "WHERE name NOT LIKE '%.%'"))
                .toString();
        QStringList out;
        for (const char* p : {"wal_autocheckpoint",
                              "secure_delete",
                              "query_only",
                              "synchronous",
                              "foreign_keys",
                              "journal_mode",
                              "cache_size",
                              "temp_store",
                              "user_version",
                              "application_id",
                              "busy_timeout",
                              "recursive_triggers",
                              "automatic_index",
                              "journal_size_limit",
                              "locking_mode",
                              "mmap_size",
                              "trusted_schema",
                              "writable_schema",
                              "cell_size_check",
                              "ignore_check_constraints",
                              "reverse_unordered_selects",
                              "defer_foreign_keys",
                              "legacy_alter_table",
                              "threads",
                              "schema_version"})
            out << QString::fromLatin1(p) + QLatin1Char('=') +
                       cn->Scalar(QStringLiteral("PRAGMA ") + QString::fromLatin1(p)).toString();
        // case_sensitive_like has no reading: its effect does.
        out << QStringLiteral("like=") + cn->Scalar(QStringLiteral("SELECT 'a' LIKE 'A'")).toString();
        out << QStringLiteral("database_list=") +
                   QString::number(
                       cn->Scalar(QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name <> 'temp'"))
                           .toLong());
        return out.join(QLatin1Char(' '));
    }
    QString testo() { return cn->Scalar(QStringLiteral("SELECT [b] FROM [Prova] WHERE [a] = 1")).toString(); }
};
RAVO_DB_BOTH_KINDS(DbIstruzioniUtente);

struct Caso {
    const char* testo;
    // The statement the refusal names ("" when the text runs).
    const char* rifiuto;
};

// Each form of each way a text can change the connection, and the looks that run.
const Caso kCasiFile[] = {
    {"PRAGMA wal_autocheckpoint = 1000", "PRAGMA wal_autocheckpoint"},
    {"EXPLAIN PRAGMA wal_autocheckpoint = 1000", "PRAGMA wal_autocheckpoint"},
    {"EXPLAIN QUERY PLAN PRAGMA wal_autocheckpoint = 500", "PRAGMA wal_autocheckpoint"},
    {"EXPLAIN PRAGMA secure_delete = 0", "PRAGMA secure_delete"},
    {"EXPLAIN PRAGMA query_only = 1", "PRAGMA query_only"},
    {"explain pragma Synchronous = OFF", "PRAGMA synchronous"},
    {"/* nota */ -- riga\n  PRAGMA main.foreign_keys = ON", "PRAGMA foreign_keys"},
    {"PRAGMA \"journal_mode\" = DELETE", "PRAGMA journal_mode"},
    {"PRAGMA [cache_size] = 10", "PRAGMA cache_size"},
    {"PRAGMA `temp_store` = FILE", "PRAGMA temp_store"},
    {"PRAGMA main.'user_version' = 7", "PRAGMA user_version"},
    {"PRAGMA \"main\".application_id = 1", "PRAGMA application_id"},
    {"PRAGMA case_sensitive_like = ON", "PRAGMA case_sensitive_like"},
    {"PRAGMA recursive_triggers(1)", "PRAGMA recursive_triggers"},
    {"PRAGMA wal_checkpoint(TRUNCATE)", "PRAGMA wal_checkpoint"},
    {"PRAGMA user_version", "PRAGMA user_version"},
    {"SELECT * FROM pragma_query_only", "PRAGMA query_only"},
    {"UPDATE [Prova] SET [b] = 'y'; EXPLAIN PRAGMA writable_schema = ON", "PRAGMA writable_schema"},
    {"UPDATE [Prova] SET [b] = 'y';\nPRAGMA busy_timeout = 1", "PRAGMA busy_timeout"},
    {"ATTACH ':memory:' AS altro", "ATTACH"},
    {"DETACH temp", "DETACH"},
    {"COMMIT", "COMMIT"},
    {"UPDATE [Prova] SET [b] = 'y'; END", "COMMIT"},
    {"begin", "BEGIN"},
    {"EXPLAIN ROLLBACK", "ROLLBACK"},
    {"SAVEPOINT a", "SAVEPOINT"},
    {"RELEASE rv_1", "RELEASE"},
    {"ROLLBACK TO rv_1", "ROLLBACK TO"},
    {"PRAGMA table_info([Prova])", ""},
    {"PRAGMA main.index_list([Prova])", ""},
    {"PRAGMA integrity_check", ""},
    {"EXPLAIN PRAGMA quick_check", ""},
    {"SELECT count(*) FROM pragma_table_info('Prova')", ""},
    {"UPDATE [Prova] SET [b] = 'pragma user_version' -- PRAGMA query_only = 1", ""},
};

const Caso kCasiServer[] = {
    {"SET lock_timeout = 0", "SET"},
    {"set local lock_timeout = 0", "SET"},
    {"/* nota */ -- riga\n  SET search_path = pg_catalog", "SET"},
    {"UPDATE [Prova] SET [b] = 'y'; SET SESSION AUTHORIZATION DEFAULT", "SET"},
    {"RESET ALL", "RESET"},
    {"DISCARD TEMP", "DISCARD"},
    {"DEALLOCATE ALL", "DEALLOCATE"},
    {"PREPARE p AS SELECT 1", "PREPARE"},
    {"SELECT 1; -- fine\nLOAD 'plpgsql'", "LOAD"},
    {"SELECT set_config('lock_timeout', '0', false)", "lock_timeout"},
    {"UPDATE [Prova] SET [b] = 'y'; SELECT set_config('statement_timeout', '3600000', false)", "statement_timeout"},
    {"DO $$ BEGIN PERFORM set_config('search_path', 'pg_catalog', false); END $$", "search_path"},
    {"EXPLAIN ANALYZE SELECT set_config('DateStyle', 'SQL, DMY', false)", "DateStyle"},
    {"SELECT set_config('default_transaction_read_only', 'on', true)", "default_transaction_read_only"},
    {"COMMIT", "COMMIT"},
    {"UPDATE [Prova] SET [b] = 'y'; END", "END"},
    {"begin", "BEGIN"},
    {"START TRANSACTION", "START"},
    {"ABORT", "ABORT"},
    {"SAVEPOINT a", "SAVEPOINT"},
    {"RELEASE SAVEPOINT rv_stmt", "RELEASE"},
    {"UPDATE [Prova] SET [b] = 'y';\n/* c */ ROLLBACK", "ROLLBACK"},
    {"PREPARE TRANSACTION 'x'", "PREPARE TRANSACTION"},
    // What no rollback gives back: the layer's own statements prepared again after it.
    {"DO $$ BEGIN EXECUTE 'DEALLOCATE ALL'; END $$", ""},
    {"SHOW lock_timeout", ""},
    {"SELECT current_setting('search_path')", ""},
    {"SELECT $a$; COMMIT; SET x = 1$a$", ""},
    {"UPDATE [Prova] SET [b] = 'set x; commit' -- ; SET lock_timeout = 0", ""},
    {"SELECT \"b\" FROM \"prova\"; /* ; RESET ALL */ SELECT 1", ""},
};

// Every case inside the caller's transaction (then rolled back) and alone (committed):
// the settings as the program gave them, a refusal in Italian naming the statement, and
// nothing of a refused text done; the connection writes after it.
TEST_P(DbIstruzioniUtente, NessunaIstruzioneCambiaLeImpostazioniDellaConnessione) {
    const QString prima = impostazioni();
    ASSERT_FALSE(prima.isEmpty());
    int n = 0;
    for (const Caso& k : pg() ? std::vector<Caso>(std::begin(kCasiServer), std::end(kCasiServer))
                              : std::vector<Caso>(std::begin(kCasiFile), std::end(kCasiFile))) {
        for (const bool dentro : {true, false}) {
            SCOPED_TRACE(std::string(k.testo) + (dentro ? " (in a transaction)" : " (alone)"));
            if (dentro) cn->BeginTrans();
            QString errore;
            const long numero = errorNumber([&] { EseguiIstruzioniUtente(*cn, QString::fromUtf8(k.testo)); }, &errore);
            const QString rifiuto = QString::fromUtf8(k.rifiuto);
            if (rifiuto.isEmpty()) {
                EXPECT_EQ(numero, 0) << errore.toStdString();
            } else {
                EXPECT_EQ(numero, dberr::IstruzioneNonAmmessa) << errore.toStdString();
                EXPECT_TRUE(errore.contains(QStringLiteral("L'istruzione %1 non è ammessa").arg(rifiuto)) ||
                            errore.contains(QStringLiteral("cambiano l'impostazione %1 ").arg(rifiuto)))
                    << errore.toStdString();
                EXPECT_EQ(testo(), QStringLiteral("x")) << "nothing of a refused text is done";
            }
            EXPECT_EQ(cn->TransactionLevel(), dentro ? 1 : 0);
            if (dentro) cn->RollbackTrans();
            EXPECT_EQ(impostazioni().toStdString(), prima.toStdString());
            // Writes, committed, as before.
            cn->Execute(QStringLiteral("UPDATE [Prova] SET [b] = ? WHERE [a] = 1"), {Variant(QString::number(++n))});
            cn->Execute(QStringLiteral("UPDATE [Prova] SET [b] = 'x' WHERE [a] = 1"));
        }
    }
    // A text that runs is committed with the caller's transaction.
    cn->BeginTrans();
    EXPECT_EQ(EseguiIstruzioniUtente(*cn, QStringLiteral("UPDATE [Prova] SET [b] = 'z'")), 1);
    cn->CommitTrans();
    EXPECT_EQ(testo(), QStringLiteral("z"));
    EXPECT_FALSE(GuardiaAttiva(*cn)) << "the guard ends with the text";
}

// A report's source runs read-only under the same guard: no pragma turns the mode off,
// no COMMIT ends the scope's transaction, so nothing writes.
TEST_P(DbIstruzioniUtente, UnaFonteEsternaNonEsceDallaSolaLettura) {
    const QString prima = impostazioni();
    const char* const fughe[] = {"EXPLAIN PRAGMA query_only = 0", "PRAGMA query_only = 0", "COMMIT", "END"};
    for (const char* f : fughe) {
        SCOPED_TRACE(f);
        {
            ReadOnlyScope scope(cn, 5000);
            EXPECT_NE(errorNumber([&] { cn->Scalar(QString::fromUtf8(f)); }), 0);
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prova]")).toLong(), 1) << "reads still";
            EXPECT_NE(errorNumber([&] { cn->Execute(QStringLiteral("UPDATE [Prova] SET [b] = 'y'")); }), 0);
        }
        EXPECT_EQ(testo(), QStringLiteral("x"));
        EXPECT_EQ(cn->TransactionLevel(), 0);
        EXPECT_FALSE(GuardiaAttiva(*cn));
    }
    EXPECT_EQ(impostazioni().toStdString(), prima.toStdString());
}

} // namespace istruzioni_utente
