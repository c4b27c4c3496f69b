// clsDatiFatture: the data of the invoice-data communication. For one kind, year
// and period it keeps one header per document ([DatiFattureTestate]) and the
// document's VAT rows ([DatiFattureRighe]), extracted from the journal through the
// staging table [DatiFatture]; it serves the extraction, the management grid and
// its editor, and the walk of the file generator, and finds counterparts that share
// a VAT number or a tax code. Counterpart, VAT-code and country data are read live
// from their archives, never copied.
//
// Every member runs on cn, inside the caller's transaction when one is open. Kind,
// year and period are whole numbers; anything else selects nothing. The extraction
// is all or nothing and first takes the period's lock, so a second workstation
// extracting the same period waits for the first instead of mixing their rows.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QString>
#include <optional>

namespace ravo {

// The columns of a header that SalvaRecord writes, in the order they are written.
struct DatiFatturaTestata {
    Variant tipo, anno, periodo, numeroRegistrazione, DataRegistrazione, DataDocumento, SerieDocumento,
        NumeroDocumento, NumeroDiProtocollo, TipoRigaIvaNormale, indicatoreCliFor, codiceCliFor, RagioneSociale,
        codiceCausale, DescrizioneCausale, TipoRegistroIva, NumRegistroIva, noteRegistrazione, numeroDocumentoEsteso,
        TipoDocumento, RettificaIDFile, RettificaPosizione;
};

class clsDatiFatture {
public:
    db::ConnectionPtr cn;

    // The headers of the kind, year and period with their counterparts' data and
    // their rows' sums (32 columns, by ID).
    bool LocalizzaTuttiRecord(db::Recordset& T, const Variant& tipo, const Variant& anno, const Variant& periodo);
    // ID -1 (or any ID not stored) inserts a header: a registration number the
    // period already holds raises the duplicate-key error (3022), nothing written.
    // Any other ID replaces every column of that header. NuovoID is the header's ID.
    // Cancel and NoPrompt have no effect.
    bool SalvaRecord(const Variant& ID, const DatiFatturaTestata& valori, qint32& NuovoID, const Variant& clientID,
                     qint32 hWnd, bool& Cancel, bool NoPrompt = false);
    // Appends one VAT row (never replaces one).
    bool SalvaRecordRighe(const Variant& tipo, const Variant& anno, const Variant& periodo,
                          const Variant& numeroRegistrazione, const Variant& NumRigaAVideo, const Variant& CodiceIva,
                          const Variant& Imponib, const Variant& imposta);
    // The headers deleted (0 or 1); the rows stay.
    double CancellaRecord(const Variant& ID);
    // Adds "2017" ... "2022".
    void InitAnni(modRavoServer::Lista& cmbAnno);
    // Adds the 18 periods in their order.
    void InitPeriodi(modRavoServer::Lista& cmbPeriodo);
    // First and last day of the period; both untouched for a period outside 0-17 or
    // a year that is not a whole number.
    void GetRangeDate(const Variant& anno, const Variant& periodo, QDate& daData, QDate& aData);
    // Replaces the kind's, year's and period's data by the journal's: the journal
    // VAT lines copied (0 when none). One transaction (a savepoint inside the
    // caller's), so a failure leaves the period as it was.
    qint32 EstraiDatiFattureDaPrimaNota(const Variant& tipo, const Variant& anno, const Variant& periodo,
                                        modRavoServer::BarraStato& objForm);
    // Whether the period has staged lines, that is was extracted.
    bool ExistsDatiAnnoPeriodo(const Variant& tipo, const Variant& anno, const Variant& periodo);
    // The counterparts of one side, of the summary documents alone or of the others.
    bool LocalizzaRiepilogoCliForFatture(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                         const Variant& indicatoreCliFor, bool documentiRiepilogativi);
    // A counterpart's headers (22 columns), by series and number.
    bool LocalizzaDatiFattureTestateCliFor(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                           const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                           bool documentiRiepilogativi);
    bool ExistsDocumentiRiepilogativi(const Variant& anno, const Variant& periodo, const Variant& indicatoreCliFor);
    // True when the document's rows sum to zero taxable and zero VAT (no rows too).
    bool IsRegistrazioneImponibileImpostaZero(const Variant& anno, const Variant& periodo,
                                              const Variant& numeroRegistrazione);
    // The document's rows with their VAT code's rate, nature and chargeability.
    bool LocalizzaDatiFattureRighe(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                   const Variant& numeroRegistrazione);
    // True when a row went.
    bool CancellaRecordRighe(const Variant& anno, const Variant& periodo, const Variant& numeroRegistrazione);
    bool ExistsRegistrazione(const Variant& anno, const Variant& periodo, const Variant& numeroRegistrazione);
    // The highest registration number of the period ("" when none): + 1 is only a
    // proposal, the unique index decides.
    QString GetMaxNumeroRegistrazione(const Variant& anno, const Variant& periodo);
    // Rebuilds the workstation's rows of the duplicate check from the period's
    // headers, all or nothing.
    void MakeElaborazioneCliForDoppi(const Variant& clientName, const Variant& tipo, const Variant& anno,
                                     const Variant& periodo);
    // The VAT numbers (tax codes) that several counterparts of one side share:
    // side, code and name of one of them, the value and NRec.
    bool LocalizzaCliForPartitaIVADoppia(db::Recordset& T, const Variant& clientName, const QString& indicatoreCliFor);
    bool LocalizzaCliForCodiceFiscaleDoppio(db::Recordset& T, const Variant& clientName,
                                            const QString& indicatoreCliFor);
    // Every counterpart of one side that carries that value of `colonna` ("PartitaIVA" or
    // "CodiceFiscale") in the workstation's rows: "code name", by code.
    QStringList SoggettiDoppi(const Variant& clientName, const QString& indicatoreCliFor, const char* colonna,
                              const QString& valore);

    // The rows of every document of a side, by registration and line: registration,
    // line, VAT code, rate, taxable, VAT, nature position, split-payment flag. The
    // file reads a period's rows in one pass instead of one query per document.
    // Forward-only.
    bool LocalizzaDatiFattureRigheCliFor(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                         const Variant& indicatoreCliFor, bool documentiRiepilogativi);

    // The headers of every counterpart of a side, by code, series and number, with
    // the columns the file writes: code, registration, registration and document
    // dates, series, number, extended number, kind. Forward-only.
    bool LocalizzaDatiFattureTestateLato(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                         const Variant& indicatoreCliFor, bool documentiRiepilogativi);

    // The work table of the duplicate check: a temporary table of the connection.
    static const QString TabellaDoppi;
    // The nature of a VAT code's position as the file writes it: "N1" ... "N7", a
    // sub-code as its parent ("N3.2" as "N3"); "" for 0, nothing past the list.
    static std::optional<QString> CodiceNatura(qint32 posizione);
    // The text of that nature ("N3 - non imponibili" for N3 and its sub-codes); ""
    // for 0 and past the list.
    static QString TestoNatura(qint32 posizione);
    // A kind, year, period as a whole number; nothing for anything else.
    static std::optional<qint32> Intero(const Variant& v);

private:
    bool Doppi(db::Recordset& T, const Variant& clientName, const QString& indicatoreCliFor, const char* colonna);
    void BloccaPeriodo(qint32 anno, qint32 periodo);
};

} // namespace ravo
