// The server kind: statements kept until the next one that waits for an answer
// (Connection::Accoda) and sent with it in one pipeline, their answers checked
// there; and the question of the transaction's number asked with its first write,
// so that the COMMIT needs no round trip of its own to be asked about later.
#include "db/postgresql/PgConnection_Interno.h"
#include <algorithm>
#include <cctype>

namespace ravo::db::pg {

namespace {

// The first word of a statement's text, in capitals.
QByteArray primaParola(const QByteArray& text) {
    qsizetype i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    qsizetype j = i;
    while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
    return text.mid(i, j - i).toUpper();
}

} // namespace

// The connection made ready for a statement kept for later, and its text for the server.
QByteArray PgConnection::testoDaAccodare(const QString& sql, const std::vector<Variant>& params) {
    requireOpen();
    spoolStreams();
    pronta();
    verificaTemporanee(sql);
    return serverText(sql, params);
}

void PgConnection::Accoda(const QString& sql, const std::vector<Variant>& params, std::function<void(long)> righe,
                          bool soloAvviso) {
    // A change of the schema or of the path runs now: the catalogue must see it before
    // anything is described again.
    if (m_level == 0 || sqltext::isSchemaChange(sql) || toccaPercorso(sql)) {
        Connection::Accoda(sql, params, std::move(righe), soloAvviso);
        return;
    }
    const QByteArray text = testoDaAccodare(sql, params);
    // A statement made of a WITH may write (WITH ... UPDATE ... INSERT): kept as a write.
    const bool scrittura = isWrite(text) || (singleStatement(text) && primaParola(text) == "WITH");
    const bool lettura = !scrittura && singleStatement(text) && primaParola(text) == "SELECT";
    if (!scrittura && !lettura) {
        Connection::Accoda(sql, params, std::move(righe), soloAvviso);
        return;
    }
    // A value that cannot be sent is refused now, by the call that gave it.
    Params p = encode(params, sql);
    m_accodate.push_back(Accodata{text, std::move(p), std::move(righe), soloAvviso, scrittura, m_level, {}, {}});
    m_pending.push_back(kSegnoAccodata);
}

void PgConnection::AccodaLettura(const QString& sql, const std::vector<Variant>& params,
                                 std::function<void(const ResultSet&)> righe) {
    if (m_level == 0 || toccaPercorso(sql)) {
        Connection::AccodaLettura(sql, params, std::move(righe));
        return;
    }
    const QByteArray text = testoDaAccodare(sql, params);
    if (!singleStatement(text) || primaParola(text) != "SELECT") {
        Connection::AccodaLettura(sql, params, std::move(righe));
        return;
    }
    Params p = encode(params, sql);
    // Its rows only fill what the caller keeps: it may go with the COMMIT.
    m_accodate.push_back(Accodata{text, std::move(p), {}, true, false, m_level, std::move(righe), {}});
    m_pending.push_back(kSegnoAccodata);
}

// The condition inside a statement the server fails when it does not hold: a division
// by zero, told from any other error by its state and its place in the pipeline.
void PgConnection::AccodaVerifica(const QString& condizione, const std::vector<Variant>& params,
                                  std::function<void()> rifiutata) {
    if (m_level == 0) {
        Connection::AccodaVerifica(condizione, params, std::move(rifiutata));
        return;
    }
    const QString sql = QStringLiteral("SELECT 1 / CASE WHEN (%1) THEN 1 ELSE 0 END").arg(condizione);
    const QByteArray text = testoDaAccodare(sql, params);
    Params p = encode(params, sql);
    Accodata a{text, std::move(p), {}, true, false, m_level, {}, std::move(rifiutata)};
    m_accodate.push_back(std::move(a));
    m_pending.push_back(kSegnoAccodata);
}

void PgConnection::rifiutoDiVerifica(std::deque<Accodata>& accodate, const std::vector<Posto>& posti,
                                     const std::vector<ResultPtr>& results) {
    for (size_t i = 0; i < results.size() && i < posti.size(); ++i) {
        PGresult* r = results[i].get();
        if (ok(r)) continue;
        const int k = posti[i].accodata;
        if (k >= 0 && accodate[size_t(k)].rifiutata && qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "22012") == 0)
            accodate[size_t(k)].rifiutata();
        return;
    }
}

