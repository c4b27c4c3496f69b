// ravo-bench vatcommfile [sqlite|postgresql] [--docs N] [--tutti] [--turns N]: the
// telematic file of the 2013 VAT communication for a year of N documents of quadro
// FE (default 100,000), N/2 of FR, N/20 of NE and of NR, written, checked and
// exported to CSV through clsSpesometro2013; with --tutti every quadro, FA over
// 5,000 counterparts (4,000 customers, 1,000 suppliers), SA over 5,000 customers
// with two operations without invoice each (the same 10,000 operations are DF's),
// 2,000 operations of non-residents each in FN, SE and TU (BL: their 2,000
// counterparts). Against: the writer's selections read raw through each engine's
// C API (with --tutti the totals' rebuild statements in one transaction and one
// grouped statement each for the totals and counts of FA and SA), the same bytes
// written raw and the file's lines read raw once for the check and once for the
// CSV, then the CSV's bytes written raw. One line per kind with documents/s and "ratio X.XX".
#include "BenchComune.h"
#include "Workloads.h"
#include "runtime/VbRuntime.h"
#include "vatcomm/Spesometro2013Sql.h"
#include "vatcomm/clsSpesometro2013.h"
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// Goes into the rows, the writer's parameters and the raw arguments alike. The date series in Anno
// start from a literal 2013-01-01, so another year means changing those literals too.
constexpr int kAnno = 2013;

// One batch of synthetic documents, turned by Anno into a single INSERT ... SELECT. The two
// QString members are SQL expressions over the series counter i, not values.
struct Gruppo {
    int quanti;
    const char* ind;
    QString codice;        // of i
    // Must agree with the [Tipo soggetto allegati] that Anno gives the same code in the registry:
    // 0 for residents, 2 or 3 for non-residents.
    QString soggetto;      // of the code's number n
    int area;
    // nota makes both amounts negative besides setting its flag; turismo sets a flag only.
    bool nota, turismo;
};

