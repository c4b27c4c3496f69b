// ravo-bench yearchange [sqlite|postgresql] [--lines N]: the year change of one year
// (clsCambioEsercizio::CambioEsercizioRavo: the balances at the closing date, the
// closing, transfer and opening registrations through the journal service) over a
// journal of N lines (default 1,000,000) of 2024 compacted up to 31/12/2023, against
// the bare aggregate of the same lines by sub-account and customer or supplier, the
// reads of the compacted balances and the insert of as many journal lines as the run
// wrote, sent straight to each engine's C API. Every sub-account of the synthetic
// company carries lines; one line in ten is of one of its 10,000 customers and one
// in ten of one of its 10,000 suppliers, each on the sub-account it belongs to. Both
// sides run in a transaction rolled back afterwards, so the company stays as built.
// One line per database kind ending in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "maintenance/clsCambioEsercizio.h"
#include "runtime/RuntimeError.h"
#include "setup/clsProgAzienda.h"
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// The summaries in a memo group of their own; the result on the balance sheet.
const char* const kProfittiPerdite = "1101001";
const char* const kChiusura = "1101002";
const char* const kApertura = "1101003";

void Prepara(const db::ConnectionPtr& cn, int righe) {
    const GiornaleSintetico g = Sintetico(cn, righe);
    const bool pg = g.pg;
    // Built by joining: the expressions hold "%" signs that arg() would take for its own.
    auto cifre = [pg](const QString& espressione, int n) {
        return pg ? QStringLiteral("lpad((") + espressione + QStringLiteral(")::text, ") + QString::number(n) + QStringLiteral(", '0')")
                  : QStringLiteral("printf('%0") + QString::number(n) + QStringLiteral("d', ") + espressione + QLatin1Char(')');
    };
    const QString cliFor = QStringLiteral("1 + (i / 10) % ") + QString::number(kClienti);
    const QString sottoCliFor = cifre(QStringLiteral("1 + (") + cliFor + QStringLiteral(") % 10"), 3);
    const QString data = g.data(QStringLiteral("2024-01-01"), 366);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
    cn->Execute(QStringLiteral(
                    "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [DataRegistrazione], "
                    "[CodiceCausale], [ImportoMovimento], [Stringa10indicatori]) SELECT %1, '', %2, "
                    "CASE WHEN i % 2 = 0 THEN 'D' ELSE 'A' END, CASE i % 10 WHEN 0 THEN '0101' || %3 WHEN 5 THEN '0201' || %3 "
                    "ELSE %4 END, CASE i % 10 WHEN 0 THEN 'C' WHEN 5 THEN 'F' ELSE '' END, "
                    "CASE WHEN i % 10 IN (0, 5) THEN %5 ELSE '' END, %6, %6, 'FV', ((i * 37) % 100000 + 100) / 100.0, "
                    "'  0       ' FROM %7")
                    .arg(g.numero, g.riga, sottoCliFor, g.codice, cifre(cliFor, 6), data, g.serie));
    // Compacted balances of every sub-account, customer and supplier.
    ProgressiviSottoconti(cn);
    const QString codice = QStringLiteral("CAST([Codice Cliente] AS INTEGER)");
    for (const auto& [tabella, conto] : {std::pair{"Anagrafica Clienti", "0101"}, std::pair{"Anagrafica Fornitori", "0201"}})
        cn->Execute(QStringLiteral("UPDATE [%1] SET [SottocontoApparten] = '%2' || %3, [SaldoInizProgress] = 0, "
                                   "[SaldoDareProgress] = 1, [SaldoAvereProgress] = 0")
                        .arg(QLatin1String(tabella), QLatin1String(conto), cifre(QStringLiteral("1 + ") + codice + QStringLiteral(" % 10"), 3)));
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Azienda Ravo]"));
    cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimoScaricoPN], [UltimaRegistrazionePN]) VALUES (?, ?)"),
                {Variant(QDate(2023, 12, 31)), Variant(righe / 20)});
    const QString piano = QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], "
                                         "[IndDiBilancio]) VALUES (?, ?, ?, ?, ?)");
    cn->Execute(piano, {Variant("11"), Variant(""), Variant(""), Variant("Riepilogo"), Variant("2")});
    cn->Execute(piano, {Variant("11"), Variant("01"), Variant(""), Variant("Conti di riepilogo"), Variant("")});
    for (const char* s : {"001", "002", "003"})
        cn->Execute(piano, {Variant("11"), Variant("01"), Variant(s), Variant("Riepilogo"), Variant("")});
    cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], "
                               "[OperativitaContabile]) VALUES ('CH', 'Chiusura conti', '0', '2')"));
    cn->CommitTrans();
    if (pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Prima Nota]"));
}

struct Barra : modRavoServer::BarraStato {
    void MsgBar(const QString&, int) override {}
};

const char* const kAggregato =
    "SELECT [ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], sum(CASE WHEN [DareAvere] = 'D' THEN "
    "[ImportoMovimento] ELSE -[ImportoMovimento] END), min([DataCompetenza]) FROM [Prima Nota] WHERE [DataCompetenza] >= ? "
    "AND [DataCompetenza] < ? GROUP BY [ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore]";

