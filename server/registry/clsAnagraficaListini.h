// clsAnagraficaListini: the price lists [Anagrafica listini].
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QString>
#include <vector>

namespace ravo {

class clsAnagraficaListini {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const QString& Numero_Listino, const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const Variant& Numero_Listino, const Variant& Descrizione_Listino, const Variant& CodiceValuta,
                     const Variant& Flag_Prezzo_Iva_Inclusa, const Variant& Obsoleto, const Variant& Note_1,
                     const Variant& Note_2, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // Stores the columns named in arrFields with the values at the same places; the
    // others keep their values (their defaults in a new row), the key included unless
    // named. Arrays of different lengths raise 3001 and a name that is no column of
    // the table 3265, before anything is written.
    bool SalvaRecordArray(const QString& Numero_Listino, const std::vector<Variant>& arrFields,
                          const std::vector<Variant>& arrValues, const Variant& clientID, qint32 hWnd,
                          bool& Cancel);
    // True when a row was deleted.
    bool CancellaRecord(const Variant& Numero_Listino);
    bool RecordSuccessivo(Variant& Numero_Listino);
    bool RecordPrecedente(Variant& Numero_Listino);
    Variant GetDescrizioneListino(const Variant& Numero_Listino, bool* Cancel = nullptr,
                                  modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // True only for a stored flag of 1 (no row, Null, 0 or anything else: False).
    bool IsListinoIvaInclusa(const Variant& Numero_Listino);
};

} // namespace ravo
