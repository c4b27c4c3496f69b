// The server kind over libpq: connection set-up, the statements' entry points,
// the session's settings and the server's errors. The class's other jobs are in
// PgConnection_*.cpp (see PgConnection_Interno.h).
#include "db/postgresql/PgConnection_Interno.h"
#include "db/IstruzioniUtente.h"
#include "db/ReadOnlyScope.h"
#include <charconv>
#include <cstdlib>

namespace ravo::db::pg {

namespace {

QByteArray numberText(double d) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return QByteArray(buf, int(r.ptr - buf));
}
QByteArray numberText(float f) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return QByteArray(buf, int(r.ptr - buf));
}

CausaErrore causaSqlState(const QByteArray& state) {
    if (state == "53100") return CausaErrore::DiscoPieno;
    if (state == "XX001" || state == "XX002") return CausaErrore::Danneggiato;
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return CausaErrore::ConnessionePersa;
    return CausaErrore::Nessuna;
}

long mapSqlState(const QByteArray& state) {
    if (state == "23505") return dberr::DuplicateKey;
    if (state == "55P03" || state == "40P01" || state == "40001") return dberr::FileLocked;
    if (state == "28P01" || state == "28000") return dberr::WrongPassword;
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return dberr::ServerUnreachable;
    return dberr::Generic;
}

} // namespace

// `sql` names the column of a value that cannot be sent.
Params encode(const std::vector<Variant>& params, const QString& sql) {
    Params p;
    const size_t n = params.size();
    p.storage.resize(n);
    p.values.resize(n);
    p.types.resize(n);
    p.signature.resize(qsizetype(n));
    for (size_t i = 0; i < n; ++i) {
        const Variant& v = params[i];
        Oid t = 0;
        bool null = false;
        QByteArray& s = p.storage[i];
        switch (v.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null: null = true; break;
        case Variant::Type::Boolean:
            t = kInt4;
            s = *v.get<bool>() ? "1" : "0";
            break;
        case Variant::Type::Integer:
            t = kInt2;
            s = QByteArray::number(*v.get<qint16>());
            break;
        case Variant::Type::Long:
            t = kInt4;
            s = QByteArray::number(*v.get<qint32>());
            break;
        case Variant::Type::Single:
            t = kFloat4;
            s = numberText(*v.get<float>());
            break;
        case Variant::Type::Double:
            t = kFloat8;
            s = numberText(*v.get<double>());
            break;
        case Variant::Type::Currency:
            t = kNumeric;
            s = v.get<Currency>()->toDecimalText().toLatin1();
            break;
        case Variant::Type::Date: {
            const QDateTime& d = *v.get<QDateTime>();
            t = kTimestamp;
            s = d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
            break;
        }
        case Variant::Type::String:
            s = v.get<QString>()->toUtf8();
            // libpq takes text up to its first NUL: refuse rather than store a cut value.
            if (s.contains('\0')) raiseNulText(sql, int(i));
            break;
        }
        p.types[i] = t;
        p.values[i] = null ? nullptr : s.constData();
        p.signature[qsizetype(i)] = char('a' + (t == kInt4        ? 1
                                                : t == kInt2      ? 2
                                                : t == kFloat4    ? 3
                                                : t == kFloat8    ? 4
                                                : t == kNumeric   ? 5
                                                : t == kTimestamp ? 6
                                                                  : 0));
    }
    return p;
}

// The settings of every session beside the four it begins with (the search path as the server's
// own default, so the company's tables are found where they were made).
const QByteArray kOpzioniSessione =
    "-c search_path=\\\"$user\\\",public -c default_transaction_read_only=off "
    "-c default_transaction_isolation=read\\ committed -c default_transaction_deferrable=off "
    "-c statement_timeout=0 -c idle_in_transaction_session_timeout=0 -c idle_session_timeout=0 "
    "-c synchronous_commit=on -c row_security=on -c check_function_bodies=on -c transform_null_equals=off "
    "-c array_nulls=on -c backslash_quote=safe_encoding -c bytea_output=hex -c IntervalStyle=postgres "
    "-c client_min_messages=notice -c default_tablespace= -c temp_tablespaces= -c xmloption=content "
    "-c default_table_access_method=heap";

