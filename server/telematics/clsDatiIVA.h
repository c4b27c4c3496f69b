// clsDatiIVA: the periodic VAT settlement data ([DatiIVA], one row per year and
// month) that the VAT-settlement-data communication reports. It stores and
// returns rows only. Year, month and quarter are whole numbers; an empty one is 0.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

// The values of one month after its key, named as their columns.
struct DatiIVAPeriodo {
    Variant trimestre, Subfornitura, EventiEccezionali, TotaleOperazioniAttive, TotaleOperazioniPassive,
        IVAEsigibile, IVADetratta, IVADovuta, IVACredito, DebitoPrecedente, CreditoPeriodoPrecedente,
        CreditoAnnoPrecedente, VersamentiAutoUE, CreditiImposta, InteressiDovuti, Acconto, ImportoDaVersare,
        ImportoACredito;
};

class clsDatiIVA {
public:
    db::ConnectionPtr cn;

    // Every month of the year into T (ordered by year and month), each stamped for
    // the caller; T on the first row. False without rows (T open and empty).
    bool LocalizzaRecordPerAnno(db::Recordset& T, const Variant& anno, const Variant& clientID, qint32 hWnd);
    // The months of the year and quarter, without a stamp.
    bool LocalizzaRecordPerTrimestre(db::Recordset& T, const Variant& anno, const Variant& trimestre);
    // The month into T, stamped for the caller.
    bool LocalizzaRecord(db::Recordset& T, const Variant& anno, const Variant& Mese, const Variant& clientID,
                         qint32 hWnd);
    // The month's row into T under lock, for a save that checks its stamp and then
    // writes it in the same transaction: the server kind locks the row, the file
    // kind's transaction already holds the database. False when there is no row.
    bool BloccaRecord(db::Recordset& T, const Variant& anno, const Variant& Mese);
    // Nothing to check: always Empty.
    Variant VerificaCambiamentiAltriUtenti();
    // Adds the month or replaces every column of it but the key. A row stamped by
    // another window is reported changed unless NoPrompt: False with Cancel True
    // and nothing written or asked.
    bool SalvaRecord(const Variant& anno, const Variant& Mese, const DatiIVAPeriodo& valori, const Variant& clientID,
                     qint32 hWnd, bool& Cancel, bool NoPrompt = false);
    // The rows deleted.
    double CancellaRecord(const Variant& anno, const Variant& Mese);
    double CancellaRecordPerAnno(const Variant& anno);
};

} // namespace ravo
