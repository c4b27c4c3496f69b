// The workloads of ravo-bench, each a function of the command-line arguments that
// follow its name; the result is the program's exit code.
#pragma once
#include <QStringList>

namespace ravo::bench {

// "growth [workload] [sqlite|postgresql] [--turns N]": each workload that takes a
// size run at its default size and at four times it, with the factor between the
// times of each figure.
int Growth(const QStringList& argomenti);

// "pdf [--pages N]": N pages (default 5,000) of 110 fixed-width lines drawn through the print object and
// written to PDF, against QPdfWriter drawing the same lines directly.
int Pdf(const QStringList& argomenti);
// The print object's part of "pdf": pages drawn and written to file; the pages
// made, -1 when the file cannot be written.
qint32 DisegnaPdf(int pagine, const QString& file);

// "report [sqlite|postgresql] [--rows N]": a grouped layout over N rows (default 100,000) of a table
// to PDF through the report path, on each kind (PostgreSQL through RAVO_TEST_PG),
// each in a process of its own so that its peak memory is its own; ratio = the
// pdf workload's pages per second / the report's.
int Report(const QStringList& argomenti);

// "mail [--mb N] [--turns N]": a message with an N MB attachment (default 20) sent through the
// mail object to a loopback SMTP sink, against its encoded bytes written to a socket.
int Mail(const QStringList& argomenti);

// "allegati [sqlite|postgresql] [--lines N] [--turns N]": the annual customer and
// supplier lists of a year of N VAT lines (extraction, totals, telematic file)
// through the services, against the same statements through each engine's C API.
int Allegati(const QStringList& argomenti);

// "art21 [sqlite|postgresql] [--rows N] [--turns N]": the telematic file of the
// 2011-2012 VAT communication for N record-2 rows through clsSpesometro, against
// the same selection through each engine's C API and the same bytes through QFile.
int Art21(const QStringList& argomenti);

// "datifatture [sqlite|postgresql] [--lines N] [--turns N] [--file [--customers N]]": a
// quarter's invoice data (25,000 VAT lines of a 300,000-line journal of 2018 by default)
// extracted through clsDatiFatture, against the same statements in one transaction
// through each engine's C API; with --file the DTE file of N customers (default 2,000)
// written and checked, against one joined query read raw
// and the same bytes written raw.
int DatiFatture(const QStringList& argomenti);

// "spesometro [sqlite|postgresql] [--registrations N] [--stampa] [--turns N]": quadro FA
// of the 2013 VAT communication (N registrations, default 100,000, of 5,000 counterparts): the aggregation, then
// every subject's totals and counts through clsSpesometro2013, against the same
// statements and one grouped statement per step through each engine's C API.
int Spesometro(const QStringList& argomenti);

// "vatcommfile [sqlite|postgresql] [--docs N] [--tutti] [--turns N]": the telematic
// file of the 2013 VAT communication (N FE documents, N/2 FR, N/20 NE and NR; with
// --tutti all eleven quadri) written, checked and exported to CSV through
// clsSpesometro2013, against its selections (and the totals' rebuild) through each
// engine's C API, the same bytes written raw and the file's lines read raw.
int VatCommFile(const QStringList& argomenti);

// "posting [sqlite|postgresql] [--count N]": new journal registrations saved through
// the services, against the same statements through each engine's C API.
int Posting(const QStringList& argomenti);

// "balances [sqlite|postgresql] [--lines N]": every sub-account's balance at a date
// through the services over a journal of N lines (default 1,000,000), against one
// bare aggregate statement per sub-account through each engine's C API.
int Balances(const QStringList& argomenti);

// "doccheck [sqlite|postgresql] [--count N]": the duplicate-document check and the
// previous document's date over a 300,000-line journal, through the services
// against the bare indexed queries through each engine's C API.
int Doccheck(const QStringList& argomenti);

// "commgrid [sqlite|postgresql] [--operations N] [--turns N] [--allegati [--rows N]|
// --datifatture [--documents N]]": N operations (default 50,000) of the 2013 VAT
// communication into the operations grid (load, sections, colours) offscreen,
// against its query read raw; a telematic file of 2N documents into the file
// viewer, against the file read raw; with the peak memory. --allegati: N rows
// (default 100,000) into the annual lists' grid; --datifatture: N invoice-data
// documents (default 20,000) into their grid.
int CommGrid(const QStringList& argomenti);

// "listing [sqlite|postgresql] [--registrations N] [--turns N]": the journal listing's
// work table and text print over a journal of N registrations (default 60,000, 300,000 lines), against the bare selection with the same joins
// through each engine's C API.
int Listing(const QStringList& argomenti);
int BalanceSheet(const QStringList& argomenti);   // "balancesheet [sqlite|postgresql] [--lines N]": see bench_balancesheet.cpp

// "journalsave [sqlite|postgresql] [--count N]": ten-line VAT invoices saved through
// the journal-entry window's save path, against the same lines through each
// engine's C API.
int JournalSave(const QStringList& argomenti);
// "journalbook [sqlite|postgresql] [--lines N] [--turns N]": a final month of about a
// twelfth of a journal of N lines (default 300,000) through the journal book window's print path to PDF, against
// the month's bare line query.
int JournalBook(const QStringList& argomenti);

// "historyview [sqlite|postgresql] [--lines N] [--turns N]": N history lines (default 100,000) of an account into the history inquiry window, against the bare line query.
int HistoryView(const QStringList& argomenti);
int Ledgerview(const QStringList& argomenti);  // "ledgerview [sqlite|postgresql] [--lines N] [--turns N]": an N-line ledger (default 100,000) into a FlexGrid, against the bare line query
int Ledgercards(const QStringList& argomenti);  // "ledgercards [sqlite|postgresql] [--registrations N] [--saldo] [--turns N]": StampaTutti over the cards of N registrations (default 150,000), against the bare line query
// "yearchange [sqlite|postgresql] [--lines N]": the year change over a year of N
// lines (default 1,000,000), against the bare aggregate and line inserts through
// each engine's C API.
int YearChange(const QStringList& argomenti);
// "chartlisting [sqlite|postgresql] [--lines N]": the chart-of-accounts balance listing
// over the balances company, against one bare aggregate per sub-account.
int ChartListing(const QStringList& argomenti);
// "clifor [sqlite|postgresql] [--lines N]": the customer balance listing's work table
// and text print over 10,000 customers, against one bare aggregate per customer.
int CliFor(const QStringList& argomenti);
// "compaction [sqlite|postgresql] [--lines N]": a year's journal compacted with the
// history on through the service, against the bare copy, sums and delete through
// each engine's C API.
int Compaction(const QStringList& argomenti);
// "rebuild [sqlite|postgresql] [--lines N]": the period balances rebuilt from a
// 1,000,000-line journal through the service, against one bare aggregate per balance
// table through each engine's C API.
int Rebuild(const QStringList& argomenti);
// "registri [sqlite|postgresql] [--registrations N] [--rounds N]": a month's VAT register
// work tables (sales and purchases, body and totals) of a year of N invoices (default 99,999) through clsRegistriIva, against the bare selections.
int Registri(const QStringList& argomenti);
// "riprotocollazione [sqlite|postgresql] [--registrations N] [--rounds N]": a year's N
// purchase protocols (default 15,000) of one register renumbered through clsRegistriIva, against the bare numbering and updates.
int Riprotocollazione(const QStringList& argomenti);
// "vatsim [sqlite|postgresql] [--registrations N] [--rounds N]": the annual trial VAT
// settlement of the registri company (N invoices, default 99,999) through the services, against the bare selections of its registers.
int VatSim(const QStringList& argomenti);

// "bulkdelete [sqlite|postgresql] [--lines N]": the journal-book and VAT-register
// flags set and cleared and the year's journal deleted with its balances reversed,
// as the bulk-change window runs them, against the bare statements.
int BulkDelete(const QStringList& argomenti);
// "alignment [--lines N]": the realignment of a file company of N journal lines to the
// program's prototype, its time and peak memory beside the engine's VACUUM INTO.
int Alignment(const QStringList& argomenti);
// "companycopy [--lines N] [--rounds N]": the internal copy and restore of a file company
// of N journal lines and 10,000 customers, against cp plus fsync of the same file.
int CompanyCopy(const QStringList& argomenti);
// "repair [--lines N]": the maintenance's own repair of a file company of the program's
// definitions and indexes (N journal lines, 10,000 customers) with a journal leaf zeroed,
// against the engine's VACUUM INTO of the same file undamaged; time and peak memory
// of each side, each in a process of its own.
int Repair(const QStringList& argomenti);
// "companylist [--count N]": the company window's list over N file companies, one in
// three with a password, against the same opens and checks through the C APIs.
int CompanyList(const QStringList& argomenti);
// "billposting [sqlite|postgresql] [--bills N]": a month of bank receipts (default
// 10,000, in effect lists of 50) posted in portfolio mode through ElaboraEffetti,
// against the same statements through each engine's C API, one transaction per entry.
int BillPosting(const QStringList& argomenti);
// "bankfile [sqlite|postgresql] [--transfers N]": a transfer list of N transfers
// (default 5,000) written as CBI and as SEPA, against the data-set query read raw
// and the same bytes written raw.
int BankFile(const QStringList& argomenti);
// "invoiceposting [sqlite|postgresql] [--invoices N]": a year of sales invoices (default
// 5,000 of 10 lines, three due dates each) posted through ElaboraFatture, against the
// same statements through each engine's C API, one transaction per document.
int InvoicePosting(const QStringList& argomenti);
// "receipts [sqlite|postgresql] [--days N]": a year of retail takings (default 365 days
// of 200 lines) posted through ElaboraScontrini, against the same statements through
// each engine's C API, one transaction per day.
int Receipts(const QStringList& argomenti);

// "einvoice [sqlite|postgresql] [--count N]": ordinary FatturaPA purchase invoices
// imported into the journal with their due dates, against each file parsed once
// with libxml2 and the same statements through each engine's C API.
int Einvoice(const QStringList& argomenti);
// "einvoicebrowse [--files N] [--turns T]": a folder of N received invoices (one in five
// signed) listed by the invoice browser into its grid, against the folder listed, each
// plain file parsed once with libxml2 and each signed one unwrapped with OpenSSL's CMS.
int EinvoiceBrowse(const QStringList& argomenti);

// "statement [sqlite|postgresql] [--documents N]": a customer's statement of account
// of N documents through the service and the grid, against one ordered join read raw
// and the same rows inserted raw.
int Statement(const QStringList& argomenti);
// "openitems [sqlite|postgresql] [--duedates N] [--turns N]": the open items of N due dates
// (default 36,000) listed into the settlement window, for all customers and for one, against the bare selection read raw.
int OpenItems(const QStringList& argomenti);

// "deprun [sqlite|postgresql] [--assets N]": the 2024 depreciation run over N fixed
// assets (default 5,000; about 30,000 movement rows) through the service, against one
// grouped balance query and the same rows inserted through each engine's C API.
int Deprun(const QStringList& argomenti);
// "assetbook [sqlite|postgresql] [--assets N]": the fixed-assets book data of 2024
// for the deprun company, against one grouped pass over its movements plus the same
// work-table rows inserted through each engine's C API.
int Assetbook(const QStringList& argomenti);

// "transferexport [sqlite|postgresql] [--turns N]": the 300,000-line journal and the
// 10,000 customers written as archive transfer records, against the bare ordered
// queries writing the same bytes.
int TransferExport(const QStringList& argomenti);
// "transferimport [sqlite|postgresql] [--turns N] [--count N] [--customers]": those files imported (60,000
// registrations, one transaction each; the customers over themselves), against the
// posting workload's raw inserts and balance upserts and one bare update per customer.
int TransferImport(const QStringList& argomenti);

} // namespace ravo::bench
