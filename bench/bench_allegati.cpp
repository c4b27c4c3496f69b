// ravo-bench allegati [sqlite|postgresql] [--lines N] [--turns N]: the annual lists
// of 2024 over a journal of N VAT lines (default 100,000) of 2,500 customers and
// 2,500 suppliers: the extraction (reset and both sides, in one transaction), the
// totals (reset and pairs, in one transaction) and the telematic file, through
// clsAllagatiCliFor, against the same statements sent straight to each engine's C
// API and the same bytes written with QFile. One line per kind ending in
// "ratio X.XX" (services/raw, the median of the turns).
#include "AziendaConFile.h"
#include "BenchComune.h"
#include "Workloads.h"
#include "telematics/AllegatiCliForSql.h"
#include "telematics/clsAllagatiCliFor.h"
#include <cmath>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// The same year has to run through the generated dates, both resets, the extraction, the totals
// and the file's header; if one of them differed, the phases would select no rows.
constexpr int kAnno = 2024;
// Codes run from 000001 to 002500 on each side. With the default 100,000 lines a side has 50,000,
// so each customer and each supplier gets 20.
constexpr int kSoggetti = 2500;  // per side

// The journal: line i of customer or supplier 1 + (i / 2) % 2,500 (even lines
// customers on the sales register, odd ones suppliers on the purchases register),
// VAT codes of every list kind, one line in ten a credit note.
void Giornale(const db::ConnectionPtr& cn, int righe) {
    const GiornaleSintetico g = Sintetico(cn, righe);
    // Two spellings of the same six-digit, zero-padded code, one for each engine. The '%06d' of
    // printf comes through unchanged, because arg() fills only the lowest-numbered marker, here
    // %1.
    const QString soggetto = g.pg ? QStringLiteral("lpad((1 + (i / 2) % %1)::text, 6, '0')").arg(kSoggetti)
                                  : QStringLiteral("printf('%06d', 1 + (i / 2) % %1)").arg(kSoggetti);
    // The deletes come before the inserts so that filling a company that already holds these codes
    // or lines gives neither duplicates nor leftovers.
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
    cn->Execute(QStringLiteral("DELETE FROM [Codici Iva] WHERE [Codice IVA] LIKE 'B_'"));
    // The six codes cover list types 1 to 5, with type 1 twice: B6 differs from B1 by its 40% that
    // cannot be deducted. The journal's 'B' || (1 + (i / 2) % 6) relies on exactly these names.
    cn->Execute(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], "
                               "[Percentuale indetraibilità], [Tipo allegato clifor]) VALUES "
                               "('B1', 22, 'Imponibile', 0, 1), ('B2', 0, 'Non imponibile', 0, 2), "
                               "('B3', 0, 'Esente', 0, 3), ('B4', 22, 'Non esposta', 0, 4), "
                               "('B5', 22, 'Comprensiva', 0, 5), ('B6', 22, 'Indetraibile', 40, 1)"));
    cn->Execute(QStringLiteral("DELETE FROM [Causali Contabili] WHERE [CodiceCausale] IN ('BFT', 'BNC')"));
    cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale]) "
                               "VALUES ('BFT', 'Fattura', '2'), ('BNC', 'Nota di credito', '1')"));
    // The number is built on ten digits, such as 1000000001 for code 000001, and goes into both
    // tax fields. A customer and a supplier with the same code therefore share it.
    for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
        cn->Execute(QStringLiteral("UPDATE [%1] SET [Partita Iva] = %2, [Codice Fiscale] = %2")
                        .arg(QLatin1String(t), SqlPartitaIva(QStringLiteral("'1000' || [Codice Cliente]"))));
    // All five pieces go into one arg() call, so the text put in, which has percent signs of its
    // own, is not searched again for markers. The space in "i % 2" matters too: without it Qt
    // would read a marker %2. Dividing by 100.0 rather than 100 keeps the cents, giving amounts
    // from 1.00 to 1000.99.
    cn->Execute(QStringLiteral(
        "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
        "[DataRegistrazione], [DataCompetenzaIVA], [DataDocumento], [TipoRegistroIva], [NumRegistroIva], [CodiceCausale], "
        "[CodiceIva], [Imponibile], [ImportoMovimento], [IndicatoreCliFor], [CodiceCliFor], [NumeroDocumento], "
        "[SerieDocumento], [NumeroDiProtocollo]) "
        "SELECT %1, 'I', %2, 'A', %3, %3, %3, CASE WHEN i % 2 = 0 THEN '1' ELSE '2' END, '01', "
        "CASE WHEN i % 10 = 0 THEN 'BNC' ELSE 'BFT' END, 'B' || (1 + (i / 2) % 6), "
        "((i * 37) % 100000 + 100) / 100.0, round(((i * 37) % 100000 + 100) * 0.22) / 100.0, "
        "CASE WHEN i % 2 = 0 THEN 'C' ELSE 'F' END, %4, i, '', i FROM %5")
                    .arg(g.numero, g.riga, g.data(QStringLiteral("2024-01-01"), 365), soggetto, g.serie));
    cn->CommitTrans();
    // PostgreSQL refuses VACUUM inside a transaction, so this must follow the commit. It also
    // refreshes the planner's statistics after the bulk load, before anything is timed.
    if (g.pg)
        for (const char* t : {"Prima Nota", "Anagrafica Clienti", "Anagrafica Fornitori"})
            cn->Execute(QStringLiteral("VACUUM ANALYZE [%1]").arg(QLatin1String(t)));
}

