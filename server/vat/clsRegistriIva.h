// clsRegistriIva: the VAT registers. The work tables every register print and the
// simulated settlement read (one body row per VAT line of one register in one
// period, sums per VAT code, rate and causal type), the look-ups that turn their
// codes into printable texts, and the register prints built on them.
//
// The work tables are temporary tables of the connection: two workstations, or
// two connections, building the same register at once each see only their own
// rows. Their names are the caller's prefix followed by the fixed name.
//
// Nothing here shows a box: the warnings wait in Avvisi, which the caller shows
// after its transaction ends.
#pragma once
#include "core/AvvisiDifferiti.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <tuple>

namespace ravo {

class clsAnagraficaAzienda;
class clsCausaliContabili;
class clsNumerazioneFogli;
class clsPrimaNota;
class clsProgrNumerazione;
class clsProgressiviIva;
namespace modRavoServer {
class BarraStato;
}

// What the register prints take, one set for all of them. Each print reads the
// fields its group names and leaves the others. Built with designated
// initializers: the objects must be given, the values left out are empty.
struct ParametriRegistroIva {
    // The run's objects. The progressives and the journal serve every register; the
    // status bar, the company, the series numbers and the book's pages the printed
    // ones (all but the deferred-VAT runs, which print nothing).
    modRavoServer::BarraStato& formAttiva;
    clsAnagraficaAzienda& objAnagraficaAzienda;
    clsProgressiviIva& objProgressiviIVA;
    clsPrimaNota& objPrimaNota;
    clsProgrNumerazione& objProgrNumerazione;
    clsNumerazioneFogli& objNumerazioneFogli;
    // The heading and the output file: the printed registers.
    QString AzRagSoc{}, AzParIva{}, nomeFile{};
    // The register, the month and year, trial ("P") or final ("B"), the work tables'
    // prefix: every register.
    Variant avar_NumeroRegistro{}, avar_Mese{}, avar_Anno{}, avar_ProvaBollato{};
    QString avar_PrefissoTabelleTmp{};
    // The page's lines and whether pages are numbered: the printed registers.
    Variant avar_RighePagina{};
    bool avar_NumerazionePagine = false;
    // The company's choices. The body's order: sales, receipts with VAT separation,
    // suspended VAT.
    Variant IndOrdinamRegistriIVA{};
    // Haulage firms ("1"): lines by their VAT date, headed "Data Ann"; sales and both
    // receipts registers.
    Variant str_IndIVAAutotrasportatori{};
    // The simplified regime (1) and its income-statement-only lines: the printed
    // registers.
    qint16 avar_RegimeContabile = 0;
    Variant str_RegIVASemSoloContiEco{};
    // The supplier's document beside the protocol, the start-of-year VAT credit:
    // purchases.
    Variant RifDocContrRegistriIVA{}, acur_CreditoIva{};
    // Read by none (the apportionment register's caller gives it).
    Variant PeriodicitaLiquidazione{};
    // The caller, for the stores' records: every register.
    Variant clientID{};
    qint32 hWnd = 0;
};

class clsRegistriIva {
public:
    db::ConnectionPtr cn;
    AvvisiDifferiti Avvisi;

