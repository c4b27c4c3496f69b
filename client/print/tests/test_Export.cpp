// The file exports of the print object: a report of two pages to HTML, RTF and
// Excel over both database kinds, a drawn document to HTML and RTF, and the
// messages when nothing was written or nothing opens the file.
#include "DbTest.h"
#include "DiscoPiccolo.h"
#include "EsportazioniLette.h"
#include "FineDiscoPieno.h"
#include "LimiteDimensioneFile.h"
#include "KelmoTestEnv.h"
#include "ReportTestEnv.h"
#include "SecondaPostazione.h"
#include "common/modRavoClient.h"
#include "print/Esportazioni.h"
#include "runtime/Currency.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <sys/statvfs.h>

namespace ravo::test {
namespace {

using client::clsKelmo;

// Each detail section takes 6000 twips: the four countries of area 1 and 2 fill two pages.
const QByteArray kLayoutAree = R"(<?xml version="1.0" encoding="UTF-8"?>
<RavoReport version="1">
  <Page width="11906" height="16838" marginLeft="567" marginTop="567" marginRight="567" marginBottom="567"/>
  <PageHeader name="Testata" height="400">
    <Label name="lblDescrizione" left="1100" top="0" width="3000" height="300" text="Descrizione" bold="1"/>
    <Label name="lblCodice" left="0" top="0" width="1000" height="300" text="Codice" bold="1"/>
    <Label name="lblArea" left="6200" top="0" width="1000" height="300" text="Area" bold="1"/>
  </PageHeader>
  <Detail name="Corpo" height="6000">
    <TextBox name="txtArea" fieldName="Area Nazione" left="6200" top="0" width="1000" height="250" outputFormat="00" align="right"/>
    <TextBox name="txtDescrizione" fieldName="Descrizione Nazione" left="1100" top="0" width="5000" height="250" fontName="Courier New"/>
    <TextBox name="txtCodice" fieldName="Codice Nazione" left="0" top="0" width="1000" height="250"/>
    <DataControl name="DAODataControl1" recordSource="SELECT [Codice Nazione], [Descrizione Nazione], [Area Nazione] FROM [Nazioni] WHERE [Area Nazione] &gt; 0 ORDER BY [Codice Nazione]"/>
  </Detail>
  <PageFooter name="Piede" height="300">
    <PageNumber name="txtPagina" left="8000" top="0" width="2000" height="300" text="Pag. {pagina}" align="right"/>
  </PageFooter>
  <ReportFooter name="Fine" height="300">
    <Label name="lblTotale" left="0" top="0" width="1000" height="300" text="Totale aree"/>
    <TextBox name="txtTotale" function="Sum" fieldName="Area Nazione" left="6200" top="0" width="1000" height="300" outputFormat="#,##0.00"/>
  </ReportFooter>
</RavoReport>
)";

class ExportKelmo : public KelmoTestSu<DbTest> {
protected:
    void SetUp() override
    {
        KelmoTestSu<DbTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        client::modRavoClient::PathArchiviAzienda = home() + QStringLiteral("/ARCHIVI");
        cn->Execute(QStringLiteral("DELETE FROM [Nazioni]"));
        struct N { const char* codice; const char* descrizione; int area; };
        for (const N& n : {N{"086", "Italia", 0}, N{"029", "Francia", 1}, N{"094", "Germania", 1},
                           N{"069", "Stati Uniti", 2}, N{"071", "Società <Svizzera> & {co}", 2}})
            cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Area Nazione]) "
                                       "VALUES (?, ?, ?)"),
                        {Variant(n.codice), Variant(QString::fromUtf8(n.descrizione)), Variant(n.area)});
        layout = home() + QStringLiteral("/Stampa aree.xml");
        ScriviFile(layout, kLayoutAree);
        QDir().mkpath(home() + QStringLiteral("/Stampe"));
    }
    void TearDown() override
    {
        client::modRavoClient::PathArchiviAzienda.clear();
        KelmoTestSu<DbTest>::TearDown();
    }
    // A report window's call order, to the destination and its target.
    void esporta(qint32 destinazione, const QString& file)
    {
        clsKelmo k;
        k.setMostraReport(true);
        k.settitoloReport(QStringLiteral("AREE"));
        k.setnomeReport(layout);
        k.setPrintDestination(destinazione);
        k.setFileName(file);
        k.setApriDocumento(true);
        k.Report().setConnessione(cn);
        QString sql;
        ASSERT_TRUE(k.ConnectReportToDB(QString(), sql, QString()));
        k.ShowReport();
    }
    QString layout;
};