void PgConnection::accodaGettone(const QByteArray& gettone, size_t daCancellare) {
    if (daCancellare) {
        QByteArray elenco = "{";
        for (size_t i = 0; i < daCancellare; ++i) elenco += (i ? "," : "") + m_gettoniLetti[i];
        elenco += '}';
        const QByteArray cancella = "DELETE FROM " + m_tabellaGettoni + " WHERE gettone = ANY($1::uuid[])";
        m_accodate.push_back(Accodata{cancella, encode({Variant(QString::fromLatin1(elenco))}, {}), {}, true, true,
                                      m_level, {}, {}});
        m_pending.push_back(kSegnoAccodata);
    }
    const QByteArray marca = "INSERT INTO " + m_tabellaGettoni + " (gettone, righe) VALUES ($1::uuid, 1)";
    m_accodate.push_back(
        Accodata{marca, encode({Variant(QString::fromLatin1(gettone))}, {}), {}, true, true, m_level, {}, {}});
    m_pending.push_back(kSegnoAccodata);
}

void PgConnection::Sincronizza() {
    if (m_accodate.empty()) return;
    requireOpen();
    spoolStreams();
    pronta();
    inviaAccodate();
}

void PgConnection::inviaAccodate() {
    piped([] { return 0; }, false);
}

bool PgConnection::senzaScrittura(const QByteArray& text) {
    static const QByteArray parole[] = {"SELECT", "SET", "SHOW", "LOCK", "VALUES", "SAVEPOINT", "RELEASE",
                                        "ROLLBACK", "BEGIN", "COMMIT", "DEALLOCATE", "EXPLAIN"};
    const QByteArray p = primaParola(text);
    return std::find(std::begin(parole), std::end(parole), p) != std::end(parole);
}

void PgConnection::notaInvio(const QByteArray& text, bool conNumero) {
    if (m_level > 0 && !conNumero && !m_numeroTrans && !senzaScrittura(text)) m_scrittoSenzaNumero = true;
}

void PgConnection::notaNumero(const QByteArray& numero) {
    if (!numero.isEmpty()) m_numeroTrans = numero;
}

bool PgConnection::accodateDaRisolvere(bool conGettone) const {
    bool scritture = false;
    for (const Accodata& a : m_accodate) {
        if (a.righe && !a.soloAvviso) return true;
        scritture = scritture || a.scrittura;
    }
    return !conGettone && !m_numeroTrans && (scritture || m_scrittoSenzaNumero);
}

bool PgConnection::transazioneScrive() const {
    if (m_numeroTrans || m_scrittoSenzaNumero) return true;
    return std::any_of(m_accodate.begin(), m_accodate.end(), [](const Accodata& a) { return a.scrittura; });
}

bool PgConnection::accodateDopo(int level) const {
    const QByteArray nome = savepointName("SAVEPOINT ", level);
    auto it = std::find(m_pending.begin(), m_pending.end(), nome);
    if (it == m_pending.end()) it = m_pending.begin();
    return std::find(it, m_pending.end(), QByteArray(kSegnoAccodata)) != m_pending.end();
}

void PgConnection::allineaAccodate() {
    const size_t segni = size_t(std::count(m_pending.begin(), m_pending.end(), QByteArray(kSegnoAccodata)));
    // What m_pending lost is always its end: the statements kept last.
    while (m_accodate.size() > segni) m_accodate.pop_back();
}

