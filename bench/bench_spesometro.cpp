// ravo-bench spesometro [sqlite|postgresql] [--registrations N] [--stampa] [--turns N]:
// quadro FA of the 2013 VAT communication for a year of N registrations (default
// 100,000; two operations each, at two VAT rates, one in ten a credit note, one in twenty with VAT not shown) of 5,000
// counterparts (3,000 customers and 1,000 suppliers with a VAT number, 1,000
// customers with a tax code only): the aggregation through clsSpesometro2013, then
// for every VAT number and tax code its totals and both counts, as the file writer
// walks them; against the same aggregation statements in one transaction and one
// grouped statement per step giving the same totals and counts, sent straight to
// each engine's C API. One line per kind ending in "ratio X.XX".
//
// --stampa: the whole draft of that year, every section asked for, through
// MakeStampaBrogliaccioSpesometro; against the same aggregation, every section's
// selection read raw (quadro FA's subjects by the two grouped statements) and the
// draft's bytes written with QFile.
#include "BenchComune.h"
#include "Workloads.h"
#include "db/Recordset.h"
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

// Measures the 2013 VAT communication on a generated year, comparing clsSpesometro2013 with the
// same aggregation sent through the raw handle. Operazioni fills the operations table; Misura then
// walks the totals and counts of each subject, while MisuraStampa writes the whole draft. In both,
// the services run once before the alternating turns, because the raw side needs their result: the
// counts to compare with, or the bytes to write. The services also find their connection in
// modRavoServer::cnGlobale, which is set before the work and released after it.
constexpr int kControparti = 5000;

