// ravo-bench ledgerview [sqlite|postgresql] [--lines N]: a VAT account's ledger of
// N lines (100,000 by default, 2,000 to 800,000) of one year (at most 50,000
// registrations, each with a debit on another account and its credits and VAT line on
// the account: three-line registrations at the default size) loaded through clsVisualizzaMastrini into a FlexGrid on
// view (offscreen), then through the ledger inquiry window itself (its fields,
// Elabora, its laid-out grid), each against the bare line query reading the same
// rows straight through each engine's C API, in turns (--turns, default 5). Two
// lines per database kind, each ending in "ratio X.XX" (the median ratio).
#include "Workloads.h"
#include "BenchComune.h"
#include "ControlloTesto.h"
#include "controls/FlexGrid.h"
#include "controls/FlexGridGriglia.h"
#include "ledger/clsSaldiContabili.h"
#include "ledger/clsVisualizzaMastrini.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "inputs/TextBoxDate.h"
#include "client/maintenance/frmVisualizzaMastrini.h"
#include <QLineEdit>
#include "runtime/RuntimeError.h"
#include "setup/clsProgAzienda.h"
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <map>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kRegistrazioni = 50000;
const char* const kConto = "0201001";

class Finestra : public FormVisualizzaMastrini {
public:
    explicit Finestra(FlexGrid& g) : griglia(g) {}
    FlexGridGriglia griglia;
    std::map<QString, test::ControlloTesto> caselle;
    modRavoServer::Griglia& vsMovimenti() override { return griglia; }
    modRavoServer::Controllo& Casella(const QString& nome) override { return caselle[nome]; }
};

// The same card through the inquiry window at its default size: the fields as the
// journal window writes them, then Elabora (grid emptied, service, opening row).
double PerFinestra(const db::ConnectionPtr& cn, long righe) {
    namespace mrc = client::modRavoClient;
    mrc::objDB = std::make_shared<clsDB>();
    mrc::objDB->cn = cn;
    mrc::Decimali_importi = 2;
    modFWRavo::Decimali_importi = 2;
    double secondi = 0;
    {
        client::frmVisualizzaMastrini w;
        w.show();
        QApplication::processEvents();
        w.txtDaData->SetText(QStringLiteral("01/01/2024"));
        w.txtAData->SetText(QStringLiteral("31/12/2024"));
        w.txtSottoconto->setText(QLatin1String(kConto));
        secondi = Secondi([&] { w.Elabora(); });
        if (w.vsMovimenti->Rows() != righe + 2)
            Fallisci(QStringLiteral("the window's grid holds %1 rows for %2 lines").arg(w.vsMovimenti->Rows()).arg(righe));
    }
    mrc::objDB.reset();
    return secondi;
}

void Misura(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, int turni, int lineeConto) {
    // The registration numbers run to 99,999: a larger card has more lines a registration.
    const int registrazioni = std::min(lineeConto / 2, kRegistrazioni);
    RiempiPrimaNota(cn, registrazioni, 1 + lineeConto / registrazioni);
    const long righe = long(
        cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [ContoPrimaNota] = '%1'").arg(QLatin1String(kConto)))
            .toDouble());
    // Each run fills a new grid on view, as an inquiry does.
    auto servizi = [&] {
        FlexGrid grid;
        grid.setCols(20);
        // Texts to the left, amounts to the right, as the window lays them out.
        for (int c = 0; c < 20; ++c)
            grid.setColAlignment(c, c >= 11 && c <= 17 ? FlexGrid::flexAlignRightCenter : FlexGrid::flexAlignLeftCenter);
        grid.resize(1200, 700);
        grid.show();
        QApplication::processEvents();
        clsVisualizzaMastrini vista;
        clsSaldiContabili saldi;
        clsProgAzienda prog;
        vista.cn = saldi.cn = prog.cn = cn;
        Finestra finestra(grid);
        const double secondi = Secondi([&] {
            vista.VisualizzaMastrini(finestra, saldi, prog, Variant("01/01/2024"), Variant("31/12/2024"), Variant(kConto),
                                     Variant(""), Variant(""), Variant(false));
            finestra.griglia.Flush();
        });
        if (grid.Rows() != righe + 2) Fallisci(QStringLiteral("the grid holds %1 rows for %2 lines").arg(grid.Rows()).arg(righe));
        return secondi;
    };
    auto g = grezzo();
    auto raw = [&] {
        const std::vector<Valore> p{Valore(QByteArray(kConto)), Valore(QByteArray("")), Valore(QByteArray("")),
                                    Valore(QByteArray("2024-01-01")), Valore(QByteArray("2024-12-31"))};
        long lette = 0;
        const double secondi = Secondi([&] { lette = g->Scorri(clsVisualizzaMastrini::SqlRighe(), p); });
        if (lette != righe) Fallisci(QStringLiteral("the raw query read %1 rows").arg(lette));
        return secondi;
    };
    const Mediane m = InTurni(turni, servizi, raw);
    std::printf("%-10s %-10s %7ld lines  grid %6.3f s  raw query %6.3f s  ratio %.2f  (medians of %d turns)\n", kind,
                "ledgerview", righe, m.servizio, m.raw, m.ratio, turni);
    std::fflush(stdout);
    const Mediane f = InTurni(turni, [&] { return PerFinestra(cn, righe); }, raw);
    std::printf("%-10s %-10s %7ld lines  window %6.3f s  raw query %6.3f s  ratio %.2f  (medians of %d turns)\n", kind,
                "ledgerview", righe, f.servizio, f.raw, f.ratio, turni);
    std::fflush(stdout);
    g.reset();
    SvuotaPrimaNota(cn);
}

} // namespace

int ravo::bench::Ledgerview(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "ledgerview [sqlite|postgresql] [--lines N] [--turns N]",
                        {QStringLiteral("--lines"), QStringLiteral("--turns")}, {}, a))
        return 2;
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 5), 1, 51);
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 100000), 2000, 800000);
    // A company of this workload's own: other workloads empty the shared one's journal.
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool) {
            Misura(nome, cn, grezzo, turni, righe);
        }, QStringLiteral("ledgerview"));
    });
}
