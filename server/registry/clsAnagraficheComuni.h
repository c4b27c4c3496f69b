// clsAnagraficheComuni: the common registry of subjects [Anagrafiche Comuni], keyed
// by [Codice Anagrafico]: people and firms with the registry block of the agents.
// Every member works inside a caller's transaction on both kinds; the class opens none.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "registry/Soggetti.h"
#include "runtime/Variant.h"

namespace ravo {

// The block of SalvaRecord: the code, then the registry block.
struct ComuniDatiAnagrafici : DatiAnagraficiSoggetto {
    Variant Codice_anagrafico;
};

class clsAnagraficheComuni {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& Codice_anagrafico, const Variant& clientID, qint32 hWnd);
    // Always asks when the row bears another window's stamp. Without the company key
    // here, Password Web keeps its stored value.
    bool SalvaRecord(const ComuniDatiAnagrafici& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // True when a row was deleted.
    bool CancellaRecord(const Variant& Codice_anagrafico);
    bool RecordSuccessivo(Variant& Codice_anagrafico);
    bool RecordPrecedente(Variant& Codice_anagrafico);
    // The highest code as "000000" ("000000" on an empty table); an error is shown
    // and gives Empty.
    Variant GetMaxCodice();
    // The town; "" for Null and for a missing code, without a message.
    Variant GetLocalitàCodice(const Variant& Codice_anagrafico);
    // The name lines ("" for Null); a missing, non-empty code gives "" with the
    // warning (with Cancel, title "Anagrafiche Comuni") and the highlight.
    Variant GetRagioneSocialeCodice(const Variant& Codice_anagrafico, bool* Cancel = nullptr,
                                    modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    Variant GetRagioneSociale2Codice(const Variant& Codice_anagrafico, bool* Cancel = nullptr,
                                     modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // Ragione_Sociale, when given, receives the name ("" for Null or no row).
    bool ExistCodice(const Variant& Codice_anagrafico, Variant* Ragione_Sociale = nullptr);
};

} // namespace ravo
