// ravo-bench commgrid [sqlite|postgresql] [--operations N] [--turns N]
// [--allegati [--rows N]|--datifatture [--documents N]]: the communication grids.
// N operations (default 50,000) of the 2013 VAT communication loaded into the
// operations grid (the load, section and validity of every row, the colours),
// offscreen, against the grid's query read raw through each engine's C API; the grid
// alone taking N rows; and a telematic file of 2N documents loaded into the file
// viewer, against the same file read raw. One line per kind and one for the file,
// each ending in "ratio X.XX" (medians of the turns), with the peak memory of the
// process. With --allegati: N rows (default 100,000) of the annual lists of one year
// loaded into their grid (load and colours) against the grid's query read raw, one
// line per kind. With --datifatture: N invoice-data documents (default 20,000) of two
// VAT rows each loaded into their grid (load and colours) against the grid's query
// read raw, one line per kind.
#include "Workloads.h"
#include "BenchComune.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "invoicedata/frmDatiFattureGestione.h"
#include "telematics/AllegatiCliForSql.h"
#include "telematics/DatiFattureSql.h"
#include "vatcomm/Spesometro2013Sql.h"
#include "client/vatcomm/frmGestioneDatiAllegati.h"
#include "client/vatcomm/frmSpesometroAnalizza.h"
#include "client/vatcomm/frmSpesometroGestione.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kCampiDocumento = 5;

double PiccoMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Operations of 2013, kind 0: customers and suppliers of every area and subject
// kind, some variation notes, so that every section line is met.
void Operazioni(const db::ConnectionPtr& cn, int operazioni)
{
    const GiornaleSintetico g = Sintetico(cn, operazioni);
    const QString codice = g.pg ? QStringLiteral("lpad((1 + i % 2500)::text, 6, '0')")
                                : QStringLiteral("printf('%06d', 1 + i % 2500)");
    const QString flag = QStringLiteral("CASE WHEN i % 11 = 0 THEN 1 ELSE 0 END");
    const QString data = g.data(QStringLiteral("2013-01-01"), 365);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Spesometro2013Riepilogato]"));
    cn->Execute(QStringLiteral(
        "INSERT INTO [Spesometro2013Riepilogato] ([ID], [Tipo], [Anno], [Periodo], [NumeroRegistrazione], "
        "[DataRegistrazione], [DataCompetenzaIva], [IndSoggettoSpesometro], [AreaNazione], [FlagBlackList], "
        "[FlagSanMarino], [IndTipoOperazBlackList], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], "
        "[Imponibile], [Imposta], [CodiceCausale], [DescrizioneCausale], [DataDocumento], [SerieDocumento], "
        "[NumeroDocumento], [NumeroDiProtocollo], [TipoRegistroIva], [NumRegistroIva], [NoteRegistrazione], "
        "[FlagNotaVariazione], [FlagDocRiepilogativo], [FlagIVANonEsposta], [IndTipoNoleggio], [FlagAutofattura], "
        "[FlagReverseCharge], [FlagOperazTurismo]) "
        "SELECT i + 1, 0, 2013, '3', %1, %2, %2, i % 5, i % 3, %3, %3, 0, "
        "CASE WHEN i % 2 = 0 THEN 'C' ELSE 'F' END, %4, 'Ditta', 100 + i % 1000, 22 + i % 220, 'FV', "
        "'Fattura di vendita', %2, 'A', i, i, '1', '01', 'nota', %3, %3, %3, 0, %3, %3, %3 FROM %5")
                    .arg(g.numero, data, flag, codice, g.serie));
    cn->CommitTrans();
    if (g.pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Spesometro2013Riepilogato]"));
}

