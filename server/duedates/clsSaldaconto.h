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
#include <optional>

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
    // The due date is locked first (the server kind's row lock; the file kind's
    // write transaction holds it already) and read again under the lock. With
    // rifiuto given, a payment added to what is paid is refused, nothing written,
    // when it goes beyond what is left or the due date is held by an issued list:
    // rifiuto then says why, for the caller to undo its whole registration.
    bool ChiudiScadenza(qint32 Numero_progressivo, const Currency& Importo_Pagato, const Variant& numeroRegistrazione,
                        const Variant& DataRegistrazione, const Variant& Descrizione_Pagamento, bool IncrementaPagato,
                        clsScadenze& objScadenze, const Variant& clientID, qint32 hWnd, AvvisiDifferiti& avvisi,
                        QString* rifiuto = nullptr);

    // The same for a due date whose row this transaction holds (claimed by a
    // conditional update whose row count was checked), paid in whole: the payment row
    // made from the due date's row in one statement and its paid amount set, both
    // kept with Accoda (the server kind sends them with the next statement or the
    // COMMIT). When the due date is gone or has no payment number left the
    // transaction fails with what `rifiutato` raises (it must raise): the caller's
    // registration is undone with it.
    void ChiudiScadenzaPresa(qint32 Numero_progressivo, const Currency& Importo_Pagato,
                             const Variant& numeroRegistrazione, const Variant& DataRegistrazione,
                             const Variant& Descrizione_Pagamento, clsScadenze& objScadenze, const Variant& clientID,
                             qint32 hWnd, std::function<void()> rifiutato);

    // What is left to pay of a due date (due minus paid, with the due amount's
    // sign), read under the due date's lock; nullopt when it does not exist.
    std::optional<Currency> BloccaResiduo(qint32 Numero_progressivo);
    // The payment p cut to what is left r: p when it fits, r when p goes beyond, 0
    // when nothing is left or p goes the other way.
    static Currency EntroResiduo(const Currency& p, const Currency& r);

private:
    // The server kind's row lock of a read that guards a write.
    QString PerAggiornare() const;
};

} // namespace ravo
