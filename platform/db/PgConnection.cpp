// The server kind over libpq: connection set-up, statement rewriting, prepared
// statements sent with the savepoint commands that wait for them, typed reading,
// and the catalogue from pg_attribute.
#include "db/TransactionId.h"
#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/ReadOnlyScope.h"
#include "db/FilePassword.h"
#include "db/ResultSet.h"
#include "db/SqlText.h"
#include "db/TestiRisultato.h"
#include "db/Values.h"
#include "ui/UserInterface.h"
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>
#include <atomic>
#include <mutex>
#include <optional>
#include <chrono>
#include <thread>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

namespace ravo::db {

using namespace values;

namespace {

// Type oids of the built-in types the layer reads.
enum : Oid {
    kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
    kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700
};
constexpr Oid kFirstNormalObjectId = 16384;

struct ResultPtr {
    PGresult* r = nullptr;
    ResultPtr() = default;
    explicit ResultPtr(PGresult* p) : r(p) {}
    ResultPtr(ResultPtr&& o) noexcept : r(o.r) { o.r = nullptr; }
    ResultPtr& operator=(ResultPtr&& o) noexcept { std::swap(r, o.r); return *this; }
    ~ResultPtr() { if (r) PQclear(r); }
    PGresult* get() const { return r; }
};

// Parameters as libpq takes them: text values with the oid of their type
// (0 lets the server infer it, which text needs to meet citext columns).
struct Params {
    std::vector<QByteArray> storage;
    std::vector<const char*> values;
    std::vector<Oid> types;
    QByteArray signature;
};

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
        case Variant::Type::Boolean: t = kInt4; s = *v.get<bool>() ? "1" : "0"; break;
        case Variant::Type::Integer: t = kInt2; s = QByteArray::number(*v.get<qint16>()); break;
        case Variant::Type::Long: t = kInt4; s = QByteArray::number(*v.get<qint32>()); break;
        case Variant::Type::Single: t = kFloat4; s = numberText(*v.get<float>()); break;
        case Variant::Type::Double: t = kFloat8; s = numberText(*v.get<double>()); break;
        case Variant::Type::Currency: t = kNumeric; s = v.get<Currency>()->toDecimalText().toLatin1(); break;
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
        p.signature[qsizetype(i)] = char('a' + (t == kInt4 ? 1 : t == kInt2 ? 2 : t == kFloat4 ? 3 : t == kFloat8 ? 4
                                                : t == kNumeric ? 5 : t == kTimestamp ? 6 : 0));
    }
    return p;
}

std::atomic<int> g_avvisoAttesaMs{Connection::DefaultServerNoticeMs};

// The notice of a wait for the server.
const QString kTestoAttesa = QStringLiteral(
    "In attesa della risposta del server del database. Premere Annulla per interrompere l'operazione: non sarà "
    "salvata e i dati inseriti nella finestra restano.");
// After the user's cancel, how long the server has to answer it (a server that does
// not run at all never will): then the connection is given up. After a COMMIT given up
// or lost, how long a new connection has to tell its outcome. Together they keep the
// program's answer to Annulla within 3 s, whatever the path to the server does.
constexpr int kAttesaDopoAnnullo = 1500;
constexpr int kVerificaEsitoMs = 1000;

CausaErrore causaSqlState(const QByteArray& state) {
    if (state == "53100") return CausaErrore::DiscoPieno;
    if (state == "XX001" || state == "XX002") return CausaErrore::Danneggiato;
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03") return CausaErrore::ConnessionePersa;
    return CausaErrore::Nessuna;
}

// The libpq parameters, never a glued string. Keepalives and a user timeout end a
// wait on a host that died or a network that was cut, where the socket would wait
// for ever; a server that is working answers them and keeps its run.
PGconn* connettiServer(const ServerParams& params) {
    const QByteArray host = params.host.toUtf8(), port = QByteArray::number(params.port), db = params.database.toUtf8(),
                     user = params.user.toUtf8(), pass = params.password.toUtf8(),
                     timeout = QByteArray::number(params.connectTimeoutSeconds);
    // Waiting for another user's row lock ends, as on the file kind, with 70.
    const QByteArray options = "-c DateStyle=ISO,YMD -c extra_float_digits=1 -c standard_conforming_strings=on -c lock_timeout=" +
                               QByteArray::number(Connection::DefaultBusyTimeoutMs);
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", "client_encoding", "options",
                          "application_name", "keepalives", "keepalives_idle", "keepalives_interval", "keepalives_count",
                          "tcp_user_timeout", nullptr};
    const char* vals[] = {host.constData(), port.constData(), db.constData(), user.constData(),
                          pass.isEmpty() ? nullptr : pass.constData(), timeout.constData(), "UTF8",
                          options.constData(), "Ravo", "1", "15", "5", "3", "30000", nullptr};
    PGconn* c = PQconnectdbParams(keys, vals, 0);
    if (!c) raise(dberr::ServerUnreachable, QStringLiteral("Cannot connect to the database server (out of memory)."));
    if (PQstatus(c) != CONNECTION_OK) {
        const QString msg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        const bool auth = PQconnectionNeedsPassword(c) || msg.contains(QLatin1String("password authentication failed"))
                          || msg.contains(QLatin1String("authentication failed"));
        PQfinish(c);
        if (auth)
            raise(dberr::WrongPassword, QStringLiteral("Not a valid password for user '%1' on the database server.").arg(params.user),
                  QStringLiteral("28P01"));
        raise(dberr::ServerUnreachable,
              QStringLiteral("Cannot connect to the database server %1:%2 (%3).").arg(params.host).arg(params.port).arg(msg),
              QStringLiteral("08001"));
    }
    return c;
}

// The cancel request opens a connection of its own to the server and waits for it to
// close: on a stuck path that takes a minute or more. It goes on a thread of its own,
// which owns what it uses and ends by itself; the caller never waits for it, and
// learns from the flag when the server has taken it.
std::shared_ptr<std::atomic<bool>> annullaSenzaAttendere(PGconn* c) {
    PGcancel* richiesta = PQgetCancel(c);
    if (!richiesta) return nullptr;
    auto presa = std::make_shared<std::atomic<bool>>(false);
    std::thread([richiesta, presa] {
        char err[256];
        PQcancel(richiesta, err, sizeof err);
        PQfreeCancel(richiesta);
        *presa = true;
    }).detach();
    return presa;
}

// The outcome of a transaction asked of a new connection, on a thread of its own: the
// caller waits for it a bounded time and takes Incerto beyond. A transaction still
// open on the server (the COMMIT held on the way, the backend stopped) is ended first
// by ending its process, and asked again: once that process is gone no COMMIT of its
// can arrive later.
struct Verifica {
    std::mutex m;
    bool finita = false;
    EsitoSalvataggio esito = EsitoSalvataggio::Incerto;
};
std::shared_ptr<Verifica> avviaVerifica(ServerParams params, const QByteArray& transazione, int processo) {
    auto v = std::make_shared<Verifica>();
    params.connectTimeoutSeconds = 2;   // libpq's least
    std::thread([v, params, transazione, processo] {
        EsitoSalvataggio esito = EsitoSalvataggio::Incerto;
        PGconn* c = nullptr;
        try {
            c = connettiServer(params);
        } catch (...) {
            c = nullptr;
        }
        if (c) {
            PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);   // its warnings are no one's business
            const QByteArray pid = QByteArray::number(processo);
            const auto chiedi = [c](const char* sql, const QByteArray& valore) {
                const char* valori[] = {valore.constData()};
                PGresult* r = PQexecParams(c, sql, 1, nullptr, valori, nullptr, nullptr, 0);
                QByteArray risposta;
                if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0))
                    risposta = PQgetvalue(r, 0, 0);
                PQclear(r);
                return risposta;
            };
            QByteArray stato = chiedi("SELECT pg_xact_status($1::xid8)", transazione);
            if (stato == "in progress" && processo > 0) {
                chiedi("SELECT pg_terminate_backend($1::int, 500)", pid);
                stato = chiedi("SELECT pg_xact_status($1::xid8)", transazione);
            }
            if (stato == "committed") esito = EsitoSalvataggio::Salvato;
            else if (stato == "aborted") esito = EsitoSalvataggio::NonSalvato;
            PQfinish(c);
        }
        std::lock_guard<std::mutex> l(v->m);
        v->esito = esito;
        v->finita = true;
    }).detach();
    return v;
}

long mapSqlState(const QByteArray& state) {
    if (state == "23505") return dberr::DuplicateKey;
    if (state == "55P03" || state == "40P01" || state == "40001") return dberr::FileLocked;
    if (state == "28P01" || state == "28000") return dberr::WrongPassword;
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03") return dberr::ServerUnreachable;
    return dberr::Generic;
}