// Fills the company's database with the year to be declared. The registries are only updated, so
// customers and suppliers must already be there; the two tables of operations are emptied and
// refilled. It all happens in one transaction, with the PostgreSQL maintenance after it.
void Anno(const db::ConnectionPtr& cn, int documenti, bool tutti) {
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    // Builds the SQL that pads a number with zeros to text: testo("1 + i % 4000", 6) gives
    // '000001' for i = 0. The SQLite form holds a percent sign followed by digits ('%010d' begins
    // like placeholder 1), so its result must go into a statement through a single arg call, never
    // a chain of them.
    const auto testo = [pg](const QString& e, int cifre) {
        const QString n = QString::number(cifre);
        return pg ? "lpad((" + e + ")::text, " + n + ", '0')" : "printf('%0" + n + "d', " + e + ")";
    };
    // The code as a number, for the range tests and the parity. The suppliers' update below uses
    // it as well, their key column having the same name.
    const QString n = pg ? QStringLiteral("[Codice Cliente]::text::int") : QStringLiteral("CAST([Codice Cliente] AS INTEGER)");
    cn->BeginTrans();
    // Deleted first so that filling the same database again does not insert the country twice. Its
    // area, 2, is the one the non-resident groups carry below.
    cn->Execute(QStringLiteral("DELETE FROM [Nazioni] WHERE [Codice Nazione] = 'ZX'"));
    cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Area Nazione], "
                               "[Codice UIC]) VALUES ('ZX', 'Stato estero', 2, '069')"));
    // Customers 1-3,000 with a VAT number, 3,001-5,000 with a tax code only (a numeric
    // one with its check digit: every file checks a subject's code),
    // 6,001-7,000 non-residents (even: entities, odd: natural persons).
    const QString estero = QStringLiteral("%1 BETWEEN 6001 AND 7000").arg(n);
    // Customer 6002 becomes 'EX6002' with subject 2, 6003 becomes 'EX6003' with subject 3;
    // customers 5,001-6,000 and those above 7,000 are left with neither number. The 70,000 added
    // to the tax codes keeps them apart from the VAT numbers of customers (from 1 to 3,000) and
    // suppliers (from 50,001), so no two counterparts share a code.
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [Partita Iva] = CASE WHEN %1 <= 3000 THEN %2 "
                               "WHEN %3 THEN 'EX' || %1 ELSE '' END, "
                               "[Codice Fiscale] = CASE WHEN %1 <= 3000 THEN %2 WHEN %1 <= 5000 THEN %4 ELSE '' END, "
                               "[Tipo soggetto allegati] = CASE WHEN %3 THEN 2 + %1 % 2 ELSE 0 END, "
                               "[Codice Nazione] = CASE WHEN %3 THEN 'ZX' ELSE 'IT' END, "
                               "[Nazione Domicilio] = CASE WHEN %3 THEN 'ZX' ELSE NULL END, "
                               "[Cognome] = 'Cognome', [Nome] = 'Nome', [Località] = 'Città estera di prova', "
                               "[Indirizzo] = 'Strada estera ' || %1")
                    .arg(n, SqlPartitaIva(testo(n, 10)), estero, SqlPartitaIva(testo(n + " + 70000", 10))));
    // Non-resident suppliers are all subject 2, whatever their parity: the supplier group of
    // non-residents below relies on that constant.
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = CASE WHEN %1 <= 1000 THEN %2 "
                               "WHEN %3 THEN 'EX' || %1 ELSE '' END, [Codice Fiscale] = '', "
                               "[Tipo soggetto allegati] = CASE WHEN %3 THEN 2 ELSE 0 END, "
                               "[Codice Nazione] = CASE WHEN %3 THEN 'ZX' ELSE 'IT' END, "
                               "[Località] = 'Città estera', [Indirizzo] = 'Strada estera ' || %1")
                    .arg(n, SqlPartitaIva(testo(n + " + 50000", 10)), estero));
    // The IDs start again from 1 below, so rows of an earlier fill would repeat them.
    cn->Execute(QStringLiteral("DELETE FROM [Spesometro2013Riepilogato]"));
    cn->Execute(QStringLiteral("DELETE FROM [Spesometro2013NoFattura]"));
    // Integer divisions: 100 documents give groups of 100, 50, 5 and 5. The codes stay within the
    // residents that have a VAT number or tax code: customers 1-4,000 and suppliers 1-1,000.
    std::vector<Gruppo> gruppi = {
        {documenti, "C", QStringLiteral("1 + i % 4000"), QStringLiteral("0"), 0, false, false},
        {documenti / 2, "F", QStringLiteral("1 + i % 1000"), QStringLiteral("0"), 0, false, false},
        {documenti / 20, "C", QStringLiteral("1 + i % 4000"), QStringLiteral("0"), 0, true, false},
        {documenti / 20, "F", QStringLiteral("1 + i % 1000"), QStringLiteral("0"), 0, true, false}};
    if (tutti) {
        // Each non-resident gets two rows. The subject repeats the parity rule of the registry
        // update: i = 0 is customer 6001, subject 3; i = 1 is 6002, subject 2.
        gruppi.push_back({2000, "C", QStringLiteral("6001 + i % 1000"), QStringLiteral("2 + (6001 + i % 1000) % 2"), 2,
                          false, false});
        gruppi.push_back({2000, "F", QStringLiteral("6001 + i % 1000"), QStringLiteral("2"), 2, false, false});
        // Tourism: natural persons only.
        gruppi.push_back({2000, "C", QStringLiteral("6001 + 2 * (i % 500)"), QStringLiteral("3"), 2, false, true});
    }
    // First ID of the next group: it moves on by the size of each group inserted, so the groups'
    // IDs do not overlap.
    qint64 base = 1;
    for (const Gruppo& g : gruppi) {
        if (g.quanti <= 0) continue;
        const GiornaleSintetico s = Sintetico(cn, g.quanti);
        // Runs from 1.00 to 1,000.99: i = 0 gives 1.00, i = 1 gives 1.37. Dividing by 100.0 keeps
        // the cents that an integer division would drop, and the outer parentheses let a credit
        // note put a minus in front.
        const QString imponibile = QStringLiteral("(((i * 37) % 100000 + 100) / 100.0)");
        // Registration and document share one date. The registration number is i % 100000 on five
        // digits, so within a group it repeats beyond 100,000 documents. One row in twenty (i = 3,
        // 23, 43...) has the flag of VAT not shown.
        cn->Execute(QStringLiteral(
                        "INSERT INTO [Spesometro2013Riepilogato] ([ID], [Tipo], [Anno], [Periodo], [IndicatoreCliFor], "
                        "[CodiceCliFor], [NumeroRegistrazione], [DataRegistrazione], [DataDocumento], [NumeroDocumento], "
                        "[SerieDocumento], [NumeroDiProtocollo], [Imponibile], [Imposta], [AreaNazione], "
                        "[IndSoggettoSpesometro], [FlagNotaVariazione], [FlagIVANonEsposta], [FlagOperazTurismo], "
                        "[FlagBlackList], [FlagSanMarino], [FlagDocRiepilogativo], [FlagAutofattura], "
                        "[FlagReverseCharge], [IndTipoNoleggio], [IndTipoOperazBlackList]) "
                        "SELECT %1 + i, 0, %2, '1', '%3', %4, %5, %6, %6, i + 1, 'A', i + 1, %7, %8, %9, %10, %11, "
                        "CASE WHEN i % 20 = 3 THEN 1 ELSE 0 END, %12, 0, 0, 0, 0, 0, 0, 0 FROM %13")
                        // One call: a text put in must not be read again for placeholders.
                        .arg(QString::number(base), QString::number(kAnno), QLatin1String(g.ind), testo(g.codice, 6),
                             testo(QStringLiteral("i % 100000"), 5), s.data(QStringLiteral("2013-01-01"), 365),
                             g.nota ? "-" + imponibile : imponibile,
                             "round(" + QString(g.nota ? "-" : "") + imponibile + " * 0.22, 2)",
                             QString::number(g.area), g.soggetto, g.nota ? QStringLiteral("1") : QStringLiteral("0"),
                             g.turismo ? QStringLiteral("1") : QStringLiteral("0"), s.serie));
        base += g.quanti;
    }
    if (tutti) {
        // Rows i and i + 5000 fall on the same customer, which makes two operations each. The
        // amounts run from 0.50 to 8,999.50, and the rental kind cycles from 0 to 6.
        const GiornaleSintetico s = Sintetico(cn, 10000);
        cn->Execute(QStringLiteral("INSERT INTO [Spesometro2013NoFattura] ([Anno], [IndicatoreCliFor], [CodiceCliFor], "
                                   "[RagioneSociale], [DataOperazione], [ImportoDocumento], [IndTipoNoleggio]) "
                                   "SELECT %1, 'C', %2, 'Cliente', %3, (i * 53) % 9000 + 0.5, i % 7 FROM %4")
                        .arg(QString::number(kAnno), testo(QStringLiteral("1 + i % 5000"), 6),
                             s.data(QStringLiteral("2013-01-01"), 365), s.serie));
    }
    // Must come before the VACUUM below, which PostgreSQL refuses inside a transaction.
    cn->CommitTrans();
    if (pg)
        for (const char* t : {"Spesometro2013Riepilogato", "Spesometro2013NoFattura", "Anagrafica Clienti",
                              "Anagrafica Fornitori", "Nazioni"})
            cn->Execute(QStringLiteral("VACUUM ANALYZE [%1]").arg(QLatin1String(t)));
}

