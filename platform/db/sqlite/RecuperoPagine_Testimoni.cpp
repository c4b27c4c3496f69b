// Judging the rows of a damaged table by its witnesses: its indexes that read whole
// and in order (their entries kept on disk), a row's shape against the table's, and
// the rows the believed indexes name that no page held.
#include "db/sqlite/RecuperoPagine_Interno.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Values.h"
#include "db/sqlite/TempiRiparazione.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <map>
#include <string_view>
#include <thread>

namespace ravo::db::recupero {

Chiave ChiaveDi(sqlite3_stmt* st, int i) {
    Chiave k;
    const int tipo = sqlite3_column_type(st, i);
    k.numero = tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT;
    if (k.numero) k.valore = sqlite3_column_double(st, i);
    k.testo = Testo(st, i).trimmed();
    return k;
}

namespace {

bool Cifra(Byte c) { return c >= '0' && c <= '9'; }

} // namespace

bool NumeroBreve(const Byte* p, qint64 n) {
    const Byte* fine = p + n;
    // Before a newline that ends the text too, as a pattern's end matches.
    if (fine > p && fine[-1] == '\n') --fine;
    int cifre = 0;
    const auto sequenza = [&] {
        const Byte* da = p;
        while (p < fine && Cifra(*p)) ++p;
        cifre += int(p - da);
        return p > da;
    };
    if (p < fine && (*p == '+' || *p == '-')) ++p;
    if (p < fine && Cifra(*p)) {
        sequenza();
        if (p < fine && *p == '.') ++p;
        sequenza();
    } else if (p < fine && *p == '.') {
        ++p;
        if (!sequenza()) return false;
    } else {
        return false;
    }
    if (p < fine && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < fine && (*p == '+' || *p == '-')) ++p;
        if (!sequenza()) return false;
    }
    return p == fine && cifre <= 15;
}

Collazione CollazioneDi(const QString& nome) {
    if (nome.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0) return Collazione::SenzaMaiuscole;
    if (nome.compare(QLatin1String("RTRIM"), Qt::CaseInsensitive) == 0) return Collazione::SenzaSpaziFinali;
    return Collazione::Binaria;
}

// The order of two values as an index of the collation given sorts them (<0, 0, >0):
// Null, then numbers, then texts, then blobs.
int Ordine(const Tenuto& a, const Tenuto& b, Collazione collazione) {
    const auto classe = [](int tipo) {
        return tipo == SQLITE_NULL                              ? 0
               : tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT ? 1
               : tipo == SQLITE_TEXT                            ? 2
                                                                : 3;
    };
    if (classe(a.tipo) != classe(b.tipo)) return classe(a.tipo) < classe(b.tipo) ? -1 : 1;
    switch (classe(a.tipo)) {
    case 0: return 0;
    case 1: {
        if (a.tipo == SQLITE_INTEGER && b.tipo == SQLITE_INTEGER) return a.intero < b.intero ? -1 : a.intero > b.intero;
        const long double x = a.tipo == SQLITE_INTEGER ? (long double)a.intero : (long double)a.reale;
        const long double y = b.tipo == SQLITE_INTEGER ? (long double)b.intero : (long double)b.reale;
        return x < y ? -1 : x > y;
    }
    case 2: {
        std::string_view x = a.byte, y = b.byte;
        if (collazione == Collazione::SenzaSpaziFinali) {
            while (!x.empty() && x.back() == ' ') x.remove_suffix(1);
            while (!y.empty() && y.back() == ' ') y.remove_suffix(1);
        }
        const size_t n = std::min(x.size(), y.size());
        const int c = collazione == Collazione::SenzaMaiuscole ? sqlite3_strnicmp(x.data(), y.data(), int(n))
                          : std::memcmp(x.data(), y.data(), n);
        if (c != 0) return c;
        return x.size() < y.size() ? -1 : x.size() > y.size();
    }
    default: {
        const size_t n = std::min(a.byte.size(), b.byte.size());
        const int c = std::memcmp(a.byte.data(), b.byte.data(), n);
        if (c != 0) return c;
        return a.byte.size() < b.byte.size() ? -1 : a.byte.size() > b.byte.size();
    }
    }
}

namespace {

constexpr char kFunzioneVoce[] = "ravo_recupero_voce";

// One index's entries read in its order, each held against the one before (its order,
// a unique key twice) and its imprint kept. The engine hands each entry to a function
// of the statement, the whole index read in one step, not a step and a call per value.
class LetturaVoci {
public:
    LetturaVoci(VociOrdinate& voci, const std::vector<Collazione>& collazioni, const std::vector<bool>& discendenti,
                bool unica)
        : m_voci(voci), m_collazioni(collazioni), m_discendenti(discendenti), m_unica(unica),
          m_prima(collazioni.size()), m_ora(collazioni.size()) {}

    bool doppie = false; // a unique key twice (Nulls are never equal): the engine would keep one row
    bool illeggibile = false; // the engine itself stopped the reading (a page it cannot read), in order so far

