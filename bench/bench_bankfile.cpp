// ravo-bench bankfile [sqlite|postgresql] [--transfers N]: a supplier transfer list
// of N transfers (default 5,000, each to a supplier of the synthetic company with
// its bank, IBAN and fiscal data) written as the CBI flow and as the SEPA file
// through clsFlussoBonifici, against the list's data-set query read through each
// engine's C API once per file and the same bytes of both files written straight
// to disk (write, sync, rename: what a file replaced atomically costs at least),
// after one untimed round of each side.
// One line per database kind ending in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "duedates/clsDistinteBonifici.h"
#include "duedates/clsFlussoBonifici.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// The data set of the bank files, as the service reads it.
const QString kDataSet = QStringLiteral(
    "SELECT d.[Numero Distinta], r.[Progressivo Riga], d.[Data Distinta], d.[Data Esecuzione], "
    "b.[Codice ABI], b.[Codice CAB], b.[Codice SIA], b.[Conto ordinante], b.[Firma azienda], "
    "b.[IBAN] AS [IBANAzienda], b.[BBAN] AS [BBANAzienda], r.[Numero Progressivo], s.[Tipo], "
    "s.[Data Scadenza], s.[Codice Cliente], f.[Ragione Sociale], f.[Ragione Sociale 2], f.[Partita Iva], "
    "f.[Codice Nazione], f.[Codice Fiscale], f.[Indirizzo], f.[Cap], f.[Località], f.[Provincia], "
    "f.[Telefono], f.[Fax], s.[Numero Documento], s.[Serie], s.[Data Documento], s.[NumeroDiProtocollo], "
    "s.[Codice valuta], s.[Cambio], s.[Importo Documento], coalesce(r.[Importo], "
    "round(coalesce(s.[Importo Scadenza], 0) - coalesce(s.[Importo Pagato], 0), 4)) AS [Importo Scadenza], "
    "s.[Codice Banca], s.[Codice Agenzia], s.[Conto corrente], s.[IBAN], s.[BBAN], f.[IBAN] AS [IBANFornitore], "
    "f.[BBAN] AS [BBANFornitore], c.[CUP], c.[CIG] "
    "FROM [Distinte Bonifici Righe] r "
    "INNER JOIN [Distinte Bonifici] d ON d.[Numero Distinta] = r.[Numero Distinta] "
    "INNER JOIN [Scadenziario] s ON s.[Numero Progressivo] = r.[Numero Progressivo] "
    "INNER JOIN [Banche Azienda] b ON b.[Codice Banca] = d.[Codice Banca] AND b.[Codice Agenzia] = d.[Codice Agenzia] "
    "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = s.[Codice Cliente] "
    "LEFT JOIN [PA Contratti] c ON c.[Codice] = s.[PA codice contratto 1] "
    "WHERE r.[Numero Distinta] = ? AND coalesce(s.[Flag Unificata], 0) <> 2 "
    "ORDER BY r.[Numero Distinta], r.[Progressivo Riga]");

