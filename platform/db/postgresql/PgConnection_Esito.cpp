// The server kind: the outcome of a COMMIT whose answer did not come, asked of
// a new connection, and the write outside a transaction that runs in one of its own.
#include "db/postgresql/PgConnection_Interno.h"
#include "ui/UserInterface.h"
#include <QElapsedTimer>
#include <chrono>
#include <mutex>
#include <thread>

namespace ravo::db::pg {

constexpr int kVerificaEsitoMs = 1000;

// The outcome of a transaction asked of a new connection, on a thread of its own: the
// caller waits for it a bounded time and takes Incerto beyond. A transaction still
// open on the server (the COMMIT held on the way, the backend stopped) is ended first
// by ending its process, and asked again: once that process is gone no COMMIT of its
// can arrive later.
struct Verifica {
    std::mutex m;
    bool finita = false;
    EsitoSalvataggio esito = EsitoSalvataggio::Incerto;
    long righe = -1; // of a write asked by its mark, when stored
};

namespace {

QByteArray risposta(PGconn* c, const char* sql, std::initializer_list<const QByteArray*> valori,
                    QByteArray* stato = nullptr) {
    std::vector<const char*> v;
    for (const QByteArray* x : valori) v.push_back(x->constData());
    PGresult* r = PQexecParams(c, sql, int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    QByteArray testo;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0))
        testo = PQgetvalue(r, 0, 0);
    else if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 0)
        testo = "-";
    if (stato) {
        const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const bool buono = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        *stato = buono ? QByteArray("00000") : QByteArray(s);
    }
    PQclear(r);
    return testo;
}

// By the number: the server keeps every transaction's status.
EsitoSalvataggio perNumero(PGconn* c, const DomandaEsito& d) {
    const QByteArray pid = QByteArray::number(d.processo);
    QByteArray stato = risposta(c, "SELECT pg_xact_status($1::xid8)", {&d.transazione});
    if (stato == "in progress" && d.processo > 0) {
        // Only the process that runs this very transaction: the number may be another
        // process's by now (the old one gone, its number given again).
        risposta(c,
                 "SELECT pg_terminate_backend(pid, 500) FROM pg_stat_activity WHERE pid = $1::int AND "
                 "backend_xid::text = ($2::xid8::text::numeric % 4294967296)::text",
                 {&pid, &d.transazione});
        stato = risposta(c, "SELECT pg_xact_status($1::xid8)", {&d.transazione});
    }
    if (stato == "committed") return EsitoSalvataggio::Salvato;
    if (stato == "aborted") return EsitoSalvataggio::NonSalvato;
    return EsitoSalvataggio::Incerto;
}

// By the mark. The process that sent it is ended first, if it is still there: what it
// has not run yet (the write held on its way) then never runs. The same mark inserted
// again, in a transaction rolled back, meets the stored one (saved), or goes in (not
// saved); it waits while the first transaction is still open, for a bounded time.
EsitoSalvataggio perGettone(PGconn* c, const DomandaEsito& d, long& righe) {
    if (d.processo > 0) {
        const QByteArray pid = QByteArray::number(d.processo);
        const QByteArray finito =
            risposta(c,
                     "SELECT pg_terminate_backend(pid, 500) FROM pg_stat_activity WHERE pid = $1::int AND "
                     "backend_start = $2::timestamptz",
                     {&pid, &d.avvio});
        // No row: gone, or the number is now another process's.
        if (finito != "-" && finito != "t") return EsitoSalvataggio::Incerto;
    }
    const QByteArray inserisci = "INSERT INTO " + d.registro + " (gettone, righe) VALUES ($1::uuid, 0)";
    PGresult* b = PQexec(c, "BEGIN; SELECT set_config('lock_timeout', '300', true)");
    const bool aperta = PQresultStatus(b) == PGRES_TUPLES_OK;
    PQclear(b);
    if (!aperta) return EsitoSalvataggio::Incerto;
    QByteArray stato;
    risposta(c, inserisci.constData(), {&d.gettone}, &stato);
    PQclear(PQexec(c, "ROLLBACK"));
    if (stato == "00000") return EsitoSalvataggio::NonSalvato;
    if (stato != "23505") return EsitoSalvataggio::Incerto;
    // Stored: the count of the write went with its mark.
    const QByteArray leggi = "SELECT righe::text FROM " + d.registro + " WHERE gettone = $1::uuid";
    const QByteArray n = risposta(c, leggi.constData(), {&d.gettone});
    bool ok = false;
    righe = n.toLong(&ok);
    return ok ? EsitoSalvataggio::Salvato : EsitoSalvataggio::Incerto;
}

} // namespace

std::shared_ptr<Verifica> avviaVerifica(ServerParams params, DomandaEsito domanda) {
    auto v = std::make_shared<Verifica>();
    params.connectTimeoutSeconds = 2; // libpq's least
    std::thread([v, params, domanda] {
        EsitoSalvataggio esito = EsitoSalvataggio::Incerto;
        long righe = -1;
        PGconn* c = nullptr;
        try {
            c = connettiServer(params);
        } catch (...) {
            c = nullptr;
        }
        if (c) {
            PQsetNoticeProcessor(
                c, [](void*, const char*) {}, nullptr); // its warnings are no one's business
            esito = domanda.gettone.isEmpty() ? perNumero(c, domanda) : perGettone(c, domanda, righe);
            PQfinish(c);
        }
        std::lock_guard<std::mutex> l(v->m);
        v->esito = esito;
        v->righe = righe;
        v->finita = true;
    }).detach();
    return v;
}

