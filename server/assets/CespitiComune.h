// Small steps the fixed-asset services share.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include <QString>

namespace ravo::cespiti {

// Adds "code description" (both trimmed, Null as "") to the list for each row of
// a statement that selects the two columns; True when a row was added.
bool CaricaCodiciInLista(const db::ConnectionPtr& cn, const QString& sql, modRavoServer::Lista& lista);

} // namespace ravo::cespiti
