// The depreciation run: the fiscal and civil depreciation of one year for a
// selection of assets, written as depreciation movements.
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiCategorie.h"
#include "assets/clsCespitiMovimenti.h"
#include "assets/TipiMovimentazione.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "ui/UserInterface.h"
#include <algorithm>
#include <cmath>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace cespiti;

namespace {

// One selected asset with the register values the run needs, copied out so that no recordset stays
// open while movements are written. Percentages are kept as written (20 means 20%). A natura of 0
// is treated as tangible by the calculation.
struct Cespite {
    QString codice, categoria;
    bool categoriaEsiste = false;
    int natura = 0;
    double limite = 0, percDeduc = 0, percOrdFisc = 0, percAntFisc = 0, percOrdCiv = 0;
    bool integrale = false;
};

Variant Data(const QDate& d) { return Variant(QDateTime(d, QTime())); }

// A movement of the run: header written when its first row is due.
struct MovimentoAnno {
    // 0 means the header has not been written yet; scriviRiga tests it to decide whether to create
    // the movement.
    qint32 numero = 0;
    // Both the number of the last row written and the row count that the run returns.
    qint32 righe = 0;
};

// The header of a movement that has no document behind it: counterpart, document and currency are
// blank and the document date is Null. The rate is 1, so the balance readers take the row amounts
// as stored. DataCompetenza decides the year in which those readers will place the movement.
DatiMovimentoCespiti Testata(const QDate& data, const QString& causale, const QString& riferimenti) {
    DatiMovimentoCespiti t;
    t.DataMovimento = t.DataCompetenza = t.DataCambio = Data(data);
    t.CausaleCespiti = Variant(causale);
    t.IndClienteFornitore = t.CodClienteFornitore = t.SerieDocumento = t.CodiceValuta = t.numeroRegistrazione =
        Variant(QString());
    t.AnnoDocumento = Variant(qint32(0));
    t.NumeroDocumento = Variant(qint32(0));
    t.DataDocumento = Variant();
    t.Cambio = Variant(1.0);
    t.Note = Variant(riferimenti);
    return t;
}

// The values fill the row by position, so their order must follow the fields of
// DatiRigaMovimentoCespiti. Amounts coming from the run are already rounded to the same decimals,
// and rounding again leaves them as they are.
DatiRigaMovimentoCespiti Riga(qint32 numero, qint32 riga, const QString& codice, double fisc, double ded, double civ,
                              const QString& descrizione, qint16 decimali) {
    return {Variant(numero), Variant(riga), Variant(codice),
            Variant(mcs::ArrotondaDecimali(fisc, decimali)), Variant(mcs::ArrotondaDecimali(ded, decimali)),
            Variant(mcs::ArrotondaDecimali(civ, decimali)), Variant(descrizione)};
}

const Variant kSenzaClient{QString()};

// An amount of the run while it is worked out: ten-thousandths times 10^14 (18
// decimals), so the chain of rates, day factors and shares is exact wherever its
// result is a decimal, and each amount is rounded once, half away from zero, when
// it is booked.
struct Esatto {
    // 64 bits would not hold these values: one unit of currency is 10^18 here. In Perc the product
    // is formed before the division, and a 100% rate multiplies by 1,000,000, so an amount must
    // stay below about 1.7 x 10^14 units to fit in 128 bits.
    __extension__ typedef __int128 i128;
    static constexpr i128 kFattore = 100000000000000;   // 10^14
    i128 v = 0;

