// The server kind: the outcome of a COMMIT whose answer did not come, asked of
// a new connection, and the write outside a transaction that runs in one of its own.
#include "db/PgConnection_Interno.h"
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
};
std::shared_ptr<Verifica> avviaVerifica(ServerParams params, const QByteArray& transazione, int processo) {
    auto v = std::make_shared<Verifica>();
    params.connectTimeoutSeconds = 2; // libpq's least
    std::thread([v, params, transazione, processo] {
        EsitoSalvataggio esito = EsitoSalvataggio::Incerto;
        PGconn* c = nullptr;
        try {
            c = connettiServer(params);
        } catch (...) {
            c = nullptr;
        }
        if (c) {
            PQsetNoticeProcessor(
                c, [](void*, const char*) {}, nullptr); // its warnings are no one's business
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
            if (stato == "committed")
                esito = EsitoSalvataggio::Salvato;
            else if (stato == "aborted")
                esito = EsitoSalvataggio::NonSalvato;
            PQfinish(c);
        }
        std::lock_guard<std::mutex> l(v->m);
        v->esito = esito;
        v->finita = true;
    }).detach();
    return v;
}

EsitoCommit PgConnection::VerificaEsito(const EsitoCommit& esito) {
    if (esito.esito != EsitoSalvataggio::Incerto || esito.transazione.isEmpty()) return esito;
    EsitoCommit e = esito;
    e.esito = attendiVerifica(avviaVerifica(m_params, esito.transazione, esito.processo));
    if (m_ultimoCommit.transazione == e.transazione) m_ultimoCommit = e;
    return e;
}

// The COMMIT of the outermost transaction. An error the server sent stands (nothing
// saved). An answer that did not come (the wait cancelled and the connection given
// up, or lost) leaves the outcome to the server: a new connection asks it, and only
// a transaction the server says it stored returns as done.
ResultPtr PgConnection::commitSegnato() {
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
    ResultPtr r;
    if (m_accodate.empty()) {
        r = ResultPtr(exec("COMMIT"));
        if (r.get() && ok(r.get())) return r;
    }
    try {
        if (!m_accodate.empty()) {
            // The statements still kept and the COMMIT in one pipeline: a statement that
            // fails leaves the COMMIT unrun, and its error is the server's own answer.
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
            m_ultimoCommit.transazione.isEmpty()
                ? EsitoSalvataggio::Salvato // nothing written, nothing lost
                : attendiVerifica(avviaVerifica(m_params, m_ultimoCommit.transazione, m_ultimoCommit.processo));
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
EsitoSalvataggio PgConnection::attendiVerifica(const std::shared_ptr<Verifica>& v) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        {
            std::lock_guard<std::mutex> l(v->m);
            if (v->finita) return v->esito;
        }
        if (t.elapsed() >= kVerificaEsitoMs) return EsitoSalvataggio::Incerto;
        if (m_avvisoAperto)
            ui().AttesaServerAnnullata();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A write outside a transaction, in a transaction of its own: the BEGIN, the write
// and the question of its number in one round trip, the COMMIT in a second.
long PgConnection::scritturaConfermata(const QString& sql, const std::vector<Variant>& params) {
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
