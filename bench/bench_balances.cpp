// ravo-bench balances [sqlite|postgresql] [--lines N]: the balance at a date of
// every sub-account of the synthetic company (3,000) through
// clsSaldiContabili::GetSaldiADataSottoconto, against one bare aggregate statement
// per sub-account with the same conditions sent straight to each engine's C API.
// The journal (default 1,000,000 lines in date order over 2023 and 2024, the
// sub-accounts scattered among them, compacted on 31/12/2023) is built once and
// kept between runs. One line per database kind ending in "ratio X.XX"
// (services/raw), after the query plan of the period's totals.
#include "Workloads.h"
#include "BenchComune.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "ledger/clsSaldiContabili.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include <QDate>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

const QDate kScarico(2023, 12, 31), kAData(2024, 6, 30);

QString Piano(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& parametri) {
    db::Recordset rs;
    rs.Open((cn->kind() == db::Kind::PostgreSQL ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql, cn,
            db::LockType::ReadOnly, parametri);
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext()) righe << vb::AsText(rs.Fields(rs.FieldCount() - 1).Value()).simplified();
    return righe.join(QStringLiteral(" / "));
}

void Misura(db::Kind kind, int righe) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_balances"), QStringLiteral("RavoBenchSaldi%1").arg(righe),
                     [righe](const db::ConnectionPtr& cn) { GiornaleSaldi(cn, righe); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    clsSaldiContabili saldi;
    saldi.cn = a.cn;
    clsProgAzienda prog;
    prog.cn = a.cn;
    const QDate da = kScarico.addDays(1);
    const QString sql = clsSaldiContabili::SqlTotaliPeriodo(false);
    std::printf("%-10s %-8s plan: %s\n", a.kind, "balances",
                Piano(a.cn, sql, {Variant(Sottoconto(0)), Variant(da), Variant(kAData)}).toUtf8().constData());

    auto grezzo = a.grezzo();
    const QByteArray daTesto = InizioPeriodoSaldi(*grezzo, da), aTesto = kAData.toString(Qt::ISODate).toLatin1();
    Currency aperturaGrezza;
    auto giroGrezzo = [&] {
        aperturaGrezza = Currency();
        QByteArray primo;
        for (int k = 0; k < kSottoconti; ++k) {
            grezzo->Comando(sql, {Valore(Sottoconto(k).toLatin1()), Valore(daTesto), Valore(aTesto)}, &primo);
            aperturaGrezza += Currency::fromDecimalText(primo.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(primo));
        }
    };
    giroGrezzo();   // both sides then read from a warm cache
    Currency apertura, totale;
    const double servizi = Secondi([&] {
        // A listing of every balance at one moment, as the chart and registry listings ask.
        const clsSaldiContabili::DateFisse fisse(saldi);
        for (int k = 0; k < kSottoconti; ++k) {
            Variant daData(QString{});
            Currency c[6];
            totale += saldi.GetSaldiADataSottoconto(prog, daData, Variant(kAData), Variant(Sottoconto(k)), c[0], c[1], c[2],
                                                    c[3], c[4], c[5]);
            apertura += c[3];
        }
    });
    const double raw = Secondi(giroGrezzo);
    if (apertura != aperturaGrezza)
        Fallisci(QStringLiteral("opening totals differ: services %1, raw %2").arg(apertura.toDecimalText(), aperturaGrezza.toDecimalText()));
    std::printf("%-10s %-8s %7d lines %5d balances  total %s  services %7.3f s (%6.0f µs each)  raw %7.3f s (%6.0f µs each)  ratio %.2f\n",
                a.kind, "balances", righe, kSottoconti, totale.toDecimalText().toUtf8().constData(), servizi,
                servizi * 1e6 / kSottoconti, raw, raw * 1e6 / kSottoconti, servizi / raw);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::Balances(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "balances [sqlite|postgresql] [--lines N]", {QStringLiteral("--lines")}, {}, a)) return 2;
    // Twenty lines a registration within five-digit numbers.
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 1000000), kSottoconti, 1999980);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, righe);
    });
}