TEST_P(ExportKelmo, TreFormatiDiUnReportDiDuePagine)
{
    const QString stampe = home() + QStringLiteral("/Stampe/");
    // An older file of the same name is replaced.
    ScriviFile(stampe + QStringLiteral("aree.html"), "vecchio");
    for (const auto& [d, nome] : {std::pair{6, "aree.html"}, std::pair{7, "aree.rtf"}, std::pair{8, "aree.xlsx"}})
        esporta(d, stampe + QLatin1String(nome));
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().prompt.toStdString();
    EXPECT_EQ(aperti.size(), 3) << "\"Apri documento\" opens each file";

    // HTML: both pages, the texts with their fonts and places.
    const HtmlLetto h = LeggiHtml(stampe + QStringLiteral("aree.html"));
    EXPECT_EQ(h.pagine, 2);
    for (const char* t : {"Francia", "Germania", "Stati Uniti", "Società <Svizzera> & {co}", "Pag. 2", "6,00"})
        EXPECT_TRUE(h.testi.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(h.testi.contains(QStringLiteral("Italia")));
    const qsizetype francia = h.testi.indexOf(QStringLiteral("Francia"));
    ASSERT_GE(francia, 0);
    EXPECT_TRUE(h.stili[francia].contains(QStringLiteral("font-family:'Courier New'"))) << h.stili[francia].toStdString();
    EXPECT_TRUE(h.stili[francia].contains(QStringLiteral("left:83.35pt"))) << "567 + 1100 twips";
    EXPECT_TRUE(h.stili[h.testi.indexOf(QStringLiteral("Codice"))].contains(QStringLiteral("font-weight:bold")));

    // RTF: a document with the texts, one page per page.
    QFile rtf(stampe + QStringLiteral("aree.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray r = rtf.readAll();
    EXPECT_TRUE(r.startsWith("{\\rtf1"));
    for (const char* t : {"Francia", "Stati Uniti", "Societ\\u224? <Svizzera> & \\{co\\}", "Pag. 2"})
        EXPECT_TRUE(r.contains(t)) << t;
    EXPECT_EQ(r.count("\\sect\\sectd\\sbkpage"), 1) << "the second page starts a new page";
    EXPECT_TRUE(r.contains("\\posx1667\\posy967\\")) << "the description at its place, below the page header";

    // XLSX: one sheet; each section a row, its texts by X; numbers as numbers.
    const QString xlsx = stampe + QStringLiteral("aree.xlsx");
    const QByteArray workbook = VoceZip(xlsx, "xl/workbook.xml");
    EXPECT_EQ(workbook.count("<sheet "), 1);
    const FoglioLetto foglio = LeggiFoglio(VoceZip(xlsx, "xl/worksheets/sheet1.xml"));
    ASSERT_EQ(foglio.size(), 6u) << "one heading, four countries, the total: no page footers, one heading";
    const auto testi = [&](size_t riga) {
        QStringList t;
        for (const CellaFoglio& c : foglio[riga])
            t << c.valore;
        return t;
    };
    EXPECT_EQ(testi(0), (QStringList{"Codice", "Descrizione", "Area"}));
    EXPECT_EQ(testi(1), (QStringList{"029", "Francia", "1"}));
    EXPECT_EQ(testi(4), (QStringList{"094", "Germania", "1"}));
    EXPECT_EQ(testi(3), (QStringList{"071", QString::fromUtf8("Società <Svizzera> & {co}"), "2"}));
    EXPECT_FALSE(foglio[1][0].numero) << "a code stays text";
    EXPECT_TRUE(foglio[1][2].numero);
    // The total stands in the column of the areas, as on paper.
    EXPECT_EQ(testi(5), (QStringList{"Totale aree", "6"}));
    ASSERT_EQ(foglio[5].size(), 2u);
    EXPECT_TRUE(foglio[5][1].riferimento.startsWith(QLatin1Char('C'))) << foglio[5][1].riferimento.toStdString();
    ASSERT_TRUE(foglio[5][1].numero);
    // The cells carry the layout's formats as number formats.
    const QByteArray stili = VoceZip(xlsx, "xl/styles.xml");
    EXPECT_TRUE(stili.contains("formatCode=\"00\"")) << stili.constData();
    EXPECT_TRUE(stili.contains("formatCode=\"#,##0.00\""));
    EXPECT_NE(foglio[1][2].stile, foglio[5][1].stile);
    EXPECT_TRUE(foglio[1][2].riferimento.startsWith(QLatin1Char('C')));
}

TEST_P(ExportKelmo, NessunFileOppureNessunProgramma)
{
    struct Caso { qint32 destinazione; const char* file; bool apre; const char* messaggio; };
    const Caso casi[] = {
        {6, "mancante/a.html", true, "Impossibile generare il file HTML"},
        {7, "mancante/a.rtf", true, "Impossibile generare il file RTF"},
        {8, "mancante/a.xlsx", true, "Impossibile generare il file XLSX (Excel)"},
        {6, "Stampe/a.html", false,
         "Installare sul PC un software idoneo per la visualizzazione dei file HTML, ad esempio Microsoft Internet Explorer."},
        {7, "Stampe/a.rtf", false,
         "Installare sul PC un software idoneo per la visualizzazione dei file RTF, ad esempio Microsoft WinWord."},
        {8, "Stampe/a.xlsx", false, "Installare sul PC un software idoneo per la visualizzazione dei file EXCEL."},
    };
    for (const Caso& c : casi) {
        ui->messages.clear();
        ui->beeps = 0;
        apreConSuccesso = c.apre;
        esporta(c.destinazione, home() + QLatin1Char('/') + QLatin1String(c.file));
        ASSERT_EQ(ui->messages.size(), 1u) << c.file;
        // A file written that nothing opens: the message says where it is. One not
        // written: the writer's cause first.
        const QString dove = c.apre ? QString()
                                    : QStringLiteral("\rIl file si trova in:\r") +
                                          QFileInfo(home() + QLatin1Char('/') + QLatin1String(c.file)).absoluteFilePath();
        const QString causa = c.apre ? QStringLiteral("Impossibile scrivere il file %1/%2: la cartella non esiste.\r")
                                           .arg(home(), QLatin1String(c.file))
                                     : QString();
        EXPECT_EQ(ui->messages[0].prompt, causa + QString::fromUtf8(c.messaggio) + dove);
        EXPECT_EQ(ui->messages[0].title, QStringLiteral("Gestione stampe"));
        EXPECT_EQ(ui->messages[0].style & 0x70, int(vbExclamation));
        EXPECT_EQ(ui->beeps, 1);
        EXPECT_EQ(QFileInfo::exists(home() + QLatin1Char('/') + QLatin1String(c.file)), !c.apre) << c.file;
    }
}

// The open company's own file chosen as the Excel target: the writer refuses it and
// the message says why, naming the file, before what was not done; the file is
// untouched.
TEST_P(ExportKelmo, ExcelSulFileDellAziendaAperta)
{
    if (isPostgres()) GTEST_SKIP() << "the server kind's company has no file here";
    const QString archivio = QFileInfo(databaseName()).absoluteFilePath();
    const qint64 prima = QFileInfo(archivio).size();
    ui->messages.clear();
    esporta(8, archivio);
    ASSERT_EQ(ui->messages.size(), 1u);
    const QString testo = ui->messages[0].prompt;
    // After the refusal, the format the user chose, whatever the name of the file chosen.
    EXPECT_TRUE(testo.endsWith(QStringLiteral("\rImpossibile generare il file XLSX (Excel)"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QDir::toNativeSeparators(archivio))) << testo.toStdString();
    EXPECT_GT(testo.size(), QStringLiteral("\rImpossibile generare il file XLSX (Excel)").size() + archivio.size());
    EXPECT_EQ(QFileInfo(archivio).size(), prima);
    EXPECT_TRUE(aperti.isEmpty());
}

// An Excel export that fills the disk fails, and gives back every descriptor it or its
// library opened before it says so: the disk's room is free again at once, and the
// next save on that disk (the company's own, on the file kind) succeeds.
TEST_P(ExportKelmo, ExcelCheRiempieIlDiscoNeRestituisceLoSpazio)
{
    DiscoPiccolo disco(6 << 20);
    if (!disco.Montato()) GTEST_SKIP() << "this machine does not let a test mount a small file system";
    if (!isPostgres()) {
        cn->Close();
        const QString azienda = disco.Percorso(QStringLiteral("PRVARCHI.MDB"));
        ASSERT_TRUE(QFile::copy(databaseName(), azienda));
        cn = db::Connection::OpenFile(azienda);
        cn->Execute(QStringLiteral("UPDATE [Nazioni] SET [Area Nazione] = 3 WHERE [Codice Nazione] = '086'"));
    }
    const auto libero = [&] {
        struct statvfs st {};
        return ::statvfs(QFile::encodeName(disco.Percorso(QString())).constData(), &st) == 0
                   ? qint64(st.f_bavail) * qint64(st.f_frsize)
                   : qint64(-1);
    };
    const qint64 prima = libero();
    ASSERT_GT(prima, 2 << 20);
    const QString xlsx = disco.Percorso(QStringLiteral("estratto.xlsx"));
    {
        client::print::EsportazioneXlsx x(xlsx);
        ASSERT_TRUE(x.Aperta());
        // More sheet than the disk holds: the library's work file fills it.
        for (int r = 0; r < 12000; ++r) {
            std::vector<client::print::CellaRiga> celle;
            for (int c = 0; c < 10; ++c)
                celle.push_back({double(c) * 1000, 0, QStringLiteral("Riga %1 colonna %2 del libro").arg(r).arg(c), {}, {}});
            x.AggiungiRiga(std::move(celle));
        }
        QString errore;
        EXPECT_FALSE(x.Chiudi(&errore));
        EXPECT_TRUE(errore.contains(ScritturaFile::CausaErrore(ENOSPC))) << errore.toStdString();
        EXPECT_GE(libero(), prima - (256 << 10)) << "the room is free before the failure is told";
    }
    EXPECT_FALSE(QFileInfo::exists(xlsx));
    EXPECT_EQ(QDir(disco.Percorso(QString())).entryList({QStringLiteral(".estratto*")}, QDir::AllEntries | QDir::Hidden),
              QStringList{});
    // The saves after it: a file of half the disk's room, and the company's own row.
    QString messaggio;
    EXPECT_TRUE(ScritturaFile::Scrivi(disco.Percorso(QStringLiteral("dopo.pdf")), QByteArray(int(prima / 2), 'p'), &messaggio))
        << messaggio.toStdString();
    if (!isPostgres()) {
        EXPECT_NO_THROW(cn->Execute(QStringLiteral("UPDATE [Nazioni] SET [Descrizione Nazione] = 'Italia dopo' "
                                                   "WHERE [Codice Nazione] = '086'")));
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Descrizione Nazione] FROM [Nazioni] WHERE [Codice Nazione] = '086'")).toString(),
                  QStringLiteral("Italia dopo"));
        cn->Close();
    }
}

TEST_P(ExportKelmo, ExcelDiUnReportSalvato)
{
    // A saved report has pages and no rows: each printed line becomes a row, by X.
    const QString salvato = home() + QStringLiteral("/Stampe/aree.xml");
    esporta(3, salvato);
    clsKelmo k;
    QString errore;
    ASSERT_TRUE(k.Report().Carica(salvato, &errore)) << errore.toStdString();
    k.setPrintDestination(8);
    k.setFileName(home() + QStringLiteral("/Stampe/salvato.xlsx"));
    k.ShowReport();
    EXPECT_TRUE(ui->messages.empty());
    const FoglioLetto foglio = LeggiFoglio(VoceZip(k.fileName(), "xl/worksheets/sheet1.xml"));
    ASSERT_GE(foglio.size(), 4u);
    QStringList prima;
    for (const CellaFoglio& c : foglio[0])
        prima << c.valore;
    EXPECT_EQ(prima, (QStringList{"Codice", "Descrizione", "Area"}));
    QStringList seconda;
    for (const CellaFoglio& c : foglio[1])
        seconda << c.valore;
    EXPECT_EQ(seconda, (QStringList{"029", "Francia", "01"}));
    QStringList piede;
    for (const CellaFoglio& c : foglio[3])
        piede << c.valore;
    EXPECT_EQ(piede, QStringList{"Pag. 1"}) << "the page footer closes the first page";
}

RAVO_BOTH_KINDS(ExportKelmo);

// ---- A drawn document ----

using ExportDocumento = KelmoTest;

TEST_F(ExportDocumento, HtmlERtfDelleDuePagine)
{
    const auto disegna = [](clsKelmo& k) {
        k.StartDoc();
        k.setFontName(QStringLiteral("Arial"));
        k.setFontBold(true);
        k.setCurrentX(10);
        k.setCurrentY(20);
        k.DrawText(QStringLiteral("MASTRINO 2024"));
        k.setFontBold(false);
        k.setFontName(QStringLiteral("Courier New"));
        k.DrawText(QStringLiteral("Cassa {contanti} \\ l'è"));
        k.NewPage();
        k.DrawText(QStringLiteral("Seconda pagina"));
    };
    for (const auto& [d, nome] : {std::pair{6, "doc.htm"}, std::pair{7, "doc.rtf"}}) {
        clsKelmo k;
        disegna(k);
        k.setPrintDestination(d);
        k.setFileName(home() + QLatin1Char('/') + QLatin1String(nome));
        k.EndDoc();
    }
    EXPECT_TRUE(ui->messages.empty());
    const HtmlLetto h = LeggiHtml(home() + QStringLiteral("/doc.htm"));
    EXPECT_EQ(h.pagine, 2);
    ASSERT_EQ(h.testi, (QStringList{"MASTRINO 2024", QString::fromUtf8("Cassa {contanti} \\ l'è"), "Seconda pagina"}));
    EXPECT_TRUE(h.stili[0].contains(QStringLiteral("left:28.35pt;top:56.70pt"))) << h.stili[0].toStdString();
    EXPECT_TRUE(h.stili[0].contains(QStringLiteral("font-weight:bold")));
    EXPECT_FALSE(h.stili[1].contains(QStringLiteral("font-weight:bold")));
    EXPECT_TRUE(h.stili[1].contains(QStringLiteral("Courier New")));

    QFile f(home() + QStringLiteral("/doc.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray r = f.readAll();
    EXPECT_TRUE(r.startsWith("{\\rtf1"));
    EXPECT_TRUE(r.contains("\\b MASTRINO 2024\\par}"));
    EXPECT_TRUE(r.contains("Cassa \\{contanti\\} \\\\ l'\\u232?\\par}"));
    EXPECT_TRUE(r.contains("{\\f1\\fnil Courier New;}"));
    EXPECT_EQ(r.count("\\sect\\sectd\\sbkpage"), 1);
    EXPECT_LT(r.indexOf("MASTRINO"), r.indexOf("\\sect\\sectd\\sbkpage"));
    EXPECT_GT(r.indexOf("Seconda pagina"), r.indexOf("\\sect\\sectd\\sbkpage"));
}

// ---- The Excel writer ----

// An older file of the target's name, and a work folder beside it.
struct FileVecchio {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("libro.xlsx"));
    FileVecchio() { ScriviFile(file, "foglio vecchio"); }
    QByteArray contenuto() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList voci() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// A year's book: rows of a text, a number and a date.
void RigheLibro(client::print::EsportazioneXlsx& x, int righe) {
    for (int i = 0; i < righe; ++i)
        x.AggiungiRiga({{0, 0, QStringLiteral("Cespite %1 - macchinario di produzione").arg(i), {}, {}},
                        {1000, 0, QString(), Variant(Currency::fromDouble(1234.56 + i)), QStringLiteral("#,##0.00")},
                        {2000, 0, QString(), Variant(QDateTime(QDate(2024, 12, 31), QTime())), QString()}});
}

// Every row and cell handed to the writer is in the file it reports written, in
// place of the older one, and nothing else is left in the folder.
TEST(ExportXlsx, RigheContateNelFile) {
    FileVecchio v;
    client::print::EsportazioneXlsx x(v.file);
    RigheLibro(x, 3000);
    x.AggiungiRiga({}); // a row without cells is no row of the sheet
    QString errore;
    ASSERT_TRUE(x.Chiudi(&errore)) << errore.toStdString();
    quint64 righe = 0, celle = 0;
    ASSERT_TRUE(client::print::EsportazioneXlsx::ContaRighe(v.file, righe, celle));
    EXPECT_EQ(righe, 3000u);
    EXPECT_EQ(celle, 9000u);
    EXPECT_EQ(v.voci(), QStringList{QStringLiteral("libro.xlsx")});
    EXPECT_FALSE(
        client::print::EsportazioneXlsx::ContaRighe(v.dir.filePath(QStringLiteral("manca.xlsx")), righe, celle));
}

// The library's temporary files cannot grow (a limit on the size of files, as a
// full temporary folder): it loses rows without an error, the sheet read back is
// short, the older file stays and the cause is said. The same when the output
// folder is full at the end, and for a target that is a company's file.
TEST(ExportXlsx, CartellaTemporaneaPienaTieneIlVecchioFile) {
    {
        FileVecchio v;
        QString errore;
        bool ok;
        {
            client::print::EsportazioneXlsx x(v.file);
            // The sheet's temporary file outgrows it, the packed workbook fits.
            LimiteDimensioneFile limite(64 * 1024);
            RigheLibro(x, 3000);
            ok = x.Chiudi(&errore);
        }
        EXPECT_FALSE(ok);
        // Told by the sheet read back, with the rows it holds of those handed to it.
        static const QRegularExpression corto(
            QStringLiteral("^Impossibile scrivere il file (.+): il foglio scritto è incompleto \\((\\d+) righe di 3000\\)\\.$"));
        const QRegularExpressionMatch m = corto.match(errore);
        ASSERT_TRUE(m.hasMatch()) << errore.toStdString();
        EXPECT_EQ(m.captured(1), v.file);
        EXPECT_LT(m.captured(2).toInt(), 3000);
        EXPECT_EQ(v.contenuto(), "foglio vecchio");
        EXPECT_EQ(v.voci(), QStringList{QStringLiteral("libro.xlsx")}) << "the work folder goes";
    }
    {
        FileVecchio v;
        FineDiscoPieno fine;
        ScritturaFile::ProvaDiscoPieno(1000, v.dir.path());
        client::print::EsportazioneXlsx x(v.file);
        RigheLibro(x, 3000);
        QString errore;
        EXPECT_FALSE(x.Chiudi(&errore));
        EXPECT_EQ(
            errore,
            QStringLiteral("Impossibile scrivere il file %1: disco pieno, liberare spazio e riprovare.").arg(v.file));
        EXPECT_EQ(v.contenuto(), "foglio vecchio");
    }
    {
        FileVecchio v;
        const QString parametri = v.dir.filePath(QStringLiteral("D_AZI/DEMPARAM.INI"));
        QDir(v.dir.path()).mkpath(QStringLiteral("D_AZI"));
        ScriviFile(parametri, "[Azienda]");
        client::print::EsportazioneXlsx x(parametri);
        RigheLibro(x, 10);
        QString errore;
        EXPECT_FALSE(x.Chiudi(&errore));
        EXPECT_EQ(
            errore,
            QStringLiteral(
                "Impossibile scrivere il file %1: è il file dei parametri di un'azienda, scegliere un altro file.")
                .arg(parametri));
        EXPECT_EQ(v.voci(), (QStringList{QStringLiteral("D_AZI"), QStringLiteral("libro.xlsx")}));
    }
}

// A process killed while it exported: its hidden work folder beside the target.
RAVO_SECONDA_POSTAZIONE(EsportazioneXlsxUccisa) {
    client::print::EsportazioneXlsx x(argomenti.value(0));
    for (int r = 0; r < 3000; ++r)
        x.AggiungiRiga({{double(r), 0, QStringLiteral("Riga %1").arg(r), {}, {}}});
    ::kill(::getpid(), SIGKILL);
    return QStringLiteral("non uccisa");
}

// The work folder an export killed left beside its target is removed by the next export
// to that target; the folder of an export running now, and a folder that only looks like
// a work folder, are left as they are.
TEST(ExportXlsx, LavoroDiUnEsportazioneUccisaRimossoDallaSuccessiva) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString xlsx = dir.filePath(QStringLiteral("estratto.xlsx"));
    const auto lavori = [&] {
        return QDir(dir.path()).entryList({QStringLiteral(".estratto.xlsx.*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    {
        SecondaPostazione uccisa(QString(), "EsportazioneXlsxUccisa", {xlsx});
        ASSERT_TRUE(uccisa.Finita(60000));
    }
    const QStringList rimasti = lavori();
    ASSERT_EQ(rimasti.size(), 1) << "the killed export left no work folder: " << rimasti.join(u' ').toStdString();
    // Two names an export never makes its own: kept whatever they hold.
    QDir(dir.path()).mkpath(QStringLiteral(".estratto.xlsx.copia"));
    QDir(dir.path()).mkpath(QStringLiteral(".estratto.xlsx.Ab12Cd/sotto"));
    const auto riga = [](int r) {
        return std::vector<client::print::CellaRiga>{{double(r), 0, QStringLiteral("Riga %1").arg(r), {}, {}}};
    };
    client::print::EsportazioneXlsx inCorso(xlsx);
    ASSERT_TRUE(inCorso.Aperta());
    inCorso.AggiungiRiga(riga(1));
    const QStringList conInCorso = lavori();
    EXPECT_FALSE(conInCorso.contains(rimasti[0])) << conInCorso.join(u' ').toStdString();
    EXPECT_EQ(conInCorso.size(), 3) << conInCorso.join(u' ').toStdString();
    {
        client::print::EsportazioneXlsx seconda(xlsx);
        ASSERT_TRUE(seconda.Aperta());
        EXPECT_EQ(lavori().size(), 4) << "the running export's folder went: " << lavori().join(u' ').toStdString();
        seconda.AggiungiRiga(riga(2));
        QString errore;
        EXPECT_TRUE(seconda.Chiudi(&errore)) << errore.toStdString();
    }
    inCorso.AggiungiRiga(riga(3));
    QString errore;
    EXPECT_TRUE(inCorso.Chiudi(&errore)) << errore.toStdString();
    quint64 righe = 0, celle = 0;
    ASSERT_TRUE(client::print::EsportazioneXlsx::ContaRighe(xlsx, righe, celle));
    EXPECT_EQ(righe, 2u);
    EXPECT_EQ(lavori(), (QStringList{QStringLiteral(".estratto.xlsx.Ab12Cd"), QStringLiteral(".estratto.xlsx.copia")}));
}

TEST(ExportFormati, MascheraComeFormatoNumerico)
{
    struct Caso { const char* mask; bool data; const char* atteso; };
    for (const Caso& c : {Caso{"#,##0.00", false, "#,##0.00"}, Caso{"#,##0.00;-#,##0.00;\"\"", false, "#,##0.00;-#,##0.00;\"\""},
                          Caso{"Standard", false, "#,##0.00"}, Caso{"000000", false, "000000"},
                          Caso{"", false, ""}, Caso{">@@@", false, ""}, Caso{"dd/mm/yyyy", true, "dd/mm/yyyy"},
                          Caso{"", true, "dd/mm/yyyy"}, Caso{"hh:nn", true, "dd/mm/yyyy"}})
        EXPECT_EQ(client::print::FormatoNumeroExcel(QString::fromUtf8(c.mask), c.data), QString::fromUtf8(c.atteso))
            << c.mask;
}

} // namespace
} // namespace ravo::test
