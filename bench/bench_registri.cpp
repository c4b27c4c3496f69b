// ravo-bench registri [sqlite|postgresql] [--registrations N] [--rounds N]: the VAT
// register work tables of one month (May 2024) of a sales and a purchases register
// over a journal of N three-line invoices over the year (default 99,999, about
// 300,000 lines; every other one a purchase, one
// purchase in five on a 40 % non-deductible code; the first accounting line of each
// names its customer or supplier): body and totals of each through clsRegistriIva,
// against the same selections (the body's lines with their joins, the sums per
// code) read bare through each engine's C API. N rounds (default 5).
// Then the trial prints of the month's sales and purchases registers, each against
// the bare body selection (with the names) and sums; the sales lines as receipts
// with VAT separation, as suspended VAT and (their accounting lines) as receipts
// with apportionment, each May print against its bare selection; the settlement's
// apportionment over the year's purchases of goods for resale and the deferred-VAT
// sales and purchase totals of a quarter, against the same sums run bare. Each print
// and total is taken in N turns against its bare form (medians of one run each).
// One line per database kind and measure ending in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistriIvaBench.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "runtime/RuntimeError.h"
#include "core/modComuniRavo.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgrNumerazione.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include <QFile>
#include <algorithm>
#include <QTemporaryDir>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {
const QDate kDa(2024, 5, 1), kA(2024, 5, 31);
} // namespace

void ravo::bench::PreparaRegistriIva(const db::ConnectionPtr& cn, int registrazioni) {
    RiempiPrimaNota(cn, registrazioni, 3);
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

namespace {
// The first accounting line of each registration names its customer (sales) or
// supplier (purchases), as the journal window stores it, so that a print looks up
// and shows the names. A company built before gets them once, under a mark of its own.
void ClientiFornitoriSulleRighe(const db::ConnectionPtr& cn) {
    const QString marca = QStringLiteral("RavoBenchRegistriCliFor");
    if (!cn->Scalar(QStringLiteral("SELECT 1 FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?"), {Variant(marca)})
             .isNull())
        return;
    const QString codice = cn->kind() == db::Kind::PostgreSQL
                               ? QStringLiteral("lpad((1 + ([NumeroDocumento] - 1) % %1)::text, 6, '0')").arg(kClienti)
                               : QStringLiteral("printf('%06d', 1 + ([NumeroDocumento] - 1) % %1)").arg(kClienti);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [IndClienteFornitore] = CASE WHEN [NumeroDocumento] % 2 = 0 "
                               "THEN 'F' ELSE 'C' END, [CodClienteFornitore] = %1 "
                               "WHERE [TipoRigaIvaNormale] = '' AND [NumRigaAVideo] = '001'")
                    .arg(codice));
    cn->Execute(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, '1')"),
                {Variant(marca)});
    cn->CommitTrans();
}
} // namespace

int ravo::bench::RegistrazioniRegistriIva(const Argomenti& a) {
    return std::clamp(a.numero(QStringLiteral("--registrations"), kRegistrazioniRegistriIva), 10000,
                      kRegistrazioniRegistriIva);
}

bool ravo::bench::ApriAziendaRegistriIva(db::Kind kind, int registrazioni, Azienda& a) {
    if (!ApriAzienda(kind, QStringLiteral("bench_registri"), QStringLiteral("RavoBenchRegistri1-%1").arg(registrazioni),
                     [registrazioni](const db::ConnectionPtr& cn) { PreparaRegistriIva(cn, registrazioni); }, a))
        return false;
    ClientiFornitoriSulleRighe(a.cn);
    // The workloads on this company rewrite or roll back many of its lines: earlier
    // runs' dead rows are swept before anything is timed.
    if (kind == db::Kind::PostgreSQL) a.cn->Execute(QStringLiteral("VACUUM ANALYZE [Prima Nota]"));
    return true;
}

