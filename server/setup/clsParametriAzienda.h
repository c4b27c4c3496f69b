// clsParametriAzienda: the company's general parameters (single row of
// [Tabella Azienda]) and accounting parameters (single row of [Parametri Ravo]):
// run-time parameters, customer/supplier account groups, fiscal-year dates and the
// getters of journal, VAT, journal-book, posting, agent and depreciation settings.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QString>
#include <array>

namespace ravo {

// The thirteen general parameters that SalvaRecord writes into [Tabella Azienda].
struct ParametriGenerali {
    Variant Valuta_di_conto, Simbolo_valuta_conto, Descrizione_valuta_conto, Cambio_fisso_LIRE_EURO,
        Data_reale_passaggio_EURO, Data_logica_passaggio_EURO, CodiceValuta_EURO, CodiceValuta_LIRE,
        Decimali_importi, Decimali_Cambi, Mese_chiusura_fiscale, IAutorizBolliVirt, ModalitaContabilizzEffetti;
};

// Columns 1 to 54 of [Parametri Ravo], as SalvaRecordParametriRavo writes them.
struct ParametriRavo {
    Variant NumRegIVAVendite, NumRegIVAVenditeLiq, NumRegIvaAcquisti, NumRegIVAAcquistiLiq, NumRegIVACorrispScorp,
        NumRegIVACorrispScorpLiq, NumRegIVACorrispVentil, NumRegIVACorrispVentilLiq, NumRegIVASospensione;
    Variant GruppoConto1Fornitori, GruppoConto2Fornitori, GruppoConto3Fornitori, GruppoConto4Fornitori,
        GruppoConto5Fornitori;
    Variant GruppoConto1Clienti, GruppoConto2Clienti, GruppoConto3Clienti, GruppoConto4Clienti, GruppoConto5Clienti;
    Variant IndGiornMacchina, GestioneStoricoContabile, GestionePartiteAperte, GestioneLingue, DescrizSupplemRegIVA,
        PeriodicitaLiquidazione, GestMonteAcquistiUnico;
    Variant ParaRavoCampoLibero1, ParaRavoCampoLibero2, ParaRavoCampoLibero3, ParaRavoCampoLibero4,
        ParaRavoCampoLibero5, ParaRavoCampoLibero6, ParaRavoCampoLibero7, ParaRavoCampoLibero8;
    Variant ModalitaRiepilogoCessioni, ModalitaRiepilogoAcquisti, GestioneProrataIVA, PercentualeProrata,
        IVAArt74Ter, CodIVA74Ter, IndValoreStatisticoAcquisti, IndValoreStatisticoCessioni, GestDataCompetenzaIVA,
        RifLibGioRegistriIVA, RifDocContrRegistriIVA, IndOrdinamRegistriIVA, IndIVAAutotrasportatori,
        VersamentoIVA4Trim, NumDecIntra, NumDecLiquidazione, NumPagineAutoRegIVA, NumPagineAutoLibGior,
        TipoRegLiquidazione, NumRegLiquidazione;
};

// Outputs of GetParametriPrimaNota; the groups hold group k at index k-1.
struct ParametriPrimaNota {
    Variant NumRegIVAVendite, NumRegIvaAcquisti, NumRegIVACorrispScorp, NumRegIVACorrispVentil,
        NumRegIVASospensione, GestDataCompetenzaIVA;
    std::array<Variant, 5> GruppiContiClienti, GruppiContiFornitori;
    Variant MeseChiusuraFiscale, IndIVAAutotrasportatori, PeriodicitaLiquidazione;
};

// Outputs of GetParametriIva.
struct ParametriIva {
    Variant NumRegIVAVendite, NumRegIVAVenditeLiq, NumRegIvaAcquisti, NumRegIVAAcquistiLiq, NumRegIVACorrispScorp,
        NumRegIVACorrispScorpLiq, NumRegIVACorrispVentil, NumRegIVACorrispVentilLiq, NumRegIVASospensione,
        PeriodicitaLiquidazione, IndOrdinamRegistriIVA, NumPagineAutoRegIVA, NumPagineAutoLibGior,
        TipoRegLiquidazione, NumRegLiquidazione, GestioneProrataIVA, PercentualeProrata, RifDocContrRegistriIVA;
    QString IndIVAAutotrasportatori;
    qint16 regimeContabile = 0;
    QString RegIVASemSoloContiEco;
};

class clsParametriAzienda {
public:
    db::ConnectionPtr cn;

