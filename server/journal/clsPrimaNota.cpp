// clsPrimaNota: journal lines and their balance posting (numbering, look-ups and
// printed flags in the clsPrimaNota_*.cpp files).
#include "clsPrimaNota.h"
#include "clsPrimaNota_Interno.h"
#include "clsCausaliContabili.h"
#include "clsPianoConti.h"
#include "core/modComuniRavo.h"
#include "core/LettureTransazione.h"
#include "core/modRavoServer.h"
#include "db/TransactionId.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/SetupUtil.h"
#include "ui/UserInterface.h"
#include <QHash>
#include <QSet>
#include <mutex>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace primanota;

namespace {

const QString kNumerazioneEsaurita = QStringLiteral("Numerazione registrazioni esaurita: compattare la prima nota.");
const QString kStringaPredefinita = QStringLiteral("  0       ");

// ---- Values as the columns keep them ----

Variant ImportoDi(const Variant& v) { return Vuoto(v) ? Variant::null() : Variant(v.toCurrency()); }
Variant LongDi(const Variant& v) { return Vuoto(v) ? Variant::null() : Variant(v.toLong()); }
Variant DoubleDi(const Variant& v) { return Vuoto(v) ? Variant::null() : Variant(v.toDouble()); }

// The number of a line to store: "00001" to "99999", nothing else.
QString NumeroDaMemorizzare(const Variant& v) {
    const QString t = vb::Trim(Variant(TestoDi(v)));
    bool cifre = !t.isEmpty();
    for (const QChar ch : t) cifre = cifre && ch.isDigit();
    if (!cifre) throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("Numero di registrazione non valido: \"%1\".").arg(t));
    QString n = t;
    while (n.size() > 1 && n.startsWith(QLatin1Char('0'))) n.remove(0, 1);
    // A sixth digit would break the text order of the numbers.
    if (n.size() > 5) throw RuntimeError(err::Overflow, kNumerazioneEsaurita);
    if (n == QLatin1String("0"))
        throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("Numero di registrazione non valido: \"%1\".").arg(t));
    return QStringLiteral("%1").arg(n.toInt(), 5, 10, QLatin1Char('0'));
}

QString Stringa10(const Variant& data, const QString& operativita) {
    QString s = TestoDi(data);
    if (s.isEmpty()) s = kStringaPredefinita;
    s = s.leftJustified(10, QLatin1Char(' '), true);
    s[2] = operativita.isEmpty() ? QLatin1Char(' ') : operativita.at(0);
    return s;
}

// ---- Single-statement balance moves ----

// The columns of the unique key a balance table's row is found by, at the head of
// the columns its new row is made with: the sub-account's three parts, the customer's
// or supplier's code.
qsizetype ColonneChiave(const QString& tabella) {
    if (tabella == QLatin1String("[Saldi Piano Dei Conti]")) return 3;
    if (tabella == QLatin1String("[Anagrafica Clienti]") || tabella == QLatin1String("[Anagrafica Fornitori]")) return 1;
    return 0;
}

// The columns, values and placeholders of the row a move inserts: the new row's own
// with the moved column, when there is one, holding the amount.
void RigaNuova(const QStringList& colonneNuove, const std::vector<Variant>& valoriNuovi, const QString& colonna,
               Currency importo, QStringList& colonne, std::vector<Variant>& valori, QStringList& segnaposto) {
    colonne = colonneNuove;
    valori = valoriNuovi;
    if (!colonna.isEmpty()) {
        colonne << QStringLiteral("[%1]").arg(colonna);
        valori.emplace_back(importo);
    }
    segnaposto.clear();
    for (qsizetype i = 0; i < colonne.size(); ++i) segnaposto << QStringLiteral("?");
}

// Server kind, the row's key given whole: the move (or the row made when none) in one
// statement that needs no answer, sent with the save's next one. A concurrent insert
// of the same row waits for it and becomes the update.
bool SpostaInUnoStatement(const db::ConnectionPtr& cn, const QString& tabella, const std::vector<Variant>& params,
                          const QString& colonna, Currency importo, const QStringList& colonneNuove,
                          const std::vector<Variant>& valoriNuovi) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return false;
    const qsizetype chiavi = ColonneChiave(tabella);
    // An empty part finds an empty or Null column, which no key equality does.
    if (chiavi == 0 || params.size() != size_t(chiavi) || colonneNuove.size() < chiavi) return false;
    QStringList colonne, segnaposto;
    std::vector<Variant> valori;
    RigaNuova(colonneNuove, valoriNuovi, colonna, importo, colonne, valori, segnaposto);
    const QString azione = colonna.isEmpty()
                               ? QStringLiteral("NOTHING")
                               : QStringLiteral("UPDATE SET [%1] = round(coalesce(T.[%1], 0) + EXCLUDED.[%1], 4)").arg(colonna);
    cn->Accoda(QStringLiteral("INSERT INTO %1 AS T (%2) VALUES (%3) ON CONFLICT (%4) DO %5")
                   .arg(tabella, colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", ")),
                        colonneNuove.mid(0, chiavi).join(QStringLiteral(", ")), azione),
               valori);
    return true;
}

// Adds importo to one column of the row the condition finds (round(coalesce(col, 0)
// + amount, 4): the file kind adds in binary floating point); inserts the row when
// none moved. A concurrent insert of the same row makes the insert fail on the
// unique key: the update then runs again.
void Sposta(const db::ConnectionPtr& cn, const QString& tabella, const QString& where,
            const std::vector<Variant>& params, const QString& colonna, Currency importo,
            const QStringList& colonneNuove, const std::vector<Variant>& valoriNuovi) {
    if (SpostaInUnoStatement(cn, tabella, params, colonna, importo, colonneNuove, valoriNuovi)) return;
    for (int tentativo = 0;; ++tentativo) {
        long n;
        if (!colonna.isEmpty()) {
            std::vector<Variant> p{Variant(importo)};
            p.insert(p.end(), params.begin(), params.end());
            n = cn->Execute(QStringLiteral("UPDATE %1 SET [%2] = round(coalesce([%2], 0) + ?, 4) WHERE").arg(tabella, colonna) +
                                where,
                            p);
        } else {
            n = cn->Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE").arg(tabella) + where + QStringLiteral(" LIMIT 1"), params)
                        .isNull()
                    ? 0
                    : 1;
        }
        if (n > 0) return;
        QStringList colonne, segnaposto;
        std::vector<Variant> valori;
        RigaNuova(colonneNuove, valoriNuovi, colonna, importo, colonne, valori, segnaposto);
        try {
            modRavoServer::EseguiProtetto(cn, [&] {
                cn->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabella, colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))),
                            valori);
            });
            return;
        } catch (const RuntimeError& e) {
            if (!IsChiaveDuplicata(e) || tentativo > 0) throw;
        }
    }
}