    // ---- Work tables ----
    // Body builders: the VAT lines of register avar_NumeroRegistro of type "1"
    // (sales), "2" (purchases), "3" and "4" (receipts with separation and with
    // apportionment), "5" (suspended VAT), "6" and "8" (deferred-VAT collections
    // and payments) in the period daData-aData. For a register print
    // (bool_PerLiquidazione False) only the lines not yet printed on the bound
    // register; for the settlement every line, less those of deferred invoices
    // (causal types "7" and "8") on the sales and purchases registers.
    bool AppendCostiRicavi_RegistroIvaAcquistiCorpo(const Variant& avar_NumeroRegistro, const QDate& daData,
                                                    const QDate& aData, const QString& avar_PrefissoTabelleTmp);
    bool MakeTable_RegistroIvaAcquistiCorpo(const Variant& avar_NumeroRegistro, const QDate& daData, const QDate& aData,
                                            const QString& avar_PrefissoTabelleTmp, bool bool_PerLiquidazione);
    bool MakeTable_RegistroIvaAcquistiTotali(const QString& avar_PrefissoTabelleTmp);
    bool AppendCostiRicavi_RegistroIvaVenditeCorpo(const Variant& avar_NumeroRegistro, const QDate& daData,
                                                   const QDate& aData, const QString& avar_PrefissoTabelleTmp);
    bool MakeTable_RegistroIvaVenditeCorpo(const Variant& avar_NumeroRegistro, const QDate& daData, const QDate& aData,
                                           const QString& avar_PrefissoTabelleTmp, bool bool_PerLiquidazione,
                                           const Variant& str_IndIVAAutotrasportatori);
    bool MakeTable_RegistroIvaVenditeTotali(const QString& avar_PrefissoTabelleTmp);
    bool AppendCostiRicavi_RegistroIvaCorrispettiviScorporoCorpo(const Variant& avar_NumeroRegistro, const QDate& daData,
                                                                 const QDate& aData,
                                                                 const QString& avar_PrefissoTabelleTmp);
    bool MakeTable_RegistroIvaCorrispettiviScorporoCorpo(const Variant& avar_NumeroRegistro, const QDate& daData,
                                                         const QDate& aData, const QString& avar_PrefissoTabelleTmp,
                                                         bool bool_PerLiquidazione,
                                                         const Variant& str_IndIVAAutotrasportatori);
    // The one builder that traps its errors: False, nothing shown.
    bool MakeTable_RegistroIvaCorrispettiviScorporoTotali(const QString& avar_PrefissoTabelleTmp);
    bool AppendCostiRicavi_RegistroIvaSospensioneCorpo(const Variant& avar_NumeroRegistro, const QDate& daData,
                                                       const QDate& aData, const QString& avar_PrefissoTabelleTmp);
    bool MakeTable_RegistroIvaSospensioneCorpo(const Variant& avar_NumeroRegistro, const QDate& daData,
                                               const QDate& aData, const QString& avar_PrefissoTabelleTmp,
                                               bool bool_PerLiquidazione);
    bool MakeTable_RegistroIvaSospensioneTotali(const QString& avar_PrefissoTabelleTmp);
    bool MakeTable_RegistroIvaDifferitaVenditeCorpo(const Variant& avar_NumeroRegistro, const QDate& daData,
                                                    const QDate& aData, const QString& avar_PrefissoTabelleTmp,
                                                    bool bool_PerLiquidazione);
    bool MakeTable_RegistroIvaDifferitaVenditeTotali(const QString& avar_PrefissoTabelleTmp);
    bool MakeTable_RegistroIvaDifferitaAcquistiCorpo(const Variant& avar_NumeroRegistro, const QDate& daData,
                                                     const QDate& aData, const QString& avar_PrefissoTabelleTmp,
                                                     bool bool_PerLiquidazione);
    bool MakeTable_RegistroIvaDifferitaAcquistiTotali(const QString& avar_PrefissoTabelleTmp);
    bool MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(const Variant& avar_NumeroRegistro, const QDate& daData,
                                                             const QDate& aData, const QString& avar_PrefissoTabelleTmp,
                                                             bool bool_PerLiquidazione,
                                                             const Variant& str_IndIVAAutotrasportatori);
    // The register of receipts with apportionment (type 4) of one month: one line per
    // body row with its causal's description, the legend, the month's and the year's
    // receipts; pages of book "E". A final print ("B") adds the month's receipts to
    // the register's period and year receipts, stores the last print date and the
    // highest document number per series, marks the printed journal lines by key and
    // the register's VAT lines of the month, all in the caller's transaction. The
    // checks and the result are those of the sales register. The parameters the
    // registers share are in ParametriRegistroIva; IndOrdinamRegistriIVA and
    // PeriodicitaLiquidazione are not read.
    bool RegistroIvaCorrispettiviVen(const ParametriRegistroIva& p, clsCausaliContabili& objCausaliContabili);
    bool AppendCostiRicavi_RegistroIvaCorrispettiviVentilazioneCorpo(const Variant& avar_NumeroRegistro,
                                                                     const QDate& daData, const QDate& aData,
                                                                     const QString& avar_PrefissoTabelleTmp);

