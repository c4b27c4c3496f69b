// ravo-bench posting [sqlite|postgresql] [--count N]: new registrations of a
// four-line sales invoice (customer, revenue, VAT, and the VAT row), each saved
// through clsPrimaNota with its numbering, balances and counters in a transaction
// of its own (default 99,999: the most the five-digit registration numbers hold),
// against the same statements sent straight to each engine's C API in the same
// transactions. One line per database kind ending in "ratio X.XX" (services/raw),
// with the lines per second of both.
//
// The synthetic company (3,000 sub-accounts, 10,000 customers, 10,000 suppliers,
// its own causals and VAT codes) is built once and kept between runs: a SQLite
// file in $RAVO_BENCH_DIR (default ~/.cache/ravo-bench) and, when RAVO_TEST_PG
// holds libpq parameters, the PostgreSQL database "ravo_bench". Each run starts
// from an empty journal.
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistrazioniGrezze.h"
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "journal/clsPrimaNota.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace ravo;
using namespace ravo::bench;

namespace {

// ---- The invoice of registration i ----

using Linea = LineaGrezza;

std::vector<Linea> Fattura(int i) {
    const Currency imponibile = Currency::fromRaw(qint64(100 + i % 900) * 10000 + (i % 100) * 100);
    const Currency iva = imponibile * Currency::fromRaw(2200);   // 22%
    const QString ricavo = QStringLiteral("08") + Codice(1 + i % 10, 2) + Codice(1 + (i / 10) % 30, 3);
    return {{"", "001", "D", QStringLiteral("0101001"), imponibile + iva, true},
            {"", "002", "A", ricavo, imponibile, false},
            {"", "003", "A", QStringLiteral("0201001"), iva, false},
            {"I", "001", "A", QStringLiteral("0201001"), iva, false}};
}

QString Cliente(int i) { return ClienteGrezzo(i); }

// ---- Through the services ----

void PostingServizi(const db::ConnectionPtr& cn, int quante) {
    clsPrimaNota pn;
    pn.cn = cn;
    pn.NumeroPrevisto = true;
    bool cancel = false;
    for (int i = 0, tentativo = 0; i < quante;) {
        cn->BeginTrans();
        try {
            const QString numero = vb::Format(pn.GetNumeroNuovaRegistrazionePrimaNota(), QStringLiteral("00000"));
            const Variant data(QDate(2024, 1, 1).addDays(i % 360));
            const auto fattura = Fattura(i);
            for (const Linea& l : fattura) {
                RigaPrimaNota r;
                r.DataRegistrazione = data;
                r.NumeroRegistrazione = Variant(numero);
                r.TipoRigaIvaNormale = Variant(l.tipo);
                r.NumRigaAVideo = Variant(l.riga);
                r.DareAvere = Variant(l.dareAvere);
                r.ContoPrimaNota = Variant(l.conto);
                r.IndClienteFornitore = Variant(l.cliente ? "C" : "");
                r.CodClienteFornitore = Variant(l.cliente ? Cliente(i) : QString());
                r.DataCompetenza = data;
                r.TipoRegistroIva = Variant("1");
                r.NumRegistroIva = Variant("01");
                r.NumeroDiProtocollo = Variant(0);
                r.DataDocumento = data;
                r.SerieDocumento = Variant("");
                r.NumeroDocumento = Variant(i + 1);
                r.CodiceCausale = Variant("FV");
                r.DescrizioneSupplem = Variant(QStringLiteral("Fattura %1").arg(i + 1));
                r.ImportoMovimento = Variant(l.importo);
                if (*l.tipo) {
                    r.Imponibile = Variant(fattura[1].importo);
                    r.CodiceIva = Variant("22");
                    r.IndicatoreCliFor = Variant("C");
                    r.CodiceCliFor = Variant(Cliente(i));
                    r.TotaleDocumento = Variant(fattura[0].importo);
                }
                r.Stringa10indicatori = Variant("  0       ");
                r.Valuta = Variant("06");
                r.ImportoInValuta = Variant(l.importo);
                r.Cambio = Variant(1.0);
                r.DataCompetenzaIVA = data;
                pn.SalvaRecord(r, Variant("BENCH"), 1, cancel, true);
            }
            pn.AggiornaProgressiviPrimaNota(Variant(numero), data, Variant("1"), Variant("01"), Variant(""), Variant(i + 1), data,
                                            Variant(0), Variant("BENCH"), 1);
            cn->CommitTrans();
        } catch (const db::DbError& e) {
            if (cn->TransactionLevel() > 0) cn->RollbackTrans();
            // A number taken meanwhile (or foreseen from an earlier run): the save again.
            if (e.Number() != db::dberr::DuplicateKey || ++tentativo > 5) throw;
            continue;
        }
        ++i;
        tentativo = 0;
    }
}

void Riporta(const char* kind, const char* workload, int quante, double servizi, double grezzo, long righe) {
    std::printf("%-10s %-8s %7d registrations %8ld lines  services %8.2f s (%8.0f lines/s)  raw %8.2f s (%8.0f lines/s)  ratio %.2f\n",
                kind, workload, quante, righe, servizi, righe / servizi, grezzo, righe / grezzo, servizi / grezzo);
    std::fflush(stdout);
}

void MisuraPosting(const char* kind, const db::ConnectionPtr& cn, const std::function<std::unique_ptr<Grezzo>()>& grezzo,
             bool sqlite, int quante) {
    SvuotaPrimaNota(cn);
    const quint64 giri = cn->GiriServer();
    const double servizi = Secondi([&] { PostingServizi(cn, quante); });
    RiportaGiri(cn, "posting", giri, quante);
    const long righe = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota]")).toDouble());
    if (righe != 4L * quante) Fallisci(QStringLiteral("the services stored %1 lines").arg(righe));
    SvuotaPrimaNota(cn);
    double raw = 0;
    {
        auto g = grezzo();
        raw = Secondi([&] {
            RegistrazioniGrezze(*g, sqlite, quante, [](int i) {
                const auto f = Fattura(i);
                return DocumentoGrezzo{f, f[1].importo, f[0].importo};
            });
        });
    }
    const long righeGrezze = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota]")).toDouble());
    if (righeGrezze != righe) Fallisci(QStringLiteral("the raw side stored %1 lines").arg(righeGrezze));
    Riporta(kind, "posting", quante, servizi, raw, righe);
}

} // namespace

int ravo::bench::Posting(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "posting [sqlite|postgresql] [--count N]", {QStringLiteral("--count")}, {}, a)) return 2;
    const int quante = std::clamp(a.numero(QStringLiteral("--count"), 99999), 1, 99999);
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool sqlite) {
            MisuraPosting(nome, cn, grezzo, sqlite, quante);
        });
    });
}