// The balance column a line moves and the sign of its amount, by operativity and side.
QString Colonna(const QString& operativita, const QString& dareAvere, bool clienti, int& segno) {
    segno = 1;
    const bool dare = dareAvere == QLatin1String("D"), avere = dareAvere == QLatin1String("A");
    if (!dare && !avere) return QString();
    if (operativita == QLatin1String("0") || operativita == QLatin1String("2"))
        return dare ? QStringLiteral("SaldoDarePeriodo") : QStringLiteral("SaldoAverePeriodo");
    if (operativita == QLatin1String("1")) {
        segno = dare ? 1 : -1;
        return clienti ? QStringLiteral("SaldoInizPeriodo") : QStringLiteral("SaldoInizialePeriodo");
    }
    return QString();
}

// ---- The causals' operativity, read once per transaction ----
// Another workstation may change a causal between two saves: an entry holds only
// for the transaction that read it (inside it the company's write lock, or the
// statement's snapshot on the server kind, makes it the value of the save).
// A caller that starts its save again after a DuplicateKey (NumeroPrevisto) keeps
// them across transactions on the server kind: a causal kept is not read again but
// checked by the server in the same flight as the writes built on it, and one changed
// meanwhile refuses the transaction; it is forgotten, and the save started again reads it.

struct Causale {
    bool esiste = false;
    QString operativita;
};

struct CacheCausali {
    std::weak_ptr<db::Connection> cn;
    quint64 transazione = 0;
    QHash<QString, Causale> causali;
    QHash<QString, Causale> conservate;   // across transactions, each checked where used
};

std::mutex g_mutexCache;
std::vector<CacheCausali> g_cache;

bool Stessa(const std::weak_ptr<db::Connection>& a, const db::ConnectionPtr& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

const QString kSqlCausale =
    QStringLiteral("SELECT [OperativitaContabile] FROM [Causali Contabili] WHERE [CodiceCausale] = ?");

// The connection's entry, its transaction's part renewed; under g_mutexCache.
CacheCausali& CausaliDi(const db::ConnectionPtr& cn, quint64 transazione) {
    g_cache.erase(std::remove_if(g_cache.begin(), g_cache.end(), [](const CacheCausali& c) { return c.cn.expired(); }),
                  g_cache.end());
    auto it = std::find_if(g_cache.begin(), g_cache.end(), [&](const CacheCausali& c) { return Stessa(c.cn, cn); });
    if (it == g_cache.end()) it = g_cache.insert(g_cache.end(), CacheCausali{cn, transazione, {}, {}});
    if (it->transazione != transazione) {
        it->transazione = transazione;
        it->causali.clear();
    }
    return *it;
}

bool Conservabili(const db::ConnectionPtr& cn, bool previsto) {
    return previsto && cn->kind() == db::Kind::PostgreSQL;
}

// The causal kept from an earlier transaction, taken for this one: its check goes with
// the transaction's next flight. False when none is kept.
bool UsaConservata(const db::ConnectionPtr& cn, quint64 transazione, const QString& codice, Causale& c) {
    {
        std::lock_guard<std::mutex> lock(g_mutexCache);
        CacheCausali& e = CausaliDi(cn, transazione);
        const auto it = e.conservate.constFind(codice);
        if (it == e.conservate.constEnd()) return false;
        c = *it;
        e.causali.insert(codice, c);
    }
    // What the save takes of it: the operativity as read (Null as "0", trimmed), or no row.
    const QString condizione =
        c.esiste ? QStringLiteral("SELECT EXISTS (SELECT 1 FROM [Causali Contabili] WHERE [CodiceCausale] = ? AND "
                                  "coalesce(trim([OperativitaContabile]), '0') = ?)")
                 : QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM [Causali Contabili] WHERE [CodiceCausale] = ?)");
    std::vector<Variant> p{Variant(codice)};
    if (c.esiste) p.emplace_back(c.operativita);
    cn->AccodaVerifica(condizione, p, [debole = std::weak_ptr<db::Connection>(cn), codice] {
        if (const db::ConnectionPtr c = debole.lock()) {
            std::lock_guard<std::mutex> lock(g_mutexCache);
            for (CacheCausali& e : g_cache)
                if (Stessa(e.cn, c)) e.conservate.remove(codice);
        }
        throw db::DbError(db::dberr::DuplicateKey,
                          QStringLiteral("La causale contabile '%1' è stata variata nel frattempo da un'altra postazione.")
                              .arg(codice),
                          clsPrimaNota::kPrevisioneRifiutata);
    });
    return true;
}

Causale LeggiCausale(const db::ConnectionPtr& cn, const QString& codice, bool previsto = false) {
    const quint64 transazione = db::TransactionId(*cn);
    if (transazione != 0) {
        std::lock_guard<std::mutex> lock(g_mutexCache);
        for (const auto& c : g_cache)
            if (Stessa(c.cn, cn)) {
                if (c.transazione != transazione) break;
                const auto it = c.causali.constFind(codice);
                if (it != c.causali.constEnd()) return *it;
                break;
            }
    }
    const bool conservabile = transazione != 0 && Conservabili(cn, previsto);
    Causale letta;
    if (conservabile && UsaConservata(cn, transazione, codice, letta)) return letta;
    const Variant v = letture::Valore(letture::Leggi(cn, kSqlCausale, {Variant(codice)}), 0,
                                      Variant(QStringLiteral("0")), &letta.esiste);
    if (letta.esiste) letta.operativita = vb::AsText(v);
    if (transazione == 0) return letta;
    std::lock_guard<std::mutex> lock(g_mutexCache);
    CacheCausali& e = CausaliDi(cn, transazione);
    e.causali.insert(codice, letta);
    if (conservabile) e.conservate.insert(codice, letta);
    return letta;
}

// What the take-back of a stored line needs of it.
struct RigaSaldi {
    QString causale, conto, ind, codCliFor, dareAvere, operativita;
    Currency importo;
};

const QString kColonneSaldi = QStringLiteral(
    "[CodiceCausale], [ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DareAvere], "
    "[ImportoMovimento], [Stringa10indicatori]");

RigaSaldi LeggiRiga(db::Recordset& T) {
    auto testo = [&](const char* c) { return vb::AsText(mcs::GetValoreCampo(T.Fields(QString::fromLatin1(c)), Variant(QString()))); };
    RigaSaldi r;
    r.causale = testo("CodiceCausale");
    r.conto = testo("ContoPrimaNota");
    r.ind = testo("IndClienteFornitore");
    r.codCliFor = testo("CodClienteFornitore");
    r.dareAvere = testo("DareAvere");
    // The amount exactly as it was applied, never rounded to the display decimals.
    r.importo = mcs::ConvertiInCurrency(T.Fields(QStringLiteral("ImportoMovimento")).Value());
    // The operativity the line was posted under; blank on lines older than the flag.
    const Variant s = T.Fields(QStringLiteral("Stringa10indicatori")).Value();
    const QString str = s.isNull() ? QString() : vb::AsText(s);
    if (str.size() >= 3 && str.at(2) != QLatin1Char(' ')) r.operativita = str.mid(2, 1);
    return r;
}

// ---- Statements of a line ----