Variant readText(const char* p, int n, LogicalType type, Oid oid) {
    switch (type) {
    case LogicalType::Text:
    case LogicalType::Memo: return Variant(QString::fromUtf8(p, n));
    case LogicalType::YesNo:
        if (oid == kBool) return Variant(p[0] == 't');
        [[fallthrough]];
    case LogicalType::Byte:
    case LogicalType::Integer:
    case LogicalType::Long:
    case LogicalType::Counter:
    case LogicalType::BigInt: {
        qint64 i = 0;
        if (std::from_chars(p, p + n, i).ec == std::errc()) return fromInteger(i, type);
        break;
    }
    case LogicalType::Single: {
        float f = 0;
        if (std::from_chars(p, p + n, f).ec == std::errc()) return Variant(f);
        break;
    }
    case LogicalType::Double: {
        double d = 0;
        if (std::from_chars(p, p + n, d).ec == std::errc()) return Variant(d);
        break;
    }
    case LogicalType::Currency: {
        qint64 raw;
        if (parseDecimal(p, n, raw)) return Variant(Currency::fromRaw(raw));
        return Variant(Currency::fromDecimalText(QString::fromLatin1(p, n)));
    }
    case LogicalType::Date: {
        QDateTime d;
        if (parseSqlDate(p, n, d)) return Variant(d);
        break;
    }
    case LogicalType::Unknown: break;
    }
    return Variant(QString::fromUtf8(p, n));
}

LogicalType typeOfOid(Oid oid) {
    switch (oid) {
    case kBool: return LogicalType::YesNo;
    case kInt2: return LogicalType::Integer;
    case kInt4: return LogicalType::Long;
    case kInt8: return LogicalType::Long;   // count(*), sums of integers: Long as on the file kind
    case kFloat4: return LogicalType::Single;
    case kFloat8:
    case kNumeric: return LogicalType::Double;   // computed amounts read as on the file kind
    case kDate:
    case kTimestamp:
    case kTimestampTz: return LogicalType::Date;
    default: return LogicalType::Unknown;
    }
}

class PgConnection final : public Connection {
public:
    PgConnection(PGconn* c, ServerParams params)
        : m_conn(c), m_params(std::move(params)),
          m_catalog([this](const QString& name, unsigned oid) { return loadTable(name, oid); }, [this] { return listTables(); }) {
        ascoltaAvvisi();
    }
    ~PgConnection() override { Close(); ForgetTransactions(*this); }

    Kind kind() const override { return Kind::PostgreSQL; }

    long Execute(const QString& sql, const std::vector<Variant>& params) override {
        requireOpen();
        spoolStreams();
        pronta();
        verificaTemporanee(sql);
        // A write outside a transaction runs in one of its own, so that its COMMIT has a
        // number on the server to ask about when its answer does not come.
        if (m_level == 0 && isWrite(serverText(sql, params))) return scritturaConfermata(sql, params);
        if (sqltext::isSchemaChange(sql)) {
            forgetSchema();
            if (m_level > 0) m_schemaChangedInTrans = true;
        }
        ResultPtr r = run(sql, params);
        ricordaImpostazione(sql);
        ricordaTemporanee(sql);
        const char* n = PQcmdTuples(r.get());
        return n && *n ? std::atol(n) : 0;
    }

    EsitoCommit UltimoCommit() const override { return m_ultimoCommit; }
    EsitoCommit VerificaEsito(const EsitoCommit& esito) override {
        if (esito.esito != EsitoSalvataggio::Incerto || esito.transazione.isEmpty()) return esito;
        EsitoCommit e = esito;
        e.esito = attendiVerifica(avviaVerifica(m_params, esito.transazione, esito.processo));
        if (m_ultimoCommit.transazione == e.transazione) m_ultimoCommit = e;
        return e;
    }
    void VerificaTemporanea(const QString& tabella) override {
        requireOpen();
        spoolStreams();
        pronta();   // a loss not yet seen is seen now
        const QString n = sqltext::unquoteName(tabella).toLower();
        if (m_temporaneePerse.contains(n)) raiseTemporaneePerse({n});
    }

    void Query(const QString& sql, const std::vector<Variant>& params, ResultSet& out,
               const std::vector<LogicalType>* types = nullptr) override {
        requireOpen();
        spoolStreams();
        pronta();
        verificaTemporanee(sql);
        ResultPtr r = run(sql, params);
        std::vector<Oid> oids;
        describe(r.get(), out, types, oids);
        Lettura lettura;
        appendRows(r.get(), out, oids, lettura);
    }

    std::unique_ptr<RowStream> Stream(const QString& sql, const std::vector<Variant>& params, ResultSet& out) override {
        requireOpen();
        spoolStreams();
        pronta();
        verificaTemporanee(sql);
        try {
            return startStream(sql, params, out);
        } catch (const DbError& e) {
            // A prepared statement whose table another connection changed: prepare again, once.
            if (!isStalePlan(e)) throw;
            forgetSchema();
            return startStream(sql, params, out);
        }
    }

