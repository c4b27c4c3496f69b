// ravo-bench vatsim [sqlite|postgresql] [--rounds N]: the annual trial VAT settlement
// (month 13 of 2024) of the VAT register company (about 300,000 journal lines, a
// sales and a purchases register), through clsLiquidazioneIva on the register
// service clsRegistriIva, against the bare selections of its two registers over the
// year (the body's lines with their joins, the sums per code) read through each
// engine's C API. N rounds (default 3). One line per database kind ending in
// "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistriIvaBench.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsImportiFissi.h"
#include "setup/clsProgAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include "vat/RegistriIvaPerLiquidazione.h"
#include "vat/clsLiquidazioneIva.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

struct Barra : modRavoServer::BarraStato {
    void MsgBar(const QString&, int) override {}
};

void Misura(db::Kind kind, int giri) {
    Azienda a;
    if (!ApriAziendaRegistriIva(kind, a)) return;
    modRavoServer::cnGlobale = a.cn;
    modFWRavo::Decimali_importi = 2;
    // Other workloads may have emptied the company's progressives: the settlement
    // needs their row and the fixed amounts'.
    if (a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Progressivi Azienda Ravo]")).toDouble() == 0)
        a.cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([CodIvaPerPrec]) VALUES (0)"));
    if (a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Importi Fissi]")).toDouble() == 0)
        a.cn->Execute(QStringLiteral("INSERT INTO [Importi Fissi] ([ImportoMinLiqIva]) VALUES (25.82)"));

    QTemporaryDir home;
    const QByteArray vecchiaHome = qgetenv("RAVO_HOME");
    qputenv("RAVO_HOME", home.path().toUtf8());

    clsLiquidazioneIva liq;
    clsProgAzienda prog;
    clsImportiFissi fissi;
    clsProgressiviIva progIva;
    clsRegistriIva reg;
    clsAnagraficaAzienda anagrafica;
    liq.cn = prog.cn = fissi.cn = progIva.cn = reg.cn = anagrafica.cn = a.cn;
    DatiFiscaliDi<clsAnagraficaAzienda> azienda(anagrafica);
    RegistriIvaPerLiquidazione registri(reg);
    Barra barra;
    ParametriLiquidazioneSimulazione p;
    p.formAttiva = &barra;
    p.objAnagraficaAzienda = &azienda;
    p.objProgressiviIVA = &progIva;
    p.objProgressiviAzienda = &prog;
    p.objImportiFissi = &fissi;
    p.objRegistriIva = &registri;
    p.AzRagSoc = Variant(QStringLiteral("STUDIO"));
    p.AzParIva = Variant(QStringLiteral("00000000000"));
    p.nomeFile = Variant(home.path() + QStringLiteral("/Temp/Liqiva.txt"));
    p.avar_RegimeIva = Variant("M");
    p.avar_Mese = Variant(13);
    p.avar_Anno = Variant("2024");
    p.avar_RegistroStampa = Variant("L");
    p.avar_RighePagina = Variant(66);
    for (Variant* v : {&p.NumRegIVAVenditeLiq, &p.NumRegIVAAcquistiLiq, &p.NumRegIVACorrispScorpLiq,
                       &p.NumRegIVACorrispVentilLiq})
        *v = Variant(99);
    p.avar_PrefissoTabelleTmp = Variant("_");

    ScriptedUserInterface ui;
    const double servizi = Secondi([&] {
        for (int g = 0; g < giri; ++g) {
            if (!liq.LiquidazioneIvaSimulazione(p)) {
                QStringList testi;
                for (const auto& m : ui.messages) testi << m.prompt;
                Fallisci(QStringLiteral("the settlement failed: %1").arg(testi.join(QStringLiteral(" | "))));
            }
            a.cn->CommitTrans();
        }
    });
    const Currency vendite = liq.Riepilogo.ImpostaFattureEmesse, acquisti = liq.Riepilogo.ImpostaFattureRicevute;
    if (vendite <= Currency() || acquisti <= Currency() || !QFile::exists(vb::AsText(p.nomeFile)))
        Fallisci(QStringLiteral("the settlement found sales VAT %1 and purchase VAT %2")
                     .arg(vendite.toDouble())
                     .arg(acquisti.toDouble()));
    qputenv("RAVO_HOME", vecchiaHome);

    long lette = 0;
    double raw = 0;
    {
        auto g = a.grezzo();
        const QByteArray da = "2024-01-01", oltre = "2025-01-01";
        raw = Secondi([&] {
            for (int k = 0; k < giri; ++k)
                for (const char* tipo : {"1", "2"}) {
                    const std::vector<Valore> v{Valore(da), Valore(oltre), Valore(QByteArray(tipo))};
                    lette += g->Scorri(kCorpoRegistroIva, v);
                    g->Scorri(kTotaliRegistroIva, v);
                }
        });
    }
    std::printf("%-10s %-7s %6ld VAT lines of the year x%d  settlement %6.3f s  raw %6.3f s  ratio %.2f\n", a.kind,
                "vatsim", lette / giri, giri, servizi, raw, servizi / raw);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::VatSim(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "vatsim [sqlite|postgresql] [--rounds N]", {QStringLiteral("--rounds")}, {}, a)) return 2;
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, a.numero(QStringLiteral("--rounds"), 3));
    });
}
