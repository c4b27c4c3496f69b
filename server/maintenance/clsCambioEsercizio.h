// clsCambioEsercizio: the year change. Closes the balances of the ending period
// into the journal and opens them again on the new one.
#pragma once
#include "db/Connection.h"

namespace ravo {

class clsCambioEsercizio {
public:
    db::ConnectionPtr cn;
};

} // namespace ravo
