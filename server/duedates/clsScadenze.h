// clsScadenze: the due-date archive. So far the payments of a due date, kept as
// rows of [Scadenziario Pagamenti] keyed by the due date's [Numero Progressivo]
// and the payment's [Riga]; the paid amount of the due date ([Scadenziario].[Importo
// Pagato]) follows them only when a caller realigns it.
//
// Every member works inside a caller's transaction on both kinds and shows no
// message; database errors reach the caller (EliminaPagamentiEffetto excepted).
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

// The values of SalvaRecordPagamento, in its order.
struct PagamentoDati {
    Variant Numero_progressivo, Riga, Importo_Pagato, Data_pagamento, Descrizione_Pagamento, numeroRegistrazione,
        DataRegistrazione, tipo, Codice_Cliente, Numero_Documento, Serie, Data_Documento, Codice_valuta, Cambio,
        Importo_Documento;
};

class clsScadenze {
public:
    db::ConnectionPtr cn;

    // ---- Payments ----
    // Adds or updates one payment row. An existing row bearing another window's
    // stamp asks the ownership question: a refusal gives False with Cancel True.
    // NuovoPagamento: the row is numbered by the caller (GetMaxRigaPagamento + 1), a
    // proposal: it is only inserted, and a number taken meanwhile raises the
    // duplicate-key error (3022) for the caller to take the next one.
    bool SalvaRecordPagamento(const PagamentoDati& valori, const Variant& clientID, qint32 hWnd, bool& Cancel,
                              bool NuovoPagamento = false);
    bool CancellaTuttiRecordsPagamento(const Variant& Numero_progressivo);
    bool CancellaRecordPagamenti(const Variant& Numero_progressivo, const Variant& Riga);
    // The payment rows of a due date (or of a registration) by due date and row,
    // each stamped with the caller's pair; False when there is none.
    bool LocalizzaRecordPagamenti(db::Recordset& T, const Variant& Numero_progressivo, const Variant& clientID,
                                  qint32 hWnd);
    bool LocalizzaRecordPagamentiRegistrazione(db::Recordset& T, const Variant& numeroRegistrazione,
                                               const Variant& clientID, qint32 hWnd);
    // The highest row of the due date; 0 without payments.
    qint32 GetMaxRigaPagamento(const Variant& Numero_progressivo);
    qint32 GetMaxRigaScadenzePagamenti(qint32 Numero_progressivo) { return GetMaxRigaPagamento(Variant(Numero_progressivo)); }
    // The sum paid on the due date; 0 without payments, and for key 0 without reading.
    double GetImportoPagatoNumeroProgressivo(const Variant& Numero_progressivo);
    // [Importo Pagato] of the due date set to the sum of its payment rows; False when
    // no due date has that number.
    bool RiallineaImportoPagatoScadenza(Variant Numero_progressivo);
    // Deletes the payments recorded by a registration; recordsAffected receives how
    // many. The paid amounts of their due dates are not realigned here.
    bool CancellaRecordPagamentiRegistrazione(const Variant& numeroRegistrazione, qint32& recordsAffected);
    bool ExistsPagamentiRegistrazione(const Variant& numeroRegistrazione);
    // NumeroRecords (when given) receives the count of the due date's payments.
    bool EffettoCollegatoAScadenzarioPagamenti(qint32 Numero_progressivo, qint32* NumeroRecords = nullptr);
    // Deletes the due date's payments; False on any database error (count unchanged).
    bool EliminaPagamentiEffetto(qint32 Numero_progressivo, qint32& recordsAffected);
    bool AzzeraScadenzePagamenti();
    // Rewrites the document data on the due date's payments in a transaction of its
    // own (the caller holds none); the rows changed.
    qint32 UpdateEstremiDocPagamenti(const Variant& Numero_progressivo, const Variant& Numero_Documento,
                                     const Variant& Serie, const Variant& Data_Documento);
};

} // namespace ravo
