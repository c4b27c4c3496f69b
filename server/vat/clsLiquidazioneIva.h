// clsLiquidazioneIva: the periodic VAT settlement. Its state holds the company
// values every run needs (credit, plafond and offset carry-overs, the fixed
// amounts and percentages of the settlement), loaded at the start of each run
// from the company set-up services; the run reads them from here only.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include "vat/LiquidazioneServizi.h"
#include "vat/RegistriDaStampare.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace ravo {

class clsImportiFissi;
class clsProgAzienda;
class clsProgressiviIva;
class FonteDatiFiscali;
class clsNumerazioneFogli;
class clsDatiIVA;

// The values the settlement window hands to the trial settlement, named and ordered
// as the service's parameters. The objects are the caller's, already connected.
// The computation writes back into ImportoCompensatoDL241, RimborsoArt38Bis and
// CompensazioneArt38Bis; nothing else is written.
struct ParametriLiquidazioneSimulazione {
    modRavoServer::BarraStato* formAttiva = nullptr;
    FonteDatiFiscali* objAnagraficaAzienda = nullptr;
    clsProgressiviIva* objProgressiviIVA = nullptr;
    clsProgAzienda* objProgressiviAzienda = nullptr;
    clsImportiFissi* objImportiFissi = nullptr;
    RegistriIvaLiquidazione* objRegistriIva = nullptr;
    Variant AzRagSoc, AzParIva;   // the firm that processes the books, for the footer
    Variant nomeFile;             // the finished print
    Variant avar_RegimeIva;       // "M" monthly, "T" quarterly
    Variant avar_Mese;            // 1-12 (a quarter's last month), 13 the whole year
    Variant avar_Anno;
    Variant avar_RegistroStampa;  // "L" settlements register, else ("V") sales or receipts register
    Variant avar_RighePagina;
    DatiVersamento* objDatiVersamento = nullptr;
    Currency ImportoCompensatoDL241, ImportoCreditoAnnuale, ImportoTrasferito;
    Variant PercentualeDetrazione1, BaseDetrazione1, Detrazione1, PercentualeDetrazione2, BaseDetrazione2, Detrazione2;
    Variant DebitoCreditoForfetario, GestioneProrataIVA, PercentualeProrata;
    Variant CreditoIVAInfrannualeUsato, RimborsoArt38Bis, CompensazioneArt38Bis;
    QString str_IndIVAAutotrasportatori;   // "1": road haulier
    // How many registers of each kind enter the settlement (numbers above are skipped).
    Variant NumRegIVAVenditeLiq, NumRegIVAAcquistiLiq, NumRegIVACorrispScorpLiq, NumRegIVACorrispVentilLiq;
    Variant avar_PrefissoTabelleTmp;       // letters, digits and "_" only
};

// The values of the final settlement from the progressives: those of the trial
// (the haulier switch is not read) and the page numbering, the mode and the
// saving stamp of the final mode.
struct ParametriLiquidazioneBollata : ParametriLiquidazioneSimulazione {
    clsNumerazioneFogli* objNumerazioneFogli = nullptr;
    clsDatiIVA* objDatiIVA = nullptr;
    Variant avar_ProvaBollato;   // "P" trial, "B" final
    Variant avar_NumerazionePagine, TipoRegLiquidazione, NumRegLiquidazione;
    Variant clientID;
    qint32 hWnd = 0;
};

// The values the settlement window hands to the VAT advance print.
struct ParametriAccontoIva {
    FonteDatiFiscali* objAnagraficaAzienda = nullptr;
    clsProgressiviIva* objProgressiviIVA = nullptr;
    clsNumerazioneFogli* objNumerazioneFogli = nullptr;
    Variant AzRagSoc, AzParIva, nomeFile;
    // As the window shows them ("1.234,56"): printed as they are, stored as amounts.
    Variant avar_ImportoIvaPresunto, avar_PercentualeAcconto, avar_TotaleAcconto;
    bool abool_StampaCompleta = false;
    Variant avar_Anno, avar_RighePagina;
    DatiVersamento* objDatiVersamento = nullptr;
    Variant avar_ProvaBollato;   // "B" final
    bool avar_NumerazionePagine = false;
    Variant TipoRegLiquidazione, NumRegLiquidazione;   // the book; a register number of 0 comes back "01"
    Variant clientID;
    qint32 hWnd = 0;
};

