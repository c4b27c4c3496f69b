// ravo-bench report [sqlite|postgresql] [--rows N]: a grouped layout (500 accounts,
// a sum per account and a grand total, page numbers) over a table of N rows
// (default 100,000), through the print object's
// report path to PDF, as a report window prints; then the pdf workload over the
// same number of pages. Ratio = pdf pages per second / report pages per second.
#include "Workloads.h"
#include "BenchComune.h"
#include "db/Connection.h"
#include "print/arKelmoReport.h"
#include "print/clsKelmo.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace ravo::bench {

namespace {

// Prints one generated table through clsKelmo to a PDF, has DisegnaPdf draw the same number of
// pages, and compares the two times. Report reads the arguments; with no kind named it starts this
// program again once per kind, so that the peak memory of one does not show in the other's figure.
// eseguiTipo does the work for one kind: fill a temporary table, write this layout to disk, print,
// then draw. The order is fixed, because the page count of the report is the input of the second
// workload.
const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<RavoReport version="1">
  <Page width="11906" height="16838" marginLeft="567" marginTop="567" marginRight="567" marginBottom="567"/>
  <PageHeader name="Testata" height="500">
    <TextBox name="txtTitolo" left="0" top="0" width="7000" height="300" text="@titoloreport" fontSize="10" bold="1"/>
    <PageNumber name="txtPagina" left="8000" top="0" width="2700" height="300" text="Pagina {pagina}" align="right"/>
    <Line name="linTestata" left="0" top="400" width="10772" height="0"/>
  </PageHeader>
  <GroupHeader name="grpConto" groupField="Conto" height="300" repeatHeader="1">
    <TextBox name="txtConto" fieldName="Conto" left="0" top="0" width="3000" height="300" bold="1"/>
  </GroupHeader>
  <Detail name="Corpo" height="240">
    <TextBox name="txtNumero" fieldName="Numero" left="0" top="0" width="1000" height="240" align="right"/>
    <TextBox name="txtDescrizione" fieldName="Descrizione" left="1200" top="0" width="5500" height="240"/>
    <TextBox name="txtImporto" fieldName="Importo" left="7000" top="0" width="2000" height="240" outputFormat="#,##0.00" align="right"/>
    <DataControl name="DAODataControl1"/>
  </Detail>
  <GroupFooter name="pieConto" height="300">
    <Label name="lblTotale" left="1200" top="0" width="3000" height="300" text="Totale conto"/>
    <TextBox name="txtTotale" fieldName="Importo" function="Sum" left="7000" top="0" width="2000" height="300" outputFormat="#,##0.00" align="right" bold="1"/>
  </GroupFooter>
  <PageFooter name="Piede" height="300">
    <TextBox name="txtElaborato" left="0" top="0" width="9000" height="300" text="@elaboratopresso"/>
  </PageFooter>
  <ReportFooter name="Fine" height="300">
    <TextBox name="txtGenerale" fieldName="Importo" function="Sum" left="7000" top="0" width="2000" height="300" outputFormat="#,##0.00" align="right" bold="1"/>
  </ReportFooter>
</RavoReport>
)";

// ru_maxrss is a high-water mark for the whole process, in kilobytes on Linux, hence the division
// by 1024. It does not go down when memory is freed, so the moment of the call decides what the
// figure covers.
double piccoMemoriaMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Splits RAVO_TEST_PG at spaces into key=value parts, so a value cannot contain a space. Unknown
// keys are passed over and missing ones leave the field as it was. False means that the variable
// is unset or empty.
bool parametriServer(db::ServerParams& p)
{
    const QString env = qEnvironmentVariable("RAVO_TEST_PG");
    if (env.isEmpty())
        return false;
    for (const QString& parte : env.split(u' ', Qt::SkipEmptyParts)) {
        // The second section runs from the first equals sign to the end, so a value with an equals
        // sign inside it stays whole.
        const QString k = parte.section(u'=', 0, 0), v = parte.section(u'=', 1);
        if (k == QLatin1String("host"))
            p.host = v;
        else if (k == QLatin1String("port"))
            p.port = v.toInt();
        else if (k == QLatin1String("user"))
            p.user = v;
        else if (k == QLatin1String("password"))
            p.password = v;
        else if (k == QLatin1String("dbname"))
            p.database = v;
    }
    return true;
}