    // Whether `sql` (the row id and the index's columns `nomi`, in its order) read whole
    // and in order. `coprente` asks whether a statement reads the index alone.
    template <typename C>
    bool Leggi(sqlite3* db, const QString& sql, const QStringList& nomi, const QString& tabella, const QString& indice,
               C&& coprente) {
        const QByteArray funzione(kFunzioneVoce);
        const QString conta = QStringLiteral("SELECT count(%1(%2)) FROM main.%3 INDEXED BY %4")
                                  .arg(QString::fromLatin1(funzione), nomi.join(QStringLiteral(", ")), tabella, indice);
        int rc = SQLITE_OK;
        bool letta = false;
        // The function finds the reading through the thread, never through a pointer the
        // engine keeps: one left registered by a removal that failed calls nothing.
        tl_corrente = this;
        if (sqlite3_create_function_v2(db, funzione.constData(), int(nomi.size()), SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                       nullptr, Funzione, nullptr, nullptr, nullptr) == SQLITE_OK) {
            if (coprente(conta)) {
                sqlite3_stmt* st = nullptr;
                const QByteArray t = conta.toUtf8();
                if (sqlite3_prepare_v2(db, t.constData(), int(t.size()), &st, nullptr) == SQLITE_OK) {
                    rc = sqlite3_step(st);
                    if (rc == SQLITE_ROW) rc = sqlite3_step(st);
                    letta = true;
                }
                sqlite3_finalize(st);
            }
            sqlite3_create_function_v2(db, funzione.constData(), int(nomi.size()), SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                       nullptr, nullptr, nullptr, nullptr, nullptr);
        }
        tl_corrente = nullptr;
        if (m_errore) std::rethrow_exception(m_errore);
        if (!letta) {
            // The function not to be had: the entries a step at a time.
            sqlite3_stmt* st = nullptr;
            const QByteArray t = sql.toUtf8();
            if (sqlite3_prepare_v2(db, t.constData(), int(t.size()), &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                return false;
            }
            try {
                while (m_ordinato && (rc = sqlite3_step(st)) == SQLITE_ROW)
                    Voce(sqlite3_column_int64(st, 0), [st](Tenuto& v, int k) { v.Da(st, k + 1); });
            } catch (...) {
                sqlite3_finalize(st);
                throw;
            }
            sqlite3_finalize(st);
        }
        illeggibile = m_ordinato && rc != SQLITE_DONE;
        return m_ordinato && rc == SQLITE_DONE;
    }

private:
    static void Funzione(sqlite3_context* c, int n, sqlite3_value** v) {
        LetturaVoci* l = tl_corrente;
        if (l && n == int(l->m_ora.size()) + 1) {
            try {
                l->Voce(sqlite3_value_int64(v[0]), [v](Tenuto& t, int k) { t.Da(v[k + 1]); });
                if (l->m_ordinato) return sqlite3_result_int(c, 1);
            } catch (...) {
                l->m_errore = std::current_exception();
            }
        }
        // Out of order, or the work file not written: the reading stops there.
        sqlite3_result_error(c, "voce dell'indice fuori ordine", -1);
    }

    template <typename L>
    void Voce(qint64 id, L&& leggi) {
        for (size_t k = 0; k < m_ora.size(); ++k) leggi(m_ora[k], int(k));
        if (m_primoLetto) {
            int c = 0;
            for (size_t k = 0; c == 0 && k < m_ora.size(); ++k)
                c = Ordine(m_prima[k], m_ora[k], m_collazioni[k]) * (m_discendenti[k] ? -1 : 1);
            if (c == 0 && m_unica &&
                std::none_of(m_ora.begin(), m_ora.end(), [](const Tenuto& t) { return t.tipo == SQLITE_NULL; }))
                doppie = true;
            if (c > 0 || (c == 0 && m_primaId >= id)) {
                m_ordinato = false;
                return;
            }
        }
        // From the values held for the order, not asked of the engine again.
        ImprontaRapida imp;
        imp.Intero(id);
        for (const Tenuto& t : m_ora) Tavola::Predefinito(imp, t);
        m_voci.Aggiungi(recupero::Voce{id, imp.Valore(), ++m_ordine});
        m_prima.swap(m_ora);
        m_primaId = id;
        m_primoLetto = true;
    }

    static thread_local LetturaVoci* tl_corrente;
    VociOrdinate& m_voci;
    const std::vector<Collazione>& m_collazioni;
    const std::vector<bool>& m_discendenti;
    const bool m_unica;
    std::vector<Tenuto> m_prima, m_ora;
    qint64 m_primaId = 0, m_ordine = 0;
    bool m_ordinato = true, m_primoLetto = false;
    std::exception_ptr m_errore;
};

thread_local LetturaVoci* LetturaVoci::tl_corrente = nullptr;

} // namespace

namespace {

// Whether the engine answers the statement from the index alone.
bool CoprenteSu(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray t = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    bool coprente = false;
    if (sqlite3_prepare_v2(db, t.constData(), int(t.size()), &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            if (Testo(st, 3).contains(QLatin1String("COVERING INDEX"))) coprente = true;
    sqlite3_finalize(st);
    return coprente;
}

} // namespace

void LetturaIndice::Leggi(sqlite3* db) {
    try {
        LetturaVoci lettura(*indice.voci, collazioni, discendenti, unica);
        intera = lettura.Leggi(db, indice.lettura, nomi, tabella, nome, [db](const QString& q) { return CoprenteSu(db, q); }) &&
                 indice.voci->Chiudi();
        doppie = lettura.doppie;
        illeggibile = !intera && lettura.illeggibile;
        NotaTempo(intera ? "indice letto" : "indice non letto", nome);
    } catch (...) {
        errore = std::current_exception();
    }
    fatta = true;
}

void LeggiInsieme(sqlite3* db, const std::vector<LetturaIndice*>& letture,
                  const std::function<std::shared_ptr<Connection>()>& lettore, const std::function<void()>& dopo,
                  const std::function<void()>& prima, const std::function<void(const LetturaIndice&)>& illeggibile) {
    std::atomic<size_t> prossima{0}, fatte{0};
    const auto leggi = [&](sqlite3* su, const std::function<void()>& poi) {
        for (size_t i; (i = prossima++) < letture.size();) {
            letture[i]->Leggi(su);
            if (letture[i]->illeggibile && illeggibile) illeggibile(*letture[i]);
            fatte.fetch_add(1, std::memory_order_release);
            if (poi) poi();
        }
    };
    // A company's journal is most of the work: two threads beside at most, each with its
    // own run of entries and small cache, so the bound stays fixed.
    const int fili =
        lettore ? std::min(std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 2), int(letture.size()) - 1) : 0;
    std::vector<std::thread> accanto;
    // Joined on every path: a throw of `prima` or `dopo` on this thread waits for them too.
    struct Unisci {
        std::vector<std::thread>& fili;
        ~Unisci() {
            for (std::thread& f : fili)
                if (f.joinable()) f.join();
        }
    } unisci{accanto};
    for (int k = 0; k < fili; ++k) {
        try {
            accanto.emplace_back([&] {
                std::shared_ptr<Connection> cn;
                try {
                    cn = lettore();
                } catch (...) {
                    return; // its part read by the others
                }
                if (cn) leggi(sqliteHandle(*cn), nullptr);
                try {
                    if (cn) cn->Close();
                } catch (...) {
                }
            });
        } catch (...) {
            break; // no thread to be had: read here
        }
    }
    if (prima) prima();
    leggi(db, dopo);
    // A reading claimed beside is always made: the wait ends. Meanwhile the caller's steps go
    // on being told, so its progress does not stand while the last indexes are read beside.
    while (dopo && fatte.load(std::memory_order_acquire) < letture.size()) {
        dopo();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Tavola::LeggiIndici() {
    sqlite3_stmt* lista = Prepara(QStringLiteral("PRAGMA main.index_list(%1)").arg(Citato(m_tabella)));
    std::multimap<int, QString> ordinati;
    while (sqlite3_step(lista) == SQLITE_ROW) {
        ++m_indiciElencati;
        if (sqlite3_column_int(lista, 4) != 0) continue; // partial: it does not name every row
        const bool chiave = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(lista, 3)), "pk") == 0;
        ordinati.emplace(chiave ? 0 : sqlite3_column_int(lista, 2) ? 1 : 2, Testo(lista, 1));
    }
    sqlite3_finalize(lista);
    // A walk before this one on the connection drops its own as it ends, but a rollback of
    // the transaction that drop was in (the walk given up) brings it back.
    Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.%1; "
                          "CREATE TEMP TABLE %1 (id INTEGER PRIMARY KEY, foglia INTEGER, maschera INTEGER)")
               .arg(Citato(Dubbie())));
    m_dubbia = Prepara(QStringLiteral("INSERT INTO temp.%1 VALUES (?, ?, ?)").arg(Citato(Dubbie())));
    m_tenuta =
        Prepara(QStringLiteral("SELECT 1 FROM %1.%2 WHERE rowid = ?").arg(Citato(m_schema), Citato(m_tabella)));
    for (const auto& [genere, nome] : ordinati) {
        auto l = std::make_unique<LetturaIndice>();
        Indice& indice = l->indice;
        indice.nome = nome;
        indice.genere = genere;
        sqlite3_stmt* info = Prepara(QStringLiteral("PRAGMA main.index_xinfo(%1)").arg(Citato(nome)));
        bool semplice = true;
        while (sqlite3_step(info) == SQLITE_ROW) {
            if (sqlite3_column_int(info, 5) == 0) continue; // the row id after the key
            const int cid = sqlite3_column_int(info, 1);
            if (cid < 0 || cid >= m_colonne.size())
                semplice = false;
            else {
                indice.colonne.push_back(cid);
                l->discendenti.push_back(sqlite3_column_int(info, 3) != 0);
                l->collazioni.push_back(CollazioneDi(Testo(info, 4)));
            }
        }
        sqlite3_finalize(info);
        if (!semplice || indice.colonne.empty()) continue;
        if (m_esito.colonnaChiave.isEmpty()) m_esito.colonnaChiave = m_colonne[indice.colonne.front()];
        l->nomi = QStringList{QStringLiteral("rowid")};
        for (int cid : indice.colonne) l->nomi << Citato(m_colonne[cid]);
        const QString sql = QStringLiteral("SELECT %1 FROM main.%2 INDEXED BY %3")
                                .arg(l->nomi.join(QStringLiteral(", ")), Citato(m_tabella), Citato(nome));
        if (!Coprente(sql)) continue;
        // Its row lost with a leaf of the schema (the engine still knows a key's index from
        // its table's statement): its root unknown, its pages no witness.
        if (Intero(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'index' AND name = ?"), nome) == 0)
            continue;
        indice.radice = quint32(Intero(
            QStringLiteral("SELECT rootpage FROM main.sqlite_master WHERE type = 'index' AND name = ?"), nome));
        indice.lettura = sql;
        // Read in the index's order: whole, in order and each row id once, or not whole.
        // Its entries go to a work file (nothing written to the engine meanwhile: a
        // damaged page found inside a transaction makes it refuse its writes).
        indice.voci = std::make_unique<VociOrdinate>();
        l->tabella = Citato(m_tabella);
        l->nome = Citato(nome);
        l->nomeTabella = m_tabella;
        l->unica = genere < 2;
        m_letture.push_back(std::move(l));
    }
}

void Tavola::IndiciLetti() {
    std::vector<std::unique_ptr<LetturaIndice>> letture;
    letture.swap(m_letture);
    for (const auto& l : letture) {
        if (m_indici.size() >= 63) break; // a mask of the indexes a row is unknown to
        if (l->errore) std::rethrow_exception(l->errore);
        Indice& indice = l->indice;
        if (l->doppie) m_doppie = true;
        m_chiavi.push_back(indice.colonne);
        // Each entry of an index holds its columns and the row id: a root whose entries hold
        // another number of values is another index's page.
        const int campi = CampiDiIndice(m_file.Leggi(indice.radice), m_file.utile);
        if (!l->intera || m_file.copiate.contains(indice.radice) ||
            (campi > 0 && campi != int(indice.colonne.size()) + 1)) {
            m_esito.indiciRicostruiti << indice.nome;
            continue;
        }
        indice.tabella = QStringLiteral("ravo_recupero_%1_%2").arg(m_numero).arg(m_indici.size());
        indice.scorri = std::make_unique<VociOrdinate::Lettore>(*indice.voci);
        indice.Avanza();
        m_indici.push_back(std::move(indice));
    }
}

bool Tavola::AlberoDellaSuaForma(qint64 radice) {
    const QByteArray prima = m_file.PrimaFoglia(radice), ultima = m_file.UltimaFoglia(radice);
    if (prima.isEmpty() || ultima.isEmpty()) return false;
    bool tutte = false;
    return OgniRigaDellaForma(reinterpret_cast<const Byte*>(prima.constData()), false,
                              [](qint64, const std::vector<Valore>&, QByteArray&) {}) &&
           OgniRigaDellaForma(reinterpret_cast<const Byte*>(ultima.constData()), false,
                              [&](qint64, const std::vector<Valore>& valori, QByteArray&) {
                                  if (valori.size() == size_t(m_colonne.size())) tutte = true;
                              }) &&
           tutte;
}

int Tavola::Adatta(const QByteArray& b) {
    const Byte* p = reinterpret_cast<const Byte*>(b.constData());
    bool note = !m_indici.empty();
    const bool forma = OgniRigaDellaForma(p, false, [&](qint64 rowid, const std::vector<Valore>& valori, QByteArray&) {
        for (Indice& indice : m_indici)
            if (note && !indice.ConosceDove(rowid, Impronta(indice, rowid, valori))) note = false;
    });
    if (!forma) return 0;
    return note ? 2 : 1;
}

bool Tavola::Riconosce(const Byte* p, Celle& celle) {
    celle.clear();
    m_spostabili.clear();
    if (!ConTestimoni() || p[0] != 0x0D) return false;
    const int testata = 8;
    const int n = int(Be(p + 3, 2));
    if (n == 0 || testata + 2 * n > m_file.utile) return false;
    std::vector<Valore> valori;
    for (int i = 0; i < n; ++i) {
        const int inizio = int(Be(p + testata + 2 * i, 2));
        qint64 rowid = 0;
        QByteArray record;
        if (inizio < testata + 2 * n || inizio >= m_file.utile || !LeggiCella(p, inizio, rowid, record, false))
            return false;
        // A row id held already by a row of a leaf that may not be the tree's own (one
        // written in its place): the row of this leaf, which the indexes name with the
        // rest of it, takes its place.
        if (Tenuta(rowid)) {
            if (!DaFogliaSospetta(rowid)) return false;
            m_spostabili.push_back(rowid);
        }
        if (!Valori(record, valori) || !Adatti(valori) || !Forma(valori).isEmpty()) return false;
        for (Indice& indice : m_indici)
            if (!indice.guasto && !indice.ConosceDove(rowid, Impronta(indice, rowid, valori))) return false;
        celle.emplace_back(rowid, std::move(record));
    }
    return true;
}

bool Tavola::NeiSuoiBuchi(const Byte* p, Celle& celle) {
    celle.clear();
    if (ConTestimoni() || m_buchi.empty()) return false;
    bool neiBuchi = true;
    const bool forma =
        OgniRigaDellaForma(p, true, [&](qint64 rowid, const std::vector<Valore>&, QByteArray& record) {
            if (!neiBuchi || Tenuta(rowid) ||
                std::none_of(m_buchi.begin(), m_buchi.end(), [rowid](const Limiti& l) { return l.Tiene(rowid); }))
                neiBuchi = false;
            else
                celle.emplace_back(rowid, std::move(record));
        });
    return forma && neiBuchi;
}

bool Tavola::DellaSuaForma(const Byte* p) {
    const int n = int(Be(p + 3, 2));
    if (p[0] != 0x0D || n == 0 || 8 + 2 * n > m_file.utile) return false;
    const int inizio = int(Be(p + 8, 2));
    qint64 rowid = 0;
    QByteArray record;
    std::vector<Valore> valori;
    return inizio >= 8 + 2 * n && inizio < m_file.utile && LeggiCella(p, inizio, rowid, record, false) &&
           Valori(record, valori) && Adatti(valori) && Forma(valori).isEmpty();
}

bool Tavola::TieneTutte(const Byte* p) {
    const int n = int(Be(p + 3, 2));
    if (p[0] != 0x0D || n == 0 || 8 + 2 * n > m_file.utile) return false;
    if (!m_riga && !m_secca)
        m_riga = Prepara(QStringLiteral("SELECT * FROM %1.%2 WHERE rowid = ?").arg(Citato(m_schema), Citato(m_tabella)));
    std::vector<Valore> valori, suoi;
    QByteArray suo;
    for (int i = 0; i < n; ++i) {
        const int inizio = int(Be(p + 8 + 2 * i, 2));
        qint64 rowid = 0;
        QByteArray record;
        if (inizio < 8 + 2 * n || inizio >= m_file.utile || !LeggiCella(p, inizio, rowid, record, false) ||
            !Valori(record, valori) || valori.size() > size_t(m_colonne.size()))
            return false;
        if (m_secca) {
            // The row as its leaf holds it, the columns it lacks at their defaults, as the
            // engine would have written it.
            if (!CellaDi(rowid, &suo) || !Valori(suo, suoi)) return false;
            ImprontaRapida foglia, tenuta;
            for (size_t k = 0; k < valori.size(); ++k) {
                if (int(k) == m_alias) continue;
                Aggiungi(foglia, valori[k]);
                if (k < suoi.size())
                    Aggiungi(tenuta, suoi[k]);
                else
                    Predefinito(tenuta, m_predefiniti[k]);
            }
            if (foglia.Valore() != tenuta.Valore()) return false;
            continue;
        }
        // The row the table holds by that number, with the same values: a copy. (Reset once
        // read, as Tenuta.)
        sqlite3_bind_int64(m_riga, 1, rowid);
        if (sqlite3_step(m_riga) != SQLITE_ROW) {
            sqlite3_reset(m_riga);
            return false;
        }
        ImprontaRapida foglia, tenuta;
        for (size_t k = 0; k < valori.size(); ++k) {
            if (int(k) == m_alias) continue;
            Aggiungi(foglia, valori[k]);
            tenuta.Colonna(m_riga, int(k));
        }
        sqlite3_reset(m_riga);
        if (foglia.Valore() != tenuta.Valore()) return false;
    }
    return true;
}

void Tavola::Giudica() {
    for (size_t k = 0; k < m_indici.size(); ++k) {
        Indice& indice = m_indici[k];
        if (std::any_of(m_buchiPieni.begin(), m_buchiPieni.end(),
                        [&indice](const Limiti& l) { return !indice.voci->Tra(l); })) {
            indice.guasto = true;
            m_smentita = true;
            m_esito.indiciRicostruiti << indice.nome;
            continue;
        }
        if (indice.note == 0 && m_tenute > 0 && indice.diRighe * 2 < m_tenute && FoglieProprie()) {
            indice.guasto = true;
            m_smentita = true;
            m_esito.indiciRicostruiti << indice.nome;
            continue;
        }
        if (!m_file.dubbi.contains(indice.radice)) continue;
        // Only a row of a leaf that is its tree's own speaks against the index: a leaf
        // written in the table's place (another table's, with rows of another shape or the
        // bytes of another table's leaf) says nothing of it.
        sqlite3_stmt* st = Prepara(
            QStringLiteral("SELECT DISTINCT foglia FROM temp.%1 WHERE maschera & ? != 0").arg(Citato(Dubbie())));
        sqlite3_bind_int64(st, 1, qint64(quint64(1) << k));
        bool ignote = false;
        while (!ignote && sqlite3_step(st) == SQLITE_ROW)
            if (!m_file.Sospetta(sqlite3_column_int64(st, 0))) ignote = true;
        sqlite3_finalize(st);
        if (ignote) {
            indice.guasto = true;
            m_smentita = true;
            m_esito.indiciRicostruiti << indice.nome;
        }
    }
}

void Tavola::IndiciAltrui(const std::vector<std::unique_ptr<Tavola>>& tavole) {
    if (m_lette > 0 || m_secca ||
        Intero(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1.%2 LIMIT 1)")
                   .arg(Citato(m_schema), Citato(m_tabella)),
               QString()) > 0)
        return;
    for (Indice& indice : m_indici) {
        if (indice.guasto || indice.voci->Quante() == 0) continue;
        if (std::none_of(tavole.begin(), tavole.end(),
                         [&](const std::unique_ptr<Tavola>& t) { return t.get() != this && t->NominaLeSue(indice); }))
            continue;
        indice.guasto = true;
        m_smentita = true;
        m_esito.indiciRicostruiti << indice.nome;
    }
}

bool Tavola::NominaLeSue(const Indice& altro) {
    std::vector<const std::vector<int>*> chiavi;
    for (const std::vector<int>& c : m_chiavi)
        if (c.size() == altro.colonne.size()) chiavi.push_back(&c);
    if (chiavi.empty() || m_foglieLette.empty()) return false;
    // A few of its entries are enough: a copy names nearly all, a chance one almost none.
    qint64 viste = 0, sue = 0;
    Indice come;
    QByteArray record;
    std::vector<Valore> valori;
    VociOrdinate::Lettore voci(*altro.voci);
    for (Voce v; viste < 32 && voci.Prossima(v); ++viste) {
        // The leaf of its walk that holds the row id, as CellaDi finds it: its own by all it shows.
        auto f = std::upper_bound(m_foglieLette.begin(), m_foglieLette.end(), v.id,
                                  [](qint64 r, const FogliaLetta& l) { return r < l.minimo; });
        if (f == m_foglieLette.begin()) continue;
        --f;
        if (v.id > f->massimo || !f->esatte || m_file.Sospetta(f->pagina) || m_smentite.contains(f->pagina) ||
            m_file.rifiutate.contains(f->pagina) || !CellaDi(v.id, &record) || !Valori(record, valori) ||
            !Adatti(valori))
            continue;
        if (std::any_of(chiavi.begin(), chiavi.end(), [&](const std::vector<int>* c) {
                come.colonne = *c;
                return Impronta(come, v.id, valori) == v.impronta;
            }))
            ++sue;
    }
    return sue * 2 > viste;
}

bool Tavola::FoglieProprie() const {
    if (m_foglieLette.empty() || m_toccata || m_strana || !m_smentite.isEmpty() || !m_messeDaParte.empty())
        return false;
    return std::all_of(m_foglieLette.begin(), m_foglieLette.end(), [this](const FogliaLetta& f) {
        return f.esatte && !m_file.Sospetta(f.pagina) && m_file.rifiutate.value(f.pagina, -1) != m_numero;
    });
}

void Tavola::InDubbio(const QSet<int>& campi) {
    for (const Indice& i : m_indici)
        if (campi.contains(int(i.colonne.size()) + 1)) m_file.dubbi.insert(i.radice);
}

bool Tavola::ConTestimoni() const {
    return std::any_of(m_indici.begin(), m_indici.end(), [](const Indice& i) { return !i.guasto; });
}

void Tavola::MettiDaParteIgnote() {
    quint64 creduti = 0;
    for (size_t k = 0; k < m_indici.size(); ++k)
        if (!m_indici[k].guasto) creduti |= quint64(1) << k;
    if (creduti != 0) {
        sqlite3_stmt* st = Prepara(
            QStringLiteral("SELECT id FROM temp.%1 WHERE maschera & ? != 0 ORDER BY id").arg(Citato(Dubbie())));
        sqlite3_bind_int64(st, 1, qint64(creduti));
        std::vector<qint64> fuori;
        while (sqlite3_step(st) == SQLITE_ROW) fuori.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        for (qint64 rowid : fuori) Sposta(rowid, QStringLiteral("gli indici della tabella non la conoscono"));
    }
}

void Tavola::MettiDaParteGemelle() {
    if (ConTestimoni()) return;
    for (const FogliaLetta& f : m_foglieLette) {
        if (f.esatte || !m_file.gemelle.contains(f.pagina)) continue;
        SpostaTra(f.minimo, f.massimo, QStringLiteral("la sua pagina è uguale a una pagina di un'altra tabella"));
    }
}

void Tavola::SpostaTra(qint64 minimo, qint64 massimo, const QString& motivo) {
    sqlite3_stmt* st =
        Prepara(QStringLiteral("SELECT rowid FROM %1.%2 WHERE rowid BETWEEN ? AND ?").arg(Citato(m_schema), Citato(m_tabella)));
    sqlite3_bind_int64(st, 1, minimo);
    sqlite3_bind_int64(st, 2, massimo);
    std::vector<qint64> righe;
    while (sqlite3_step(st) == SQLITE_ROW) righe.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    for (qint64 rowid : righe) Sposta(rowid, motivo);
}

bool Tavola::Intera() const {
    // With no index believed nothing but the pages says the tree is whole.
    // A page of no table kind its tree reaches is a span the walk could not read.
    if (!ConTestimoni() || !m_messeDaParte.empty() || (m_strana && m_buchi.empty())) return false;
    if (m_intera) return *m_intera;
    // The spans the walk could not read, in the order of their row ids (they do not overlap).
    std::vector<Limiti> buchi = m_buchi;
    std::sort(buchi.begin(), buchi.end(), [](const Limiti& a, const Limiti& b) { return a.massimo < b.massimo; });
    // An entry that names no row of the walk is the tree's loss only outside them: a leaf
    // lost there takes nothing from the leaves read.
    const auto neiBuchi = [&buchi](const Indice& i) {
        qint64 n = 0;
        size_t b = 0;
        VociOrdinate::Lettore voci(*i.voci);
        for (Voce v; !buchi.empty() && voci.Prossima(v);) {
            while (b < buchi.size() && buchi[b].massimo < v.id) ++b;
            if (b == buchi.size()) break;
            if (buchi[b].Tiene(v.id)) ++n;
        }
        return n;
    };
    m_intera = std::all_of(m_indici.begin(), m_indici.end(), [&](const Indice& i) {
        return i.guasto || i.note == i.voci->Quante() || (!buchi.empty() && i.note + neiBuchi(i) == i.voci->Quante());
    });
    return *m_intera;
}

bool Tavola::Smentita(qint64 pagina) {
    if (m_smentite.contains(pagina) || m_file.rifiutate.value(pagina, -1) == m_numero) return true;
    quint64 creduti = 0;
    for (size_t k = 0; k < m_indici.size(); ++k)
        if (!m_indici[k].guasto) creduti |= quint64(1) << k;
    if (creduti == 0) return false;
    sqlite3_stmt* st =
        Prepara(QStringLiteral("SELECT 1 FROM temp.%1 WHERE foglia = ? AND maschera & ? != 0 LIMIT 1").arg(Citato(Dubbie())));
    sqlite3_bind_int64(st, 1, pagina);
    sqlite3_bind_int64(st, 2, qint64(creduti));
    const bool ignota = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return ignota;
}

bool Tavola::Attestata() const {
    std::vector<bool> nominata(size_t(m_colonne.size()), false);
    if (m_alias >= 0) nominata[size_t(m_alias)] = true;
    for (const Indice& i : m_indici)
        if (!i.guasto)
            for (int c : i.colonne)
                if (c >= 0 && size_t(c) < nominata.size()) nominata[size_t(c)] = true;
    return std::all_of(nominata.begin(), nominata.end(), [](bool b) { return b; });
}

void Tavola::MettiDaParteDubbie() {
    const bool attestata = Attestata();
    for (const FogliaLetta& f : m_foglieLette) {
        const bool schema = m_file.comeSchema.contains(f.pagina);
        const bool incerta = m_file.incerte.contains(f.pagina);
        if (attestata || !(schema || incerta || m_file.gemelle.contains(f.pagina))) continue;
        if (m_secca) {
            // Its rows not written: it is no longer untouched, and is written row by row.
            m_toccata = true;
            return;
        }
        SpostaTra(f.minimo, f.massimo,
                  schema    ? QStringLiteral("la sua pagina ha le righe dell'elenco delle tabelle dell'archivio")
                  : incerta ? QStringLiteral("la sua pagina è raggiunta anche da un'altra tabella, i cui indici "
                                             "ne conoscono le righe")
                            : QStringLiteral("la sua pagina è uguale a una pagina di un'altra tabella"));
    }
}

void Tavola::RigaContesa(qint64 rowid) {
    Sposta(rowid, QStringLiteral("il suo testo continua su pagine di un'altra riga"));
}

void Tavola::Perdute() {
    std::vector<const Indice*> creduti;
    for (const Indice& i : m_indici)
        if (!i.guasto) creduti.push_back(&i);
    if (creduti.empty()) return;
    // The entries naming a row the table lacks, found by one walk of the table's row ids
    // beside each index's entries, both in order, and written to a work table of each
    // index: the lost ones are few, and the questions below read only them.
    const auto perse = [](const Indice& i) { return Citato(i.tabella + QStringLiteral("_perse")); };
    const bool propria = sqlite3_get_autocommit(m_db) != 0;
    if (propria) Esegui(QStringLiteral("BEGIN"));
    {
        struct Scorrimento {
            VociOrdinate::Lettore voci;
            sqlite3_stmt* metti = nullptr;
            bool finito = false;
            Voce voce;
            void Avanza() { finito = !voci.Prossima(voce); }
        };
        std::vector<Scorrimento> scorsi;
        const auto chiudi = [&] {
            for (Scorrimento& s : scorsi) sqlite3_finalize(s.metti);
        };
        sqlite3_stmt* righe = nullptr;
        try {
            scorsi.reserve(creduti.size());
            for (const Indice* i : creduti) {
                Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(perse(*i)));
                Esegui(QStringLiteral("CREATE TEMP TABLE %1 (id INTEGER PRIMARY KEY, ordine INTEGER, chiave, resto TEXT)")
                           .arg(perse(*i)));
                scorsi.push_back(Scorrimento{VociOrdinate::Lettore(*i->voci), nullptr, false, Voce()});
                scorsi.back().metti = Prepara(QStringLiteral("INSERT INTO temp.%1 (id, ordine) VALUES (?, ?)").arg(perse(*i)));
                scorsi.back().Avanza();
            }
            righe = Prepara(QStringLiteral("SELECT rowid FROM %1.%2 ORDER BY rowid").arg(Citato(m_schema), Citato(m_tabella)));
            const auto persa = [&](Scorrimento& s) {
                sqlite3_bind_int64(s.metti, 1, s.voce.id);
                sqlite3_bind_int64(s.metti, 2, s.voce.ordine);
                Passo(s.metti);
                s.Avanza();
            };
            while (sqlite3_step(righe) == SQLITE_ROW) {
                const qint64 rowid = sqlite3_column_int64(righe, 0);
                for (Scorrimento& s : scorsi) {
                    while (!s.finito && s.voce.id < rowid) persa(s);
                    if (!s.finito && s.voce.id == rowid) s.Avanza();
                }
            }
            for (Scorrimento& s : scorsi)
                while (!s.finito) persa(s);
        } catch (...) {
            sqlite3_finalize(righe);
            chiudi();
            if (propria && !sqlite3_get_autocommit(m_db)) EseguiComunque(QStringLiteral("ROLLBACK"));
            throw;
        }
        sqlite3_finalize(righe);
        chiudi();
    }
    if (propria) Esegui(QStringLiteral("COMMIT"));
    QStringList unione;
    for (const Indice* i : creduti) unione << QStringLiteral("SELECT id FROM temp.%1").arg(perse(*i));
    m_esito.perdute =
        Intero(QStringLiteral("SELECT count(*) FROM (%1)").arg(unione.join(QStringLiteral(" UNION "))), QString());
    if (m_esito.perdute == 0) return;
    // Every index of the table names each of its rows: believed indexes that do not name the
    // same lost rows are not all its own (another index's page in one), and which is not to be
    // told: none of them is believed, and how many were lost is not said.
    if (creduti.size() > 1 && std::any_of(creduti.begin(), creduti.end(), [&](const Indice* i) {
            return Intero(QStringLiteral("SELECT count(*) FROM temp.%1").arg(perse(*i)), QString()) != m_esito.perdute;
        })) {
        for (Indice& i : m_indici)
            if (!i.guasto) {
                i.guasto = true;
                m_esito.indiciRicostruiti << i.nome;
            }
        m_smentita = true;
        m_esito.perdute = -1;
        return;
    }
    // The values of the lost entries, for their names: the index read again in its
    // order (it read whole), its n-th entry the one of place n.
    const auto nominaPerse = [&](const Indice* i) {
        // Finalized however the naming ends, a write of it failed too.
        struct Istruzioni {
            sqlite3_stmt *posti = nullptr, *nomina = nullptr, *st = nullptr;
            ~Istruzioni() {
                sqlite3_finalize(st);
                sqlite3_finalize(posti);
                sqlite3_finalize(nomina);
            }
        } istruzioni;
        sqlite3_stmt*& posti = istruzioni.posti;
        sqlite3_stmt*& nomina = istruzioni.nomina;
        sqlite3_stmt*& st = istruzioni.st;
        posti = Prepara(QStringLiteral("SELECT ordine FROM temp.%1 ORDER BY ordine").arg(perse(*i)));
        nomina = Prepara(QStringLiteral("UPDATE temp.%1 SET chiave = ?, resto = ? WHERE id = ?").arg(perse(*i)));
        st = Prepara(i->lettura);
        struct Nome {
            qint64 id;
            Tenuto chiave;
            std::string resto;
        };
        std::vector<Nome> nomi;
        // Written a batch at a time, each in a transaction of its own between two reads.
        const auto scrivi = [&] {
            if (propria) Esegui(QStringLiteral("BEGIN"));
            for (const Nome& n : nomi) {
                const Tenuto& k = n.chiave;
                if (k.tipo == SQLITE_INTEGER)
                    sqlite3_bind_int64(nomina, 1, k.intero);
                else if (k.tipo == SQLITE_FLOAT)
                    sqlite3_bind_double(nomina, 1, k.reale);
                else if (k.tipo == SQLITE_TEXT)
                    sqlite3_bind_text(nomina, 1, k.byte.data(), int(k.byte.size()), SQLITE_STATIC);
                else if (k.tipo == SQLITE_BLOB)
                    sqlite3_bind_blob(nomina, 1, k.byte.data(), int(k.byte.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(nomina, 1);
                if (i->colonne.size() > 1)
                    sqlite3_bind_text(nomina, 2, n.resto.data(), int(n.resto.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(nomina, 2);
                sqlite3_bind_int64(nomina, 3, n.id);
                Passo(nomina);
            }
            if (propria) Esegui(QStringLiteral("COMMIT"));
            nomi.clear();
        };
        // The places sorted before the first write (the sort reads them all), the entries
        // of the index read alongside.
        qint64 ordine = 0;
        bool altro = sqlite3_step(posti) == SQLITE_ROW;
        while (altro && sqlite3_step(st) == SQLITE_ROW) {
            if (++ordine != sqlite3_column_int64(posti, 0)) continue;
            Nome n{sqlite3_column_int64(st, 0), Tenuto(), std::string()};
            n.chiave.Da(st, 1);
            for (size_t k = 1; k < i->colonne.size(); ++k) {
                if (k > 1) n.resto += ' ';
                if (const unsigned char* t = sqlite3_column_text(st, int(k) + 1))
                    n.resto.append(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, int(k) + 1)));
            }
            nomi.push_back(std::move(n));
            if (nomi.size() >= 20000) scrivi();
            altro = sqlite3_step(posti) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        st = nullptr;
        sqlite3_finalize(posti);
        posti = nullptr;
        scrivi();
    };
    const qint64 perdute = m_esito.perdute;
    const Indice* scelto = nullptr;
    qint64 distinti = 0;
    bool intera = false;
    for (const Indice& i : m_indici) {
        if (i.guasto) continue;
        // Once the table's key tells them apart no later index is chosen: those are not
        // read again.
        if (scelto && scelto->genere < 2 && (distinti > 1 || perdute == 1)) break;
        nominaPerse(&i);
        qint64 d = Intero(QStringLiteral("SELECT count(DISTINCT chiave) FROM temp.%1").arg(perse(i)),
                          QString());
        bool tutta = false;
        if (i.colonne.size() > 1 && d * 4 < perdute) {
            d = Intero(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT chiave, resto FROM temp.%1)").arg(perse(i)),
                       QString());
            tutta = true;
        }
        // The table's key first, when it tells them apart; else the index that tells most,
        // between equals the one made first (the engine lists the last made first): the
        // schema's first index is the code's.
        const bool chiave = i.genere < 2 && (d > 1 || perdute == 1);
        const bool sceltaChiave = scelto && scelto->genere < 2 && (distinti > 1 || perdute == 1);
        if (!scelto || (chiave && !sceltaChiave) || (!sceltaChiave && d >= distinti)) {
            scelto = &i;
            distinti = d;
            intera = tutta;
        }
    }
    // A value that all the lost rows share does not name them.
    if (!scelto || (distinti < 2 && perdute > 1)) return;
    QStringList colonne;
    for (size_t k = 0; k < (intera ? scelto->colonne.size() : 1); ++k) colonne << m_colonne[scelto->colonne[k]];
    m_esito.colonnaChiave = colonne.join(QStringLiteral(", "));
    sqlite3_stmt* st =
        Prepara(QStringLiteral("SELECT chiave, resto FROM temp.%1 ORDER BY ordine").arg(perse(*scelto)));
    std::vector<Chiave> chiavi;
    while (chiavi.size() < 20 && sqlite3_step(st) == SQLITE_ROW) {
        Chiave k = ChiaveDi(st, 0);
        if (intera) {
            k.numero = false;
            k.testo = (k.testo + QLatin1Char(' ') + Testo(st, 1)).trimmed();
        }
        if (chiavi.empty() || !(chiavi.back() == k)) chiavi.push_back(k);
    }
    sqlite3_finalize(st);
    for (const Chiave& k : chiavi) m_esito.chiaviPerdute << k.testo;
}

bool Tavola::Coprente(const QString& sql) { return CoprenteSu(m_db, sql); }

bool Tavola::Adatti(const std::vector<Valore>& valori) const {
    if (valori.size() > size_t(m_colonne.size())) return false;
    // A table whose row id is a column stores Null in its place.
    return m_alias < 0 || (size_t(m_alias) < valori.size() && valori[size_t(m_alias)].tipo == 0);
}

QString Tavola::Forma(const std::vector<Valore>& valori) const {
    if (m_alias >= 0 && (size_t(m_alias) >= valori.size() || valori[size_t(m_alias)].tipo != 0))
        return QStringLiteral("i suoi valori non hanno la forma della tabella");
    for (size_t i = 0; i < valori.size(); ++i) {
        const char a = m_affinita[i];
        const Valore& v = valori[i];
        if (a == 'T' && Numerico(v)) return QStringLiteral("i suoi valori non hanno la forma della tabella");
        // A text of more digits than a real keeps stays text.
        if ((a == 'I' || a == 'R' || a == 'N') && v.tipo >= 13 && v.tipo % 2 == 1 && v.n < 32 &&
            NumeroBreve(v.dati, v.n))
            return QStringLiteral("i suoi valori non hanno la forma della tabella");
    }
    return {};
}

quint64 Tavola::Impronta(const Indice& indice, qint64 rowid, const std::vector<Valore>& valori) const {
    ImprontaRapida imp;
    imp.Intero(rowid);
    for (int cid : indice.colonne) {
        if (cid == m_alias)
            imp.Intero(rowid);
        else if (size_t(cid) < valori.size())
            Aggiungi(imp, valori[size_t(cid)]);
        else
            Predefinito(imp, m_predefiniti[size_t(cid)]); // a column added after the row was written
    }
    return imp.Valore();
}

void Tavola::Predefinito(ImprontaRapida& imp, const Tenuto& t) {
    switch (t.tipo) {
    case SQLITE_INTEGER: return imp.Intero(t.intero);
    case SQLITE_FLOAT: return imp.Reale(t.reale);
    case SQLITE_TEXT: return imp.Testo(t.byte.data(), qint64(t.byte.size()));
    case SQLITE_BLOB: return imp.Blob(t.byte.data(), qint64(t.byte.size()));
    default: return imp.Nullo();
    }
}

} // namespace ravo::db::recupero
