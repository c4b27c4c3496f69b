// ravo-bench clifor [sqlite|postgresql] [--lines N]: the customer balance listing
// (clsStampaClientiForn) over the 10,000 customers of a company whose journal
// holds N customer lines (default 1,000,000) over 2023 and 2024, compacted on
// 31/12/2023, from the day after the compaction to 30/06/2024: the work table and
// the 110-line text print, each against one bare aggregate of the period's totals
// per customer sent straight to each engine's C API. One line per output and kind
// ending in "ratio X.XX" (service/raw).
#include "BenchComune.h"
#include "Workloads.h"
#include "core/modRavoServer.h"
#include "ledger/clsSaldiContabili.h"
#include "maintenance/clsStampaClientiForn.h"
#include "setup/clsProgAzienda.h"
#include <QTemporaryDir>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// Shared by the journal lines, the customers' own sub-account field and the raw query's third
// parameter. The three must agree, or the raw totals would no longer cover the lines the listing
// is compared on.
const QString kSottoconto = QStringLiteral("0901001");

class Silenziosa : public modRavoServer::BarraStato {
public:
    // Drops every message, so no display work enters the timings.
    void MsgBar(const QString&, int) override {}
};

// Every customer on one sub-account with compacted progressives; lines i = 0..n-1
// of customer 1 + i % 10,000 dated from 01/01/2023 over two years, debit and credit
// in turn, one in fifty an opening line.
void Giornale(const db::ConnectionPtr& cn, int righe) {
    // Customer codes are zero-padded to six digits in each engine's own SQL and must match the
    // Codice(i, 6) of the raw loop: i = 0 gives 000001, i = 9999 gives 010000, i = 10000 is 000001
    // again.
    const GiornaleSintetico g = Sintetico(cn, righe);
    const QString cliente = g.pg ? QStringLiteral("lpad((1 + i % %1)::text, 6, '0')").arg(kClienti)
                                 : QStringLiteral("printf('%06d', 1 + i % %1)").arg(kClienti);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
    // One arg call fills all the markers in a single pass, so the percent signs inside the
    // inserted SQLite printf are not taken for markers. Amounts run from 1.00 to 1000.99: i = 3
    // gives (111 + 100) / 100 = 2.11. As 10,000 is a multiple of 2 and of 50, a customer's lines
    // all fall on one side, and the opening lines belong to customers 1, 51, 101 and so on.
    cn->Execute(QStringLiteral(
        "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
        "[IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [DataRegistrazione], [CodiceCausale], [ImportoMovimento], "
        "[Stringa10indicatori]) SELECT %1, '', %2, CASE WHEN i % 2 = 0 THEN 'D' ELSE 'A' END, '%3', 'C', %4, %5, %5, "
        "CASE WHEN i % 50 = 0 THEN 'AP' ELSE 'FV' END, ((i * 37) % 100000 + 100) / 100.0, "
        "CASE WHEN i % 50 = 0 THEN '  1       ' ELSE '  0       ' END FROM %6")
                    .arg(g.numero, g.riga, kSottoconto, cliente, g.data(QStringLiteral("2023-01-01"), 730), g.serie));
    // No WHERE: all customers get the same opening of 10, which the final check in Misura adds
    // back as 10 * kClienti.
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [SottocontoApparten] = ?, [SaldoInizProgress] = 10, "
                               "[SaldoDareProgress] = 20, [SaldoAvereProgress] = 5"),
                {Variant(kSottoconto)});
    // Emptied first, so that a single row holds the compaction date.
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Azienda Ravo]"));
    cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimoScaricoPN]) VALUES (?)"),
                {Variant(kUltimoScaricoSaldi)});
    cn->CommitTrans();
    // Runs after the commit because PostgreSQL refuses VACUUM inside a transaction block.
    if (g.pg)
        for (const char* t : {"Prima Nota", "Anagrafica Clienti"})
            cn->Execute(QStringLiteral("VACUUM ANALYZE [%1]").arg(QLatin1String(t)));
}