// The declarant is a company: the personal fields are blank and the name is in Denominazione. The
// unused fields get an explicit empty string or zero instead of staying at Variant's default.
DatiFileTelematico Dichiarante() {
    DatiFileTelematico d;
    d.CodiceFiscaleContrib = Variant(kPartitaIvaBench);
    d.PartitaIVAContri = Variant(kPartitaIvaBench);
    for (Variant* v : {&d.Cognome, &d.Nome, &d.Sesso, &d.DataNascita, &d.ComuneNascita, &d.ProvinciaNascita,
                       &d.CodiceFiscaleSogg, &d.CodFiscIntermediario, &d.DataImpegno})
        *v = Variant("");
    d.Denominazione = Variant("Ditta Prova S.r.l.");
    d.ComuneSedeLegale = Variant("Milano");
    d.ProvinciaSedeLegale = Variant("MI");
    d.AnnoRiferimento = Variant(kAnno);
    d.ProgrInvioTelem = Variant(0);
    d.NumTotInviiTelem = Variant(0);
    d.NumIscrizioneCaf = Variant("");
    d.ImpTrasmetViaTelemComun = Variant(0);
    d.DatiCliFor = Variant(0);
    return d;
}

// Indexed by pass, list type and amount. Passes 0 and 1 are customers, 2 and 3 suppliers; slot 0
// is a filler so that types 1 to 5 index directly. A null first code means the type is not listed
// on that side: type 5 gives FR005001 in pass 2 but nothing in pass 0. Only type 1 has a second
// code, for the second amount.
const char* const kCodici[4][6][2] = {
    {{nullptr, nullptr}, {"CL004001", "CL004002"}, {"CL005001", nullptr}, {"CL006001", nullptr}, {"CL007001", nullptr}, {nullptr, nullptr}},
    {{nullptr, nullptr}, {"CL008001", "CL008002"}, {"CL009001", nullptr}, {"CL010001", nullptr}, {"CL011001", nullptr}, {nullptr, nullptr}},
    {{nullptr, nullptr}, {"FR004001", "FR004002"}, {"FR006001", nullptr}, {"FR007001", nullptr}, {"FR008001", nullptr}, {"FR005001", nullptr}},
    {{nullptr, nullptr}, {"FR009001", "FR009002"}, {"FR011001", nullptr}, {"FR012001", nullptr}, {"FR013001", nullptr}, {"FR010001", nullptr}},
};
// These are the non-null codes of kCodici, ten for customers and twelve for suppliers; a code
// added there must be added here, or the raw file phase runs one query too few.
const char* const kTotali[22] = {"CL004001", "CL004002", "CL005001", "CL006001", "CL007001", "CL008001",
                                 "CL008002", "CL009001", "CL010001", "CL011001", "FR004001", "FR004002",
                                 "FR005001", "FR006001", "FR007001", "FR008001", "FR009001", "FR009002",
                                 "FR010001", "FR011001", "FR012001", "FR013001"};

