// ravo-bench openitems [sqlite|postgresql] [--duedates N] [--turns N]: N due dates
// (default 36,000) of 4,000 customers and suppliers, one in three of them open, listed into the settlement window
// (frmSaldaconto, offscreen) by CaricaPartiteAperte, for all customers and for one
// customer (100 loads), against the bare selection of the same rows read raw through
// each engine's C API. One line per case and database kind ending in "ratio X.XX"
// (the median of the turns, default 5).
#include "Workloads.h"
#include "BenchComune.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "client/duedates/frmSaldaconto.h"
#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kParti = 4000, kCaricheCliente = 100;

// Party i % 4,000 (the first half customers, the rest suppliers); one due date in
// three open, the others paid in full.
void Prepara(const db::ConnectionPtr& cn, int scadenze) {
    const GiornaleSintetico g = Sintetico(cn, scadenze);
    const QString codice = g.pg ? QStringLiteral("lpad((1 + (i % %1) % %2)::text, 6, '0')")
                                : QStringLiteral("printf('%06d', 1 + (i % %1) % %2)");
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Scadenziario Pagamenti]"));
    cn->Execute(QStringLiteral("DELETE FROM [Scadenziario]"));
    cn->Execute(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Progressivo Documento], [Tipo], "
                               "[Codice Cliente], [Ragione Sociale], [Numero Documento], [Serie], [Data Documento], "
                               "[Data Scadenza], [Tipo di Effetto], [Importo Documento], [Importo Scadenza], "
                               "[Importo Pagato], [Flag Unificata], [Sospeso], [Descrizione], [Codice Valuta], [Cambio]) "
                               "SELECT i + 1, 1 + i / 3, CASE WHEN i % %1 < %2 THEN 'CL' ELSE 'FO' END, @CODICE@, "
                               "'Ragione sociale di prova', 1 + i / 3, 'A', %3, %4, 'RB', 300, 100 + i % 50, "
                               "CASE WHEN i % 3 = 0 THEN 0 ELSE 100 + i % 50 END, 0, 0, 'rata', '', 1 FROM %5")
                    .arg(kParti)
                    .arg(kParti / 2)
                    .arg(g.data(QStringLiteral("2024-01-01"), 365), g.data(QStringLiteral("2024-02-01"), 400), g.serie)
                    // The code's printf pattern would read as a place marker of arg().
                    .replace(QStringLiteral("@CODICE@"), codice.arg(kParti).arg(kParti / 2)));
    cn->CommitTrans();
    if (g.pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Scadenziario]"));
}

// The statement the service runs, read raw.
QString SqlGrezzo(bool unCliente) {
    return QStringLiteral("SELECT * FROM [Scadenziario] WHERE ([Tipo] = 'CL'") +
           (unCliente ? QStringLiteral(" AND [Codice Cliente] = '000001'") : QString()) +
           QStringLiteral(" AND round([Importo Scadenza] - [Importo Pagato], 4) <> 0 AND ([Flag Unificata] <> 2 OR "
                          "[Flag Unificata] IS NULL)) ORDER BY [Data Scadenza] NULLS FIRST, [Numero Progressivo]");
}

void Misura(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, int scadenze, int turni) {
    Prepara(cn, scadenze);
    namespace mrc = client::modRavoClient;
    mrc::objDB = std::make_shared<clsDB>();
    mrc::objDB->cn = cn;
    mrc::Decimali_importi = 2;
    modFWRavo::Decimali_importi = 2;
    // Due date i is open when i % 3 = 0, a customer's when i % 4,000 < 2,000.
    long aperteClienti = 0;
    for (int i = 0; i < scadenze; i += 3) aperteClienti += i % kParti < kParti / 2;
    for (bool unCliente : {false, true}) {
        const int volte = unCliente ? kCaricheCliente : 1;
        long attese = 0;
        {
            auto g = grezzo();
            attese = g->Scorri(SqlGrezzo(unCliente), {});
        }
        if (!unCliente && attese != aperteClienti)
            Fallisci(QStringLiteral("%1 open items of customers, not %2").arg(attese).arg(aperteClienti));
        client::frmSaldaconto w;
        w.show();
        QApplication::processEvents();
        w.txtCliFor->setText(unCliente ? QStringLiteral("000001") : QString());
        auto finestra = [&] {
            const double secondi = Secondi([&] {
                for (int k = 0; k < volte; ++k) w.CaricaPartiteAperte();
            });
            if (w.vsScadenze->Rows() != attese + 1)
                Fallisci(QStringLiteral("the window lists %1 items, not %2").arg(w.vsScadenze->Rows() - 1).arg(attese));
            return secondi;
        };
        auto g = grezzo();
        auto raw = [&] {
            long lette = 0;
            const double secondi = Secondi([&] {
                for (int k = 0; k < volte; ++k) lette = g->Scorri(SqlGrezzo(unCliente), {});
            });
            if (lette != attese) Fallisci(QStringLiteral("the raw query read %1 rows").arg(lette));
            return secondi;
        };
        const Mediane m = InTurni(turni, finestra, raw);
        std::printf("%-10s %-10s %-12s %6ld items x%-3d  window %6.3f s  raw query %6.3f s  ratio %.2f  (medians of %d turns)\n",
                    kind, "openitems", unCliente ? "one customer" : "all", attese, volte, m.servizio, m.raw, m.ratio, turni);
        std::fflush(stdout);
    }
    mrc::objDB.reset();
    cn->Execute(QStringLiteral("DELETE FROM [Scadenziario]"));
}

} // namespace

int ravo::bench::OpenItems(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "openitems [sqlite|postgresql] [--duedates N] [--turns N]",
                        {QStringLiteral("--duedates"), QStringLiteral("--turns")}, {}, a))
        return 2;
    const int scadenze = std::clamp(a.numero(QStringLiteral("--duedates"), 36000), 3000, 1000000);
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 5), 1, 51);
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool) {
            Misura(nome, cn, grezzo, scadenze, turni);
        }, QStringLiteral("openitems"));
    });
}
