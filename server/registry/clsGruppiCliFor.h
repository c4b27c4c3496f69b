// clsGruppiCliFor: the groups of customers and suppliers [Gruppi cli/for].
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

// Gives keyed access to the group rows, each call going to the database through cn. The object
// remembers no current row: RecordSuccessivo and RecordPrecedente work on the code in the caller's
// variable, so the caller carries the position from one call to the next.
class clsGruppiCliFor {
public:
    // Used by every member, so it has to be assigned before the first call.
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& CodiceGruppo, const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const Variant& CodiceGruppo, const Variant& Descrizione_gruppo, const Variant& clientID,
                     qint32 hWnd, bool& Cancel);
    // True when a row was deleted.
    bool CancellaRecord(const Variant& CodiceGruppo);
    bool RecordSuccessivo(Variant& CodiceGruppo);
    bool RecordPrecedente(Variant& CodiceGruppo);
    Variant GetDescrizioneGruppo(const Variant& CodiceGruppo, bool* Cancel = nullptr,
                                 modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    bool ExistCodice(const Variant& CodiceGruppo, Variant* Descrizione_gruppo = nullptr);
};

} // namespace ravo