enum class Tipo { Testo, Data, Importo, Lungo, Doppio };

struct ColonnaRiga {
    const char* nome;
    Variant RigaPrimaNota::*membro;
    Tipo tipo;
};

// The 41 columns taken from the values as they are, in the table's order; the
// number, the supplementary description, the flags and the three last columns
// are handled apart.
const ColonnaRiga kColonne[] = {
    {"DataRegistrazione", &RigaPrimaNota::DataRegistrazione, Tipo::Data},
    {"TipoRigaIvaNormale", &RigaPrimaNota::TipoRigaIvaNormale, Tipo::Testo},
    {"NumRigaAVideo", &RigaPrimaNota::NumRigaAVideo, Tipo::Testo},
    {"DareAvere", &RigaPrimaNota::DareAvere, Tipo::Testo},
    {"ContoPrimaNota", &RigaPrimaNota::ContoPrimaNota, Tipo::Testo},
    {"IndClienteFornitore", &RigaPrimaNota::IndClienteFornitore, Tipo::Testo},
    {"CodClienteFornitore", &RigaPrimaNota::CodClienteFornitore, Tipo::Testo},
    {"DataCompetenza", &RigaPrimaNota::DataCompetenza, Tipo::Data},
    {"TipoRegistroIva", &RigaPrimaNota::TipoRegistroIva, Tipo::Testo},
    {"NumRegistroIva", &RigaPrimaNota::NumRegistroIva, Tipo::Testo},
    {"NumeroDiProtocollo", &RigaPrimaNota::NumeroDiProtocollo, Tipo::Lungo},
    {"DataDocumento", &RigaPrimaNota::DataDocumento, Tipo::Data},
    {"SerieDocumento", &RigaPrimaNota::SerieDocumento, Tipo::Testo},
    {"NumeroDocumento", &RigaPrimaNota::NumeroDocumento, Tipo::Lungo},
    {"CodiceCausale", &RigaPrimaNota::CodiceCausale, Tipo::Testo},
    {"ImportoMovimento", &RigaPrimaNota::ImportoMovimento, Tipo::Importo},
    {"Imponibile", &RigaPrimaNota::Imponibile, Tipo::Importo},
    {"CodiceIva", &RigaPrimaNota::CodiceIva, Tipo::Testo},
    {"ContropIvaIndeduc", &RigaPrimaNota::ContropIvaIndeduc, Tipo::Testo},
    {"IndicatoreCliFor", &RigaPrimaNota::IndicatoreCliFor, Tipo::Testo},
    {"CodiceCliFor", &RigaPrimaNota::CodiceCliFor, Tipo::Testo},
    {"TotaleDocumento", &RigaPrimaNota::TotaleDocumento, Tipo::Importo},
    {"RegIvaCorrMonteAcq", &RigaPrimaNota::RegIvaCorrMonteAcq, Tipo::Testo},
    {"RigaLibroGiornale", &RigaPrimaNota::RigaLibroGiornale, Tipo::Lungo},
    {"Valuta", &RigaPrimaNota::Valuta, Tipo::Testo},
    {"ImportoInValuta", &RigaPrimaNota::ImportoInValuta, Tipo::Importo},
    {"Cambio", &RigaPrimaNota::Cambio, Tipo::Doppio},
    {"DataDelCambio", &RigaPrimaNota::DataDelCambio, Tipo::Data},
    {"TrasfQuirn", &RigaPrimaNota::TrasfQuirn, Tipo::Testo},
    {"TrasfRavo", &RigaPrimaNota::TrasfRavo, Tipo::Testo},
    {"TrasfSabeln", &RigaPrimaNota::TrasfSabeln, Tipo::Testo},
    {"TrasfDortel", &RigaPrimaNota::TrasfDortel, Tipo::Testo},
    {"KeyDortel", &RigaPrimaNota::KeyDortel, Tipo::Lungo},
    {"KeyScadenze", &RigaPrimaNota::KeyScadenze, Tipo::Lungo},
    {"DataCompetenzaIVA", &RigaPrimaNota::DataCompetenzaIVA, Tipo::Data},
    {"ImponibileValuta", &RigaPrimaNota::ImponibileValuta, Tipo::Importo},
    {"TotaleDocumentoVal", &RigaPrimaNota::TotaleDocumentoVal, Tipo::Importo},
};

Variant Valore(const Variant& v, Tipo t) {
    switch (t) {
    case Tipo::Testo: return Variant(TestoDi(v));
    case Tipo::Data: return DataDi(v);
    case Tipo::Importo: return ImportoDi(v);
    case Tipo::Lungo: return LongDi(v);
    case Tipo::Doppio: return DoubleDi(v);
    }
    return v;
}

QStringList NomiColonne() {
    QStringList nomi{QStringLiteral("[NumeroRegistrazione]"), QStringLiteral("[DescrizioneSupplem]"),
                     QStringLiteral("[Stringa10indicatori]"), QStringLiteral("[IndSpesometro]"),
                     QStringLiteral("[NoteRegistrazione]"), QStringLiteral("[NumeroDocumentoEsteso]"),
                     QStringLiteral("[clientName]"), QStringLiteral("[hWnd]")};
    for (const auto& c : kColonne) nomi << QStringLiteral("[%1]").arg(QLatin1String(c.nome));
    return nomi;
}

const QString& SqlInserimento() {
    static const QString sql = [] {
        const QStringList nomi = NomiColonne();
        QStringList p;
        for (int i = 0; i < nomi.size(); ++i) p << QStringLiteral("?");
        return QStringLiteral("INSERT INTO [Prima Nota] (%1) VALUES (%2)").arg(nomi.join(QStringLiteral(", ")), p.join(QStringLiteral(", ")));
    }();
    return sql;
}

const QString& SqlAggiornamento() {
    static const QString sql = [] {
        QStringList set;
        for (const QString& n : NomiColonne()) set << n + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE [Prima Nota] SET %1 WHERE").arg(set.join(QStringLiteral(", ")));
    }();
    return sql;
}

// The values of a line in NomiColonne()'s order, appended to valori.
void ValoriRiga(std::vector<Variant>& valori, const RigaPrimaNota& r, const QString& numero, const QString& operativita,
                const Variant& clientID, qint32 hWnd) {
    valori.emplace_back(numero);
    valori.emplace_back(TestoDi(r.DescrizioneSupplem).left(20));
    valori.emplace_back(Stringa10(r.Stringa10indicatori, operativita));
    valori.emplace_back(r.IndSpesometro);
    valori.emplace_back(r.NoteRegistrazione.isNull() ? QString(QLatin1String("")) : r.NoteRegistrazione);
    valori.emplace_back(r.NumeroDocumentoEsteso.isNull() ? QString(QLatin1String("")) : r.NumeroDocumentoEsteso);
    valori.emplace_back(TestoDi(clientID));
    valori.emplace_back(hWnd);
    for (const auto& col : kColonne) valori.push_back(Valore(r.*(col.membro), col.tipo));
}