    // The amount is first taken to four decimals by Currency, then scaled: 1234.56 becomes raw
    // 12345600 and v is 1234.56 x 10^18. Digits beyond the fourth are gone before the calculation
    // begins.
    static Esatto Da(double importo) { return {i128(Currency::fromDouble(importo).raw()) * kFattore}; }
    // Times a percentage written with at most four decimals.
    Esatto Perc(double perc) const { return {v * Currency::fromDouble(perc).raw() / (i128(Currency::Scale) * 100)}; }
    // Multiplies before dividing, so Per(365, 365) gives back exactly the same amount. A share
    // that does not come out even loses what lies past the 18th decimal. den must not be 0.
    Esatto Per(int num, int den) const { return {v * num / den}; }
    Esatto operator+(Esatto o) const { return {v + o.v}; }
    Esatto operator-(Esatto o) const { return {v - o.v}; }
    bool operator>(Esatto o) const { return v > o.v; }
    bool Zero() const { return v == 0; }
    // Rounds the magnitude and puts the sign back, so -2.345 gives -2.35 just as 2.345 gives 2.35.
    // With 2 decimals unita is 10^16: 2.345 gives q 234 with a remainder of exactly half a unit,
    // which goes up to 235. The last loop then brings q to ten-thousandths, 23500, as Currency
    // expects.
    Currency Arrotonda(int decimali) const {
        // Currency holds four decimals, so asking for more changes nothing, and a negative count
        // is taken as 0.
        decimali = std::clamp(decimali, 0, 4);
        i128 unita = 1;
        for (int k = decimali; k < 18; ++k) unita *= 10;
        const i128 a = v < 0 ? -v : v;
        i128 q = a / unita;
        if (2 * (a % unita) >= unita) ++q;
        for (int k = decimali; k < 4; ++k) q *= 10;
        return Currency::fromRaw(std::int64_t(v < 0 ? -q : q));
    }
    // The booked amount, for the movement rows.
    double Importo(int decimali) const { return Arrotonda(decimali).toDouble(); }
};

} // namespace

// Opens no transaction of its own: it relies on the one CalcolaAmmortamento has open, so a later
// failure also undoes these movements. Ordinary and accelerated amounts go into separate movements
// because the causal belongs to the header. Each movement carries a single row, numbered 1, and
// adds one to the caller's counter.
void clsCespitiAmm::SalvaAmmortamentoInfrannuale(clsCespitiMovimenti& mov, const QString& codice, double O, double OD,
                                                 double OC, double A, double AD, double AC, const QDate& dataVendita,
                                                 const QString& causaleAmmOrd, const QString& causaleAmmAnt,
                                                 const QString& riferimenti, qint32& numeroMovimentiInfrannuali,
                                                 qint16 decimali) {
    // The deductible amount is not tested because it is worked out as a share of O. A row is due
    // when either the fiscal or the civil amount is not zero.
    if (O != 0 || OC != 0) {
        mov.InserisciNuovoMovimento(Testata(dataVendita, causaleAmmOrd, riferimenti),
                                    {Riga(0, 1, codice, O, OD, OC, QStringLiteral("Amm.to ordinario infrannuale"), decimali)},
                                    kSenzaClient, 0);
        ++numeroMovimentiInfrannuali;
    }
    if (A != 0 || AC != 0) {
        mov.InserisciNuovoMovimento(Testata(dataVendita, causaleAmmAnt, riferimenti),
                                    {Riga(0, 1, codice, A, AD, AC, QStringLiteral("Amm.to anticipato infrannuale"), decimali)},
                                    kSenzaClient, 0);
        ++numeroMovimentiInfrannuali;
    }
}

