// The maintenance's check of a company file before it compacts or repairs it: the quick
// look at the file's frame, then the engine's integrity check, with its progress on the
// calling window's status bar ("Controllo dell'archivio - NN%"), the bar emptied at the end.
#pragma once
#include "AvanzamentoAllineamento.h"
#include <QStringList>

namespace ravo::db {
class Connection;
}

namespace ravo::murvex {

// What the checks of the open file `cn` found: empty when sound. Run on the window's
// thread; `barra` is told the progress and, at the end (or an error), an empty text.
QStringList ControlloConAvanzamento(db::Connection& cn, const AvanzamentoAllineamento::Barra& barra);

} // namespace ravo::murvex