class clsLiquidazioneIva {
public:
    db::ConnectionPtr cn;

    // The notice of the periodic VAT data a final run stored, for the caller to show
    // (information, "Liquidazione IVA bollata") once its transaction is committed;
    // empty when none.
    QString AvvisoDatiIva;

    // The state, in its order: Empty until the first load, then the stored column
    // of the same name (a Null column as 0).
    Variant DebitoIvaAnnoPrec, ImpIVACalcoloAcconto, UltimaLiquidazioneIva, CreditoIVAInizioAnno,
        CreditoIVAInizioAnnoUt, CodIvaPerPrec, PlafondIvaIniziale, PlafondIvaResiduo, ValoreTotImpComp,
        PercCalcoloAcconto, ImportoMinAcconto, ImportoMinLiqIva, PercMaggTrim, PercForfSemp;

    // Values 1-9 from the company progressives. Without their row: the warning
    // (beep, exclamation, "Liquidazione IVA"), the nine values 0, False.
    bool CaricaProgressiviLiquidazioneIva(clsProgAzienda& objProgressiviAzienda);
    // Values 10-12 and 13-14 from the fixed amounts; the same without the row.
    bool Carica_ImportiFissi(clsImportiFissi& objImportiFissi);
    bool Carica_ImportiFissi2(clsImportiFissi& objImportiFissi);

    // The settlement period: month 1-12 of a monthly ("M") or quarterly ("T", the
    // quarter ending with it) regime, or 13 for the whole year. False, both dates
    // null, for any other month, regime or year.
    static bool PeriodoLiquidazione(const Variant& avar_Mese, const Variant& avar_Anno, const Variant& avar_RegimeIva,
                                    QDate& primoGiorno, QDate& ultimoGiorno);
    // The final run's refusal for registers of the period not printed final, told as
    // the run tells it (True), for a window to ask before it asks anything else; the
    // run checks again itself. p: the period (month, year, regime), the haulier flag
    // and the last register numbers the settlement reads.
    bool RegistriDaStamparePrima(const ParametriLiquidazioneSimulazione& p);

    struct Registro {
        QString tipo, numero;   // TipoRegistroIva, NumRegistroIva ("" when Null)
    };
    // The VAT registers with lines in the period, ordered by type and number as
    // text: the VAT lines, and the revenue lines of receipts with apportionment
    // (type 4). A line counts when either its competence date or its VAT date is
    // in the period: the builders date purchases by the VAT date, sales by either
    // as the haulier setting says, so no register with lines of the period is left out.
    std::vector<Registro> ElencoRegistriIva(const QDate& primoGiorno, const QDate& ultimoGiorno);

    // The trial settlement of the period into p.nomeFile, worked out from the VAT
    // lines of the journal; nothing stored changes. True when the print was written:
    // a transaction is then open on cn, which the caller commits after the print
    // (or rolls back when the print is cancelled). False opens none.
    bool LiquidazioneIvaSimulazione(ParametriLiquidazioneSimulazione& p);

    // The settlement of the period of the printed registers: each register printed
    // final by the program from its own lines of the period, whatever month it was
    // printed final for last; one never printed final from its progressives (rows "PI"
    // of the period, or of the year for month 13) and receipts to apportion. Trial
    // mode "P" prints and stores nothing; the final mode "B" stores the settlement
    // inside the transaction it leaves open (carry-overs, period progressives of the
    // settled registers, the month's row, the periodic VAT data, the book's page).
    // A final run of a period already settled is refused before anything. True when
    // the run ended: a transaction is then open on cn for the caller (commit after
    // the print, rollback when cancelled), also after "Nessun dato da stampare.",
    // when a final run stores nothing. False leaves no transaction.
    bool LiquidazioneIvaBollata(ParametriLiquidazioneBollata& p);

