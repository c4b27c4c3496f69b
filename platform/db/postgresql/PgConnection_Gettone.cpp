// The server kind: a write outside a transaction sent with a mark of its outcome in one
// pipeline, which the server runs as one transaction committed at its end: one round
// trip. The transaction's number cannot tell the outcome then (its answer is lost with
// the commit's), so the mark is one the program draws at random, stored with the
// write's count: a new connection asks for it after a lost answer
// (PgConnection_Esito.cpp). The marks are a small table of the data layer, made in the
// company's schema by the first session that needs it; marks whose answer came are
// deleted together with a later write, those of answers lost after a day. A session
// that cannot make or use the table writes in two round trips, as before.
#include "db/postgresql/PgConnection_Interno.h"
#include <QRandomGenerator>
#include <cctype>

namespace ravo::db::pg {

namespace {

bool connessioneBuona(PGconn* c) {
    return c && PQstatus(c) == CONNECTION_OK;
}

} // namespace

QByteArray PgConnection::nuovoGettone() {
    quint64 bit[2];
    QRandomGenerator::system()->fillRange(bit);
    const QByteArray h = QByteArray(reinterpret_cast<const char*>(bit), sizeof bit).toHex();
    return h.left(8) + '-' + h.mid(8, 4) + '-' + h.mid(12, 4) + '-' + h.mid(16, 4) + '-' + h.mid(20);
}

// Once per session (and after it is opened again): the table of the marks, made when
// missing; the marks left over a day ago by sessions whose answer was lost go.
bool PgConnection::gettoniPronti(bool creaTabella) {
    if (m_statoGettoni != StatoGettoni::DaProvare) return m_statoGettoni == StatoGettoni::Pronti;
    m_statoGettoni = StatoGettoni::NonUsabili;
    const QByteArray tabella = QByteArray(kTabellaGettoni);
    const QByteArray domanda = "SELECT s.t, pg_backend_pid(), a.backend_start::text, "
                               "has_table_privilege(to_regclass(s.t), 'SELECT, INSERT, DELETE') "
                               "FROM (SELECT quote_ident(current_schema()) || '." +
                               tabella + "' AS t) s, pg_stat_activity a WHERE a.pid = pg_backend_pid()";
    // The user who cancels the wait cancels the write: it is not sent.
    const auto annullato = [this](ResultPtr& r) {
        if (!m_annullato || (r.get() && ok(r.get()))) return;
        m_statoGettoni = StatoGettoni::DaProvare;
        failWith(r.get());
    };
    ResultPtr r(exec(domanda.constData()));
    annullato(r);
    if (!connessioneBuona(m_conn)) return false;
    if (!r.get() || PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1 ||
        PQgetisnull(r.get(), 0, 0) || PQgetisnull(r.get(), 0, 2))
        return false;
    const QByteArray qualificata = PQgetvalue(r.get(), 0, 0);
    const bool esiste = !PQgetisnull(r.get(), 0, 3);
    if (esiste && qstrcmp(PQgetvalue(r.get(), 0, 3), "t") != 0) return false;
    if (qualificata != m_tabellaGettoni) {
        m_gettoniLetti.clear();
        m_testiConGettone.clear();
        m_senzaGettone.clear();
    }
    m_tabellaGettoni = qualificata;
    m_processoServer = std::atoi(PQgetvalue(r.get(), 0, 1));
    m_avvioProcesso = PQgetvalue(r.get(), 0, 2);
    if (!esiste && !creaTabella) {
        m_statoGettoni = StatoGettoni::DaProvare;
        return false;
    }
    if (!esiste) {
        const QByteArray crea = "CREATE TABLE " + qualificata +
                                " (gettone uuid PRIMARY KEY, righe bigint NOT NULL, "
                                "creato timestamptz NOT NULL DEFAULT now())";
        ResultPtr c(exec(crea.constData()));
        annullato(c);
        if (!connessioneBuona(m_conn)) return false;
        // Made meanwhile by another session (the name taken as a table, a catalogue key or
        // the table's row type, as the two sessions met): used once it is seen there.
        const char* stato = c.get() ? PQresultErrorField(c.get(), PG_DIAG_SQLSTATE) : nullptr;
        if (!c.get()) return false;
        if (!ok(c.get())) {
            if (qstrcmp(stato, "42P07") != 0 && qstrcmp(stato, "23505") != 0 && qstrcmp(stato, "42710") != 0)
                return false;
            const QByteArray fatta = "SELECT has_table_privilege(to_regclass('" + QByteArray(qualificata).replace("'", "''") +
                                     "'), 'SELECT, INSERT, DELETE')";
            ResultPtr v(exec(fatta.constData()));
            annullato(v);
            if (!connessioneBuona(m_conn) || !v.get() || PQresultStatus(v.get()) != PGRES_TUPLES_OK ||
                PQntuples(v.get()) != 1 || qstrcmp(PQgetvalue(v.get(), 0, 0), "t") != 0)
                return false;
        }
    } else {
        // Never waited for: another session's clean-up of the same rows does it.
        const QByteArray pulisci = "SELECT set_config('lock_timeout', '100', true); DELETE FROM " + qualificata +
                                   " WHERE creato < now() - interval '1 day'";
        ResultPtr c(exec(pulisci.constData()));
        annullato(c);
        if (!connessioneBuona(m_conn)) return false;
    }
    m_statoGettoni = StatoGettoni::Pronti;
    return true;
}

// A single INSERT, UPDATE or DELETE with no RETURNING or comment of its own. An INSERT
// of one row of VALUES goes as it is, the mark after it in the same pipeline (one
// transaction up to its sync): it stores one row or fails, no trigger or rule of the
// layer's tables says otherwise. Any other counts its rows into the mark.
PgConnection::ConGettone PgConnection::testoConGettone(const QByteArray& text, size_t valori) {
    const auto it = m_testiConGettone.constFind(text);
    if (it != m_testiConGettone.constEnd()) return *it;
    QByteArray t = text;
    while (!t.isEmpty() && (t.back() == ';' || std::isspace(static_cast<unsigned char>(t.back())))) t.chop(1);
    ConGettone con;
    if (!t.toUpper().contains("RETURNING") && !t.contains("--") && !t.contains("/*")) {
        if (inserisceUnaRiga(t))
            con = ConGettone{text, true};
        else
            con.testo = "WITH rv_scrittura AS (" + t + " RETURNING 1) INSERT INTO " + m_tabellaGettoni +
                        " (gettone, righe) SELECT $" + QByteArray::number(qulonglong(valori + 1)) +
                        "::uuid, count(*) FROM rv_scrittura RETURNING righe";
    }
    if (m_testiConGettone.size() >= kTranslatedKept) m_testiConGettone.clear();
    m_testiConGettone.insert(text, con);
    return con;
}

// INSERT ... VALUES (...) with one row and nothing after it, read outside quotes.
bool PgConnection::inserisceUnaRiga(const QByteArray& t) {
    if (!t.trimmed().toUpper().startsWith("INSERT")) return false;
    int livello = 0;
    qsizetype valori = -1; // where the last VALUES at the outer level ends
    qsizetype gruppi = 0, fineGruppo = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\'' || c == '"') {
            const qsizetype chiusa = t.indexOf(c, i + 1);
            if (chiusa < 0) return false;
            i = chiusa; // a doubled quote is read as two quoted parts
            continue;
        }
        if (c == '(') {
            ++livello;
        } else if (c == ')') {
            if (--livello == 0 && valori >= 0) {
                ++gruppi;
                fineGruppo = i;
            }
        } else if (livello == 0 && std::isalpha(static_cast<unsigned char>(c))) {
            qsizetype j = i;
            while (j < t.size() && (std::isalnum(static_cast<unsigned char>(t[j])) || t[j] == '_')) ++j;
            const QByteArray parola = t.mid(i, j - i).toUpper();
            if (parola == "VALUES") {
                valori = j;
                gruppi = 0;
                fineGruppo = -1;
            } else if (valori >= 0) {
                return false; // ON CONFLICT, or anything else after the values
            }
            i = j - 1;
        } else if (livello == 0 && valori >= 0 && c == ',') {
            return false; // a second row
        }
    }
    return valori >= 0 && gruppi == 1 && livello == 0 && fineGruppo >= 0 && t.mid(fineGruppo + 1).trimmed().isEmpty();
}

