// The text of an error that stopped a print. A file that cannot be written names
// its cause (a full disk, a folder without permission): the user can act on it,
// so it shows alone, never as an unhandled error.
#pragma once
#include "runtime/RuntimeError.h"
#include <QString>

namespace ravo::client {

inline QString TestoErroreStampa(const RuntimeError& e) {
    if (e.Number() == err::PathFileAccessError && !e.Description().isEmpty()) return e.Description();
    return QStringLiteral("Errore non gestito. Codice: %1\r%2").arg(e.Number()).arg(e.Description());
}

} // namespace ravo::client
