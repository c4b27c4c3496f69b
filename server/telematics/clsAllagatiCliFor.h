// clsAllagatiCliFor: the annual lists of customers and suppliers of one year. The
// journal's VAT lines of the year's documents are copied into [Allegati CliFor]
// (one row per line, corrected by the user), totalled per subject into field-code
// pairs of [Allegati CliFor Totali], and written as the telematic file of supply
// "ECF", a draft and two control prints.
//
// Every statement runs on cn, inside the caller's transaction when one is open.
// A year that is not a whole number (an empty text, "abc") selects nothing:
// nothing is deleted or extracted and counts are 0. On the server kind the members
// that rewrite a year first take a lock of that year, so two workstations working
// on the same year follow one another (the second waits, and fails with error 70
// when the first keeps it too long) instead of mixing their rows.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace ravo {

class FonteDatiFiscali;

// The taxpayer's and the sender's data of the file and of the draft, in the order
// of the file's header.
struct DatiFileTelematico {
    Variant CodiceFiscaleContrib, PartitaIVAContri, Cognome, Nome, Sesso, DataNascita, ComuneNascita,
        ProvinciaNascita, Denominazione, ComuneSedeLegale, ProvinciaSedeLegale, CodiceFiscaleSogg, AnnoRiferimento,
        ProgrInvioTelem, NumTotInviiTelem, CodFiscIntermediario, NumIscrizioneCaf, ImpTrasmetViaTelemComun,
        DataImpegno, DatiCliFor;
};

class clsAllagatiCliFor {
public:
    db::ConnectionPtr cn;
    // The names the last file cut to their fields: field and the part left out.
    QStringList Avvisi;
    // The subjects of the last file whose VAT number another subject of the same
    // list holds: each is a record of its own, told so that the registry is checked.
    QStringList Doppi;

