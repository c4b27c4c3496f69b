// ravo-bench registri [sqlite|postgresql] [--rounds N]: the VAT register work tables
// of one month (May 2024) of a sales and a purchases register over a journal of
// about 300,000 lines (99,999 three-line invoices, every other one a purchase, one
// purchase in five on a 40 % non-deductible code): body and totals of each through
// clsRegistriIva, against the same selections (the body's lines with their joins,
// the sums per code) read bare through each engine's C API. N rounds (default 5).
// Then the trial prints of the month's sales and purchases registers, each against
// the bare body selection and sums. One line per database kind and measure ending
// in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistriIvaBench.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "runtime/RuntimeError.h"
#include "journal/clsPrimaNota.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgrNumerazione.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {
constexpr int kRegistrazioni = 99999;
const QDate kDa(2024, 5, 1), kA(2024, 5, 31);
} // namespace

void ravo::bench::PreparaRegistriIva(const db::ConnectionPtr& cn) {
    RiempiPrimaNota(cn, kRegistrazioni, 3);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("UPDATE [Causali Contabili] SET [TipoCausale] = '0' WHERE [CodiceCausale] IN ('FV', 'FA')"));
    cn->Execute(QStringLiteral("DELETE FROM [Codici Iva] WHERE [Codice IVA] = 'T40'"));
    cn->Execute(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Percentuale indetraibilità]) "
                               "VALUES ('T40', 22, 'Aliquota 22% indetraibile 40%', 40)"));
    cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [CodiceIva] = '22', [Imponibile] = 100 + [NumeroDocumento] % 997, "
                               "[ImportoMovimento] = round((100 + [NumeroDocumento] % 997) * 0.22, 2), "
                               "[TotaleDocumento] = round((100 + [NumeroDocumento] % 997) * 1.22, 2) "
                               "WHERE [TipoRigaIvaNormale] = 'I'"));
    cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [TipoRegistroIva] = '2', [CodiceCausale] = 'FA', "
                               "[CodiceIva] = CASE WHEN [NumeroDocumento] % 10 = 0 THEN 'T40' ELSE '22' END "
                               "WHERE [TipoRigaIvaNormale] = 'I' AND [NumeroDocumento] % 2 = 0"));
    cn->CommitTrans();
    if (cn->kind() == db::Kind::PostgreSQL) cn->Execute(QStringLiteral("VACUUM ANALYZE [Prima Nota]"));
}

bool ravo::bench::ApriAziendaRegistriIva(db::Kind kind, Azienda& a) {
    return ApriAzienda(kind, QStringLiteral("bench_registri"), QStringLiteral("RavoBenchRegistri1"), PreparaRegistriIva, a);
}

// The bare forms: the body's lines with the same joins and condition, then the
// sums per code, rate and causal type.
const QString ravo::bench::kCorpoRegistroIva = QStringLiteral(
    "SELECT P.[DataCompetenza], P.[CodiceCausale], P.[NumeroRegistrazione], C.[TipoCausale], P.[DataDocumento], "
    "P.[NumeroDocumento], P.[SerieDocumento], P.[TipoRegistroIva], P.[NumRegistroIva], P.[NumeroDiProtocollo], "
    "P.[TotaleDocumento], P.[Imponibile], P.[CodiceIva], I.[Aliquota], P.[ImportoMovimento], I.[Descrizione Iva], "
    "I.[Percentuale indetraibilità], P.[Stringa10indicatori], P.[NumRigaAVideo], P.[TipoRigaIvaNormale], P.[DareAvere] "
    "FROM [Prima Nota] P LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
    "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
    "WHERE P.[DataCompetenzaIVA] >= ? AND P.[DataCompetenzaIVA] < ? AND P.[TipoRegistroIva] = ? "
    "AND P.[NumRegistroIva] = '01' AND P.[TipoRigaIvaNormale] = 'I'");
const QString ravo::bench::kTotaliRegistroIva = QStringLiteral(
    "SELECT P.[CodiceIva], I.[Aliquota], C.[TipoCausale], sum(P.[Imponibile]), sum(P.[ImportoMovimento]) "
    "FROM [Prima Nota] P LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
    "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
    "WHERE P.[DataCompetenzaIVA] >= ? AND P.[DataCompetenzaIVA] < ? AND P.[TipoRegistroIva] = ? "
    "AND P.[NumRegistroIva] = '01' AND P.[TipoRigaIvaNormale] = 'I' GROUP BY P.[CodiceIva], I.[Aliquota], C.[TipoCausale]");