Condizione DellaRiga(const QString& numero, const Variant& tipo, const Variant& riga, const Variant& dareAvere) {
    Condizione k;
    k.where = QStringLiteral(" [NumeroRegistrazione] = ?");
    k.params.emplace_back(numero);
    setup::CondizioneTesto(k.where, k.params, QStringLiteral("[TipoRigaIvaNormale]"), Variant(TestoDi(tipo)));
    setup::CondizioneTesto(k.where, k.params, QStringLiteral("[NumRigaAVideo]"), Variant(TestoDi(riga)));
    setup::CondizioneTesto(k.where, k.params, QStringLiteral("[DareAvere]"), Variant(TestoDi(dareAvere)));
    return k;
}

} // namespace

// A reversal's balance moves summed per row and column and written once each at its
// end, in the order first met: deleting a year of journal moves a few thousand
// balance rows, one statement a row rather than one a line. The sums are exact and
// the rows are moved inside the same transaction as the deletion.
struct SpostamentiRinviati {
    struct Voce {
        QString tabella, where, colonna;
        std::vector<Variant> params, valoriNuovi;
        QStringList colonneNuove;
        Currency importo;
    };
    std::vector<Voce> voci;
    QHash<QString, size_t> posto;

    void Aggiungi(const QString& tabella, const QString& where, const std::vector<Variant>& params, const QString& colonna,
                  Currency importo, const QStringList& colonneNuove, const std::vector<Variant>& valoriNuovi) {
        QString chiave = tabella + QChar(1) + colonna + QChar(1) + where;
        for (const Variant& p : params) chiave += QChar(1) + vb::AsText(p);
        if (const auto it = posto.constFind(chiave); it != posto.cend()) {
            voci[*it].importo += importo;
            return;
        }
        posto.insert(chiave, voci.size());
        voci.push_back({tabella, where, colonna, params, valoriNuovi, colonneNuove, importo});
    }
    void Scrivi(const db::ConnectionPtr& cn) const {
        for (const Voce& v : voci) Sposta(cn, v.tabella, v.where, v.params, v.colonna, v.importo, v.colonneNuove, v.valoriNuovi);
    }
};

void clsPrimaNota::SpostaSaldo(const QString& tabella, const QString& where, const std::vector<Variant>& params,
                               const QString& colonna, Currency importo, const QStringList& colonneNuove,
                               const std::vector<Variant>& valoriNuovi) {
    if (m_rinviati) m_rinviati->Aggiungi(tabella, where, params, colonna, importo, colonneNuove, valoriNuovi);
    else Sposta(cn, tabella, where, params, colonna, importo, colonneNuove, valoriNuovi);
}

// ---- Warnings ----

void clsPrimaNota::Avvisa(const QString& testo, const QString& titolo, bool beep) { Avvisi.Aggiungi(testo, titolo, beep); }

bool clsPrimaNota::EsisteSottocontoCache(const QString& conto) {
    QHash<QString, bool>* cache = m_sottoconti;
    if (!cache) {
        const quint64 transazione = db::TransactionId(*cn);
        if (transazione != 0) {
            if (transazione != m_transazioneSottoconti) {
                m_sottocontiTransazione.clear();
                m_transazioneSottoconti = transazione;
            }
            cache = &m_sottocontiTransazione;
        }
    }
    if (cache) {
        const auto it = cache->constFind(conto);
        if (it != cache->constEnd()) return *it;
    }
    const bool esiste = ExistSottoconto(Variant(conto.mid(0, 2)), Variant(conto.mid(2, 2)), Variant(conto.mid(4, 3)));
    if (cache) cache->insert(conto, esiste);
    return esiste;
}

void clsPrimaNota::AvvisaSeSottocontoManca(const QString& conto) {
    const auto avvisa = [](clsPrimaNota& pn, const QString& c) {
        pn.Avvisa(QStringLiteral("Sottoconto ") + c + QStringLiteral(" inesistente."),
                  QStringLiteral("Funzione MovimentaSaldiContabili"), false);
    };
    const quint64 transazione = cn->kind() == db::Kind::PostgreSQL && !m_sottoconti ? db::TransactionId(*cn) : 0;
    if (transazione == 0) {
        if (!EsisteSottocontoCache(conto)) avvisa(*this, conto);
        return;
    }
    if (transazione != m_transazioneSottoconti) {
        m_sottocontiTransazione.clear();
        m_transazioneSottoconti = transazione;
    }
    if (const auto it = m_sottocontiTransazione.constFind(conto); it != m_sottocontiTransazione.constEnd()) {
        if (!*it) avvisa(*this, conto);
        return;
    }
    // Taken as there until the answer says otherwise: the warning is all that hangs on it.
    m_sottocontiTransazione.insert(conto, true);
    if (!m_presidio.p) m_presidio.p = std::make_shared<clsPrimaNota*>(this);
    Condizione k;
    pianoconti::CondizioneCodice(k.where, k.params, QStringLiteral("[Gruppo]"), QStringLiteral("[Conto]"),
                                 QStringLiteral("[Sottoconto]"), Variant(conto.mid(0, 2)), Variant(conto.mid(2, 2)),
                                 Variant(conto.mid(4, 3)));
    cn->Accoda(QStringLiteral("SELECT 1 FROM [Piano Dei Conti] WHERE") + k.where + QStringLiteral(" LIMIT 1"), k.params,
               [presidio = m_presidio.p, conto, transazione, avvisa](long righe) {
                   clsPrimaNota* pn = *presidio;
                   if (!pn || righe > 0) return;
                   if (pn->m_transazioneSottoconti == transazione) pn->m_sottocontiTransazione.insert(conto, false);
                   avvisa(*pn, conto);
               },
               true);
}

void clsPrimaNota::SeSottocontoManca(const QString& conto, std::function<void()> seManca) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) {
        if (!ExistSottoconto(Variant(conto.mid(0, 2)), Variant(conto.mid(2, 2)), Variant(conto.mid(4, 3)))) seManca();
        return;
    }
    Condizione k;
    pianoconti::CondizioneCodice(k.where, k.params, QStringLiteral("[Gruppo]"), QStringLiteral("[Conto]"),
                                 QStringLiteral("[Sottoconto]"), Variant(conto.mid(0, 2)), Variant(conto.mid(2, 2)),
                                 Variant(conto.mid(4, 3)));
    cn->Accoda(QStringLiteral("SELECT 1 FROM [Piano Dei Conti] WHERE") + k.where + QStringLiteral(" LIMIT 1"), k.params,
               [seManca = std::move(seManca)](long righe) {
                   if (righe == 0) seManca();
               },
               true);
}

void clsPrimaNota::MostraAvvisi() { Avvisi.Mostra(); }

void clsPrimaNota::PrecaricaCausale(const QString& codice) {
    const QString c = vb::Trim(Variant(codice));
    const quint64 transazione = db::TransactionId(*cn);
    if (transazione != 0 && Conservabili(cn, NumeroPrevisto)) {
        {
            std::lock_guard<std::mutex> lock(g_mutexCache);
            if (CausaliDi(cn, transazione).causali.contains(c)) return;
        }
        Causale kept;
        if (UsaConservata(cn, transazione, c, kept)) return;
    }
    letture::Precarica(cn, kSqlCausale, {Variant(c)});
}

