// The statements of the VAT communication, in one place: the class runs them through
// the data-access layer and the benchmark sends the very same texts straight to
// each engine. Values are bound ("?").
#pragma once
#include <QString>

namespace ravo::spesometro_sql {

// One side of one kind's extraction.
struct Estrazione {
    bool clienti;
    int tipo;      // 0 ordinary, 1 black list, 2 San Marino purchases
    bool filtri;   // the communication's exclusions (kind 0 may go without)
};
// The journal VAT lines of one side into [Spesometro2013]. Bound: kind, year,
// period (conPeriodo; else the month of each line), the San Marino code, first day,
// the day after the last, and for kind 2 the San Marino code again.
QString Estrai(const Estrazione& e, bool conPeriodo);
// One operation per extracted line; followed by the selection's condition on
// [Spesometro2013] (kind, year [, period]).
QString Ricostruzione();
// The management grid of the operations: kind, year [, period].
QString Gestione(bool conPeriodo);
// The columns SalvaRecord writes, then the ID.
QString AggiornaOperazione();
// The ID, then the columns SalvaRecord writes.
QString InserisciOperazione();

} // namespace ravo::spesometro_sql
