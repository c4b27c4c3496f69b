// Every window of this build, registered by class name for the dispatcher and
// for the windows that open one another.
#include "common/frmParametriGenerali.h"
#include "Finestre.h"
#include "controls/FormRegistry.h"
#include "frmAbout.h"
#include "frmUtenti.h"
#include "reference_tables/frmLingue.h"
#include "reference_tables/frmNazioni.h"

namespace ravo {

using FormRegistry::Register;

void RegistraFinestre() {
    // Client core.
    Register(QStringLiteral("frmUtenti"), [] { return new frmUtenti; });
    Register(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    // Common routines.
    Register(QStringLiteral("frmParametriGenerali"), [] { return new frmParametriGenerali; });
    // Reference tables.
    Register(QStringLiteral("frmNazioni"), [] { return new client::frmNazioni; });
    Register(QStringLiteral("frmLingue"), [] { return new client::frmLingue; });
    // Screens of the other subsystems are added here as they are built.
}

} // namespace ravo
