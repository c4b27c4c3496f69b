// ravo-bench art21 [sqlite|postgresql] [--rows N] [--turns N]: the telematic file
// of the 2011-2012 VAT communication for a year of N record-2 rows (default
// 100,000, about 180 MB) of 2,500 resident customers, through clsSpesometro,
// against the same selection read through each engine's C API and the same bytes
// written with QFile. One line per kind ending in "ratio X.XX" (services/raw, the
// median of the turns), with the peak memory of the process.
#include "AziendaConFile.h"
#include "BenchComune.h"
#include "Workloads.h"
#include "runtime/VbRuntime.h"
#include "vatcomm2011/clsSpesometro.h"
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace ravo;
using namespace ravo::bench;

namespace {

// Used for the rows' dates, their [Anno] column, both selections and the file request, which must
// agree for the rows to be found.
constexpr int kAnno = 2011;
// At the default 100,000 rows each customer has 40 documents.
constexpr int kClientiArt21 = 2500;

// Linux gives ru_maxrss in KiB, hence the division by 1024. It is the highest value since the
// process started and never falls, so a later reading exceeds an earlier one only if memory passed
// the old peak.
double PiccoMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Row i: customer 1 + i % 2,500, document i + 1 of series "A", over the year.
void Righe(const db::ConnectionPtr& cn, int righe) {
    const GiornaleSintetico g = Sintetico(cn, righe);
    const bool pg = g.pg;
    const QString codice = pg ? QStringLiteral("lpad((1 + i % %1)::text, 6, '0')").arg(kClientiArt21)
                              : QStringLiteral("printf('%06d', 1 + i % %1)").arg(kClientiArt21);
    const QString data = g.data(QStringLiteral("2011-01-01"), 365);
    const QString serie = g.serie;
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Spesometro riepilogato]"));
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [Partita Iva] = %1, [Codice Nazione] = 'IT'")
                    .arg(SqlPartitaIva(QStringLiteral("'1000' || [Codice Cliente]"))));
    cn->Execute(QStringLiteral("UPDATE [Nazioni] SET [Area Nazione] = 0 WHERE [Codice Nazione] = 'IT'"));
    // The update above changes nothing when the country is absent, so it is inserted only then;
    // either way IT ends with area 0 and no duplicate.
    if (vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Nazioni] WHERE [Codice Nazione] = 'IT'"))) == 0)
        cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Area Nazione]) "
                                   "VALUES ('IT', 'Italia', 0)"));
    // The year fills %1 first; the three SQL fragments then go in together, so the percent signs
    // they carry are not taken for markers.
    cn->Execute(QStringLiteral(
        "INSERT INTO [Spesometro riepilogato] ([Anno], [DataRegistrazione], [IndSpesometro], [IndSoggettoSpesometro], "
        "[IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], [Imposta], [DataDocumento], "
        "[SerieDocumento], [NumeroDocumento], [ModalitaPagamento], [TipologiaOperazione], [TipologiaNV]) "
        "SELECT %1, %2, 1, 0, 'C', %3, 'Cliente', 3000 + (i * 37) % 100000 / 100.0, "
        "(3000 + (i * 37) % 100000 / 100.0) * 0.22, %2, 'A', i + 1, 1, 1, 0 FROM %4")
                    .arg(kAnno)
                    .arg(data, codice, serie));
    cn->CommitTrans();
    // Runs after the commit because PostgreSQL does not allow VACUUM within a transaction.
    if (pg)
        for (const char* t : {"Spesometro riepilogato", "Anagrafica Clienti"})
            cn->Execute(QStringLiteral("VACUUM ANALYZE [%1]").arg(QLatin1String(t)));
}

// Everything but the file name is fixed, so each turn asks for the same file; the result tells the
// caller whether it was made.
bool File(clsSpesometro& s, const QString& nome) {
    return s.MakeFileTelematicoSpesometro(nome, 0, "", "", kPartitaIvaBench, kPartitaIvaBench, 1, "", "", "", "", "", "",
                                          "Ditta Prova S.r.l.", "Milano", "MI", Variant(kAnno), "", 1, 1, "", "", 0,
                                          "");
}

void Misura(db::Kind kind, int righe, int turni) {
    AziendaConFile azienda;
    if (!azienda.Apri(kind, QStringLiteral("bench_art21"), QStringLiteral("RavoBenchArt21_3_%1").arg(righe),
                      [righe](const db::ConnectionPtr& cn) { Righe(cn, righe); }, QStringLiteral("ART21.txt"),
                      QStringLiteral("ART21-raw.txt")))
        return;
    const Azienda& az = azienda.az;
    clsSpesometro s;
    s.cn = az.cn;
    auto grezzo = az.grezzo();
    // Read once the company is ready, so that the memory used to fill it is already in the
    // starting figure.
    const double primaMB = PiccoMB();

    const auto servizi = [&] {
        return Secondi([&] {
            if (!File(s, azienda.file)) Fallisci(QStringLiteral("no file"));
        });
    };
    long letti = 0;
    const auto raw = [&] {
        const QByteArray& bytes = azienda.Bytes();
        return Secondi([&] {
            // Reset on each turn, since the count lives outside the lambda and would otherwise
            // grow past the expected rows.
            letti = 0;
            // The generated rows are all customers', but the supplier selection runs too, and the
            // two together must return exactly N rows.
            for (bool clienti : {true, false})
                letti += grezzo->Scorri(clsSpesometro::SqlRecord2(clienti, Variant(kAnno)), {Valore(qint64(kAnno))});
            if (letti != righe) Fallisci(QStringLiteral("raw rows %1 of %2").arg(letti).arg(righe));
            SalvaGrezzo(azienda.fileRaw, bytes);
        });
    };

    servizi();  // warm-up, and the bytes the raw side writes
    // Taken before the raw side first runs; the peak belongs to the whole process, so a later
    // reading could include the raw side's memory.
    const double servizioMB = PiccoMB();
    const Mediane m = InTurni(turni, servizi, raw);
    // The file size is a whole division by 1024 * 1024, so a file under that size prints as 0 MB.
    std::printf("%-10s %-7s %7d rows %7lld MB  peak %6.1f MB before, %6.1f MB after the file  services %7.3f s  "
                "raw %7.3f s  ratio %.2f\n",
                az.kind, "art21", righe, qint64(azienda.Bytes().size() / (1024 * 1024)), primaMB, servizioMB,
                m.servizio, m.raw, m.ratio);
    std::fflush(stdout);
}

} // namespace

int ravo::bench::Art21(const QStringList& argomenti) {
    return MisuraRighePerKind(argomenti, "art21", QStringLiteral("--rows"), Misura);
}
