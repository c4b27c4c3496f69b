// ravo-bench compaction [sqlite|postgresql] [--lines N]: the compaction of a year
// of journal (default 300,000 lines over 2024, one line in ten of a customer) with
// the history on, through clsCompPrimaNota in one transaction, against the bare
// copy into the history, the sums per sub-account and per customer and the delete,
// sent straight to each engine's C API in one transaction. The journal is laid out
// again before each side. One line per database kind ending in "ratio X.XX"
// (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "core/AvvisiDifferiti.h"
#include "core/modRavoServer.h"
#include "journal/clsPrimaNota.h"
#include "ledger/clsSaldiContabili.h"
#include "maintenance/clsCompPrimaNota.h"
#include "maintenance/clsStoricoPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

void Giornale(const db::ConnectionPtr& cn, int righe) {
    GiornaleClienti(cn, righe, {QStringLiteral("DELETE FROM [Storico Contabile]"),
                                QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimoScaricoPN] = NULL, [ProgressivoXMovimenti] = 0")});
}

void Misura(db::Kind kind, int righe) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_compaction"), QStringLiteral("RavoBenchScarico"),
                     [](const db::ConnectionPtr&) {}, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    clsPrimaNota pn;
    clsProgAzienda prog;
    clsStoricoPrimaNota storico;
    clsSaldiContabili saldi;
    clsCompPrimaNota comp;
    for (auto* c : {&pn.cn, &prog.cn, &storico.cn, &saldi.cn, &comp.cn}) *c = a.cn;

    Giornale(a.cn, righe);
    BarraMuta barra;
    AvvisiDifferiti avvisi;
    bool fatto = false;
    const double servizi = Secondi([&] {
        a.cn->BeginTrans();
        fatto = comp.CompattamentoPrimaNota(&barra, QStringLiteral("bench"), pn, prog, storico, saldi, QStringLiteral("12"),
                                            QStringLiteral("2024"), Variant(QStringLiteral("__/__/____")), true, true,
                                            Variant(QStringLiteral("BENCH")), 1, avvisi);
        a.cn->CommitTrans();
    });
    if (!fatto) Fallisci(QStringLiteral("the compaction was refused: ") + (avvisi.empty() ? QString() : avvisi.Elenco().front().testo));
    const long copiate = vb::CLng(a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Storico Contabile]")));
    if (copiate != righe) Fallisci(QStringLiteral("history rows %1, journal lines %2").arg(copiate).arg(righe));

    Giornale(a.cn, righe);
    auto grezzo = a.grezzo();
    const double raw = Secondi([&] {
        grezzo->Esegui("BEGIN");
        grezzo->Comando(QStringLiteral(
                            "INSERT INTO [Storico Contabile] ([IDProgressivo], [SottocontoMovimento], [IndClienteFornitore], "
                            "[CodClienteFornitore], [DataCompetenza], [NumeroRegistrazione], [DataDocumento], [SerieDocumento], "
                            "[NumeroDocumento], [CausaleContabile], [DescrizioneSuppleme], [DareAvere], [ImportoMovimento], "
                            "[NumeroProtocollo], [DataRegistrazione], [CodiceValuta], [Cambio], [ImportoValuta]) "
                            "SELECT row_number() OVER (ORDER BY [NumeroRegistrazione], [NumRigaAVideo]), [ContoPrimaNota], "
                            "[IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [NumeroRegistrazione], "
                            "[DataDocumento], [SerieDocumento], [NumeroDocumento], [CodiceCausale], [DescrizioneSupplem], "
                            "[DareAvere], [ImportoMovimento], [NumeroDiProtocollo], [DataRegistrazione], [Valuta], [Cambio], "
                            "[ImportoInValuta] FROM [Prima Nota] WHERE [DataRegistrazione] <= '2024-12-31'"),
                        {});
        grezzo->Scorri(QStringLiteral("SELECT [ContoPrimaNota], sum([ImportoMovimento]) FROM [Prima Nota] "
                                      "WHERE [DataRegistrazione] <= '2024-12-31' GROUP BY [ContoPrimaNota], [DareAvere]"),
                       {});
        grezzo->Scorri(QStringLiteral("SELECT [CodClienteFornitore], sum([ImportoMovimento]) FROM [Prima Nota] "
                                      "WHERE [DataRegistrazione] <= '2024-12-31' AND [CodClienteFornitore] <> '' "
                                      "GROUP BY [IndClienteFornitore], [CodClienteFornitore], [DareAvere]"),
                       {});
        grezzo->Comando(QStringLiteral("DELETE FROM [Prima Nota] WHERE [DataRegistrazione] <= '2024-12-31'"), {});
        grezzo->Esegui("COMMIT");
    });
    std::printf("%-10s %-10s %7d lines  services %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind, "compaction", righe, servizi,
                raw, servizi / raw);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::Compaction(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "compaction [sqlite|postgresql] [--lines N]", {QStringLiteral("--lines")}, {}, a))
        return 2;
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 300000), 1000, 1999980);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, righe);
    });
}
