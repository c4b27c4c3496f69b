// The guard under which statements a user typed run (the SQL window) or that were
// written outside the program (a report's source, in a ReadOnlyScope): the settings the
// program gives the company connection are the program's, and no such statement
// changes them, whatever its form. What a statement does is judged, never its first
// word alone. The file kind judges every statement as the engine prepares and runs it,
// through the engine's authorizer: each pragma it would run, with its argument (also
// under EXPLAIN, after comments, with a schema prefix or a quoted name, one of several
// in a text, or a pragma's table), a transaction's or savepoint's command, ATTACH and
// DETACH; only the pragmas that look at the schema or check the file pass. The server
// kind has no such hook: the commands that begin or end a transaction or set, reset or
// discard the session's state are refused by the first word of each statement (the
// server accepts them nowhere else), and what a statement sets by any other way (a
// function, an anonymous block) is found by comparing the session's settings before and
// after the text, which then is undone; the statements the layer prepared on the session,
// which no rollback gives back, are released and prepared again when a text changed them.
#pragma once
#include <QString>

namespace ravo::db {

class Connection;

namespace dberr {
// A statement the guard refuses (the Italian sentence names it); nothing of it ran.
constexpr long IstruzioneNonAmmessa = 3054;
} // namespace dberr

// The refusals' sentences: a statement that changes the connection's settings, and one
// that would end the transaction the statements run in part way.
QString RifiutoImpostazione(const QString& istruzione);
QString RifiutoTransazione(const QString& istruzione);

// Runs the text a user typed on cn under the guard, inside a savepoint of the caller's
// transaction (a transaction of its own outside one), and returns the rows the last of
// its statements changed. A statement the guard refuses raises DbError
// IstruzioneNonAmmessa with nothing of the text left done; any other error is the
// engine's, also with nothing left done.
long EseguiIstruzioniUtente(Connection& cn, const QString& testo);

// The guard on cn for the object's life (given back as it was after it).
class GuardiaImpostazioni {
public:
    explicit GuardiaImpostazioni(Connection& cn);
    ~GuardiaImpostazioni();
    GuardiaImpostazioni(const GuardiaImpostazioni&) = delete;
    GuardiaImpostazioni& operator=(const GuardiaImpostazioni&) = delete;
    // Whether the guard was on already (an outer scope holds it).
    bool GiaAttiva() const { return m_prima; }

private:
    Connection& m_cn;
    bool m_prima;
};

// The guard set on cn or off; the previous state. Whether it is on.
bool ImpostaGuardia(Connection& cn, bool on);
bool GuardiaAttiva(Connection& cn);

// Each engine's connection provides these (in its own file): the guard set, the
// previous state returned; the server kind's prepared statements forgotten.
namespace engine {
bool SqliteGuardia(Connection& cn, bool on);
bool PgGuardia(Connection& cn, bool on);
void PgDimenticaPreparate(Connection& cn);
} // namespace engine

} // namespace ravo::db