// Builds list number 1 with everything the data-set query joins: the company's bank, the
// suppliers' data, and for each transfer a due date and a list row. The supplier records must
// already exist, since they are updated here and not inserted; a code without one would come out
// of the LEFT JOIN with null name, address and IBAN.
void Lista(const db::ConnectionPtr& cn, int bonifici) {
    cn->BeginTrans();
    for (const char* sql :
         {"DELETE FROM [Tabella Azienda]", "DELETE FROM [Banche Azienda]", "DELETE FROM [Banche Clienti]",
          "DELETE FROM [Scadenziario]", "DELETE FROM [Distinte Bonifici]", "DELETE FROM [Distinte Bonifici Righe]",
          "DELETE FROM [Nazioni] WHERE [Codice Nazione] = 'ZI'"})
        cn->Execute(QString::fromLatin1(sql));
    // Only the ZI row was deleted above, so the other nations stay and this insert meets no
    // earlier copy of itself. The company and the suppliers below carry ZI as their nation code,
    // and this row ties it to the ISO code IT.
    cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) "
                               "VALUES ('ZI', 'Italia', 'IT')"));
    cn->Execute(QStringLiteral("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Indirizzo], [Citta], [Cap], "
                               "[Partita Iva], [Codice Fiscale], [Codice Nazione]) VALUES ('Ditta Prova Spa', "
                               "'Via Roma 1', 'Milano', '20121', '01234567897', '01234567897', 'ZI')"));
    // The IBAN is stored in two parts: IT60 holds the country and check digits, BBAN the other 23
    // characters, 27 together as an Italian IBAN requires. The bank and agency codes 00001 must
    // match those of the list below, because the query reaches this row through an INNER JOIN and
    // would return nothing without it.
    cn->Execute(QStringLiteral("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], [Descrizione], "
                               "[Codice ABI], [Codice CAB], [Codice SIA], [Conto ordinante], [CodiceCUC], [IBAN], [BBAN], "
                               "[Codice BIC]) VALUES ('00001', '00001', 'Banca Uno', '03069', '01234', 'A1B2C', "
                               "'000012345678', '1234567X', 'IT60', 'X0542811101000000123456', 'BCITITMM')"));
    // The bank's codes are spread over two rows: the one with an empty agency holds the ABI code,
    // the one for agency 00010 the CAB code. The due dates name 00100 and 00010, so both rows are
    // needed to put the pair together.
    cn->Execute(QStringLiteral("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], "
                               "[Codice ABI], [Codice CAB]) VALUES ('00100', '', 'Banca Nord', '05034', ''), "
                               "('00100', '00010', 'Filiale Como', '', '11101')"));
    // There is no WHERE, so all suppliers receive the same fiscal data and bank details, whichever
    // of them a transfer picks.
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Fornitori] SET [Codice Fiscale] = '01234567897', "
                               "[Partita Iva] = '01234567897', [Indirizzo] = 'Corso Italia 10', [Cap] = '20100', "
                               "[Località] = 'Milano', [Provincia] = 'MI', [IBAN] = 'IT68', "
                               "[BBAN] = 'D0300203280000400162854', [Codice Nazione] = 'ZI'"));
    cn->Execute(QStringLiteral("INSERT INTO [Distinte Bonifici] ([Numero Distinta], [Data Distinta], [Data Esecuzione], "
                               "[Codice Banca], [Codice Agenzia], [ImportoLimiteBO], [EffettiEmessi], [Contabilizzata]) "
                               "VALUES (1, '2024-03-15', '2024-03-20', '00001', '00001', -99999999, 0, 0)"));
    // Document dates run over 60 days and start again: transfer 0 is dated 1 January 2024,
    // transfer 59 falls on 29 February, transfer 60 is back on 1 January. Suppliers likewise start
    // again from number 1 after kClienti transfers.
    for (int i = 0; i < bonifici; ++i) {
        const QDate documento = QDate(2024, 1, 1).addDays(i % 60);
        // The amounts are negative, as these are sums owed to suppliers: -100.25 for transfer 0,
        // -149.25 for transfer 49, -100.25 again for transfer 50. The cents come from decimal
        // text, so no binary fraction enters the Currency. A paid amount of 0 leaves the whole sum
        // open, and Flag Unificata 0 keeps the row in the data set, which drops those with 2.
        cn->Execute(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Tipo di Effetto], "
                                   "[Codice Cliente], [Ragione Sociale], [Data Documento], [Data Scadenza], "
                                   "[Numero Documento], [Serie], [Importo Scadenza], [Importo Pagato], [Codice Banca], "
                                   "[Codice Agenzia], [Conto corrente], [IBAN], [BBAN], [Flag Unificata], [Distinta], "
                                   "[Progressivo Distinta], [Cambio]) VALUES (?, 'FO', 'BO', ?, ?, ?, ?, ?, 'A', ?, 0, "
                                   "'00100', '00010', '000000123456', 'IT60', 'X0542811101000000123456', 0, 1, 1, 1)"),
                    {Variant(i + 1), Variant(Codice(1 + i % kClienti, 6)), Variant(QStringLiteral("Ditta %1").arg(1 + i % kClienti)),
                     Variant(documento), Variant(documento.addDays(60)), Variant(i + 1),
                     Variant(-Currency(100 + i % 50) - Currency::fromDecimalText(QStringLiteral("0.25")))});
        // The row number and the due date's number are both i + 1, so the query's order is the
        // order of insertion. No amount is given here; where it is null, the data set falls back
        // on the due amount less what was paid, -100.25 for the first transfer.
        cn->Execute(QStringLiteral("INSERT INTO [Distinte Bonifici Righe] ([Numero Distinta], [Progressivo Riga], "
                                   "[Numero Progressivo], [Tipo effetto]) VALUES (1, ?, ?, 'BO')"),
                    {Variant(i + 1), Variant(i + 1)});
    }
    // One commit covers the deletes and two inserts for each transfer, 10,000 of them for the
    // default 5,000, instead of a commit for each statement. A failure before this point leaves no
    // half-built list committed.
    cn->CommitTrans();
}

// The file is opened without the Text flag, so Qt leaves the line ends alone. The count of CBI
// records depends on this, because it looks for the pair of carriage return and line feed.
QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) Fallisci(QStringLiteral("cannot read %1").arg(percorso));
    return f.readAll();
}

