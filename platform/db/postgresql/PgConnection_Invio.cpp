// The server kind: statements sent to the server, prepared once and run again,
// with the commands that wait for them, in one round trip where they can.
#include "db/postgresql/PgConnection_Interno.h"
#include <algorithm>
#include <cctype>
#include <optional>

namespace ravo::db::pg {

// Runs one statement. Inside a transaction, a write runs as it is: when it fails
// the transaction has failed, and only a rollback (of the whole, or of the caller's
// own inner BeginTrans) makes it usable again, so a caller that goes on after a
// failure asks for that savepoint. Anything else (a read above all, which may meet
// a plan another connection made stale, or a caller's probe) runs in a savepoint
// of its own, sent with it: no subtransaction number is taken for a read, and its
// failure leaves the transaction as it was.
ResultPtr PgConnection::run(const QString& sql, const std::vector<Variant>& params) {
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

QByteArray PgConnection::numeroDi(PGresult* r) {
    return r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0)
               ? QByteArray(PQgetvalue(r, 0, 0))
               : QByteArray();
}

// The statement's text for the server (NUL refused) and its values.
QByteArray PgConnection::serverText(const QString& sql, const std::vector<Variant>& params) {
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
        raise(dberr::Generic,
              QStringLiteral("The statement takes %1 values, %2 were given.").arg(it->count).arg(params.size()));
    return it->text;
}

PgConnection::Prepared PgConnection::preparedFor(const QByteArray& text, const Params& p) {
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
void PgConnection::releaseRetired() {
    if (m_retired.empty() || PQtransactionStatus(m_conn) == PQTRANS_INERROR) return;
    for (const QByteArray& name : m_retired) m_pending.push_back("DEALLOCATE " + name);
    m_retired.clear();
}

ResultPtr PgConnection::runOnce(const QString& sql, const std::vector<Variant>& params) {
    const QByteArray text = serverText(sql, params);
    const bool guarded = m_level > 0 && !isWrite(text);
    // Inside a transaction whose number is not known yet, a write asks it with its own
    // run: the COMMIT then needs no round trip to ask it.
    const bool numero = m_chiediNumero || (m_level > 0 && !guarded && !m_numeroTrans);
    // The question goes with a statement with values, and with one without values sent
    // alone outside its savepoint (runSimple); any other statement that may write
    // leaves it to the COMMIT.
    notaInvio(text, numero && (!params.empty() || (!guarded && singleStatement(text))));
    if (params.empty()) return runSimple(text, guarded, numero);
    releaseRetired();
    const Params p = encode(params, sql);
    const int n = int(params.size());
    // The statements kept go ahead of this one and may prepare its text: its own
    // statement is chosen after them.
    std::optional<Prepared> s;
    if (m_accodate.empty()) s = preparedFor(text, p);
    if (s && !s->prepare && !guarded && m_pending.empty() && !numero) {
        ++m_giri;
        ResultPtr r(PQsendQueryPrepared(m_conn, s->name.constData(), n, p.values.data(), nullptr, nullptr, 0) ? collect()
                                                                                                              : nullptr);
        if (!r.get() || !ok(r.get())) failWith(r.get());
        return r;
    }
    // One round trip: what waits, the savepoint, the preparation, the run, the release.
    if (guarded) m_pending.push_back("SAVEPOINT rv_stmt");
    bool prepared = false;
    std::vector<ResultPtr> results;
    try {
        results = piped(
            [&] {
                if (!s) s = preparedFor(text, p);
                // Known before the run: a run that fails (a duplicate key) after the server
                // prepared the statement leaves it to be used again, not lost on the server.
                if (s->prepare) m_prepared.insert(s->key, Kept{s->name, 0});
                int asked = 0;
                if (s->prepare) {
                    if (!PQsendPrepare(m_conn, s->name.constData(), text.constData(), n, p.types.data())) return -1;
                    ++asked;
                }
                if (!PQsendQueryPrepared(m_conn, s->name.constData(), n, p.values.data(), nullptr, nullptr, 0))
                    return -1;
                ++asked;
                if (guarded) {
                    if (!PQsendQueryParams(m_conn, "RELEASE SAVEPOINT rv_stmt", 0, nullptr, nullptr, nullptr, nullptr,
                                           0))
                        return -1;
                    ++asked;
                }
                if (numero) {
                    if (!PQsendQueryParams(m_conn, kNumeroTransazione, 0, nullptr, nullptr, nullptr, nullptr, 0))
                        return -1;
                    ++asked;
                }
                return asked;
            },
            guarded, 0, &prepared);
    } catch (...) {
        if (s && s->prepare && !prepared) m_prepared.remove(s->key);
        throw;
    }
    if (numero) {
        m_numeroNoto = numeroDi(results.back().get());
        notaNumero(*m_numeroNoto);
        results.pop_back();
    }
    return std::move(results[results.size() - (guarded ? 2 : 1)]);
}

// A write: one INSERT, UPDATE or DELETE (RETURNING or not).
bool PgConnection::isWrite(const QByteArray& text) {
    qsizetype i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const QByteArray head = text.mid(i, 6).toUpper();
    if (head != "INSERT" && head != "UPDATE" && head != "DELETE") return false;
    // Several statements in one text keep their savepoint: all of them or none.
    return singleStatement(text);
}

// No ";" before the text's end (one inside a literal counts as several).
bool PgConnection::singleStatement(const QByteArray& text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == ';' || std::isspace(static_cast<unsigned char>(text[end - 1])))) --end;
    const qsizetype semicolon = text.indexOf(';');
    return semicolon < 0 || semicolon >= end;
}

