// clsZone: the sales zones and their sub-zones, in the one table [Zone Sottozone].
// The zone's own row has the sub-zone code "   " (or '' or Null): sub-zone codes
// are compared with trailing blanks ignored, so "" and "   " name that row.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsZone {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& Codice_Zona, const Variant& Codice_Sottozona,
                         const Variant& clientID, qint32 hWnd);
    // The zone's sub-zones, read-only, in code order (never the zone row).
    bool LocalizzaRecordSottozone(db::Recordset& T, const Variant& Codice_Zona);
    // NoPrompt: the window's save routine checked the stamp in the transaction in
    // which it replaces the zone row and its sub-zones; without it another window's
    // stamp is reported changed (False, Cancel True).
    bool SalvaRecord(const Variant& Codice_Zona, const Variant& Codice_Sottozona, const Variant& Descrizione,
                     const Variant& Note_1, const Variant& Note_2, const Variant& Libero_1, const Variant& Libero_2,
                     const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt = false);
    // The zone row and all its sub-zones; True.
    bool CancellaRecord(const Variant& Codice_Zona);
    // The sub-zones only; the zone row stays. True.
    bool CancellaRecordSottozone(const Variant& Codice_Zona);
    // Over zone rows only.
    bool RecordSuccessivo(Variant& Codice_Zona);
    bool RecordPrecedente(Variant& Codice_Zona);
    // Warns (with Cancel) when the sub-zone code is exactly "   " and the zone code
    // is not empty, or when the sub-zone code is anything else but empty.
    Variant GetDescrizioneZona(const Variant& Codice_Zona, const Variant& Codice_Sottozona, bool* Cancel = nullptr,
                               modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // A sub-zone row only; warns as GetDescrizioneZona.
    Variant GetDescrizioneSottozona(const Variant& Codice_Zona, const Variant& Codice_Sottozona,
                                    bool* Cancel = nullptr,
                                    modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    bool ExistCodice(const Variant& Codice_Zona, const Variant& Codice_Sottozona, Variant* Descrizione = nullptr);
};

} // namespace ravo