// Both sides rewrite the same year in the same tables, so each starts its phases by deleting that
// year; this lets them alternate for any number of turns without the rows piling up.
void Misura(db::Kind kind, int righe, int turni) {
    AziendaConFile azienda;
    if (!azienda.Apri(kind, QStringLiteral("bench_allegati"), QStringLiteral("RavoBenchAllegati2_%1").arg(righe),
                      [righe](const db::ConnectionPtr& cn) { Giornale(cn, righe); }, QStringLiteral("ECF24001.txt"),
                      QStringLiteral("ECF24001-raw.txt")))
        return;
    const Azienda& az = azienda.az;
    clsAllagatiCliFor s;
    s.cn = az.cn;
    auto grezzo = az.grezzo();
    // Each turn overwrites these phase times, so the printed ones belong to the last turn, while
    // the services and raw totals are medians. The phases need not add up to the totals.
    double sE = 0, sT = 0, sF = 0, rE = 0, rT = 0, rF = 0;
    long estratte = 0;

    const auto servizi = [&] {
        return Secondi([&] {
            sE = Secondi([&] {
                // The service works on this same connection, so the transaction opened here also
                // covers the statements it runs.
                az.cn->BeginTrans();
                s.AzzeraDatiAllegatiAnno(Variant(kAnno));
                estratte = s.EstraiDatiAllegatiClienti(Variant(kAnno)) + s.EstraiDatiAllegatiFornitori(Variant(kAnno), true);
                az.cn->CommitTrans();
            });
            sT = Secondi([&] {
                bool cancel = false;
                az.cn->BeginTrans();
                s.AzzeraDatiAllegatiTotaliAnno(Variant(kAnno));
                s.MakeAllegatiCliFor(Variant(kAnno), Variant("BENCH"), 1, cancel);
                az.cn->CommitTrans();
            });
            sF = Secondi([&] { s.MakeFileTelematico(azienda.file, Dichiarante()); });
        });
    };

    const auto raw = [&] {
        // Fetched before the clock starts, so that getting the bytes is not charged to the raw
        // side.
        const QByteArray& bytes = azienda.Bytes();
        return Secondi([&] {
            rE = Secondi([&] {
                grezzo->Esegui("BEGIN");
                grezzo->Comando(QStringLiteral("DELETE FROM [Allegati CliFor] WHERE [Anno] = ?"), {Valore(qint64(kAnno))});
                long n = grezzo->Comando(allegati_sql::Estrazione(kAnno, true, false), {});
                n += grezzo->Comando(allegati_sql::Estrazione(kAnno, false, true), {});
                grezzo->Esegui("COMMIT");
                // Different counts would mean that the two sides did different work and that their
                // ratio says nothing.
                if (n != estratte) Fallisci(QStringLiteral("raw extraction %1 of %2").arg(n).arg(estratte));
            });
            rT = Secondi([&] {
                grezzo->Esegui("BEGIN");
                grezzo->Comando(QStringLiteral("DELETE FROM [Allegati CliFor Totali] WHERE [Anno] = ?"),
                                {Valore(qint64(kAnno))});
                // The number advances before the zero test, so skipped amounts leave gaps. A type
                // 1 group with 120.4 and 0.3 takes numbers 1 and 2, saves only 120 under 1, and
                // the next code starts at 3.
                qint64 progressivo = 0;
                const QString salva = allegati_sql::SalvaTotale();
                for (int passo = 0; passo < 4; ++passo) {
                    // The groups first, then the pairs, as a statement's rows may not be
                    // read while the same connection writes on the server kind.
                    std::vector<std::vector<QByteArray>> gruppi;
                    grezzo->Scorri(allegati_sql::Corpo(passo < 2, passo % 2 == 1), {Valore(qint64(kAnno))},
                                   [&](const std::vector<QByteArray>& r) { gruppi.push_back(r); });
                    for (const auto& r : gruppi) {
                        const int tipo = r[8].toInt();
                        // The range is tested before the table is indexed. Text that is not a
                        // number becomes 0 in toInt() and is dropped here as well.
                        if (tipo < 1 || tipo > 5 || !kCodici[passo][tipo][0]) continue;
                        for (int k = 0; k < 2 && kCodici[passo][tipo][k]; ++k) {
                            ++progressivo;
                            // Rounds to whole units, halves away from zero, before the comparison:
                            // 0.4 counts as zero and is not saved.
                            const double v = std::round(r[k == 0 ? 6 : 7].toDouble());
                            if (v == 0) continue;
                            // The values follow the order of the statement's placeholders, not
                            // that of the group's columns: r[5] is bound before r[4].
                            grezzo->Comando(salva, {Valore(qint64(kAnno)), Valore(progressivo), Valore(r[1]), Valore(r[2]),
                                                    Valore(r[3].trimmed()), Valore(r[5].trimmed()), Valore(r[4].trimmed()),
                                                    Valore(QByteArray(kCodici[passo][tipo][k])), Valore(v),
                                                    Valore(QByteArray("BENCH")), Valore(qint64(1))});
                        }
                    }
                }
                grezzo->Esegui("COMMIT");
            });
            rF = Secondi([&] {
                // The rows read are only counted: this phase repeats the queries behind the file,
                // then writes the finished bytes without formatting any record.
                long letti = 0;
                for (const char* lato : {"C", "F"})
                    letti += grezzo->Scorri(allegati_sql::TotaliLista(), {Valore(qint64(kAnno)), Valore(QByteArray(lato))});
                for (const char* lato : {"C", "F"})
                    grezzo->Comando(allegati_sql::NumeroCliFor(), {Valore(qint64(kAnno)), Valore(QByteArray(lato))});
                for (const char* codice : kTotali)
                    grezzo->Comando(allegati_sql::TotaleCodice(), {Valore(qint64(kAnno)), Valore(QByteArray(codice))});
                if (letti == 0) Fallisci(QStringLiteral("no pairs"));
                SalvaGrezzo(azienda.fileRaw, bytes);
            });
        });
    };

    // This untimed run also sets estratte, against which the raw extraction checks its own count.
    servizi();  // the raw side writes the services' bytes
    const Mediane m = InTurni(turni, servizi, raw);
    std::printf("%-10s %-9s %7d lines %7ld rows %5lld KB  extraction %6.3f/%6.3f s  totals %6.3f/%6.3f s  "
                "file %6.3f/%6.3f s  services %7.3f s  raw %7.3f s  ratio %.2f\n",
                az.kind, "allegati", righe, estratte, qint64(azienda.Bytes().size() / 1024), sE, rE, sT, rT, sF, rF,
                m.servizio, m.raw, m.ratio);
    std::fflush(stdout);
}

} // namespace

int ravo::bench::Allegati(const QStringList& argomenti) {
    return MisuraRighePerKind(argomenti, "allegati", QStringLiteral("--lines"), Misura);
}