// The bare forms: the body's lines with the same joins and condition, then the
// sums per code, rate and causal type. The line kind is asked as the services ask
// it (the column is never null): the plain comparison can make the server's
// planner AND in a scan of the whole primary key, and the bare side would time that.
const QString ravo::bench::kCorpoRegistroIva = QStringLiteral(
    "SELECT P.[DataCompetenza], P.[CodiceCausale], P.[NumeroRegistrazione], C.[TipoCausale], P.[DataDocumento], "
    "P.[NumeroDocumento], P.[SerieDocumento], P.[TipoRegistroIva], P.[NumRegistroIva], P.[NumeroDiProtocollo], "
    "P.[TotaleDocumento], P.[Imponibile], P.[CodiceIva], I.[Aliquota], P.[ImportoMovimento], I.[Descrizione Iva], "
    "I.[Percentuale indetraibilità], P.[Stringa10indicatori], P.[NumRigaAVideo], P.[TipoRigaIvaNormale], P.[DareAvere] "
    "FROM [Prima Nota] P LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
    "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
    "WHERE P.[DataCompetenzaIVA] >= ? AND P.[DataCompetenzaIVA] < ? AND P.[TipoRegistroIva] = ? "
    "AND P.[NumRegistroIva] = '01' AND coalesce(P.[TipoRigaIvaNormale], '') = 'I'");
const QString ravo::bench::kTotaliRegistroIva = QStringLiteral(
    "SELECT P.[CodiceIva], I.[Aliquota], C.[TipoCausale], sum(P.[Imponibile]), sum(P.[ImportoMovimento]) "
    "FROM [Prima Nota] P LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
    "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
    "WHERE P.[DataCompetenzaIVA] >= ? AND P.[DataCompetenzaIVA] < ? AND P.[TipoRegistroIva] = ? "
    "AND P.[NumRegistroIva] = '01' AND coalesce(P.[TipoRigaIvaNormale], '') = 'I' "
    "GROUP BY P.[CodiceIva], I.[Aliquota], C.[TipoCausale]");
// A print reads its body in the register's order, with the name of the customer or
// supplier on the registration's first line that names one (looked up through the
// journal's key and the registries' keys); the bare form does the same.
const QString ravo::bench::kCorpoStampaRegistroIva = QString(kCorpoRegistroIva).replace(
    QStringLiteral(" FROM [Prima Nota] P "),
    QStringLiteral(", (SELECT CASE WHEN G.[IndClienteFornitore] = 'C' THEN (SELECT AC.[Ragione Sociale] FROM "
                   "[Anagrafica Clienti] AC WHERE AC.[Codice Cliente] = CAST(rtrim(G.[CodClienteFornitore]) AS citext)) "
                   "WHEN G.[IndClienteFornitore] = 'F' THEN (SELECT AF.[Ragione Sociale] FROM [Anagrafica Fornitori] AF "
                   "WHERE AF.[Codice Cliente] = CAST(rtrim(G.[CodClienteFornitore]) AS citext)) END FROM [Prima Nota] G "
                   "WHERE G.[NumeroRegistrazione] = P.[NumeroRegistrazione] AND G.[TipoRigaIvaNormale] = '' "
                   "AND coalesce(rtrim(G.[CodClienteFornitore]), '') <> '' ORDER BY G.[NumRigaAVideo] LIMIT 1) "
                   "FROM [Prima Nota] P ")) +
    QStringLiteral(" ORDER BY P.[DataCompetenza], P.[SerieDocumento], P.[NumeroDocumento], P.[NumeroRegistrazione], "
                   "P.[NumRigaAVideo]");

