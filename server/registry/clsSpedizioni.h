// clsSpedizioni: the four shipping lists of [Spedizioni], told apart by the record
// type: "A" appearance of the goods, "C" reason for the transport, "M" means of
// transport, "P" carriage terms.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsSpedizioni {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& IndTipoRecord, const Variant& codice,
                         const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const Variant& IndTipoRecord, const Variant& codice, const Variant& Descrizione,
                     const Variant& Mezzo_di_trasporto, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // True whenever the statement ran, also when no row matched.
    bool CancellaRecord(const Variant& IndTipoRecord, const Variant& codice);
    // One sequence over the four lists, in the text order of type followed by code;
    // both arguments receive the row found. An empty code (whatever the type) gives
    // the last row (next) or the first (previous).
    bool RecordSuccessivo(Variant& IndTipoRecord, Variant& codice);
    bool RecordPrecedente(Variant& IndTipoRecord, Variant& codice);
    bool ExistCodice(const Variant& IndTipoRecord, const Variant& codice, Variant* Descrizione = nullptr);
    Variant GetDescrizione(const Variant& IndTipoRecord, const Variant& codice, bool* Cancel = nullptr,
                           modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // Who carries the goods (0 seller, 1 buyer, 2 carrier); 0 for Null or no row.
    qint16 GetFlagMezzo(const Variant& IndTipoRecord, const Variant& codice);
};

} // namespace ravo