// The libpq parameters, never a glued string. Keepalives and a user timeout end a
// wait on a host that died or a network that was cut, where the socket would wait
// for ever; a server that is working answers them and keeps its run.
PGconn* connettiServer(const ServerParams& params) {
    const QByteArray host = params.host.toUtf8(), port = QByteArray::number(params.port), db = params.database.toUtf8(),
                     user = params.user.toUtf8(), pass = params.password.toUtf8(),
                     timeout = QByteArray::number(params.connectTimeoutSeconds);
    // Every setting the program's work relies on, given with each connection: a setting
    // stored for the role or the database (ALTER ROLE/DATABASE ... SET) cannot change it.
    // Waiting for another user's row lock ends, as on the file kind, with 70.
    const QByteArray options =
        "-c DateStyle=ISO,YMD -c extra_float_digits=1 -c standard_conforming_strings=on -c lock_timeout=" +
        QByteArray::number(Connection::DefaultBusyTimeoutMs) + " " + kOpzioniSessione;
    const char* keys[] = {"host",
                          "port",
                          "dbname",
                          "user",
                          "password",
                          "connect_timeout",
                          "client_encoding",
                          "options",
                          "application_name",
                          "keepalives",
                          "keepalives_idle",
                          "keepalives_interval",
                          "keepalives_count",
                          "tcp_user_timeout",
                          nullptr};
    const char* vals[] = {host.constData(),
                          port.constData(),
                          db.constData(),
                          user.constData(),
                          pass.isEmpty() ? nullptr : pass.constData(),
                          timeout.constData(),
                          "UTF8",
                          options.constData(),
                          "Ravo",
                          "1",
                          "15",
                          "5",
                          "3",
                          "30000",
                          nullptr};
    PGconn* c = PQconnectdbParams(keys, vals, 0);
    if (!c) raise(dberr::ServerUnreachable, QStringLiteral("Cannot connect to the database server (out of memory)."));
    if (PQstatus(c) != CONNECTION_OK) {
        const QString msg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        const bool auth = PQconnectionNeedsPassword(c) ||
                          msg.contains(QLatin1String("password authentication failed")) ||
                          msg.contains(QLatin1String("authentication failed"));
        PQfinish(c);
        if (auth)
            raise(dberr::WrongPassword,
                  QStringLiteral("Not a valid password for user '%1' on the database server.").arg(params.user),
                  QStringLiteral("28P01"));
        raise(dberr::ServerUnreachable,
              QStringLiteral("Cannot connect to the database server %1:%2 (%3).")
                  .arg(params.host)
                  .arg(params.port)
                  .arg(msg),
              QStringLiteral("08001"));
    }
    return c;
}

// Under the guard: a command that would end the transaction the text runs in, or
// change the session, is refused before anything of the text is sent.
void PgConnection::guardiaTesto(const QString& sql) const {
    if (!m_guardia) return;
    bool transazione = false;
    const QString comando = sqltext::comandoDiSessione(sql, &transazione);
    if (comando.isEmpty()) return;
    raise(dberr::IstruzioneNonAmmessa, transazione ? RifiutoTransazione(comando) : RifiutoImpostazione(comando));
}

long PgConnection::Execute(const QString& sql, const std::vector<Variant>& params) {
    requireOpen();
    guardiaTesto(sql);
    spoolStreams();
    pronta();
    verificaTemporanee(sql);
    notaPercorso(sql);
    // A write outside a transaction runs in one of its own, so that its COMMIT has a
    // number on the server to ask about when its answer does not come: one INSERT,
    // UPDATE or DELETE, a WITH that writes, several statements of which one writes.
    if (m_level == 0 && (isWrite(serverText(sql, params)) || sqltext::writesRows(sql)))
        return scritturaConfermata(sql, params);
    // A user's text: the rows it reads are nobody's.
    if (m_guardia && m_level > 0 && params.empty()) return testoUtente(sql);
    QStringList diLavoro;
    bool eliminate = false;
    const bool schema = sqltext::isSchemaChange(sql);
    // Decided before the run: a DROP takes its names out of the session's work tables.
    const bool soloLavoro = schema && soloTabelleDiLavoro(sql, params, diLavoro, eliminate);
    if (schema) {
        if (!soloLavoro) forgetSchema();
        if (m_level > 0) m_schemaChangedInTrans = true;
    }
    ResultPtr r = run(sql, params);
    ricordaImpostazione(sql);
    ricordaTemporanee(sql);
    // After the run: statements kept went ahead of it and may have prepared a text naming them.
    if (soloLavoro) dimenticaTabelle(diLavoro, eliminate);
    const char* n = PQcmdTuples(r.get());
    return n && *n ? std::atol(n) : 0;
}