// The parameters of one run, with the output files in the given folder. The count of warnings is
// not set here: the timed run zeroes it.
ParametriFileSpesometro Parametri(const QString& cartella, bool tutti) {
    ParametriFileSpesometro p;
    p.nomeFile = cartella + QStringLiteral("/SPE13001.txt");
    p.nomeFileSegnalazioni = cartella + QStringLiteral("/Segnalazioni.txt");
    p.indiceTipo = Variant(0);
    p.indiceTipologiaComunicazione = Variant(0);
    p.Protocollo_telematico_da_sostituire_o_annullare = Variant(QString());
    p.Protocollo_documento = Variant(QString());
    p.codiceFiscaleSoggettoObbligato = Variant(kPartitaIvaBench);
    p.indiceImpegnoTrasmettere = Variant(0);
    p.indiceFormato = Variant(1);
    // These switches must match what the raw side reads in Misura: a quadro on here without its
    // selection there, or the reverse, would make the ratio compare different work.
    for (Variant* q : {&p.quadroFA, &p.quadroSA, &p.quadroBL, &p.quadroDF, &p.quadroFN, &p.quadroSE, &p.quadroTU})
        *q = Variant(tutti ? 1 : 0);
    for (Variant* q : {&p.quadroFE, &p.quadroFR, &p.quadroNE, &p.quadroNR}) *q = Variant(1);
    p.partitaIVASRC = Variant(kPartitaIvaBench);
    p.denominazioneSRC = Variant(QStringLiteral("Ditta Prova S.r.l."));
    p.AnnoRiferimento = Variant(kAnno);
    p.PeriodoRiferimento = Variant(QString());
    p.codiceFiscaleSTC = Variant(QStringLiteral("RSSMRA70A01F205V"));
    p.codiceCaricaSTC = Variant(1);
    p.cognomeSTC = Variant(QStringLiteral("Rossi"));
    p.nomeSTC = Variant(QStringLiteral("Mario"));
    return p;
}