void clsPrimaNota::CausaleLetta(const QString& codice, bool esiste, const QString& operativita) {
    const quint64 transazione = db::TransactionId(*cn);
    if (transazione == 0) return;
    std::lock_guard<std::mutex> lock(g_mutexCache);
    CausaliDi(cn, transazione).causali.insert(vb::Trim(Variant(codice)), Causale{esiste, esiste ? operativita : QString()});
}

void clsPrimaNota::AggiornaCacheCausali(const db::ConnectionPtr& cn) {
    letture::Dimentica(cn);
    std::lock_guard<std::mutex> lock(g_mutexCache);
    g_cache.erase(std::remove_if(g_cache.begin(), g_cache.end(),
                                 [&](const CacheCausali& c) { return c.cn.expired() || Stessa(c.cn, cn); }),
                  g_cache.end());
}

QString clsPrimaNota::OperativitaCausale(const QString& causale) {
    const Causale c = LeggiCausale(cn, causale, NumeroPrevisto);
    if (c.esiste) return c.operativita;
    Avvisa(QStringLiteral("Causale contabile '") + causale +
               QStringLiteral("' inesistente. Possibile disallinamento dei saldi contabili."),
           QStringLiteral("Movimenta Saldi Contabili"), true);
    return QStringLiteral("0");
}

// ---- Lines ----

bool clsPrimaNota::LocalizzaRecord(db::Recordset& T, const Variant& numeroRegistrazione,
                                   const Variant& TipoRigaIvaNormale, const Variant& NumRigaAVideo,
                                   const Variant& DareAvere, const Variant& clientID, qint32 hWnd) {
    const Condizione k = DellaRiga(NumeroChiave(numeroRegistrazione), TipoRigaIvaNormale, NumRigaAVideo, DareAvere);
    return setup::LocalizzaEMarca(T, cn, QStringLiteral("SELECT * FROM [Prima Nota] WHERE") + k.where, k.params,
                                  clientID, hWnd);
}

