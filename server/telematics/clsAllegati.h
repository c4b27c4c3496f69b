// clsAllegati: the progressives of the annual customer and supplier lists ([Allegati]).
#pragma once
#include "db/Connection.h"

namespace ravo {

class clsAllegati {
public:
    db::ConnectionPtr cn;

    // Deletes the list progressives (record kinds "AL" and "A2") in one statement;
    // True. The database's errors are raised.
    bool AzzeraProgressiviAllegati();
};

} // namespace ravo