namespace {

class BarraMuta : public modRavoServer::BarraStato {
public:
    void MsgBar(const QString&, int) override {}
};

using StampaRegistro = std::function<bool(clsRegistriIva&, const ParametriRegistroIva&)>;

// The bare side of a measure: statements with their parameters, each read to the end.
struct Nuda {
    QString sql;
    std::vector<Valore> valori;
};

std::vector<Nuda> SelezioneRegistro(const char* tipo) {
    const std::vector<Valore> p{Valore(QByteArray("2024-05-01")), Valore(QByteArray("2024-06-01")),
                                Valore(QByteArray(tipo))};
    return {{kCorpoStampaRegistroIva, p}, {kTotaliRegistroIva, p}};
}

double MisuraNuda(Azienda& a, const std::vector<Nuda>& nude) {
    auto g = a.grezzo();
    return Secondi([&] {
        for (const Nuda& n : nude) g->Scorri(n.sql, n.valori);
    });
}

// The trial print of May 2024 of register 01, against its bare selection, in turns
// (one print, one bare read). Every register gets the same parameters.
void MisuraStampa(Azienda& a, int giri, const char* nome, const std::vector<Nuda>& nude, const StampaRegistro& stampa) {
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
    const ParametriRegistroIva parametri{.formAttiva = barra,
                                         .objAnagraficaAzienda = azienda,
                                         .objProgressiviIVA = progressivi,
                                         .objPrimaNota = primaNota,
                                         .objProgrNumerazione = numerazione,
                                         .objNumerazioneFogli = fogli,
                                         .AzRagSoc = QStringLiteral("STUDIO").leftJustified(40),
                                         .AzParIva = QStringLiteral("01234567890"),
                                         .nomeFile = file,
                                         .avar_NumeroRegistro = Variant("01"),
                                         .avar_Mese = Variant("5"),
                                         .avar_Anno = Variant("2024"),
                                         .avar_ProvaBollato = Variant("P"),
                                         .avar_PrefissoTabelleTmp = QStringLiteral("_"),
                                         .avar_RighePagina = Variant(110),
                                         .avar_NumerazionePagine = true,
                                         .IndOrdinamRegistriIVA = Variant("0"),
                                         .str_IndIVAAutotrasportatori = Variant("0"),
                                         .avar_RegimeContabile = 0,
                                         .str_RegIVASemSoloContiEco = Variant("0"),
                                         .RifDocContrRegistriIVA = Variant("1"),
                                         .acur_CreditoIva = Variant(Currency()),
                                         .PeriodicitaLiquidazione = Variant("M"),
                                         .clientID = Variant("bench"),
                                         .hWnd = 1};
    long righe = 0;
    const Mediane m = InTurni(
        giri,
        [&] {
            return Secondi([&] {
                if (!stampa(reg, parametri) || !reg.Avvisi.empty())
                    Fallisci(QStringLiteral("the %1 print failed").arg(QLatin1String(nome)));
            });
        },
        [&] { return MisuraNuda(a, nude); });
    {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) righe = f.readAll().count('\n');
    }
    if (righe < 100) Fallisci(QStringLiteral("the %1 print has %2 lines").arg(QLatin1String(nome)).arg(righe));
    std::printf("%-10s %-8s %-26s %6ld print lines x%d  services %6.3f s  raw %6.3f s  ratio %.2f\n", a.kind, "registri",
                nome, righe, giri, m.servizio, m.raw, m.ratio);
    std::fflush(stdout);
}

// A total of the settlement against the same sum run bare, in turns.
void MisuraTotale(Azienda& a, int giri, const char* nome, const std::vector<Nuda>& nude,
                  const std::function<double()>& totale) {
    double valore = 0;
    const Mediane m = InTurni(
        giri, [&] { return Secondi([&] { valore = totale(); }); }, [&] { return MisuraNuda(a, nude); });
    if (valore == 0) Fallisci(QStringLiteral("the %1 total is 0").arg(QLatin1String(nome)));
    std::printf("%-10s %-8s %-26s %14.2f x%d  services %6.3f s  raw %6.3f s  ratio %.2f\n", a.kind, "registri", nome,
                valore, giri, m.servizio, m.raw, m.ratio);
    std::fflush(stdout);
}

// Each change of register types rewrites the year's lines: on the server kind the
// dead rows it leaves are swept before the next measure, or both sides would time
// the bench's own leftovers (millions of dead rows after a few runs) and whatever
// autovacuum does meanwhile, not the register.
void Riordina(const db::ConnectionPtr& cn) {
    if (cn->kind() == db::Kind::PostgreSQL) cn->Execute(QStringLiteral("VACUUM ANALYZE [Prima Nota]"));
}

// The other registers borrow the sales lines for the measure: the journal's own
// register types and causal kinds are put back afterwards, and before, in case an
// earlier run stopped half way.
void RipristinaTipi(const db::ConnectionPtr& cn) {
    cn->BeginTrans();
    cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [TipoRegistroIva] = '1' WHERE [TipoRegistroIva] IN ('3', '4', '5')"));
    cn->Execute(QStringLiteral("UPDATE [Causali Contabili] SET [TipoCausale] = '0' WHERE [CodiceCausale] IN ('FV', 'FA') "
                               "AND [TipoCausale] <> '0'"));
    cn->Execute(QStringLiteral("UPDATE [Codici Iva] SET [Flag Monte Acquisti] = 0 WHERE [Codice IVA] IN ('22', 'T40') "
                               "AND [Flag Monte Acquisti] <> 0"));
    cn->CommitTrans();
    Riordina(cn);
}

void Cambia(const db::ConnectionPtr& cn, const QStringList& comandi) {
    cn->BeginTrans();
    for (const QString& c : comandi) cn->Execute(c);
    cn->CommitTrans();
    Riordina(cn);
}