    // The drops of each kind's work tables (only this connection's temporary ones).
    void EliminaTabelleTemporaneeIvaVendite(const QString& avar_PrefissoTabelleTmp);
    void EliminaTabelleTemporaneeIvaAcquisti(const QString& avar_PrefissoTabelleTmp);
    void EliminaTabelleTemporaneeIvaCorrispettivi(const QString& avar_PrefissoTabelleTmp);
    void EliminaTabelleTemporaneeIvaSospensione(const QString& avar_PrefissoTabelleTmp);
    void EliminaTabelleTemporaneeIvaDifferitaVendite(const QString& avar_PrefissoTabelleTmp);
    void EliminaTabelleTemporaneeIvaDifferitaAcquisti(const QString& avar_PrefissoTabelleTmp);
    void EliminaTabelleTemporaneeIvaCorrispettiviVen(const QString& avar_PrefissoTabelleTmp);

    // ---- Deferred-VAT totals for the settlement ----
    // The VAT of the deferred invoices (causal types 7, 8) of one sales or purchases
    // register over the competence dates, credit notes negative, for purchases only
    // the deductible part; 0 when none. The prefix is not used.
    Currency GetTotaliIvaDifferitaVenditeSim(const db::ConnectionPtr& cnLiq, const QString& avar_NumeroRegistro,
                                             const QDate& daData, const QDate& aData, const QString& avar_PrefissoTabelleTmp);
    Currency GetTotaliIvaDifferitaAcquistiSim(const db::ConnectionPtr& cnLiq, const QString& avar_NumeroRegistro,
                                              const QDate& daData, const QDate& aData, const QString& avar_PrefissoTabelleTmp);
    // The same from the progressives the final prints stored (types 7 and 9): "D" the
    // period, "R" the year; 0 when none.
    Currency GetTotaliIvaDifferitaVenditeBol(const db::ConnectionPtr& cnLiq, const Variant& avar_IndTipoRecord,
                                             const Variant& avar_NumRegistroIva);
    Currency GetTotaliIvaDifferitaAcquistiBol(const db::ConnectionPtr& cnLiq, const Variant& avar_IndTipoRecord,
                                              const Variant& avar_NumRegistroIva);

    // ---- Register prints ----
    // The parameters the registers share are in ParametriRegistroIva.
    // One month of one register as a text print into nomeFile: the body of
    // registrations with their VAT lines and the legend, the totals per VAT code with
    // the year progressives; pages headed, barred and, when asked, numbered. A final
    // print ("B") also moves the VAT progressives, stores the register's last print
    // date, the book's next page and the highest number printed per series, and marks
    // exactly the printed journal lines, all in the caller's transaction. A month or
    // year that is not one raises error 13 and a page shorter than 12 lines is refused
    // (False, a warning), both before any file or table. True otherwise, also when
    // there is nothing to print ("Nessun dato da stampare." in Avvisi, no file).
    bool RegistroIvaVendite(const ParametriRegistroIva& p);

    // The register of receipts with VAT separation (type 3) and the suspended-VAT
    // register (type 5): the sales register's layout and run, their progressives
    // moved per code under their own type. The suspended-VAT register does not read
    // str_IndIVAAutotrasportatori.
    bool RegistroIvaCorrispettivi(const ParametriRegistroIva& p);
    bool RegistroIvaSospensione(const ParametriRegistroIva& p);

    // The purchases register: protocol order, the supplier's document beside the
    // protocol when RifDocContrRegistriIVA is "1", the start-of-year VAT credit in
    // January, totals split into deductible and non-deductible VAT; a final print
    // also adds the month's purchases of goods for resale to the pool of register
    // "00" and stores the highest protocol per series. IndOrdinamRegistriIVA and
    // str_IndIVAAutotrasportatori are not read.
    bool RegistroIvaAcquisti(const ParametriRegistroIva& p);

    // The month of the collections of deferred-VAT sales invoices (type 6) and of the
    // payments of deferred-VAT purchase invoices (type 8) of one register: no print;
    // a final run ("B") adds the month per code to the register's progressives (a
    // non-deductible share adds no VAT), stores the last print date and marks the
    // lines, unless there is neither a line nor a year progressive. Of
    // ParametriRegistroIva they read the register, the month and year, the mode, the
    // prefix, the progressives, the journal and the caller; the rest is not used.
    bool RegistroIvaDifferitaVendite(const ParametriRegistroIva& p);
    bool RegistroIvaDifferitaAcquisti(const ParametriRegistroIva& p);