// Builds two operations per registration and gives existing customers and suppliers the VAT
// numbers and tax codes that they are grouped by. It updates those records and does not insert
// them, so they must already be there.
void Operazioni(const db::ConnectionPtr& cn, int registrazioni) {
    const GiornaleSintetico g = Sintetico(cn, 2 * registrazioni);
    const bool pg = g.pg;
    // Writes a number as text with leading zeros: "i / 2" with 5 digits gives 00042 for i = 84.
    // The value must fit the width, since lpad cuts longer ones and printf does not. The SQLite
    // form contains %0 and digits, which QString::arg would read as a place marker; insert the
    // result with one arg call holding all values, not with chained calls.
    const auto testo = [pg](const QString& e, int cifre) {
        const QString n = QString::number(cifre);
        return pg ? "lpad((" + e + ")::text, " + n + ", '0')" : "printf('%0" + n + "d', " + e + ")";
    };
    // Turns a code stored as text into a number, so 000123 compares as 123. PostgreSQL goes
    // through text first, which works whether the column is text or numeric.
    const auto numero = [pg](const char* colonna) {
        return pg ? QStringLiteral("[%1]::text::int").arg(QLatin1String(colonna))
                  : QStringLiteral("CAST([%1] AS INTEGER)").arg(QLatin1String(colonna));
    };
    cn->BeginTrans();
    // Customers 1-3,000 and suppliers 1-1,000 with a VAT number, customers
    // 4,001-5,000 with a tax code only.
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [Partita Iva] = CASE WHEN %1 <= 3000 THEN %2 ELSE '' END, "
                               "[Codice Fiscale] = CASE WHEN %1 <= 3000 THEN %2 ELSE 'CF' || %3 END")
                    .arg(numero("Codice Cliente"), testo(numero("Codice Cliente"), 11),
                         testo(numero("Codice Cliente"), 14)));
    // The 50,000 added keeps suppliers clear of the customers' numbers: supplier 1 gets
    // 00000050001. Shared numbers would merge a customer and a supplier into one subject and lower
    // the subject count.
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = %1, [Codice Fiscale] = %1")
                    .arg(testo(numero("Codice Cliente") + " + 50000", 11)));
    // The insert below numbers its rows from 1, so earlier rows would clash with the new IDs or
    // add to the totals.
    cn->Execute(QStringLiteral("DELETE FROM [Spesometro2013Riepilogato]"));
    // Operation i of registration r = i / 2, counterpart c = r % 5,000.
    const QString c = QStringLiteral("((i / 2) % %1)").arg(kControparti);
    // Of the 5,000 values of c, 0-2999 become customers 1-3000, 3000-3999 suppliers 1-1000 and
    // 4000-4999 customers 4001-5000. So c = 3000 is supplier 000001, by c - 2999, and c = 4000 is
    // customer 004001, by c + 1.
    const QString fornitore = QStringLiteral("(%1 >= 3000 AND %1 < 4000)").arg(c);
    // Amounts from 1.00 to 1000.99: i = 1 gives 137 / 100.0 = 1.37. The decimal divisor avoids
    // integer division, and the outer brackets let the insert put a minus sign in front of the
    // whole expression.
    const QString imponibile = QStringLiteral("(((i * 37) % 100000 + 100) / 100.0)");
    // Registrations ending in 9 are credit notes, with both amounts negative: i = 18 gives -7.66
    // and a tax of -1.69. Those with remainder 3 modulo 20 have tax 0 and the matching flag. No
    // registration is in both groups. Amounts and flags repeat the same conditions, so a change to
    // one must be made in the other too.
    cn->Execute(QStringLiteral(
                    "INSERT INTO [Spesometro2013Riepilogato] ([ID], [Tipo], [Anno], [Periodo], [IndicatoreCliFor], "
                    "[CodiceCliFor], [NumeroRegistrazione], [DataRegistrazione], [DataDocumento], [NumeroDocumento], "
                    "[Imponibile], [Imposta], [AreaNazione], [IndSoggettoSpesometro], [FlagNotaVariazione], "
                    "[FlagIVANonEsposta], [FlagOperazTurismo]) "
                    "SELECT i + 1, 0, 2013, '1', CASE WHEN %1 THEN 'F' ELSE 'C' END, "
                    "CASE WHEN %1 THEN %2 ELSE %3 END, %4, %5, %5, i / 2, "
                    "CASE WHEN (i / 2) % 10 = 9 THEN -%6 ELSE %6 END, "
                    "CASE WHEN (i / 2) % 20 = 3 THEN 0 WHEN (i / 2) % 10 = 9 THEN -round(%6 * 0.22, 2) "
                    "ELSE round(%6 * 0.22, 2) END, "
                    "0, 0, CASE WHEN (i / 2) % 10 = 9 THEN 1 ELSE 0 END, CASE WHEN (i / 2) % 20 = 3 THEN 1 ELSE 0 END, 0 "
                    "FROM %7")
                    .arg(fornitore, testo(c + " - 2999", 6), testo(c + " + 1", 6), testo("i / 2", 5),
                         g.data(QStringLiteral("2013-01-01"), 365), imponibile, g.serie));
    // Committed here because the VACUUM that follows cannot run in an open transaction; its
    // ANALYZE gives the planner statistics on the new rows.
    cn->CommitTrans();
    if (pg)
        for (const char* t : {"Spesometro2013Riepilogato", "Anagrafica Clienti", "Anagrafica Fornitori"})
            cn->Execute(QStringLiteral("VACUUM ANALYZE [%1]").arg(QLatin1String(t)));
}

