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
//
// A text runs in a session of its own (ApriSessioneUtente): a second connection on the
// company's database, opened for the text and closed with it, so nothing the text leaves
// in a session (a temporary table, view or trigger, a cursor, a listen, an advisory
// lock, a registered function) reaches the program's connection. On the server it runs
// with no more rights than the company's tables need: under the company's own role for
// the window's commands (made by the schema tool, CreaRuoloComandi) when the registered
// role reaches the server's files or programs, or not at all.
#pragma once
#include <QString>
#include <memory>

namespace ravo::db {

class Connection;
using ConnectionPtr = std::shared_ptr<Connection>;

namespace dberr {
// A statement the guard refuses (the Italian sentence names it); nothing of it ran.
constexpr long IstruzioneNonAmmessa = 3054;
} // namespace dberr

// The refusals' sentences: a statement that changes the connection's settings, and one
// that would end the transaction the statements run in part way.
QString RifiutoImpostazione(const QString& istruzione);
QString RifiutoTransazione(const QString& istruzione);
// One that reaches beyond the company's data (a temporary object, a virtual table, a
// function outside the engine's core).
QString RifiutoFuoriDaiDati(const QString& istruzione);

// How long a user's text may run in its session before the engine stops it.
constexpr int LimiteSessioneUtenteMs = 10 * 60 * 1000;

// The session of its own for a text a user typed on the company open on cn: the file
// through the data layer's one gate (which shares the engine's descriptor of the file,
// so closing the session drops no lock of the process), the server with the same
// parameters and the settings every connection gets. The guard is on for its whole life
// and the text may run `limiteMs`. On the server a role that reaches the server's files
// or programs (a superuser, a member of the server's file and program roles, one that may
// create roles, one that may call dblink or the server's file functions) gives way to
// the company's role for commands; without one the session is refused (DbError
// IstruzioneNonAmmessa, saying why in Italian), as it is when that role reaches them too.
ConnectionPtr ApriSessioneUtente(Connection& cn, int limiteMs = LimiteSessioneUtenteMs);

// Server kind: what the session's role reaches beyond the company's tables, in Italian
// ("" when nothing).
QString PortataOltreIDati(Connection& cn);

// Server kind, inside a read-only scope's transaction (a report's source): when the
// registered role reaches the server's files or programs and the company has its role for
// commands, the rest of the transaction runs as that role, the program's own temporary
// tables lent to it for the transaction (its rollback takes both back).
void LimitaFonteEsterna(Connection& cn);

// Server kind: makes the company's role for the window's commands on the database open on
// cn (the schema tool calls it, with a role that may create roles): it logs in, owns
// nothing, may read and write the tables of the company's schema (and those its creator
// makes there later), and reaches no file or program of the server. Its name and password
// are kept in a table of the database that only the creator's role reads. Nothing when
// the database has one already. Returns the role's name.
QString CreaRuoloComandi(Connection& cn);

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
// A second connection on the same file, or the same server as the same role (or as
// `ruolo` with `parola`), nothing set on it.
ConnectionPtr SqliteSessioneUtente(Connection& cn);
ConnectionPtr PgSessioneUtente(Connection& cn, const QString& ruolo = {}, const QString& parola = {});
} // namespace engine

} // namespace ravo::db
