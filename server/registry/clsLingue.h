// clsLingue: the languages of customers and suppliers [Lingue]; a code whose value
// is 0 is Italian.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsLingue {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& codice, const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const Variant& codice, const Variant& Descrizione, const Variant& Note_1, const Variant& Note_2,
                     const Variant& clientID, qint32 hWnd, bool& Cancel);
    // True whenever the statement ran, also when no row matched.
    bool CancellaRecord(const Variant& codice);
    bool RecordSuccessivo(Variant& codice);
    bool RecordPrecedente(Variant& codice);
    // "Italiano" for a code whose value is 0 and for a code without row (with the
    // unknown-code warning when the code is not empty); else the stored description.
    Variant GetDescrizione(const Variant& codice, bool* Cancel = nullptr,
                           modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    bool ExistCodice(const Variant& codice, Variant* Descrizione = nullptr);
};

} // namespace ravo