DomandaEsito PgConnection::domandaDi(const EsitoCommit& e) {
    return DomandaEsito{e.transazione, e.processo, e.gettone, e.registro, e.avvio};
}

EsitoCommit PgConnection::VerificaEsito(const EsitoCommit& esito) {
    if (esito.esito != EsitoSalvataggio::Incerto || (esito.transazione.isEmpty() && esito.gettone.isEmpty()))
        return esito;
    EsitoCommit e = esito;
    e.esito = attendiVerifica(avviaVerifica(m_params, domandaDi(esito)));
    if (m_ultimoCommit.transazione == e.transazione && m_ultimoCommit.gettone == e.gettone) m_ultimoCommit = e;
    return e;
}

PgConnection::AttesaCommit::AttesaCommit(PgConnection& c) : cn(c) {
    cn.m_tieniAvviso = true;
}

PgConnection::AttesaCommit::~AttesaCommit() {
    cn.m_tieniAvviso = false;
    if (cn.m_avvisoAperto) {
        cn.m_avvisoAperto = false;
        ui().AttesaServerFinita();
    }
}

// The COMMIT of the outermost transaction. An error the server sent stands (nothing
// saved). An answer that did not come (the wait cancelled and the connection given
// up, or lost) leaves the outcome to the server: a new connection asks it, and only
// a transaction the server says it stored returns as done.
ResultPtr PgConnection::commitSegnato() {
    AttesaCommit avviso(*this);
    ResultPtr r;
    if (m_accodate.empty()) {
        r = ResultPtr(exec("COMMIT"));
        if (r.get() && ok(r.get())) return r;
    }
    try {
        if (!m_accodate.empty()) {
            // The statements still kept and the COMMIT in one pipeline: a statement that
            // fails leaves the COMMIT unrun, and its error is the server's own answer.
            struct ConCommit {
                bool& b;
                ~ConCommit() { b = false; }
            } conCommit{m_conCommit = true};
            std::vector<ResultPtr> v = piped(
                [this] { return PQsendQueryParams(m_conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) ? 1 : -1; },
                false);
            return std::move(v.back());
        }
        failWith(r.get());
    } catch (const DbError& e) {
        if (!m_chiusaDalServer) throw; // the server's own answer
        m_ultimoCommit.interrotto = true;
        m_ultimoCommit.esito =
            m_ultimoCommit.transazione.isEmpty() && m_ultimoCommit.gettone.isEmpty()
                ? EsitoSalvataggio::Salvato // nothing written, nothing lost
                : attendiVerifica(avviaVerifica(m_params, domandaDi(m_ultimoCommit)));
        if (m_ultimoCommit.esito == EsitoSalvataggio::NonSalvato) throw;
        if (m_ultimoCommit.esito == EsitoSalvataggio::Incerto)
            raise(dberr::ServerUnreachable, e.TestoMotore(), e.SqlState(), CausaErrore::EsitoIncerto);
        // Stored: the connection is opened again before the next statement.
        m_persa = CausaErrore::Nessuna;
    }
    return ResultPtr(PQmakeEmptyPGresult(nullptr, PGRES_COMMAND_OK));
}

// The server's number of the open transaction, "" while it has written nothing.
QByteArray PgConnection::numeroTransazione() {
    if (m_numeroNoto) { // asked with the write outside a transaction, its only statement
        const QByteArray n = *m_numeroNoto;
        m_numeroNoto.reset();
        return n;
    }
    ResultPtr r(exec(kNumeroTransazione));
    if (!r.get() || PQresultStatus(r.get()) != PGRES_TUPLES_OK) failWith(r.get());
    return numeroDi(r.get());
}

// Waits for a verification its bounded time, the notice (when shown) repainting.
EsitoSalvataggio PgConnection::attendiVerifica(const std::shared_ptr<Verifica>& v, long* righe) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        {
            std::lock_guard<std::mutex> l(v->m);
            if (v->finita) {
                if (righe) *righe = v->righe;
                return v->esito;
            }
        }
        if (t.elapsed() >= kVerificaEsitoMs) return EsitoSalvataggio::Incerto;
        if (m_avvisoAperto)
            ui().AttesaServerAnnullata();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A write outside a transaction, in a transaction of its own: in one round trip with
// its mark (PgConnection_Gettone.cpp); else the BEGIN, the write and the question of
// its number in one round trip, the COMMIT in a second.
long PgConnection::scritturaConfermata(const QString& sql, const std::vector<Variant>& params) {
    const QByteArray text = serverText(sql, params);
    if (isWrite(text) && !m_senzaGettone.contains(text) && gettoniPronti()) {
        const ConGettone forma = testoConGettone(text, params.size());
        if (!forma.testo.isEmpty()) {
            if (const std::optional<long> n = scritturaConGettone(forma, sql, params)) return *n;
            m_senzaGettone.insert(text);
        }
    }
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

void PgConnection::annullaScrittura() noexcept {
    m_numeroNoto.reset();
    if (m_level > 0) {
        try {
            RollbackTrans();
        } catch (...) {}
    }
    m_commitFallito = false;
}

} // namespace ravo::db::pg
