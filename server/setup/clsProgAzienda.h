// clsProgAzienda: the company's running counters and the dates of the last
// periodic runs ([Progressivi Azienda Ravo], one row), and the due-date and
// document progressives of [Progressivi Scadenze].
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QDateTime>
#include <functional>

namespace ravo {

// The 31 columns that SalvaRecord writes, in its order.
struct ProgressiviAzienda {
    Variant DataAperturaBilancio,
        UltimaStampaGiornale,
        UltimaLiquidazioneIva,
        UltimoScaricoPN,
        NumRigaLibroGiornale,
        ProgDareLibroGiornale,
        ProgAvereLibroGiornale,
        CreditoIVAInizioAnno,
        CodIvaPerPrec,
        NumClientiInAllegato,
        ImpClientiInAllegato,
        NumFornitoriInAllegato,
        ImpFornitoriInAllegato,
        UltimaRegistrazionePN,
        PlafondIvaIniziale,
        PlafondIvaResiduo,
        ProgressivoXMovimenti,
        UltimoAzzStorico,
        DebitoIvaAnnoPrec,
        ImpIVACalcoloAcconto,
        AcqIntraPerPrecedente,
        AcqIntraEserPrecedente,
        UltimaRettificaIntra,
        InizioAnnoFiscale,
        DataUltimoVersamento,
        ValoreTotImpComp,
        CreditoIVAInizioAnnoUt,
        DataInizioPNValida,
        DataFinePNValida,
        DataUltimoCalcoloAmm,
        DataUltimoLibroCespiti;
};

class clsProgAzienda {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const ProgressiviAzienda& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);

    // The next progressive of the accounting history (stored + 1; 1 without a row).
    qint32 GetNumeroUltimaRegStorico();
    // Stores the number only when it is greater than the stored one; stamps in any case.
    bool AggiornaNumeroUltimaRegStorico(qint32 ProgressivoXMovimenti, const Variant& clientID, qint32 hWnd);

    // The next number of the due-date ("SCA") and document ("DOC") progressives.
    qint32 GetProgressivoScadenze();
    qint32 GetProgressivoDocumenti();
    // Store the last number used (the row is added when missing).
    bool AggiornaProgressivoScadenze(const Variant& ProgressivoPartite, const Variant& clientID, qint32 hWnd);
    bool AggiornaProgressivoDocumenti(const Variant& ProgressivoPartite, const Variant& clientID, qint32 hWnd);

    bool AggiornaProgressiviLibroGiornale(const Variant& UltimaStampaGiornale, const Variant& NumRigaLibroGiornale,
                                          const Variant& ProgDareLibroGiornale, const Variant& ProgAvereLibroGiornale,
                                          const Variant& clientID, qint32 hWnd);
    bool GetProgressiviLibroGiornale(Variant& UltimaStampaGiornale, Variant& NumRigaLibroGiornale,
                                     Variant& ProgDareLibroGiornale, Variant& ProgAvereLibroGiornale);
    bool GetProgressiviLiquidazioneIva(Variant& DebitoIvaAnnoPrec, Variant& ImpIVACalcoloAcconto,
                                       Variant& UltimaLiquidazioneIva, Variant& CreditoIVAInizioAnno,
                                       Variant& CreditoIVAInizioAnnoUt, Variant& CodIvaPerPrec,
                                       Variant& PlafondIvaIniziale, Variant& PlafondIvaResiduo,
                                       Variant& ValoreTotImpComp);

    // Resets: one statement each on the row (none on an empty table), true.
    bool AzzeraProgressiviAzienda();
    bool AzzeraProgressiviPlafond();
    bool AzzeraProgressiviLiquidazione();
    bool AzzeraUltimaLiquidazioneIva();
    bool AzzeraProgressiviLibroGiornale();

    bool AggiornaProgressiviLiquidazioneIva(const QDateTime& UltimaLiquidazioneIva, Currency PlafondIvaResiduo,
                                            Currency CodIvaPerPrec, Currency CreditoIVAInizioAnnoUt,
                                            Currency ValoreTotImpComp, const Variant& clientID, qint32 hWnd);
    bool AggiornaProgressiviLiquidazioneIvaAnnuali(Currency CreditoIVAInizioAnno, Currency CodIvaPerPrec,
                                                   Currency CreditoIVAInizioAnnoUt, const Variant& clientID,
                                                   qint32 hWnd);
    bool AggiornaProgressiviLiquidazioneIvaAcconto(Currency DebitoIvaAnnoPrec, Currency ImpIVACalcoloAcconto,
                                                   const Variant& clientID, qint32 hWnd);

    // Dates: the stored date, or "" when it is Null or there is no row.
    Variant GetDataUltimoScaricoPrimaNota();
    Variant GetDataUltimaStampaGiornale();
    bool AggiornaDataUltimoScarico(const QDateTime& UltimoScaricoPN, const Variant& clientID, qint32 hWnd);
    bool AggiornaDataAperturaBilancio(const QDateTime& DataAperturaBilancio, const Variant& clientID, qint32 hWnd);
    Variant GetDataAperturaBilancio();
    // The opening date the year change wrote last: the days before it belong to
    // years already closed. Null when no year is closed.
    QDate AperturaEsercizioAperto();
    // The same read kept for the transaction's next statement that waits (or its COMMIT):
    // `letta` gets the date when the answer comes (at once on the file kind).
    void AccodaAperturaEsercizioAperto(std::function<void(const QDate&)> letta);
    // What a registration of that competence date in a closed year leaves to do,
    // said after its save; "" when its year is open.
    static QString AvvisoEsercizioChiuso(const QDate& competenza, const QDate& apertura);
    // The first day of the current fiscal year for a closing month, as clsParametriAzienda.
    Variant GetDataLogicaAperturaBilancio(const Variant& avar_MeseChiusuraFiscale);
    bool GetProgressiviPrimaNota(Variant& UltimaStampaGiornale, Variant& DataInizioPNValida,
                                 Variant& DataFinePNValida);
    Variant GetDataUltimoCalcoloAmm();
    Variant GetDataUltimoLibroCespiti();
    bool AggiornaDataUltimoCalcoloAmm(const QDateTime& DataUltimoCalcoloAmm, const Variant& clientID, qint32 hWnd);
    bool AggiornaDataUltimoLibroCespiti(const QDateTime& DataUltimoLibroCespiti, const Variant& clientID,
                                        qint32 hWnd);
};

} // namespace ravo
