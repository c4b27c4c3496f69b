// ravo-bench datifatture [sqlite|postgresql] [--lines N] [--turns N] [--file [--customers N]]:
// the invoice data of the first quarter of 2018 extracted from a journal of N lines
// over the year (default 300,000: 50,000 registrations of four accounting lines and
// two VAT lines, sales and purchases in turn, one in ten a credit note; 25,000 VAT
// lines in the quarter)
// through clsDatiFatture, against the same clearing, selections and inserts in one
// transaction sent straight to each engine's C API. One line per kind ending in
// "ratio X.XX" (services/raw, the median of the turns).
//
// With --file: the invoice-data file of a quarter of N customers (default 2,000) with
// 10 invoices of 2 VAT rows each, written as DTE (two files of at most 1,000
// customers) and checked against the schema through the writer, against one
// joined query of the same data read raw through each engine's C API and the same
// bytes written raw.
#include "BenchComune.h"
#include "Workloads.h"
#include "telematics/DatiFattureSql.h"
#include "telematics/clsDatiFatture.h"
#include "telematics/FileDatiFatture.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kPerRegistrazione = 6;

void Giornale(const db::ConnectionPtr& cn, int righe) {
    const GiornaleSintetico g = Sintetico(cn, righe);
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

void Misura(db::Kind kind, int righe, int turni) {
    Azienda az;
    if (!ApriAzienda(kind, QStringLiteral("bench_datifatture"), QStringLiteral("RavoBenchDatiFatture%1").arg(righe),
                     [righe](const db::ConnectionPtr& cn) { Giornale(cn, righe); }, az))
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
                az.kind, "datifatture", righe, estratte, documenti, m.servizio, m.raw, m.ratio);
    std::fflush(stdout);
    modRavoServer::cnGlobale.reset();
}

constexpr int kFattureCliente = 10;

// The customers with their identity, ten headers each of the first quarter of 2018
// and two VAT rows each.
void Documenti(const db::ConnectionPtr& cn, int clienti) {
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    const auto testo = [pg](const QString& e, int cifre) {
        const QString n = QString::number(cifre);
        return pg ? "lpad((" + e + ")::text, " + n + ", '0')" : "printf('%0" + n + "d', " + e + ")";
    };
    const QString serie = pg ? QStringLiteral("generate_series(0, %1) AS s(i)").arg(clienti * kFattureCliente - 1)
                             : QStringLiteral("(WITH RECURSIVE q(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM q WHERE i < %1) "
                                              "SELECT i FROM q) s")
                                   .arg(clienti * kFattureCliente - 1);
    const QString cliente = testo(QStringLiteral("1 + i / %1").arg(kFattureCliente), 6);
    const QString numero = testo(QStringLiteral("i"), 5);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'Ditta Prova S.r.l.', "
                               "[Partita Iva] = '01234567897', [Codice Fiscale] = '01234567897', [Codice Nazione] = 'IT', "
                               "[Indirizzo] = 'Via Roma 1', [Citta] = 'Milano', [Provincia] = 'MI', [Cap] = '20121'"));
    const QString piva = SqlPartitaIva(QStringLiteral("'1' || [Codice Cliente] || '000'"));
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [Partita Iva] = %1, "
                               "[Codice Fiscale] = %1, [Codice Nazione] = 'IT', "
                               "[Indirizzo] = 'Via ' || [Codice Cliente], [Cap] = '00100', [Località] = 'Roma', "
                               "[Provincia] = 'RM', [Persona Fisica] = 0")
                    .arg(piva));
    for (const char* t : {"DatiFattureTestate", "DatiFattureRighe", "DatiFatture"})
        cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    cn->Execute(QStringLiteral("INSERT INTO [DatiFattureTestate] ([Tipo], [Anno], [Periodo], [NumeroRegistrazione], "
                               "[DataRegistrazione], [DataDocumento], [SerieDocumento], [NumeroDocumento], "
                               "[NumeroDiProtocollo], [TipoRigaIvaNormale], [IndicatoreCliFor], [CodiceCliFor], "
                               "[RagioneSociale], [CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], "
                               "[NumRegistroIva], [NoteRegistrazione], [NumeroDocumentoEsteso], [TipoDocumento]) "
                               "SELECT 0, 2018, 0, %1, '2018-02-15', '2018-02-15', 'A', i + 1, i + 1, 'I', 'C', %2, "
                               "'Ditta', 'FV', 'Fattura', '1', '01', '', '', CASE WHEN i % 10 = 9 THEN 1 ELSE 0 END "
                               "FROM %3")
                    .arg(numero, cliente, serie));
    for (const char* riga : {"001", "002"})
        cn->Execute(QStringLiteral("INSERT INTO [DatiFattureRighe] ([Tipo], [Anno], [Periodo], [NumeroRegistrazione], "
                                   "[NumRigaAVideo], [CodiceIva], [Imponib], [Imposta]) "
                                   "SELECT 0, 2018, 0, %1, '%2', '%3', ((i * 37) % 100000 + 100) / 100.0, "
                                   "round(((i * 37) % 100000 + 100) * %4) / 100.0 FROM %5")
                        .arg(numero, QLatin1String(riga), QLatin1String(riga[2] == '1' ? "22" : "10"),
                             QLatin1String(riga[2] == '1' ? "0.22" : "0.10"), serie));
    cn->CommitTrans();
    if (pg)
        for (const char* t : {"DatiFattureTestate", "DatiFattureRighe", "Anagrafica Clienti"})
            cn->Execute(QStringLiteral("VACUUM ANALYZE [%1]").arg(QLatin1String(t)));
}

