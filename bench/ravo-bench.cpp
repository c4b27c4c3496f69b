// ravo-bench <workload> [arguments]: runs one workload and prints its figures.
#include "Workloads.h"
#include "BenchComune.h"
#include "db/MemoriaRisultati.h"
#include <QApplication>
#include <cstdio>
#include <functional>
#include <map>

// Looks up the first argument in a table of workloads, runs the matching function with the
// remaining arguments and turns its result into the exit code. The platform, the heap setting and
// the application object are prepared first, because the workloads run inside that environment. A
// missing or unknown name prints the usage and ends with 2. After a successful run a last step
// restores the companies' marks, and its result becomes the exit code.
int main(int argc, char** argv)
{
    // Must come before QApplication, which loads the platform plugin when it is constructed.
    // Offscreen lets windows and dialogs run without a display; a value already set in the
    // environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own heap setting (its start does the same).
    ravo::db::TrattieniMemoriaRisultati();
    QApplication app(argc, argv);
    // The map sorts by name, so the usage text lists the workloads alphabetically whatever their
    // order here. A new workload needs a name of its own, since a second entry with the same key
    // would be dropped.
    const std::map<QString, std::function<int(const QStringList&)>> workloads = {
        {QStringLiteral("allegati"), ravo::bench::Allegati},
        {QStringLiteral("art21"), ravo::bench::Art21},
        {QStringLiteral("balances"), ravo::bench::Balances},
        {QStringLiteral("bankfile"), ravo::bench::BankFile},
        {QStringLiteral("billposting"), ravo::bench::BillPosting},
        {QStringLiteral("bulkdelete"), ravo::bench::BulkDelete},
        {QStringLiteral("compaction"), ravo::bench::Compaction},
        {QStringLiteral("datifatture"), ravo::bench::DatiFatture},
        {QStringLiteral("spesometro"), ravo::bench::Spesometro},
        {QStringLiteral("vatcommfile"), ravo::bench::VatCommFile},
        {QStringLiteral("deprun"), ravo::bench::Deprun},
        {QStringLiteral("assetbook"), ravo::bench::Assetbook},
        {QStringLiteral("einvoice"), ravo::bench::Einvoice},
        {QStringLiteral("einvoicebrowse"), ravo::bench::EinvoiceBrowse},
        {QStringLiteral("growth"), ravo::bench::Growth},
        {QStringLiteral("commgrid"), ravo::bench::CommGrid},
        {QStringLiteral("alignment"), ravo::bench::Alignment},
        {QStringLiteral("companycopy"), ravo::bench::CompanyCopy},
        {QStringLiteral("companylist"), ravo::bench::CompanyList},
        {QStringLiteral("rebuild"), ravo::bench::Rebuild},
        {QStringLiteral("receipts"), ravo::bench::Receipts},
        {QStringLiteral("repair"), ravo::bench::Repair},
        {QStringLiteral("balancesheet"), ravo::bench::BalanceSheet},
        {QStringLiteral("chartlisting"), ravo::bench::ChartListing},
        {QStringLiteral("clifor"), ravo::bench::CliFor},
        {QStringLiteral("doccheck"), ravo::bench::Doccheck},
        {QStringLiteral("ledgercards"), ravo::bench::Ledgercards},
        {QStringLiteral("ledgerview"), ravo::bench::Ledgerview},
        {QStringLiteral("historyview"), ravo::bench::HistoryView},
        {QStringLiteral("invoiceposting"), ravo::bench::InvoicePosting},
        {QStringLiteral("listing"), ravo::bench::Listing},
        {QStringLiteral("mail"), ravo::bench::Mail},
        {QStringLiteral("pdf"), ravo::bench::Pdf},
        {QStringLiteral("posting"), ravo::bench::Posting},
        {QStringLiteral("registri"), ravo::bench::Registri},
        {QStringLiteral("riprotocollazione"), ravo::bench::Riprotocollazione},
        {QStringLiteral("journalsave"), ravo::bench::JournalSave},
        {QStringLiteral("journalbook"), ravo::bench::JournalBook},
        {QStringLiteral("report"), ravo::bench::Report},
        {QStringLiteral("statement"), ravo::bench::Statement},
        {QStringLiteral("transferexport"), ravo::bench::TransferExport},
        {QStringLiteral("transferimport"), ravo::bench::TransferImport},
        {QStringLiteral("openitems"), ravo::bench::OpenItems},
        {QStringLiteral("vatsim"), ravo::bench::VatSim},
        {QStringLiteral("yearchange"), ravo::bench::YearChange},
    };
    // Taken from the application rather than argv, so options that Qt itself consumes are already
    // gone; mid(1) drops the program name.
    QStringList args = app.arguments().mid(1);
    // An empty list goes straight to end(), because first() must not be called on it; both cases
    // then share the usage branch.
    const auto it = args.isEmpty() ? workloads.end() : workloads.find(args.first());
    if (it == workloads.end()) {
        // Written to stderr, so a redirected stdout holds no usage text.
        std::fprintf(stderr, "usage: ravo-bench <workload> [arguments]; workloads:");
        for (const auto& w : workloads)
            std::fprintf(stderr, " %s", qPrintable(w.first));
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The workload sees only what follows its name: "vatsim sqlite --rounds 5" passes on "sqlite
    // --rounds 5".
    const int esito = it->second(args.mid(1));
    // Only a run that ended well gives its companies their marks back.
    if (esito == 0) return ravo::bench::EseguiMisure(ravo::bench::RipristinaMarche);
    // A non-zero result is passed on unchanged, for example the 2 that VatSim returns for
    // arguments it cannot read.
    return esito;
}