// Measures one engine: opens the company, lets the services write, check and export the file, then
// has the raw side do the same reading and writing with the bytes the services produced. If the
// company cannot be opened it returns without printing a line.
void Misura(db::Kind kind, int documenti, bool tutti, int turni) {
    Azienda az;
    if (!ApriAzienda(kind, QStringLiteral("bench_vatcommfile"),
                     QStringLiteral("RavoBenchVatcommfile%1-%2-3").arg(documenti).arg(tutti ? 1 : 0),
                     [&](const db::ConnectionPtr& cn) { Anno(cn, documenti, tutti); }, az))
        return;
    // Global to the program, so it is set for this engine before the services run and released at
    // the end of the function.
    modRavoServer::cnGlobale = az.cn;
    clsSpesometro2013 s;
    s.cn = az.cn;
    auto grezzo = az.grezzo();
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("Report.txt")), csv = dir.filePath(QStringLiteral("Campi.csv"));
    const QString fileRaw = dir.filePath(QStringLiteral("raw.txt"));
    ParametriFileSpesometro p = Parametri(dir.path(), tutti);

    // Taken from the last run alone, while the total printed beside them is a median: the three
    // need not add up to it.
    double scrittura = 0, verifica = 0, esportazione = 0;   // of the last run
    const auto servizi = [&] {
        return Secondi([&] {
            // The same p serves every turn, so the count starts again each time and the one
            // printed belongs to the last run.
            p.numeroSegnalazioni = 0;
            // The order matters: the check and the CSV both read the file written here.
            scrittura = Secondi([&] { s.MakeFileTelematicoSpesometro(p); });
            verifica = Secondi([&] { s.EseguiVerificheFileSpesometroGenerato(p.nomeFile, report); });
            esportazione = Secondi([&] {
                if (!s.MakeFileCSV(p.nomeFile, csv)) Fallisci(QStringLiteral("no CSV"));
            });
        });
    };
    // The selections the writer reads, with their arguments.
    const Valore anno{qint64(kAnno)};
    // Each statement goes with the values of its question marks, in their order: where there are
    // two, the 0 comes before the year.
    std::vector<std::pair<QString, std::vector<Valore>>> selezioni;
    // The subject-kind check of the warnings comes first.
    selezioni.push_back({spesometro_sql::SoggettoDiverso(QStringLiteral("r.[Tipo] = ? AND r.[Anno] = ?")),
                         {Valore(qint64(0)), anno}});
    for (const char* q : {"FE", "FR", "NE", "NR"}) selezioni.push_back({spesometro_sql::Quadro(QLatin1String(q)), {anno}});
    // FA and SA have no selection in this list: the raw side reads them from the totals it
    // rebuilds.
    if (tutti) {
        selezioni.push_back({spesometro_sql::QuadroBL(QStringLiteral("003")), {anno}});
        selezioni.push_back({spesometro_sql::QuadroBL(QStringLiteral("004")), {anno}});
        selezioni.push_back({spesometro_sql::QuadroDF(), {anno}});
        selezioni.push_back({spesometro_sql::Quadro(QStringLiteral("FN")), {anno}});
        selezioni.push_back({spesometro_sql::QuadroSE(false, false), {Valore(qint64(0)), anno}});
        selezioni.push_back({spesometro_sql::Quadro(QStringLiteral("TU")), {anno}});
    }
    QByteArray bytes, bytesCsv, bytesAltri;
    const QString csvRaw = dir.filePath(QStringLiteral("raw.csv")), altriRaw = dir.filePath(QStringLiteral("raw-altri.txt"));
    long letti = 0;
    const auto leggi = [](const QString& nome) {
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly)) Fallisci(QStringLiteral("no file %1 from the services").arg(nome));
        return f.readAll();
    };
    const auto raw = [&] {
        // Read once and outside the timing, so loading the services' files does not weigh on the
        // raw side. It needs a run of the services to have come first, which the warm-up call
        // ensures.
        if (bytes.isEmpty()) {
            bytes = leggi(p.nomeFile);
            bytesCsv = leggi(csv);
            // The warnings and the check report, small: one file of both.
            bytesAltri = leggi(p.nomeFileSegnalazioni) + leggi(report);
        }
        return Secondi([&] {
            letti = 0;
            if (tutti) {
                // Year, lower bound and excluded upper bound: from 'FA' up to but not including
                // 'FB' takes every identifier that begins with FA.
                const std::vector<Valore> fa = {anno, Valore(QByteArray("FA")), Valore(QByteArray("FB"))};
                const std::vector<Valore> sa = {anno, Valore(QByteArray("SA")), Valore(QByteArray("SB"))};
                grezzo->Esegui("BEGIN");
                // The previous turn's rows go first, or the appends would add to them. The sum
                // follows all ten appends because it works on what they leave; SA has no such
                // step, so only its totals are cleared.
                grezzo->Comando(spesometro_sql::CancellaQuadro("Spesometro2013Preaggregazione"), fa);
                grezzo->Comando(spesometro_sql::CancellaQuadro("Spesometro2013Totali"), fa);
                for (int i = 0; i < 10; ++i) grezzo->Comando(spesometro_sql::AppendiFA(i), {anno});
                grezzo->Comando(spesometro_sql::SommaTotali(), fa);
                grezzo->Comando(spesometro_sql::CancellaQuadro("Spesometro2013Totali"), sa);
                grezzo->Comando(spesometro_sql::AppendiSA(), {anno});
                grezzo->Esegui("COMMIT");
                for (const auto& q : {fa, sa}) {
                    letti += grezzo->Scorri(
                        QStringLiteral("SELECT CASE WHEN trim([PartitaIVA]) <> '' THEN [PartitaIVA] ELSE [CodiceFiscale] "
                                       "END, [Identificativo], [Valore] FROM [Spesometro2013Totali] WHERE [Anno] = ? "
                                       "AND [Identificativo] >= ? AND [Identificativo] < ? ORDER BY 1, 2"),
                        q);
                }
                // DISTINCT counts a registration once even when several rows of the preaggregation
                // carry it.
                letti += grezzo->Scorri(
                    QStringLiteral("SELECT CASE WHEN trim([PartitaIVA]) <> '' THEN [PartitaIVA] ELSE [CodiceFiscale] END, "
                                   "[IndicatoreCliFor], count(DISTINCT [NumeroRegistrazione]) FROM "
                                   "[Spesometro2013Preaggregazione] WHERE [Anno] = ? AND [Identificativo] >= ? "
                                   "AND [Identificativo] < ? GROUP BY 1, 2"),
                    fa);
                // Customers 1-5,000 all have a tax code, so this gives 5,000 groups of two
                // operations.
                letti += grezzo->Scorri(QStringLiteral("SELECT c.[Codice Fiscale], count(*) FROM [Spesometro2013NoFattura] n "
                                                       "INNER JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = "
                                                       "n.[CodiceCliFor] WHERE n.[Anno] = ? AND n.[IndicatoreCliFor] = 'C' "
                                                       "GROUP BY 1"),
                                        {anno});
            }
            for (const auto& [sql, valori] : selezioni) letti += grezzo->Scorri(sql, valori);
            ScriviGrezzo(bytesAltri, altriRaw);
            ScriviGrezzo(bytes, fileRaw);
            // The file's lines, read for the check and for the CSV.
            for (int volta = 0; volta < 2; ++volta) {
                QFile r(fileRaw);
                if (!r.open(QIODevice::ReadOnly)) Fallisci(QStringLiteral("raw read"));
                // Larger than a 1,900-byte record, so each readLine takes a whole line and the
                // count is one of records.
                char riga[4096];
                qint64 righe = 0;
                while (r.readLine(riga, sizeof riga) > 0) ++righe;
                // Every record takes 1,900 bytes with its line ending: 10 lines must make 19,000
                // bytes. A different product stops the run, since the raw side would not have read
                // the file the services wrote.
                if (righe * 1900 != bytes.size()) Fallisci(QStringLiteral("raw lines %1").arg(righe));
            }
            // The CSV's bytes, as many as the export writes.
            ScriviGrezzo(bytesCsv, csvRaw);
        });
    };

    servizi();  // warm-up, and the bytes the raw side writes
    const Mediane m = InTurni(turni, servizi, raw);
    // With 100,000 documents: 100,000 + 50,000 + 2 x 5,000 = 160,000, and --tutti adds 16,000. The
    // operations without invoice count once, though both SA and DF use them.
    qint64 documentiTotali = documenti + documenti / 2 + 2 * (documenti / 20) + (tutti ? 3 * 2000 + 10000 : 0);
    std::printf("%-10s %-11s %7lld documents %6lld records %5d warnings  services %7.3f s (%8.0f documents/s; "
                "file %.3f, check %.3f, CSV %.3f)  raw %7.3f s  ratio %.2f\n",
                az.kind, tutti ? "vatcommfile --tutti" : "vatcommfile", documentiTotali, qint64(bytes.size() / 1900),
                int(p.numeroSegnalazioni), m.servizio, m.servizio > 0 ? documentiTotali / m.servizio : 0.0, scrittura,
                verifica, esportazione, m.raw, m.ratio);
    std::fflush(stdout);
    (void)letti;
    // Drops the global reference before az goes out of scope, so the next engine does not start
    // with this connection.
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::VatCommFile(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "vatcommfile [sqlite|postgresql] [--docs N] [--tutti] [--turns N]",
                        {QStringLiteral("--docs"), QStringLiteral("--turns")}, {QStringLiteral("--tutti")}, a))
        return 2;
    // The lower bound keeps even the smallest groups, a twentieth of the documents, at 5 rows; a
    // value out of range is brought to the nearest bound, not refused.
    const int documenti = std::clamp(a.numero(QStringLiteral("--docs"), 100000), 100, 1000000);
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 3), 1, 20);
    const bool tutti = a.soli.contains(QStringLiteral("--tutti"));
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, documenti, tutti, turni);
    });
}