// The year's FA (and SA) aggregation in one transaction, then every FA subject's
// totals and both counts in one grouped statement each, through the C API.
void AggregazioneGrezza(Grezzo& grezzo, bool soloFA, long& totali, long& conteggi) {
    // Year, first identifier, and the identifier at which to stop. The half-open range from FA to
    // FB takes in whatever starts with FA. The deletes, the totals and both readings below share
    // these three values.
    const std::vector<Valore> quadro = {Valore(qint64(2013)), Valore(QByteArray("FA")), Valore(QByteArray("FB"))};
    const std::vector<Valore> quadroSA = {Valore(qint64(2013)), Valore(QByteArray("SA")), Valore(QByteArray("SB"))};
    grezzo.Esegui("BEGIN");
    // Both tables still hold the rows of the previous turn, from either side. Without the deletes
    // the appends would pile up and the totals grow with each turn.
    grezzo.Comando(spesometro_sql::CancellaQuadro("Spesometro2013Preaggregazione"), quadro);
    grezzo.Comando(spesometro_sql::CancellaQuadro("Spesometro2013Totali"), quadro);
    // The ten appends come before SommaTotali, which runs over the same year and range.
    for (int i = 0; i < 10; ++i) grezzo.Comando(spesometro_sql::AppendiFA(i), {Valore(qint64(2013))});
    grezzo.Comando(spesometro_sql::SommaTotali(), quadro);
    // Quadro SA is needed for the draft alone; Misura asks for FA only, as its services side does.
    if (!soloFA) {
        grezzo.Comando(spesometro_sql::CancellaQuadro("Spesometro2013Totali"), quadroSA);
        grezzo.Comando(spesometro_sql::AppendiSA(), {Valore(qint64(2013))});
    }
    grezzo.Esegui("COMMIT");
    // Scorri's result serves as the number of total rows. The key is the VAT number or, where that
    // is blank, the tax code; rows with neither are left out, since the services walk just these
    // two lists.
    totali = grezzo.Scorri(
        QStringLiteral("SELECT CASE WHEN trim([PartitaIVA]) <> '' THEN [PartitaIVA] ELSE [CodiceFiscale] END, "
                       "[Identificativo], [Valore] FROM [Spesometro2013Totali] WHERE [Anno] = ? "
                       "AND [Identificativo] >= ? AND [Identificativo] < ? AND (trim([PartitaIVA]) <> '' OR "
                       "trim([CodiceFiscale]) <> '') ORDER BY 1, 2"),
        quadro);
    conteggi = 0;
    // Counts registrations and not operations: the two operations of one registration count once.
    // The rows split by customer and supplier, the counterpart of the active and passive counts
    // asked of the services, and the third column is summed over them.
    grezzo.Scorri(QStringLiteral("SELECT CASE WHEN trim([PartitaIVA]) <> '' THEN [PartitaIVA] ELSE "
                                 "[CodiceFiscale] END, [IndicatoreCliFor], count(DISTINCT [NumeroRegistrazione]) "
                                 "FROM [Spesometro2013Preaggregazione] WHERE [Anno] = ? AND [Identificativo] >= ? "
                                 "AND [Identificativo] < ? AND (trim([PartitaIVA]) <> '' OR "
                                 "trim([CodiceFiscale]) <> '') GROUP BY 1, 2"),
                  quadro, [&](const std::vector<QByteArray>& r) { conteggi += r[2].toLong(); });
}

