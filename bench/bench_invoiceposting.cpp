// ravo-bench invoiceposting [sqlite|postgresql] [--invoices N]: a year of printed
// sales invoices of the sibling product (default 5,000, one customer each in turn,
// dated over 2024), each of 10 warehouse lines on two revenue accounts and VAT 22%,
// with three bank-receipt due dates, posted through clsElaboraFatture.ElaboraFatture:
// one entry per invoice (customer, two revenues, VAT), its due dates given the
// registration and the invoice flagged.
// Against the same statements through each engine's C API, one transaction per
// document: the selection read once, then per document the revenue query, the number
// under the counters' lock, the four lines with their balances, the counters, the
// due dates' registration and the flag. Everything posted is undone before each side.
// One line per database kind ending in "ratio X.XX" (services/raw), and one with the
// run's peak resident memory above what the process held before it.
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistrazioniGrezze.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsScadenze.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/ScriptedUserInterface.h"
#include <QFile>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kLinee = 10, kScadenze = 3;

QString Cliente() { return Sottoconto(0); }
QString Ricavi(int k) { return Sottoconto(1 + k); }
QString Iva() { return Sottoconto(5); }

QDate DataFattura(int i) { return QDate(2024, 1, 1).addDays(i % 360); }

// Each line 100.00 net: 1,000.00 taxable, 220.00 VAT.
const Currency kImponibile(1000), kImposta(220), kTotale(1220);

QString TabellaIva() {
    return QStringLiteral("22").leftJustified(14) + QStringLiteral("1000,00").leftJustified(14) +
           QStringLiteral("22,00").leftJustified(14);
}

void Fatture(const db::ConnectionPtr& cn, int fatture) {
    for (const char* t : {"Fatture", "Movimenti Magazzino", "Scadenziario"})
        cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    cn->BeginTrans();
    for (int i = 0; i < fatture; ++i) {
        const QDate data = DataFattura(i);
        cn->Execute(QStringLiteral("INSERT INTO [Fatture] ([Numero], [Serie], [Data], [Tipo cli/for], [Codice Cliente], "
                                   "[Ragione Sociale], [Stampata], [Elaborata], [Cambio], [Totale Documento], "
                                   "[Totale Righe], [TabellaIVA]) VALUES (?, '', ?, 'C', ?, ?, '1', 0, 1, ?, ?, ?)"),
                    {Variant(i + 1), Variant(data), Variant(ClienteGrezzo(i)), Variant(QStringLiteral("Ditta %1").arg(i + 1)),
                     Variant(kTotale), Variant(kImponibile), Variant(TabellaIva())});
        for (int l = 0; l < kLinee; ++l)
            cn->Execute(QStringLiteral("INSERT INTO [Movimenti Magazzino] ([Numero], [Serie], [Tipo documento], "
                                       "[Data Registrazione], [Contropartita], [Codice Iva], [Importo], [Scorporo iva]) "
                                       "VALUES (?, '', 'F', ?, ?, '22', 100, 0)"),
                        {Variant(i + 1), Variant(data), Variant(Ricavi(l % 2))});
        for (int s = 0; s < kScadenze; ++s)
            cn->Execute(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], "
                                       "[Tipo di Effetto], [Data Documento], [Data Scadenza], [Numero Documento], [Serie], "
                                       "[Importo Scadenza], [Importo Pagato]) VALUES (?, 'CL', ?, 'RB', ?, ?, ?, '', ?, 0)"),
                        {Variant(i * kScadenze + s + 1), Variant(ClienteGrezzo(i)), Variant(data),
                         Variant(data.addDays(30 * (s + 1))), Variant(i + 1),
                         Variant(Currency::fromDecimalText(s == 0 ? QStringLiteral("406.68") : QStringLiteral("406.66")))});
    }
    cn->CommitTrans();
}

// Nothing posted: the invoices open, the due dates without registration, no journal, no balances.
void Azzera(const db::ConnectionPtr& cn) {
    for (const char* sql : {"DELETE FROM [Prima Nota]", "DELETE FROM [Saldi Piano Dei Conti]",
                            "DELETE FROM [Progressivi Numerazione Ravo]",
                            "UPDATE [Fatture] SET [Elaborata] = 0",
                            "UPDATE [Scadenziario] SET [NumeroRegistrazione] = NULL, [DataRegistrazione] = NULL",
                            "UPDATE [Anagrafica Clienti] SET [SaldoAverePeriodo] = NULL, [SaldoDarePeriodo] = NULL"})
        cn->Execute(QString::fromLatin1(sql));
}

