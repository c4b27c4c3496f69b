// The statements of the invoice-data extraction, in one place: the service runs
// them through the data-access layer and the benchmark sends the very same texts
// straight to each engine. Values are bound ("?").
#pragma once
#include <QString>

namespace ravo::datifatture_sql {

// The kind's, year's and period's rows of one of the three tables: kind, year, period.
QString Cancella(const char* tabella);
// The journal VAT lines of one side into [DatiFatture]: year, period, first day,
// the day after the last. From 2019 (`esteri`) only counterparts abroad or not
// resident.
QString Staging(bool clienti, bool esteri);
// One header per registration from its staged lines: kind, year, period.
QString Testate();
// One row per staged line: kind, year, period.
QString Righe();
// The headers of the grid with their counterparts' data and their rows' sums, by
// ID: kind, year, period (of the sums), kind, year, period.
QString Gestione();

} // namespace ravo::datifatture_sql