    // The sales (purchases) register and, in the same run and mode, the collections
    // (payments) of its deferred-VAT invoices, as the register window prints them: a
    // month whose collections or payments a final run marks never says "Nessun dato
    // da stampare.". The result is the deferred run's.
    bool RegistroIvaVenditeConDifferita(const ParametriRegistroIva& p);
    bool RegistroIvaAcquistiConDifferita(const ParametriRegistroIva& p);

    // ---- Apportionment totals for the settlement ----
    // The receipts of the apportionment body table (0 when it has no row).
    Currency GetCorrispettiviPeriodo(const db::ConnectionPtr& cnLiq, const QString& avar_PrefissoTabelleTmp);
    // The receipts of the body table (the caller built it for the period) spread over
    // the year's purchases of goods for resale of the register's number, from 1
    // January to aData, into the apportionment table: one row per code with its
    // share's taxable part and VAT, unrounded, and the base that weighed it.
    bool MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(const db::ConnectionPtr& cnLiq,
                                                                             const QString& avar_PrefissoTabelleTmp,
                                                                             const QDate& aData,
                                                                             const QString& avar_NumeroRegistro);
    // Writes the code's row of the apportionment table (a second call replaces it).
    bool SalvaRecordRegistroIvaCorrispettiviVentilazioneTotali(const db::ConnectionPtr& cnLiq,
                                                               const QString& avar_PrefissoTabelleTmp,
                                                               const Variant& CodiceIva, double aliquota,
                                                               double sommadiImponibileRigo, double sommadiImposta,
                                                               double progressivoImponibile, double progressivoImposta,
                                                               double baseVentilazione);
    // The same from the stored receipts of the register (avar_Mese 1-12 the period's,
    // 13 the year's, otherwise none) over the whole stored purchase pool.
    bool MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(const db::ConnectionPtr& cnLiq,
                                                                             const QString& avar_PrefissoTabelleTmp,
                                                                             clsProgressiviIva& objProgressiviIVA,
                                                                             const QString& avar_NumeroRegistro,
                                                                             const Variant& avar_Mese);

    // ---- Look-ups ----
    // Sets every empty non-deductible percentage of the VAT codes to 0.
    void PercentualiIndetraibilitàNullToZero();
    // The fully deductible code with the rate and the four flags of a partly
    // deductible one: its recorded twin when that fits, else the first fitting code
    // in code order; "" when none. An unfit recorded twin leaves a warning.
    QString GetCodiceIvaDeducibile(const Variant& CodiceIva, const Variant& aliquota,
                                   const Variant& avar_FlagMonteAcquisti, const Variant& avar_IndicatoreEsente,
                                   const Variant& avar_IndicatorePlafond, const Variant& avar_AcquistoIntracomunitario);
    // The code's description, "" when it has no row.
    QString GetDescrizioneIva(const Variant& avar_CodiceIva);
    // The text of a register line: the registration's customer or supplier for
    // invoices, credit notes, collections and payments; the causal's description
    // for receipts and costs; "" otherwise.
    QString GetDescrizioneRigaIva(const Variant& avar_CodiceCausale, const Variant& avar_TipoCausale,
                                  const Variant& avar_NumeroRegistrazione);
    // The same text for every registration of a body work table, by registration.
    QHash<QString, QString> DescrizioniRigheIva(const QString& tabellaCorpo);
    // The customer's ("C") or supplier's ("F") name, "" otherwise.
    QString GetRagioneSocialeCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    // The accounting lines of one registration, debit first when primaDare, only
    // those on income-statement accounts when str_RegIVASemSoloContiEco is "1";
    // T streams them (forward-only). True when there is one.
    bool LocalizzaRecordsRilevazioneCostiRicavi(db::Recordset& T, const QString& numeroRegistrazione, bool primaDare,
                                                const Variant& str_RegIVASemSoloContiEco);

    // ---- Purchase protocols ----
    // Numbers the purchase registrations of register NumRegistroIva whose competence
    // falls in anno 1, 2, 3 ... by registration date, then old protocol, series and
    // document number, and writes the new number on every journal line and every due
    // date of each registration, in one transaction (the caller's, when it holds
    // one). One number per registration, from its first values in that order. The
    // work rows, in the connection's table "Elaborazione riprotocollazione" under
    // clientName, stay until the next run. The journal lines plus the due dates
    // updated; 0 when the register has no registration in the year.
    qint32 EseguiRiprotocollazione(const QString& clientName, qint16 anno, const QString& NumRegistroIva);
    static const QString TabellaRiprotocollazione;

