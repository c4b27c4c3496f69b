// The embedded file kind over the SQLite C API: the connection's life (made, its
// settings, the engine's hooks that the log's record sees, its close) and the few
// calls through which the rest of the data layer reaches it. The class and its other
// files: SqliteConnection_Interno.h.
#include "db/DopoIlCommit.h"
#include "db/IstruzioniUtente.h"
#include "db/ReadOnlyScope.h"
#include "db/TransactionId.h"
#include "db/sqlite/AttesaBlocco.h"
#include "db/sqlite/SqliteConnection_Interno.h"
#include <utility>

namespace ravo::db::lite {

// Takes over an already open handle, which closeDb later closes. The catalogue's two callbacks
// capture this, so they are valid only while this object lives.
SqliteConnection::SqliteConnection(sqlite3* db, QString path)
    : m_db(db), m_path(std::move(path)),
      m_catalog([this](const QString& name, unsigned) { return loadTable(name); }, [this] { return listTables(); }),
      m_aperto(archiviaperti::Registra(m_path)) {}

// After a Close the handle is already null and closeDb returns at once, but the two registries
// keyed by this object are still cleared.
SqliteConnection::~SqliteConnection() {
    closeDb();
    ForgetTransactions(*this);
    DimenticaLivelli(*this);
}

void SqliteConnection::Close() {
    if (m_db) spoolStreams();
    closeDb();
}

// The flag is raised only when the handle is open and the log holds frames; otherwise the close
// takes its ordinary way.
void SqliteConnection::ChiudiSenzaRiportare() {
    m_senzaRiporto = m_db && registrolog::LogConFrame(m_path);
    closeDb();
}

void SqliteConnection::closeDb() {
    if (!m_db) return;
    clearCache();
    // No checkpoint without the stamp that tells the file changed by it, nor on a file refused.
    const bool riporta = !m_senzaRiporto && m_registro.PrimaDiChiudere(m_db);
    // By default the last connection to leave a WAL file checkpoints it and deletes the log. This
    // must be set before the close, so that the frames stay in the log for the next opening.
    if (!riporta) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(m_db);
    m_registro.DopoChiusura();
    m_chiusura.Chiusa();
    archiviaperti::Rilascia(m_aperto);
    m_db = nullptr;
    m_level = 0;
    m_finita = false;
    m_senzaRiporto = false;
}

void SqliteConnection::SetBusyTimeout(int ms) {
    if (m_db) attesablocco::Imposta(m_db, ms);
}

void SqliteConnection::SetReadOnly(bool on) {
    requireOpen();
    simple(on ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0");
}

// The time runs from this call, not from the start of a statement: with 5000, one begun four
// seconds later has one second left. Zero or less removes the handler, and with it the guard's
// test in pastDeadline.
void SqliteConnection::SetStatementTimeLimit(int ms) {
    requireOpen();
    if (ms <= 0) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    m_deadline.setRemainingTime(ms);
    sqlite3_progress_handler(m_db, kProgressSteps, pastDeadline, this);
}

// A nonzero result makes the engine interrupt the running statement. The deadline counts with or
// without the guard; m_attesa is asked only with the guard on and m_propria at zero.
int SqliteConnection::pastDeadline(void* self) {
    auto* cn = static_cast<SqliteConnection*>(self);
    if (cn->m_deadline.hasExpired()) return 1;
    return cn->m_guardia && cn->m_propria == 0 && cn->m_attesa.Interrompere() ? 1 : 0;
}

// Returns the previous state so that a caller can put it back. An old refusal must go, because
// failed() raises a pending one in place of the engine's own error.
bool SqliteConnection::Guardia(bool on) {
    m_rifiuto.clear();
    return std::exchange(m_guardia, on);
}

int SqliteConnection::walHook(void* self, sqlite3* db, const char* schema, int frames) {
    const Propria propria(static_cast<SqliteConnection*>(self));
    static_cast<SqliteConnection*>(self)->m_registro.DopoCommit(db, schema, frames);
    return SQLITE_OK;
}

// Zero lets the commit go on; any other value would make the engine turn it into a rollback.
int SqliteConnection::commitHook(void* self) {
    const Propria propria(static_cast<SqliteConnection*>(self));
    static_cast<SqliteConnection*>(self)->m_registro.PrimaDelCommit();
    return 0;
}

void SqliteConnection::rollbackHook(void* self) {
    const Propria propria(static_cast<SqliteConnection*>(self));
    static_cast<SqliteConnection*>(self)->m_registro.DopoRollback();
}

} // namespace ravo::db::lite

namespace ravo::db {

using lite::SqliteConnection;

// The cast is unchecked here and in the functions below: cn must be a connection of the file kind.
sqlite3* sqliteHandle(Connection& cn) {
    return static_cast<SqliteConnection&>(cn).handle();
}
void sqliteChiudiSenzaRiportare(Connection& cn) {
    static_cast<SqliteConnection&>(cn).ChiudiSenzaRiportare();
}
QString sqliteMotivoControllo(Connection& cn) {
    return static_cast<SqliteConnection&>(cn).MotivoControllo();
}
void sqliteControlloPassato(Connection& cn) {
    static_cast<SqliteConnection&>(cn).ControlloPassato();
}
void sqliteSegnaDanno(Connection& cn) {
    static_cast<SqliteConnection&>(cn).SegnaDanno();
}

void engine::SqliteSetReadOnly(Connection& cn, bool on) {
    static_cast<SqliteConnection&>(cn).SetReadOnly(on);
}
void engine::SqliteSetStatementTimeLimit(Connection& cn, int ms) {
    static_cast<SqliteConnection&>(cn).SetStatementTimeLimit(ms);
}
bool engine::SqliteGuardia(Connection& cn, bool on) {
    return static_cast<SqliteConnection&>(cn).Guardia(on);
}

} // namespace ravo::db
