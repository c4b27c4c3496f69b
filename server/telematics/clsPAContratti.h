// clsPAContratti: the public-administration contracts, purchase orders and
// agreements ([PA Contratti]) with the codes (job order, CUP, CIG) that the
// e-invoices to a public administration carry.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsPAContratti {
public:
    db::ConnectionPtr cn;

    // The row into T, stamped for the caller at once.
    bool LocalizzaRecord(db::Recordset& T, const Variant& Codice_Contratto, const Variant& clientID, qint32 hWnd);
    // Adds the contract or replaces its columns; a row stamped by another window is
    // always reported changed (False, Cancel True, nothing written or asked).
    // data: a date or text the runtime reads as one; anything else stores Null.
    // SoloInserimento: the code had no row when the caller loaded it, so the row is
    // only inserted; one stored meanwhile raises the duplicate-key error.
    bool SalvaRecord(const Variant& Codice_Contratto, const Variant& Descrizione_Contratto, const Variant& IndTipo,
                     const Variant& IndStato, const Variant& Numero, const Variant& data, const Variant& Commessa,
                     const Variant& CUP, const Variant& CIG, const Variant& Note, const Variant& clientID,
                     qint32 hWnd, bool& Cancel, bool SoloInserimento = false);
    // True when a row was deleted.
    bool CancellaRecord(const Variant& Codice_Contratto);
    bool RecordSuccessivo(Variant& Codice_Contratto);
    bool RecordPrecedente(Variant& Codice_Contratto);
    Variant GetDescrizioneContratto(const Variant& Codice_Contratto, bool* Cancel = nullptr,
                                    modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    bool ExistCodiceContratto(const Variant& Codice_Contratto);
};

} // namespace ravo
