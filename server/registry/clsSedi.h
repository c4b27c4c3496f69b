// clsSedi: the branch sites of customers ("C") and suppliers ("F") in
// [Destinazioni], keyed by [Tipo clifor], [Codice anagrafico] and [Codice
// destinazione]; the navigation steps through the customers and suppliers that
// have sites, in the order of their index (the code with zeros on the left to six
// characters, then the type: 000041F).
//
// Every member works inside a caller's transaction on both kinds; the class opens
// none. The sites' window replaces the sites of one owner in one transaction:
// CancellaTuttiRecords, then SalvaRecord for each row of its grid.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

// The values of SalvaRecord, in its order; stored as given. Tipo_record is "S" (a
// documents' delivery address) or "D" (another destination).
struct SediDati {
    Variant Codice_anagrafico, Tipo_clifor, Codice_destinazione, Tipo_record, Descrizione_destinazione, Indirizzo,
        Località, Cap, Provincia, Telefono, Fax, Codice_Nazione, Partita_IVA, Codice_Fiscale, Codice_EDI;
};

class clsSedi {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& Tipo_clifor, const Variant& Codice_anagrafico,
                         const Variant& Codice_destinazione, const Variant& clientID, qint32 hWnd);
    // Every site of the owner, by site code; only the first is stamped.
    bool LocalizzaTuttiRecords(db::Recordset& T, const Variant& Tipo_clifor, const Variant& Codice_anagrafico,
                               const Variant& clientID, qint32 hWnd);
    // Always asks when an existing site bears another window's stamp.
    bool SalvaRecord(const SediDati& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // True when a row was deleted.
    bool CancellaRecord(const Variant& Codice_anagrafico, const Variant& Tipo_clifor,
                        const Variant& Codice_destinazione);
    bool CancellaTuttiRecords(const Variant& Codice_anagrafico, const Variant& Tipo_clifor);
    // The next or previous owner with sites; a code blank after trimming gives the
    // last (next) or the first (previous). Both arguments receive the owner found and
    // stay as they were when there is none. An unpadded code ("5") counts as padded.
    bool RecordSuccessivo(Variant& Tipo_clifor, Variant& Codice_anagrafico);
    bool RecordPrecedente(Variant& Tipo_clifor, Variant& Codice_anagrafico);
    // The site's description ("" for Null); a missing site with a non-empty site code
    // gives "" with the warning (with Cancel, title "Sedi") and the highlight.
    Variant GetDescrizione(const Variant& Tipo_clifor, const Variant& Codice_anagrafico,
                           const Variant& Codice_destinazione, bool* Cancel = nullptr,
                           modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    bool ExistsSedi(const Variant& Tipo_clifor, const Variant& Codice_anagrafico);
    // Descrizione_destinazione, when given, receives the description ("" for Null or
    // no row).
    bool ExistCodice(const Variant& Tipo_clifor, const Variant& Codice_anagrafico, const Variant& Codice_destinazione,
                     Variant* Descrizione_destinazione = nullptr);
    // The lowest site code (text order) of that kind of the owner; "" when none.
    Variant GetPrimaDestinazione(const Variant& Tipo_clifor, const Variant& Codice_anagrafico,
                                 const Variant& Tipo_record);
};

} // namespace ravo