void MisuraFile(db::Kind kind, int clienti, int turni) {
    Azienda az;
    if (!ApriAzienda(kind, QStringLiteral("bench_datifatture_file"),
                     QStringLiteral("RavoBenchDatiFattureFile2_%1").arg(clienti),
                     [clienti](const db::ConnectionPtr& cn) { Documenti(cn, clienti); }, az))
        return;
    modRavoServer::cnGlobale = az.cn;
    modRavoServer::RegistraApriDocumento([](const QString&) {});
    QTemporaryDir dir;
    FileDatiFatture w;
    w.cn = az.cn;
    w.clientID = Variant("BENCH");
    auto grezzo = az.grezzo();
    QStringList scritti;
    qint64 byte = 0;
    const auto servizi = [&] {
        return Secondi([&] {
            az.cn->Execute(QStringLiteral("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?"),
                           {Variant(FileDatiFatture::kChiaveProgressivo)});
            RichiestaFileDatiFatture r;
            r.nomeFile = dir.filePath(QStringLiteral("IT01234567897_DF_00001.xml"));
            r.anno = QStringLiteral("2018");
            r.progressivoInvio = QStringLiteral("1");
            r.nomeFileLog = dir.filePath(QStringLiteral("log.txt"));
            r.prefissoNome = QStringLiteral("IT01234567897_DF_");
            qint32 log = 0;
            QString errore;
            scritti.clear();
            if (!w.MakeFileDatiFatture(r, log, scritti, errore)) Fallisci(errore);
        });
    };
    std::vector<QByteArray> contenuti;
    const auto raw = [&] {
        if (contenuti.empty()) {
            for (const QString& p : scritti) {
                QFile f(p);
                if (!f.open(QIODevice::ReadOnly)) Fallisci(QStringLiteral("no file from the services"));
                contenuti.push_back(f.readAll());
                byte += contenuti.back().size();
            }
        }
        return Secondi([&] {
            const long righe = grezzo->Scorri(
                QStringLiteral("SELECT t.[CodiceCliFor], t.[SerieDocumento], t.[NumeroDocumento], t.[TipoDocumento], "
                               "t.[DataDocumento], r.[NumRigaAVideo], r.[Imponib], r.[Imposta], i.[Aliquota], "
                               "i.[Natura operazione fattura PA], i.[Flag Split Payment fattura PA], c.[Ragione Sociale], "
                               "c.[Partita Iva], c.[Codice Fiscale], c.[Indirizzo], c.[Cap], c.[Località], c.[Provincia], "
                               "c.[Codice Nazione], c.[Persona Fisica] "
                               "FROM [DatiFattureTestate] t JOIN [DatiFattureRighe] r ON r.[Tipo] = t.[Tipo] "
                               "AND r.[Anno] = t.[Anno] AND r.[Periodo] = t.[Periodo] "
                               "AND r.[NumeroRegistrazione] = t.[NumeroRegistrazione] "
                               "LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = r.[CodiceIva] "
                               "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = t.[CodiceCliFor] "
                               "WHERE t.[Tipo] = 0 AND t.[Anno] = 2018 AND t.[Periodo] = 0 AND t.[IndicatoreCliFor] = 'C' "
                               "ORDER BY t.[CodiceCliFor], t.[SerieDocumento], t.[NumeroDocumento], r.[NumRigaAVideo]"),
                {});
            if (righe != clienti * kFattureCliente * 2) Fallisci(QStringLiteral("raw rows %1").arg(righe));
            for (size_t k = 0; k < contenuti.size(); ++k) {
                QFile f(dir.filePath(QStringLiteral("raw%1.xml").arg(k)));
                if (!f.open(QIODevice::WriteOnly) || f.write(contenuti[k]) != contenuti[k].size())
                    Fallisci(QStringLiteral("raw write"));
            }
        });
    };
    servizi();
    const Mediane m = InTurni(turni, servizi, raw);
    std::printf("%-10s %-16s %5d customers %6d documents %2lld files %6lld KB  services %7.3f s  raw %7.3f s  ratio %.2f\n",
                az.kind, "datifatture-file", clienti, clienti * kFattureCliente, qint64(scritti.size()),
                byte / 1024, m.servizio, m.raw, m.ratio);
    std::fflush(stdout);
    modRavoServer::RegistraApriDocumento(nullptr);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::DatiFatture(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "datifatture [sqlite|postgresql] [--lines N] [--turns N] [--file [--customers N]]",
                        {QStringLiteral("--lines"), QStringLiteral("--customers"), QStringLiteral("--turns")},
                        {QStringLiteral("--file")}, a))
        return 2;
    // Registration and document numbers have five digits: six lines a registration.
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 300000), 6000, 600000);
    const int clienti = std::clamp(a.numero(QStringLiteral("--customers"), 2000), 10, 9999);
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 5), 1, 20);
    const bool file = a.soli.contains(QStringLiteral("--file"));
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) file ? MisuraFile(k, clienti, turni) : Misura(k, righe, turni);
    });
}