// The write with its mark and the marks to delete in one pipeline, a transaction of
// its own up to the sync. An error of the server's stands (nothing saved); an answer
// that did not come leaves the outcome to the mark, asked of a new connection, which
// also gives the count.
std::optional<long> PgConnection::scritturaConGettone(const ConGettone& forma, const QString& sql,
                                                      const std::vector<Variant>& params) {
    const QByteArray gettone = nuovoGettone();
    std::vector<Variant> valori = params;
    if (!forma.unaRiga) valori.emplace_back(QString::fromLatin1(gettone));
    const Params p = encode(valori, sql);
    const Params pm = encode({Variant(QString::fromLatin1(gettone))}, {});
    const QByteArray marca = "INSERT INTO " + m_tabellaGettoni + " (gettone, righe) VALUES ($1::uuid, 1)";
    const QByteArray cancella = "DELETE FROM " + m_tabellaGettoni + " WHERE gettone = ANY($1::uuid[])";
    for (int volta = 0;; ++volta) {
        const size_t daCancellare = m_gettoniLetti.size() >= kGettoniPerPulizia ? m_gettoniLetti.size() : 0;
        QByteArray elenco = "{";
        for (size_t i = 0; i < daCancellare; ++i) elenco += (i ? "," : "") + m_gettoniLetti[i];
        elenco += '}';
        const auto letto = [&] {
            m_gettoniLetti.erase(m_gettoniLetti.begin(), m_gettoniLetti.begin() + qsizetype(daCancellare));
            m_gettoniLetti.push_back(gettone);
        };
        m_ultimoCommit = EsitoCommit{
            EsitoSalvataggio::NonSalvato, false, {}, m_processoServer, gettone, m_tabellaGettoni, m_avvioProcesso};
        releaseRetired();
        const Prepared s = preparedFor(forma.testo, p);
        std::optional<Prepared> sm;
        if (forma.unaRiga) sm = preparedFor(marca, pm);
        bool prepared = false, preparedMarca = false;
        // Where the preparations' answers are among those of the pipeline.
        const int primaPreparazione = 0, secondaPreparazione = s.prepare ? 2 : 1;
        AttesaCommit avviso(*this);
        try {
            std::vector<ResultPtr> results;
            try {
                results = piped(
                    [&] {
                        // Known before the run: a run that fails after the server prepared a
                        // statement leaves it to be used again.
                        if (s.prepare) m_prepared.insert(s.key, Kept{s.name, 0});
                        if (sm && sm->prepare) m_prepared.insert(sm->key, Kept{sm->name, 0});
                        int asked = 0;
                        const auto esegui = [&](const Prepared& x, const QByteArray& testo, const Params& v) {
                            const int k = int(v.values.size());
                            if (x.prepare) {
                                if (!PQsendPrepare(m_conn, x.name.constData(), testo.constData(), k, v.types.data()))
                                    return false;
                                ++asked;
                            }
                            if (!PQsendQueryPrepared(m_conn, x.name.constData(), k, v.values.data(), nullptr, nullptr,
                                                     0))
                                return false;
                            ++asked;
                            return true;
                        };
                        if (!esegui(s, forma.testo, p)) return -1;
                        if (sm && !esegui(*sm, marca, pm)) return -1;
                        if (daCancellare) {
                            const char* v[] = {elenco.constData()};
                            if (!PQsendQueryParams(m_conn, cancella.constData(), 1, nullptr, v, nullptr, nullptr, 0))
                                return -1;
                            ++asked;
                        }
                        return asked;
                    },
                    false, s.prepare ? primaPreparazione : -1, &prepared, sm && sm->prepare ? secondaPreparazione : -1,
                    &preparedMarca);
            } catch (...) {
                if (s.prepare && !prepared) m_prepared.remove(s.key);
                if (sm && sm->prepare && !preparedMarca) m_prepared.remove(sm->key);
                throw;
            }
            PGresult* scrittura = results[s.prepare ? 1 : 0].get();
            long righe = 0;
            if (forma.unaRiga) {
                const char* c = PQcmdTuples(scrittura);
                righe = c && *c ? std::atol(c) : 0;
            } else {
                if (PQntuples(scrittura) != 1) raiseFailedTransaction();
                righe = std::atol(PQgetvalue(scrittura, 0, 0));
            }
            m_ultimoCommit.esito = EsitoSalvataggio::Salvato;
            letto();
            return righe;
        } catch (const DbError& e) {
            if (m_chiusaDalServer) {
                m_ultimoCommit.interrotto = true;
                long righe = -1;
                m_ultimoCommit.esito = attendiVerifica(avviaVerifica(m_params, domandaDi(m_ultimoCommit)), &righe);
                if (m_ultimoCommit.esito == EsitoSalvataggio::NonSalvato) throw;
                if (m_ultimoCommit.esito == EsitoSalvataggio::Incerto)
                    raise(dberr::ServerUnreachable, e.TestoMotore(), e.SqlState(), CausaErrore::EsitoIncerto);
                letto();
                return righe;
            }
            // The server's answer: the transaction failed, and nothing of it is stored.
            if (connessioneBuona(m_conn) && PQtransactionStatus(m_conn) != PQTRANS_IDLE) simpleNoThrow("ROLLBACK");
            // A plan another connection made stale: once more, prepared again.
            if (volta == 0 && isStalePlan(e)) {
                forgetSchema();
                continue;
            }
            // Refused in this form (not for the marks, or a form the server does not take
            // with a count): sent as it is, which says what is wrong with the write itself.
            if (e.SqlState() == QLatin1String("42501")) m_statoGettoni = StatoGettoni::NonUsabili;
            if (e.SqlState().startsWith(QLatin1String("0A")) || e.SqlState().startsWith(QLatin1String("42")))
                return std::nullopt;
            throw;
        }
    }
}

} // namespace ravo::db::pg
