// ravo-bench historyview [sqlite|postgresql] [--lines N]: an account's N history
// lines (100,000 by default, 1,000 to 1,000,000) over two years loaded through the history inquiry window (its fields, Elabora,
// its laid-out grid, offscreen), against the bare line query reading the same
// rows straight through each engine's C API, in turns (--turns, default 5). One line
// per database kind ending in "ratio X.XX" (the median ratio).
#include "Workloads.h"
#include "BenchComune.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "inputs/TextBoxDate.h"
#include "maintenance/clsVisualizzaStorico.h"
#include "client/maintenance/frmVisualizzaStorico.h"
#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// The fill, the window's account field and the raw query all use this one value, so both sides
// select the same rows.
const char* const kConto = "0201001";

// The account's history in one statement: debits and credits, a causal that exists
// on most lines, dates rising over 2022 and 2023.
void RiempiStorico(const db::ConnectionPtr& cn, int kRighe) {
    // Supplies the SQL pieces pasted into the INSERT below: the source of i and the date and
    // number expressions for this engine.
    const GiornaleSintetico g = Sintetico(cn, kRighe);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Storico Contabile]"));
    // For i = 3 the row gets ID 4, side 'A', amount 4 and protocol 3; two rows in three are 'D'
    // and amounts cycle from 1 to 100. The space in "i % 3" matters: written "%3" it would be
    // taken as an arg placeholder.
    cn->Execute(QStringLiteral("INSERT INTO [Storico Contabile] ([IDProgressivo], [SottocontoMovimento], [IndClienteFornitore], "
                               "[CodClienteFornitore], [DataCompetenza], [NumeroRegistrazione], [DataDocumento], "
                               "[SerieDocumento], [NumeroDocumento], [CausaleContabile], [DescrizioneSuppleme], [DareAvere], "
                               "[ImportoMovimento], [NumeroProtocollo], [DataRegistrazione], [CodiceValuta], [Cambio], "
                               "[ImportoValuta]) "
                               "SELECT i + 1, '%1', '', '', %2, %3, %2, 'A', i, 'V1', 'riga', "
                               "CASE WHEN i % 3 = 0 THEN 'A' ELSE 'D' END, 1 + i % 100, i % 1000, %2, '06', 1, 1 + i % 100 "
                               "FROM %4")
                    .arg(QLatin1String(kConto), g.data(QStringLiteral("2022-01-01"), 730), g.numero, g.serie));
    cn->CommitTrans();
    // PostgreSQL refuses VACUUM inside a transaction, so it has to follow the commit. ANALYZE
    // gives the planner statistics for the new rows.
    if (g.pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Storico Contabile]"));
    RiempimentoSuDisco(cn);
}

void Misura(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, int turni, int kRighe) {
    RiempiStorico(cn, kRighe);
    namespace mrc = client::modRavoClient;
    // The client code reaches its database through this shared object, so it must be set before
    // the first window is made.
    mrc::objDB = std::make_shared<clsDB>();
    mrc::objDB->cn = cn;
    mrc::Decimali_importi = 2;
    modFWRavo::Decimali_importi = 2;
    // Each turn makes a new window, so no grid contents carry over. Only Elabora is timed;
    // building, showing and filling in the account are not.
    auto finestra = [&] {
        client::frmVisualizzaStorico w;
        w.show();
        QApplication::processEvents();
        w.txtSottoconto->setText(QLatin1String(kConto));
        const double secondi = Secondi([&] { w.Elabora(); });
        // One heading row comes on top of the lines: 100,000 lines give 100,001 rows.
        if (w.vsMovimenti->Rows() != kRighe + 1)
            Fallisci(QStringLiteral("the window's grid holds %1 rows for %2 lines").arg(w.vsMovimenti->Rows()).arg(kRighe));
        return secondi;
    };
    auto g = grezzo();
    auto raw = [&] {
        // The values follow the parameter order of SqlRighe, the service class's own statement.
        // The dates 1900 to 3000 enclose the two filled years, so the range drops no row.
        const std::vector<Valore> p{Valore(QByteArray(kConto)), Valore(QByteArray("")), Valore(QByteArray("")),
                                    Valore(QByteArray("1900-01-01")), Valore(QByteArray("3000-12-31"))};
        long lette = 0;
        const double secondi = Secondi([&] { lette = g->Scorri(clsVisualizzaStorico::SqlRighe(), p); });
        if (lette != kRighe) Fallisci(QStringLiteral("the raw query read %1 rows").arg(lette));
        return secondi;
    };
    // The order of the arguments matters: the first side's median becomes servizio, the second's
    // raw.
    const Mediane m = InTurni(turni, finestra, raw);
    g.reset();
    // Clears the shared object so that it does not hold this connection once the measure ends; the
    // next database kind sets its own.
    mrc::objDB.reset();
    std::printf("%-10s %-11s %7d lines  window %6.3f s  raw query %6.3f s  ratio %.2f  (medians of %d turns)\n", kind,
                "historyview", kRighe, m.servizio, m.raw, m.ratio, turni);
    std::fflush(stdout);
    // Leaves the table empty again, as the fill expects no earlier rows to survive.
    cn->Execute(QStringLiteral("DELETE FROM [Storico Contabile]"));
}

} // namespace

int ravo::bench::HistoryView(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "historyview [sqlite|postgresql] [--lines N] [--turns N]",
                        {QStringLiteral("--lines"), QStringLiteral("--turns")}, {}, a))
        return 2;
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 5), 1, 51);
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 100000), 1000, 1000000);
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool) {
            Misura(nome, cn, grezzo, turni, righe);
        }, QStringLiteral("historyview"));
    });
}
