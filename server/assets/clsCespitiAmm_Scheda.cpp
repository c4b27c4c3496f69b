// The asset card (the year-by-year account of one asset, fiscal and civil) and the
// print data of cards, depreciation plans and the fixed-assets book, written into
// the card work table.
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiRegistro.h"
#include "assets/TipiMovimentazione.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "schema/DdlGenerator.h"
#include "ui/UserInterface.h"
#include <cmath>

namespace ravo {

using namespace cespiti;
namespace mcs = modComuniRavo;

const QString clsCespitiAmm::TabellaSchede = QStringLiteral("Elaborazione cespiti schede contabili");

namespace {

// The 32 columns of a half, in order; each takes "Fisc" or "Civ".
const char* const kMeta[] = {
    "CostoAcquisto", "AnnoAmm", "Immobilizzazione", "OneriSpese", "Manutenzioni", "Rivalutazioni", "Svalutazioni",
    "ValoreCespite", "FondoPrecAmmOrd", "FondoPrecAmmAnt", "AmmOrd", "PercAmmOrd", "AmmAnt", "PercAmmAnt",
    "ResiduoDaAmm", "FondoAmmOrd", "FondoAmmAnt", "VenditaDismissione", "Plusvalenza", "Minusvalenza",
    "RettificaPlusvalenza", "RettificaMinusvalenza", "PlusvalenzaReinvestita", "AcquistiPeriodo",
    "DismissioniPeriodo", "AmmOrdPeriodo", "AmmAntPeriodo", "FondiAmmOrdPeriodo", "FondiAmmAntPeriodo",
    "PlusvalenzePeriodo", "MinusvalenzePeriodo", "PlusvalenzeReinvestitePeriodo"};
constexpr int kNumMeta = 32;
static_assert(sizeof(kMeta) / sizeof(kMeta[0]) == kNumMeta);

void ValoriMeta(const MetaSchedaCespite& m, std::vector<Variant>& out) {
    out.emplace_back(m.CostoAcquisto);
    out.emplace_back(m.AnnoAmm);
    for (double v : {m.Immobilizzazione, m.OneriSpese, m.Manutenzioni, m.Rivalutazioni, m.Svalutazioni,
                     m.ValoreCespite, m.FondoPrecAmmOrd, m.FondoPrecAmmAnt, m.AmmOrd, m.PercAmmOrd, m.AmmAnt,
                     m.PercAmmAnt, m.ResiduoDaAmm, m.FondoAmmOrd, m.FondoAmmAnt, m.VenditaDismissione,
                     m.Plusvalenza, m.Minusvalenza, m.RettificaPlusvalenza, m.RettificaMinusvalenza,
                     m.PlusvalenzaReinvestita, m.AcquistiPeriodo, m.DismissioniPeriodo, m.AmmOrdPeriodo,
                     m.AmmAntPeriodo, m.FondiAmmOrdPeriodo, m.FondiAmmAntPeriodo, m.PlusvalenzePeriodo,
                     m.MinusvalenzePeriodo, m.PlusvalenzeReinvestitePeriodo})
        out.emplace_back(v);
}

QStringList ColonneMeta(const char* suffisso) {
    QStringList c;
    for (const char* n : kMeta) c << QString::fromLatin1(n) + QLatin1String(suffisso);
    return c;
}

// The key, asset, year and dates; the fiscal half; the civil half and the last four.
QStringList ColonneTesta() {
    return {QStringLiteral("ClientName"), QStringLiteral("numeroRiga"), QStringLiteral("CodiceCespite"),
            QStringLiteral("Anno"), QStringLiteral("DataAcquisto"), QStringLiteral("DataVendita")};
}
QStringList ColonneCoda() {
    return ColonneMeta("Civ") << QStringLiteral("Nota") << QStringLiteral("ValoreCespiteFiscNoLimite")
                              << QStringLiteral("AmmOrdFiscDed") << QStringLiteral("AmmAntFiscDed");
}

// Insert, or overwrite the row of the same tag and number; `righe` rows at once.
QString Scrivi(const QStringList& colonne, int righe = 1) {
    QStringList nomi, segnaposti, aggiorna;
    for (const QString& c : colonne) {
        nomi << QLatin1Char('[') + c + QLatin1Char(']');
        segnaposti << QStringLiteral("?");
        if (c != QLatin1String("ClientName") && c != QLatin1String("numeroRiga"))
            aggiorna << QStringLiteral("[%1] = excluded.[%1]").arg(c);
    }
    const QString riga = QLatin1Char('(') + segnaposti.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList valori;
    for (int i = 0; i < righe; ++i) valori << riga;
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES %3 ON CONFLICT ([ClientName], [numeroRiga]) DO UPDATE SET %4")
        .arg(clsCespitiAmm::TabellaSchede, nomi.join(QStringLiteral(", ")), valori.join(QStringLiteral(", ")),
             aggiorna.join(QStringLiteral(", ")));
}

// Rows gathered and written several at a time: inside a transaction the server
// kind wraps each statement in a savepoint, which costs more than the row.
constexpr int kRigheLotto = 50;

class Scrittore {
public:
    Scrittore(clsCespitiAmm& amm, const QString& clientName) : m_amm(amm), m_tag(clientName) {}
    void Aggiungi(qint32 numeroRiga, RigaSchedaCespite r) {
        if (m_righe.empty()) m_primo = numeroRiga;
        m_righe.push_back(std::move(r));
        if (int(m_righe.size()) == kRigheLotto) Scarica();
    }
    void Scarica() {
        if (m_righe.empty()) return;
        m_amm.SalvaRigheSchedaCespiti(m_tag, m_primo - 1, m_righe);
        m_righe.clear();
    }

private:
    clsCespitiAmm& m_amm;
    QString m_tag;
    qint32 m_primo = 0;
    std::vector<RigaSchedaCespite> m_righe;
};

Variant DataONull(const QDate& d) { return d.isValid() ? Variant(QDateTime(d, QTime())) : Variant::null(); }

// Sums of amounts kept to the fourth decimal, as money is: no binary noise in a
// residual that should be 0.
double Q(double v) { return std::round(v * 10000) / 10000; }

} // namespace

void clsCespitiAmm::CreaTabellaSchede(const db::ConnectionPtr& cn) {
    if (modRavoServer::EsisteTemporanea(cn, TabellaSchede)) return;
    using LT = schema::LogicalType;
    schema::Table t;
    t.name = TabellaSchede;
    auto aggiungi = [&](const QString& nome, LT tipo, int lunghezza = 0, bool nonNullo = false) {
        schema::Column c;
        c.name = nome;
        c.type = tipo;
        c.size = lunghezza;
        c.notNull = nonNullo;
        t.columns.push_back(c);
    };
    aggiungi(QStringLiteral("ClientName"), LT::Text, 50, true);
    aggiungi(QStringLiteral("numeroRiga"), LT::Long, 0, true);   // 32-bit: a book numbers every row of every asset
    aggiungi(QStringLiteral("CodiceCespite"), LT::Text, 23);
    aggiungi(QStringLiteral("Anno"), LT::Integer);
    aggiungi(QStringLiteral("DataAcquisto"), LT::Date);
    aggiungi(QStringLiteral("DataVendita"), LT::Date);
    for (const char* s : {"Fisc", "Civ"})
        for (const char* n : kMeta)
            aggiungi(QString::fromLatin1(n) + QLatin1String(s), qstrcmp(n, "AnnoAmm") == 0 ? LT::Integer : LT::Double);
    aggiungi(QStringLiteral("Nota"), LT::Memo);
    for (const char* n : {"ValoreCespiteFiscNoLimite", "AmmOrdFiscDed", "AmmAntFiscDed"})
        aggiungi(QString::fromLatin1(n), LT::Double);
    QStringList parti;
    for (const schema::Column& c : t.columns)
        parti << QLatin1Char('[') + c.name + QStringLiteral("] ") + schema::columnDefinition(c, t, cn->kind());
    parti << QStringLiteral("PRIMARY KEY ([ClientName], [numeroRiga])");
    cn->Execute(QStringLiteral("CREATE TEMP TABLE [%1] (%2)").arg(TabellaSchede, parti.join(QStringLiteral(", "))));
}

// ---- Row writers ----

bool clsCespitiAmm::SalvaRecordSchedaCespiti01(const QString& clientName, qint32 numeroRiga,
                                               const QString& codiceCespite, qint16 anno, const QDate& dataAcquisto,
                                               const QDate& dataVendita, const MetaSchedaCespite& fisc) {
    CreaTabellaSchede(cn);
    std::vector<Variant> v{Variant(clientName), Variant(numeroRiga), Variant(codiceCespite), Variant(anno),
                           DataONull(dataAcquisto), DataONull(dataVendita)};
    ValoriMeta(fisc, v);
    cn->Execute(Scrivi(ColonneTesta() + ColonneMeta("Fisc")), v);
    return true;
}

bool clsCespitiAmm::SalvaRecordSchedaCespiti02(const QString& clientName, qint32 numeroRiga,
                                               const MetaSchedaCespite& civ, const QString& nota,
                                               double valoreCespiteFiscNoLimite, double ammOrdFiscDed,
                                               double ammAntFiscDed) {
    CreaTabellaSchede(cn);
    std::vector<Variant> v{Variant(clientName), Variant(numeroRiga)};
    ValoriMeta(civ, v);
    v.insert(v.end(), {Variant(nota), Variant(valoreCespiteFiscNoLimite), Variant(ammOrdFiscDed), Variant(ammAntFiscDed)});
    cn->Execute(Scrivi(QStringList{QStringLiteral("ClientName"), QStringLiteral("numeroRiga")} + ColonneCoda()), v);
    return true;
}

void clsCespitiAmm::SalvaRigheSchedaCespiti(const QString& clientName, qint32 numeroRiga,
                                             const std::vector<RigaSchedaCespite>& righe) {
    static const QStringList colonne = ColonneTesta() + ColonneMeta("Fisc") + ColonneCoda();
    for (std::size_t da = 0; da < righe.size(); da += kRigheLotto) {
        const std::size_t a = std::min(righe.size(), da + kRigheLotto);
        std::vector<Variant> v;
        v.reserve((a - da) * std::size_t(colonne.size()));
        for (std::size_t i = da; i < a; ++i) {
            const RigaSchedaCespite& r = righe[i];
            v.insert(v.end(), {Variant(clientName), Variant(qint32(numeroRiga + 1 + qint32(i))), Variant(r.CodiceCespite),
                               Variant(r.Anno), DataONull(r.DataAcquisto), DataONull(r.DataVendita)});
            ValoriMeta(r.Fisc, v);
            ValoriMeta(r.Civ, v);
            v.insert(v.end(), {Variant(r.Nota), Variant(r.ValoreCespiteFiscNoLimite), Variant(r.AmmOrdFiscDed),
                               Variant(r.AmmAntFiscDed)});
        }
        cn->Execute(Scrivi(colonne, int(a - da)), v);
    }
}

// ---- The card ----

std::vector<RigaSchedaCespite> clsCespitiAmm::CalcolaSchedaCespite(const QString& codiceCespite, const SaldiCespite& s,
                                                                  double limiteFisc, bool azzera, qint16 maxAnno) {
    std::vector<RigaSchedaCespite> righe;
    const int primoAnno = s.minData == NessunaDataMinima() ? 0 : s.minData.year();
    const int ultimoAnno = maxAnno != 0 ? maxAnno : (s.maxData == NessunaDataMassima() ? 0 : s.maxData.year());
    if (primoAnno == 0 || ultimoAnno <= 0) return righe;
    const bool acquistato = s.dataAcquisto != NessunaDataMinima();
    const bool venduto = s.dataVendita != NessunaDataMassima();
    const int annoInizioUtilizzo = s.dataInizioUtilizzo == NessunaDataMinima() ? 0 : s.dataInizioUtilizzo.year();

    // Balances to the end of the previous year, by kind and half; every dated row
    // lies in the first year or later.
    SaldiCespite::Importi fino[NumeroTipiMovimentazione] = {};
    for (int y = primoAnno; y <= ultimoAnno; ++y) {
        if (venduto && y > s.dataVendita.year()) break;   // no row after the sale year
        SaldiCespite::Importi precedente[NumeroTipiMovimentazione], anno[NumeroTipiMovimentazione];
        for (int k = 0; k < NumeroTipiMovimentazione; ++k) {
            precedente[k] = fino[k];
            anno[k] = s.Anno(k, y);
            fino[k].fisc += anno[k].fisc;
            fino[k].fiscDed += anno[k].fiscDed;
            fino[k].civ += anno[k].civ;
        }
        const bool rigaVendita = venduto && s.dataVendita.year() == y;
        const int anni = annoInizioUtilizzo == 0 ? 0 : std::max(0, s.AnniAmmortamento(annoInizioUtilizzo, y));

        RigaSchedaCespite r;
        r.CodiceCespite = codiceCespite;
        r.Anno = qint16(y);
        if (acquistato) r.DataAcquisto = s.dataAcquisto;
        if (rigaVendita) r.DataVendita = s.dataVendita;

        // One half from one member of the balances; the limit only for the fiscal one.
        auto meta = [&](double SaldiCespite::Importi::*m, bool limitata, double* valoreSenzaLimite) {
            auto F = [&](int k) { return fino[k].*m; };
            auto Fp = [&](int k) { return precedente[k].*m; };
            auto A = [&](int k) { return anno[k].*m; };
            MetaSchedaCespite h;
            h.CostoAcquisto = h.Immobilizzazione = Q(F(Acquisto));
            h.AnnoAmm = qint16(anni);
            h.OneriSpese = Q(F(OneriSpese));
            h.Manutenzioni = Q(F(ManutenzioneRiparazione));
            h.Rivalutazioni = Q(F(Rivalutazione));
            h.Svalutazioni = Q(F(Svalutazione));
            double V = Q(F(Acquisto) + F(OneriSpese) + F(ManutenzioneRiparazione) + F(Rivalutazione) - F(Svalutazione));
            if (valoreSenzaLimite) *valoreSenzaLimite = V;
            if (limitata && limiteFisc != 0 && V > limiteFisc) V = limiteFisc;
            h.ValoreCespite = V;
            const double P1 = Q(Fp(VariazioneFondoOrdinario) + Fp(AmmortamOrdinarioRidotto));
            const double P2 = Q(Fp(VariazioneFondoAnticipato) + Fp(AmmortamAnticipato));
            const double O = Q(A(VariazioneFondoOrdinario) + A(AmmortamOrdinarioRidotto));
            const double N = Q(A(VariazioneFondoAnticipato) + A(AmmortamAnticipato));
            h.FondoPrecAmmOrd = P1;
            h.FondoPrecAmmAnt = P2;
            h.AmmOrd = h.AmmOrdPeriodo = O;
            h.AmmAnt = h.AmmAntPeriodo = N;
            h.PercAmmOrd = V != 0 ? O * 100 / V : 0;
            h.PercAmmAnt = V != 0 ? N * 100 / V : 0;
            const double R = Q(V - P1 - P2 - O - N);
            h.ResiduoDaAmm = R;
            h.FondoAmmOrd = h.FondiAmmOrdPeriodo = Q(P1 + O);
            h.FondoAmmAnt = h.FondiAmmAntPeriodo = Q(P2 + N);
            const double S = Q(F(DismissionePerScissione) + F(VenditaDismissione));
            h.VenditaDismissione = S;
            if (rigaVendita) {
                h.Plusvalenza = S - R > 0 ? Q(S - R) : 0;
                h.Minusvalenza = R - S > 0 ? Q(R - S) : 0;
            }
            h.RettificaPlusvalenza = Q(F(RettificaPlusvalenzaDaVendita));
            h.RettificaMinusvalenza = Q(F(RettificaMinusvalenzaDaVendita));
            h.PlusvalenzaReinvestita = Q(F(PlusvalenzaReinvestita));
            if (acquistato && s.dataAcquisto.year() == y) h.AcquistiPeriodo = Q(A(OneriSpese) + A(Acquisto));
            if (rigaVendita) h.DismissioniPeriodo = Q(A(DismissionePerScissione) + A(VenditaDismissione));
            if (h.DismissioniPeriodo != 0) {
                h.PlusvalenzePeriodo = Q(h.Plusvalenza + h.RettificaPlusvalenza);
                h.MinusvalenzePeriodo = Q(h.Minusvalenza + h.RettificaMinusvalenza);
            }
            h.PlusvalenzeReinvestitePeriodo = Q(A(PlusvalenzaReinvestita));
            return h;
        };
        r.Fisc = meta(&SaldiCespite::Importi::fisc, true, &r.ValoreCespiteFiscNoLimite);
        r.Civ = meta(&SaldiCespite::Importi::civ, false, nullptr);
        r.AmmOrdFiscDed = Q(anno[VariazioneFondoOrdinario].fiscDed + anno[AmmortamOrdinarioRidotto].fiscDed);
        r.AmmAntFiscDed = Q(anno[VariazioneFondoAnticipato].fiscDed + anno[AmmortamAnticipato].fiscDed);

        // The note, from the fiscal values before any zeroing.
        const MetaSchedaCespite& f = r.Fisc;
        const auto imp = [](double v) { return mcs::FormattaImporto(Variant(v)); };
        if (rigaVendita) {
            r.Nota = QStringLiteral("Cespite venduto/dismesso\r\nValore cespite: ") + imp(r.ValoreCespiteFiscNoLimite) +
                     QStringLiteral("   -   Valore ammortizzabile cespite: ") + imp(f.ValoreCespite);
            if (Q(f.AmmOrd + f.AmmAnt) != 0)
                r.Nota += QStringLiteral("   -   Ammortamento al ") + s.dataVendita.toString(QStringLiteral("dd/MM/yy")) +
                          QStringLiteral(": ") + imp(Q(f.AmmOrd + f.AmmAnt));
            r.Nota += QStringLiteral("\r\nFondo amm.to ordin.: ") + imp(f.FondoAmmOrd) +
                      QStringLiteral("   -   Fondo amm.to anticipato: ") + imp(f.FondoAmmAnt) +
                      QStringLiteral("   -   Residuo: ") + imp(f.ResiduoDaAmm);
        } else if (f.ResiduoDaAmm <= 0) {
            r.Nota = QStringLiteral("Cespite totalmente ammortizzato");
        }

        // The book's sale-year row: what the asset was worth leaves the totals; the
        // sale and its result stay.
        if (azzera && rigaVendita) {
            for (MetaSchedaCespite* h : {&r.Fisc, &r.Civ}) {
                h->CostoAcquisto = h->Immobilizzazione = h->OneriSpese = h->Manutenzioni = h->Rivalutazioni =
                    h->Svalutazioni = h->ValoreCespite = h->FondoPrecAmmOrd = h->FondoPrecAmmAnt = h->AmmOrd =
                        h->PercAmmOrd = h->AmmAnt = h->PercAmmAnt = h->ResiduoDaAmm = h->FondoAmmOrd =
                            h->FondoAmmAnt = h->AmmOrdPeriodo = h->AmmAntPeriodo = h->FondiAmmOrdPeriodo =
                                h->FondiAmmAntPeriodo = 0;
            }
            r.ValoreCespiteFiscNoLimite = r.AmmOrdFiscDed = r.AmmAntFiscDed = 0;
        }
        righe.push_back(std::move(r));
    }
    return righe;
}

namespace {

// The card of one asset from its balances, its rows handed to the writer.
void SchedaDaSaldi(modRavoServer::BarraStato* objFormAttiva, Scrittore& scrittore, qint32& numeroRiga,
                   const QString& codiceCespite, const SaldiCespite& s, double limiteFisc, bool azzera, qint16 maxAnno) {
    if (objFormAttiva) objFormAttiva->MsgBar(QStringLiteral("Creazione scheda contabile cespite ") + codiceCespite, 1);
    for (RigaSchedaCespite& r : clsCespitiAmm::CalcolaSchedaCespite(codiceCespite, s, limiteFisc, azzera, maxAnno))
        scrittore.Aggiungi(++numeroRiga, std::move(r));
    if (objFormAttiva) objFormAttiva->MsgBar(QStringLiteral("Pronto"), 1);
}

} // namespace

qint16 clsCespitiAmm::MakeSchedaCespite(modRavoServer::BarraStato* objFormAttiva, const QString& clientName,
                                        clsCespiti& objCespiti, qint32& numeroRiga, const QString& codiceCespite,
                                        bool azzera, qint16 maxAnno) {
    const SaldiCespite s = LeggiSaldiCespite(codiceCespite);
    const double limite = s.minData == NessunaDataMinima() ? 0 : objCespiti.GetLimiteAmmortizzFisc(Variant(codiceCespite));
    CreaTabellaSchede(cn);
    Scrittore scrittore(*this, clientName);
    SchedaDaSaldi(objFormAttiva, scrittore, numeroRiga, codiceCespite, s, limite, azzera, maxAnno);
    scrittore.Scarica();
    return 0;
}

// ---- Print data ----

namespace {

struct CespiteSelezionato {
    QString codice;
    double limite = 0;
};

std::vector<CespiteSelezionato> LeggiCespiti(const db::ConnectionPtr& cn, const QString& da,
                                             const std::vector<Variant>& p) {
    std::vector<CespiteSelezionato> v;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT c.[CodiceCespite], c.[LimiteAmmortizzFisc] ") + da +
                QStringLiteral(" ORDER BY c.[CodiceCespite]"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, p);
    for (; !rs.Eof(); rs.MoveNext())
        v.push_back({vb::AsText(mcs::GetValoreCampo(rs.Fields(0), Variant(QString()))),
                     mcs::ConvertiInDouble(mcs::GetValoreCampo(rs.Fields(1), Variant(0)))});
    return v;
}

void Svuota(const db::ConnectionPtr& cn, const QString& clientName) {
    clsCespitiAmm::CreaTabellaSchede(cn);
    modRavoServer::SvuotaTemporanea(cn, clsCespitiAmm::TabellaSchede, clientName);
}

void NessunCespite() {
    Beep();
    MsgBox(QStringLiteral("Non è stato trovato nessun cespite per i parametri di selezione indicati"), vbOKOnly,
           QString());
}

// The rows of a run in one transaction (inside the caller's, if any): thousands of
// rows, each its own transaction otherwise.
template <typename F> void InUnaTransazione(const db::ConnectionPtr& cn, F&& f) {
    cn->BeginTrans();
    try {
        f();
    } catch (...) {
        try { cn->RollbackTrans(); } catch (...) {}
        throw;
    }
    cn->CommitTrans();
}

const SaldiCespite& SaldiDi(const std::unordered_map<QString, SaldiCespite>& saldi, const QString& codice) {
    static const SaldiCespite nessuno = [] {
        SaldiCespite s;
        s.dataAcquisto = s.dataInizioUtilizzo = s.minData = clsCespitiAmm::NessunaDataMinima();
        s.dataVendita = s.maxData = clsCespitiAmm::NessunaDataMassima();
        return s;
    }();
    const auto it = saldi.find(clsCespitiAmm::ChiaveSaldi(codice));
    return it == saldi.end() ? nessuno : it->second;
}

} // namespace

qint16 clsCespitiAmm::MakeDatiStampaSchedeCespiti(modRavoServer::BarraStato* objFormAttiva, const QString& clientName,
                                                  clsCespiti& objCespiti, const QString& codiceCategoria,
                                                  const QString& daCodiceCespite, const QString& aCodiceCespite,
                                                  qint16 indNatura) {
    (void)objCespiti;   // the limits come with the selection
    Svuota(cn, clientName);
    QStringList condizioni;
    std::vector<Variant> p;
    if (!codiceCategoria.isEmpty()) {
        condizioni << QStringLiteral("c.[CodiceCategoria] = ?");
        p.emplace_back(codiceCategoria);
    }
    if (!daCodiceCespite.isEmpty()) {
        condizioni << QStringLiteral("c.[CodiceCespite] >= ?");
        p.emplace_back(daCodiceCespite);
    }
    if (!aCodiceCespite.isEmpty()) {
        condizioni << QStringLiteral("c.[CodiceCespite] <= ?");
        p.emplace_back(aCodiceCespite);
    }
    if (indNatura == 1) condizioni << QStringLiteral("k.[IndNatura] = 0");
    else if (indNatura == 2) condizioni << QStringLiteral("k.[IndNatura] = 1");
    QString da = QStringLiteral("FROM [Cespiti] c LEFT JOIN [CespitiCategorie] k ON k.[CodiceCategoria] = c.[CodiceCategoria]");
    if (!condizioni.isEmpty()) da += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    const std::vector<CespiteSelezionato> cespiti = LeggiCespiti(cn, da, p);
    if (cespiti.empty()) {
        NessunCespite();
        return 0;
    }
    InUnaTransazione(cn, [&] {
        const auto saldi = LeggiSaldiCespiti(
            condizioni.isEmpty() ? QString() : QStringLiteral("s.[CodiceCespite] IN (SELECT c.[CodiceCespite] ") + da + QLatin1Char(')'),
            p);
        qint32 numeroRiga = 0;
        Scrittore scrittore(*this, clientName);
        for (const CespiteSelezionato& c : cespiti) {
            if (objFormAttiva) objFormAttiva->MsgBar(QStringLiteral("Creazione scheda cespite: ") + c.codice, 1);
            // The card runs to the asset's last movement (maxAnno 0).
            SchedaDaSaldi(objFormAttiva, scrittore, numeroRiga, c.codice, SaldiDi(saldi, c.codice), c.limite, false, 0);
        }
        scrittore.Scarica();
    });
    return 0;
}

qint16 clsCespitiRegistro::MakeDatiStampaGiornaleCespiti(modRavoServer::BarraStato* objFormAttiva,
                                                         const QString& clientName, qint16 anno, clsCespiti& objCespiti,
                                                         clsCespitiAmm& objCespitiAmm) {
    (void)objCespiti;   // the limits come with the selection
    Svuota(cn, clientName);
    const std::vector<CespiteSelezionato> cespiti = LeggiCespiti(cn, QStringLiteral("FROM [Cespiti] c"), {});
    if (cespiti.empty()) {
        NessunCespite();
        return 0;
    }
    InUnaTransazione(cn, [&] {
        const auto saldi = objCespitiAmm.LeggiSaldiCespiti(QString());
        qint32 numeroRiga = 0;
        Scrittore scrittore(objCespitiAmm, clientName);
        for (const CespiteSelezionato& c : cespiti) {
            const SaldiCespite& s = SaldiDi(saldi, c.codice);
            // In the book from the year of its first use (a purchase), none without one.
            if (s.dataInizioUtilizzo == clsCespitiAmm::NessunaDataMinima() || s.dataInizioUtilizzo.year() > anno)
                continue;
            if (objFormAttiva) objFormAttiva->MsgBar(QStringLiteral("Creazione scheda cespite: ") + c.codice, 1);
            SchedaDaSaldi(objFormAttiva, scrittore, numeroRiga, c.codice, s, c.limite, true, anno);
        }
        scrittore.Scarica();
    });
    return 0;
}

} // namespace ravo