    // --- opening and saving the two rows (company parameters screen) ---
    bool LocalizzaRecord(db::Recordset& T, const Variant& clientID, qint32 hWnd);
    bool LocalizzaRecordParametriRavo(db::Recordset& T, const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const ParametriGenerali& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    bool SalvaRecordParametriRavo(const ParametriRavo& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    bool SalvaRecordParametriRavo2(const Variant& SogliaAmmIntegrale, const Variant& PercAbbattimAmmAnno1,
                                   const Variant& PercManutenzioniDeducibili, const Variant& regimeContabile,
                                   const Variant& RegIVASemSoloContiEco, const Variant& clientID, qint32 hWnd,
                                   bool& Cancel);

    // --- customer and supplier account groups ---
    // "C", "F" or "" for a sub-account, from its first four characters.
    Variant GetIndClienteFornitore(const Variant& sottoconto);
    bool GetGruppiContiCliFor(std::array<Variant, 5>& GruppiContiClienti, std::array<Variant, 5>& GruppiContiFornitori);

    // --- getters ---
    bool GetParametriPrimaNota(ParametriPrimaNota& out);
    Variant GetMeseChiusuraFiscale();
    bool GetGestioneStoricoContabile();
    // Dates of the fiscal year that contains today, as "dd/mm/yyyy".
    Variant GetDataLogicaAperturaBilancio(const Variant& avar_MeseChiusuraFiscale);
    Variant GetDataLogicaChiusuraBilancio(const Variant& avar_MeseChiusuraFiscale);
    qint16 AutorizzazioneBolliVirtuali();
    bool GetParametriIva(ParametriIva& out);
    bool GetParametriLibroGiornale(Variant& NumPagineAutoLibGior);
    // Fills the run-time parameters; with no row, the euro defaults and false. Any
    // failure is reported to the user and leaves the euro defaults in the outputs;
    // ErroreParametriGlobali then says so, for the caller not to go on with them. A
    // table held by another workstation is waited for twice more before that.
    bool ErroreParametriGlobali = false;
    bool GetParametriGlobali(QString& Valuta_di_conto, QString& Simbolo_valuta_conto,
                             QString& Descrizione_valuta_conto, qint16& Decimali_importi,
                             QString& CodiceValuta_LIRE, QString& CodiceValuta_EURO, double& Cambio_fisso_LIRE_EURO,
                             qint16& Decimali_Cambi, qint16& Decimali_quantita,
                             qint16& Decimali_prezzi_valuta_conto);
    bool GetParametriElaborazioneFatture(Variant& ModalitaContabilizzEffetti);
    bool GetParametriAgenti(Variant& Codice_Iva_Standard, Variant& Perc_Ritenuta, Variant& Perc_Imponibile_Ritenuta,
                            Variant& Perc_Enasarco, Variant& Mass_Enasarco);
    bool GetParametriAmmortamenti(double& SogliaAmmIntegrale, double& PercAbbattimAmmAnno1,
                                  double& PercManutenzioniDeducibili);
    bool GetVersamentoIVA4Trim();
    bool GetLiquidazioneTrimestale();

    // The first day of the fiscal year that contains `oggi`, for a closing month
    // 0..12 (0 behaves as 12) given as a number or a text of digits; "dd/mm/yyyy".
    // Any other month raises error 5, a value that is no number error 13.
    static QString DataAperturaEsercizio(const Variant& meseChiusura, const QDate& oggi);
    // The day before that opening date.
    static QString DataChiusuraEsercizioPrecedente(const Variant& meseChiusura, const QDate& oggi);

    // Makes GetParametriGlobali the loader that clsDB calls at each connection. The
    // program calls it once at start-up (it is also done when this file is linked in).
    static void RegistraCaricatoreParametriGlobali();
};

} // namespace ravo