// Times the FA aggregation and the walk over its subjects for one kind, then prints one line.
// Nothing is printed if the company cannot be opened.
void Misura(db::Kind kind, int registrazioni, int turni) {
    Azienda az;
    if (!ApriAzienda(kind, QStringLiteral("bench_spesometro"),
                     QStringLiteral("RavoBenchSpesometro%1-2").arg(registrazioni),
                     [registrazioni](const db::ConnectionPtr& cn) { Operazioni(cn, registrazioni); }, az))
        return;
    modRavoServer::cnGlobale = az.cn;
    clsSpesometro2013 s;
    s.cn = az.cn;
    auto grezzo = az.grezzo();
    long totaliServizio = 0, conteggiServizio = 0, soggetti = 0;

    const auto servizi = [&] {
        return Secondi([&] {
            // Reset on every run, because InTurni calls this several times and the raw side
            // compares its own counts with the latest run.
            totaliServizio = conteggiServizio = soggetti = 0;
            s.AggregaAnno(Variant(2013), true, false);
            db::Recordset elenco, totali;
            // First the subjects with a VAT number, then those with a tax code only. A list that
            // cannot be had skips its pass; the comparison on the raw side would then show the
            // missing totals.
            for (const bool perPartita : {true, false}) {
                if (perPartita ? !s.GetElencoPartiteIVAAggregate(elenco, Variant(2013), Variant("FA"))
                               : !s.GetElencoCodiciFiscaliAggregati(elenco, Variant(2013), Variant("FA")))
                    continue;
                for (; !elenco.Eof(); elenco.MoveNext()) {
                    ++soggetti;
                    const Variant chiave = elenco.Fields(0).Value();
                    if (perPartita) {
                        // One call for active and one for passive operations per subject, so the
                        // statements grow with the subjects, where the raw side uses one grouped
                        // statement for them all.
                        conteggiServizio += s.GetNumeroOperazioniAttiveAggregateByPartitaIVA(2013, chiave, "FA") +
                                            s.GetNumeroOperazioniPassiveAggregateByPartitaIVA(2013, chiave, "FA");
                        s.LocalizzaRecordQuadroAggregatoByPartitaIVA(totali, 2013, chiave, "FA");
                    } else {
                        conteggiServizio += s.GetNumeroOperazioniAttiveAggregateByCodiceFiscale(2013, chiave, "FA") +
                                            s.GetNumeroOperazioniPassiveAggregateByCodiceFiscale(2013, chiave, "FA");
                        s.LocalizzaRecordQuadroAggregatoByCodiceFiscale(totali, 2013, chiave, "FA");
                    }
                    // The value is read and dropped, so that fetching it is part of the measured
                    // time.
                    for (; !totali.Eof(); totali.MoveNext()) {
                        (void)totali.Fields(2).Value();
                        ++totaliServizio;
                    }
                }
            }
        });
    };
    const auto raw = [&] {
        return Secondi([&] {
            long totali = 0, conteggi = 0;
            AggregazioneGrezza(*grezzo, true, totali, conteggi);
            // Equal totals and counts show that both sides did the same work; otherwise the ratio
            // is not reported.
            if (totali != totaliServizio || conteggi != conteggiServizio)
                Fallisci(QStringLiteral("raw totals %1 counts %2, services %3 and %4")
                             .arg(totali)
                             .arg(conteggi)
                             .arg(totaliServizio)
                             .arg(conteggiServizio));
        });
    };
    // An untimed first run: it fills the counts that the raw side checks itself against, whichever
    // side InTurni starts with.
    servizi();
    const Mediane m = InTurni(turni, servizi, raw);
    std::printf("%-10s %-11s %7d registrations %5ld subjects %6ld totals %7ld counted  services %7.3f s  raw %7.3f s  "
                "ratio %.2f\n",
                az.kind, "spesometro", registrazioni, soggetti, totaliServizio, conteggiServizio, m.servizio, m.raw,
                m.ratio);
    std::fflush(stdout);
    // Drops the global reference, so that the connection is not held beyond this measurement or
    // passed on to the next kind.
    modRavoServer::cnGlobale.reset();
}

// Stands in for the company's record with fixed values, so the draft depends on no stored data.
// The address goes both into b to e and into f to i, the number into j and k; true reports that
// the data was found.
struct DatiAzienda : FonteDatiFiscali {
    bool GetDatiFiscaliAzienda(Variant& a, Variant& b, Variant& c, Variant& d, Variant& e, Variant& f, Variant& g,
                               Variant& h, Variant& i, Variant& j, Variant& k) override {
        a = Variant("Ditta Prova S.r.l.");
        b = f = Variant("Via Roma 1");
        c = g = Variant("20121");
        d = h = Variant("Milano");
        e = i = Variant("MI");
        j = k = Variant("01234567890");
        return true;
    }
};