// A grid window loaded in turns against its query read raw: `carica` loads the
// window, which must then hold `righe` data rows; the line names the workload and
// what the rows are. The window's table is emptied afterwards.
template <class W>
void MisuraFinestra(const char* kind, const char* nome, const char* cosa, int righe, const std::function<void(W&)>& carica,
                    const QString& sql, const std::vector<Valore>& parametri, const QString& tabella,
                    const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, int turni)
{
    namespace mrc = client::modRavoClient;
    mrc::objDB = std::make_shared<clsDB>();
    mrc::objDB->cn = cn;
    mrc::Decimali_importi = 2;
    modFWRavo::Decimali_importi = 2;
    const double prima = PiccoMB();
    W w;
    w.show();
    QApplication::processEvents();
    auto finestra = [&] {
        const double secondi = Secondi([&] { carica(w); });
        if (w.vsMovimenti->Rows() != righe + 1)
            Fallisci(QStringLiteral("the grid holds %1 rows for %2 %3").arg(w.vsMovimenti->Rows()).arg(righe).arg(QLatin1String(cosa)));
        return secondi;
    };
    auto g = grezzo();
    auto raw = [&] {
        long lette = 0;
        const double secondi = Secondi([&] { lette = g->Scorri(sql, parametri); });
        if (lette != righe) Fallisci(QStringLiteral("the raw query read %1 rows").arg(lette));
        return secondi;
    };
    const Mediane m = InTurni(turni, finestra, raw);
    g.reset();
    std::printf("%-10s %-8s %7d %s  window %6.2f s  raw query %6.2f s  ratio %.2f  peak %6.1f MB (%.1f before)"
                "  (medians of %d turns)\n",
                kind, nome, righe, cosa, m.servizio, m.raw, m.ratio, PiccoMB(), prima, turni);
    std::fflush(stdout);
    w.close();
    mrc::objDB.reset();
    cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(tabella));
}

void MisuraGriglia(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, int operazioni,
                   int turni)
{
    Operazioni(cn, operazioni);
    MisuraFinestra<client::frmSpesometroGestione>(
        kind, "commgrid", "operations", operazioni,
        [](client::frmSpesometroGestione& w) { w.CaricaDati(0, QStringLiteral("2013"), QStringLiteral("0")); },
        spesometro_sql::Gestione(false), {Valore(qint64(0)), Valore(qint64(2013))},
        QStringLiteral("Spesometro2013Riepilogato"), cn, grezzo, turni);
}

// The annual-list rows of 2012: customers and suppliers 1 to 2,500 (the company's
// registries), every list kind, one row in ten a variation of previous years.
void RigheAllegati(const db::ConnectionPtr& cn, int righe)
{
    const GiornaleSintetico g = Sintetico(cn, righe);
    const QString codice = g.pg ? QStringLiteral("lpad((1 + i % 2500)::text, 6, '0')")
                                : QStringLiteral("printf('%06d', 1 + i % 2500)");
    const QString data = g.data(QStringLiteral("2012-01-01"), 365);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Allegati CliFor]"));
    cn->Execute(QStringLiteral(
        "INSERT INTO [Allegati CliFor] ([Anno], [DataCompetenzaIva], [NumeroRegistrazione], [DataRegistrazione], "
        "[NumRigaAVideo], [TipoRigaIvaNormale], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], "
        "[Imposta], [CodiceIVA], [Tipo allegato clifor], [CodiceCausale], [DescrizioneCausale], [DataDocumento], "
        "[SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRegistroIva], [NumRegistroIva], "
        "[VarAnniPrec]) "
        "SELECT 2012, %1, %2, %1, %3, 'I', CASE WHEN i % 2 = 0 THEN 'C' ELSE 'F' END, %4, 'Ditta', "
        "100 + i % 1000, 22 + i % 220, '22', i % 6, 'FV', 'Fattura di vendita', %1, 'A', i, i, "
        "CASE WHEN i % 2 = 0 THEN '1' ELSE '2' END, '01', CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END FROM %5")
                    .arg(data, g.numero, g.riga, codice, g.serie));
    cn->CommitTrans();
    if (g.pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Allegati CliFor]"));
}