    // The print of the year's VAT advance into p.nomeFile; in final mode also the
    // advance row ("14") and the book's next page. True: a transaction is open on cn
    // for the caller. Failures are reported and give False with none open.
    bool AccontoIva(ParametriAccontoIva& p);
    // The registers of the final settlement: every register with progressive rows
    // (receipts with apportionment excepted), and those with receipts to apportion
    // of the period (of the year when annuale), ordered by type and number as text.
    std::vector<Registro> ElencoRegistriIvaBollata(bool annuale);
    // The numbers of registers of each kind the run settles, as the caller passed them.
    static registriDaStampare::Limiti LimitiRegistri(const ParametriLiquidazioneSimulazione& p);

    // Totals of the running trial settlement, 0 at its start, raised by the register
    // sections and read by the computation.
    Currency TotaleIvaDifferitaVendite, TotaleIvaDifferitaAcquisti, PlafondUtilizzato, PlafondAnniPrecedenti,
        TotaleIvaVentilazione;

    // The nine totals of the summary by VAT code, read by the settlement computation.
    struct TotaliRiepilogo {
        Currency ImponibileIncassi, ImpostaIncassi, ImponibileFattureEmesse, ImpostaFattureEmesse,
            ImponibileFattureRicevute, ImpostaFattureRicevute, ImpostaIncassiSP, ImpostaFattureEmesseSP,
            ImpostaFattureRicevuteSP;
    } Riepilogo;

    // What the settlement box worked out, for the final run to store.
    struct QuantitaLiquidazione {
        Currency SaldoLiquidazione, DebitoSottoMinimo, MaggiorazioneTrimestrale, CreditoPrecedente,
            DebitoMinimoPrecedente, TotaleIvaVendite, TotaleIvaSplitPayment, IvaDetraibile, AccontoDaDetrarre,
            PlafondResiduoNuovo;
    } Quantita;

    // The seven lines of the payment data into the settlement file being written.
    void ScriviSpecchiettoVersamento(const DatiVersamento& objDatiVersamento);
    static QStringList RigheSpecchiettoVersamento(const DatiVersamento& objDatiVersamento);

    // The code's plafond flag: "1" for purchases under the exporter's plafond, "0",
    // or "" when the code has no row. Answers are kept for the run.
    Variant GetPlafondIva(const Variant& CodiceIva);
    // The signed taxable of the register's VAT lines of the period (by VAT date) that
    // belong to documents of earlier years and carry a plafond code; with
    // bool_NoFattureIvaDifferita the deferred-VAT invoices (causal types 7, 8) are left out.
    Currency GetPlafondFattureAnniPrecedenti(const QDate& daData, const QDate& aData, const Variant& TipoRegistroIva,
                                             const Variant& NumeroRegistro, bool bool_NoFattureIvaDifferita);

    // The two title lines of the settlement print's page heading.
    static QStringList TitoliStampaLiquidazione(const Variant& avar_RegistroStampa, const Variant& avar_Mese,
                                                const Variant& avar_RegimeIva, const Variant& avar_Anno);
    // The page lines L1-L9 (heading L1-L7, footer L8-L9) of the settlement print.
    static QStringList RighePaginaLiquidazione(const ParametriLiquidazioneSimulazione& p);
    // Cuts the register file and the settlement file into pages apart and joins them
    // into nomeFile (the settlement file's pages start on a page of their own);
    // paginato is the settlement file's own pages, a work file. With destinazione
    // the join goes there instead.
    static void ComponiStampaLiquidazione(const QString& fileRegistri, const QString& fileLiquidazione,
                                          const QString& paginato, const ParametriLiquidazioneSimulazione& p,
                                          const QString& destinazione = QString());
    // The book of a settlement print by TipoRegLiquidazione ("0" the settlements
    // book "L", "1"-"4" the VAT registers "V", "A", "C", "E"); both empty otherwise.
    static void LibroLiquidazione(const Variant& TipoRegLiquidazione, QString& TipoStampa, QString& TipoRegistro);
    // Numbers the pages of sorgente into destinazione from the book's next page
    // (a register number reading 0 becomes "01", written back); the counter comes
    // back past the last page.
    static void NumeraStampaLiquidazione(const QString& sorgente, const QString& destinazione,
                                         clsNumerazioneFogli& fogli, const Variant& TipoRegLiquidazione,
                                         Variant& NumRegLiquidazione, const Variant& avar_Anno,
                                         const Variant& avar_RighePagina, const Variant& clientID, qint32 hWnd,
                                         qint32& contatore);

private:
    class FileLavoro;

