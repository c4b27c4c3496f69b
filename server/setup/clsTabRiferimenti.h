// clsTabRiferimenti: the default sub-accounts, causals and VAT codes of the
// automatic postings: the single row of [Riferimenti Contabili] and six columns of
// [Tabella Azienda]; the bundles that hand them to each elaboration, the VAT
// account of a causal and the VAT code of the stamp-duty line of an invoice.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QString>
#include <vector>

namespace ravo {

class clsCodiciIva;

// Block 1 of [Riferimenti Contabili] (SalvaRecord01), in its order.
struct RiferimentiBlocco01 {
    Variant
        SottocontoCassa1, SottocontoCassa2, CausStornoIvaInded, SottIVACVendite,
        SottIVACAcquisti, SottIVACScorporo, SottIVACCorrispSc, SottIVACSospensione,
        SottAperturaBilancio, SottChiusuraBilancio, SottUtilePerditaEse, CausAperturaBilancio,
        CausChiusuraBilancio, SottTratte, SottRicevuteBancarie, SottAvvisi,
        CausEmissioneEffetti, CausEmisFatturaClienti, CausNotaCreditoClienti, CausIncassoCliente,
        CausOmaggio, SottImponibileOmaggi, SottIvaOmaggi, SottRicaviStandard,
        SottRicaviAccessori, SottRisultatoEsercizio, CausAnticipiDDT, SottErarioRitenute,
        CausVersamentoRitenute, CausCorrispettivi, SottEsigDiffVend, SottEsigDiffAcq,
        TipoContabRicAcc, SottRicaviAccessori2, SottRicaviSpeseIncasso, SottRicaviSpeseTrasporto,
        SottRicaviBolli, CausPresentazioneEffetti;
};

// Block 2 of [Riferimenti Contabili] (SalvaRecord02).
struct RiferimentiBlocco02 {
    Variant
        SottCostiStandard, SottCostiSpeseTrasporto, SottCostiSpeseIncasso, SottCostiSpeseAccessori,
        SottCostiSpeseBolli, SottCostiImponibileOmaggi, SottCostiIvaOmaggi, CausFatturaForn,
        CausNotaCreditoForn, CausPagamentoForn, CausAnticipoForn, CausOmaggioForn,
        CausFattAcqCee, CausAnnotVenditeCee, CausCostoFornCee, SottIVAAcqCee,
        SottFornCee, SottClientiCee, SottCostoAcqCee, CodIvaCee,
        SottArrotondPassivi, SottArrotondAttivi, SottConvLireEuro, SottAttivitaDiverse,
        SottPassivitaDiverse, SottOneriStraordinari, SottProventiStraordinari, SottRID,
        SottCommissioniBancarie, CausPagamentoFornBonifico,
        CausAnnotVenditeRevCh;   // the domestic reverse charge's twin of CausAnnotVenditeCee
};

// Block 3: the default accounts and VAT codes kept in [Tabella Azienda] (SalvaRecord03).
struct RiferimentiBlocco03 {
    Variant SottocontoClienti, SottocontoFornitori, SottocontoBanca, Codice_Iva_Standard, Codice_Iva_Art_15,
        Codice_Iva_Spese_Incasso;
};

// Block 4 of [Riferimenti Contabili] (SalvaRecord04).
struct RiferimentiBlocco04 {
    Variant
        CausAmAmmOrd, CausAmAmmAnt, CausAmAcquisto, CausAmRivalutazione,
        CausAmSvalutazione, CausAmDismissione, CausAmManutenzione, CausAmOneriSpese,
        CausConAmmOrd, CausConAmmAnt, CausAmVarFondoAmmOrd, CausAmVarFondoAmmAnt,
        CausAmPlusvalReinvestita, SottIVASplitPaymentVend, CausSplitPayment, CausConRitenuteSubite,
        SottRitenuteSubite, CausConAbbuoni, SottAbbuoni;
};

// Outputs of GetRiferimentiCambioEsercizio, each from the column of its name.
struct RiferimentiCambioEsercizio {
    QString
        CausChiusuraBilancio, CausAperturaBilancio, SottUtilePerditaEse, SottAperturaBilancio,
        SottChiusuraBilancio, SottRisultatoEsercizio;
};

// Outputs of GetRiferimentiElaborazioneFatture, each from the column of its name.
struct RiferimentiElaborazioneFatture {
    QString
        CausIncassoCliente, CausEmisFatturaClienti, CausNotaCreditoClienti, SottRicaviStandard,
        SottRicaviAccessori, SottIVACVendite, SottIVACScorporo, SottIVACSospensione,
        SottEsigDiffVend, SottocontoCassa1, Codice_Iva_Spese_Incasso, Codice_Iva_Art_15,
        CausOmaggio, SottImponibileOmaggi, SottIvaOmaggi, CausEmissioneEffetti,
        CausPresentazioneEffetti, SottTratte, SottRicevuteBancarie, SottAvvisi,
        SottRID, SottocontoClienti, SottocontoFornitori, SottocontoBanca,
        SottIVASplitPaymentVend, CausSplitPayment, TipoContabRicAcc, SottRicaviAccessori2,
        SottRicaviSpeseIncasso, SottRicaviSpeseTrasporto, SottRicaviBolli, CausConRitenuteSubite,
        SottRitenuteSubite, CausConAbbuoni, SottAbbuoni;
};

// Outputs of GetRiferimentiElaborazioneScontrini, each from the column of its name.
struct RiferimentiElaborazioneScontrini {
    QString
        SottocontoBanca, CausCorrispettivi, SottRicaviStandard, SottIVACScorporo,
        SottocontoCassa1;
};

// Outputs of GetRiferimentiEstrattoConto, each from the column of its name.
struct RiferimentiEstrattoConto {
    QString
        SottocontoClienti, SottocontoFornitori, SottocontoBanca, CausAnticipiDDT,
        CausAnticipoForn, CausEmisFatturaClienti, CausNotaCreditoClienti, CausFatturaForn,
        CausNotaCreditoForn;
};

// Outputs of GetRiferimentiElaborazioneBonifici, each from the column of its name.
struct RiferimentiElaborazioneBonifici {
    QString
        SottocontoClienti, SottocontoFornitori, SottocontoBanca, SottCommissioniBancarie,
        CausPagamentoFornBonifico;
};

// Outputs of GetRiferimentiAmmortamenti, each from the column of its name.
struct RiferimentiAmmortamenti {
    QString
        CausAmAmmOrd, CausAmAmmAnt, CausAmAcquisto, CausAmRivalutazione,
        CausAmSvalutazione, CausAmDismissione, CausAmManutenzione, CausAmOneriSpese,
        CausConAmmOrd, CausConAmmAnt, CausAmVarFondoAmmOrd, CausAmVarFondoAmmAnt,
        CausAmPlusvalReinvestita;
};

// Outputs of GetRiferimentiImportFattureXML, each from the column of its name.
struct RiferimentiImportFattureXML {
    QString
        CausFatturaForn, CausNotaCreditoForn, SottIVACAcquisti, SottCostiStandard,
        SottCostiSpeseAccessori, SottCostiSpeseBolli, Codice_Nazione, SottocontoFornitori;
};

class clsTabRiferimenti {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& clientID, qint32 hWnd);
    bool LocalizzaRecordTabellaAzienda(db::Recordset& T, const Variant& clientID, qint32 hWnd);
    bool SalvaRecord01(const RiferimentiBlocco01& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    bool SalvaRecord02(const RiferimentiBlocco02& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // Writes only its six columns of the shared [Tabella Azienda] row.
    bool SalvaRecord03(const RiferimentiBlocco03& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    bool SalvaRecord04(const RiferimentiBlocco04& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);

    // One column of [Riferimenti Contabili], named by the caller: only the table's own
    // columns are accepted (any other name raises, and no statement runs). The three
    // readers are the same.
    Variant GetRiferimentiSottoconti01(const Variant& Nome_campo_riferimento);
    Variant GetRiferimentiSottoconti02(const Variant& Nome_campo_riferimento);
    Variant GetRiferimentiSottoconti03(const Variant& Nome_campo_riferimento);

    // The VAT sub-account and side ("Dare", "Avere", "#" inconsistent, "" none) of a
    // causal from its VAT register type and document kind. Always true.
    bool GetSottocontoIvaCausale(const Variant& TipoRegistroIva, const Variant& TipoCausale, Variant& Sottoconto_Iva,
                                 Variant& DareAvere_Iva);

    bool GetRiferimentiPrimaNota(QString& CausStornoIvaInded);
    bool GetRiferimentiCambioEsercizio(RiferimentiCambioEsercizio& out);
    bool GetRiferimentiVisualizzaMastrini(QString& SottocontoCassa1, QString& SottocontoCassa2);
    bool GetRiferimentiElaborazioneFatture(RiferimentiElaborazioneFatture& out);
    bool GetRiferimentiElaborazioneScontrini(RiferimentiElaborazioneScontrini& out);
    Variant GetCodiceIvaEsclusoArt15();
    Variant GetCodiceIvaSpeseIncasso();
    // Those two read the company table's row once per transaction; this announces that
    // read (server kind: sent with the next statement that waits for an answer).
    void PrecaricaTabellaAzienda();
    bool GetRiferimentiEstrattoConto(RiferimentiEstrattoConto& out);
    bool GetRiferimentiElaborazioneBonifici(RiferimentiElaborazioneBonifici& out);
    bool GetRiferimentiAmmortamenti(RiferimentiAmmortamenti& out);
    Variant GetCausAmAcquisto();
    bool GetRiferimentiImportFattureXML(RiferimentiImportFattureXML& out);

    // The VAT code of an invoice's stamp-duty line. TabellaIVA is the document's VAT
    // table indexed [column][row] from 1 (column 1 the code, column 7 the amount; rows
    // 1 to 5 are examined). Raises error 9 when the table does not reach row 5, column 7.
    QString GetCodiceIVAPrevalenteBolli(const std::vector<std::vector<Variant>>& TabellaIVA,
                                        clsCodiciIva& objCodiciIVA);
};

} // namespace ravo
