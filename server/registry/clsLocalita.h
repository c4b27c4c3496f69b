// clsLocalita: town, province and postcode of a place of [Localita].
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"

namespace ravo {

class clsLocalita {
public:
    // Not used: the town fields share one object that never receives a connection.
    db::ConnectionPtr cn;

    // Reads over the library-wide connection (modRavoServer::cnGlobale). Each
    // argument receives the trimmed text of its column, "" for Null; all three ""
    // when no place has the ID. The result is always Empty.
    Variant GetDatiLocalità(qint32 ID, Variant& Localita, Variant& Provincia, Variant& Cap);
};

} // namespace ravo