    // Run state of a trial settlement.
    QDate m_primoGiorno, m_ultimoGiorno;
    QString m_prefisso;
    QString m_titoloAvvisi;   // the title of the run's warning boxes
    QString m_titoloErrore;
    ParametriLiquidazioneBollata* m_bollata = nullptr;   // the final settlement's run
    QString m_indTipoRecord;  // "D" or "R": the progressives the final settlement reads

    bool Esegui(ParametriLiquidazioneSimulazione& p);
    // The final run: what it read, to be found unchanged when it stores.
    std::vector<Registro> m_esclusi;   // left out by their limit: their period amounts stay
    QString m_impronta, m_improntaLibro;
    qint32 m_contatore = 0;
    bool Bollato() const;
    bool PeriodoGiaLiquidato();
    // A final run while a register of the period has lines not printed final: the
    // registers named, the run refused.
    bool RegistriNonStampati(const ParametriLiquidazioneSimulazione& p);
    QString ImprontaProgressivi(bool blocca);
    QString ImprontaLibro(const Variant& TipoRegLiquidazione, const Variant& NumRegLiquidazione, const Variant& anno,
                          bool blocca);
    // The final mode's stores, inside the open transaction; False when another
    // workstation changed what the run read (nothing stored).
    bool FaseFinale(ParametriLiquidazioneBollata& p);
    void SezioneRegistroFattureBollata(int tipo, const QString& numero, ParametriLiquidazioneSimulazione& p);
    void SezioneCorrispettiviBollata(int tipo, const QString& numero, ParametriLiquidazioneSimulazione& p);
    void TotaliDaiProgressivi(const QString& tabella, int tipo, const QString& numero, bool acquisti);
    // True when the register has a final print of the program (its "P2" date).
    bool StampatoSuBollato(const Registro& r);
    FileLavoro* m_file1 = nullptr;   // register sections
    FileLavoro* m_file2 = nullptr;   // summary by VAT code and settlement

    QHash<QString, QString> m_plafond, m_descrizioni;   // per run

    void Scrivi1(const QString& riga);
    void Scrivi2(const QString& riga);
    QString DescrizioneIva(const Variant& codice, RegistriIvaLiquidazione& registri);
    void RiepilogoPerCodiceIva();
    void CalcoloLiquidazione(ParametriLiquidazioneSimulazione& p);
    void CreaRiepilogoLiquidazione();
    void EliminaTabelleTemporaneeLiquidazione(modRavoServer::BarraStato* formAttiva, const QString& prefisso);
    // One register of the list to its section; the limit check first.
    void SmistaRegistro(const Registro& r, ParametriLiquidazioneSimulazione& p);
    // The sections, the summary by VAT code and the settlement computation.
    void SezioneRegistroFatture(int tipo, const QString& numero, ParametriLiquidazioneSimulazione& p);
    void SezioneCorrispettivi(int tipo, const QString& numero, ParametriLiquidazioneSimulazione& p);
    void BloccoRegistroFatture(int tipo, const QString& numero, const QString& tabella, RegistriIvaLiquidazione& R);
    void BloccoScorporo(const QString& numero, RegistriIvaLiquidazione& R);
    void BloccoVentilazione(const QString& numero, const Currency& corrispettivi, RegistriIvaLiquidazione& R);
    void RiepilogoECalcolo(ParametriLiquidazioneSimulazione& p);
};

} // namespace ravo
