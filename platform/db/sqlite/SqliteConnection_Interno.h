// The file kind's connection over the SQLite C API, shared by its files:
// SqliteConnection.cpp (the connection's life: its set-up, settings, hooks and close),
// _Apertura (the opening of a file, the checks before the engine opens it, the entry
// points), _Errori (engine failures mapped to the callers' numbers and causes),
// _Istruzioni (statements prepared, cached, bound and run; the authorizer),
// _Transazioni (BEGIN IMMEDIATE, savepoints, COMMIT and ROLLBACK), _Lettura (results
// read into typed cells, forward-only reads a batch at a time), _Catalogo (tables
// described from the engine's schema). Internal to platform/db.
#pragma once
#include "db/Catalog.h"
#include "db/Connection_Interno.h"
#include "db/DbError.h"
#include "db/ResultSet.h"
#include "db/Values.h"
#include "db/sqlite/ArchiviAperti.h"
#include "db/sqlite/AttesaTesto.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/sqlite/RegistroLog.h"
#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace ravo::db {
struct LetturaArchivio;
}

namespace ravo::db::lite {

using namespace values;

// What a full disk's message says after its sentence (the folders where room is to be
// made), `motore` the engine's text.
QString dettaglioDiscoPieno(sqlite3* db, const QString& motore, int ext);

class SqliteConnection final : public ConnessioneMotore {
public:
    SqliteConnection(sqlite3* db, QString path);
    ~SqliteConnection() override;

    Kind kind() const override { return Kind::SQLite; }

    long Execute(const QString& sql, const std::vector<Variant>& params) override;
    void Query(const QString& sql, const std::vector<Variant>& params, ResultSet& out,
               const std::vector<LogicalType>* types = nullptr) override;
    std::unique_ptr<RowStream> Stream(const QString& sql, const std::vector<Variant>& params, ResultSet& out) override;

    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    int TransactionLevel() const override { return m_level; }

    void Close() override;
    // A file refused at its opening or by its check: closed leaving the file and its
    // log as they are (the engine's close would write the log into the file).
    // A log without frames has nothing to write: the close goes as any other, and
    // removes what the opening made beside the file.
    void ChiudiSenzaRiportare();
    bool IsOpen() const override { return m_db != nullptr; }
    QString Translate(const QString& sql) const override { return sql; }
    const Catalog& catalog() override { return m_catalog; }
    void InvalidateCatalog() override;
    void SetBusyTimeout(int ms) override;
    void SetReadOnly(bool on);
    void SetStatementTimeLimit(int ms);
    bool Guardia(bool on);

    // Connection set-up shared by OpenFile and CreateFile: first what only reads the file.
    void setUpFirst();
    // Then, once the password is known to be right, what may write.
    void setUp();

    sqlite3* handle() const { return m_db; }
    // A file opened as it is on disk, without its log (a copy): read only, nothing set that writes.
    void SenzaLog() { m_senzaLog = true; }
    bool SenzaLogAttivo() const { return m_senzaLog; }
    const QString& Percorso() const { return m_path; }
    // A file opened for its recovery page by page (see RecuperoPagine.h).
    void PerRecupero() { m_recupero = true; }
    // Opened by the opening's pass, which read the file before: the note's session tells
    // why the whole file must be checked.
    void LettoPrima(const chiusura::PrimaDiAprire& prima) { m_prima = prima; }
    const QString& MotivoControllo() const { return m_chiusura.Motivo(); }
    void ControlloPassato() { m_chiusura.ControlloPassato(); }
    void SegnaDanno() { m_chiusura.Danno(); }

private:
    // Turns the rows of a statement into cells of the columns' types (_Lettura).
    class RowReader;
    // The rest of a forward-only read, a batch at a time (_Lettura).
    class SqliteStream;

    struct StmtGuard {
        SqliteConnection* cn = nullptr;
        sqlite3_stmt* st = nullptr;
        bool finalize = false;
        explicit StmtGuard(SqliteConnection* c) : cn(c) {}
        StmtGuard(SqliteConnection* c, sqlite3_stmt* s, bool f) : cn(c), st(s), finalize(f) {}
        StmtGuard(const StmtGuard&) = delete;
        StmtGuard& operator=(const StmtGuard&) = delete;
        ~StmtGuard() {
            if (!st) return;
            if (finalize) {
                cn->forget(st);
                sqlite3_finalize(st);
            } else {
                sqlite3_reset(st);
                sqlite3_clear_bindings(st);
            }
        }
    };
    // What a statement reads and writes, as the engine reports it while preparing it
    // (views and triggers included).
    struct Access {
        QSet<QString> reads, writes;
    };
    // The program's own statements (its savepoints, the log's record in the engine's
    // hooks) run while the guard is on: not judged.
    struct Propria {
        SqliteConnection* cn;
        explicit Propria(SqliteConnection* c) : cn(c) { ++cn->m_propria; }
        ~Propria() { --cn->m_propria; }
        Propria(const Propria&) = delete;
        Propria& operator=(const Propria&) = delete;
    };
    struct Described {
        std::vector<ResultColumn> columns;
        int prepared = -1; // the statement's count of automatic re-preparations when described
    };