// The year's lines of the sales register onto another register type (or back): a
// register kept all year, as a firm keeps it, so that neither side finds the
// month's lines through a rare register type.
QString TipoAnno(const char* da, const char* a, const char* righe) {
    return QStringLiteral("UPDATE [Prima Nota] SET [TipoRegistroIva] = '%1' WHERE [TipoRegistroIva] = '%2' AND %3")
        .arg(QLatin1String(a), QLatin1String(da), QLatin1String(righe));
}

// The bare forms of the apportionment register (its body's rows and sum) and of the
// settlement's totals.
const QString kCorpoVentilazione = QStringLiteral(
    "SELECT P.[DataCompetenza], P.[CodiceCausale], P.[NumeroRegistrazione], C.[TipoCausale], P.[DataDocumento], "
    "P.[NumeroDocumento], P.[SerieDocumento], P.[NumRegistroIva], P.[ImportoMovimento], P.[CodiceIva], "
    "P.[Stringa10indicatori], P.[NumRigaAVideo], P.[TipoRigaIvaNormale], P.[DareAvere], C.[DescrizioneCausale] "
    "FROM [Prima Nota] P LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
    "WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? AND P.[TipoRegistroIva] = '4' "
    "AND P.[NumRegistroIva] = '01' AND P.[TipoRigaIvaNormale] <> 'I' ORDER BY P.[DataCompetenza], P.[NumeroDocumento], "
    "P.[SerieDocumento], P.[NumeroRegistrazione], P.[NumRigaAVideo]");
const QString kSommaVentilazione = QStringLiteral(
    "SELECT sum(P.[ImportoMovimento]) FROM [Prima Nota] P WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? "
    "AND P.[TipoRegistroIva] = '4' AND P.[NumRegistroIva] = '01' AND P.[TipoRigaIvaNormale] <> 'I'");
QString SommaDifferita(const char* tipo, bool deducibile) {
    return QStringLiteral("SELECT sum(CASE WHEN C.[TipoCausale] IN ('1', '8', '9', ';') THEN -P.[ImportoMovimento] "
                          "ELSE P.[ImportoMovimento] END%1) FROM [Prima Nota] P "
                          "LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
                          "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
                          "WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? AND P.[TipoRigaIvaNormale] = 'I' "
                          "AND P.[TipoRegistroIva] = '%2' AND P.[NumRegistroIva] = '01' AND C.[TipoCausale] IN ('7', '8')")
        .arg(deducibile ? QStringLiteral(" * (1 - coalesce(I.[Percentuale indetraibilità], 0) / 100.0)") : QString(),
             QLatin1String(tipo));
}
const QString kMonteAnno = QStringLiteral(
    "SELECT I.[Codice IVA], I.[Aliquota], sum(coalesce(P.[Imponibile], 0) + coalesce(P.[ImportoMovimento], 0)) "
    "FROM [Prima Nota] P INNER JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
    "INNER JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
    "LEFT JOIN [Codici Iva] V ON V.[Codice IVA] = I.[Codice IVA ventilare] "
    "WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? AND P.[TipoRegistroIva] = '2' "
    "AND C.[TipoCausale] IN ('5', '6') AND I.[Flag Monte Acquisti] <> 0 AND P.[NumRegistroIva] = '01' "
    "AND P.[TipoRigaIvaNormale] = 'I' GROUP BY I.[Codice IVA], I.[Aliquota]");

