// clsNazioni: the country table [Nazioni]: names, ISO and UIC codes, area.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsNazioni {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& Codice_Nazione, const Variant& clientID, qint32 hWnd);
    // Area_Nazione: 0 Italy, 1 EU, 2 outside the EU (the list position of the window).
    bool SalvaRecord(const Variant& Codice_Nazione, const Variant& Descrizione_Nazione, const Variant& Codice_ISO,
                     const Variant& Area_Nazione, const Variant& Codice_UIC, const Variant& Nazione_Black_List,
                     const Variant& clientID, qint32 hWnd, bool& Cancel);
    // True when a row was deleted.
    bool CancellaRecord(const Variant& Codice_Nazione);
    bool RecordSuccessivo(Variant& Codice_Nazione);
    bool RecordPrecedente(Variant& Codice_Nazione);
    Variant GetDescrizioneNazione(const Variant& Codice_Nazione, bool* Cancel = nullptr,
                                  modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // Trimmed; "" for Null or no row (callers read "" as no country).
    QString GetCodiceIsoNazione(const QString& Codice_Nazione);
    QString GetCodiceUICNazione(const QString& Codice_Nazione);
    // 0 (Italy) for Null or no row.
    qint16 GetAreaNazione(const Variant& Codice_Nazione);
};

} // namespace ravo
