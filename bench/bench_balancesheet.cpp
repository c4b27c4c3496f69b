// ravo-bench balancesheet [sqlite|postgresql] [--lines N]: the balance sheet of one
// year (clsBilancio::Bilancio, report route: the work tables, the report rows, the
// tables dropped) over a journal of N lines (default 1,000,000) of that year, against
// one bare aggregate of the same lines by sub-account sent straight to each engine's
// C API. The journal (the synthetic company's 3,000 sub-accounts scattered among the
// lines, one line in five of one of 10,000 customers) is built once and kept between
// runs. One line per database kind ending in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "ledger/clsBilancio.h"
#include "runtime/RuntimeError.h"
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// Lines i = 0..n-1 dated over 2024 in order, sub-account (i * 7919) mod 3000, debit
// and credit in turn, twenty lines a registration.
void Giornale(const db::ConnectionPtr& cn, int righe) {
    const GiornaleSintetico g = Sintetico(cn, righe);
    const QString codice = g.codice, numero = g.numero, riga = g.riga, serie = g.serie;
    const bool pg = g.pg;
    const QString data = g.data(QStringLiteral("2024-01-01"), 366);
    const QString cliente = g.pg ? QStringLiteral("lpad((1 + i % %1)::text, 6, '0')").arg(kClienti)
                                 : QStringLiteral("printf('%06d', 1 + i % %1)").arg(kClienti);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
    cn->Execute(QStringLiteral(
        "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
        "[IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [DataRegistrazione], [CodiceCausale], [ImportoMovimento], "
        "[Stringa10indicatori]) SELECT %1, '', %2, CASE WHEN i % 2 = 0 THEN 'D' ELSE 'A' END, %3, "
        "CASE WHEN i % 5 = 0 THEN 'C' ELSE '' END, CASE WHEN i % 5 = 0 THEN %4 ELSE '' END, %5, %5, 'FV', "
        "((i * 37) % 100000 + 100) / 100.0, '  0       ' FROM %6")
                    .arg(numero, riga, codice, cliente, data, serie));
    cn->CommitTrans();
    if (pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Prima Nota]"));
}

struct Finestra : FinestraBilancio {
    void MsgBar(const QString&, int) override {}
    QString Caption() const override { return QStringLiteral("Bilancio"); }
};
struct Azienda0 : FonteDatiFiscali {
    bool GetDatiFiscaliAzienda(Variant&, Variant&, Variant&, Variant&, Variant&, Variant&, Variant&, Variant&, Variant&,
                               Variant&, Variant&) override {
        return true;
    }
};

const char* const kAggregato =
    "SELECT [ContoPrimaNota], sum(CASE WHEN [DareAvere] = 'D' THEN [ImportoMovimento] ELSE -[ImportoMovimento] END) "
    "FROM [Prima Nota] WHERE [DataCompetenza] >= ? AND [DataCompetenza] < ? GROUP BY [ContoPrimaNota]";

void Misura(db::Kind kind, int righe) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_balancesheet"), QStringLiteral("RavoBenchBilancio%1").arg(righe),
                     [righe](const db::ConnectionPtr& cn) { Giornale(cn, righe); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    clsBilancio bil;
    bil.cn = a.cn;
    Finestra finestra;
    Azienda0 azienda;

    auto grezzo = a.grezzo();
    const QString aggregato = QString::fromLatin1(kAggregato);
    const std::vector<Valore> periodo{Valore(QByteArray("2024-01-01")), Valore(QByteArray("2025-01-01"))};
    long sottoconti = 0;
    auto giroGrezzo = [&] { sottoconti = grezzo->Scorri(aggregato, periodo); };
    giroGrezzo();   // both sides then read from a warm cache
    const double servizi = Secondi([&] {
        bil.Bilancio(QStringLiteral("BENCH"), finestra, azienda, Variant(""), Variant(""), QString(), Variant(""),
                     Variant("01/01/2024"), Variant("31/12/2024"), Variant(true), Variant(true), Variant(110), Variant(true));
    });
    const double raw = Secondi(giroGrezzo);

    // The sides of the balance sheet and the income statement net to the journal's
    // signed total of the year.
    const Currency atteso = modComuniRavo::ConvertiInCurrency(a.cn->Scalar(
        QStringLiteral("SELECT round(sum(CASE WHEN [DareAvere] = 'D' THEN [ImportoMovimento] ELSE -[ImportoMovimento] END), 4) "
                       "FROM [Prima Nota] WHERE [DataCompetenza] >= ? AND [DataCompetenza] < ?"),
        {Variant(QDate(2024, 1, 1)), Variant(QDate(2025, 1, 1))}));
    const Currency netto = modComuniRavo::ConvertiInCurrency(a.cn->Scalar(QStringLiteral(
        "SELECT round(sum([TotaleSx] - [TotaleDx]), 4) FROM [Elaborazione stampa bilancio] WHERE [ClientName] = 'BENCH' "
        "AND [Progressivo] IN (SELECT min([Progressivo]) FROM [Elaborazione stampa bilancio] WHERE [ClientName] = 'BENCH' "
        "GROUP BY [IDSezione]) AND [IDSezione] < 2")));
    const long linee = modComuniRavo::ConvertiInLong(
        a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Elaborazione stampa bilancio] WHERE [ClientName] = 'BENCH'")));
    if (netto != atteso)
        Fallisci(QStringLiteral("the sides net to %1, the journal to %2").arg(netto.toDecimalText(), atteso.toDecimalText()));
    std::printf("%-10s %-12s %7d lines  %5ld report lines  services %7.3f s  raw aggregate (%ld sub-accounts) %7.3f s  ratio %.2f\n",
                a.kind, "balancesheet", righe, linee, servizi, sottoconti, raw, servizi / raw);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::BalanceSheet(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "balancesheet [sqlite|postgresql] [--lines N]", {QStringLiteral("--lines")}, {}, a))
        return 2;
    // Twenty lines a registration within five-digit numbers.
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 1000000), kSottoconti, 1999980);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, righe);
    });
}
