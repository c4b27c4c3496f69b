// The raw side of the workloads that save journal registrations: the statements
// the services send for one registration (its number under the counters' lock,
// the lines, the balances of sub-accounts and customers, the series counter and
// the last registration), straight through each engine's C API, one transaction
// per registration.
#pragma once
#include "BenchComune.h"
#include "db/Connection.h"
#include "runtime/Currency.h"
#include <QString>
#include <functional>
#include <vector>

namespace ravo::bench {

struct LineaGrezza {
    const char* tipo;        // "" accounting, "I" VAT
    const char* riga;        // "001"
    const char* dareAvere;
    QString conto;
    Currency importo;
    bool cliente;            // the customer's line
};
// Registration i: sales register "01", causal "FV", document i + 1 of customer
// 1 + i % kClienti, dated over 2024.
struct DocumentoGrezzo {
    std::vector<LineaGrezza> linee;
    Currency imponibile, totale;   // carried by the VAT lines
};
QString ClienteGrezzo(int i);
// dopo (when given): more statements of registration i, inside its transaction,
// with the number it took. The registrations are primo to primo + quante - 1.
void RegistrazioniGrezze(Grezzo& g, bool sqlite, int quante, const std::function<DocumentoGrezzo(int)>& documento,
                         const std::function<void(Grezzo&, int, const QByteArray&)>& dopo = {}, int primo = 0);

// The seconds of a posting run through the services, the journal cleared by
// `azzera` before it and again after; fails unless the run wrote `righe` journal lines.
// On the server kind it also prints the round trips of a registration (RiportaGiri).
double SecondiServizi(const db::ConnectionPtr& cn, const std::function<void(const db::ConnectionPtr&)>& azzera,
                      qint32 righe, const std::function<void()>& corsa, const char* workload = "posting");

} // namespace ravo::bench