// The draft of the year with every section, through the services and raw.
void MisuraStampa(db::Kind kind, int registrazioni, int turni) {
    Azienda az;
    // Same data set names and same filling as in Misura, so both modes measure the same year.
    if (!ApriAzienda(kind, QStringLiteral("bench_spesometro"),
                     QStringLiteral("RavoBenchSpesometro%1-2").arg(registrazioni),
                     [registrazioni](const db::ConnectionPtr& cn) { Operazioni(cn, registrazioni); }, az))
        return;
    modRavoServer::cnGlobale = az.cn;
    // Holds both output files and removes them when the function ends. RAVO_HOME points here in
    // the meantime.
    QTemporaryDir home;
    qputenv("RAVO_HOME", home.path().toUtf8());
    const QString file = home.filePath(QStringLiteral("brogliaccio.txt"));
    const QString fileRaw = home.filePath(QStringLiteral("brogliaccio-raw.txt"));
    clsSpesometro2013 s;
    s.cn = az.cn;
    DatiAzienda azienda;
    auto grezzo = az.grezzo();
    const auto servizi = [&] {
        return Secondi([&] {
            const Variant si(1);
            if (!s.MakeStampaBrogliaccioSpesometro(azienda, 105, "Studio Prova", "09876543210", file, 2013, 0, "", 0,
                                                   si, si, si, si, si, si, si, si, si, si, si))
                Fallisci(QStringLiteral("no draft"));
        });
    };
    QByteArray bytes;
    long righe = 0;
    const auto raw = [&] {
        // Loads the services' draft once, before the clock starts, so reading it is not charged to
        // the raw side. The file must exist by then.
        if (bytes.isEmpty()) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) Fallisci(QStringLiteral("no draft from the services"));
            bytes = f.readAll();
        }
        return Secondi([&] {
            long totali = 0, conteggi = 0;
            // With false the SA totals are rebuilt as well, because the draft includes that
            // section.
            AggregazioneGrezza(*grezzo, false, totali, conteggi);
            const Valore anno(qint64(2013));
            // Starts the sum afresh on each turn with the FA total rows already read by the
            // aggregation; the sections below add theirs.
            righe = totali;
            righe += grezzo->Scorri(spesometro_sql::Aggregato(QString()),
                                    {anno, Valore(QByteArray("FA")), Valore(QByteArray("FB"))});
            righe += grezzo->Scorri(spesometro_sql::ElencoCodiciFiscali(),
                                    {anno, Valore(QByteArray("SA")), Valore(QByteArray("SB"))});
            righe += grezzo->Scorri(spesometro_sql::QuadroBL(QStringLiteral("003")), {anno});
            righe += grezzo->Scorri(spesometro_sql::QuadroBL(QStringLiteral("004")), {anno});
            for (const char* q : {"FE", "FR", "NE", "NR"})
                righe += grezzo->Scorri(spesometro_sql::Quadro(QString::fromLatin1(q)), {anno});
            righe += grezzo->Scorri(spesometro_sql::QuadroDF(), {anno});
            for (const char* q : {"FN", "TU"}) righe += grezzo->Scorri(spesometro_sql::Quadro(QString::fromLatin1(q)), {anno});
            // Takes a leading 0 before the year, unlike the other selections here, so the order of
            // the two values matters.
            righe += grezzo->Scorri(spesometro_sql::QuadroSE(false, false), {Valore(qint64(0)), anno});
            // Writes the finished bytes, so the raw time includes the cost of the file but not
            // that of composing the text.
            SalvaGrezzo(fileRaw, bytes);
        });
    };
    servizi();  // the raw side writes the services' bytes
    const Mediane m = InTurni(turni, servizi, raw);
    std::printf("%-10s %-18s %7d registrations %8ld rows read raw %6lld KB  services %7.3f s  raw %7.3f s  "
                "ratio %.2f\n",
                az.kind, "spesometro-stampa", registrazioni, righe, qint64(bytes.size() / 1024), m.servizio, m.raw,
                m.ratio);
    std::fflush(stdout);
    // The folder is deleted on return, so the variable must not go on pointing to it; the next
    // kind sets its own.
    qunsetenv("RAVO_HOME");
    modRavoServer::cnGlobale.reset();
}

} // namespace

// Returns 2 when the arguments cannot be read, otherwise the result of EseguiMisure. Registrations
// are counted from 0, so the upper limit of 100,000 ends at 99999 and still fits five digits.
int ravo::bench::Spesometro(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "spesometro [sqlite|postgresql] [--registrations N] [--stampa] [--turns N]",
                        {QStringLiteral("--registrations"), QStringLiteral("--turns")}, {QStringLiteral("--stampa")}, a))
        return 2;
    // Registration numbers have five digits.
    const int registrazioni = std::clamp(a.numero(QStringLiteral("--registrations"), 100000), 1000, 100000);
    const bool stampa = a.soli.contains(QStringLiteral("--stampa"));
    // The draft defaults to 3 turns and the aggregation to 5. At least one turn is needed for a
    // median.
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), stampa ? 3 : 5), 1, 20);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) stampa ? MisuraStampa(k, registrazioni, turni) : Misura(k, registrazioni, turni);
    });
}
