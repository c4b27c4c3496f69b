// The statements of the annual lists that do the heavy work, in one place: the
// service runs them through the data-access layer and the benchmark sends the very
// same texts straight to each engine. Values are bound ("?") unless noted.
#pragma once
#include <QString>

namespace ravo::allegati_sql {

// The year's VAT lines of customers or suppliers into [Allegati CliFor]; the year
// and the period's bounds are written in (no parameters).
QString Estrazione(int anno, bool clienti, bool nettoIndetraibile);
// The management grid's rows of a year with the counterparts' registry data, in
// the grid's 23 columns: parameter the year.
QString Gestione();
// Per subject and list kind of one side: parameter the year.
QString Corpo(bool clienti, bool variazioni);
// One pair of the totals added or replaced: the eleven columns in order.
QString SalvaTotale();
// The year's pairs of one side, by subject and field code: year and side.
QString TotaliLista();
// The year's sum of one field code: year and code.
QString TotaleCodice();
// The subjects of one side: year and side.
QString NumeroCliFor();

} // namespace ravo::allegati_sql