void Misura(db::Kind kind, int righe) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_clifor"), QStringLiteral("RavoBenchCliFor%1").arg(righe),
                     [righe](const db::ConnectionPtr& cn) { Giornale(cn, righe); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    // The directory is deleted with its contents when this function returns, the printed file
    // included, so it has to outlive both outputs.
    QTemporaryDir home;
    qputenv("RAVO_HOME", home.path().toUtf8());
    clsSaldiContabili saldi;
    clsProgAzienda prog;
    clsStampaClientiForn stampa;
    saldi.cn = prog.cn = stampa.cn = a.cn;
    const QDate da = kUltimoScaricoSaldi.addDays(1), fine(2024, 6, 30);

    auto grezzo = a.grezzo();
    const QString sql = clsSaldiContabili::SqlTotaliPeriodo(true);
    const QByteArray daTesto = InizioPeriodoSaldi(*grezzo, da), aTesto = fine.toString(Qt::ISODate).toLatin1();
    Currency aperturaGrezza;
    // The sum restarts at each round because the lambda runs twice, once to warm the cache and
    // once timed; otherwise the check would see double. An empty result counts as zero.
    auto giroGrezzo = [&] {
        aperturaGrezza = Currency();
        QByteArray primo;
        for (int i = 1; i <= kClienti; ++i) {
            grezzo->Comando(sql, {Valore(QByteArray("C")), Valore(Codice(i, 6).toLatin1()), Valore(kSottoconto.toLatin1()),
                                  Valore(daTesto), Valore(aTesto)},
                            &primo);
            aperturaGrezza += Currency::fromDecimalText(primo.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(primo));
        }
    };
    giroGrezzo();   // both sides then read from a warm cache
    Silenziosa barra;
    const Variant nessuno, vuoto{QString()}, clienti{QStringLiteral("C")}, tutti{QStringLiteral("T")};
    double totale = 0;
    QString lettera;
    auto elenco = [&] {
        // Rebuilt at each run, so the warm-up and the timed run start from the same blank date
        // mask.
        Variant daData{QStringLiteral("__/__/____")};
        if (!stampa.MakeStampaContabileClientiFornitori(barra, QStringLiteral("BENCH"), saldi, prog, nessuno, nessuno,
                                                        nessuno, nessuno, nessuno, daData, Variant(fine), clienti, vuoto,
                                                        vuoto, vuoto, vuoto, vuoto, false, tutti, totale, lettera))
            Fallisci(QStringLiteral("no listing"));
    };
    elenco();   // the registry's rows warm as the journal's did for the raw side
    const double tabella = Secondi(elenco);
    const QString file = home.filePath(QStringLiteral("StamClFo.txt"));
    const double testo = Secondi([&] {
        Variant daData{QStringLiteral("__/__/____")};
        stampa.StampaContabileClientiFornitori(barra, saldi, prog, vuoto, vuoto, vuoto, Variant(file), nessuno, nessuno,
                                               daData, Variant(fine), clienti, vuoto, vuoto, vuoto, vuoto, vuoto, false,
                                               tutti, Variant(110));
    });
    // This one raw time is the divisor of both ratios, table and print.
    const double raw = Secondi(giroGrezzo);
    // The table was built twice under the name BENCH, so rows left over from the warm-up would
    // show here as a doubled sum.
    const Variant apertura = a.cn->Scalar(QStringLiteral("SELECT sum([SaldoIniziale]) FROM [%1] WHERE [ClientName] = 'BENCH'")
                                              .arg(clsStampaClientiForn::TabellaElaborazione));
    // With 10,000 customers the compacted openings add 100,000 to the raw period openings. Both
    // sides are compared as Currency, not as doubles.
    const Currency attesa = aperturaGrezza + Currency(10 * kClienti);
    if (Currency::fromDouble(apertura.toDouble()) != attesa)
        Fallisci(QStringLiteral("openings differ: listing %1, raw %2")
                     .arg(Currency::fromDouble(apertura.toDouble()).toDecimalText(), attesa.toDecimalText()));
    std::printf("%-10s %-14s %7d lines %5d customers  table %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind, "clifor table",
                righe, kClienti, tabella, raw, tabella / raw);
    std::printf("%-10s %-14s %7d lines %5d customers  print %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind, "clifor print",
                righe, kClienti, testo, raw, testo / raw);
    std::fflush(stdout);
    qunsetenv("RAVO_HOME");
    // Releases the global's hold on the connection before the next database kind is opened.
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::CliFor(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "clifor [sqlite|postgresql] [--lines N]", {QStringLiteral("--lines")}, {}, a)) return 2;
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 1000000), kClienti, 1999980);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, righe);
    });
}
