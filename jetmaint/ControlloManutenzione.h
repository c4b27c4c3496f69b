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

// The engine's integrity check of the open file `cn`, counted in the part under way of
// `avanzamento` (on its thread, which runs the check): the pages its walk of the trees
// reads, then its steps holding each table's rows against its indexes. What it found,
// empty when sound. The part is best started with StimaControlloIntegrita's estimate.
QStringList ControlloIntegritaContato(db::Connection& cn, AvanzamentoAllineamento& avanzamento);
// What that check counts in all, estimated from the file's pages in use and its tables'
// rows (each tree's leftmost path read), indexes and columns.
qint64 StimaControlloIntegrita(db::Connection& cn);

} // namespace ravo::murvex
