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
    const GiornaleSintetico g = Sintetico(cn, righe);
    const QString data = g.data(QStringLiteral("2024-01-01"), 366);
    const QString cliente = g.pg ? QStringLiteral("lpad((1 + i % 10000)::text, 6, '0')")
                                 : QStringLiteral("printf('%06d', 1 + i % 10000)");
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
    cn->Execute(QStringLiteral(
        "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
        "[IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [DataRegistrazione], [CodiceCausale], [ImportoMovimento], "
        "[Stringa10indicatori]) SELECT %1, '', %2, CASE WHEN i % 2 = 0 THEN 'D' ELSE 'A' END, %3, "
        "CASE WHEN i % 10 = 0 THEN 'C' ELSE '' END, CASE WHEN i % 10 = 0 THEN %6 ELSE '' END, %4, %4, "
        "CASE WHEN i % 50 = 0 THEN 'AP' ELSE 'FV' END, ((i * 37) % 100000 + 100) / 100.0, "
        "CASE WHEN i % 50 = 0 THEN 'RG1       ' ELSE 'RG0       ' END FROM %5")
                    .arg(g.numero, g.riga, g.codice, data, g.serie, cliente));
    cn->CommitTrans();
    if (g.pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Prima Nota]"));
}

struct Nessuna : modRavoServer::BarraStato {
    void MsgBar(const QString&, int) override {}
};

void Misura(db::Kind kind, int righe) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_rebuild"), QStringLiteral("RavoBenchRicostruzione%1").arg(righe),
                     [righe](const db::ConnectionPtr& cn) { Giornale(cn, righe); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    clsPrimaNota pn;
    clsRicosContabile ric;
    pn.cn = ric.cn = a.cn;
    Nessuna barra;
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