void Misura(db::Kind kind, int registrazioni, int giri) {
    Azienda a;
    if (!ApriAziendaRegistriIva(kind, registrazioni, a)) return;
    modRavoServer::cnGlobale = a.cn;
    modFWRavo::Decimali_importi = 2;
    RipristinaTipi(a.cn);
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
    if (vendite < 100 || acquisti < 100 || !reg.Avvisi.empty())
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

    MisuraStampa(a, giri, "trial sales print", SelezioneRegistro("1"),
                 [](clsRegistriIva& r, const ParametriRegistroIva& p) { return r.RegistroIvaVendite(p); });
    MisuraStampa(a, giri, "trial purchases print", SelezioneRegistro("2"),
                 [](clsRegistriIva& r, const ParametriRegistroIva& p) { return r.RegistroIvaAcquisti(p); });

    // The sales lines as receipts with VAT separation, then as suspended VAT.
    RipristinaTipi(a.cn);
    Cambia(a.cn, {TipoAnno("1", "3", "[TipoRigaIvaNormale] = 'I'")});
    MisuraStampa(a, giri, "trial receipts print", SelezioneRegistro("3"),
                 [](clsRegistriIva& r, const ParametriRegistroIva& p) { return r.RegistroIvaCorrispettivi(p); });
    Cambia(a.cn, {TipoAnno("3", "5", "[TipoRigaIvaNormale] = 'I'")});
    MisuraStampa(a, giri, "trial suspended VAT print", SelezioneRegistro("5"),
                 [](clsRegistriIva& r, const ParametriRegistroIva& p) { return r.RegistroIvaSospensione(p); });
    // The accounting lines of the sales registrations as receipts with apportionment.
    Cambia(a.cn, {TipoAnno("5", "1", "[TipoRigaIvaNormale] = 'I'"),
                  TipoAnno("1", "4", "[TipoRigaIvaNormale] <> 'I'")});
    {
        clsCausaliContabili causali;
        causali.cn = a.cn;
        const std::vector<Valore> maggio{Valore(QByteArray("2024-05-01")), Valore(QByteArray("2024-06-01"))};
        MisuraStampa(a, giri, "trial apportionment print", {{kCorpoVentilazione, maggio}, {kSommaVentilazione, maggio}},
                     [&](clsRegistriIva& r, const ParametriRegistroIva& p) {
                         return r.RegistroIvaCorrispettiviVen(p, causali);
                     });
    }
    RipristinaTipi(a.cn);

    // The settlement's totals: the year's purchases as goods for resale spread May's
    // receipts; every sales and purchase invoice as a deferred one over the second
    // quarter.
    Cambia(a.cn, {QStringLiteral("UPDATE [Causali Contabili] SET [TipoCausale] = '5' WHERE [CodiceCausale] = 'FA'"),
                  QStringLiteral("UPDATE [Codici Iva] SET [Flag Monte Acquisti] = 1 WHERE [Codice IVA] IN ('22', 'T40')"),
                  TipoAnno("1", "4", "[TipoRigaIvaNormale] <> 'I'")});
    {
        const std::vector<Valore> anno{Valore(QByteArray("2024-01-01")), Valore(QByteArray("2025-01-01"))};
        reg.MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(Variant("01"), kDa, kA, pre, true, Variant("0"));
        MisuraTotale(a, giri, "apportionment Sim, year", {{kMonteAnno, anno}}, [&] {
            reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(a.cn, pre, QDate(2024, 12, 31),
                                                                                  QStringLiteral("01"));
            return modComuniRavo::ConvertiInDouble(
                a.cn->Scalar("SELECT sum([SommadiImponibileRigo] + [SommadiImposta]) FROM [" + pre +
                             clsRegistriIva::TabellaVentilazioneTotali + "]"));
        });
        reg.EliminaTabelleTemporaneeIvaCorrispettiviVen(pre);
    }
    RipristinaTipi(a.cn);
    Cambia(a.cn, {QStringLiteral("UPDATE [Causali Contabili] SET [TipoCausale] = '7' WHERE [CodiceCausale] IN ('FV', 'FA')")});
    {
        const QDate da(2024, 4, 1), a2(2024, 6, 30);
        const std::vector<Valore> trimestre{Valore(QByteArray("2024-04-01")), Valore(QByteArray("2024-07-01"))};
        MisuraTotale(a, giri, "deferred sales Sim, quarter", {{SommaDifferita("1", false), trimestre}}, [&] {
            return reg.GetTotaliIvaDifferitaVenditeSim(a.cn, QStringLiteral("01"), da, a2, pre).toDouble();
        });
        MisuraTotale(a, giri, "deferred purch. Sim, quarter", {{SommaDifferita("2", true), trimestre}}, [&] {
            return reg.GetTotaliIvaDifferitaAcquistiSim(a.cn, QStringLiteral("01"), da, a2, pre).toDouble();
        });
    }
    RipristinaTipi(a.cn);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::Registri(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "registri [sqlite|postgresql] [--registrations N] [--rounds N]",
                        {QStringLiteral("--registrations"), QStringLiteral("--rounds")}, {}, a))
        return 2;
    const int registrazioni = RegistrazioniRegistriIva(a);
    const int giri = std::clamp(a.numero(QStringLiteral("--rounds"), 5), 1, 50);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) {
                Misura(k, registrazioni, giri);
                MisuraFinestraRegistri(k, registrazioni, 3);
            }
    });
}