bool clsPrimaNota::SalvaRecord(const RigaPrimaNota& r, const Variant& clientID, qint32 hWnd, bool& Cancel,
                               bool NuovaRegistrazione) {
    (void)Cancel;
    const QString numero = NumeroDaMemorizzare(r.NumeroRegistrazione);
    const QString conto = vb::Trim(Variant(TestoDi(r.ContoPrimaNota)));
    const QString causale = vb::Trim(Variant(TestoDi(r.CodiceCausale)));
    const Currency importo = mcs::ConvertiInCurrency(ImportoDi(r.ImportoMovimento));
    const bool muove = !conto.isEmpty() && !importo.isZero();

    // The operativity applied now is the one the line keeps for its take-back.
    const Causale c = LeggiCausale(cn, causale, NumeroPrevisto);
    const QString operativita = c.esiste ? c.operativita : QStringLiteral("0");

    std::vector<Variant> valori;
    valori.reserve(std::size(kColonne) + 8);
    ValoriRiga(valori, r, numero, operativita, clientID, hWnd);

    const Condizione k = DellaRiga(numero, r.TipoRigaIvaNormale, r.NumRigaAVideo, r.DareAvere);
    bool esistente = false;
    if (!NuovaRegistrazione) {
        // A stored line under the key: its old effect goes first.
        // Locked on the server kind: the effect taken back is the one replaced, also
        // when another save changes the line meanwhile.
        db::Recordset vecchia;
        vecchia.Open(QStringLiteral("SELECT ") + kColonneSaldi + QStringLiteral(" FROM [Prima Nota] WHERE") + k.where +
                         (cn->kind() == db::Kind::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
                     cn, db::LockType::ReadOnly, k.params);
        if (!vecchia.Eof()) {
            esistente = true;
            MovimentaRecordContabile(vecchia, true);
        }
    }
    // Sent with the save's next statement: the line read above is locked, and a key
    // stored meanwhile fails the insert (and the transaction) there.
    if (esistente) {
        std::vector<Variant> p = valori;
        p.insert(p.end(), k.params.begin(), k.params.end());
        cn->Accoda(SqlAggiornamento() + k.where, p);
    } else {
        // A new registration never writes over a stored line: the key refuses it.
        cn->Accoda(SqlInserimento(), valori);
    }
    NotaCompetenza(r.DataCompetenza);
    if (muove) {
        if (!c.esiste) OperativitaCausale(causale);   // the warning of a missing causal
        Movimenta(causale, conto, vb::Trim(Variant(TestoDi(r.IndClienteFornitore))),
                  vb::Trim(Variant(TestoDi(r.CodClienteFornitore))), vb::Trim(Variant(TestoDi(r.DareAvere))), importo,
                  operativita);
    }
    return true;
}

namespace {

// Rows per statement of many rows: a power of two, so that the server keeps only a
// few statement texts prepared.
size_t RigheBlocco(size_t restanti) {
    size_t n = 256;
    while (n > restanti) n /= 2;
    return n;
}

// "(?, ?), (?, ?)" for righe rows of colonne values.
QString Segnaposto(qsizetype colonne, size_t righe) {
    QString riga = QStringLiteral("(?");
    for (qsizetype i = 1; i < colonne; ++i) riga += QStringLiteral(", ?");
    riga += QLatin1Char(')');
    QString out;
    out.reserve(qsizetype(righe) * (riga.size() + 2));
    for (size_t i = 0; i < righe; ++i) {
        if (i) out += QStringLiteral(", ");
        out += riga;
    }
    return out;
}

// What the lines move in one balance row: the opening, debit and credit period
// columns, each with whether some line moved it (also to a sum of 0).
struct SommaRiga {
    std::vector<Variant> chiave;   // the key's values as its first line gave them
    Currency somma[3];
    bool mossa[3] = {false, false, false};
};

struct SommeTabella {
    QHash<QString, size_t> indice;   // by the key folded to capitals: the engines compare it so
    std::vector<SommaRiga> righe;

    SommaRiga& Di(const std::vector<Variant>& chiave) {
        QString k;
        for (const Variant& v : chiave) k += TestoDi(v).toUpper() + QChar(0);
        auto it = indice.constFind(k);
        if (it != indice.constEnd()) return righe[*it];
        indice.insert(k, righe.size());
        righe.push_back(SommaRiga{chiave, {}, {}});
        return righe.back();
    }
    void Muovi(const std::vector<Variant>& chiave, const QString& colonna, Currency importo) {
        SommaRiga& r = Di(chiave);
        if (colonna.isEmpty()) return;   // the row is made, no column moves
        const int i = colonna.contains(QLatin1String("Dare")) ? 1 : colonna.contains(QLatin1String("Avere")) ? 2 : 0;
        try {
            r.somma[i] = r.somma[i] + importo;
        } catch (const RuntimeError& e) {
            // Each amount fits its column, their sum on one balance does not: the
            // refusal names the lines' column.
            if (e.Number() != err::Overflow) throw;
            throw RuntimeError(err::Overflow, clsPrimaNota::kSaldoFuoriMisura);
        }
        r.mossa[i] = true;
    }
};

// The rows of one balance table: those missing made with their key (as a line's
// posting makes them), then each moved column added in one statement per block:
// round(coalesce(col, 0) + sum, 4), what the lines one by one give. No count is
// needed: the statements go with the next one that waits for an answer (Accoda).
// vuotoComeNull: an empty key part finds an empty or Null column.
void ScriviSomme(const db::ConnectionPtr& cn, const QString& tabella, const QStringList& chiavi, bool vuotoComeNull,
                 const QStringList& altreColonne, const QStringList& colonne, const SommeTabella& s) {
    if (s.righe.empty()) return;
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    const qsizetype nk = chiavi.size();
    auto colonna = [pg](qsizetype n, const char* tipo, const QString& nome) {
        return pg ? QStringLiteral("CAST(column%1 AS %2) AS [%3]").arg(n).arg(QLatin1String(tipo), nome)
                  : QStringLiteral("column%1 AS [%2]").arg(n).arg(nome);
    };
    auto sorgente = [&](size_t righe, bool importi) {
        QStringList c;
        for (qsizetype i = 0; i < nk; ++i) c << colonna(i + 1, "citext", QStringLiteral("K%1").arg(i));
        if (importi)
            for (int j = 0; j < 3; ++j) {
                c << colonna(nk + 1 + 2 * j, "numeric", QStringLiteral("X%1").arg(j));
                c << colonna(nk + 2 + 2 * j, "integer", QStringLiteral("M%1").arg(j));
            }
        return QStringLiteral("(SELECT %1 FROM (VALUES %2) AS V0) V")
            .arg(c.join(QStringLiteral(", ")), Segnaposto(nk + (importi ? 6 : 0), righe));
    };
    // conNulli: an empty key part finds an empty or Null column. A key with no empty
    // part is found by plain equality instead, which the key's index serves whole.
    auto condizione = [&](bool conNulli) {
        QStringList uguali;
        for (qsizetype i = 0; i < nk; ++i) {
            const QString t = QStringLiteral("T.") + chiavi[i], v = QStringLiteral("V.[K%1]").arg(i);
            // The server compares its case-blind text by hashing; the file kind by the column's own collation.
            if (conNulli)
                uguali << (pg ? QStringLiteral("coalesce(%1, '') = %2") : QStringLiteral("(%1 = %2 OR (%2 = '' AND %1 IS NULL))"))
                                  .arg(t, v);
            else
                uguali << QStringLiteral("%1 = %2").arg(t, v);
        }
        return uguali.join(QStringLiteral(" AND "));
    };
    std::vector<const SommaRiga*> piene, conVuoti;
    for (const SommaRiga& r : s.righe) {
        const bool vuoto = vuotoComeNull && std::any_of(r.chiave.begin(), r.chiave.end(),
                                                        [](const Variant& v) { return TestoDi(v).isEmpty(); });
        (vuoto ? conVuoti : piene).push_back(&r);
    }

    QStringList nuove = chiavi, valoriNuove;
    for (qsizetype i = 0; i < nk; ++i) valoriNuove << QStringLiteral("V.[K%1]").arg(i);
    for (const QString& c : altreColonne) {
        nuove << c;
        valoriNuove << QStringLiteral("''");
    }
    QStringList set;
    for (int j = 0; j < 3; ++j)
        set << QStringLiteral("%1 = CASE WHEN V.[M%2] = 1 THEN round(coalesce(T.%1, 0) + V.[X%2], 4) ELSE T.%1 END")
                   .arg(colonne[j])
                   .arg(j);
    for (const auto& [righe, conNulli] : {std::pair{&piene, false}, std::pair{&conVuoti, true}}) {
        const QString dove = condizione(conNulli);
        for (size_t da = 0; da < righe->size();) {
            const size_t n = RigheBlocco(righe->size() - da);
            std::vector<Variant> p;
            for (size_t i = da; i < da + n; ++i) p.insert(p.end(), (*righe)[i]->chiave.begin(), (*righe)[i]->chiave.end());
            cn->Accoda(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE NOT EXISTS (SELECT 1 FROM %1 T WHERE %5)")
                           .arg(tabella, nuove.join(QStringLiteral(", ")), valoriNuove.join(QStringLiteral(", ")),
                                sorgente(n, false), dove),
                       p);
            da += n;
        }

        std::vector<const SommaRiga*> mosse;
        for (const SommaRiga* r : *righe)
            if (r->mossa[0] || r->mossa[1] || r->mossa[2]) mosse.push_back(r);
        for (size_t da = 0; da < mosse.size();) {
            const size_t n = RigheBlocco(mosse.size() - da);
            std::vector<Variant> p;
            for (size_t i = da; i < da + n; ++i) {
                const SommaRiga& r = *mosse[i];
                p.insert(p.end(), r.chiave.begin(), r.chiave.end());
                for (int j = 0; j < 3; ++j) {
                    p.emplace_back(r.somma[j]);
                    p.emplace_back(qint32(r.mossa[j] ? 1 : 0));
                }
            }
            cn->Accoda(QStringLiteral("UPDATE %1 AS T SET %2 FROM %3 WHERE %4")
                           .arg(tabella, set.join(QStringLiteral(", ")), sorgente(n, true), dove),
                       p);
            da += n;
        }
    }
}

} // namespace

bool clsPrimaNota::SalvaRecordNuovi(const std::vector<RigaPrimaNota>& righe, const Variant& clientID, qint32 hWnd,
                                    bool& Cancel) {
    (void)Cancel;
    if (righe.empty()) return true;
    const qsizetype colonneRiga = NomiColonne().size();
    // Sub-accounts looked up once for all the lines (none made meanwhile: the counters' row is held).
    QHash<QString, bool> sottoconti;
    QHash<QString, bool>* primaCache = m_sottoconti;
    if (!m_sottoconti) m_sottoconti = &sottoconti;
    // All or nothing: a savepoint inside the caller's transaction.
    cn->BeginTrans();
    try {
        BloccaProgressiviPrimaNota();
        std::vector<Variant> valori;
        valori.reserve(righe.size() * size_t(colonneRiga));
        SommeTabella saldi, clienti, fornitori;
        for (const RigaPrimaNota& r : righe) {
            // What SalvaRecord does for a line of a new registration, the writes apart.
            const QString numero = NumeroDaMemorizzare(r.NumeroRegistrazione);
            const QString conto = vb::Trim(Variant(TestoDi(r.ContoPrimaNota)));
            const QString causale = vb::Trim(Variant(TestoDi(r.CodiceCausale)));
            const Currency importo = mcs::ConvertiInCurrency(ImportoDi(r.ImportoMovimento));
            const Causale c = LeggiCausale(cn, causale, NumeroPrevisto);
            const QString operativita = c.esiste ? c.operativita : QStringLiteral("0");
            ValoriRiga(valori, r, numero, operativita, clientID, hWnd);
            NotaCompetenza(r.DataCompetenza);
            if (conto.isEmpty() || importo.isZero()) continue;
            if (!c.esiste) OperativitaCausale(causale);   // the warning of a missing causal
            // What Movimenta does, summed instead of written.
            const QString ind = vb::Trim(Variant(TestoDi(r.IndClienteFornitore)));
            const QString cod = vb::Trim(Variant(TestoDi(r.CodClienteFornitore)));
            const QString dareAvere = vb::Trim(Variant(TestoDi(r.DareAvere)));
            const QString op = operativita.isNull() ? OperativitaCausale(causale) : operativita;
            if (!EsisteSottocontoCache(conto))
                Avvisa(QStringLiteral("Sottoconto ") + conto + QStringLiteral(" inesistente."),
                       QStringLiteral("Funzione MovimentaSaldiContabili"), false);
            int segno = 1;
            QString colonna = Colonna(op, dareAvere, false, segno);
            saldi.Muovi({Variant(conto.mid(0, 2)), Variant(conto.mid(2, 2)), Variant(conto.mid(4, 3))}, colonna,
                        segno < 0 ? -importo : importo);
            if (mcs::ConvertiInCurrency(Variant(cod)).isZero()) continue;
            SommeTabella* cliFor = ind == QLatin1String("C") ? &clienti : ind == QLatin1String("F") ? &fornitori : nullptr;
            if (!cliFor)
                throw db::DbError(db::dberr::Generic,
                                  QStringLiteral("Indicatore cliente/fornitore '%1' non valido per il codice %2.").arg(ind, cod));
            colonna = Colonna(op, dareAvere, true, segno);
            cliFor->Muovi({Variant(cod)}, colonna, segno < 0 ? -importo : importo);
        }

        const QString inserimento =
            QStringLiteral("INSERT INTO [Prima Nota] (%1) VALUES ").arg(NomiColonne().join(QStringLiteral(", ")));
        const size_t totale = righe.size();
        for (size_t da = 0; da < totale;) {
            const size_t n = RigheBlocco(totale - da);
            const auto inizio = valori.begin() + qsizetype(da) * colonneRiga;
            cn->Accoda(inserimento + Segnaposto(colonneRiga, n),
                       std::vector<Variant>(inizio, inizio + qsizetype(n) * colonneRiga));
            da += n;
        }

        const QStringList periodo{QStringLiteral("[SaldoDarePeriodo]"), QStringLiteral("[SaldoAverePeriodo]")};
        ScriviSomme(cn, QStringLiteral("[Saldi Piano Dei Conti]"),
                    {QStringLiteral("[CodiceGruppo]"), QStringLiteral("[CodiceConto]"), QStringLiteral("[CodiceSottoconto]")},
                    true, {}, QStringList{QStringLiteral("[SaldoInizialePeriodo]")} + periodo, saldi);
        for (const auto& [tabella, somme] : {std::pair{QStringLiteral("[Anagrafica Clienti]"), &clienti},
                                             std::pair{QStringLiteral("[Anagrafica Fornitori]"), &fornitori}})
            ScriviSomme(cn, tabella, {QStringLiteral("[Codice Cliente]")}, false, {QStringLiteral("[Ragione Sociale]")},
                        QStringList{QStringLiteral("[SaldoInizPeriodo]")} + periodo, *somme);
        cn->CommitTrans();
    } catch (...) {
        m_sottoconti = primaCache;
        try { cn->RollbackTrans(); } catch (...) {}
        throw;
    }
    m_sottoconti = primaCache;
    return true;
}

bool clsPrimaNota::AggiornaProgressiviPrimaNota(const Variant& numeroRegistrazione, const Variant& DataRegistrazione,
                                                const Variant& TipoRegistroIva, const Variant& NumRegistroIva,
                                                const Variant& SerieDocumento, const Variant& NumeroDocumento,
                                                const Variant& DataDocumento, const Variant& NumeroDiProtocollo,
                                                const Variant& clientID, qint32 hWnd, bool ConfermaDataInferiore) {
    const Contatore c = ContatoreRegistrazione(DataRegistrazione, TipoRegistroIva, NumRegistroIva, SerieDocumento,
                                               NumeroDocumento, DataDocumento, NumeroDiProtocollo);
    if (c.muove && !AvanzaSerieAccodata(cn, c, ConfermaDataInferiore))
        AggiornaNumeroUltimoDocumento(c.tipo, c.registro, c.serie, c.numero, c.data, ConfermaDataInferiore);
    AggiornaNumeroUltimaRegistrazione(numeroRegistrazione, clientID, hWnd);
    return true;
}

void clsPrimaNota::BloccaProgressiviPrimaNota() {
    // Held to the end of the transaction: taken once in it.
    const quint64 transazione = db::TransactionId(*cn);
    if (transazione != 0 && transazione == m_transazioneBlocco) return;
    if (cn->kind() == db::Kind::PostgreSQL && transazione != 0) {
        // The row made when missing, then locked: two statements that need no answer,
        // sent with the next one (the number's read waits for the lock all the same).
        cn->Accoda(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimaRegistrazionePN]) SELECT 0 "
                                  "WHERE NOT EXISTS (SELECT 1 FROM [Progressivi Azienda Ravo])"));
        cn->Accoda(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = [UltimaRegistrazionePN]"));
    } else if (cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = [UltimaRegistrazionePN]")) == 0) {
        cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimaRegistrazionePN]) VALUES (0)"));
    }
    if (cn->TransactionLevel() == 1) m_transazioneBlocco = transazione;
}

