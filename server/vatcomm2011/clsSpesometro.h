// clsSpesometro: the annual communication of VAT operations in the 2011-2012
// format. A year's customer and supplier VAT lines are copied from the journal
// into [Spesometro] and summed per document into [Spesometro riepilogato], which
// the caller reviews; manual operations without an invoice live in
// [Spesometro no PIVA]. One selection per record kind feeds the file and the draft.
//
// Every statement runs on cn (modRavoServer::cnGlobale is the same object),
// inside the caller's transaction when one is open. The extraction is all or
// nothing and takes the year's lock first, so two workstations extracting one
// year follow one another (the second waits, error 70 past the time-out).
// Selections that ask for no order return rows by ID, so a file is reproducible.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QString>
#include <optional>

namespace ravo {

class FonteDatiFiscali;

class clsSpesometro {
public:
    db::ConnectionPtr cn;

    // Inclusion indicator and payment mode on a counterpart's invoice rows of the
    // year, where either differs; the rows changed.
    qint32 ForzaFattureCliente(const Variant& anno, const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                               const Variant& IndSpesometro, const Variant& ModalitaPagamento);
    // Rebuilds the year from the journal; the summarised rows written. A year that
    // is no whole number raises before anything is deleted.
    qint32 EstraiDatiSpesometroDaPrimaNota(const Variant& anno);
    // The year's rows for review; indiceFiltro 1 applies 3,000, 2 applies 25,000,
    // anything else no threshold.
    bool LocalizzaRecordGestioneSpesometro(db::Recordset& T, const Variant& anno, qint16 indiceFiltro);
    bool LocalizzaRecordTotaliFatture(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordGestioneSpesometroNoPIVA(db::Recordset& T, const Variant& anno);
    // Adds (ID empty, 0 or gone) or updates a row; its ID in NuovoID. True.
    bool SalvaRecord(const Variant& ID, const Variant& anno, const Variant& IndSoggettoSpesometro,
                     const Variant& indicatoreCliFor, const Variant& codiceCliFor, const Variant& RagioneSociale,
                     const Variant& imponibile, const Variant& imposta, const Variant& IndSpesometro,
                     const Variant& DataDocumento, const Variant& SerieDocumento, const Variant& NumeroDocumento,
                     const Variant& ModalitaPagamento, const Variant& tipologiaOperazione, const Variant& TipologiaNV,
                     const Variant& DataFattRifNV, const Variant& SerieFattRifNV, const Variant& NumeroFattRifNV,
                     const Variant& TipoVariazioneImponibileNV, const Variant& TipoVariazioneImpostaNV,
                     qint32& NuovoID, const Variant& clientID, qint32 hWnd, bool& Cancel);
    bool SalvaRecordNoPIVA(const Variant& ID, const Variant& anno, const Variant& indicatoreCliFor,
                           const Variant& codiceCliFor, const Variant& RagioneSociale, const Variant& DataOperazione,
                           const Variant& ModalitaPagamento, const Variant& ImportoDovuto, qint32& NuovoID,
                           const Variant& clientID, qint32 hWnd, bool& Cancel);
    bool ExistDatiAnno(const Variant& anno);
    qint32 GetNumeroRecordNoteVariazioneAnnoCorrente(const Variant& anno);
    double CancellaRecord(const Variant& ID);
    // ---- One selection per record kind, in the order of the file ----
    bool LocalizzaRecordSpesometroRecordDettaglioNOPIVA1(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordSpesometroRecordDettaglioNOPIVAFattureAPrivati(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordSpesometroRecordDettaglioPIVAClientiResidenti(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordSpesometroRecordDettaglioPIVAFornitoriResidenti(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordSpesometroRecordDettaglioNRClienti(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordSpesometroRecordDettaglioNRFornitori(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordSpesometroRecordNoteVARPIVAClienti(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordSpesometroRecordNoteVARPIVAFornitori(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordSpesometroRecordNoteVarNRClienti(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordSpesometroRecordNoteVarNRFornitori(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordNoteVariazioneAnnoCorrente(db::Recordset& T, const Variant& anno);
    // Adds a note's amounts to its invoice's row (the lowest ID of the matching
    // ones) in one statement; False when no row matches. Nothing marks the note
    // as folded: a second call adds it again.
    bool AccorpaNotaVariazioneInFattura(const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                        const Variant& DataDocumento, qint32 NumeroDocumento,
                                        const Variant& SerieDocumento, double imponibile, double imposta,
                                        const Variant& clientID, qint32 hWnd, bool& Cancel);
    // Writes the year's file of supply "ART21": header, records 1 to 5 of the ten
    // selections, trailer. A value the file cannot hold whole (an amount outside
    // 0 to 999,999,999, a longer code or number, a character outside Windows-1252)
    // or an operation no record takes raises an error naming record, field and
    // counterpart; then, as after any failure, no file is written and an older one
    // stays as it was. A file written without the year's unclassified notes ends
    // with a box naming each. True.
    bool MakeFileTelematicoSpesometro(const QString& nomeFile, qint16 Tipologia_di_invio,
                                      const Variant& Protocollo_telematico_da_sostituire_o_annullare,
                                      const Variant& Protocollo_documento, const Variant& CodiceFiscaleContrib,
                                      const Variant& PartitaIVAContri, qint16 tipo_contribuente, const Variant& Cognome,
                                      const Variant& Nome, const Variant& Sesso, const Variant& DataNascita,
                                      const Variant& ComuneNascita, const Variant& ProvinciaNascita,
                                      const Variant& Denominazione, const Variant& ComuneSedeLegale,
                                      const Variant& ProvinciaSedeLegale, const Variant& AnnoRiferimento,
                                      const Variant& Comunicazioni_dati_di_societa_incorporata,
                                      const Variant& ProgrInvioTelem, const Variant& NumTotInviiTelem,
                                      const Variant& CodFiscIntermediario, const Variant& NumIscrizioneCaf,
                                      const Variant& ImpTrasmetViaTelemComun, const Variant& DataImpegno);
    // The draft of what the file carries: the header data, one section per record
    // kind and direction with its rows, the totals, in pages of avar_RighePagina
    // lines (at least 12). True when nomeFile holds the whole print; after a failure
    // it is as it was and no work file is left.
    bool MakeStampaBrogliaccioSpesometro(
        FonteDatiFiscali& objAnagraficaAzienda, const Variant& avar_RighePagina, const Variant& AzRagSoc,
        const Variant& AzParIva, const QString& nomeFile, const Variant& IndiceTipoContribuente,
        const Variant& TipoContribuente, const Variant& CodiceFiscaleContrib, const Variant& PartitaIVAContri,
        const Variant& Cognome, const Variant& Nome, const Variant& Sesso, const Variant& DataNascita,
        const Variant& ComuneNascita, const Variant& ProvinciaNascita, const Variant& Denominazione,
        const Variant& ComuneSedeLegale, const Variant& ProvinciaSedeLegale, const Variant& CodiceFiscaleSogg,
        const Variant& AnnoRiferimento, const Variant& ProgrInvioTelem, const Variant& NumTotInviiTelem,
        const Variant& CodFiscIntermediario, const Variant& NumIscrizioneCaf, const Variant& ImpTrasmetViaTelemComun,
        const Variant& DataImpegno);
    // ---- Positional formatters: a Null reads as an empty text ----
    Variant FormatNU(const Variant& stringa, const Variant& Lunghezza);
    Variant FormatAN(const Variant& stringa, const Variant& Lunghezza);
    Variant FormatCF(const Variant& stringa);
    // Eleven digits zero-filled for a number, else the text upper-cased.
    Variant FormatPI(const Variant& stringa);
    // ddmmyyyy; "00000000" for no date, eight blanks for an empty one when asked.
    Variant FormatDT(const Variant& stringa, bool stringaVuotaSeNull = false);
    Variant FormatPR(const Variant& stringa, const Variant& Lunghezza);
    // Adds "2010", "2011" and "2012", as they are (no clearing).
    void InitAnni(modRavoServer::Lista& cmbAnno);
    qint32 ForzaTipoOperazioneSpesometroZeroSeNull();
    QString GetDesModalitaPagamento(const Variant& ModalitaPagamento);
    QString GetDesTipologiaOperazione(const Variant& tipologiaOperazione);

    // The year's threshold of an invoice row: 25,000 in 2010, 3,000 otherwise.
    static qint32 Soglia(qint32 anno) { return anno == 2010 ? 25000 : 3000; }
    // An amount in whole units, nearest and halves away from zero, from its stored
    // value: what the file carries and the draft prints (Null is 0).
    static qint64 ImportoIntero(const Variant& importo);
    // The statement of the record-2 selection of one side, the year's threshold
    // written in and the year its one parameter: the benchmark sends the very same
    // text straight to each engine.
    static QString SqlRecord2(bool clienti, const Variant& anno);
    // The rows of the year the file would leave out unsaid because no record takes
    // their counterpart: a country and subject kind that disagree (a resident
    // country with a non-resident kind, or the other way round), no registry, no
    // country, a country the table lacks or one without an area. Each as "cliente
    // CODE NAME, documento N: reason", in ID order; empty when there is none.
    QStringList SoggettiSenzaRecord(const Variant& anno);
    // The year's variation notes whose kind is not set (TipologiaNV 1) and that are
    // not kept out: no record takes them until they are classified. Each as
    // "cliente CODE NAME, nota N/S del dd/mm/yyyy (imponibile ..., imposta ...)",
    // in ID order.
    QStringList NoteNonClassificate(const Variant& anno);
    // The threshold of a manual operation without an invoice, any year.
    static constexpr qint32 kSogliaNoPIVA = 3600;
    // The texts the last file cut to their fields: subject, field and the part left out.
    QStringList Avvisi;

private:
    bool Seleziona(db::Recordset& T, const QString& sql, const Variant& anno);
};

} // namespace ravo
