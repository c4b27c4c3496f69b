// ravo-bench receipts [sqlite|postgresql] [--days N]: a year of retail takings of
// the sibling product (default 365 days of 200 lines, half with VAT 22% included,
// half with VAT 10% added) posted through clsElaboraFatture.ElaboraScontrini: one
// entry per day (cash, revenue, two VAT rows) and the day's lines flagged.
// Against the same statements through each engine's C API, one transaction per day:
// the day selection read once, then per day the document number, the number under
// the counters' lock, the VAT selection, the four lines with their balances, the
// counters and the flag update. Everything posted is undone before each side.
// One line per database kind ending in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistrazioniGrezze.h"
#include "duedates/clsElaboraFatture.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/ScriptedUserInterface.h"
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// Even on purpose: a day splits into 100 lines per VAT code. The amounts of the raw document in
// Misura are worked out for 200 lines, so they must change together with this.
constexpr int kLinee = 200;

QString Cassa() { return Sottoconto(2); }
QString Ricavi() { return Sottoconto(1); }
QString Iva() { return Sottoconto(5); }
// Day 0 is 1 January 2024, so Giorno(giorni) is the first day after the period and serves as an
// exclusive upper bound.
QDate Giorno(int d) { return QDate(2024, 1, 1).addDays(d); }

void Movimenti(const db::ConnectionPtr& cn, int giorni) {
    cn->Execute(QStringLiteral("DELETE FROM [Movimenti Magazzino]"));
    // One transaction for the whole fill: the default 365 days make 73,000 rows, and a commit per
    // row would dominate the build.
    cn->BeginTrans();
    // The number runs on across days (day 1 starts at 201). Even lines are 122 with 22% included,
    // odd ones 10 with 10% to add, so a day sums to 10,000 + 1,000 net and 2,200 + 100 VAT.
    for (int d = 0; d < giorni; ++d)
        for (int l = 0; l < kLinee; ++l)
            cn->Execute(QStringLiteral("INSERT INTO [Movimenti Magazzino] ([Numero], [Serie], [Tipo documento], "
                                       "[Data Registrazione], [Causale Magazzino], [Codice Iva], [Importo], "
                                       "[Scorporo iva], [Flag Elaborato Scontrini]) VALUES (?, '', 'SC', ?, 'VC', ?, ?, ?, 0)"),
                        {Variant(d * kLinee + l + 1), Variant(Giorno(d)), Variant(l % 2 ? "10" : "22"),
                         Variant(Currency(l % 2 ? 10 : 122)), Variant(qint16(l % 2 ? 0 : 1))});
    cn->CommitTrans();
}

// Clearing the flags matters as much as deleting the entries: the raw selections skip flagged
// lines, so after a posted run they would read no takings.
void Azzera(const db::ConnectionPtr& cn) {
    for (const char* sql : {"DELETE FROM [Prima Nota]", "DELETE FROM [Saldi Piano Dei Conti]",
                            "DELETE FROM [Progressivi Numerazione Ravo]",
                            "UPDATE [Movimenti Magazzino] SET [Flag Elaborato Scontrini] = 0"})
        cn->Execute(QString::fromLatin1(sql));
}

