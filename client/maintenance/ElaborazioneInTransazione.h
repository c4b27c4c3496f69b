// The run of a batch job in one transaction of the company's connection, as the
// processing windows of journal maintenance do it. No message shows while the
// transaction is open (it would hold the company's locks while the user reads):
// the job gathers its refusal in avvisi, and the outcome is told after the commit
// or the rollback. An error raised by the job rolls back and goes on to the
// caller (the program's report of unhandled errors).
#pragma once
#include "core/AvvisiDifferiti.h"
#include <QString>
#include <functional>

namespace ravo::client {

class FinestraElaborazione;

// stato: the status text shown while the job runs. The job returns True to commit.
// After the commit: "Pronto", a beep and "Elaborazione completata con successo."
// (exclamation). After the rollback: "Pronto", the job's warnings, a beep and
// "Elaborazione annullata." (critical). Titles: the window's caption. True when
// committed.
bool ElaboraInTransazione(FinestraElaborazione* finestra, const QString& stato,
                          const std::function<bool(AvvisiDifferiti& avvisi)>& lavoro);

} // namespace ravo::client