void PgConnection::Query(const QString& sql, const std::vector<Variant>& params, ResultSet& out,
                         const std::vector<LogicalType>* types) {
    requireOpen();
    guardiaTesto(sql);
    spoolStreams();
    pronta();
    verificaTemporanee(sql);
    notaPercorso(sql);
    ResultPtr r = run(sql, params);
    std::vector<Oid> oids;
    describe(r.get(), out, types, oids);
    Lettura lettura;
    appendRows(r.get(), out, oids, lettura);
}

std::unique_ptr<RowStream> PgConnection::Stream(const QString& sql, const std::vector<Variant>& params,
                                                ResultSet& out) {
    requireOpen();
    guardiaTesto(sql);
    spoolStreams();
    pronta();
    verificaTemporanee(sql);
    notaPercorso(sql);
    try {
        return startStream(sql, params, out);
    } catch (const DbError& e) {
        // A prepared statement whose table another connection changed: prepare again, once.
        if (!isStalePlan(e)) throw;
        forgetSchema();
        return startStream(sql, params, out);
    }
}

void PgConnection::Close() {
    if (m_conn) {
        try {
            spoolStreams();
        } catch (...) {
            // Closing goes on: the recordsets keep the rows read.
        }
        while (!m_streams.empty()) m_streams.back()->abandon();
    }
    if (m_conn) PQfinish(m_conn);
    m_conn = nullptr;
    m_level = 0;
    m_persa = CausaErrore::Nessuna;
    m_commitFallito = false;
    m_pending.clear();
    m_accodate.clear();
    m_livelloRifiuto = 0;
    m_statoGettoni = StatoGettoni::DaProvare;
    forgetPrepared();
    m_temporanee.clear();
    m_temporaneePerse.clear();
    m_temporaneeDette.clear();
    m_percorsoInTrans = false;
}

void PgConnection::SetBusyTimeout(int ms) {
    requireOpen();
    spoolStreams();
    pronta();
    const QByteArray set = "SET lock_timeout = " + QByteArray::number(ms);
    simple(set);
    ricordaImpostazione(set);
}

void PgConnection::SetReadOnly(bool on) {
    requireOpen();
    spoolStreams();
    pronta();
    // Straight to the server, not in a statement's own savepoint: releasing that would
    // give the transaction back its read-write mode.
    if (on && m_level > 0) simple("SET TRANSACTION READ ONLY");
}

void PgConnection::SetStatementTimeLimit(int ms) {
    requireOpen();
    spoolStreams();
    pronta();
    const QByteArray set = (m_level > 0 ? "SET LOCAL statement_timeout = " : "SET statement_timeout = ") +
                           QByteArray::number(std::max(ms, 0));
    simple(set);
    ricordaImpostazione(set);
}

void PgConnection::requireOpen() const {
    if (!m_conn) raise(3704, QStringLiteral("Operation is not allowed when the object is closed."));
}

// After a rollback: the catalogue may hold tables created, changed or dropped inside it.
void PgConnection::schemaRolledBack() {
    if (!m_schemaChangedInTrans) return;
    forgetSchema();
    if (m_level == 0) m_schemaChangedInTrans = m_percorsoInTrans = false;
}

void PgConnection::forgetSchema() {
    m_catalog.clear();
    if (!m_prepared.isEmpty() || !m_retired.empty()) {
        forgetPrepared();
        simpleNoThrow("DEALLOCATE ALL");
    }
}

void PgConnection::forgetPrepared() {
    m_prepared.clear();
    m_retired.clear();
}

void PgConnection::failWith(PGresult* r) {
    const QByteArray state = r ? QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QByteArray();
    QString msg = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (r) {
        if (const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL)) msg += u' ' + QString::fromUtf8(detail);
    }
    if (msg.isEmpty()) msg = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    long number = mapSqlState(state);
    CausaErrore causa = causaSqlState(state);
    // A backend terminated or shut down says so before it closes: the connection
    // is gone as well, though its end may not have been read yet.
    if (PQstatus(m_conn) == CONNECTION_BAD || causa == CausaErrore::ConnessionePersa) {
        number = dberr::ServerUnreachable;
        causa = m_annullato ? CausaErrore::AttesaAnnullata : CausaErrore::ConnessionePersa;
        m_chiusaDalServer = true; // opened again before the next statement outside a transaction
        m_pending.clear();
        m_accodate.clear();
        forgetPrepared();
        // The transaction went with the connection: until the caller's rollback its
        // statements fail as this one did, and nothing is opened again under it.
        if (m_level > 0) m_persa = causa;
    } else if (m_annullato && state == "57014") {
        causa = CausaErrore::AttesaAnnullata;
    } else if (number == dberr::FileLocked) {
        msg = QStringLiteral("The data is locked by another user; try again later (%1).").arg(msg);
    }
    raise(number, msg, QString::fromLatin1(state), causa);
}

