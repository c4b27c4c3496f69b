// What the user interface layer keeps beside the installed implementation: the
// default one (used when none is installed) and the probe of the company
// connection's open transactions.
#pragma once

class QString;

namespace ravo {

class UserInterface;

// Replaces the default implementation (not owned); nullptr restores the headless one.
void setDefaultUserInterface(UserInterface* impl);

// No question is asked while the company connection has a transaction open (it
// would hold the company's locks while the user reads). The layer that holds the
// connection installs how many it has open; 0 without a probe.
void setCompanyTransactionProbe(int (*probe)());
int CompanyTransactionLevel();

// The one check of that rule for an implementation that shows real boxes: called
// before it asks (a box of more than one button, a prompt), it hands a question
// asked while the company connection has a transaction open to the handler. The
// default handler writes it to the program's log (its error output): nothing is
// rolled back behind the code that asked. The test programs install one that fails
// the running test.
void CheckQuestion(const QString& question);
void setQuestionInTransactionHandler(void (*handler)(const QString& question, int level));

} // namespace ravo
