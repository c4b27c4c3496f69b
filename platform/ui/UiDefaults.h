// What the user interface layer keeps beside the installed implementation: the
// default one (used when none is installed) and the probe of the company
// connection's open transactions.
#pragma once

namespace ravo {

class UserInterface;

// Replaces the default implementation (not owned); nullptr restores the headless one.
void setDefaultUserInterface(UserInterface* impl);

// No question is asked while the company connection has a transaction open (it
// would hold the company's locks while the user reads). The layer that holds the
// connection installs how many it has open; 0 without a probe.
void setCompanyTransactionProbe(int (*probe)());
int CompanyTransactionLevel();

} // namespace ravo
