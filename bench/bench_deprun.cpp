// ravo-bench deprun [sqlite|postgresql] [--assets N]: the 2024 depreciation run of a
// company of N fixed assets (default 5,000) in 20 categories, bought from 2015 to
// 2024, depreciated yearly to 2023, some revalued and some sold (about 30,000
// movement rows), through clsCespitiAmm.CalcolaAmmortamento, against one grouped
// balance query over all assets plus the same rows inserted raw through each
// engine's C API. Both sides run in a transaction that is rolled back, so the
// company (kept between runs) stays as built. One line per kind ending in
// "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiCategorie.h"
#include "assets/clsCespitiMovimenti.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

Variant D(const QDate& d) { return Variant(QDateTime(d, QTime())); }

// Fills the company in one transaction. Order matters: each asset is inserted with its purchase,
// then the yearly quotas are worked out from the in-memory list without reading anything back, and
// the revaluations come last.
void Cespiti(const db::ConnectionPtr& cn, int n) {
    cn->BeginTrans();
    for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe"})
        cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
    // Has to agree with the 0.5 applied below in the year of purchase, or the stored history would
    // follow a different first-year rule from the one set here.
    cn->Execute(QStringLiteral("UPDATE [Parametri Ravo] SET [PercAbbattimAmmAnno1] = 50"));
    for (int k = 0; k < 20; ++k)
        cn->Execute(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], [IndNatura]) "
                                   "VALUES (?, ?, ?)"),
                    {Variant(QStringLiteral("K%1").arg(k, 2, 10, QLatin1Char('0'))),
                     Variant(QStringLiteral("Categoria %1").arg(k)), Variant(k % 5 == 4 ? 1 : 0)});
    qint32 numero = 0;
    // Writes a movement header and returns its number. The counter is raised before use and shared
    // by every kind of movement, so numbers start at 1 and never repeat within a fill.
    const auto testata = [&](const QString& causale, const QDate& data) {
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [DataMovimento], "
                                   "[DataCompetenza], [CausaleCespiti], [Cambio]) VALUES (?, ?, ?, ?, 1)"),
                    {Variant(++numero), D(data), D(data), Variant(causale)});
        return numero;
    };
    const auto riga = [&](qint32 mov, qint32 r, const QString& codice, double importo) {
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                                   "[ImportoMovimentoFisc], [ImportoMovimentoFiscDed], [ImportoMovimentoCiv]) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {Variant(mov), Variant(r), Variant(codice), Variant(importo), Variant(importo), Variant(importo)});
    };
    // What the later steps need of an asset; fondo is the depreciation written so far, carried
    // from one year to the next.
    struct C { QString codice; QDate acquisto; double costo, perc, fondo = 0; bool venduto = false; };
    std::vector<C> cespiti;
    for (int i = 0; i < n; ++i) {
        // Everything derives from i, so the same n gives the same company. i = 27 gives C000027,
        // bought on 28 April 2022 for 1000 + 27 * 50 = 2350, at 10 + 3 * 5 = 25 percent. Days stop
        // at 28, so the date exists in every month.
        C c{QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')),
            QDate(2015 + i % 10, 1 + i % 12, 1 + i % 28), 1000.0 + (i % 97) * 50, 10.0 + (i % 4) * 5};
        c.venduto = i % 20 == 7 && c.acquisto.year() <= 2020;
        cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [CodiceCategoria], "
                                   "[PercAmmOrdFisc], [PercAmmAntFisc], [PercAmmOrdCiv], [PercAmmAntCiv], "
                                   "[LimiteAmmortizzFisc], [PercDeducFisc], [IndStato]) VALUES (?, ?, ?, ?, 0, ?, 0, 0, 0, ?)"),
                    {Variant(c.codice), Variant(QStringLiteral("Cespite %1").arg(i)),
                     Variant(QStringLiteral("K%1").arg(i % 20, 2, 10, QLatin1Char('0'))), Variant(c.perc), Variant(c.perc),
                     Variant(c.venduto ? 4 : 1)});
        riga(testata(QStringLiteral("01"), c.acquisto), 1, c.codice, c.costo);
        cespiti.push_back(c);
    }
    // One header per year, dated 31 December, holds the quotas of all assets, with rows numbered
    // from 1 again. 2024 is left out because the timed run computes it.
    for (int anno = 2015; anno <= 2023; ++anno) {
        const qint32 mov = testata(QStringLiteral("11"), QDate(anno, 12, 31));
        qint32 r = 0;
        for (C& c : cespiti) {
            if (c.acquisto.year() > anno || (c.venduto && anno >= 2022)) continue;
            // The quota is halved in the purchase year and capped at what is left. Asset 3 costs
            // 1150 at 25 percent from 2018: 143.75, then 287.50 for three years, then the
            // remaining 143.75 in 2022; in 2023 the quota is 0 and no row is written.
            const double quota = std::min(c.costo - c.fondo, c.costo * c.perc / 100 * (c.acquisto.year() == anno ? 0.5 : 1));
            if (quota <= 0) continue;
            c.fondo += quota;
            riga(mov, ++r, c.codice, quota);
        }
    }
    const qint32 rivalutazioni = testata(QStringLiteral("04"), QDate(2021, 9, 30));
    const qint32 vendite = testata(QStringLiteral("02"), QDate(2022, 6, 30));
    qint32 rr = 0, rv = 0;
    for (int i = 0; i < n; ++i) {
        const C& c = cespiti[std::size_t(i)];
        // Assets 3, 13, 23 and so on, bought in 2018, gain 200. The quotas above rest on the
        // purchase cost alone.
        if (i % 10 == 3 && c.acquisto.year() <= 2021) riga(rivalutazioni, ++rr, c.codice, 200);
        if (c.venduto) riga(vendite, ++rv, c.codice, c.costo);
    }
    cn->CommitTrans();
}

} // namespace

