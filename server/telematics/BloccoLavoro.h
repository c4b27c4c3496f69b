// The lock of a year's or a period's work on shared tables (annual lists,
// communications): taken first inside the work's transaction, held to its end, so
// a second workstation doing the same work waits (error 70 past the time-out)
// instead of mixing its rows with the first one's.
#pragma once
#include "core/modRavoServer.h"

namespace ravo {

// One routine for every such lock, in the server core.
using modRavoServer::BloccaLavoro;

} // namespace ravo
