// ravo-bench assetbook [sqlite|postgresql] [--assets N]: the data of the 2024
// fixed-assets book (clsCespitiRegistro.MakeDatiStampaGiornaleCespiti: every
// asset's card up to 2024 in the card work table) for the company of the deprun
// workload, against one grouped pass over the same movements plus the same number
// of work-table rows inserted raw through each engine's C API. One line per kind
// ending in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiRegistro.h"
#include "runtime/VbRuntime.h"
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// The raw work table: the same 74 columns, the same key.
QString TabellaGrezza(bool sqlite) {
    // NOCASE makes SQLite ignore the case of ASCII letters when it compares these columns, the
    // key's ClientName included. The PostgreSQL column has plain text comparison.
    const QString testo = sqlite ? QStringLiteral("TEXT COLLATE NOCASE") : QStringLiteral("text");
    const QString intero = sqlite ? QStringLiteral("INTEGER") : QStringLiteral("integer");
    const QString doppio = sqlite ? QStringLiteral("REAL") : QStringLiteral("double precision");
    const QString data = sqlite ? QStringLiteral("TEXT") : QStringLiteral("timestamp");
    QStringList c{QStringLiteral("ClientName ") + testo, QStringLiteral("numeroRiga ") + intero,
                  QStringLiteral("CodiceCespite ") + testo, QStringLiteral("Anno ") + intero,
                  QStringLiteral("DataAcquisto ") + data, QStringLiteral("DataVendita ") + data};
    // Six columns stand before this loop, so V0Fisc to V31Fisc take positions 6 to 37, V0Civ to
    // V31Civ 38 to 69, and the four columns after it 70 to 73: 6 + 64 + 4 = 74. V1 is an integer
    // in both halves, at positions 7 and 39. The raw insert fills its values by these positions,
    // so a column added or moved here shifts the indexes used there.
    for (const char* h : {"Fisc", "Civ"})
        for (int i = 0; i < 32; ++i) c << QStringLiteral("V%1%2 ").arg(i).arg(QLatin1String(h)) + (i == 1 ? intero : doppio);
    c << QStringLiteral("Nota ") + testo << QStringLiteral("NoLimite ") + doppio << QStringLiteral("OrdDed ") + doppio
      << QStringLiteral("AntDed ") + doppio << QStringLiteral("PRIMARY KEY (ClientName, numeroRiga)");
    // A temporary table belongs to the connection that creates it and goes away with it, so
    // nothing has to drop it and the raw inserts must run on that same connection.
    return QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS bench_schede (%1)").arg(c.join(QStringLiteral(", ")));
}

