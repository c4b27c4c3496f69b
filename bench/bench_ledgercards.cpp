// ravo-bench ledgercards [sqlite|postgresql] [--registrations N] [--saldo] [--turns N]:
// StampaTutti over a journal of 2N lines of 2024 (N two-line registrations, 150,000
// by default, 3,000 to 999,999: a debit on one of the
// 3,000 sub-accounts, a credit of one of 2,000 customers on their sub-account),
// that is 5,000 cards (2,000 customers, 3,000 sub-accounts) and 3N card lines
// written continuously under the common pages, against the bare line query reading
// the same lines in card order straight through each engine's C API. --saldo adds
// the balance brought forward to every card. One line per database kind ending in
// "ratio X.XX": medians of N turns (default 3), each side run once before them.
#include "Workloads.h"
#include "BenchComune.h"
#include "ledger/clsSaldiContabili.h"
#include "ledger/clsStampaMastrini.h"
#include "runtime/RuntimeError.h"
#include "setup/clsProgAzienda.h"
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kClientiSchede = 2000;

struct BarraMuta : modRavoServer::BarraStato {
    long messaggi = 0;
    void MsgBar(const QString&, int) override { ++messaggi; }
};

void Riempi(const db::ConnectionPtr& cn, int registrazioni) {
    SvuotaPrimaNota(cn);
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    const auto cifre = [pg](const QString& espressione, int n) {
        return pg ? QStringLiteral("lpad((%1)::text, %2, '0')").arg(espressione).arg(n)
                  : QStringLiteral("printf('%0") + QString::number(n) + QStringLiteral("d', ") + espressione +
                        QLatin1Char(')');
    };
    const QString conto = cifre(QStringLiteral("1 + (i % 3000) / 300"), 2) + QStringLiteral(" || ") +
                          cifre(QStringLiteral("1 + ((i % 3000) / 30) % 10"), 2) + QStringLiteral(" || ") +
                          cifre(QStringLiteral("1 + i % 30"), 3);
    const QString data = pg ? QStringLiteral("(date '2024-01-01' + (i * 360 / %1))::timestamp").arg(registrazioni)
                            : QStringLiteral("date('2024-01-01', '+' || (i * 360 / %1) || ' days')").arg(registrazioni);
    cn->Execute(QStringLiteral(
                    "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataRegistrazione], [DataCompetenza], "
                    "[DataDocumento], [NumeroDocumento], [SerieDocumento], [NumeroDiProtocollo], [CodiceCausale], "
                    "[DescrizioneSupplem], [ImportoMovimento], [Stringa10indicatori]) "
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
                    "l(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM l WHERE j < 1) "
                    "SELECT %2, '', '00' || (j + 1), CASE WHEN j = 0 THEN 'D' ELSE 'A' END, "
                    "CASE WHEN j = 0 THEN %3 ELSE '0105001' END, CASE WHEN j = 0 THEN '' ELSE 'C' END, "
                    "CASE WHEN j = 0 THEN '' ELSE %4 END, %5, %5, %5, i + 1, '', i + 1, 'FV', 'fattura', 100, "
                    "'  0       ' FROM n, l")
                    .arg(registrazioni - 1)
                    .arg(cifre(QStringLiteral("i + 1"), 6), conto, cifre(QStringLiteral("1 + i % %1").arg(kClientiSchede), 6),
                         data));
    if (pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Prima Nota]"));
}

// The card query's columns over every card at once, in card order.
QString LineeInOrdine(bool clienti) {
    QString sql = clsStampaMastrini::SqlRigheScheda(false);
    sql = sql.left(sql.indexOf(QStringLiteral(" WHERE ")));
    return sql + (clienti ? QStringLiteral(" WHERE P.[IndClienteFornitore] IN ('C', 'F') AND ") : QStringLiteral(" WHERE ")) +
           QStringLiteral("P.[DataCompetenza] BETWEEN ? AND ? ORDER BY ") +
           (clienti ? QStringLiteral("P.[IndClienteFornitore], P.[CodClienteFornitore], ") : QString()) +
           QStringLiteral("P.[ContoPrimaNota], P.[DataCompetenza], P.[NumeroRegistrazione], P.[DataDocumento], "
                          "P.[NumeroDocumento], P.[SerieDocumento], P.[NumeroDiProtocollo]");
}

void Misura(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool saldo, int turni,
            int registrazioni) {
    Riempi(cn, registrazioni);
    const long righe = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota]")).toDouble());
    const QString file = QDir::tempPath() + QStringLiteral("/ravo-bench-ledgercards-%1.txt").arg(QString::fromLatin1(kind));
    clsStampaMastrini stampa;
    clsSaldiContabili saldi;
    clsProgAzienda prog;
    stampa.cn = saldi.cn = prog.cn = cn;
    qint64 dimensione = 0;
    long schede = 0, lette = 0;
    const auto servizi = [&] {
        BarraMuta barra;
        const double t = Secondi([&] {
            stampa.StampaTutti(barra, saldi, prog, QStringLiteral("AZIENDA DI PROVA SRL").leftJustified(40),
                               QStringLiteral("STUDIO DI PROVA").leftJustified(40), QStringLiteral("01234567890"), file,
                               Variant("01/01/2024"), Variant("31/12/2024"), Variant(false), Variant(saldo), Variant(true),
                               Variant(false), Variant(110));
        });
        dimensione = QFile(file).size();
        QFile::remove(file);
        // Cards, each opened by a status text, and the closing one.
        schede = barra.messaggi - 1;
        if (schede != 5000) Fallisci(QStringLiteral("%1 cards printed").arg(schede));
        return t;
    };
    auto g = grezzo();
    const std::vector<Valore> p{Valore(QByteArray("2024-01-01")), Valore(QByteArray("2024-12-31"))};
    const auto raw = [&] {
        const double t = Secondi([&] { lette = g->Scorri(LineeInOrdine(true), p) + g->Scorri(LineeInOrdine(false), p); });
        if (lette != righe + righe / 2) Fallisci(QStringLiteral("the raw queries read %1 lines").arg(lette));
        return t;
    };
    const Mediane m = InTurni(turni, servizi, raw);
    g.reset();
    std::printf("%-10s %-11s %5ld cards %7ld lines%s  print %6.2f s (%lld bytes)  raw query %6.2f s  ratio %.2f  "
                "(medians of %d turns)\n",
                kind, "ledgercards", schede, lette, saldo ? " +saldo" : "", m.servizio, static_cast<long long>(dimensione),
                m.raw, m.ratio, turni);
    std::fflush(stdout);
    SvuotaPrimaNota(cn);
}

} // namespace

int ravo::bench::Ledgercards(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "ledgercards [sqlite|postgresql] [--registrations N] [--saldo] [--turns N]",
                        {QStringLiteral("--registrations"), QStringLiteral("--turns")}, {QStringLiteral("--saldo")}, a))
        return 2;
    const int registrazioni = std::clamp(a.numero(QStringLiteral("--registrations"), 150000), 3000, 999999);
    const bool saldo = a.soli.contains(QStringLiteral("--saldo"));
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 3), 1, 51);
    // A company of this workload's own: other workloads empty the shared one's journal.
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool) {
            Misura(nome, cn, grezzo, saldo, turni, registrazioni);
        }, QStringLiteral("ledgercards"));
    });
}
