// clsTrascodifiche: for one customer or supplier and one kind of archive, the
// internal code that stands for a code the counterpart uses ([Trascodifiche]).
// Kind 0 maps the codes of e-invoice lines to sub-accounts of the chart.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsTrascodifiche {
public:
    db::ConnectionPtr cn;

    // Every mapping of the counterpart and kind, ordered by external code; no stamp.
    bool LocalizzaTuttiRecord(db::Recordset& T, const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                              const Variant& TipoArchivio);
    // One mapping into T, stamped for the caller at once.
    bool LocalizzaRecord(db::Recordset& T, const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                         const Variant& TipoArchivio, const Variant& CodiceEsterno, const Variant& clientID,
                         qint32 hWnd);
    // Adds the mapping or replaces its internal code. A row stamped by another
    // window is reported changed unless NoPrompt (False, Cancel True, nothing
    // written or asked). SoloInserimento: only an insertion (a row stored meanwhile raises
    // the duplicate-key error).
    bool SalvaRecord(const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                     const Variant& TipoArchivio, const Variant& CodiceEsterno, const Variant& CodiceInterno,
                     const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt = false,
                     bool SoloInserimento = false);
    // Both True once the delete ran, whether or not a row matched.
    bool CancellaRecord(const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                        const Variant& TipoArchivio, const Variant& CodiceEsterno);
    bool CancellaTuttiRecord(const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                             const Variant& TipoArchivio);
    // The internal code, trimmed; "" when there is no mapping.
    QString GetCodiceInterno(const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                             const Variant& TipoArchivio, const Variant& CodiceEsterno);
    bool ExistsTrascodifica(const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                            const Variant& TipoArchivio, const Variant& CodiceEsterno);
    // Adds "Piano dei conti" (kind 0) to the list, without clearing it; always False.
    bool LoadTipoTrascodificheInCombo(modRavoServer::Lista& Combo);
    // Deletes every mapping; False, without a message, on any failure.
    bool AzzeraTrascodifiche();
};

} // namespace ravo
