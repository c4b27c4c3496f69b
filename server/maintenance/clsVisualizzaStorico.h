// clsVisualizzaStorico: the ledger card of a sub-account, or of one customer or
// supplier on it, over the journal history between two competence dates, written
// into the history inquiry window through the ledger view's window interface: one
// grid row of 19 cells per history line with its running balance (no opening
// balance: it starts at zero), then the four totals boxes.
#pragma once
#include "db/Connection.h"
#include "ledger/clsVisualizzaMastrini.h"
#include "runtime/Variant.h"

namespace ravo {

class clsVisualizzaStorico {
public:
    db::ConnectionPtr cn;
    // Set by the window's stop tool; a load checks it every 30 rows. Never reset here.
    bool Break = false;

    // Rows from grid index 1 on (the window has left its heading row alone); the
    // boxes are written at the end, also after a stop, not after a database error.
    void VisualizzaMastriniStorico(FormVisualizzaMastrini& frm_FormAttiva, const Variant& avar_DaData,
                                   const Variant& avar_AData, const Variant& avar_Sottoconto,
                                   const Variant& avar_IndCliFor, const Variant& avar_CodCliFor);
    // txtTotaleDare, txtTotaleAvere, txtSaldo (absolute) and txtSaldoDA.
    void Aggiorna_Specchietto_Saldi(FormVisualizzaMastrini& frm_FormAttiva, const Variant& TotaleDare,
                                    const Variant& TotaleAvere, const Variant& SaldoProgressivo);

    // The lines of a card whose indicator and code are stored as asked (none Null, as
    // the window and the compaction write them): "?" for the sub-account, indicator,
    // code and the two dates.
    static QString SqlRighe();
};

} // namespace ravo
