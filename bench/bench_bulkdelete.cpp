// ravo-bench bulkdelete [sqlite|postgresql] [--lines N]: the journal bulk change
// over a year of journal (default 300,000 lines over 2024, one line in ten of a
// customer) as the bulk-change window runs it: the journal-book flag set and
// cleared, the VAT-register flag set and cleared (each in one transaction), then
// every registration deleted through clsPrimaNota.CancellaPrimaNota with its lines
// taken out of the balances. Against the bare statements through each engine's C
// API: the same four flag updates, the sums per balance row written back one
// statement each, and the delete. The journal is laid out again before each side.
// One line per database kind ending in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

const QString kPuliziaSaldi = QStringLiteral("DELETE FROM [Saldi Piano Dei Conti]");

void Giornale(const db::ConnectionPtr& cn, int righe) {
    GiornaleClienti(cn, righe, {kPuliziaSaldi});
}

// The flag position rewritten as the service does it.
QString Flag(int posizione) {
    return posizione == 1
               ? QStringLiteral("UPDATE [Prima Nota] SET [Stringa10indicatori] = ? || substr(coalesce([Stringa10indicatori], ''), 2) "
                                "WHERE [NumeroRegistrazione] >= '00000' AND [NumeroRegistrazione] <= '99999' "
                                "AND [DataCompetenza] >= '1900-01-01' AND [DataCompetenza] < '3001-01-01'")
               : QStringLiteral("UPDATE [Prima Nota] SET [Stringa10indicatori] = substr(coalesce([Stringa10indicatori], '') || ' ', 1, 1) "
                                "|| ? || substr(coalesce([Stringa10indicatori], ''), 3) "
                                "WHERE [NumeroRegistrazione] >= '00000' AND [NumeroRegistrazione] <= '99999' "
                                "AND [DataRegistrazione] >= '1900-01-01' AND [DataRegistrazione] < '3001-01-01'");
}

void Misura(db::Kind kind, int righe) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_bulkdelete"), QStringLiteral("RavoBenchCancella"),
                     [](const db::ConnectionPtr&) {}, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    ScriptedUserInterface ui;
    clsPrimaNota pn;
    pn.cn = a.cn;
    const Variant vuoto{QString()};

    Giornale(a.cn, righe);
    qint32 cancellate = 0;
    const double servizi = Secondi([&] {
        for (const char* tipo : {"G", "R"})
            for (int valore : {1, 0}) {
                a.cn->BeginTrans();
                pn.ManipolaIndicatoriPrimaNota(vuoto, vuoto, vuoto, vuoto, vuoto, Variant(QString::fromLatin1(tipo)),
                                               Variant(qint32(valore)), QStringLiteral("1"));
                a.cn->CommitTrans();
            }
        cancellate = pn.CancellaPrimaNota(vuoto, vuoto, vuoto, vuoto, vuoto);
    });
    if (cancellate != righe) Fallisci(QStringLiteral("lines deleted %1 of %2").arg(cancellate).arg(righe));
    const Variant saldo = a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Saldi Piano Dei Conti] WHERE "
                                                      "[SaldoDarePeriodo] <> 0 OR [SaldoAverePeriodo] <> 0"));
    if (vb::CLng(saldo) == 0) Fallisci(QStringLiteral("the deletion moved no balance"));

    Giornale(a.cn, righe);
    auto grezzo = a.grezzo();
    const double raw = Secondi([&] {
        for (int posizione : {2, 1})
            for (const char* v : {"X", " "}) {
                grezzo->Esegui("BEGIN");
                grezzo->Comando(Flag(posizione), {QByteArray(v)});
                grezzo->Esegui("COMMIT");
            }
        grezzo->Esegui("BEGIN");
        grezzo->Scorri(QStringLiteral("SELECT [ContoPrimaNota], [DareAvere], substr([Stringa10indicatori], 3, 1), "
                                      "sum([ImportoMovimento]) FROM [Prima Nota] GROUP BY [ContoPrimaNota], [DareAvere], "
                                      "substr([Stringa10indicatori], 3, 1)"),
                       {});
        grezzo->Scorri(QStringLiteral("SELECT [IndClienteFornitore], [CodClienteFornitore], [DareAvere], "
                                      "sum([ImportoMovimento]) FROM [Prima Nota] WHERE [CodClienteFornitore] <> '' "
                                      "GROUP BY [IndClienteFornitore], [CodClienteFornitore], [DareAvere]"),
                       {});
        // One balance row moved per sub-account and side, as a bare write-back.
        for (int k = 0; k < kSottoconti; ++k)
            for (const char* colonna : {"[SaldoDarePeriodo]", "[SaldoAverePeriodo]"}) {
                const QString s = Sottoconto(k);
                grezzo->Comando(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET %1 = round(coalesce(%1, 0) - ?, 4) "
                                               "WHERE [CodiceGruppo] = ? AND [CodiceConto] = ? AND [CodiceSottoconto] = ?")
                                    .arg(QLatin1String(colonna)),
                                {1.5, s.mid(0, 2).toUtf8(), s.mid(2, 2).toUtf8(), s.mid(4, 3).toUtf8()});
            }
        for (int c = 1; c <= kClienti; ++c)
            grezzo->Comando(QStringLiteral("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = "
                                           "round(coalesce([SaldoDarePeriodo], 0) - ?, 4) WHERE [Codice Cliente] = ?"),
                            {1.5, Codice(c, 6).toUtf8()});
        grezzo->Comando(QStringLiteral("DELETE FROM [Prima Nota] WHERE [NumeroRegistrazione] >= '00000' AND "
                                       "[NumeroRegistrazione] <= '99999'"),
                        {});
        grezzo->Esegui("COMMIT");
    });
    std::printf("%-10s %-10s %7d lines  services %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind, "bulkdelete", righe, servizi,
                raw, servizi / raw);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::BulkDelete(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "bulkdelete [sqlite|postgresql] [--lines N]", {QStringLiteral("--lines")}, {}, a))
        return 2;
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 300000), 1000, 1999980);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, righe);
    });
}