    // ---- the connection's life (SqliteConnection.cpp) ----
    bool isWal();
    // The header as the engine writes it and the engine's quick check of every page.
    void checkBeforeWal();
    void closeDb();
    // The file's own id, which its log's record names: given at its first opening for
    // writing. Not waited for while another workstation writes (the next opening gives it).
    void dareId();
    static int walHook(void* self, sqlite3* db, const char* schema, int frames);
    static int commitHook(void* self);
    static void rollbackHook(void* self);
    // Asked every kProgressSteps virtual-machine steps: non-zero interrupts the statement.
    static int pastDeadline(void* self);

    // ---- statements (_Istruzioni) ----
    // A user's text: a wait past a few seconds is told and may be cancelled.
    long testoUtente(const QString& sql, const std::vector<Variant>& params);
    long executeText(const QString& sql, const std::vector<Variant>& params);
    static int authorize(void* self, int action, const char* a1, const char* a2, const char* a3, const char*);
    void forgetLast() {
        m_lastStmt = nullptr;
        m_lastText.clear();
    }
    void forget(sqlite3_stmt* st) {
        m_access.remove(st);
        m_described.remove(st);
    }
    static bool onlySpace(const char* p, const char* end);
    void simple(const QByteArray& sql);
    // Runs a bound statement to its end; the rows it changed.
    long step(sqlite3_stmt* st);
    // Prepares the first statement at p (in text, the UTF-8 of sql). When p starts the
    // text and the text is that one statement, it goes to the cache and *own is false.
    sqlite3_stmt* prepareNext(const QString& sql, const QByteArray& text, const char* p, const char** tail, bool* own);
    void clearCache();
    void resetAll();
    size_t bind(sqlite3_stmt* st, const std::vector<Variant>& params, size_t from);
    // Whole amounts are stored as integers (exact over the full range); others as the
    // nearest double, which keeps four decimals exactly below 2^39 (5.4e11). Larger
    // amounts with decimals cannot be kept exactly in a NUMERIC column: refuse them
    // rather than store a different amount.
    int bindCurrency(sqlite3_stmt* st, int i, Currency c);

    // ---- errors (_Errori) ----
    void requireOpen() const {
        if (!m_db) raise(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    }
    [[noreturn]] void failed(int rc);
    void requireLive() {
        if (m_finita) raiseFinita();
    }
    [[noreturn]] void raiseFinita();
    // True when the file this connection has open is no longer the one at its path.
    bool fileMoved();
    [[noreturn]] void raiseMoved();

    // ---- transactions (_Transazioni) ----
    // After a rollback: what the catalogue and the cached statements learnt of tables
    // created, changed or dropped inside the transaction is no longer true.
    void schemaRolledBack();

    // ---- reading (_Lettura) ----
    // Prepares (or takes from the cache), binds, takes the first step and describes the
    // columns into out; the statement is left in guard, the first step's result returned.
    int start(const QString& sql, const std::vector<Variant>& params, ResultSet& out,
              const std::vector<LogicalType>* types, StmtGuard& guard);
    void streamEnded(SqliteStream* stream, sqlite3_stmt* st, const QString& sql);
    // Before st runs: the streams whose tables it writes read their remaining rows first
    // (a row changed under a scan could be read twice or missed). Outside a transaction
    // all of them: a write cannot start from the older snapshot an open read holds once
    // another connection has written (SQLITE_BUSY_SNAPSHOT).
    void yieldTo(sqlite3_stmt* st);
    void spoolStreams();

    // ---- the catalogue (_Catalogo) ----
    std::shared_ptr<CatalogTable> loadTable(const QString& name);
    QStringList listTables();

    sqlite3* m_db;
    QString m_path;
    int m_level = 0;
    bool m_finita = false;        // the engine rolled the open transaction back
    CausaErrore m_causaFine = CausaErrore::Nessuna;
    Catalog m_catalog;
    QHash<QString, sqlite3_stmt*> m_cache; // by the statement's text
    QHash<sqlite3_stmt*, Described> m_described;
    std::vector<SqliteStream*> m_streams;  // open forward-only reads, newest last
    QHash<sqlite3_stmt*, Access> m_access; // of the statements prepared here
    Access* m_collect = nullptr;           // where the authorizer notes the statement being prepared
    bool m_guardia = false;                // the statements are a user's (IstruzioniUtente.h)
    int m_propria = 0;                     // the program's own statement runs meanwhile
    QString m_rifiuto;                     // what the guard refused in the statement being prepared or run
    static constexpr int kProgressSteps = 10000;
    QDeadlineTimer m_deadline;
    AttesaTesto m_attesa;               // of a user's text
    sqlite3_stmt* m_lastStmt = nullptr; // the cached statement Execute ran last, and its text
    QString m_lastText;
    bool m_schemaChangedInTrans = false;
    bool m_senzaLog = false;
    bool m_senzaRiporto = false; // closed without writing the log into the file
    bool m_recupero = false;
    registrolog::Sessione m_registro;
    chiusura::Sessione m_chiusura;
    std::optional<chiusura::PrimaDiAprire> m_prima;
    archiviaperti::Identita m_aperto; // in the registry of the files this process holds
};

// Opens a file as a connection: `letta`, the file as the opening's pass read it, so
// nothing is read again (_Apertura).
std::shared_ptr<SqliteConnection> openSqlite(const QString& path, int flags, const QString* password,
                                             bool senzaLog = false, bool recupero = false,
                                             const LetturaArchivio* letta = nullptr, bool creazione = false);

} // namespace ravo::db::lite
