// clsLookup: runs the query text that the lookup window prepares and hands back
// its rows.
#pragma once
#include "core/AvvisiDifferiti.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsLookup {
public:
    db::ConnectionPtr cn;
    // Where the error's message goes instead of a box, when the caller holds a
    // transaction open around the query and shows it after (none: a box at once).
    AvvisiDifferiti* avvisi = nullptr;

    // True when the query found rows; T receives the recordset, empty or not. On an
    // error a message box reports it, T keeps what it held and the result is False.
    bool CaricaDati(db::Recordset& T, const Variant& Istruzioni_sql);
};

} // namespace ravo