// n is part of the company's name, so each size keeps its own data and a run with 100 assets does
// not pick up a company built for 5,000.
bool ravo::bench::ApriAziendaCespiti(db::Kind kind, int n, Azienda& a) {
    return ApriAzienda(kind, QStringLiteral("bench_deprun"), QStringLiteral("RavoBenchAmmortamenti%1").arg(n),
                       [n](const db::ConnectionPtr& cn) { Cespiti(cn, n); }, a);
}

namespace {

void Misura(db::Kind kind, int n) {
    Azienda a;
    if (!ApriAziendaCespiti(kind, n, a)) return;
    modRavoServer::cnGlobale = a.cn;
    clsCespitiAmm amm;
    clsCespiti ces;
    clsCespitiCategorie cat;
    clsCespitiMovimenti mov;
    clsParametriAzienda par;
    // The five objects must share this connection: the transaction opened around the run, and its
    // rollback, cover only what goes through it.
    amm.cn = ces.cn = cat.cn = mov.cn = par.cn = a.cn;
    const QString righeStorico =
        vb::AsText(a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe]")));
    BarraMuta barra;
    qint32 righe = 0, numOrd = 0, numAnt = 0, infra = 0;
    QString errori;
    const double servizi = Secondi([&] {
        a.cn->BeginTrans();
        QString rif = QStringLiteral("Bench");
        qint16 decimali = 2;
        righe = amm.CalcolaAmmortamento(&barra, par, ces, cat, mov, QString(), QString(), QString(), 2024, 0, 0, 1,
                                        numOrd, numAnt, QStringLiteral("11"), QStringLiteral("12"), rif, errori, infra,
                                        false, decimali);
        // Undoing the run puts the 2024 movements out of the raw side's way, while the row count
        // survives in righe. Like the BEGIN, it is inside the timed part on both sides.
        a.cn->RollbackTrans();
    });
    // The raw side inserts as many rows as the run reports, so with none there would be nothing
    // comparable to time.
    if (righe <= 0) Fallisci(QStringLiteral("the run wrote no row"));
    auto grezzo = a.grezzo();
    const double raw = Secondi([&] {
        grezzo->Esegui("BEGIN");
        // Gives one row per asset and movement type, with both totals and the date range. The
        // bound is exclusive, so the whole of 2024 is included.
        grezzo->Scorri(QStringLiteral("SELECT c.[CodiceCespite], c.[CodiceCategoria], c.[PercAmmOrdFisc], c.[PercAmmOrdCiv], "
                                      "k.[TipoMovimentazione], sum(r.[ImportoMovimentoFisc]), sum(r.[ImportoMovimentoCiv]), "
                                      "min(t.[DataCompetenza]), max(t.[DataCompetenza]) "
                                      "FROM [Cespiti] c INNER JOIN [CespitiMovimentiRighe] r ON r.[CodiceCespite] = c.[CodiceCespite] "
                                      "INNER JOIN [CespitiMovimentiTestate] t ON t.[NumeroMovimento] = r.[NumeroMovimento] "
                                      "INNER JOIN [Causali Cespiti] k ON k.[Codice] = t.[CausaleCespiti] "
                                      "WHERE t.[DataCompetenza] < ? "
                                      "GROUP BY c.[CodiceCespite], c.[CodiceCategoria], c.[PercAmmOrdFisc], c.[PercAmmOrdCiv], "
                                      "k.[TipoMovimentazione]"),
                       {Valore(QByteArray("2025-01-01"))});
        // Far above the company's own numbers, which reach n + 11, so the header cannot collide
        // with a stored one.
        const qint64 testata = 900000000;
        grezzo->Comando(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [DataMovimento], "
                                       "[DataCompetenza], [CausaleCespiti], [Cambio], [Note]) VALUES (?, ?, ?, '11', 1, 'Bench')"),
                        {Valore(testata), Valore(QByteArray("2024-12-31")), Valore(QByteArray("2024-12-31"))});
        // The remainder wraps the codes round when there are more rows than assets, so each one
        // exists: with n = 5000, row 5000 goes to C000000. The amounts are constants because this
        // side measures writing, not calculation.
        for (qint32 r = 1; r <= righe; ++r)
            grezzo->Comando(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], "
                                           "[CodiceCespite], [ImportoMovimentoFisc], [ImportoMovimentoFiscDed], "
                                           "[ImportoMovimentoCiv], [DescrizioneSupplem]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {Valore(testata), Valore(qint64(r)),
                             Valore(QStringLiteral("C%1").arg(r % n, 6, 10, QLatin1Char('0')).toUtf8()),
                             Valore(123.45), Valore(123.45), Valore(123.45), Valore(QByteArray("Amm.to ordinario"))});
        grezzo->Esegui("ROLLBACK");
    });
    std::printf("%-10s %-8s %6d assets %6s rows  run %6d rows  services %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind,
                "deprun", n, qPrintable(righeStorico), righe, servizi, raw, servizi / raw);
    std::fflush(stdout);
    // Drops the global reference to this company before another kind is measured.
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::Deprun(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "deprun [sqlite|postgresql] [--assets N]", {QStringLiteral("--assets")}, {}, a)) return 2;
    // Values out of range are brought to the nearest bound, not refused: 10 assets become 100. The
    // upper bound keeps the codes within their six digits.
    const int n = std::clamp(a.numero(QStringLiteral("--assets"), 5000), 100, 100000);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, n);
    });
}