void Misura(db::Kind kind, int righe) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_yearchange"), QStringLiteral("RavoBenchCambio%1").arg(righe),
                     [righe](const db::ConnectionPtr& cn) { Prepara(cn, righe); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    clsCambioEsercizio cambio;
    clsPrimaNota primaNota;
    clsCausaliContabili causali;
    clsProgAzienda progressivi;
    cambio.cn = primaNota.cn = causali.cn = progressivi.cn = a.cn;
    Barra barra;

    auto grezzo = a.grezzo();
    const QString aggregato = QString::fromLatin1(kAggregato);
    const std::vector<Valore> periodo{Valore(QByteArray("1900-01-01")), Valore(QByteArray("2025-01-01"))};
    long gruppi = 0;
    grezzo->Scorri(aggregato, periodo);   // both sides then read from a warm cache

    a.cn->BeginTrans();
    bool cancel = false;
    const double servizi = Secondi([&] {
        cambio.CambioEsercizioRavo(barra, primaNota, causali, progressivi, Variant(""), Variant("31/12/2024"),
                                   Variant("01/01/2025"), Variant("31/12/2024"), Variant(kProfittiPerdite), Variant("CH"),
                                   Variant("BILANCIO CHIUSURA"), Variant(Sottoconto(1499)), Variant(kChiusura),
                                   Variant(kApertura), Variant("01/01/2025"), Variant("01/01/2025"), Variant("AP"),
                                   Variant("BILANCIO APERTURA"), Variant("BENCH"), 1, cancel);
    });
    const QString dellaCorsa = QStringLiteral(" FROM [Prima Nota] WHERE [CodiceCausale] IN ('CH', 'AP')");
    const long scritte = modComuniRavo::ConvertiInLong(a.cn->Scalar(QStringLiteral("SELECT count(*)") + dellaCorsa));
    const long aperture = modComuniRavo::ConvertiInLong(a.cn->Scalar(
        QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] = 'AP' AND [ContoPrimaNota] <> ?"),
        {Variant(kApertura)}));
    const Currency squadra = modComuniRavo::ConvertiInCurrency(a.cn->Scalar(
        QStringLiteral("SELECT round(sum(CASE WHEN [DareAvere] = 'D' THEN [ImportoMovimento] ELSE -[ImportoMovimento] END), 4)") +
        dellaCorsa));
    const Currency economico = modComuniRavo::ConvertiInCurrency(cambio.GetSaldoContoEconomico(a.cn));
    a.cn->RollbackTrans();
    primaNota.MostraAvvisi();
    if (!squadra.isZero()) Fallisci(QStringLiteral("the registrations of the run do not balance: %1").arg(squadra.toDecimalText()));
    if (!economico.isZero()) Fallisci(QStringLiteral("the income statement is not closed: %1").arg(economico.toDecimalText()));
    if (aperture < 20000) Fallisci(QStringLiteral("only %1 opening lines").arg(aperture));

    // The raw side: the aggregate, the compacted balances and as many lines inserted.
    const QString inserimento = QStringLiteral(
        "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
        "[IndClienteFornitore], [CodClienteFornitore], [DataRegistrazione], [DataCompetenza], [CodiceCausale], "
        "[ImportoMovimento], [Stringa10indicatori]) VALUES (?, '', ?, ?, ?, ?, ?, ?, ?, 'CH', ?, '  2       ')");
    const double raw = Secondi([&] {
        grezzo->Esegui("BEGIN");
        gruppi = grezzo->Scorri(aggregato, periodo);
        grezzo->Scorri(QStringLiteral("SELECT * FROM [Saldi Piano Dei Conti]"), {});
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
            grezzo->Scorri(QStringLiteral("SELECT [SottocontoApparten], [Codice Cliente], [SaldoInizProgress], [SaldoDareProgress], "
                                          "[SaldoAvereProgress] FROM [%1]")
                               .arg(QLatin1String(t)),
                           {});
        for (long j = 0; j < scritte; ++j)
            grezzo->Comando(inserimento, {Valore(Codice(90000 + int(j / 900), 5).toUtf8()), Valore(Codice(1 + int(j % 900), 3).toUtf8()),
                                          Valore(QByteArray(j % 2 ? "A" : "D")), Valore(Sottoconto(int(j % kSottoconti)).toUtf8()),
                                          Valore(QByteArray("")), Valore(QByteArray("")), Valore(QByteArray("2024-12-31")),
                                          Valore(QByteArray("2024-12-31")), Valore(double(j % 1000) + 0.25)});
        grezzo->Esegui("ROLLBACK");
    });
    std::printf("%-10s %-12s %7d lines  %6ld lines written  services %7.3f s  raw aggregate (%ld balances) and inserts %7.3f s  "
                "ratio %.2f\n",
                a.kind, "yearchange", righe, scritte, servizi, gruppi, raw, servizi / raw);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::YearChange(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "yearchange [sqlite|postgresql] [--lines N]", {QStringLiteral("--lines")}, {}, a))
        return 2;
    // Twenty lines a registration within five-digit numbers, room left for the run's.
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 1000000), kSottoconti, 1600000);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, righe);
    });
}