void MisuraAllegati(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, int righe, int turni)
{
    RigheAllegati(cn, righe);
    MisuraFinestra<client::frmGestioneDatiAllegati>(
        kind, "allegati", "list rows", righe,
        [](client::frmGestioneDatiAllegati& w) { w.CaricaDati(QStringLiteral("2012")); }, allegati_sql::Gestione(),
        {Valore(qint64(2012))}, QStringLiteral("Allegati CliFor"), cn, grezzo, turni);
}

// The invoice-data documents of the first quarter of 2018: customers and suppliers
// 1 to 2,500 in turn, every document kind, two VAT rows each; the counterparts'
// VAT numbers and tax codes good, wrong or missing, so that every colour is met.
void DocumentiDatiFatture(const db::ConnectionPtr& cn, int documenti)
{
    const GiornaleSintetico g = Sintetico(cn, documenti * 2);
    const auto testo = [&g](const QString& espressione, int cifre) {
        const QString n = QString::number(cifre);
        return g.pg ? "lpad((" + espressione + ")::text, " + n + ", '0')" : "printf('%0" + n + "d', " + espressione + ")";
    };
    const QString codice = testo(QStringLiteral("1 + (i / 2) % 2500"), 6);
    const QString numero = testo(QStringLiteral("1 + i / 2"), 5);
    const QString data = g.data(QStringLiteral("2018-01-01"), 90);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [DatiFattureTestate]"));
    cn->Execute(QStringLiteral("DELETE FROM [DatiFattureRighe]"));
    for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
        cn->Execute(QStringLiteral("UPDATE [%1] SET [Partita Iva] = CASE substr([Codice Cliente], 6, 1) WHEN '0' THEN "
                                   "NULL WHEN '1' THEN '01234567890' ELSE '01234567897' END, [Codice Fiscale] = "
                                   "CASE substr([Codice Cliente], 6, 1) WHEN '2' THEN 'RSSMRA80A01H501U' "
                                   "ELSE '01234567897' END, [Codice Nazione] = 'IT'")
                        .arg(QLatin1String(t)));
    cn->Execute(QStringLiteral(
        "INSERT INTO [DatiFattureTestate] ([Tipo], [Anno], [Periodo], [NumeroRegistrazione], [DataRegistrazione], "
        "[DataDocumento], [SerieDocumento], [NumeroDocumento], [NumeroDocumentoEsteso], [NumeroDiProtocollo], "
        "[TipoRigaIvaNormale], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [CodiceCausale], "
        "[DescrizioneCausale], [TipoRegistroIva], [NumRegistroIva], [NoteRegistrazione], [TipoDocumento]) "
        "SELECT 0, 2018, 0, %1, %2, %2, 'A', i / 2, '', i / 2, 'I', CASE WHEN (i / 2) % 2 = 0 THEN 'C' ELSE 'F' END, "
        "%3, 'Ditta', 'FV', 'Fattura di vendita', 1, '01', '', (i / 2) % 8 FROM %4 WHERE i % 2 = 0")
                    .arg(numero, data, codice, g.serie));
    cn->Execute(QStringLiteral(
        "INSERT INTO [DatiFattureRighe] ([Tipo], [Anno], [Periodo], [NumeroRegistrazione], [NumRigaAVideo], "
        "[CodiceIva], [Imponib], [Imposta]) "
        "SELECT 0, 2018, 0, %1, %2, CASE WHEN i % 2 = 0 THEN '22' ELSE '10' END, 100 + i % 1000, 22 + i % 220 FROM %3")
                    .arg(numero, testo(QStringLiteral("1 + i % 2"), 3), g.serie));
    cn->CommitTrans();
    if (g.pg) {
        cn->Execute(QStringLiteral("VACUUM ANALYZE [DatiFattureTestate]"));
        cn->Execute(QStringLiteral("VACUUM ANALYZE [DatiFattureRighe]"));
    }
}

