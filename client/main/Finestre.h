// Registers every window of this build in the window registry (idempotent).
#pragma once

namespace ravo {

void RegistraFinestre();

} // namespace ravo