namespace {

class BarraMuta : public modRavoServer::BarraStato {
public:
    void MsgBar(const QString&, int) override {}
};

using StampaRegistro = std::function<bool(clsRegistriIva&, modRavoServer::BarraStato&, clsAnagraficaAzienda&,
                                          clsProgressiviIva&, clsPrimaNota&, clsProgrNumerazione&, clsNumerazioneFogli&,
                                          const QString&)>;

// The trial print of the month of one register, against its bare selection.
void MisuraStampa(Azienda& a, int giri, const char* nome, const char* tipo, const StampaRegistro& stampa) {
    QTemporaryDir cartella;
    clsRegistriIva reg;
    clsAnagraficaAzienda azienda;
    clsProgressiviIva progressivi;
    clsPrimaNota primaNota;
    clsProgrNumerazione numerazione;
    clsNumerazioneFogli fogli;
    BarraMuta barra;
    reg.cn = azienda.cn = progressivi.cn = primaNota.cn = numerazione.cn = fogli.cn = a.cn;
    const QString file = cartella.path() + QStringLiteral("/Regiva.txt");
    long righe = 0;
    const double servizi = Secondi([&] {
        for (int g = 0; g < giri; ++g)
            if (!stampa(reg, barra, azienda, progressivi, primaNota, numerazione, fogli, file) || !reg.Avvisi.empty())
                Fallisci(QStringLiteral("the %1 print failed").arg(QLatin1String(nome)));
    });
    {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) righe = f.readAll().count('\n');
    }
    if (righe < 1000) Fallisci(QStringLiteral("the %1 print has %2 lines").arg(QLatin1String(nome)).arg(righe));
    double raw = 0;
    {
        auto g = a.grezzo();
        raw = Secondi([&] {
            for (int k = 0; k < giri; ++k) {
                const std::vector<Valore> p{Valore(QByteArray("2024-05-01")), Valore(QByteArray("2024-06-01")),
                                            Valore(QByteArray(tipo))};
                g->Scorri(kCorpoRegistroIva, p);
                g->Scorri(kTotaliRegistroIva, p);
            }
        });
    }
    std::printf("%-10s %-8s %-22s %6ld print lines x%d  services %6.3f s  raw %6.3f s  ratio %.2f\n", a.kind, "registri",
                nome, righe, giri, servizi, raw, servizi / raw);
    std::fflush(stdout);
}

void Misura(db::Kind kind, int giri) {
    Azienda a;
    if (!ApriAziendaRegistriIva(kind, a)) return;
    modRavoServer::cnGlobale = a.cn;
    modFWRavo::Decimali_importi = 2;
    clsRegistriIva reg;
    reg.cn = a.cn;
    const QString pre = QStringLiteral("_");
    long vendite = 0, acquisti = 0;
    const double servizi = Secondi([&] {
        for (int g = 0; g < giri; ++g) {
            reg.MakeTable_RegistroIvaVenditeCorpo(Variant("01"), kDa, kA, pre, false, Variant("0"));
            reg.MakeTable_RegistroIvaVenditeTotali(pre);
            reg.MakeTable_RegistroIvaAcquistiCorpo(Variant("01"), kDa, kA, pre, false);
            reg.MakeTable_RegistroIvaAcquistiTotali(pre);
        }
    });
    vendite = long(a.cn->Scalar("SELECT count(*) FROM [_" + clsRegistriIva::TabellaVenditeCorpo + "]").toDouble());
    acquisti = long(a.cn->Scalar("SELECT count(*) FROM [_" + clsRegistriIva::TabellaAcquistiCorpo + "]").toDouble());
    if (vendite < 1000 || acquisti < 1000 || !reg.Avvisi.empty())
        Fallisci(QStringLiteral("the bodies hold %1 and %2 lines").arg(vendite).arg(acquisti));
    reg.EliminaTabelleTemporaneeIvaVendite(pre);
    reg.EliminaTabelleTemporaneeIvaAcquisti(pre);
    long lette = 0;
    double raw = 0;
    {
        auto g = a.grezzo();
        const QByteArray da = "2024-05-01", oltre = "2024-06-01";
        raw = Secondi([&] {
            for (int k = 0; k < giri; ++k)
                for (const char* tipo : {"1", "2"}) {
                    const std::vector<Valore> p{Valore(da), Valore(oltre), Valore(QByteArray(tipo))};
                    lette += g->Scorri(kCorpoRegistroIva, p);
                    g->Scorri(kTotaliRegistroIva, p);
                }
        });
    }
    if (lette != giri * (vendite + acquisti)) Fallisci(QStringLiteral("the raw selection read %1 lines").arg(lette));
    std::printf("%-10s %-8s %5ld sales + %5ld purchases VAT lines x%d  services %6.3f s  raw %6.3f s  ratio %.2f\n", a.kind,
                "registri", vendite, acquisti, giri, servizi, raw, servizi / raw);
    std::fflush(stdout);

    const QString azRagSoc = QStringLiteral("STUDIO").leftJustified(40), azParIva = QStringLiteral("01234567890");
    MisuraStampa(a, giri, "trial sales print", "1",
                 [&](clsRegistriIva& r, modRavoServer::BarraStato& b, clsAnagraficaAzienda& az, clsProgressiviIva& pr,
                     clsPrimaNota& pn, clsProgrNumerazione& nu, clsNumerazioneFogli& fo, const QString& file) {
                     return r.RegistroIvaVendite(b, az, pr, pn, nu, fo, azRagSoc, azParIva, file, Variant("01"),
                                                 Variant("5"), Variant("2024"), Variant("P"), Variant(110), Variant("0"),
                                                 true, pre, Variant("0"), 0, Variant("0"), Variant("bench"), 1);
                 });
    MisuraStampa(a, giri, "trial purchases print", "2",
                 [&](clsRegistriIva& r, modRavoServer::BarraStato& b, clsAnagraficaAzienda& az, clsProgressiviIva& pr,
                     clsPrimaNota& pn, clsProgrNumerazione& nu, clsNumerazioneFogli& fo, const QString& file) {
                     return r.RegistroIvaAcquisti(b, az, pr, pn, nu, fo, azRagSoc, azParIva, file, Variant("01"),
                                                  Variant("5"), Variant("2024"), Variant("P"), Variant(110), Variant("0"),
                                                  Variant("1"), Variant(Currency()), true, pre, 0, Variant("0"),
                                                  Variant("bench"), 1);
                 });
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::Registri(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "registri [sqlite|postgresql] [--rounds N]", {QStringLiteral("rounds")}, {}, a)) return 2;
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, a.numero(QStringLiteral("rounds"), 5));
    });
}