    // BEGIN, SAVEPOINT and RELEASE cost no round trip of their own: they wait in
    // m_pending and go to the server ahead of the next statement, and a transaction
    // or savepoint that ends before any statement never reaches it.
    void BeginTrans() override {
        requireOpen();
        spoolStreams();
        if (m_persa != CausaErrore::Nessuna) raisePersa();
        m_commitFallito = false;
        if (m_level == 0) {
            m_pending.clear();
            m_pending.push_back("BEGIN");
            BeganTransaction(*this);
        } else {
            m_pending.push_back(savepointName("SAVEPOINT ", m_level + 1));
        }
        ++m_level;
    }
    void CommitTrans() override {
        requireOpen();
        spoolStreams();
        attendiAnnullo();
        if (m_level == 0) raise(3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
        if (m_persa != CausaErrore::Nessuna) {
            // The server never stored the transaction: never report it as done.
            const CausaErrore causa = m_persa;
            if (m_level == 1) {
                m_ultimoCommit = EsitoCommit{EsitoSalvataggio::NonSalvato, false, {}, 0};
                m_level = 0;
                m_persa = CausaErrore::Nessuna;
                m_commitFallito = true;
                m_pending.clear();
                schemaRolledBack();
            }
            raisePersa(causa);
        }
        if (m_level == 1) {
            const bool begun = !pendingBegin();
            m_pending.clear();
            try {
                m_ultimoCommit = EsitoCommit{};
                if (begun) {
                    // The server turns COMMIT into ROLLBACK after a failed statement: never
                    // report that as done.
                    if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) raiseFailedTransaction();
                    // The number first, in a round trip of its own: it must be known here
                    // before the COMMIT leaves. A loss until then leaves the COMMIT unsent.
                    m_ultimoCommit = EsitoCommit{EsitoSalvataggio::NonSalvato, false, numeroTransazione(), PQbackendPID(m_conn)};
                    ResultPtr r = commitSegnato();
                    if (qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0) raiseFailedTransaction();
                    m_ultimoCommit.esito = EsitoSalvataggio::Salvato;
                }
            } catch (...) {
                m_level = 0;
                m_persa = CausaErrore::Nessuna;
                m_commitFallito = true;
                if (m_conn && PQstatus(m_conn) != CONNECTION_BAD && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
                    simpleNoThrow("ROLLBACK");
                schemaRolledBack();
                throw;
            }
        } else if (!dropPendingSavepoint(m_level)) {
            if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) raiseFailedTransaction();
            m_pending.push_back(savepointName("RELEASE SAVEPOINT ", m_level));
        }
        --m_level;
        if (m_level == 0) m_schemaChangedInTrans = false;
    }
    void RollbackTrans() override {
        requireOpen();
        spoolStreams();
        attendiAnnullo();
        if (m_level == 0) {
            // The handler's rollback after a commit that failed (and rolled back) ends
            // quietly: the commit's error is the one it shows.
            if (m_commitFallito) {
                m_commitFallito = false;
                return;
            }
            raise(3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
        }
        if (m_persa != CausaErrore::Nessuna) {
            // The server ended the transaction with the connection: nothing is left to
            // undo, and the error that showed the loss is the one the caller reports.
            if (--m_level == 0) {
                m_persa = CausaErrore::Nessuna;
                m_pending.clear();
            }
            schemaRolledBack();
            return;
        }
        const int level = m_level--;
        if (level == 1) {
            const bool begun = !pendingBegin();
            m_pending.clear();
            try {
                if (begun) simple("ROLLBACK");
            } catch (const DbError& e) {
                // A connection lost now takes its transaction with it.
                m_persa = CausaErrore::Nessuna;
                if (e.Causa() != CausaErrore::ConnessionePersa && e.Causa() != CausaErrore::AttesaAnnullata) throw;
            }
            schemaRolledBack();
            return;
        }
        if (!dropPendingSavepoint(level)) {
            // What waits is about inner savepoints, which the rollback ends anyway.
            m_pending.clear();
            try {
                simple(savepointName("ROLLBACK TO SAVEPOINT ", level) + "; " + savepointName("RELEASE SAVEPOINT ", level));
            } catch (const DbError& e) {
                // Lost now: the outer levels' rollbacks end quietly too.
                if (e.Causa() != CausaErrore::ConnessionePersa && e.Causa() != CausaErrore::AttesaAnnullata) throw;
            }
        }
        schemaRolledBack();
    }
    int TransactionLevel() const override { return m_level; }

    void Close() override {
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
        forgetPrepared();
        m_temporanee.clear();
        m_temporaneePerse.clear();
    }
    bool IsOpen() const override { return m_conn != nullptr; }
    QString Translate(const QString& sql) const override { return sqltext::toPostgres(sql); }
    const Catalog& catalog() override { return m_catalog; }
    void InvalidateCatalog() override { m_catalog.clear(); }
    void SetBusyTimeout(int ms) override {
        requireOpen();
        spoolStreams();
        pronta();
        const QByteArray set = "SET lock_timeout = " + QByteArray::number(ms);
        simple(set);
        ricordaImpostazione(set);
    }
    void SetReadOnly(bool on) {
        requireOpen();
        spoolStreams();
        pronta();
        // Straight to the server, not in a statement's own savepoint: releasing that would
        // give the transaction back its read-write mode.
        if (on && m_level > 0) simple("SET TRANSACTION READ ONLY");
    }
    void SetStatementTimeLimit(int ms) {
        requireOpen();
        spoolStreams();
        pronta();
        const QByteArray set = (m_level > 0 ? "SET LOCAL statement_timeout = " : "SET statement_timeout = ") +
                               QByteArray::number(std::max(ms, 0));
        simple(set);
        ricordaImpostazione(set);
    }

private:
    void requireOpen() const {
        if (!m_conn) raise(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    }

    // After a rollback: the catalogue may hold tables created, changed or dropped inside it.
    void schemaRolledBack() {
        if (!m_schemaChangedInTrans) return;
        forgetSchema();
        if (m_level == 0) m_schemaChangedInTrans = false;
    }

    void forgetSchema() {
        m_catalog.clear();
        if (!m_prepared.isEmpty() || !m_retired.empty()) {
            forgetPrepared();
            simpleNoThrow("DEALLOCATE ALL");
        }
    }
    void forgetPrepared() {
        m_prepared.clear();
        m_retired.clear();
    }

    [[noreturn]] void failWith(PGresult* r) {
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
            m_chiusaDalServer = true;   // opened again before the next statement outside a transaction
            m_pending.clear();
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

    [[noreturn]] void raisePersa(CausaErrore causa) {
        // The server's own words when it said why it ended the session: the first error.
        raise(dberr::ServerUnreachable,
              m_testoChiusura.isEmpty()
                  ? QStringLiteral("The connection to the database server was lost before the end of the transaction.")
                  : m_testoChiusura,
              QStringLiteral("08006"), causa);
    }
    [[noreturn]] void raisePersa() { raisePersa(m_persa); }

    // Before a statement. Inside a transaction whose connection was lost: the loss
    // again. Otherwise the end of a connection the server closed meanwhile (terminated,
    // restarted) is read without waiting, and the connection is opened again when
    // nothing of an open transaction has reached the server.
    void pronta() {
        if (m_inAttesa)
            raise(dberr::Generic, QStringLiteral("Il server del database sta ancora eseguendo un'altra operazione."));
        m_annullato = false;
        attendiAnnullo();
        if (m_persa != CausaErrore::Nessuna) raisePersa();
        const int sock = PQsocket(m_conn);
        for (int i = 0; i < 4 && sock >= 0 && PQstatus(m_conn) != CONNECTION_BAD; ++i) {
            pollfd p{sock, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0 || !PQconsumeInput(m_conn)) break;
        }
        // What came is parsed, also when its end came with it: a terminated backend's
        // last word arrives before its end.
        PQisBusy(m_conn);
        if (PQstatus(m_conn) != CONNECTION_BAD && !m_chiusaDalServer) return;
        if (m_level > 0 && !pendingBegin()) {
            m_persa = CausaErrore::ConnessionePersa;
            raisePersa();
        }
        riconnetti();
    }

    // A cancel request still on its way when the next statement is due would stop that
    // one: it is awaited, for a bounded time; beyond, the session is given up (the
    // request names it, and a new one is opened outside a transaction), since the
    // request may still arrive.
    void attendiAnnullo() {
        if (!m_annullo) return;
        QElapsedTimer t;
        t.start();
        while (!*m_annullo && t.elapsed() < kAttesaDopoAnnullo) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const bool preso = *m_annullo;
        m_annullo.reset();
        if (preso || !m_conn || PQstatus(m_conn) == CONNECTION_BAD) return;
        ::shutdown(PQsocket(m_conn), SHUT_RDWR);
        PQconsumeInput(m_conn);
        m_chiusaDalServer = true;
    }

    // The messages the server sends between statements come as notices: a FATAL one
    // (the backend terminated, the server shutting down) says the connection ends.
    // The notices are then handled as before (libpq's own receiver, which takes no
    // argument of its own, prints them).
    void ascoltaAvvisi() {
        const PQnoticeReceiver prima = PQsetNoticeReceiver(m_conn, &PgConnection::avviso, this);
        if (prima != &PgConnection::avviso) m_ricevitore = prima;
    }
    static void avviso(void* arg, const PGresult* r) {
        auto* self = static_cast<PgConnection*>(arg);
        const char* gravita = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
        if (gravita && (qstrcmp(gravita, "FATAL") == 0 || qstrcmp(gravita, "PANIC") == 0)) {
            self->m_chiusaDalServer = true;
            self->m_testoChiusura = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        }
        if (self->m_ricevitore) self->m_ricevitore(nullptr, r);
    }

    // A new connection in place of the lost one, with the session's settings; the
    // statements are prepared again as they come.
    void riconnetti() {
        PGconn* nuova = nullptr;
        try {
            nuova = connettiServer(m_params);
        } catch (const DbError& e) {
            raise(dberr::ServerUnreachable, e.TestoMotore(), e.SqlState(), CausaErrore::ConnessionePersa);
        }
        PQfinish(m_conn);
        m_conn = nuova;
        m_chiusaDalServer = false;
        m_testoChiusura.clear();
        // The session's temporary tables went with it: a run that reads them is told.
        m_temporaneePerse.unite(m_temporanee);
        m_temporanee.clear();
        ascoltaAvvisi();
        forgetPrepared();
        for (const auto& [nome, testo] : m_impostazioni) {
            ResultPtr r(exec(testo.constData()));
            if (!r.get() || !ok(r.get())) failWith(r.get());
        }
    }

    // A setting of the session (SET outside a transaction, neither LOCAL nor of a
    // transaction's mode), set again on a connection opened anew.
    void ricordaImpostazione(const QString& sql) {
        if (m_level > 0) return;
        qsizetype i = 0;
        while (i < sql.size() && sql[i].isSpace()) ++i;
        if (QStringView(sql).mid(i, 4).compare(QLatin1String("SET "), Qt::CaseInsensitive) != 0) return;
        // No static pattern: connections closed at the program's exit still run here.
        const QStringList parole = sql.simplified().split(QLatin1Char(' '));
        if (parole.size() < 2 || parole[0].compare(QLatin1String("SET"), Qt::CaseInsensitive) != 0) return;
        QString primo = parole[1].toLower();
        if (primo == QLatin1String("session") && parole.size() > 2) primo = parole[2].toLower();
        if (primo == QLatin1String("local") || primo == QLatin1String("transaction") ||
            primo == QLatin1String("characteristics"))
            return;
        const QByteArray nome = primo.section(QLatin1Char('='), 0, 0).toUtf8();
        m_impostazioni.erase(std::remove_if(m_impostazioni.begin(), m_impostazioni.end(),
                                            [&](const auto& i) { return i.first == nome; }),
                             m_impostazioni.end());
        m_impostazioni.emplace_back(nome, sqltext::toPostgres(sql).toUtf8());
    }
    void ricordaImpostazione(const QByteArray& sql) { ricordaImpostazione(QString::fromUtf8(sql)); }

    // The temporary tables a statement makes or drops. Names are kept as the server
    // folds them: brackets and quotes off, lower case, without pg_temp.
    struct ComandoTabelle {
        enum Tipo { Altro, Crea, CreaSeManca, Elimina } tipo = Altro;
        QStringList tabelle;
    };
    static QStringList nomiIn(const QString& sql) {
        static const QRegularExpression nome(QStringLiteral(R"re(\[([^\]]+)\]|"((?:[^"]|"")+)"|([A-Za-z_][A-Za-z0-9_$]*))re"));
        QStringList nomi;
        for (auto it = nome.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            const QString n = !m.captured(1).isEmpty() ? m.captured(1) : !m.captured(2).isEmpty() ? m.captured(2) : m.captured(3);
            nomi << n.toLower();
        }
        return nomi;
    }
    static ComandoTabelle comandoTabelle(const QString& sql) {
        // Most statements are neither: told by their first letter, before any pattern.
        qsizetype i = 0;
        while (i < sql.size() && sql[i].isSpace()) ++i;
        const QChar primo = i < sql.size() ? sql[i].toLower() : QChar();
        if (primo != u'c' && primo != u'd') return {};
        static const QRegularExpression crea(
            QStringLiteral(R"re(^\s*create\s+(?:global\s+|local\s+)?temp(?:orary)?\s+table\s+(if\s+not\s+exists\s+)?(?:pg_temp\s*\.\s*)?(\[[^\]]+\]|"(?:[^"]|"")+"|[A-Za-z_][A-Za-z0-9_$]*))re"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression elimina(QStringLiteral(R"re(^\s*drop\s+table\s+(?:if\s+exists\s+)?([^;]*))re"),
                                                QRegularExpression::CaseInsensitiveOption);
        ComandoTabelle c;
        if (const auto m = crea.match(sql); m.hasMatch()) {
            c.tipo = m.captured(1).isEmpty() ? ComandoTabelle::Crea : ComandoTabelle::CreaSeManca;
            c.tabelle = nomiIn(m.captured(2));
        } else if (const auto d = elimina.match(sql); d.hasMatch()) {
            c.tipo = ComandoTabelle::Elimina;
            for (const QString& n : nomiIn(d.captured(1)))
                if (n != QLatin1String("pg_temp") && n != QLatin1String("cascade") && n != QLatin1String("restrict")) c.tabelle << n;
        }
        return c;
    }
    void ricordaTemporanee(const QString& sql) {
        const ComandoTabelle c = comandoTabelle(sql);
        if (c.tipo == ComandoTabelle::Elimina)
            for (const QString& n : c.tabelle) m_temporanee.remove(n);
        else if (c.tipo != ComandoTabelle::Altro)
            for (const QString& n : c.tabelle) m_temporanee.insert(n);
    }
    // Before a statement, while tables of a lost session are unreported: one dropped or
    // made anew (CREATE without IF NOT EXISTS: the run starts from empty) is no longer
    // lost; any other statement naming one fails with the loss, once for all of them.
    void verificaTemporanee(const QString& sql) {
        if (m_temporaneePerse.isEmpty()) return;
        const ComandoTabelle c = comandoTabelle(sql);
        if (c.tipo == ComandoTabelle::Elimina || c.tipo == ComandoTabelle::Crea) {
            for (const QString& n : c.tabelle) m_temporaneePerse.remove(n);
            return;
        }
        QStringList perse;
        for (const QString& n : nomiIn(sql))
            if (m_temporaneePerse.contains(n) && !perse.contains(n)) perse << n;
        if (!perse.isEmpty()) raiseTemporaneePerse(perse);
    }
    [[noreturn]] void raiseTemporaneePerse(const QStringList& perse) {
        m_temporaneePerse.clear();
        raise(dberr::ServerUnreachable,
              QStringLiteral("The connection to the database server was lost and opened again: the work tables of the "
                             "session (%1) went with it.")
                  .arg(perse.join(QStringLiteral(", "))),
              QStringLiteral("08006"), CausaErrore::ConnessionePersa);
    }

    // Waits for what the server sends next. Beyond the notice's delay the user is told
    // and may cancel: the server is asked to stop the statement, and a server that does
    // not answer that either is given up (the socket shut: the server ends the
    // transaction as soon as it runs again). A server that works and answers keeps its
    // run, however long; keepalives and the user timeout end a dead host's wait.
    void attendi() {
        if (!PQisBusy(m_conn)) return;
        const int sock = PQsocket(m_conn);
        if (sock < 0) return;
        QElapsedTimer t;
        t.start();
        const int avvisoMs = g_avvisoAttesaMs.load();
        bool avviso = false;
        qint64 annullatoA = -1;
        struct InAttesa {
            bool& b;
            explicit InAttesa(bool& x) : b(x) { b = true; }
            ~InAttesa() { b = false; }
        } inAttesa(m_inAttesa);
        while (PQisBusy(m_conn)) {
            const qint64 fino = annullatoA >= 0 ? annullatoA + kAttesaDopoAnnullo + 1 : avviso ? t.elapsed() + 100 : avvisoMs;
            const int passo = int(std::clamp<qint64>(fino - t.elapsed(), 1, 100));
            pollfd p{sock, POLLIN, 0};
            if (::poll(&p, 1, passo) > 0 && !PQconsumeInput(m_conn)) break;   // lost: the result says so
            if (!PQisBusy(m_conn)) break;
            if (!avviso && t.elapsed() >= avvisoMs) {
                avviso = true;
                ui().AttesaServerIniziata(kTestoAttesa);
            }
            // Asked at every step, also after the cancel: the notice repaints and
            // takes input while the server's answer is awaited.
            if (avviso && ui().AttesaServerAnnullata() && annullatoA < 0) {
                annullatoA = t.elapsed();
                m_annullato = true;
                m_annullo = annullaSenzaAttendere(m_conn);
            }
            if (annullatoA >= 0 && t.elapsed() - annullatoA > kAttesaDopoAnnullo) {
                ::shutdown(sock, SHUT_RDWR);
                PQconsumeInput(m_conn);
                break;
            }
        }
        // A COMMIT given up keeps the notice while its outcome is asked.
        if (avviso && m_tieniAvviso && PQstatus(m_conn) == CONNECTION_BAD) m_avvisoAperto = true;
        else if (avviso) ui().AttesaServerFinita();
    }

    // The COMMIT of the outermost transaction. An error the server sent stands (nothing
    // saved). An answer that did not come (the wait cancelled and the connection given
    // up, or lost) leaves the outcome to the server: a new connection asks it, and only
    // a transaction the server says it stored returns as done.
    ResultPtr commitSegnato() {
        struct Avviso {
            PgConnection& cn;
            explicit Avviso(PgConnection& c) : cn(c) { cn.m_tieniAvviso = true; }
            ~Avviso() {
                cn.m_tieniAvviso = false;
                if (cn.m_avvisoAperto) {
                    cn.m_avvisoAperto = false;
                    ui().AttesaServerFinita();
                }
            }
        } avviso(*this);
        ResultPtr r(exec("COMMIT"));
        if (r.get() && ok(r.get())) return r;
        try {
            failWith(r.get());
        } catch (const DbError& e) {
            if (!m_chiusaDalServer) throw;   // the server's own answer
            m_ultimoCommit.interrotto = true;
            m_ultimoCommit.esito = m_ultimoCommit.transazione.isEmpty()
                                       ? EsitoSalvataggio::Salvato   // nothing written, nothing lost
                                       : attendiVerifica(avviaVerifica(m_params, m_ultimoCommit.transazione,
                                                                       m_ultimoCommit.processo));
            if (m_ultimoCommit.esito == EsitoSalvataggio::NonSalvato) throw;
            if (m_ultimoCommit.esito == EsitoSalvataggio::Incerto)
                raise(dberr::ServerUnreachable, e.TestoMotore(), e.SqlState(), CausaErrore::EsitoIncerto);
            // Stored: the connection is opened again before the next statement.
            m_persa = CausaErrore::Nessuna;
        }
        return ResultPtr(PQmakeEmptyPGresult(nullptr, PGRES_COMMAND_OK));
    }

    // The server's number of the open transaction, "" while it has written nothing.
    QByteArray numeroTransazione() {
        if (m_numeroNoto) {   // asked with the write outside a transaction, its only statement
            const QByteArray n = *m_numeroNoto;
            m_numeroNoto.reset();
            return n;
        }
        ResultPtr r(exec(kNumeroTransazione));
        if (!r.get() || PQresultStatus(r.get()) != PGRES_TUPLES_OK) failWith(r.get());
        return numeroDi(r.get());
    }

    // Waits for a verification its bounded time, the notice (when shown) repainting.
    EsitoSalvataggio attendiVerifica(const std::shared_ptr<Verifica>& v) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            {
                std::lock_guard<std::mutex> l(v->m);
                if (v->finita) return v->esito;
            }
            if (t.elapsed() >= kVerificaEsitoMs) return EsitoSalvataggio::Incerto;
            if (m_avvisoAperto) ui().AttesaServerAnnullata();
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // A write outside a transaction, in a transaction of its own: the BEGIN, the write
    // and the question of its number in one round trip, the COMMIT in a second.
    long scritturaConfermata(const QString& sql, const std::vector<Variant>& params) {
        for (int volta = 0;; ++volta) {
            BeginTrans();
            try {
                m_chiediNumero = true;
                m_numeroNoto.reset();
                long n = 0;
                try {
                    n = Execute(sql, params);
                } catch (...) {
                    m_chiediNumero = false;
                    throw;
                }
                m_chiediNumero = false;
                CommitTrans();
                return n;
            } catch (const DbError& e) {
                annullaScrittura();
                // A plan another connection made stale fails the transaction: once more, prepared again.
                if (volta > 0 || !isStalePlan(e)) throw;
                forgetSchema();
            } catch (...) {
                annullaScrittura();
                throw;
            }
        }
    }
    void annullaScrittura() noexcept {
        m_numeroNoto.reset();
        if (m_level > 0) {
            try {
                RollbackTrans();
            } catch (...) {
            }
        }
        m_commitFallito = false;
    }
    PGresult* getResult() {
        attendi();
        return PQgetResult(m_conn);
    }
    // PQexec through the wait: the last result, or the first error met.
    PGresult* exec(const char* sql) {
        if (!PQsendQuery(m_conn, sql)) return nullptr;
        return collect();
    }
    PGresult* collect() {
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

    static bool ok(PGresult* r) {
        const ExecStatusType s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
    }

    // A command of the connection's own, after what waits in m_pending.
    void simple(const QByteArray& sql) {
        ResultPtr r(exec(withPending(sql).constData()));
        if (!r.get() || !ok(r.get())) failWith(r.get());
    }
    void simpleNoThrow(const QByteArray& sql) {
        if (PQstatus(m_conn) == CONNECTION_BAD) {
            m_pending.clear();
            return;
        }
        ResultPtr r(exec(withPending(sql).constData()));
    }
    QByteArray withPending(const QByteArray& sql) {
        if (m_pending.empty()) return sql;
        QByteArray text;
        for (const QByteArray& c : m_pending) text += c + "; ";
        m_pending.clear();
        return text + sql;
    }

    static QByteArray savepointName(const char* command, int level) {
        return QByteArray(command) + "rv_" + QByteArray::number(level);
    }
    // The outermost transaction has not reached the server yet.
    bool pendingBegin() const { return !m_pending.empty() && m_pending.front() == "BEGIN"; }
    // The savepoint of level, when it is still waiting, goes with everything after it:
    // nothing ran inside it.
    bool dropPendingSavepoint(int level) {
        const QByteArray name = savepointName("SAVEPOINT ", level);
        const auto it = std::find(m_pending.begin(), m_pending.end(), name);
        if (it == m_pending.end()) return false;
        m_pending.erase(it, m_pending.end());
        return true;
    }
    [[noreturn]] void raiseFailedTransaction() {
        raise(dberr::Generic, QStringLiteral("The transaction was rolled back: a statement inside it failed."),
              QStringLiteral("25P02"));
    }

    // Runs one statement. Inside a transaction, a write runs as it is: when it fails
    // the transaction has failed, and only a rollback (of the whole, or of the caller's
    // own inner BeginTrans) makes it usable again, so a caller that goes on after a
    // failure asks for that savepoint. Anything else (a read above all, which may meet
    // a plan another connection made stale, or a caller's probe) runs in a savepoint
    // of its own, sent with it: no subtransaction number is taken for a read, and its
    // failure leaves the transaction as it was.
    ResultPtr run(const QString& sql, const std::vector<Variant>& params) {
        try {
            return runOnce(sql, params);
        } catch (const DbError& e) {
            // Another connection changed a table that a prepared statement reads: the server
            // refuses the old plan once its columns differ. Prepare again, once; the failed
            // run changed nothing.
            // Not in a transaction the failure ended: the caller's retry starts it again.
            if (!isStalePlan(e) || PQtransactionStatus(m_conn) == PQTRANS_INERROR) throw;
            forgetSchema();
            return runOnce(sql, params);
        }
    }

    // The text that asks the open transaction's number on the server.
    static constexpr const char* kNumeroTransazione = "SELECT pg_current_xact_id_if_assigned()::text";
    static QByteArray numeroDi(PGresult* r) {
        return r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0)
                   ? QByteArray(PQgetvalue(r, 0, 0))
                   : QByteArray();
    }

    bool isStalePlan(const DbError& e) const {
        return e.SqlState() == QLatin1String("0A000") && e.Description().contains(QLatin1String("cached plan")) && m_conn
               && PQstatus(m_conn) != CONNECTION_BAD;
    }

    // The statement's text for the server (NUL refused) and its values.
    QByteArray serverText(const QString& sql, const std::vector<Variant>& params) {
        auto it = m_translated.constFind(sql);
        if (it == m_translated.constEnd()) {
            int count = 0;
            QByteArray text = sqltext::toPostgres(sql, &count).toUtf8();
            if (text.contains('\0')) raiseNulText();
            // Texts with their values written in would fill it: it starts again.
            if (m_translated.size() >= kTranslatedKept) m_translated.clear();
            it = m_translated.insert(sql, Translated{text, count});
        }
        if (size_t(it->count) != params.size())
            raise(dberr::Generic, QStringLiteral("The statement takes %1 values, %2 were given.").arg(it->count).arg(params.size()));
        return it->text;
    }

    // The statement prepared for a text and its values' types: its name, and whether
    // it is still to be prepared (under that name, kept once prepared).
    struct Prepared {
        QByteArray key, name;
        bool prepare;
    };
    // After five runs the server may keep one plan for any values, made for the tables
    // as they were then: a plan chosen while a table was nearly empty (a scan of it)
    // would stay as the table grows. A statement is prepared again, under a new name,
    // after this many runs, and planned for the tables as they are.
    static constexpr int kRunsPerPlan = 250;
    Prepared preparedFor(const QByteArray& text, const Params& p) {
        Prepared s{text + '\0' + p.signature, {}, false};
        const auto it = m_prepared.find(s.key);
        if (it != m_prepared.end() && ++it->runs <= kRunsPerPlan) {
            s.name = it->name;
            return s;
        }
        if (it != m_prepared.end()) {
            m_retired.push_back(it->name);
            m_prepared.erase(it);
        }
        s.prepare = true;
        s.name = "rv" + QByteArray::number(++m_nextStatement);
        return s;
    }
    // The statements prepared again are released ahead of the next statement sent with
    // its values (never in a text of several statements, which the server runs as one
    // transaction), also inside a transaction, where a long run prepares again and
    // again: a release is not undone by a rollback, and each name released is one the
    // server holds. A failed transaction refuses every command: they wait for its end.
    void releaseRetired() {
        if (m_retired.empty() || PQtransactionStatus(m_conn) == PQTRANS_INERROR) return;
        for (const QByteArray& name : m_retired) m_pending.push_back("DEALLOCATE " + name);
        m_retired.clear();
    }

    ResultPtr runOnce(const QString& sql, const std::vector<Variant>& params) {
        const QByteArray text = serverText(sql, params);
        const bool guarded = m_level > 0 && !isWrite(text);
        if (params.empty()) return runSimple(text, guarded);
        releaseRetired();
        const Params p = encode(params, sql);
        const auto [key, name, prepare] = preparedFor(text, p);
        const int n = int(params.size());
        const bool numero = m_chiediNumero;
        if (!prepare && !guarded && m_pending.empty() && !numero) {
            ResultPtr r(PQsendQueryPrepared(m_conn, name.constData(), n, p.values.data(), nullptr, nullptr, 0) ? collect()
                                                                                                               : nullptr);
            if (!r.get() || !ok(r.get())) failWith(r.get());
            return r;
        }
        // One round trip: what waits, the savepoint, the preparation, the run, the release.
        if (guarded) m_pending.push_back("SAVEPOINT rv_stmt");
        // Known before the run: a run that fails (a duplicate key) after the server
        // prepared the statement leaves it to be used again, not lost on the server.
        if (prepare) m_prepared.insert(key, Kept{name, 0});
        bool prepared = false;
        std::vector<ResultPtr> results;
        try {
            results = piped([&] {
            int asked = 0;
            if (prepare) {
                if (!PQsendPrepare(m_conn, name.constData(), text.constData(), n, p.types.data())) return -1;
                ++asked;
            }
            if (!PQsendQueryPrepared(m_conn, name.constData(), n, p.values.data(), nullptr, nullptr, 0)) return -1;
            ++asked;
            if (guarded) {
                if (!PQsendQueryParams(m_conn, "RELEASE SAVEPOINT rv_stmt", 0, nullptr, nullptr, nullptr, nullptr, 0))
                    return -1;
                ++asked;
            }
            if (numero) {
                if (!PQsendQueryParams(m_conn, kNumeroTransazione, 0, nullptr, nullptr, nullptr, nullptr, 0)) return -1;
                ++asked;
            }
            return asked;
        }, guarded, prepare ? 0 : -1, &prepared);
        } catch (...) {
            if (prepare && !prepared) m_prepared.remove(key);
            throw;
        }
        if (numero) {
            m_numeroNoto = numeroDi(results.back().get());
            results.pop_back();
        }
        return std::move(results[results.size() - (guarded ? 2 : 1)]);
    }

    // A write: one INSERT, UPDATE or DELETE (RETURNING or not).
    static bool isWrite(const QByteArray& text) {
        qsizetype i = 0;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const QByteArray head = text.mid(i, 6).toUpper();
        if (head != "INSERT" && head != "UPDATE" && head != "DELETE") return false;
        // Several statements in one text keep their savepoint: all of them or none.
        return singleStatement(text);
    }
    // No ";" before the text's end (one inside a literal counts as several).
    static bool singleStatement(const QByteArray& text) {
        qsizetype end = text.size();
        while (end > 0 && (text[end - 1] == ';' || std::isspace(static_cast<unsigned char>(text[end - 1])))) --end;
        const qsizetype semicolon = text.indexOf(';');
        return semicolon < 0 || semicolon >= end;
    }

    // Sends in one round trip the commands waiting in m_pending, then what `send`
    // sends (it answers how many results it asked for, -1 when it could not send);
    // answers the results of `send`'s part. On a failure the error is raised, after
    // the statement's own savepoint is rolled back when `guarded`.
    // prepareAt, when send's part prepares a statement, is the index of that among its
    // results: prepared tells whether the server has it, also when the run failed.
    std::vector<ResultPtr> piped(const std::function<int()>& send, bool guarded, int prepareAt = -1,
                                 bool* prepared = nullptr) {
        const std::vector<QByteArray> pending = std::move(m_pending);
        m_pending.clear();
        if (!PQenterPipelineMode(m_conn)) failWith(nullptr);
        bool sent = true;
        for (const QByteArray& c : pending)
            sent = sent && PQsendQueryParams(m_conn, c.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        const int asked = sent ? send() : -1;
        sent = sent && asked >= 0 && PQpipelineSync(m_conn);
        const size_t expected = pending.size() + size_t(std::max(asked, 0));
        std::vector<ResultPtr> results;
        if (sent) {
            for (size_t i = 0; i < expected; ++i) {
                ResultPtr first(getResult());
                if (!first.get()) break;
                while (PGresult* more = getResult()) PQclear(more);
                results.push_back(std::move(first));
            }
            ResultPtr sync(getResult());   // PGRES_PIPELINE_SYNC
        }
        PQexitPipelineMode(m_conn);
        if (prepared) {
            const size_t at = pending.size() + size_t(prepareAt);
            *prepared = prepareAt >= 0 && at < results.size() && ok(results[at].get());
        }
        PGresult* error = nullptr;
        for (const ResultPtr& r : results)
            if (!ok(r.get())) { error = r.get(); break; }
        if (!sent || results.size() != expected || error) {
            if (guarded && PQstatus(m_conn) != CONNECTION_BAD)
                simpleNoThrow("ROLLBACK TO SAVEPOINT rv_stmt; RELEASE SAVEPOINT rv_stmt");
            failWith(error);
        }
        results.erase(results.begin(), results.begin() + qsizetype(pending.size()));
        return results;
    }

    // A statement without values; it may be several separated by ";".
    ResultPtr runSimple(const QByteArray& text, bool guarded) {
        if (!guarded && m_chiediNumero && singleStatement(text)) {
            std::vector<ResultPtr> results = piped([&] {
                if (!PQsendQueryParams(m_conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) return -1;
                if (!PQsendQueryParams(m_conn, kNumeroTransazione, 0, nullptr, nullptr, nullptr, nullptr, 0)) return -1;
                return 2;
            }, false);
            m_numeroNoto = numeroDi(results[1].get());
            return std::move(results[0]);
        }
        if (!guarded) {
            ResultPtr r(exec(withPending(text).constData()));
            if (!r.get() || !ok(r.get())) failWith(r.get());
            return r;
        }
        // One statement: what waits, the savepoint, the statement and the release in
        // one round trip, as for a statement with values.
        if (singleStatement(text)) {
            m_pending.push_back("SAVEPOINT rv_stmt");
            std::vector<ResultPtr> results = piped([&] {
                if (!PQsendQueryParams(m_conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) return -1;
                if (!PQsendQueryParams(m_conn, "RELEASE SAVEPOINT rv_stmt", 0, nullptr, nullptr, nullptr, nullptr, 0))
                    return -1;
                return 2;
            }, true);
            return std::move(results[0]);
        }
        // Several: the savepoint goes first on its own, since a syntax error anywhere
        // in the text fails the whole text before any of it runs.
        simple("SAVEPOINT rv_stmt");
        const QByteArray wrapped = text + "\n;RELEASE SAVEPOINT rv_stmt";
        if (!PQsendQuery(m_conn, wrapped.constData())) failWith(nullptr);
        std::vector<ResultPtr> results;
        results.emplace_back(PQmakeEmptyPGresult(m_conn, PGRES_COMMAND_OK));   // stands for the savepoint
        while (PGresult* r = getResult()) results.emplace_back(r);
        PGresult* error = nullptr;
        for (const ResultPtr& r : results)
            if (!ok(r.get())) { error = r.get(); break; }
        if (error || results.size() < 3) {
            if (PQstatus(m_conn) != CONNECTION_BAD)
                simpleNoThrow("ROLLBACK TO SAVEPOINT rv_stmt; RELEASE SAVEPOINT rv_stmt");
            failWith(error);
        }
        // The statement's own result is the last one before the release (an empty
        // statement after a trailing ";" gives PGRES_EMPTY_QUERY, skipped).
        for (size_t i = results.size() - 1; i-- > 1;)
            if (PQresultStatus(results[i].get()) != PGRES_EMPTY_QUERY) return std::move(results[i]);
        return std::move(results[1]);
    }

    // Columns of a result (or of a described statement) into out.
    void describe(PGresult* r, ResultSet& out, const std::vector<LogicalType>* types, std::vector<Oid>& oids) {
        const int ncol = PQnfields(r);
        out.clear();
        out.columns.resize(size_t(ncol));
        oids.assign(size_t(ncol), Oid(0));
        for (int c = 0; c < ncol; ++c) {
            ResultColumn& col = out.columns[size_t(c)];
            col.name = QString::fromUtf8(PQfname(r, c));
            oids[size_t(c)] = PQftype(r, c);
            const Oid table = PQftable(r, c);
            if (table != InvalidOid && table >= kFirstNormalObjectId && !types) {
                if (const CatalogTable* t = m_catalog.tableByOid(table)) {
                    if (const CatalogColumn* cc = t->columnByAttnum(PQftablecol(r, c))) {
                        col.type = cc->type;
                        col.size = cc->size;
                        col.originTable = t->name;
                        col.originColumn = cc->name;
                    }
                }
            }
            if (col.type == LogicalType::Unknown) col.type = typeOfOid(oids[size_t(c)]);
            if (types && size_t(c) < types->size()) col.type = (*types)[size_t(c)];
            col.adoType = Catalog::adoTypeOf(col.type);
        }
    }

    // The last short value of a column: a name, a code, a series or a date repeated
    // down a result is decoded once and its value shared by the cells that follow.
    // It points at that cell, which stays where it is while its batch lasts.
    struct UltimoValore {
        static constexpr int kMax = 32;
        char byte[kMax];
        int n = -1;
        const Variant* valore = nullptr;
    };
    static bool ripetibile(LogicalType type) {
        return type == LogicalType::Text || type == LogicalType::Memo || type == LogicalType::Unknown || type == LogicalType::Date;
    }
    // What a read keeps from one row to the next.
    struct Lettura {
        std::vector<UltimoValore> ultimi;
        std::vector<LogicalType> tipi;   // of the columns, beside ultimi
        TestiRisultato testi;
    };

    // A cell built in its place: the common types straight from their text, every
    // other case (and any text these paths do not take) as readText reads it.
    static void appendCell(std::vector<Variant>& cells, const char* p, int n, LogicalType type, Oid oid, TestiRisultato& testi) {
        switch (type) {
        case LogicalType::Text:
        case LogicalType::Memo: cells.emplace_back(testi.testo(p, n)); return;
        case LogicalType::Long:
        case LogicalType::Counter: {
            qint32 i = 0;
            const auto res = std::from_chars(p, p + n, i);
            if (res.ec == std::errc() && res.ptr == p + n) {
                cells.emplace_back(int(i));
                return;
            }
            break;
        }
        case LogicalType::Currency: {
            qint64 raw;
            if (parseDecimal(p, n, raw)) {
                cells.emplace_back(Currency::fromRaw(raw));
                return;
            }
            break;
        }
        case LogicalType::Date: {
            QDateTime d;
            if (parseSqlDate(p, n, d)) {
                cells.emplace_back(d);
                return;
            }
            break;
        }
        default: break;
        }
        cells.push_back(readText(p, n, type, oid));
    }

    static void appendRows(PGresult* r, ResultSet& out, const std::vector<Oid>& oids, Lettura& lettura) {
        std::vector<UltimoValore>& ultimi = lettura.ultimi;
        const int ncol = int(out.columns.size());
        const int nrow = PQntuples(r);
        if (ultimi.size() != size_t(ncol)) {
            ultimi.assign(size_t(ncol), UltimoValore());
            lettura.tipi.clear();
            for (const ResultColumn& c : out.columns) lettura.tipi.push_back(c.type);
        }
        const LogicalType* types = lettura.tipi.data();
        static const Variant null = Variant::null();
        for (int row = 0; row < nrow; ++row) {
            std::vector<Variant>& cells = out.current();
            for (int c = 0; c < ncol; ++c) {
                // A Null has no text: its length is 0, so only an empty value asks.
                const int n = PQgetlength(r, row, c);
                if (n == 0 && PQgetisnull(r, row, c)) { cells.push_back(null); continue; }
                const char* p = PQgetvalue(r, row, c);
                const LogicalType type = types[c];
                if (n <= UltimoValore::kMax && ripetibile(type)) {
                    UltimoValore& u = ultimi[size_t(c)];
                    if (u.n == n && std::memcmp(u.byte, p, size_t(n)) == 0) {
                        cells.push_back(*u.valore);
                        continue;
                    }
                    appendCell(cells, p, n, type, oids[size_t(c)], lettura.testi);
                    std::memcpy(u.byte, p, size_t(n));
                    u.n = n;
                    u.valore = &cells.back();
                    continue;
                }
                appendCell(cells, p, n, type, oids[size_t(c)], lettura.testi);
            }
            out.endRow();
        }
    }

    // A forward-only read in libpq's single-row mode: the rows come as the server sends
    // them and the connection is busy until the last. Any other use of the connection
    // first reads the rest (spoolStreams).
    class PgStream final : public RowStream {
    public:
        PgStream(PgConnection& cn, ResultSet& out, std::vector<Oid> oids, bool savepoint)
            : m_cn(&cn), m_out(out), m_oids(std::move(oids)), m_savepoint(savepoint) {
            cn.m_streams.push_back(this);
        }
        ~PgStream() override {
            if (m_cn) m_cn->cancelStream(this);
        }
        bool next() override {
            m_out.clearRows();
            m_lettura.ultimi.clear();   // their cells went with the last batch
            if (!m_cn) return false;
            m_cn->readStream(*this, m_out.batchRows());
            return m_out.rows > 0;
        }
        void spool() {
            if (m_cn) m_cn->readStream(*this, std::numeric_limits<size_t>::max());
        }
        // The connection is closing: nothing more comes.
        void abandon() {
            if (!m_cn) return;
            PgConnection* cn = m_cn;
            m_cn = nullptr;
            cn->m_streams.erase(std::remove(cn->m_streams.begin(), cn->m_streams.end(), this), cn->m_streams.end());
        }

    private:
        friend class PgConnection;
        PgConnection* m_cn;
        ResultSet& m_out;
        std::vector<Oid> m_oids;
        Lettura m_lettura;   // across the single-row results of the stream
        bool m_savepoint;   // inside a transaction: the read runs in its own savepoint
    };

    // Whether a selection's plan depends on its values: it compares values by range or
    // pattern (BETWEEN ?, <, <=, >, >= ?, LIKE ?), with or without an equality. An
    // equality does not fix the plan: one account (the VAT account) can hold most of the
    // journal, and the server's plan for any account, reckoned for an average share,
    // sorts all its lines before sending the first. Planned afresh, the lines of 5,000
    // ledger cards take no measurably longer.
    static bool perValori(const QByteArray& text) {
        static const QRegularExpression intervallo(QStringLiteral("(\\bbetween\\s+\\$\\d|[<>]=?\\s*\\$\\d|\\blike\\s+\\$\\d)"),
                                                   QRegularExpression::CaseInsensitiveOption);
        return intervallo.match(QString::fromUtf8(text)).hasMatch();
    }

    std::unique_ptr<RowStream> startStream(const QString& sql, const std::vector<Variant>& params, ResultSet& out) {
        const QByteArray text = serverText(sql, params);
        const Params p = encode(params, sql);
        // Inside a transaction the read runs in a savepoint: a recordset closed early
        // cancels it, and a cancelled statement would fail the whole transaction.
        const bool savepoint = m_level > 0;
        // A streamed read over a range of values (a report's period, a span of codes,
        // a pattern) is a large selection: it is planned for its own values every time,
        // never with the plan for any values that the server adopts for a prepared
        // statement after five runs (a year's range and a day's want different plans).
        // It is parsed as the unnamed statement, which the server plans at each run;
        // the parse costs little beside the selection. Reads by key and writes keep
        // their prepared plans.
        const bool perLiValori = perValori(text);
        const Prepared s = perLiValori ? Prepared{{}, {}, true} : preparedFor(text, p);
        const int n = int(params.size());
        std::vector<Oid> oids;
        // The columns are described before the rows come (reading the catalogue needs
        // the connection): what waits, the savepoint, the preparation and the
        // description in one round trip.
        if (savepoint) m_pending.push_back("SAVEPOINT rv_stmt");
        const bool kept = s.prepare && !perLiValori;
        if (kept) m_prepared.insert(s.key, Kept{s.name, 0});
        bool prepared = false;
        std::vector<ResultPtr> d;
        try {
            d = piped([&] {
                int asked = 0;
                if (s.prepare) {
                    if (!PQsendPrepare(m_conn, s.name.constData(), text.constData(), n, p.types.data())) return -1;
                    ++asked;
                }
                if (!PQsendDescribePrepared(m_conn, s.name.constData())) return -1;
                return asked + 1;
            }, savepoint, s.prepare ? 0 : -1, &prepared);
        } catch (...) {
            if (kept && !prepared) m_prepared.remove(s.key);
            throw;
        }
        try {
            describe(d.back().get(), out, nullptr, oids);
            // The unnamed statement is parsed again with the values: a catalogue read of
            // the description may have replaced it.
            const bool inviata = perLiValori ? PQsendQueryParams(m_conn, text.constData(), n, p.types.data(), p.values.data(),
                                                                 nullptr, nullptr, 0)
                                             : PQsendQueryPrepared(m_conn, s.name.constData(), n, p.values.data(), nullptr,
                                                                   nullptr, 0);
            if (!inviata) failWith(nullptr);
            PQsetSingleRowMode(m_conn);
        } catch (...) {
            if (savepoint && PQstatus(m_conn) != CONNECTION_BAD)
                simpleNoThrow("ROLLBACK TO SAVEPOINT rv_stmt; RELEASE SAVEPOINT rv_stmt");
            throw;
        }
        auto stream = std::make_unique<PgStream>(*this, out, std::move(oids), savepoint);
        stream->next();
        return stream;
    }

    // Reads up to limit rows of the stream into its result; at the end the stream is done
    // and the connection free again.
    void readStream(PgStream& s, size_t limit) {
        size_t n = 0;
        while (n < limit) {
            ResultPtr r(getResult());
            if (!r.get()) {
                endStream(s, nullptr);
                return;
            }
            switch (PQresultStatus(r.get())) {
            case PGRES_SINGLE_TUPLE:
            case PGRES_TUPLES_OK:
                appendRows(r.get(), s.m_out, s.m_oids, s.m_lettura);
                n += size_t(PQntuples(r.get()));
                break;
            default:
                // The rest of the results, then the error.
                while (PGresult* more = getResult()) PQclear(more);
                endStream(s, &r);
                return;
            }
        }
    }

    void endStream(PgStream& s, ResultPtr* error) {
        const bool savepoint = s.m_savepoint;
        s.abandon();
        if (error) {
            if (savepoint && PQstatus(m_conn) != CONNECTION_BAD)
                simpleNoThrow("ROLLBACK TO SAVEPOINT rv_stmt; RELEASE SAVEPOINT rv_stmt");
            failWith(error->get());
        }
        // Sent with the next statement.
        if (savepoint) m_pending.push_back("RELEASE SAVEPOINT rv_stmt");
    }

    // A recordset closed before its last row. The end of a short result is read and
    // dropped; a long one is cancelled, which costs a connection to the server.
    void cancelStream(PgStream* s) noexcept {
        const bool savepoint = s->m_savepoint;
        s->abandon();
        if (!m_conn) return;
        bool whole = false;
        for (int rows = 0; rows < 1000 && PQconsumeInput(m_conn) && !PQisBusy(m_conn); ++rows) {
            PGresult* r = getResult();
            if (!r) {
                whole = true;
                break;
            }
            PQclear(r);
        }
        if (!whole) {
            // The rest comes through the wait: a server that does not answer the cancel
            // shows the notice, as any other wait.
            m_annullo = annullaSenzaAttendere(m_conn);
            while (PGresult* more = getResult()) PQclear(more);
        }
        if (savepoint && PQstatus(m_conn) != CONNECTION_BAD)
            simpleNoThrow("ROLLBACK TO SAVEPOINT rv_stmt; RELEASE SAVEPOINT rv_stmt");
    }

    void spoolStreams() {
        while (!m_streams.empty()) m_streams.back()->spool();
    }

    ResultSet catalogQuery(const QString& sql, const std::vector<Variant>& params, std::vector<LogicalType> types) {
        ResultSet rs;
        Query(sql, params, rs, &types);
        return rs;
    }

    std::shared_ptr<CatalogTable> loadTable(const QString& name, unsigned oid) {
        using LT = LogicalType;
        ResultSet rel;
        if (oid) {
            rel = catalogQuery(QStringLiteral("SELECT c.oid::int8, c.relname::text, c.relkind::text FROM pg_class c WHERE c.oid = ?::int8::oid"),
                               {Variant(double(oid))}, {LT::BigInt, LT::Memo, LT::Memo});
        } else {
            QString quoted = sqltext::unquoteName(name).toLower();
            quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            rel = catalogQuery(QStringLiteral("SELECT c.oid::int8, c.relname::text, c.relkind::text FROM pg_class c WHERE c.oid = to_regclass(?::text)"),
                               {Variant(u'"' + quoted + u'"')}, {LT::BigInt, LT::Memo, LT::Memo});
        }
        if (rel.rows == 0) return nullptr;
        auto t = std::make_shared<CatalogTable>();
        t->pgOid = unsigned(rel.at(0, 0).toDouble());
        t->name = rel.at(0, 1).toString();
        t->isView = rel.at(0, 2).toString() != QLatin1String("r") && rel.at(0, 2).toString() != QLatin1String("p");
        const Variant relOid(double(t->pgOid));
        ResultSet cols = catalogQuery(
            QStringLiteral("SELECT a.attnum::int4, a.attname::text, format_type(a.atttypid, a.atttypmod), a.attnotnull::int4, "
                           "(a.attidentity <> '')::int4, col_description(a.attrelid, a.attnum), ty.typname::text "
                           "FROM pg_attribute a JOIN pg_type ty ON ty.oid = a.atttypid "
                           "WHERE a.attrelid = ?::int8::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
            {relOid}, {LT::Long, LT::Memo, LT::Memo, LT::Long, LT::Long, LT::Memo, LT::Memo});
        ResultSet checks = catalogQuery(
            QStringLiteral("SELECT pg_get_constraintdef(oid) FROM pg_constraint WHERE conrelid = ?::int8::oid AND contype = 'c'"),
            {relOid}, {LT::Memo});
        static const QRegularExpression lengthCheck(
            QStringLiteral(R"re(char(?:acter)?_length\(\(?"?([^")]+?)"?\)?(?:::text)?\)\s*<=\s*(\d+))re"));
        QHash<QString, int> lengths;
        for (size_t i = 0; i < checks.rows; ++i) {
            const auto m = lengthCheck.match(checks.at(i, 0).toString());
            if (m.hasMatch()) lengths.insert(m.captured(1).toCaseFolded(), m.captured(2).toInt());
        }
        for (size_t r = 0; r < cols.rows; ++r) {
            CatalogColumn c;
            c.attnum = cols.at(r, 0).toLong();
            c.name = cols.at(r, 1).toString();
            c.declaredType = cols.at(r, 2).toString();
            c.notNull = cols.at(r, 3).toLong() != 0;
            c.autoIncrement = cols.at(r, 4).toLong() != 0;
            const QString comment = cols.at(r, 5).isNull() ? QString() : cols.at(r, 5).toString();
            const QString typname = cols.at(r, 6).toString();
            int size = 0;
            LT type = comment.isEmpty() ? LT::Unknown : Catalog::parseDeclaredType(comment, &size, true);
            if (type == LT::Unknown) {
                if (c.declaredType == QLatin1String("real")) type = LT::Single;
                else type = Catalog::parseDeclaredType(c.declaredType, &size);
                if (type == LT::Unknown) type = Catalog::parseDeclaredType(typname, &size, true);   // a domain named yesno, byte ...
                if ((type == LT::Memo || type == LT::Text) && lengths.contains(c.name.toCaseFolded())) {
                    type = LT::Text;
                    size = lengths.value(c.name.toCaseFolded());
                }
                if (c.autoIncrement && (type == LT::Long || type == LT::Unknown)) type = LT::Counter;
            }
            c.type = type;
            c.size = size;
            c.adoType = Catalog::adoTypeOf(type);
            t->byFoldedName.insert(c.name.toCaseFolded(), int(t->columns.size()));
            t->columns.push_back(std::move(c));
        }
        ResultSet pk = catalogQuery(
            QStringLiteral("SELECT u.attnum::int4 FROM pg_index i, unnest(i.indkey) WITH ORDINALITY AS u(attnum, n) "
                           "WHERE i.indrelid = ?::int8::oid AND i.indisprimary ORDER BY u.n"),
            {relOid}, {LT::Long});
        for (size_t r = 0; r < pk.rows; ++r) {
            const int attnum = pk.at(r, 0).toLong();
            for (size_t i = 0; i < t->columns.size(); ++i)
                if (t->columns[i].attnum == attnum) t->primaryKey.push_back(int(i));
        }
        return t;
    }

    QStringList listTables() {
        ResultSet rs = catalogQuery(
            QStringLiteral("SELECT c.relname::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE c.relkind IN ('r','p') AND n.nspname = current_schema() AND c.relname <> ? ORDER BY 1"),
            {Variant(QString::fromLatin1(kFilePasswordTable))}, {LogicalType::Memo});
        QStringList names;
        for (size_t r = 0; r < rs.rows; ++r) names << rs.at(r, 0).toString();
        return names;
    }

    PGconn* m_conn;
    ServerParams m_params;   // to open the connection again
    std::vector<std::pair<QByteArray, QByteArray>> m_impostazioni;   // the session's SETs, by name
    // The open transaction's connection was lost (or given up after a cancel): why.
    CausaErrore m_persa = CausaErrore::Nessuna;
    bool m_annullato = false;   // the user cancelled the wait of the statement running
    bool m_inAttesa = false;
    bool m_chiusaDalServer = false;   // a FATAL notice came between statements
    QString m_testoChiusura;          // ... and what it said
    bool m_commitFallito = false;   // the last commit failed: the rollback after it has nothing left
    bool m_tieniAvviso = false;     // a COMMIT waits: a notice shown stays while its outcome is asked
    bool m_avvisoAperto = false;    // ... and it is still shown
    EsitoCommit m_ultimoCommit;
    std::shared_ptr<std::atomic<bool>> m_annullo;   // the last cancel request, until the server took it
    bool m_chiediNumero = false;                 // the write runs with the question of its transaction's number
    std::optional<QByteArray> m_numeroNoto;      // ... and its answer
    // The temporary tables the session made (lower case), and those lost with a
    // connection opened again, not yet reported.
    QSet<QString> m_temporanee, m_temporaneePerse;
    PQnoticeReceiver m_ricevitore = nullptr;
    int m_level = 0;
    Catalog m_catalog;
    struct Kept {
        QByteArray name;
        int runs = 0;
    };
    QHash<QByteArray, Kept> m_prepared;
    // The server text of each statement text met: the same few come again and again.
    struct Translated {
        QByteArray text;
        int count = 0;   // of values
    };
    static constexpr qsizetype kTranslatedKept = 2048;
    QHash<QString, Translated> m_translated;
    std::vector<QByteArray> m_retired;   // prepared again meanwhile, still to be released
    int m_nextStatement = 0;
    std::vector<PgStream*> m_streams;   // at most one: the connection is busy while it reads
    bool m_schemaChangedInTrans = false;
    std::vector<QByteArray> m_pending;   // BEGIN and savepoint commands not sent yet
};

} // namespace

ConnectionPtr Connection::OpenServer(const ServerParams& params) {
    return std::make_shared<PgConnection>(connettiServer(params), params);
}

void Connection::SetServerNoticeMs(int milliseconds) { g_avvisoAttesaMs = std::max(milliseconds, 1); }

void Connection::InstallServerFunctions() {
    if (kind() != Kind::PostgreSQL) return;   // the file kind registers them in C on each connection
    Execute(QStringLiteral(
        "CREATE EXTENSION IF NOT EXISTS citext;\n"
        "CREATE OR REPLACE FUNCTION year(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
        "AS 'SELECT extract(year FROM $1)::integer';\n"
        "CREATE OR REPLACE FUNCTION month(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
        "AS 'SELECT extract(month FROM $1)::integer';\n"
        "CREATE OR REPLACE FUNCTION day(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
        "AS 'SELECT extract(day FROM $1)::integer';"));
}

void engine::PgSetReadOnly(Connection& cn, bool on) { static_cast<PgConnection&>(cn).SetReadOnly(on); }
void engine::PgSetStatementTimeLimit(Connection& cn, int ms) { static_cast<PgConnection&>(cn).SetStatementTimeLimit(ms); }

} // namespace ravo::db
