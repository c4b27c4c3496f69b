// Connection: one open company database of either kind, in place of the ADO
// connection. Statements are written with bracketed identifiers; values enter
// as bound parameters ("?" placeholders) or through the literal helpers.
// This is the contract the whole program includes: a member only the data layer
// calls belongs in db/Connection_Interno.h, whose edit rebuilds the layer alone.
#pragma once
#include "db/DbError.h"
#include "db/Kind.h"
#include "runtime/Variant.h"
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ravo::db {

struct ServerParams {          // libpq connection parameters, never a glued string
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;          // never logged or shown
    int connectTimeoutSeconds = 10;
};

// What became of the last COMMIT (or write outside a transaction) sent to the server.
enum class EsitoSalvataggio { Salvato, NonSalvato, Incerto };
struct EsitoCommit {
    EsitoSalvataggio esito = EsitoSalvataggio::Salvato;
    // Its answer did not come (the user cancelled the wait, the connection was lost): the
    // outcome was asked of a new connection, by the transaction's number on the server
    // or by the mark it left.
    bool interrotto = false;
    QByteArray transazione;   // the server's number of the transaction ("" when it wrote nothing)
    int processo = 0;         // the server process that ran it
    // A write outside a transaction sent with its COMMIT in one round trip leaves a mark
    // of the program's choosing in the same transaction, by which it is asked instead:
    // the mark, the table it is in, and when the server process started (a process of
    // the same number started later is another's).
    QByteArray gettone, registro, avvio;
};

class Recordset;
class Catalog;
struct ResultSet;
enum class LogicalType;

class Connection : public std::enable_shared_from_this<Connection> {
public:
    virtual ~Connection() = default;

    // Opens an embedded database file. The password is checked against the hash the
    // file keeps (3031 when wrong); a missing file raises 3024, a file held by another
    // writer beyond the busy timeout raises 70.
    static std::shared_ptr<Connection> OpenFile(const QString& path, const QString& password = {});
    // A database file as it is on disk, read only, without any log beside it applied
    // or touched (a copy file has no business with one); nothing is written beside it.
    static std::shared_ptr<Connection> OpenFileWithoutLog(const QString& path, const QString& password = {});
    // Creates a new empty embedded database file (owner read/write only).
    static std::shared_ptr<Connection> CreateFile(const QString& path);
    // Opens a PostgreSQL database (E_FAIL when unreachable, 3031 on a wrong password).
    // A connection found lost is opened again before the next statement outside a
    // transaction (its session settings set again, its statements prepared again as
    // they come); inside one every statement fails with the cause ConnessionePersa
    // until the rollback, which ends quietly.
    static std::shared_ptr<Connection> OpenServer(const ServerParams& params);

    virtual Kind kind() const = 0;
    // "SQLite" or "PostgreSQL": the provider test of the callers becomes kind() == Kind::PostgreSQL.
    QString Provider() const { return kind() == Kind::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"); }
    // "0" for the file kind, "1" for the server kind.
    QString TipoDatabase() const { return kind() == Kind::PostgreSQL ? QStringLiteral("1") : QStringLiteral("0"); }

    // Runs a statement; returns the rows affected. "?" placeholders take params in order.
    virtual long Execute(const QString& sql, const std::vector<Variant>& params = {}) = 0;
    // A statement whose answer the caller does not need before its next one (a line
    // written, a balance moved in one statement, a check of a row): the server kind
    // keeps it and sends it ahead of the next statement that waits for an answer (or
    // with the COMMIT), so a save's writes share one round trip; the file kind runs it
    // at once. `righe`, when given, receives the rows it wrote (a SELECT: the rows it
    // found) when its answer comes, and may raise as the caller would after Execute (a
    // conditional UPDATE that moved nothing): such a statement is answered before the
    // COMMIT leaves. With `soloAvviso` righe only notes something (a warning shown after
    // the transaction) and never raises: it may be answered with the COMMIT.
    // A statement kept fails as Execute fails, raised by whichever call sends it (the
    // file kind: Accoda itself); the caller rolls back after it as after a failed
    // Execute. On the server kind it fails the transaction: nothing sent after it runs,
    // and only the rollback ends it, also after righe raised. Outside a transaction
    // it runs at once, as Execute.
    virtual void Accoda(const QString& sql, const std::vector<Variant>& params = {},
                        std::function<void(long righe)> righe = {}, bool soloAvviso = false);
    // A read whose rows the caller does not need before its next statement (data read
    // once in a transaction and kept): the server kind sends it as Accoda does and hands
    // its rows to `righe` when its answer comes (not at all when the pipeline failed);
    // the file kind, and outside a transaction, reads at once. righe neither raises nor
    // uses the connection. A read that fails fails the transaction as a kept write does.
    virtual void AccodaLettura(const QString& sql, const std::vector<Variant>& params,
                               std::function<void(const ResultSet& righe)> righe);
    // A condition the transaction is saved on (a number foreseen still the next one): a
    // SELECT of one row and one boolean column. The server kind sends it as Accoda does
    // and the server itself refuses it when it does not hold, so it may go with the
    // COMMIT: nothing sent after it runs and the transaction fails with what
    // `rifiutata` raises (it must raise). The file kind, and outside a transaction,
    // reads it at once and calls rifiutata when it does not hold.
    virtual void AccodaVerifica(const QString& condizione, const std::vector<Variant>& params,
                                std::function<void()> rifiutata);
    // Sends what Accoda keeps and takes its answers (righe called, errors raised).
    virtual void Sincronizza() {}
    // Server kind: the round trips this connection has made to the server (a statement,
    // or several sent together, and their answers): a benchmark's count. 0 on the file kind.
    virtual quint64 GiriServer() const { return 0; }

    // Runs a query and returns the first column of the first row (Null when no row).
    Variant Scalar(const QString& sql, const std::vector<Variant>& params = {});

    // Transactions nest: an inner BeginTrans is a savepoint. CommitTrans / RollbackTrans
    // with none open raise a DbError, as the callers expect of the connection.
    // On the server kind a write (INSERT, UPDATE, DELETE) that fails inside a
    // transaction fails the transaction, where the file kind undoes the statement
    // alone: a caller that goes on after a failed write runs it inside a BeginTrans of
    // its own and rolls that back (modRavoServer::EseguiProtetto). Until then every
    // statement fails, and CommitTrans rolls the transaction back and raises. Other
    // statements (reads above all) leave the transaction as it was when they fail.
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;
    virtual int TransactionLevel() const = 0;

    // Server kind: once a COMMIT (or a write outside a transaction) has been sent, a
    // cancelled wait or a lost connection leaves its outcome to the server: a new
    // connection asks it by the transaction's number. Saved: CommitTrans (Execute)
    // returns, and UltimoCommit says it was interrotto. Not saved: the cause
    // AttesaAnnullata or ConnessionePersa, as before the COMMIT. Unknown (the server
    // not reached, the transaction still held by a process that does not answer): the
    // cause EsitoIncerto, never "not saved". The file kind always knows its outcome.
    virtual EsitoCommit UltimoCommit() const { return {}; }
    // The outcome of an interrupted COMMIT asked again (after an unknown one, before the
    // same work is sent again): Incerto while the server still cannot say.
    virtual EsitoCommit VerificaEsito(const EsitoCommit& esito) { return esito; }
    // Server kind: the session's temporary tables go with a lost connection. Until each
    // is dropped or made anew by name (CREATE TEMP TABLE without IF NOT EXISTS), every
    // statement naming it fails with the cause ConnessionePersa: a run never reads its
    // work tables empty after a reconnection. VerificaTemporanea raises that for a
    // table a caller looks up by name, once for each loss: asked again (the run
    // started over once told) the table is missing, and the run makes it anew.
    virtual void VerificaTemporanea(const QString& tabella) {}

    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // The SQL as the engine receives it (brackets rewritten for the server kind).
    virtual QString Translate(const QString& sql) const = 0;
    // Declared types of tables and columns, for Field::Type().
    virtual const Catalog& catalog() = 0;
    // Forget the cached catalogue after DDL.
    virtual void InvalidateCatalog() = 0;

    // PostgreSQL: creates in the current database what the layer's statements rely on
    // (the citext extension; year(), month(), day()). The schema generator calls it
    // before creating tables. Nothing to do on the file kind.
    void InstallServerFunctions();

    // How long a statement waits for another writer's lock before it fails with 70.
    static constexpr int DefaultBusyTimeoutMs = 5000;
    // Server kind: how long a statement waits for the server's answer before the user
    // is told that the program waits and may cancel (the tests shorten it).
    static constexpr int DefaultServerNoticeMs = 3000;
    static void SetServerNoticeMs(int milliseconds);
    virtual void SetBusyTimeout(int milliseconds) = 0;

    // For the layer's own use (Recordset): runs a query and fills out with typed
    // values; types, when given, overrides the column types (one per column).
    virtual void Query(const QString& sql, const std::vector<Variant>& params, ResultSet& out,
                       const std::vector<LogicalType>* types = nullptr) = 0;

    // Literal helpers of the layer: a value written as a literal of this engine
    // (text quoted with apostrophes doubled, numbers with a point, dates 'YYYY-MM-DD').
    QString Literal(const Variant& v) const;
};

using ConnectionPtr = std::shared_ptr<Connection>;

} // namespace ravo::db
