// ravo-bench chartlisting [sqlite|postgresql] [--lines N]: the chart-of-accounts
// balance listing (clsStampaPianoConti) of the balances company (3,000
// sub-accounts, 110 groups and accounts, N journal lines, default 1,000,000,
// compacted on 31/12/2023) from the day after the compaction to 30/06/2024,
// against one bare aggregate of the period's totals per sub-account sent straight
// to each engine's C API. One line per kind ending in "ratio X.XX" (listing/raw).
#include "BenchComune.h"
#include "Workloads.h"
#include "core/modRavoServer.h"
#include "ledger/clsSaldiContabili.h"
#include "maintenance/clsStampaPianoConti.h"
#include "setup/clsProgAzienda.h"
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

class Silenziosa : public modRavoServer::BarraStato {
public:
    void MsgBar(const QString&, int) override {}
};

void Misura(db::Kind kind, int righe) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_balances"), QStringLiteral("RavoBenchSaldi%1").arg(righe),
                     [righe](const db::ConnectionPtr& cn) { GiornaleSaldi(cn, righe); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    clsSaldiContabili saldi;
    clsProgAzienda prog;
    clsStampaPianoConti stampa;
    saldi.cn = prog.cn = stampa.cn = a.cn;
    const QDate da = kUltimoScaricoSaldi.addDays(1), fine(2024, 6, 30);

    auto grezzo = a.grezzo();
    const QString sql = clsSaldiContabili::SqlTotaliPeriodo(false);
    const QByteArray daTesto = InizioPeriodoSaldi(*grezzo, da), aTesto = fine.toString(Qt::ISODate).toLatin1();
    Currency aperturaGrezza;
    auto giroGrezzo = [&] {
        aperturaGrezza = Currency();
        QByteArray primo;
        for (int k = 0; k < kSottoconti; ++k) {
            grezzo->Comando(sql, {Valore(Sottoconto(k).toLatin1()), Valore(daTesto), Valore(aTesto)}, &primo);
            aperturaGrezza += Currency::fromDecimalText(primo.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(primo));
        }
    };
    giroGrezzo();   // both sides then read from a warm cache
    Silenziosa barra;
    const Variant nessuno;
    auto elenco = [&] {
        Variant daData{QString()};
        if (!stampa.MakeStampaContabilePianoConti(barra, QStringLiteral("BENCH"), saldi, prog, nessuno, nessuno, nessuno,
                                                  nessuno, nessuno, nessuno, daData, Variant(fine), Variant(QString()),
                                                  Variant(QString()), Variant(false)))
            Fallisci(QStringLiteral("no listing"));
    };
    elenco();   // the chart and the compacted balances warm as the journal did for the raw side
    const double servizi = Secondi(elenco);
    const double raw = Secondi(giroGrezzo);
    // The sub-accounts' openings are their compacted openings (k % 97) plus the period's.
    Currency progressivi;
    for (int k = 0; k < kSottoconti; ++k) progressivi += Currency(k % 97);
    const Variant righeStampa = a.cn->Scalar(
        QStringLiteral("SELECT count(*) FROM [%1] WHERE [ClientName] = 'BENCH'").arg(clsStampaPianoConti::TabellaStampa));
    const Variant apertura = a.cn->Scalar(QStringLiteral("SELECT sum([SaldoIniziale]) FROM [%1] WHERE [ClientName] = 'BENCH' "
                                                         "AND length(rtrim([Conto])) = 9")
                                              .arg(clsStampaPianoConti::TabellaStampa));
    if (Currency::fromDouble(apertura.toDouble()) != aperturaGrezza + progressivi)
        Fallisci(QStringLiteral("openings differ: listing %1, raw %2")
                     .arg(Currency::fromDouble(apertura.toDouble()).toDecimalText(),
                          (aperturaGrezza + progressivi).toDecimalText()));
    std::printf("%-10s %-12s %7d lines %5d rows  listing %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind, "chartlisting", righe,
                int(righeStampa.toDouble()), servizi, raw, servizi / raw);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::ChartListing(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "chartlisting [sqlite|postgresql] [--lines N]", {QStringLiteral("--lines")}, {}, a))
        return 2;
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 1000000), kSottoconti, 1999980);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, righe);
    });
}
