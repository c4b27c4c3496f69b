// The company of the VAT register workloads (registri, vatsim): N three-line invoices
// of 2024 (99,999 by default, about 300,000 journal lines), every other one a purchase on
// register "01", one purchase in five on a 40 % non-deductible code, the first accounting
// line of each naming its customer or supplier; and the bare
// selections a register's work tables stand for, with parameters (from, day after
// the end, register type).
#pragma once
#include "BenchComune.h"

namespace ravo::bench {

constexpr int kRegistrazioniRegistriIva = 99999;
void PreparaRegistriIva(const db::ConnectionPtr& cn, int registrazioni);
bool ApriAziendaRegistriIva(db::Kind kind, int registrazioni, Azienda& a);
// The size option of the workloads on that company: registrations (five digits).
int RegistrazioniRegistriIva(const Argomenti& a);
extern const QString kCorpoRegistroIva, kTotaliRegistroIva;
// A register print's bare body in the print's order (same parameters).
extern const QString kCorpoStampaRegistroIva;
// May's sales register 01 printed final through the register window to PDF (rolled
// back), against the bare body selection and sums; one line ending in the ratio.
void MisuraFinestraRegistri(db::Kind kind, int registrazioni, int turni);

} // namespace ravo::bench