    // The work tables' fixed names (without the prefix).
    static const QString TabellaVenditeCorpo, TabellaVenditeTotali, TabellaAcquistiCorpo, TabellaAcquistiTotali,
        TabellaAcquistiTotaliTmp, TabellaAcquistiTotaliGenerali, TabellaScorporoCorpo, TabellaScorporoTotali,
        TabellaVentilazioneCorpo, TabellaSospensioneCorpo, TabellaSospensioneTotali, TabellaDifferitaVenditeCorpo,
        TabellaDifferitaVenditeTotali, TabellaDifferitaAcquistiCorpo, TabellaDifferitaAcquistiTotali,
        TabellaDifferitaAcquistiTotaliTmp, TabellaDifferitaAcquistiTotaliGenerali, TabellaVentilazioneTotali;

    // A register kind (its journal type, tables and line choice).
    struct Genere;

    // The objects and values of one register print run.
    struct Corsa;
    // What sets one register print apart from the shared run.
    struct Stampa;
    struct GenereVendite;

private:
    using Scrivi = std::function<void(const QString&)>;
    bool EseguiStampa(const Stampa& s, Corsa& c);
    void PeriodoRegistro(Corsa& c);
    void MarcaStampate(Corsa& c, const QString& corpo, const QString& messaggio);
    void TotaliGeneraliAcquisti(const QString& totali, const QString& generali, const QStringList& tipiProgressivi,
                                const QString& numero);
    void MuoviProgressiviMese(Corsa& c, const QString& sql);
    bool RegistroDifferita(Corsa& c, const QString& tipo, const QString& corpo, const std::function<void()>& costruisci,
                           const std::function<void()>& elimina, const QString& gruppi, const QString& messaggio);
    bool ConDifferita(const ParametriRegistroIva& p, bool vendite);
    long m_righeDifferita = 0;   // the lines of the month the last deferred run found
    // The totals section of the sales-like registers (sales, receipts with VAT
    // separation, suspended VAT): the year progressives of the types given
    // appended, one line per code and rate, the totals line; in final mode the month
    // moved per code onto the "R" and "D" progressives of the type that the SQL
    // expression tipoPerCausale gives.
    void ScriviTotaliStandard(Corsa& c, const QString& tabTotali, const QStringList& tipiProgressivi,
                              const QString& tipoPerCausale, bool aliquotaPerTipo, const Scrivi& riga);
    void AggiornamentiBollato(const Stampa& s, Corsa& c);
    void ComponiStampa(const Stampa& s, Corsa& c, const QString& fileCorpo, const QString& fileTotali);
    void ScriviTotaliAcquisti(Corsa& c, const Scrivi& riga);
    bool RegistroTipoVendite(const GenereVendite& g, Corsa& c, const Variant& IndOrdinamRegistriIVA,
                             const Variant& str_IndIVAAutotrasportatori, qint16 avar_RegimeContabile,
                             const Variant& str_RegIVASemSoloContiEco);
    static Corsa NuovaCorsa(const ParametriRegistroIva& p);
    void ScriviCostiRicavi(const Scrivi& riga, const QString& numeroRegistrazione, bool primaDare,
                           const Variant& str_RegIVASemSoloContiEco, const Variant& numeroDocumento,
                           const Variant& serieDocumento, int parteDocumento, int spazio);
    bool Corpo(const Genere& g, const Variant& numero, const QDate& da, const QDate& a, const QString& prefisso,
               bool perLiquidazione, const Variant& autotrasportatori);
    bool Marcatori(const Genere& g, const Variant& numero, const QDate& da, const QDate& a, const QString& prefisso);
    bool TotaliStandard(const Genere& g, const QString& prefisso);
    bool TotaliAcquisti(const Genere& g, const QString& prefisso);
    QString GetCodiceIvaDetraibile(const Variant& codice);
    bool VerificaCodiceIvaDeducibile(const QString& candidato, const Variant& aliquota, const Variant& flagMonte,
                                     const Variant& esente, const Variant& plafond, const Variant& intra);
};

} // namespace ravo