qint32 clsPrimaNota::StornaEliminate(const QString& where, const std::vector<Variant>& params) {
    // The rows the statement removed, exactly as they were: a line changed or
    // deleted by another save meanwhile is taken back as that save left it.
    db::Recordset rs;
    rs.Open(QStringLiteral("DELETE FROM [Prima Nota] WHERE") + where + QStringLiteral(" RETURNING ") + kColonneSaldi, cn,
            db::LockType::ReadOnly, params);
    qint32 n = 0;
    SpostamentiRinviati rinviati;
    m_rinviati = &rinviati;
    try {
        for (; !rs.Eof(); rs.MoveNext(), ++n) MovimentaRecordContabile(rs, true);
    } catch (...) {
        m_rinviati = nullptr;
        throw;
    }
    m_rinviati = nullptr;
    rs.Close();
    rinviati.Scrivi(cn);
    return n;
}

bool clsPrimaNota::CancellaRecord(const Variant& numeroRegistrazione) {
    const bool propria = cn->TransactionLevel() == 0;
    if (propria) cn->BeginTrans();
    try {
        BloccaProgressiviPrimaNota();
        StornaEliminate(QStringLiteral(" [NumeroRegistrazione] = ?"), {Variant(NumeroChiave(numeroRegistrazione))});
    } catch (...) {
        if (propria) {
            try { cn->RollbackTrans(); } catch (...) {}
        }
        throw;
    }
    if (propria) cn->CommitTrans();
    return true;
}

