// ReadOnlyScope: statements written outside the program (report sources, the value
// list's SQL tab) run inside it, so they can read and nothing else: a transaction
// (a savepoint inside one already open) made read-only, with a limit on how long a
// statement runs, rolled back at the end. What a statement sets on the connection
// (settings, the server's search path, its lock time-out) is undone with it, and runs
// under the guard of IstruzioniUtente.h: no pragma turns the file kind's read-only mode
// off, no COMMIT ends the scope's transaction.
#pragma once
#include "db/Connection.h"

namespace ravo::db {

class ReadOnlyScope {
public:
    // How long an outside statement may run before it is stopped.
    static constexpr int DefaultTimeLimitMs = 120000;

    // Raises the engine's error when the scope cannot be opened (nothing left open).
    explicit ReadOnlyScope(ConnectionPtr cn, int timeLimitMs = DefaultTimeLimitMs);
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

    // Rolls back now; errors of the rollback are swallowed (the destructor calls it too).
    void End() noexcept;

private:
    ConnectionPtr m_cn;
    int m_level = 0;   // the transaction level the scope opened, 0 once ended
    bool m_inner = false;   // file kind: opened inside another scope, which keeps its settings
    bool m_guardia = false; // the guard was on before the scope
};

// Each engine's connection provides these (in its own file): writes refused, and a
// limit on how long statements run (0 none). The file kind keeps both on the
// connection until changed; the server kind keeps them in the open transaction or
// savepoint, whose rollback ends them.
namespace engine {
void SqliteSetReadOnly(Connection& cn, bool on);
void SqliteSetStatementTimeLimit(Connection& cn, int milliseconds);
void PgSetReadOnly(Connection& cn, bool on);
void PgSetStatementTimeLimit(Connection& cn, int milliseconds);
} // namespace engine

} // namespace ravo::db