// Returns 0 after a measurement and also when the server is not configured, 1 on failure. Report
// keeps righe at 500 or more.
int eseguiTipo(int righe, bool server)
{
    // Declared before the connection, so it is destroyed after it: the folder with the database
    // file goes once cn has been released.
    QTemporaryDir dir;
    qputenv("RAVO_HOME", QFile::encodeName(dir.path()));
    db::ConnectionPtr cn;
    if (server) {
        db::ServerParams p;
        if (!parametriServer(p)) {
            std::printf("report PostgreSQL: RAVO_TEST_PG not set, skipped\n");
            return 0;
        }
        cn = db::Connection::OpenServer(p);
        // A temporary table exists only for the session that created it, so the report must read
        // through this same connection, which setConnessione hands over below.
        cn->Execute(QStringLiteral("CREATE TEMP TABLE [Righe] ([Conto] text, [Numero] integer, [Descrizione] text, "
                                   "[Importo] numeric(19,4))"));
        // Integer division forms the accounts: 100,000 rows give 200 per account, so row 399 falls
        // in C0001 and the last row in C0499. A count that is no multiple of 500 gives more
        // accounts: 1,200 rows make 600 of two rows. The space in "i % 1000" keeps QString::arg
        // from taking it for a place marker.
        cn->Execute(QStringLiteral("INSERT INTO [Righe] SELECT 'C' || lpad((i / %1)::text, 4, '0'), i, "
                                   "'Movimento numero ' || i, (i % 1000) * 1.25 FROM generate_series(0, %2) AS i")
                        .arg(qMax(1, righe / 500))
                        .arg(righe - 1));
    } else {
        cn = db::Connection::CreateFile(dir.filePath(QStringLiteral("bench.mdb")));
        cn->Execute(QStringLiteral("CREATE TEMP TABLE [Righe] ([Conto] TEXT, [Numero] INTEGER, [Descrizione] TEXT, "
                                   "[Importo] NUMERIC)"));
        // The recursion stops at righe - 1, the same rows as generate_series gives. QString::arg
        // fills the lowest markers first, so the two calls take %1 and %2 and leave %04d to
        // SQLite's printf; a third call would overwrite it.
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                   "INSERT INTO [Righe] SELECT printf('C%04d', i / %1), i, 'Movimento numero ' || i, "
                                   "(i % 1000) * 1.25 FROM n")
                        .arg(qMax(1, righe / 500))
                        .arg(righe - 1));
    }
    const QString nome = server ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    const QString layout = dir.filePath(QStringLiteral("Stampa bench.xml"));
    {
        // The inner block closes the file, and so flushes it, before the print object opens it by
        // path.
        QFile f(layout);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(kLayout);
    }
    // The clock starts with the table already filled and stops after the block below, so it covers
    // the query, the layout, the PDF and the destruction of k.
    const auto t0 = std::chrono::steady_clock::now();
    qint32 pagine = 0;
    {
        client::clsKelmo k;
        k.setMostraReport(true);
        k.settitoloReport(QStringLiteral("MOVIMENTI PER CONTO"));
        k.setnomeReport(layout);
        k.setPrintDestination(4);
        k.setApriDocumento(false);
        k.setFileNamePDF(dir.filePath(QStringLiteral("report.pdf")));
        k.Report().setConnessione(cn);
        // Account codes rise with Numero, so this order also keeps the rows of an account
        // together, as the group header and the sums need.
        QString sql = QStringLiteral("SELECT [Conto], [Numero], [Descrizione], [Importo] FROM [Righe] ORDER BY [Numero];");
        if (!k.ConnectReportToDB(QString(), sql, QString()))
            return 1;
        k.SetTestoParametro(QStringLiteral("@elaboratopresso"), QStringLiteral("Elaborato presso: BENCH P.IVA: 00000000000"));
        k.ShowReport();
        pagine = k.Pages();
    }
    const double tReport = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Read before DisegnaPdf runs, or the peak could be that of the pdf workload.
    const double picco = piccoMemoriaMB();
    // ShowReport's outcome is judged by its results: the file must exist and the page count, later
    // a divisor's numerator, must be positive.
    if (!QFile::exists(dir.filePath(QStringLiteral("report.pdf"))) || pagine <= 0) {
        std::fprintf(stderr, "report %s: no PDF written\n", qPrintable(nome));
        return 1;
    }
    const auto t1 = std::chrono::steady_clock::now();
    if (DisegnaPdf(pagine, dir.filePath(QStringLiteral("pdf.pdf"))) != pagine)
        return 1;
    const double tPdf = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    // Both sides have the same number of pages, so dividing the times equals dividing the speeds:
    // 100 pages in 2 s and in 0.5 s are 50 and 200 pages/s, ratio 4.
    std::printf("%-10s report %7d rows, %5d pages  print %7.3f s (%.0f pages/s), peak memory %.0f MB; "
                "pdf workload %7.3f s (%.0f pages/s)  ratio %.2f\n",
                qPrintable(nome), righe, pagine, tReport, pagine / tReport, picco, tPdf, pagine / tPdf, tReport / tPdf);
    std::fflush(stdout);
    return 0;
}

} // namespace

int Report(const QStringList& argomenti)
{
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "report [sqlite|postgresql] [--rows N]", {QStringLiteral("--rows")}, {}, a))
        return 2;
    // The floor of 500 gives at least one row to each of the 500 accounts.
    const int righe = std::clamp(a.numero(QStringLiteral("--rows"), 100000), 500, 2000000);
    const QString& tipo = a.kind;
    if (tipo == QLatin1String("sqlite"))
        return eseguiTipo(righe, false);
    if (tipo == QLatin1String("postgresql"))
        return eseguiTipo(righe, true);
    int esito = 0;
    for (const char* t : {"sqlite", "postgresql"}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        // The child gets its kind by name, so it measures and does not start children of its own.
        // It receives the row count after clamping.
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("report"), QLatin1String(t), QStringLiteral("--rows"), QString::number(righe)});
        // -1 waits without a limit, where the default would give up after 30 seconds. A failed
        // kind sets the result to 1 but the next one still runs.
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            esito = 1;
    }
    return esito;
}

} // namespace ravo::bench