// The peak resident figure (VmHWM) starts again from the resident memory now.
void RiprendiPicco() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void Misura(db::Kind kind, int fatture) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_invoiceposting"), QStringLiteral("RavoBenchFatture%1").arg(fatture),
                     [&](const db::ConnectionPtr& cn) { Fatture(cn, fatture); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    ScriptedUserInterface ui;
    clsElaboraFatture ef;
    clsPrimaNota pn;
    clsCausaliContabili causali;
    clsClientiFornitori clienti;
    clsScadenze scadenze;
    clsTabRiferimenti riferimenti;
    clsCodiciIva codici;
    ef.cn = pn.cn = causali.cn = clienti.cn = scadenze.cn = riferimenti.cn = codici.cn = a.cn;
    ArgomentiElaborazioneFatture rif;
    rif.avar_DaData = Variant(QDate(2024, 1, 1));
    rif.avar_AData = Variant(QDate(2024, 12, 31));
    rif.avar_DataContabilizzazione = Variant(QDate(2024, 12, 31));
    rif.avar_CausaleFatture = rif.avar_CausaleNoteCredito = Variant("FV");
    rif.avar_ClientiStandard = Variant(Cliente());
    rif.avar_RicaviStandard = rif.avar_RicaviAccessori = Variant(Ricavi(0));
    rif.avar_IvaVendite = Variant(Iva());
    rif.avar_TipoContabRicAcc = Variant(0);
    rif.bool_ContabilizzaDataFattura = true;

    // The run's peak resident memory above what the process held before it: what a run
    // keeps per document shows here as it grows with the invoices.
    double primaMiB = 0, piccoMiB = 0;
    const double servizi = SecondiServizi(a.cn, Azzera, 4 * fatture, [&] {
        RiprendiPicco();
        primaMiB = MemoriaMiB("VmRSS:");
        ef.ElaboraFatture(nullptr, pn, causali, clienti, nullptr, scadenze, riferimenti, codici, rif, Variant("BENCH"), 1);
        piccoMiB = MemoriaMiB("VmHWM:");
    }, "invoiceposting");
    std::printf("%-10s %-14s %6d invoices  resident before the run %.1f MiB, its peak %.1f MiB (+%.1f)\n", a.kind,
                "invoiceposting", fatture, primaMiB, piccoMiB, piccoMiB - primaMiB);
    auto grezzo = a.grezzo();
    const QString kRicavi = QStringLiteral(
        "SELECT coalesce(m.[Contropartita], '') AS [Conto], sum(CASE WHEN m.[Scorporo iva] <> 0 THEN m.[Importo] / "
        "(1 + c.[Aliquota] / 100.0) ELSE m.[Importo] END) AS [Importo] FROM [Movimenti Magazzino] m LEFT JOIN "
        "[Codici Iva] c ON c.[Codice IVA] = m.[Codice Iva] WHERE m.[Numero] = ? AND rtrim(coalesce(m.[Serie], '')) = ? "
        "AND m.[Tipo documento] = 'F' GROUP BY coalesce(m.[Contropartita], '') HAVING sum(CASE WHEN m.[Scorporo iva] "
        "<> 0 THEN m.[Importo] / (1 + c.[Aliquota] / 100.0) ELSE m.[Importo] END) <> 0 ORDER BY 1");
    const QString kScadenzeDoc = QStringLiteral(
        "UPDATE [Scadenziario] SET [NumeroRegistrazione] = ?, [DataRegistrazione] = ? WHERE [Tipo] = ? AND "
        "[Codice Cliente] = ? AND [Data Documento] = ? AND ([Serie] = '' OR [Serie] IS NULL) AND [Numero Documento] = ?");
    const QString kFlag = QStringLiteral(
        "UPDATE [Fatture] SET [Elaborata] = 1 WHERE [Numero] = ? AND coalesce(rtrim([Serie]), '') = '' AND [Data] >= ? "
        "AND [Data] < ?");
    const double raw = Secondi([&] {
        grezzo->Scorri(QStringLiteral("SELECT * FROM [Fatture] WHERE [Data] >= ? AND [Data] < ? AND "
                                      "coalesce([Elaborata], 0) = 0 AND [Stampata] = '1' AND coalesce([Tipo fattura], 0) "
                                      "NOT IN (8, 9, 10, 11) ORDER BY [Numero], [Serie] NULLS FIRST, [Data]"),
                       {Valore(QByteArray("2024-01-01")), Valore(QByteArray("2025-01-01"))});
        RegistrazioniGrezze(
            *grezzo, a.sqlite, fatture,
            [&](int) {
                DocumentoGrezzo d;
                d.linee = {{"", "001", "D", Cliente(), kTotale, true},
                           {"", "002", "A", Ricavi(0), Currency(500), false},
                           {"", "003", "A", Ricavi(1), Currency(500), false},
                           {"I", "001", "A", Iva(), kImposta, false}};
                d.imponibile = kImponibile;
                d.totale = kTotale;
                return d;
            },
            [&](Grezzo& g, int i, const QByteArray& numero) {
                const QDate data = DataFattura(i);
                const QByteArray giorno = data.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
                const QByteArray dopo = data.addDays(1).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
                g.Scorri(kRicavi, {Valore(qint64(i + 1)), Valore(QByteArray())});
                g.Comando(kScadenzeDoc, {Valore(numero), Valore(giorno), Valore(QByteArray("CL")),
                                         Valore(ClienteGrezzo(i).toUtf8()), Valore(giorno), Valore(qint64(i + 1))});
                g.Comando(kFlag, {Valore(qint64(i + 1)), Valore(giorno), Valore(dopo)});
            });
    });
    std::printf("%-10s %-14s %6d invoices %6d lines  services %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind,
                "invoiceposting", fatture, fatture * kLinee, servizi, raw, servizi / raw);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::InvoicePosting(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "invoiceposting [sqlite|postgresql] [--invoices N]", {QStringLiteral("--invoices")},
                        {}, a))
        return 2;
    const int fatture = std::clamp(a.numero(QStringLiteral("--invoices"), 5000), 10, 99000);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, fatture);
    });
}