bool clsPrimaNota::CancellaRecordEccedentiRigoReg(const Variant& numeroRegistrazione, const Variant& TipoRigaIvaNormale,
                                                  const Variant& NumRigaAVideo) {
    Condizione k;
    k.where = QStringLiteral(" [NumeroRegistrazione] = ?");
    k.params.emplace_back(NumeroChiave(numeroRegistrazione));
    setup::CondizioneTesto(k.where, k.params, QStringLiteral("[TipoRigaIvaNormale]"), Variant(TestoDi(TipoRigaIvaNormale)));
    k.where += QStringLiteral(" AND [NumRigaAVideo] > ?");
    k.params.emplace_back(TestoDi(NumRigaAVideo));
    StornaEliminate(k.where, k.params);
    return true;
}

Currency clsPrimaNota::GetDifferenzaIva(const Variant& ImponibileIva, const Variant& ImpostaIva,
                                        const Variant& AliquotaIva) {
    const double d = mcs::ConvertiInDouble(ImpostaIva) -
                     mcs::ConvertiInDouble(AliquotaIva) * mcs::ConvertiInDouble(ImponibileIva) / 100.0;
    return Currency::fromDouble(d);
}

// ---- Balance posting ----

void clsPrimaNota::MovimentaRecordContabile(db::Recordset& T, bool Storno) {
    const RigaSaldi r = LeggiRiga(T);
    // A line without its flag (older data) takes the causal's current operativity.
    Movimenta(r.causale, r.conto, r.ind, r.codCliFor, r.dareAvere, Storno ? -r.importo : r.importo, r.operativita);
}

bool clsPrimaNota::MovimentaSaldiContabili(const Variant& codiceCausale, const Variant& ContoPrimaNota,
                                           const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                                           const Variant& DareAvere, const Variant& ImportoMovimento, const Variant&,
                                           const Variant&) {
    Movimenta(vb::Trim(Variant(TestoDi(codiceCausale))), vb::Trim(Variant(TestoDi(ContoPrimaNota))),
              vb::Trim(Variant(TestoDi(IndClienteFornitore))), vb::Trim(Variant(TestoDi(CodClienteFornitore))),
              vb::Trim(Variant(TestoDi(DareAvere))), mcs::ConvertiInCurrency(ImportoMovimento), QString());
    return true;
}

void clsPrimaNota::Movimenta(const QString& causale, const QString& conto, const QString& ind,
                             const QString& codCliFor, const QString& dareAvere, Currency importo,
                             const QString& operativita) {
    if (conto.isEmpty() || importo.isZero()) return;
    const QString op = operativita.isNull() ? OperativitaCausale(causale) : operativita;
    const Variant g(conto.mid(0, 2)), c(conto.mid(2, 2)), s(conto.mid(4, 3));
    AvvisaSeSottocontoManca(conto);
    MovimentaSaldiSottoconti(g, c, s, Variant(dareAvere), Variant(importo), Variant(op));
    if (!mcs::ConvertiInCurrency(Variant(codCliFor)).isZero())
        MovimentaSaldiClientiFornitori(Variant(conto), Variant(ind), Variant(codCliFor), Variant(dareAvere),
                                       Variant(importo), Variant(op));
}

bool clsPrimaNota::MovimentaSaldiSottoconti(const Variant& CodiceGruppo, const Variant& CodiceConto,
                                            const Variant& CodiceSottoconto, const Variant& DareAvere,
                                            const Variant& ImportoMovimento, const Variant& OperativitaContabile) {
    int segno = 1;
    const QString colonna = Colonna(TestoDi(OperativitaContabile), TestoDi(DareAvere), false, segno);
    Condizione k;
    pianoconti::CondizioneCodice(k.where, k.params, QStringLiteral("[CodiceGruppo]"), QStringLiteral("[CodiceConto]"),
                                 QStringLiteral("[CodiceSottoconto]"), CodiceGruppo, CodiceConto, CodiceSottoconto);
    const Currency importo = mcs::ConvertiInCurrency(ImportoMovimento);
    SpostaSaldo(QStringLiteral("[Saldi Piano Dei Conti]"), k.where, k.params, colonna, segno < 0 ? -importo : importo,
           {QStringLiteral("[CodiceGruppo]"), QStringLiteral("[CodiceConto]"), QStringLiteral("[CodiceSottoconto]")},
           {Variant(TestoDi(CodiceGruppo)), Variant(TestoDi(CodiceConto)), Variant(TestoDi(CodiceSottoconto))});
    return true;
}

bool clsPrimaNota::MovimentaSaldiClientiFornitori(const Variant&, const Variant& IndClienteFornitore,
                                                  const Variant& codiceCliFor, const Variant& DareAvere,
                                                  const Variant& ImportoMovimento,
                                                  const Variant& OperativitaContabile) {
    const QString ind = vb::Trim(Variant(TestoDi(IndClienteFornitore)));
    QString tabella;
    if (ind == QLatin1String("C")) tabella = QStringLiteral("[Anagrafica Clienti]");
    else if (ind == QLatin1String("F")) tabella = QStringLiteral("[Anagrafica Fornitori]");
    else
        throw db::DbError(db::dberr::Generic,
                          QStringLiteral("Indicatore cliente/fornitore '%1' non valido per il codice %2.")
                              .arg(ind, TestoDi(codiceCliFor)));
    int segno = 1;
    const QString colonna = Colonna(TestoDi(OperativitaContabile), TestoDi(DareAvere), true, segno);
    const Currency importo = mcs::ConvertiInCurrency(ImportoMovimento);
    const Variant codice(TestoDi(codiceCliFor));
    SpostaSaldo(tabella, QStringLiteral(" [Codice Cliente] = ?"), {codice}, colonna, segno < 0 ? -importo : importo,
           {QStringLiteral("[Codice Cliente]"), QStringLiteral("[Ragione Sociale]")}, {codice, Variant(QString())});
    return true;
}

bool clsPrimaNota::ExistSottoconto(const Variant& CodiceGruppo, const Variant& CodiceConto,
                                   const Variant& CodiceSottoconto) {
    clsPianoConti p;
    p.cn = cn;
    return p.ExistSottoconto(CodiceGruppo, CodiceConto, CodiceSottoconto);
}

bool clsPrimaNota::GetParametriCausaleMovimentazione(const Variant& codiceCausale, Variant& TipoRegistroIva,
                                                     Variant& TipoCausale, Variant& OperativitaPartite,
                                                     Variant& OperativitaContabile, Variant& OperativitaIntra,
                                                     Variant& IndQuadratura) {
    clsCausaliContabili c;
    c.cn = cn;
    return c.GetParametriCausaleMovimentazione(codiceCausale, TipoRegistroIva, TipoCausale, OperativitaPartite,
                                               OperativitaContabile, OperativitaIntra, IndQuadratura);
}

} // namespace ravo