void Misura(db::Kind kind, int n) {
    Azienda a;
    if (!ApriAziendaCespiti(kind, n, a)) return;
    // The global shares ownership of the connection, which is why it is reset at the end of the
    // function: otherwise it would keep the connection alive into the next database kind.
    modRavoServer::cnGlobale = a.cn;
    clsCespitiAmm amm;
    clsCespiti ces;
    clsCespitiRegistro reg;
    amm.cn = ces.cn = reg.cn = a.cn;
    const QString righeStorico = vb::AsText(a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe]")));
    const QString tag = QStringLiteral("BENCH");
    BarraMuta barra;
    qint32 righe = 0;
    // Only the making of the book is timed; the count comes after the clock has stopped. The count
    // is stored in righe, which the raw side reads to know how many rows to insert, so this must
    // run before raw.
    const auto servizi = [&] {
        const double s = Secondi([&] { reg.MakeDatiStampaGiornaleCespiti(&barra, tag, 2024, ces, amm); });
        righe = vb::CLng(a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [ClientName] = ?")
                                          .arg(clsCespitiAmm::TabellaSchede),
                                      {Variant(tag)}));
        return s;
    };
    auto grezzo = a.grezzo();
    grezzo->Esegui(TabellaGrezza(a.sqlite).toUtf8().constData());
    QStringList segnaposti;
    for (int i = 0; i < 74; ++i) segnaposti << QStringLiteral("?");
    // The insert names no columns, so the 74 values bind purely by position in the order
    // TabellaGrezza declares.
    const QString inserisci = QStringLiteral("INSERT INTO bench_schede VALUES (%1)").arg(segnaposti.join(QStringLiteral(", ")));
    // The year of a date with the engine's own functions (the layer's year() is not there).
    const QString anno = a.sqlite ? QStringLiteral("CAST(substr(t.[DataCompetenza], 1, 4) AS INTEGER)")
                                  : QStringLiteral("CAST(extract(year FROM t.[DataCompetenza]) AS integer)");
    // The delete, the grouped read and the inserts share one transaction, so the raw side pays for
    // a single commit. The delete frees the keys (BENCH, 1) onwards; without it a second run would
    // break the primary key.
    const auto raw = [&] {
        return Secondi([&] {
            grezzo->Esegui("BEGIN");
            grezzo->Comando(QStringLiteral("DELETE FROM bench_schede WHERE ClientName = ?"), {Valore(QByteArray("BENCH"))});
            // The year expression fills both %1 marks with one arg call, which keeps the selected
            // and the grouped expression identical, as GROUP BY needs. The rows are only walked
            // through, not used for the inserts.
            grezzo->Scorri(QStringLiteral("SELECT r.[CodiceCespite], k.[TipoMovimentazione], %1, "
                                          "sum(r.[ImportoMovimentoFisc]), sum(r.[ImportoMovimentoFiscDed]), "
                                          "sum(r.[ImportoMovimentoCiv]), min(t.[DataDocumento]), "
                                          "min(t.[DataCompetenza]), max(t.[DataCompetenza]) "
                                          "FROM [CespitiMovimentiRighe] r INNER JOIN [CespitiMovimentiTestate] t ON "
                                          "t.[NumeroMovimento] = r.[NumeroMovimento] INNER JOIN [Causali Cespiti] k ON "
                                          "k.[Codice] = t.[CausaleCespiti] "
                                          "GROUP BY r.[CodiceCespite], k.[TipoMovimentazione], %1")
                               .arg(anno),
                           {});
            // Each slot starts as a double, and those whose column has another type are then
            // overwritten: the key, the dates, the note and the integers. Slots 71 to 73 keep
            // 123.45.
            std::vector<Valore> v(74, Valore(123.45));
            v[0] = Valore(QByteArray("BENCH"));
            v[4] = Valore(QByteArray("2019-03-01"));
            v[5] = Valore();
            v[70] = Valore(QByteArray());
            for (qint32 r = 1; r <= righe; ++r) {
                v[1] = Valore(qint64(r));
                // Codes wrap at n and are padded to six digits: with 5,000 assets, row 4999 gives
                // C004999 and row 5000 gives C000000. Repeats do no harm because the key is the
                // client name and the row number.
                v[2] = Valore(QStringLiteral("C%1").arg(r % n, 6, 10, QLatin1Char('0')).toUtf8());
                v[3] = Valore(qint64(2015 + r % 10));
                v[7] = v[39] = Valore(qint64(r % 10));
                grezzo->Comando(inserisci, v);
            }
            grezzo->Esegui("COMMIT");
        });
    };
    servizi();   // the row count for the raw side, and the warm-up
    // With no rows the raw side would insert nothing and the ratio would compare different work.
    if (righe <= 0) Fallisci(QStringLiteral("the book has no row"));
    const Mediane m = InTurni(3, servizi, raw);
    std::printf("%-10s %-9s %6d assets %6s rows  book %6d rows  services %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind,
                "assetbook", n, qPrintable(righeStorico), righe, m.servizio, m.raw, m.ratio);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::Assetbook(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "assetbook [sqlite|postgresql] [--assets N]", {QStringLiteral("--assets")}, {}, a))
        return 2;
    // Values outside the range are pulled to its ends, so 50 becomes 100. At the upper end r % n
    // stays at or below 99999, within the six digits of the raw asset code.
    const int n = std::clamp(a.numero(QStringLiteral("--assets"), 5000), 100, 100000);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, n);
    });
}
