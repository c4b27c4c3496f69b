// Every window of this build, registered by class name for the dispatcher and
// for the windows that open one another.
#include "common/frmParametriGenerali.h"
#include "Finestre.h"
#include "accounts/frmCausaliContabiliAv.h"
#include "accounts/frmPianoContiAv.h"
#include "accounts/frmPianoContiCerca.h"
#include "accounts/frmPianoContiConto.h"
#include "controls/FormRegistry.h"
#include "frmAbout.h"
#include "frmUtenti.h"
#include "print/frmKelmoParametri.h"
#include "print/frmMessaggioEmail.h"
#include "reference_tables/frmAnagraficaListini.h"
#include "reference_tables/frmCodiciIva.h"
#include "reference_tables/frmLingue.h"
#include "reference_tables/frmNazioni.h"
#include "reference_tables/frmPagamenti.h"
#include "reference_tables/frmValute.h"

namespace ravo {

using FormRegistry::Register;

void RegistraFinestre() {
    // Client core.
    Register(QStringLiteral("frmUtenti"), [] { return new frmUtenti; });
    Register(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    // Common routines.
    Register(QStringLiteral("frmParametriGenerali"), [] { return new frmParametriGenerali; });
    // Print management: the text-print parameters; the new-message window, also the
    // print object's e-mail destination.
    Register(QStringLiteral("frmKelmoParametri"), [] { return new client::frmKelmoParametri; });
    client::RegistraMessaggioEmail();
    // Reference tables.
    Register(QStringLiteral("frmNazioni"), [] { return new client::frmNazioni; });
    Register(QStringLiteral("frmLingue"), [] { return new client::frmLingue; });
    Register(QStringLiteral("frmPagamenti"), [] { return new client::frmPagamenti; });
    Register(QStringLiteral("frmValute"), [] { return new client::frmValute; });
    Register(QStringLiteral("frmAnagraficaListini"), [] { return new client::frmAnagraficaListini; });
    Register(QStringLiteral("frmCodiciIva"), [] { return new client::frmCodiciIva; });
    // Company set-up.
    // Customers and suppliers.
    // Agents and common registry.
    // Chart of accounts and posting causals.
    Register(QStringLiteral("frmPianoContiAv"), [] { return new client::frmPianoContiAv; });
    Register(QStringLiteral("frmPianoContiConto"), [] { return new client::frmPianoContiConto; });
    Register(QStringLiteral("frmPianoContiCerca"), [] { return new client::frmPianoContiCerca; });
    Register(QStringLiteral("frmCausaliContabiliAv"), [] { return new client::frmCausaliContabiliAv; });
    // Journal entry.
    // Screens of the other subsystems are added here as they are built.
}

} // namespace ravo
