// clsPrimaNota: the journal ([Prima Nota], one row per line of a registration),
// the balance posting that keeps [Saldi Piano Dei Conti] and the customer and
// supplier balances in step with every stored line, the registration numbering
// and the counters that follow a save.
//
// Balances move in single statements, so two workstations posting to the same
// account never fail each other's save. Every line records in the third flag of
// Stringa10indicatori the operativity under which it moved the balances; taking
// it back uses that, whatever the causal says by then.
//
// Nothing here shows a message while the caller's transaction is open: warnings
// are collected in Avvisi and shown by MostraAvvisi after the commit or rollback.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QString>
#include <vector>

namespace ravo {

// The values of one line as SalvaRecord stores them (the column of the same name).
struct RigaPrimaNota {
    Variant DataRegistrazione, NumeroRegistrazione, TipoRigaIvaNormale, NumRigaAVideo, DareAvere, ContoPrimaNota,
        IndClienteFornitore, CodClienteFornitore, DataCompetenza, NumeroRegistrazione2, TipoRegistroIva,
        NumRegistroIva, DataRegistrazione2, NumeroDiProtocollo, DataDocumento, SerieDocumento, NumeroDocumento,
        CodiceCausale, DescrizioneSupplem, ImportoMovimento, Imponibile, CodiceIva, ContropIvaIndeduc,
        IndicatoreCliFor, CodiceCliFor, TotaleDocumento, RegIvaCorrMonteAcq, RigaLibroGiornale,
        Stringa10indicatori, Valuta, ImportoInValuta, Cambio, DataDelCambio, TrasfQuirn, TrasfRavo, TrasfSabeln,
        TrasfDortel, KeyDortel, KeyScadenze, DataCompetenzaIVA, ImponibileValuta, TotaleDocumentoVal;
    qint16 IndSpesometro = 0;
    QString NoteRegistrazione, NumeroDocumentoEsteso;
};

class clsPrimaNota {
public:
    db::ConnectionPtr cn;

    // A warning of the posting, for the caller to show after its transaction ends.
    struct Avviso {
        QString testo, titolo;
        bool beep;
    };
    std::vector<Avviso> Avvisi;
    // Shows the collected warnings (each different one once) and forgets them.
    void MostraAvvisi();

    // The line of that key, stamped at once; false (T open and empty) when none.
    bool LocalizzaRecord(db::Recordset& T, const Variant& numeroRegistrazione, const Variant& TipoRigaIvaNormale,
                         const Variant& NumRigaAVideo, const Variant& DareAvere, const Variant& clientID, qint32 hWnd);
    // Adds or replaces one line and moves the balances (the old effect out first).
    // NuovaRegistrazione: the line belongs to a registration numbered in this save;
    // a line already stored under its key is never overwritten then: the call fails
    // with a duplicate-key error (3022) and the caller retries with the next number.
    // A number past "99999" is refused. Cancel is never set.
    bool SalvaRecord(const RigaPrimaNota& r, const Variant& clientID, qint32 hWnd, bool& Cancel,
                     bool NuovaRegistrazione = false);
    // Both counters after a registration is stored. ConfermaDataInferiore: the
    // caller's answer, asked before its transaction (DomandaDataInferiore), to a
    // document or protocol dated before the series' last one.
    bool AggiornaProgressiviPrimaNota(const Variant& numeroRegistrazione, const Variant& DataRegistrazione,
                                      const Variant& TipoRegistroIva, const Variant& NumRegistroIva,
                                      const Variant& SerieDocumento, const Variant& NumeroDocumento,
                                      const Variant& DataDocumento, const Variant& NumeroDiProtocollo,
                                      const Variant& clientID, qint32 hWnd, bool ConfermaDataInferiore = false);
    // Every line of the registration, each taken out of the balances first. Inside
    // the caller's transaction when one is open, else in its own.
    bool CancellaRecord(const Variant& numeroRegistrazione);
    bool CancellaRecordEccedentiRigoReg(const Variant& numeroRegistrazione, const Variant& TipoRigaIvaNormale,
                                        const Variant& NumRigaAVideo);
    bool RecordSuccessivo(Variant& numeroRegistrazione);
    bool RecordPrecedente(Variant& numeroRegistrazione);
    Variant GetMaxRegistrazionePrimaNota();
    // Highest number + 1 (a Currency). Inside a transaction it first locks the row of
    // [Progressivi Azienda Ravo], so concurrent new registrations take turns.
    Variant GetNumeroNuovaRegistrazionePrimaNota();
    bool ExistRegistrazione(const Variant& numeroRegistrazione);
    Currency GetDifferenzaIva(const Variant& ImponibileIva, const Variant& ImpostaIva, const Variant& AliquotaIva);
    // Applies (Storno false) or takes back the balance effect of the line T stands on.
    void MovimentaRecordContabile(db::Recordset& T, bool Storno);
    // The balance effect of a line given by its values, under its causal's operativity.
    bool MovimentaSaldiContabili(const Variant& codiceCausale, const Variant& ContoPrimaNota,
                                 const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                                 const Variant& DareAvere, const Variant& ImportoMovimento, const Variant& Cambio,
                                 const Variant& DataCompetenza);
    bool MovimentaSaldiSottoconti(const Variant& CodiceGruppo, const Variant& CodiceConto,
                                  const Variant& CodiceSottoconto, const Variant& DareAvere,
                                  const Variant& ImportoMovimento, const Variant& OperativitaContabile);
    bool MovimentaSaldiClientiFornitori(const Variant& ContoPrimaNota, const Variant& IndClienteFornitore,
                                        const Variant& codiceCliFor, const Variant& DareAvere,
                                        const Variant& ImportoMovimento, const Variant& OperativitaContabile);
    bool ExistSottoconto(const Variant& CodiceGruppo, const Variant& CodiceConto, const Variant& CodiceSottoconto);
    bool GetParametriCausaleMovimentazione(const Variant& codiceCausale, Variant& TipoRegistroIva,
                                           Variant& TipoCausale, Variant& OperativitaPartite,
                                           Variant& OperativitaContabile, Variant& OperativitaIntra,
                                           Variant& IndQuadratura);
    bool AggiornaNumeroUltimaRegistrazione(const Variant& UltimaRegistrazionePN, const Variant& clientID, qint32 hWnd);
    // Moves a series counter forward (only ever forward); false when left as it was.
    bool AggiornaNumeroUltimoDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                       const Variant& SerieDocumento, const Variant& NumeroUltimoDoc,
                                       const Variant& DataUltimoDoc, bool ConfermaDataInferiore = false);

    // Before the save's transaction: when the registration's document (or purchase
    // protocol) would move its series forward with an earlier date than the series'
    // last, asks the user; false when the user answered No.
    bool DomandaDataInferiore(const Variant& DataRegistrazione, const Variant& TipoRegistroIva,
                              const Variant& NumRegistroIva, const Variant& SerieDocumento,
                              const Variant& NumeroDocumento, const Variant& DataDocumento,
                              const Variant& NumeroDiProtocollo);

    // The causals' operativity is cached per connection for the posting; the causal
    // window calls this after it saves.
    static void AggiornaCacheCausali(const db::ConnectionPtr& cn);

private:
    void Movimenta(const QString& causale, const QString& conto, const QString& ind, const QString& codCliFor,
                   const QString& dareAvere, Currency importo, const QString& operativita);
    QString OperativitaCausale(const QString& causale);
    void Avvisa(const QString& testo, const QString& titolo, bool beep);
};

} // namespace ravo