qint32 clsCespitiAmm::CalcolaAmmortamento(
    modRavoServer::BarraStato* objFormAttiva, clsParametriAzienda& objParametriAzienda, clsCespiti& objCespiti,
    clsCespitiCategorie& objCespitiCategorie, clsCespitiMovimenti& objCespitiMovimenti,
    const QString& daCodiceCategoria, const QString& aCodiceCategoria, const QString& filtroCodiceCespite, qint16 anno,
    qint16 IndStato, qint16 indMetodoAmmortamento, qint16 indModalitaAnno1Civ, qint32& numeroMovimentoAmmOrd,
    qint32& numeroMovimentoAmmAnt, const QString& causaleAmmOrd, const QString& causaleAmmAnt,
    QString& riferimentiTestata, QString& stringaErroriRiscontrati, qint32& numeroMovimentiInfrannuali,
    bool generaAmmortamentiInfrannuali, qint16& DecimaliValuta, const std::function<void()>& primaDelCommit) {
    // The asset and category readers of the caller share this run's connection; the
    // data of every asset is read here in one statement.
    (void)objCespiti;
    (void)objCespitiCategorie;
    // Of these three values the calculation below uses P, the percentage applied in the first
    // year: with P 50, a first-year amount of 2000 becomes 1000.
    double soglia = 0, P = 0, manutenzioni = 0;
    objParametriAzienda.GetParametriAmmortamenti(soglia, P, manutenzioni);
    const int Y = anno;
    const QDate E(Y, 12, 31);
    const QDate inizioAnno(Y, 1, 1);

    // Selection, read whole before anything is written.
    // The conditions on the register, written for an alias: the selection reads them
    // on c, the balances of the same assets on s.
    QStringList condizioni;
    // Holds the values in the order of the question marks. The same list serves two statements, so
    // a condition and its value must be added together and in the same order.
    std::vector<Variant> p;
    if (!daCodiceCategoria.isEmpty()) {
        condizioni << QStringLiteral("%1.[CodiceCategoria] >= ?");
        p.push_back(Variant(daCodiceCategoria));
    }
    if (!aCodiceCategoria.isEmpty()) {
        condizioni << QStringLiteral("%1.[CodiceCategoria] <= ?");
        p.push_back(Variant(aCodiceCategoria));
    }
    if (!filtroCodiceCespite.isEmpty()) {
        condizioni << QStringLiteral("%1.[CodiceCespite] = ?");
        p.push_back(Variant(filtroCodiceCespite));
    }
    // State 0 means no filter on the state.
    if (IndStato != 0) {
        condizioni << QStringLiteral("%1.[IndStato] = ?");
        p.emplace_back(qint32(IndStato));
    }
    // Writes the same conditions for the alias asked for, so the balances read later cover exactly
    // the assets selected here.
    auto condizione = [&](const QString& alias) {
        QStringList c;
        for (const QString& t : condizioni) c << t.arg(alias);
        return c.join(QStringLiteral(" AND "));
    };
    // The LEFT JOIN keeps an asset whose category has disappeared. An inner join would drop it
    // silently, while here it reaches the loop and gets its error line. The loop below reads the
    // columns by position, 0 to 9.
    QString sql = QStringLiteral(
        "SELECT c.[CodiceCespite], c.[CodiceCategoria], k.[CodiceCategoria] AS [CategoriaTrovata], k.[IndNatura], "
        "c.[LimiteAmmortizzFisc], c.[PercDeducFisc], c.[FlagAmmIntegraleFisc], c.[PercAmmOrdFisc], "
        "c.[PercAmmAntFisc], c.[PercAmmOrdCiv] FROM [Cespiti] c LEFT JOIN [CespitiCategorie] k ON "
        "k.[CodiceCategoria] = c.[CodiceCategoria]");
    if (!condizioni.isEmpty()) sql += QStringLiteral(" WHERE ") + condizione(QStringLiteral("c"));
    // This order also fixes the row numbers inside the year's movements and the order of the error
    // lines.
    sql += QStringLiteral(" ORDER BY c.[CodiceCespite]");
    std::vector<Cespite> cespiti;
    {
        // The block closes the recordset before the transaction opens and the first movement is
        // written.
        db::Recordset rs;
        rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, p);
        const Variant vuoto{QString()};
        const Variant zero{0};
        for (; !rs.Eof(); rs.MoveNext()) {
            Cespite c;
            c.codice = vb::AsText(mcs::GetValoreCampo(rs.Fields(0), vuoto));
            c.categoria = vb::AsText(mcs::GetValoreCampo(rs.Fields(1), vuoto));
            // The category code taken from the joined table is Null when no category matched.
            c.categoriaEsiste = !rs.Fields(2).Value().isNull();
            c.natura = qRound(mcs::ConvertiInDouble(mcs::GetValoreCampo(rs.Fields(3), zero)));
            c.limite = mcs::ConvertiInDouble(mcs::GetValoreCampo(rs.Fields(4), zero));
            c.percDeduc = mcs::ConvertiInDouble(mcs::GetValoreCampo(rs.Fields(5), zero));
            c.integrale = mcs::ConvertiInDouble(mcs::GetValoreCampo(rs.Fields(6), zero)) != 0;
            c.percOrdFisc = mcs::ConvertiInDouble(mcs::GetValoreCampo(rs.Fields(7), zero));
            c.percAntFisc = mcs::ConvertiInDouble(mcs::GetValoreCampo(rs.Fields(8), zero));
            c.percOrdCiv = mcs::ConvertiInDouble(mcs::GetValoreCampo(rs.Fields(9), zero));
            cespiti.push_back(c);
        }
    }
    // Leaves before BeginTrans and before the year's lock, so there is nothing to undo and the
    // caller's counters and error text stay as they were.
    if (cespiti.empty()) {
        Beep();
        MsgBox(QStringLiteral("Non è stato trovato nessun cespite per i parametri di selezione indicati"), vbOKOnly,
               QString());
        return 0;
    }

    // Appends to the text the caller passed in, so whatever it already held stays in front.
    auto errore = [&](const QString& codice, const QString& messaggio) {
        stringaErroriRiscontrati += QStringLiteral("Cespite: ") + mcs::AllineaASinistra(codice.trimmed(), 23) + messaggio +
                                    QStringLiteral("\r\n");
    };
    const int N = mcs::AnnoBisestile(Variant(Y)) ? 366 : 365;
    MovimentoAnno ordinario, anticipato;
    const QString descrOrd = QStringLiteral("Amm.to ordinario per l'anno %1").arg(Y);
    const QString descrAnt = QStringLiteral("Amm.to anticipato per l'anno %1").arg(Y);
    // Creates the header at the first row, so a year in which nothing is due leaves no empty
    // movement and the caller's number is not touched. After that, rows are added to the same
    // movement, numbered from 1 in step with m.righe.
    auto scriviRiga = [&](MovimentoAnno& m, qint32& numeroUscita, const QString& causale, const QString& codice,
                          double fisc, double ded, double civ, const QString& descrizione) {
        if (m.numero == 0) {
            m.numero = objCespitiMovimenti.InserisciNuovoMovimento(Testata(E, causale, riferimentiTestata), {},
                                                                   kSenzaClient, 0);
            numeroUscita = m.numero;
        }
        ++m.righe;
        objCespitiMovimenti.InserisciRigaNuova(Riga(m.numero, m.righe, codice, fisc, ded, civ, descrizione, DecimaliValuta),
                                               kSenzaClient, 0);
    };

    // What the caller receives is put back when the run rolls back.
    const qint32 ordPrima = numeroMovimentoAmmOrd, antPrima = numeroMovimentoAmmAnt;
    const qint32 infraPrima = numeroMovimentiInfrannuali;
    // The copies are taken before the transaction starts, because from there on the loop writes
    // straight into the caller's variables.
    const QString erroriPrima = stringaErroriRiscontrati;
    cn->BeginTrans();
    try {
        // The year's lock first: a second run of the year waits here, then finds
        // this one's movements and leaves those assets alone.
        modRavoServer::BloccaLavoro(cn, QStringLiteral("Ammortamenti"), Y);
        // Every balance of the selection in one grouped read, inside the run.
        const std::unordered_map<QString, SaldiCespite> saldi =
            LeggiSaldiCespiti(condizione(QStringLiteral("s")), p);
        // Stands in for an asset that is absent from the map. Its purchase date is the no-date
        // value, so it ends in the "no purchase movement" error below and not in a calculation on
        // zeros.
        const SaldiCespite senzaMovimenti = [] {
            SaldiCespite v;
            v.dataAcquisto = v.dataInizioUtilizzo = v.minData = NessunaDataMinima();
            v.dataVendita = v.maxData = NessunaDataMassima();
            return v;
        }();
        // A refused asset gets its error line and is skipped; the run goes on with the others. The
        // order of the checks decides which single message an asset gets when several would apply.
        for (const Cespite& c : cespiti) {
            if (c.categoria.isEmpty()) {
                errore(c.codice, QStringLiteral(" - Categoria non indicata quindi impossibile calcolare l'ammortamento."));
                continue;
            }
            if (!c.categoriaEsiste) {
                errore(c.codice, QStringLiteral(" - La categoria indicata '%1' non piu' esistente, impossibile calcolare "
                                                "l'ammortamento.")
                                     .arg(c.categoria));
                continue;
            }
            const auto trovato = saldi.find(ChiaveSaldi(c.codice));
            const SaldiCespite& s = trovato == saldi.end() ? senzaMovimenti : trovato->second;
            // The test is on the presence of the year, not on its amount, so depreciation rows
            // adding up to 0 also block a new calculation.
            if (s.perTipoAnno.count({AmmortamOrdinarioRidotto, Y}) || s.perTipoAnno.count({AmmortamAnticipato, Y})) {
                errore(c.codice, QStringLiteral(" - Per il periodo elaborato esistono già dei movimenti di ammortamento, "
                                                "per poterli rigenerare vanno eliminati quelli precedenti."));
                continue;
            }
            const QDate I = s.dataInizioUtilizzo;
            const QDate S = s.dataVendita;
            // Must come before the date comparisons: the no-date value is 1 January 1900 and would
            // otherwise pass for a very old purchase.
            if (I == NessunaDataMinima()) {
                errore(c.codice, QStringLiteral(" - Non è stato caricato il movimento di acquisto, impossibile calcolare "
                                                "l'ammortamento."));
                continue;
            }
            if (I > E) {
                errore(c.codice, QStringLiteral(" - Non incluso in quanto acquistato in data %1 che è successiva all'anno "
                                                "di elaborazione %2")
                                     .arg(I.toString(QStringLiteral("dd/MM/yyyy")))
                                     .arg(Y));
                continue;
            }
            // An asset that is not sold has S in the year 3000, so neither this check nor the next
            // one stops it.
            if (I > S) {
                errore(c.codice, QStringLiteral(" - E' stata caricata una data di dismissione inferiore alla data di "
                                                "acquisto, impossibile calcolare l'ammortamento."));
                continue;
            }
            if (S.year() < Y) {
                errore(c.codice, QStringLiteral(" - Risulta dismesso nell'anno %1, ammortamento non calcolato.").arg(S.year()));
                continue;
            }
            if (objFormAttiva) objFormAttiva->MsgBar(QStringLiteral("Calcolo ammortamento cespite: ") + c.codice, 1);

            // Days of use in the year.
            const bool primoAnno = I.year() == Y;
            const bool annoVendita = S.year() == Y;
            // The sale day is not counted, the purchase day is. In 2023, bought on 1 October and
            // kept gives 91 + 1 = 92; owned before and sold on 1 April gives 90; bought on 1 March
            // and sold on 1 June gives 92. Bought and sold on the same day gives 0, and so no
            // depreciation.
            int G;
            if (primoAnno && annoVendita) G = int(I.daysTo(S));
            else if (primoAnno && S.year() > Y) G = int(I.daysTo(E)) + 1;
            else if (I.year() < Y && annoVendita) G = int(inizioAnno.daysTo(S));
            else G = N;

            // Fiscal amounts, exact until each is rounded to be booked.
            auto F = [&](int k, int y) { return Esatto::Da(s.FinoAnno(k, y).fisc); };
            // The depreciable base includes what was added or written down up to the end of the
            // year being calculated, not just the purchase cost.
            Esatto B = F(Acquisto, Y) + F(OneriSpese, Y) + F(ManutenzioneRiparazione, Y) + F(Rivalutazione, Y) -
                       F(Svalutazione, Y);
            // A limit of 0 means none. With a base of 25000 and a limit of 18000, rates and
            // residual both work on 18000.
            if (c.limite != 0 && B > Esatto::Da(c.limite)) B = Esatto::Da(c.limite);
            // The accumulated depreciation stops at the year before, while the base runs to the
            // end of Y. The difference R is what can still be depreciated this year.
            const Esatto FO = F(VariazioneFondoOrdinario, Y - 1) + F(AmmortamOrdinarioRidotto, Y - 1);
            const Esatto FA = F(VariazioneFondoAnticipato, Y - 1) + F(AmmortamAnticipato, Y - 1);
            Esatto R = B - FO - FA;
            Esatto O, A;
            const bool materiale = c.natura == 0;
            // The first year's reduction of a tangible asset applies to the rate.
            const auto primo = [&](Esatto x) { return primoAnno && materiale ? x.Perc(P) : x; };
            // An integral asset takes its whole base in the first year, without the reduction by
            // P. In later years O stays 0.
            if (c.integrale) {
                if (primoAnno) O = B;
            } else {
                O = primo(B.Perc(c.percOrdFisc));
                // With any other method A keeps its initial 0 and no accelerated movement comes
                // out of the run.
                if (indMetodoAmmortamento == 1) A = primo(B.Perc(c.percAntFisc));
            }
            // The cap comes before the share of days. With 300 left, an ordinary amount of 1000
            // and a sale after 90 days of 365, O becomes 300 and then 73.97; sharing first would
            // give 246.58. The accelerated amount is then capped by what O has left, so the two
            // together cannot exceed the residual.
            if (O > R) O = R;
            if (annoVendita) O = O.Per(G, N);
            R = R - O;
            if (A > R) A = R;
            if (annoVendita) A = A.Per(G, N);
            R = R - A;
            // Evened out when nothing is left to the fourth decimal.
            // An integral first year keeps its accelerated amount at 0 whatever the method.
            if (R.Arrotonda(4).isZero() && indMetodoAmmortamento == 1 && !c.integrale) {
                // The total stays the same and is split in two halves. With 300 left and both
                // rates giving 200, O is 200 and A is cut to 100; nothing remains, so each becomes
                // 150.
                O = (O + A).Per(1, 2);
                A = O;
            }
            // A percentage of 0 means not set, and the full amount is deductible. With 80, an O of
            // 1000 gives 800. The share is taken from the exact amount, not from the rounded one,
            // so it is rounded once.
            const Esatto OD = c.percDeduc != 0 ? O.Perc(c.percDeduc) : O;
            const Esatto AD = c.percDeduc != 0 ? A.Perc(c.percDeduc) : A;

            // Civil amounts.
            auto C = [&](int k, int y) { return Esatto::Da(s.FinoAnno(k, y).civ); };
            // The civil base has the same components as the fiscal one, but the fiscal limit is
            // not applied to it.
            const Esatto BC = C(OneriSpese, Y) + C(Acquisto, Y) + C(ManutenzioneRiparazione, Y) + C(Rivalutazione, Y) -
                              C(Svalutazione, Y);
            const Esatto FOC = C(VariazioneFondoOrdinario, Y - 1) + C(AmmortamOrdinarioRidotto, Y - 1);
            const Esatto FAC = C(VariazioneFondoAnticipato, Y - 1) + C(AmmortamAnticipato, Y - 1);
            const Esatto RC = BC - FOC - FAC;
            Esatto OCe = BC.Perc(c.percOrdCiv);
            // The civil side applies P only to a tangible asset in its first year and when
            // indModalitaAnno1Civ is 0.
            if (primoAnno && indModalitaAnno1Civ == 0 && materiale) OCe = OCe.Perc(P);
            if (OCe > RC) OCe = RC;
            // Unlike the fiscal amounts, the civil one is shared by days in the purchase year too.
            // With 2000 due for the year, P not applied and 92 days of 365, it becomes 504.11 once
            // rounded. In a full year G equals N and nothing changes.
            OCe = OCe.Per(G, N);

            const int dec = DecimaliValuta;
            // From here on the amounts are final: the tests for zero below work on rounded values,
            // so 0.004 at two decimals writes no row.
            const double Ob = O.Importo(dec), ODb = OD.Importo(dec), Ab = A.Importo(dec), ADb = AD.Importo(dec);
            // No accelerated depreciation is calculated on the civil side, so an accelerated row
            // depends on the fiscal amount alone.
            const double OC = OCe.Importo(dec), AC = 0;

            // An asset sold in the year never enters the two movements of the year. Without the
            // caller's request for separate movements it is passed over with no row and no error
            // line.
            if (annoVendita) {
                if (generaAmmortamentiInfrannuali)
                    SalvaAmmortamentoInfrannuale(objCespitiMovimenti, c.codice, Ob, ODb, OC, Ab, ADb, AC, S, causaleAmmOrd,
                                                 causaleAmmAnt, riferimentiTestata, numeroMovimentiInfrannuali,
                                                 DecimaliValuta);
                continue;
            }
            if (Ob != 0 || OC != 0)
                scriviRiga(ordinario, numeroMovimentoAmmOrd, causaleAmmOrd, c.codice, Ob, ODb, OC, descrOrd);
            if (Ab != 0 || AC != 0)
                scriviRiga(anticipato, numeroMovimentoAmmAnt, causaleAmmAnt, c.codice, Ab, ADb, AC, descrAnt);
        }
        // Called while the transaction is still open, so an exception thrown in it undoes the
        // whole run.
        if (primaDelCommit) primaDelCommit();
        cn->CommitTrans();
    } catch (...) {
        // A failure of the rollback itself is swallowed here so that the final throw passes on the
        // first error, the one that explains what happened.
        try { cn->RollbackTrans(); } catch (...) {}
        // The numbers and counters set during the loop refer to rows that the rollback has
        // removed, so the caller gets back the values it came in with.
        numeroMovimentoAmmOrd = ordPrima;
        numeroMovimentoAmmAnt = antPrima;
        numeroMovimentiInfrannuali = infraPrima;
        stringaErroriRiscontrati = erroriPrima;
        throw;
    }
    // An asset with both an ordinary and an accelerated row counts twice. Movements written at a
    // sale date are not in this figure but in numeroMovimentiInfrannuali.
    return ordinario.righe + anticipato.righe;
}

} // namespace ravo
