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

// The operations whose subject kind differs from the counterpart's record; followed
// by the selection's condition on r (kind, year [, period]).
QString SoggettoDiverso(const QString& condizione);

// ---- Quadri ----
// What a quadro takes of the operations r of its communication, beside the kind,
// year and period its statement selects: the very condition the statement reads,
// which the check of the operations no chosen quadro takes reads too. "FA" (the
// rows its appenders sum), "FE", "FR", "NE", "NR", "FN", "TU", "SE" ("SE-RSM" in
// the San Marino communication), "BL002", "BL003", "BL004"; empty for any other.
QString Presa(const QString& quadro);
// What quadri DF and SA take of the operations without invoice n.
QString PresaSenzaFattura();
// The analytic quadri of the ordinary communication, by name ("FE", "FR", "NE",
// "NR", "FN", "TU"): the year bound.
QString Quadro(const QString& quadro);
// Quadro SE: kind, year [, period] (conPeriodo), San Marino only (soloRSM).
QString QuadroSE(bool conPeriodo, bool soloRSM);
// Quadro DF: the year.
QString QuadroDF();
// Quadro BL: "002" kind, year, period; "003" and "004" the year.
QString QuadroBL(const QString& tipoBL);
// The totals of a quadro: by VAT number ("PI") or tax code ("CF", the rows without
// a VAT number only: a subject with one is in the VAT-number pass) the year, the key
// and the range of field codes [from, to); without both ("") the year and the range.
QString Aggregato(const QString& chiave);
// The registrations behind a counterpart's totals, the tax code's as its totals
// (without a VAT number): year, VAT number or tax code, range.
QString ContaOperazioni(bool perPartitaIVA, bool attive);
// The operations without invoice of the customers of a tax code (as the registry
// holds it, or as the SA totals key it): year, tax code, tax code.
QString ContaQuadroSA();

// ---- Aggregation ----
// The year's rows of a quadro in [Spesometro2013Preaggregazione] or
// [Spesometro2013Totali]: year, range.
QString CancellaQuadro(const char* tabella);
// The ten FA appenders by position 0-9 ("FAXXX007" ... "FAXXX016"): the year.
QString AppendiFA(int appender);
// The sum of the pre-aggregation into the totals: year, range.
QString SommaTotali();
// Quadro SA from the operations without invoice: the year.
QString AppendiSA();
// The lists of a quadro's VAT numbers and tax codes: year, range.
QString ElencoPartiteIVA();
QString ElencoCodiciFiscali();
// The field-code bounds of a quadro: every code beginning with it lies in [from, to).
bool IntervalloQuadro(const QString& quadro, QString& da, QString& a);

} // namespace ravo::spesometro_sql
