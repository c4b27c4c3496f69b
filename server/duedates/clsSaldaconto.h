// clsSaldaconto: the open items of customers and suppliers (due dates not wholly
// paid) and the closing of a due date by a payment. Its members run inside the
// caller's transaction and show nothing: their messages go to the caller's
// AvvisiDifferiti, to be shown after the commit or rollback.
#pragma once
#include "core/AvvisiDifferiti.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"

namespace ravo {

class clsScadenze;

class clsSaldaconto {
public:
    db::ConnectionPtr cn;

    // The open items matching the filters (an empty value or a bound that is no
    // date filters nothing), by due date, streamed forward-only into T; True when
    // there is one. tipo "C" and "F" become "CL" and "FO", in the caller's variable too.
    bool LocalizzaScadenzeSaldaconto(db::Recordset& T, Variant& tipo, const Variant& Codice_Cliente,
                                     const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                     const Variant& Data_Scadenza_Iniziale, const Variant& Data_Scadenza_Finale,
                                     const Variant& NumeroDocumento, const Variant& Serie,
                                     const Variant& DataDocumento);

    // Records a payment on a due date: a new payment row (the next number of the
    // due date, only inserted) and the paid amount raised by the payment
    // (IncrementaPagato) or set to it. False with a warning when the due date does
    // not exist or the row cannot be written; then nothing is changed. Database
    // errors reach the caller, whose transaction they spoil.
    bool ChiudiScadenza(qint32 Numero_progressivo, const Currency& Importo_Pagato, const Variant& numeroRegistrazione,
                        const Variant& DataRegistrazione, const Variant& Descrizione_Pagamento, bool IncrementaPagato,
                        clsScadenze& objScadenze, const Variant& clientID, qint32 hWnd, AvvisiDifferiti& avvisi);
};

} // namespace ravo