PGresult* PgConnection::getResult() {
    attendi();
    return PQgetResult(m_conn);
}

// PQexec through the wait: the last result, or the first error met.
PGresult* PgConnection::exec(const char* sql) {
    ++m_giri;
    if (!PQsendQuery(m_conn, sql)) return nullptr;
    return collect();
}

PGresult* PgConnection::collect() {
    PGresult* keep = nullptr;
    while (PGresult* r = getResult()) {
        if (keep && PQresultStatus(keep) == PGRES_FATAL_ERROR) {
            PQclear(r);
            continue;
        }
        if (keep) PQclear(keep);
        keep = r;
    }
    return keep;
}

bool PgConnection::ok(PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

// A command of the connection's own, after what waits in m_pending.
void PgConnection::simple(const QByteArray& sql) {
    ResultPtr r(exec(withPending(sql).constData()));
    if (!r.get() || !ok(r.get())) failWith(r.get());
}

void PgConnection::simpleNoThrow(const QByteArray& sql) {
    if (PQstatus(m_conn) == CONNECTION_BAD) {
        m_pending.clear();
        m_accodate.clear();
        return;
    }
    // Statements kept cannot go in a text: they wait for the next statement.
    ResultPtr r(exec((m_accodate.empty() ? withPending(sql) : sql).constData()));
}

QByteArray PgConnection::withPending(const QByteArray& sql) {
    // Statements kept go in a pipeline of their own first: a text carries no values.
    if (!m_accodate.empty()) inviaAccodate();
    if (m_pending.empty()) return sql;
    QByteArray text;
    for (const QByteArray& c : m_pending) text += c + "; ";
    m_pending.clear();
    return text + sql;
}

bool PgConnection::isStalePlan(const DbError& e) const {
    return e.SqlState() == QLatin1String("0A000") && e.Description().contains(QLatin1String("cached plan")) && m_conn &&
           PQstatus(m_conn) != CONNECTION_BAD;
}

} // namespace ravo::db::pg

namespace ravo::db {

using pg::PgConnection;

ConnectionPtr Connection::OpenServer(const ServerParams& params) {
    return std::make_shared<PgConnection>(pg::connettiServer(params), params);
}

void Connection::InstallServerFunctions() {
    if (kind() != Kind::PostgreSQL) return; // the file kind registers them in C on each connection
    Execute(QStringLiteral(
        "CREATE EXTENSION IF NOT EXISTS citext;\n"
        "CREATE OR REPLACE FUNCTION year(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
        "AS 'SELECT extract(year FROM $1)::integer';\n"
        "CREATE OR REPLACE FUNCTION month(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
        "AS 'SELECT extract(month FROM $1)::integer';\n"
        "CREATE OR REPLACE FUNCTION day(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
        "AS 'SELECT extract(day FROM $1)::integer';"));
}

ConnectionPtr engine::PgSessioneUtente(Connection& cn, const QString& ruolo, const QString& parola) {
    ServerParams p = static_cast<pg::PgConnection&>(cn).Parametri();
    if (!ruolo.isEmpty()) {
        p.user = ruolo;
        p.password = parola;
    }
    auto s = std::make_shared<PgConnection>(pg::connettiServer(p), p);
    p.password.fill(QLatin1Char('0'));
    s->CopiaImpostazioni(static_cast<pg::PgConnection&>(cn));
    return s;
}

bool engine::PgGuardia(Connection& cn, bool on) { return static_cast<pg::PgConnection&>(cn).Guardia(on); }
void engine::PgDimenticaPreparate(Connection& cn) { static_cast<pg::PgConnection&>(cn).DimenticaPreparate(); }

void engine::PgSetReadOnly(Connection& cn, bool on) {
    static_cast<PgConnection&>(cn).SetReadOnly(on);
}
void engine::PgSetStatementTimeLimit(Connection& cn, int ms) {
    static_cast<PgConnection&>(cn).SetStatementTimeLimit(ms);
}

} // namespace ravo::db
