// clsCausaliCespiti: the fixed-asset movement causals ([Causali Cespiti]), each
// tied to one movement kind (assets/TipiMovimentazione.h).
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsCausaliCespiti {
public:
    db::ConnectionPtr cn;

    // [Codice], [Descrizione] and the kind's name as [DesTipoMovimentazione] ("" for
    // a kind outside 0 to 14), by code.
    bool LocalizzaTuttiRecord(db::Recordset& T);
    bool LocalizzaRecord(db::Recordset& T, const Variant& codice, const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const Variant& codice, const Variant& Descrizione, const Variant& TipoMovimentazione,
                     const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt = false);
    // False, deleting nothing, while a movement header names the causal (its
    // movements would otherwise drop out of every balance); else True, whether or
    // not a row was there.
    bool CancellaRecord(const Variant& codice);
    // Whether a movement header names the causal.
    bool CausaleUtilizzata(const Variant& codice);
    bool RecordSuccessivo(Variant& codice);
    bool RecordPrecedente(Variant& codice);
    // The trimmed description, or "": for a non-empty code that is not stored,
    // warns "Codice inesistente." when Cancel is given and highlights the control
    // when one is given.
    Variant GetDescrizione(const Variant& codice, bool* Cancel = nullptr,
                           modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // Row: the trimmed description and the stored kind ("" for Null), True. No row:
    // "" and 0, False.
    bool GetParametriCausale(const Variant& codice, Variant& Descrizione, Variant& TipoMovimentazione);
    bool ExistCausaleCespiti(const Variant& codice);
    bool LoadCausaliInCombo(modRavoServer::Lista& Combo);
    bool AzzeraCausaliCespiti();
    // 0 ("Nessuna") for a missing causal or a Null kind.
    qint16 GetTipoMovimentazione(const Variant& codice);
};

} // namespace ravo
