// clsProgressiviIva: the VAT figures carried from one register print or
// settlement to the next ([Progressivi Registri Iva], the purchase pool and the
// receipts of the registers with apportionment) and the stored periodic
// settlements ([Liquidazioni Periodiche]) with the sums that later settlements
// read back from them.
//
// Everything runs on cn, inside the caller's transaction when it holds one: a
// cancelled final print undoes what its run wrote here. The saves replace the row
// of their key with the values given (the caller computes the totals) and stamp
// it without any question.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <utility>
#include <vector>

namespace ravo {

// The 36 values of one stored settlement, named as their columns, in their order.
struct LiquidazioneIva {
    Variant MeseVersamento, Importo_versato, CodiceAziendaVersam, CodiceDipendenzaVersam, DataVersamento,
        TipoVersamento, TotaleIVADebito, TotaleIVACredito, UlterioriDetrazioni1, UlterioriDetrazioni2, CreditoUsato,
        ImportoCompensato, CreditoIVA, Interessi, RimborsoArt38Bis, CompensazioneArt38Bis, OperazioniAttive,
        OperazioniAttiveIntra, OperazioniPassive, OperazioniPassiveIntra, ImponibileOroArgento, IVAOroArgento,
        IVADebitoPeriodo, IVACreditoPeriodo, VariazioniImpostaDebito, VariazioniImpostaCredito, IVANonVersata,
        IVAVersataEccesso, DebitoInferioreMinimo, CreditoPeriodoPrecedente, IVADovuta, IVACredito, CreditiSpeciali,
        AccontoVersato, ImportoDaVersare, ImportoVersato;
};

class clsProgressiviIva {
public:
    db::ConnectionPtr cn;

    // The rows of one family (tipo 0-5: period amounts, year amounts, register
    // print dates, purchase pool, receipts, stored settlements by month) into T,
    // read-only; True when there is one. Any other tipo raises error 5, T untouched.
    bool LocalizzaTuttiRecord(db::Recordset& T, int tipo);
    // Moves the amounts of the key's row by the amounts given in one statement (the
    // row created when there is none), so that a final print adds to the stored
    // figures without reading them first; the row stamped with the caller.
    void MuoviProgressivoIva(const QString& IndicatoreFisso, const QString& IndTipoRecord, const QString& TipoRegistroIva,
                             const QString& NumRegistroIva, const QString& CodiceIva, const Currency& imponibile,
                             const Currency& IVA, const Variant& clientID, qint32 hWnd);
    // Moves the purchase pool of the code under the receipts register by the amount
    // in one statement (the row created when there is none), stamped with the caller.
    // Moves the period and the year receipts of the receipts register by the amount
    // in one statement (the row created when there is none), stamped with the caller.
    void MuoviCorrispettiviVen(const QString& NumRegistriCorrisp, const Currency& importo, const Variant& clientID,
                               qint32 hWnd);
    void MuoviMonteAcquisti(const QString& NumRegistroCorrisp, const QString& CodiceIva, const Currency& importo,
                            const Variant& clientID, qint32 hWnd);
    // Adds or replaces the row of the key with the values given. Cancel is not used.
    bool SalvaRecord_ProgressivoIva(const Variant& IndicatoreFisso, const Variant& IndTipoRecord,
                                    const Variant& TipoRegistroIva, const Variant& NumRegistroIva,
                                    const Variant& CodiceIva, const Variant& imponibile, const Variant& IVA,
                                    const Variant& DataUltimaStampaBollato, const Variant& clientID, qint32 hWnd,
                                    bool& Cancel);
    bool SalvaRecord_MonteAcquisti(const Variant& NumRegistroCorrisp, const Variant& CodiceIva,
                                   const Variant& ImportoMonteAcquisti, const Variant& IndicatoreLibero,
                                   const Variant& clientID, qint32 hWnd, bool& Cancel);
    bool SalvaRecord_CorrispettivoVen(const Variant& NumRegistriCorrisp, const Variant& corrispettiviPeriodo,
                                      const Variant& corrispettiviAnno, const Variant& clientID, qint32 hWnd,
                                      bool& Cancel);
    // The settlement of its month, which is stored with two digits ("5" as "05").
    bool SalvaRecord_LiquidazioneIva(const LiquidazioneIva& valori, const Variant& clientID, qint32 hWnd,
                                     bool& Cancel);
    // Deletes the rows of one family; any other tipo raises error 5, nothing deleted.
    bool CancellaTuttiRecord(int tipo);
    // Empties the four tables, all or nothing; False after a database error.
    bool AzzeraProgressiviIva();
    // The amounts of the key (Null read as 0); no row: zeros and False.
    bool GetProgressivoIva(const Variant& IndicatoreFisso, const Variant& IndTipoRecord,
                           const Variant& TipoRegistroIva, const Variant& NumRegistroIva, const Variant& CodiceIva,
                           Currency& imponibile, Currency& imposta);
    // The date of the register's last final print ("P2"/"R"), or "".
    Variant GetDataUltimaStampa(const Variant& TipoRegistroIva, const Variant& NumRegistroIva,
                                const Variant& CodiceIva);
    // Zero amounts on the period rows of the VAT codes ("PI"/"D", code not "00"),
    // except those of the registers given as (register type, number): a sales
    // register keeps its deferred invoices (type 7) too, a purchases register its
    // deferred ones (type 9).
    bool AzzeraProgressiviIvaPeriodo(const std::vector<std::pair<QString, QString>>& esclusi = {});
    // Zero receipts of the period on every receipts row but those of the excluded
    // registers of type "4"; the year's stay.
    bool AzzeraProgressiviVentilazionePeriodo(const std::vector<std::pair<QString, QString>>& esclusi = {});
    // The paid VAT advance (row "14"), 0 when missing.
    Variant GetAccontoIvaVersato();
    // The debt of the previous period ("M" one month, "T" three; month 13 after
    // "12") not paid because it did not exceed the minimum: the stored positive
    // amount when not above ImportoMinLiqIva, else 0. Another regime gives 0.
    Variant GetDebitoIvaArticolo_27_33(const Variant& ImportoMinLiqIva, const Variant& avar_RegimeIva,
                                       const Variant& avar_Mese, const Variant& avar_Anno);
    // Sums over the months "01"-"12". The three paid-VAT sums count the months
    // whose payment was above 0 and whose debt was not carried below the minimum.
    Currency GetCreditoIvaDaDichAnnualeTrasf();
    Currency GetIvaVersata();
    Currency GetIvaVersataConInteressi();
    Currency GetInteressiVersati();
    Currency GetSommaDiRimborsoArt38Bis();
    Currency GetSommaDiCompensazioneArt38Bis();
    bool GetProgressivoVentilazione(const Variant& NumRegistriCorrisp, Currency& corrispettiviPeriodo,
                                    Currency& corrispettiviAnno);
    bool GetProgressivoMonteAcquisti(const Variant& NumRegistroCorrisp, const Variant& CodiceIva,
                                     Currency& ImportoMonteAcquisti);
};

} // namespace ravo