// Sends in one round trip the commands and statements waiting in m_pending, then what `send`
// sends (it answers how many results it asked for, -1 when it could not send);
// answers the results of `send`'s part. On a failure the error is raised, after
// the statement's own savepoint is rolled back when `guarded`.
// prepareAt, when send's part prepares a statement, is the index of that among its
// results: prepared tells whether the server has it, also when the run failed (and
// prepareAt2, prepared2 of a second one).
std::vector<ResultPtr> PgConnection::piped(const std::function<int()>& send, bool guarded, int prepareAt,
                                           bool* prepared, int prepareAt2, bool* prepared2) {
    const std::vector<QByteArray> pending = std::move(m_pending);
    m_pending.clear();
    std::deque<Accodata> accodate = std::move(m_accodate);
    m_accodate.clear();
    if (!PQenterPipelineMode(m_conn)) failWith(nullptr);
    std::vector<Posto> posti;
    bool sent = inviaAttese(pending, accodate, posti);
    const int asked = sent ? send() : -1;
    sent = sent && asked >= 0 && PQpipelineSync(m_conn);
    ++m_giri;
    const size_t expected = posti.size() + size_t(std::max(asked, 0));
    std::vector<ResultPtr> results;
    if (sent) {
        for (size_t i = 0; i < expected; ++i) {
            ResultPtr first(getResult());
            // libpq keeps the single-row mode of a stream read before for the first
            // statement of a pipeline: its rows come one by one.
            if (first.get() && PQresultStatus(first.get()) == PGRES_SINGLE_TUPLE) first = righeUnite(std::move(first));
            if (!first.get()) break;
            while (PGresult* more = getResult()) PQclear(more);
            results.push_back(std::move(first));
        }
        ResultPtr sync(getResult()); // PGRES_PIPELINE_SYNC
        // Before it, an error of the commit of a pipeline that ran outside a transaction
        // (a deferred check): the statements' answers were good, and nothing is stored.
        if (sync.get() && PQresultStatus(sync.get()) == PGRES_FATAL_ERROR) {
            while (PGresult* more = getResult()) PQclear(more);
            ResultPtr fine(getResult());
            results.push_back(std::move(sync));
        }
    }
    PQexitPipelineMode(m_conn);
    for (const auto& [indice, esito] : {std::pair{prepareAt, prepared}, std::pair{prepareAt2, prepared2}}) {
        if (!esito) continue;
        const size_t at = posti.size() + size_t(indice);
        *esito = indice >= 0 && at < results.size() && ok(results[at].get());
    }
    PGresult* error = nullptr;
    for (const ResultPtr& r : results)
        if (!ok(r.get())) {
            error = r.get();
            break;
        }
    const bool fallito = !sent || results.size() != expected || error;
    esitiAttese(accodate, posti, results, fallito);
    if (fallito) {
        if (guarded && PQstatus(m_conn) != CONNECTION_BAD)
            simpleNoThrow("ROLLBACK TO SAVEPOINT rv_stmt; RELEASE SAVEPOINT rv_stmt");
        if (error && PQstatus(m_conn) != CONNECTION_BAD) rifiutoDiVerifica(accodate, posti, results);
        failWith(error);
    }
    results.erase(results.begin(), results.begin() + qsizetype(posti.size()));
    return results;
}

