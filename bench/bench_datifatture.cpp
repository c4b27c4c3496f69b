// ravo-bench datifatture [sqlite|postgresql] [--turns N]: the invoice data of the
// first quarter of 2018 extracted from a journal of 300,000 lines over the year
// (50,000 registrations of four accounting lines and two VAT lines, sales and
// purchases in turn, one in ten a credit note: 25,000 VAT lines in the quarter)
// through clsDatiFatture, against the same clearing, selections and inserts in one
// transaction sent straight to each engine's C API. One line per kind ending in
// "ratio X.XX" (services/raw, the median of the turns).
#include "BenchComune.h"
#include "Workloads.h"
#include "telematics/DatiFattureSql.h"
#include "telematics/clsDatiFatture.h"
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kRighe = 300000, kPerRegistrazione = 6;

void Giornale(const db::ConnectionPtr& cn) {
    const GiornaleSintetico g = Sintetico(cn, kRighe);
    const bool pg = g.pg;
    const auto testo = [pg](const char* espressione, int cifre) {
        const QString e = QLatin1String(espressione), n = QString::number(cifre);
        return pg ? "lpad((" + e + ")::text, " + n + ", '0')" : "printf('%0" + n + "d', " + e + ")";
    };
    // Registration r = i / 6: lines 0-3 accounting, 4-5 VAT; even registrations sell
    // to customer 1 + r % 10,000, odd ones buy from the supplier of that number.
    const QString vendita = QStringLiteral("(i / %1) % 2 = 0").arg(kPerRegistrazione);
    const QString iva = QStringLiteral("i % %1 >= 4").arg(kPerRegistrazione);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
    cn->Execute(QStringLiteral("DELETE FROM [Causali Contabili] WHERE [CodiceCausale] = 'NC'"));
    cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale]) "
                               "VALUES ('NC', 'Nota di credito', '1')"));
    cn->Execute(QStringLiteral(
        "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
        "[ContoPrimaNota], [DataRegistrazione], [DataCompetenza], [DataCompetenzaIVA], [DataDocumento], "
        "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
        "[IndicatoreCliFor], [CodiceCliFor], [NumeroDocumento], [SerieDocumento], [NumeroDiProtocollo]) "
        "SELECT %1, CASE WHEN %2 THEN 'I' ELSE '' END, %3, CASE WHEN i % 2 = 0 THEN 'D' ELSE 'A' END, %4, %5, %5, %5, %5, "
        "CASE WHEN %6 THEN '1' ELSE '2' END, '01', CASE WHEN (i / %7) % 10 = 9 THEN 'NC' WHEN %6 THEN 'FV' ELSE 'FA' END, "
        "CASE WHEN i % 2 = 0 THEN '22' ELSE '10' END, CASE WHEN %2 THEN ((i * 37) % 100000 + 100) / 100.0 ELSE 0 END, "
        "((i * 37) % 100000 + 100) / 100.0 * 0.22, CASE WHEN %6 THEN 'C' ELSE 'F' END, %8, i / %7, 'A', i / %7 FROM %9")
                    .arg(testo("i / 6", 5), iva, testo("i % 6 % 4 + 1", 3), g.codice,
                         g.data(QStringLiteral("2018-01-01"), 365), vendita, QString::number(kPerRegistrazione),
                         testo("1 + (i / 6) % 10000", 6), g.serie));
    cn->CommitTrans();
    if (pg)
        for (const char* t : {"Prima Nota", "Anagrafica Clienti", "Anagrafica Fornitori", "Causali Contabili"})
            cn->Execute(QStringLiteral("VACUUM ANALYZE [%1]").arg(QLatin1String(t)));
}

void Misura(db::Kind kind, int turni) {
    Azienda az;
    if (!ApriAzienda(kind, QStringLiteral("bench_datifatture"), QStringLiteral("RavoBenchDatiFatture%1").arg(kRighe),
                     [](const db::ConnectionPtr& cn) { Giornale(cn); }, az))
        return;
    modRavoServer::cnGlobale = az.cn;
    clsDatiFatture s;
    s.cn = az.cn;
    BarraMuta barra;
    auto grezzo = az.grezzo();
    qint32 estratte = 0;
    long documenti = 0;

    const auto servizi = [&] {
        return Secondi([&] { estratte = s.EstraiDatiFattureDaPrimaNota(Variant(0), Variant("2018"), Variant(0), barra); });
    };
    const auto raw = [&] {
        return Secondi([&] {
            const std::vector<Valore> chiave = {Valore(qint64(0)), Valore(qint64(2018)), Valore(qint64(0))};
            grezzo->Esegui("BEGIN");
            for (const char* t : {"DatiFatture", "DatiFattureTestate", "DatiFattureRighe"})
                grezzo->Comando(datifatture_sql::Cancella(t), chiave);
            long n = 0;
            for (const bool clienti : {true, false})
                n += grezzo->Comando(datifatture_sql::Staging(clienti, false),
                                     {Valore(qint64(2018)), Valore(qint64(0)), Valore(QByteArray("2018-01-01")),
                                      Valore(QByteArray("2018-04-01"))});
            documenti = grezzo->Comando(datifatture_sql::Testate(), chiave);
            grezzo->Comando(datifatture_sql::Righe(), chiave);
            grezzo->Esegui("COMMIT");
            if (n != estratte) Fallisci(QStringLiteral("raw extraction %1 of %2").arg(n).arg(estratte));
        });
    };
    servizi();
    const Mediane m = InTurni(turni, servizi, raw);
    std::printf("%-10s %-11s %7d lines %6d VAT lines %6ld documents  services %7.3f s  raw %7.3f s  ratio %.2f\n",
                az.kind, "datifatture", kRighe, estratte, documenti, m.servizio, m.raw, m.ratio);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::DatiFatture(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "datifatture [sqlite|postgresql] [--turns N]", {QStringLiteral("--turns")}, {}, a))
        return 2;
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 5), 1, 20);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, turni);
    });
}