bool PgConnection::inviaAttese(const std::vector<QByteArray>& pending, std::deque<Accodata>& accodate,
                               std::vector<Posto>& posti) {
    // The transaction's number goes after the last write kept, when it is not known yet.
    int ultimaScrittura = -1;
    for (size_t i = 0; i < accodate.size(); ++i)
        if (accodate[i].scrittura) ultimaScrittura = int(i);
    const bool numero = !m_numeroTrans && ultimaScrittura >= 0;
    int k = 0;
    for (const QByteArray& c : pending) {
        if (c != kSegnoAccodata) {
            if (!PQsendQueryParams(m_conn, c.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) return false;
            posti.push_back({});
            continue;
        }
        Accodata& a = accodate[size_t(k)];
        const int n = int(a.params.values.size());
        // A statement kept runs prepared, as it would when sent at once: a write or a
        // check by key reuses its plan, the server saved parsing and planning it each
        // time. A kept read over a range of values is planned for its own values, as a
        // streamed one is.
        if (n == 0 || (a.valori && perValori(a.text))) {
            if (!PQsendQueryParams(m_conn, a.text.constData(), n, n ? a.params.types.data() : nullptr,
                                   n ? a.params.values.data() : nullptr, nullptr, nullptr, 0))
                return false;
        } else {
            const Prepared s = preparedFor(a.text, a.params);
            if (s.prepare) {
                m_prepared.insert(s.key, Kept{s.name, 0});
                if (!PQsendPrepare(m_conn, s.name.constData(), a.text.constData(), n, a.params.types.data())) {
                    m_prepared.remove(s.key);
                    return false;
                }
                Posto preparazione;
                preparazione.preparata = s.key;
                posti.push_back(std::move(preparazione));
            }
            if (!PQsendQueryPrepared(m_conn, s.name.constData(), n, a.params.values.data(), nullptr, nullptr, 0))
                return false;
        }
        Posto p;
        p.accodata = k;
        posti.push_back(std::move(p));
        if (numero && k == ultimaScrittura) {
            if (!PQsendQueryParams(m_conn, kNumeroTransazione, 0, nullptr, nullptr, nullptr, nullptr, 0)) return false;
            Posto q;
            q.numero = true;
            posti.push_back(std::move(q));
        }
        ++k;
    }
    return true;
}

void PgConnection::esitiAttese(std::deque<Accodata>& accodate, const std::vector<Posto>& posti,
                               const std::vector<ResultPtr>& results, bool fallito) {
    struct Richiamo {
        std::function<void(long)>* righe;
        long n;
        int livello;
    };
    std::vector<Richiamo> richiami;
    std::vector<std::pair<std::function<void(const ResultSet&)>*, ResultSet>> letture;
    // After a COMMIT that ran, the transaction is over on the server.
    struct Livello {
        int& level;
        int prima;
        ~Livello() { level = prima; }
    } livello{m_level, m_level};
    if (m_conCommit && !fallito) m_level = 0;
    bool prima = true;   // every result so far came and was ok
    for (size_t i = 0; i < posti.size(); ++i) {
        PGresult* r = i < results.size() ? results[i].get() : nullptr;
        const bool buono = r && ok(r);
        const Posto& p = posti[i];
        // A statement the server never prepared is not kept as prepared.
        if (!p.preparata.isEmpty() && !buono) m_prepared.remove(p.preparata);
        if (p.numero && buono) notaNumero(numeroDi(r));
        prima = prima && buono;
        if (p.accodata >= 0 && prima && !fallito && accodate[size_t(p.accodata)].valori) {
            ResultSet rs;
            std::vector<Oid> oids;
            describe(r, rs, nullptr, oids);
            Lettura lettura;
            appendRows(r, rs, oids, lettura);
            letture.emplace_back(&accodate[size_t(p.accodata)].valori, std::move(rs));
        }
        if (p.accodata >= 0 && prima && accodate[size_t(p.accodata)].righe) {
            const char* n = PQcmdTuples(r);
            richiami.push_back({&accodate[size_t(p.accodata)].righe, n && *n ? std::atol(n) : 0,
                                accodate[size_t(p.accodata)].livello});
        }
    }
    // A check refused: the transaction goes no further, whatever the caller does, but
    // for the rollback of the level the statement was kept at.
    const auto rifiuto = [this](int livello) {
        if (m_livelloRifiuto == 0 || livello < m_livelloRifiuto) m_livelloRifiuto = livello;
    };
    for (auto& [valori, rs] : letture) (*valori)(rs);
    for (const Richiamo& c : richiami) {
        if (!fallito) {
            try {
                (*c.righe)(c.n);
            } catch (...) {
                rifiuto(c.livello);
                throw;
            }
            continue;
        }
        // The error of the pipeline is the one raised; a check refused meanwhile still
        // stops the transaction.
        try {
            (*c.righe)(c.n);
        } catch (...) {
            rifiuto(c.livello);
        }
    }
}

} // namespace ravo::db::pg