// The rows of a statement that came one by one, and the end of its result, as one
// result; an error among them as it came; nothing when the connection was lost.
ResultPtr PgConnection::righeUnite(ResultPtr prima) {
    std::vector<ResultPtr> righe;
    righe.push_back(std::move(prima));
    ResultPtr fine;
    while (PGresult* r = getResult()) {
        if (PQresultStatus(r) != PGRES_SINGLE_TUPLE) {
            fine = ResultPtr(r);
            break;
        }
        righe.emplace_back(r);
    }
    if (!fine.get() || PQresultStatus(fine.get()) != PGRES_TUPLES_OK) return fine;
    ResultPtr unito(PQcopyResult(fine.get(), PG_COPYRES_ATTRS | PG_COPYRES_EVENTS | PG_COPYRES_NOTICEHOOKS));
    if (!unito.get()) return ResultPtr();
    int n = 0;
    for (const ResultPtr& r : righe)
        for (int i = 0; i < PQntuples(r.get()); ++i, ++n)
            for (int k = 0; k < PQnfields(r.get()); ++k) {
                const bool nullo = PQgetisnull(r.get(), i, k);
                if (!PQsetvalue(unito.get(), n, k, nullo ? nullptr : PQgetvalue(r.get(), i, k),
                                nullo ? -1 : PQgetlength(r.get(), i, k)))
                    return ResultPtr();
            }
    return unito;
}

// A statement without values; it may be several separated by ";".
ResultPtr PgConnection::runSimple(const QByteArray& text, bool guarded, bool numero) {
    // A write asking its transaction's number, or after statements kept: in one pipeline.
    if (!guarded && (numero || !m_accodate.empty()) && singleStatement(text)) {
        std::vector<ResultPtr> results = piped(
            [&] {
                if (!PQsendQueryParams(m_conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) return -1;
                if (!numero) return 1;
                if (!PQsendQueryParams(m_conn, kNumeroTransazione, 0, nullptr, nullptr, nullptr, nullptr, 0)) return -1;
                return 2;
            },
            false);
        if (numero) {
            m_numeroNoto = numeroDi(results[1].get());
            notaNumero(*m_numeroNoto);
        }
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
        std::vector<ResultPtr> results = piped(
            [&] {
                if (!PQsendQueryParams(m_conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) return -1;
                if (!PQsendQueryParams(m_conn, "RELEASE SAVEPOINT rv_stmt", 0, nullptr, nullptr, nullptr, nullptr, 0))
                    return -1;
                return 2;
            },
            true);
        return std::move(results[0]);
    }
    // Several: the savepoint goes first on its own, since a syntax error anywhere
    // in the text fails the whole text before any of it runs.
    simple("SAVEPOINT rv_stmt");
    const QByteArray wrapped = text + "\n;RELEASE SAVEPOINT rv_stmt";
    ++m_giri;
    if (!PQsendQuery(m_conn, wrapped.constData())) failWith(nullptr);
    std::vector<ResultPtr> results;
    results.emplace_back(PQmakeEmptyPGresult(m_conn, PGRES_COMMAND_OK)); // stands for the savepoint
    while (PGresult* r = getResult()) results.emplace_back(r);
    PGresult* error = nullptr;
    for (const ResultPtr& r : results)
        if (!ok(r.get())) {
            error = r.get();
            break;
        }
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

} // namespace ravo::db::pg