void Misura(db::Kind kind, int bonifici) {
    Azienda a;
    // The name carries the number of transfers, as in RavoBenchBonifici2_5000, so that runs of
    // different sizes do not share a company.
    if (!ApriAzienda(kind, QStringLiteral("bench_bankfile"), QStringLiteral("RavoBenchBonifici2_%1").arg(bonifici),
                     [&](const db::ConnectionPtr& cn) { Lista(cn, bonifici); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    ScriptedUserInterface ui;
    // The directory is removed with its contents when this object is destroyed, so both files
    // exist only during the measurement. The raw side writes to the same two paths.
    QTemporaryDir dir;
    const QString cbi = dir.filePath(QStringLiteral("bonifici.txt"));
    const QString sepa = dir.filePath(QStringLiteral("bonifici.xml"));
    clsFlussoBonifici flusso;
    flusso.cn = a.cn;

    QStringList errori;
    double tCbi = 0, tSepa = 0;
    auto grezzo = a.grezzo();
    // One round of each side first, untimed: both then read a warm database and
    // the services' one-time set-up (the compiled schema) is out of the figures.
    flusso.MakeFlussoBonifici(Variant(1), cbi, QStringLiteral("15/03/2024"), QStringLiteral("DIST.BONIFICI"));
    // The date and time are fixed and not taken from the clock, and the timed call passes the same
    // ones, so both rounds ask for the same file. The results of this round are not looked at; the
    // timed calls are checked.
    flusso.MakeFlussoBonificiSEPA(Variant(1), sepa, QStringLiteral("20/03/2024"), QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)),
                                  errori);
    // Messages left by the untimed round would otherwise show up in the error text of the timed
    // one.
    errori.clear();
    grezzo->Scorri(kDataSet, {Valore(qint64(1))});
    // The two inner timers only split the figure for the printed line; the ratio uses this outer
    // one, which spans both files.
    const double servizi = Secondi([&] {
        tCbi = Secondi([&] {
            if (!flusso.MakeFlussoBonifici(Variant(1), cbi, QStringLiteral("15/03/2024"), QStringLiteral("DIST.BONIFICI")))
                Fallisci(QStringLiteral("CBI refused: ") + flusso.Errore);
        });
        tSepa = Secondi([&] {
            // A refusal can leave its reasons in the list of errors or in Errore, so the message
            // joins the two.
            if (!flusso.MakeFlussoBonificiSEPA(Variant(1), sepa, QStringLiteral("20/03/2024"),
                                               QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), errori))
                Fallisci(QStringLiteral("SEPA refused: ") + errori.join(QStringLiteral(" | ")) + flusso.Errore);
        });
    });
    // The files must be read before the raw round, which overwrites them with these very bytes,
    // and outside the timers. Their contents are also checked here: 5,000 transfers must give 7 *
    // 5,000 + 2 = 35,002 line ends in the CBI flow.
    const QByteArray bytesCbi = Leggi(cbi), bytesSepa = Leggi(sepa);
    // A CBI transfer takes seven records, the flow two more.
    if (bytesCbi.count("\r\n") != 7 * bonifici + 2)
        Fallisci(QStringLiteral("CBI records %1 of %2").arg(bytesCbi.count("\r\n")).arg(7 * bonifici + 2));
    // Each transfer opens this element once, so counting the opening tags counts the transfers;
    // the closing tags have a slash and do not match.
    if (bytesSepa.count("<CdtTrfTxInf>") != bonifici) Fallisci(QStringLiteral("SEPA transfers missing"));

    long lette = 0;
    // The query runs once before each file, because each service call has its own data set to
    // read; a single read for both would make the raw side do less work.
    const double raw = Secondi([&] {
        lette = grezzo->Scorri(kDataSet, {Valore(qint64(1))});
        SalvaGrezzo(cbi, bytesCbi);
        lette += grezzo->Scorri(kDataSet, {Valore(qint64(1))});
        SalvaGrezzo(sepa, bytesSepa);
    });
    // The two reads must give 10,000 rows for 5,000 transfers. Fewer would mean an INNER JOIN
    // found no partner for some row, more that a join matched twice; either way the raw time would
    // stand for another amount of work.
    if (lette != 2L * bonifici) Fallisci(QStringLiteral("raw rows %1 of %2").arg(lette).arg(2 * bonifici));
    // The sizes are whole kilobytes rounded down, so a file under 1,024 bytes shows as 0.
    std::printf("%-10s %-12s %7d transfers  CBI %6.3f s (%lld KB)  SEPA %6.3f s (%lld KB)  services %7.3f s  raw %7.3f s  "
                "ratio %.2f\n",
                a.kind, "bankfile", bonifici, tCbi, qint64(bytesCbi.size() / 1024), tSepa, qint64(bytesSepa.size() / 1024),
                servizi, raw, servizi / raw);
    std::fflush(stdout);
    // Lets go of the connection before the next kind opens its own.
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::BankFile(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "bankfile [sqlite|postgresql] [--transfers N]", {QStringLiteral("--transfers")}, {}, a))
        return 2;
    // The number is held between 1 and 30,000, so 0 still makes a list of one transfer and the row
    // checks always have something to count.
    const int bonifici = std::clamp(a.numero(QStringLiteral("--transfers"), 5000), 1, 30000);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, bonifici);
    });
}