void MisuraDatiFatture(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, int documenti,
                       int turni)
{
    DocumentiDatiFatture(cn, documenti);
    MisuraFinestra<client::frmDatiFattureGestione>(
        kind, "datifatture", "documents", documenti,
        [](client::frmDatiFattureGestione& w) { w.CaricaDati(0, QStringLiteral("2018"), QStringLiteral("0")); },
        datifatture_sql::Gestione(),
        {Valore(qint64(0)), Valore(qint64(2018)), Valore(qint64(0)), Valore(qint64(0)), Valore(qint64(2018)),
         Valore(qint64(0))},
        QStringLiteral("DatiFattureTestate"), cn, grezzo, turni);
    cn->Execute(QStringLiteral("DELETE FROM [DatiFattureRighe]"));
}

// A file of invoices of the quadro FE, five fields each, in "D" records of 75
// fields, between its "A", "B" and "Z" records.
QByteArray FileDocumenti(int documenti)
{
    QByteArray file;
    const auto record = [](char tipo, int modulo, const std::vector<QByteArray>& campi) {
        QByteArray r(1898, ' ');
        r[0] = tipo;
        r.replace(17, 8, QByteArray::number(modulo).rightJustified(8, '0'));
        int p = 89;
        for (const QByteArray& c : campi) {
            r.replace(p, 24, c.leftJustified(24, ' '));
            p += 24;
        }
        return r + "\r\n";
    };
    file += record('A', 0, {});
    file += record('B', 1, {});
    std::vector<QByteArray> campi;
    int modulo = 1, riga = 0;
    for (int d = 0; d < documenti; ++d) {
        riga = riga % 999 + 1;
        const QByteArray r = QByteArray::number(riga).rightJustified(3, '0');
        const QByteArray valore = QByteArray::number(1000 + d % 9000).rightJustified(16, ' ');
        for (const char* col : {"001", "008", "009", "010", "011"}) campi.push_back("FE" + r + col + valore);
        if (campi.size() >= 75) {
            file += record('D', modulo++, campi);
            campi.clear();
        }
    }
    if (!campi.empty()) file += record('D', modulo, campi);
    file += record('Z', 0, {});
    return file;
}

// The grid alone: rows of 48 cells appended as rows and as columns.
void MisuraAppend(int righeGriglia)
{
    const auto cella = [](int r, int c) { return QStringLiteral("%1-%2").arg(r).arg(c); };
    std::vector<QStringList> righe(static_cast<size_t>(righeGriglia));
    for (int r = 0; r < righeGriglia; ++r)
        for (int c = 0; c < 48; ++c) righe[size_t(r)] << cella(r, c);
    const double prima = PiccoMB();
    FlexGrid g;
    g.setCols(48);
    g.show();
    const double perRighe = Secondi([&] { g.AppendRows(righe); });
    righe.clear();
    const double dopoRighe = PiccoMB();
    g.setRows(1);
    std::vector<std::vector<QString>> colonne(48);
    for (int c = 0; c < 48; ++c)
        for (int r = 0; r < righeGriglia; ++r) colonne[size_t(c)].push_back(cella(r, c));
    const double perColonne = Secondi([&] { g.AppendColumns(std::move(colonne)); });
    std::printf("%-10s %-8s %7d rows x 48  AppendRows %6.2f s  AppendColumns %6.2f s  peak %6.1f MB (%.1f before, "
                "%.1f after the rows)\n",
                "grid", "commgrid", righeGriglia, perRighe, perColonne, PiccoMB(), prima, dopoRighe);
    std::fflush(stdout);
}

