// ravo-bench rebuild [sqlite|postgresql] [--lines N]: the period balances of the
// synthetic company (3,000 sub-accounts, 10,000 customers) rebuilt from a journal of
// N lines (default 1,000,000; one line in ten of a customer) through
// clsRicosContabile in one transaction, against one bare aggregate per balance
// table through each engine's C API. The journal is built once and kept between
// runs. One line per database kind ending in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "core/AvvisiDifferiti.h"
#include "core/modRavoServer.h"
#include "journal/clsPrimaNota.h"
#include "maintenance/clsRicosContabile.h"
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

void Giornale(const db::ConnectionPtr& cn, int righe) {
    GiornaleClienti(cn, righe);
}

void Misura(db::Kind kind, int righe) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_rebuild"), QStringLiteral("RavoBenchRicostruzione%1").arg(righe),
                     [righe](const db::ConnectionPtr& cn) { Giornale(cn, righe); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    clsPrimaNota pn;
    clsRicosContabile ric;
    pn.cn = ric.cn = a.cn;
    BarraMuta barra;
    AvvisiDifferiti avvisi;
    bool fatto = false;
    const double servizi = Secondi([&] {
        a.cn->BeginTrans();
        ric.AzzeraSaldiClientiFornitori();
        ric.AzzeraSaldiPianoConti();
        fatto = ric.RicostruisciSaldiContabili(&barra, pn, avvisi);
        a.cn->CommitTrans();
    });
    if (!fatto) Fallisci(QStringLiteral("the rebuild found an empty journal"));
    auto grezzo = a.grezzo();
    const double raw = Secondi([&] {
        grezzo->Scorri(QStringLiteral("SELECT [ContoPrimaNota], [DareAvere], sum([ImportoMovimento]) FROM [Prima Nota] "
                                      "GROUP BY [ContoPrimaNota], [DareAvere]"),
                       {});
        grezzo->Scorri(QStringLiteral("SELECT [IndClienteFornitore], [CodClienteFornitore], [DareAvere], sum([ImportoMovimento]) "
                                      "FROM [Prima Nota] WHERE [CodClienteFornitore] <> '' "
                                      "GROUP BY [IndClienteFornitore], [CodClienteFornitore], [DareAvere]"),
                       {});
    });
    std::printf("%-10s %-8s %7d lines  services %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind, "rebuild", righe, servizi, raw,
                servizi / raw);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::Rebuild(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "rebuild [sqlite|postgresql] [--lines N]", {QStringLiteral("--lines")}, {}, a)) return 2;
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 1000000), 1000, 1999980);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, righe);
    });
}