void Misura(db::Kind kind, int giorni) {
    Azienda a;
    // The day count is part of the name, so a company filled for 30 days is not taken for one of
    // 365. When the company cannot be opened, this kind is skipped without a result line.
    if (!ApriAzienda(kind, QStringLiteral("bench_receipts"), QStringLiteral("RavoBenchScontrini%1").arg(giorni),
                     [&](const db::ConnectionPtr& cn) { Movimenti(cn, giorni); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    ScriptedUserInterface ui;
    clsElaboraFatture ef;
    clsPrimaNota pn;
    clsCausaliContabili causali;
    clsProgrNumerazione numerazione;
    ef.cn = pn.cn = causali.cn = numerazione.cn = a.cn;

    // Four journal lines are due per day, 1,460 for 365 days. The last date passed is the final
    // day itself, while the raw side passes the day after it.
    const double servizi = SecondiServizi(a.cn, Azzera, 4 * giorni, [&] {
        ef.ElaboraScontrini(nullptr, numerazione, pn, causali, Variant(Giorno(0)), Variant(Giorno(giorni - 1)),
                            Variant("VC"), Variant(Cassa()), Variant(Ricavi()), Variant("FV"), Variant(Iva()),
                            Variant("BENCH"), 1);
    }, "receipts");
    auto grezzo = a.grezzo();
    // The three discounts apply in cascade: 100 with 10% and 5% gives 85.5. A null discount counts
    // as 0, as it would otherwise make the whole product null, and 100.0 avoids integer division.
    const QString netto = QStringLiteral(
        "(m.[Importo] * (1 - coalesce(m.[Sconto Pagamento %], 0) / 100.0) * (1 - coalesce(m.[Sconto (cliente)%], 0) / "
        "100.0) * (1 - coalesce(m.[Sconto2 (cliente)%], 0) / 100.0))");
    // Net and VAT sums. With VAT included, 122 at 22% splits into 100 and 22; otherwise 10 at 10%
    // gives 10 and 1. Included VAT without a known code cannot be split, so such lines are left
    // out. The text ends inside the WHERE clause, and what is appended must continue it.
    const QString somme = QStringLiteral(
        "sum(CASE WHEN coalesce(m.[Scorporo iva], 0) <> 0 THEN %1 / ((c.[Aliquota] + 100) / 100.0) ELSE %1 END), "
        "sum(CASE WHEN coalesce(m.[Scorporo iva], 0) <> 0 THEN %1 - %1 / ((c.[Aliquota] + 100) / 100.0) ELSE "
        "%1 * c.[Aliquota] / 100.0 END) FROM [Movimenti Magazzino] m LEFT JOIN [Codici Iva] c ON c.[Codice IVA] = "
        "m.[Codice Iva] WHERE m.[Causale Magazzino] = 'VC' AND coalesce(m.[Flag Elaborato Scontrini], 0) = 0 AND "
        "NOT (coalesce(m.[Scorporo iva], 0) <> 0 AND c.[Codice IVA] IS NULL) AND m.[Data Registrazione] >= ? AND "
        "m.[Data Registrazione] < ? ").arg(netto);
    const QString kGiorni = QStringLiteral("SELECT m.[Data Registrazione], coalesce(m.[Codice valuta], ''), "
                                           "coalesce(m.[Cambio], 1), ") + somme +
                            QStringLiteral("GROUP BY m.[Data Registrazione], coalesce(m.[Codice valuta], ''), "
                                           "coalesce(m.[Cambio], 1) ORDER BY 1, 2, 3");
    // One day's sums per VAT code, limited to the group with no currency and exchange rate 1, the
    // one the fill produces.
    const QString kIva = QStringLiteral("SELECT coalesce(m.[Codice Iva], ''), ") + somme +
                         QStringLiteral("AND coalesce(m.[Codice valuta], '') = '' AND coalesce(m.[Cambio], 1) = 1 "
                                        "GROUP BY coalesce(m.[Codice Iva], ''), c.[Aliquota] ORDER BY 1");
    const QString kDocumento = QStringLiteral(
        "SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '1' AND "
        "[NumeroRegistro] = '01' AND ([SerieDocumento] = '' OR [SerieDocumento] IS NULL)");
    // The conditions repeat those of kIva, with NOT EXISTS in place of the join, so that exactly
    // the summed lines get flagged. Change both together.
    const QString kFlag = QStringLiteral(
        "UPDATE [Movimenti Magazzino] SET [Flag Elaborato Scontrini] = 1 WHERE [Data Registrazione] >= ? AND "
        "[Data Registrazione] < ? AND [Causale Magazzino] = 'VC' AND coalesce([Flag Elaborato Scontrini], 0) = 0 AND "
        "NOT (coalesce([Scorporo iva], 0) <> 0 AND NOT EXISTS (SELECT 1 FROM [Codici Iva] ci WHERE ci.[Codice IVA] = "
        "[Movimenti Magazzino].[Codice Iva])) AND coalesce([Codice valuta], '') = '' AND coalesce([Cambio], 1) = 1");
    auto data = [](const QDate& d) { return Valore(d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1()); };
    const double raw = Secondi([&] {
        grezzo->Scorri(kGiorni, {data(Giorno(0)), data(Giorno(giorni))});
        RegistrazioniGrezze(
            *grezzo, a.sqlite, giorni,
            [&](int) {
                // All days hold the same takings, so the index is ignored. The VAT rows follow the
                // order of kIva: code 10 with 100, then code 22 with 2,200.
                DocumentoGrezzo d;
                d.linee = {{"", "001", "D", Cassa(), Currency(11100), false},
                           {"", "002", "A", Ricavi(), Currency(11000), false},
                           {"I", "001", "A", Iva(), Currency(100), false},
                           {"I", "002", "A", Iva(), Currency(2200), false}};
                d.imponibile = Currency(10000);
                d.totale = Currency(13300);
                return d;
            },
            [&](Grezzo& g, int i, const QByteArray&) {
                // Day i runs from its date up to, but excluding, the next. kIva has to come before
                // kFlag, which sets the very flag that kIva filters on.
                g.Comando(kDocumento, {});
                g.Scorri(kIva, {data(Giorno(i)), data(Giorno(i + 1))});
                g.Comando(kFlag, {data(Giorno(i)), data(Giorno(i + 1))});
            });
    });
    std::printf("%-10s %-10s %4d days %7d lines  services %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind, "receipts",
                giorni, giorni * kLinee, servizi, raw, servizi / raw);
    std::fflush(stdout);
    // The global pointer would otherwise keep this connection alive after the company goes out of
    // scope.
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::Receipts(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "receipts [sqlite|postgresql] [--days N]", {QStringLiteral("--days")}, {}, a))
        return 2;
    // Values out of range are moved to the nearest bound without a message: --days 1 measures 2
    // days.
    const int giorni = std::clamp(a.numero(QStringLiteral("--days"), 365), 2, 3650);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, giorni);
    });
}