    // ---- Year resets: the rows deleted ----
    qint32 AzzeraDatiAllegatiAnno(const Variant& anno);
    qint32 AzzeraDatiAllegatiTotaliAnno(const Variant& anno);
    // ---- Extraction of the year's VAT lines: the rows inserted ----
    qint32 EstraiDatiAllegatiClienti(const Variant& anno);
    // With boolEscludiIvaIndetraibile the VAT is net of the code's non-deductible
    // share (a code without a percentage counts as 0 %).
    qint32 EstraiDatiAllegatiFornitori(const Variant& anno, bool boolEscludiIvaIndetraibile = false);
    // ---- Row management ----
    // The grid's 23 columns, by registration; False when the year has no row.
    bool LocalizzaRecordGestioneAllegati(db::Recordset& T, const Variant& anno);
    bool LocalizzaTuttiRecord(db::Recordset& T, const Variant& anno);
    // The user's correction of one row, stamped for the caller. An ID no longer
    // stored (another workstation extracted the year again) writes nothing: False.
    bool SalvaRecord(const Variant& ID, const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                     const Variant& RagioneSociale, const Variant& imponibile, const Variant& imposta,
                     const Variant& Tipo_allegato_clifor, const Variant& VarAnniPrec, const Variant& clientID,
                     qint32 hWnd, bool& Cancel);
    // One pair of the totals, added or replacing the year's pair of that number; a
    // value of 0 writes nothing. True.
    bool SalvaRecordTotali(const Variant& anno, const Variant& Progressivo, const Variant& indicatoreCliFor,
                           const Variant& codiceCliFor, const Variant& RagioneSociale, const Variant& CodiceFiscale,
                           const Variant& PartitaIVA, const Variant& Identificativo, const Variant& valore,
                           const Variant& clientID, qint32 hWnd, bool& Cancel);
    double CancellaRecord(const Variant& ID);
    bool ExistDatiAnno(const Variant& anno);
    // ---- Field formatters of the file and the prints ----
    // Null raises InvalidUseOfNull (94).
    Variant FormatAN(const Variant& stringa, const Variant& Lunghezza);
    Variant FormatCF(const Variant& stringa);
    Variant FormatPI(const Variant& stringa);
    Variant FormatDT(const Variant& stringa);
    Variant FormatNU(const Variant& stringa, const Variant& Lunghezza);
    Variant FormatPR(const Variant& stringa, const Variant& Lunghezza);
    Variant FormatIDCampo(const Variant& stringa);
    Variant FormatNPNonPosizionale(const Variant& stringa, const Variant& Lunghezza);
    Variant FormatNUNonPosizionale(const Variant& stringa, const Variant& Lunghezza);
    // ---- Readers of the totals, the file and the prints ----
    bool LocalizzaRecordCorpoAllegatiClienti(db::Recordset& T, const Variant& anno, bool boolVariazioneAP);
    bool LocalizzaRecordCorpoAllegatiFornitori(db::Recordset& T, const Variant& anno, bool boolVariazioneAP);
    bool LocalizzaTuttiRecordTotali(db::Recordset& T, const Variant& anno, const Variant& indicatoreCliFor);
    // ---- Totals, file, summaries ----
    // Builds the year's pairs; in a transaction of its own when the caller has none
    // open (a failure then leaves none of this run's pairs). Always Empty.
    Variant MakeAllegatiCliFor(const Variant& AnnoRiferimento, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // Writes the file of the year; a refused value or a file that cannot be written
    // raises an error naming it, and an older file of that name stays as it was.
    Variant MakeFileTelematico(const QString& nomeFile, const DatiFileTelematico& dati);
    double GetTotaliOperazioni(const Variant& anno, const Variant& Identificativo);
    // ---- Prints ----
    // The draft of what the file carries; True when nomeFile was made.
    bool MakeStampaBrogliaccioAllegati(FonteDatiFiscali& objAnagraficaAzienda, const Variant& avar_RighePagina,
                                       const Variant& AzRagSoc, const Variant& AzParIva, const QString& nomeFile,
                                       const Variant& IndiceTipoContribuente, const Variant& TipoContribuente,
                                       const DatiFileTelematico& dati);
    QString GetDesIdentificativo(const Variant& Identificativo);
    // Writes the VAT codes of the year's rows without a list kind to NomeFileAvvisi
    // after five heading lines; the number of codes.
    qint32 GetNumeroCodiciIvaNonImpostati(const Variant& anno, const QString& NomeFileAvvisi);
    qint32 GetNumeroCliFor(const Variant& anno, const Variant& indicatoreCliFor);
    Variant MakeStampaControlloProgressivi(modRavoServer::BarraStato& frm_FormAttiva,
                                           FonteDatiFiscali& objAnagraficaAzienda, const Variant& AzRagSoc,
                                           const Variant& AzParIva, const QString& nomeFile,
                                           const Variant& avar_DataStampa, const Variant& anno,
                                           const Variant& indicatoreCliFor, const Variant& avar_RighePagina);
    Variant MakeStampaControlloDoppi(modRavoServer::BarraStato& frm_FormAttiva, FonteDatiFiscali& objAnagraficaAzienda,
                                     const Variant& AzRagSoc, const Variant& AzParIva, const QString& nomeFile,
                                     const Variant& avar_DataStampa, const Variant& anno,
                                     const Variant& avar_RighePagina);
    // ---- Screens ----
    // Adds the years "2006" ... "2020" to the list, as they are (no clearing).
    void InitAnni(modRavoServer::Lista& cmbAnno);
    QString GetDesTipoAllegato(const Variant& TipoAllegato);
    // Sets the list kind 0 on every VAT code without one; the codes changed.
    qint32 ForzaTipoAllegatoZeroSeNull();

    // The year as a whole number; nothing for an empty, non-numeric or fractional value.
    static std::optional<qint32> Anno(const Variant& anno);

private:
    qint32 Estrai(qint32 anno, bool clienti, bool nettoIndetraibile);
    bool Corpo(db::Recordset& T, const Variant& anno, bool clienti, bool variazioni);
    void BloccaAnno(qint32 anno);
    void TotaliAnno(qint32 anno, const Variant& clientID, qint32 hWnd, bool& Cancel);
};

} // namespace ravo