void MisuraFile(int documenti, int turni)
{
    QTemporaryDir dir;
    const QString nome = dir.filePath(QStringLiteral("spesometro.txt"));
    {
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly) || f.write(FileDocumenti(documenti)) < 0) Fallisci(QStringLiteral("file not written"));
    }
    const int campi = documenti * kCampiDocumento;
    const double prima = PiccoMB();
    client::frmSpesometroAnalizza::ScegliFile = [nome](QWidget*, bool) { return nome; };
    client::frmSpesometroAnalizza w;
    w.show();
    QApplication::processEvents();
    auto finestra = [&] {
        const double secondi = Secondi([&] { w.SelezionaFile(); });
        if (w.vsMovimenti->Rows() != campi + 1)
            Fallisci(QStringLiteral("the viewer holds %1 rows for %2 fields").arg(w.vsMovimenti->Rows()).arg(campi));
        return secondi;
    };
    // The file read raw: every line, every non-blank field slot split into its parts.
    auto raw = [&] {
        long letti = 0;
        const double secondi = Secondi([&] {
            QFile f(nome);
            if (!f.open(QIODevice::ReadOnly)) Fallisci(QStringLiteral("file not read"));
            std::vector<QStringList> righe;
            while (!f.atEnd()) {
                const QByteArray l = f.readLine();
                if (l.isEmpty() || (l[0] != 'C' && l[0] != 'D')) continue;
                const QString modulo = QString::fromLatin1(l.mid(17, 8));
                for (int p = 89; p + 24 <= 1913 && p + 8 <= l.size(); p += 24) {
                    const QByteArray codice = l.mid(p, 8);
                    if (codice.trimmed().isEmpty()) continue;
                    ++letti;
                    righe.push_back({QString::number(letti), modulo, QString::fromLatin1(codice.left(2)),
                                     QString::fromLatin1(codice.mid(2, 3)), QString::fromLatin1(codice.mid(5, 3)),
                                     QString::fromLatin1(l.mid(p + 8, 16)), QString()});
                }
            }
        });
        if (letti != campi) Fallisci(QStringLiteral("the raw read found %1 fields").arg(letti));
        return secondi;
    };
    const Mediane m = InTurni(turni, finestra, raw);
    std::printf("%-10s %-8s %7d documents (%d fields)  viewer %6.2f s  raw read %6.2f s  ratio %.2f  peak %6.1f MB "
                "(%.1f before)  (medians of %d turns)\n",
                "file", "commgrid", documenti, campi, m.servizio, m.raw, m.ratio, PiccoMB(), prima, turni);
    std::fflush(stdout);
    w.close();
}

} // namespace

int ravo::bench::CommGrid(const QStringList& argomenti)
{
    Argomenti a;
    if (!LeggiArgomenti(argomenti,
                        "commgrid [sqlite|postgresql] [--operations N] [--turns N] "
                        "[--allegati [--rows N]|--datifatture [--documents N]]",
                        {QStringLiteral("--operations"), QStringLiteral("--rows"), QStringLiteral("--documents"),
                         QStringLiteral("--turns")},
                        {QStringLiteral("--allegati"), QStringLiteral("--datifatture")}, a))
        return 2;
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 3), 1, 51);
    const int operazioni = std::clamp(a.numero(QStringLiteral("--operations"), 50000), 1000, 400000);
    const int righe = std::clamp(a.numero(QStringLiteral("--rows"), 100000), 1000, 1000000);
    // Document numbers have five digits.
    const int documenti = std::clamp(a.numero(QStringLiteral("--documents"), 20000), 1000, 99999);
    if (a.soli.contains(QStringLiteral("--datifatture")))
        return EseguiMisure([&] {
            PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool) {
                MisuraDatiFatture(nome, cn, grezzo, documenti, turni);
            }, QStringLiteral("commgrid"));
        });
    if (a.soli.contains(QStringLiteral("--allegati")))
        return EseguiMisure([&] {
            PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool) {
                MisuraAllegati(nome, cn, grezzo, righe, turni);
            }, QStringLiteral("commgrid"));
        });
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool) {
            MisuraGriglia(nome, cn, grezzo, operazioni, turni);
        }, QStringLiteral("commgrid"));
        MisuraAppend(operazioni);
        MisuraFile(2 * operazioni, turni);
    });
}
