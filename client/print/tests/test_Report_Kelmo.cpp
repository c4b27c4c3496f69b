// The report path of the print object over both database kinds: layout loading
// with the company's override, the parameter file, the adjustments of every
// section, the destinations, and the record source kept to one SELECT.
#include "print/StampaLibroFiscale.h"
#include "DbTest.h"
#include "KelmoTestEnv.h"
#include "PdfLetto.h"
#include "ReportTestEnv.h"
#include "common/modRavoClient.h"
#include "runtime/RuntimeError.h"
#include <QDir>
#include <QFileInfo>

namespace ravo::test {
namespace {

using client::clsKelmo;

// The detail's own statement keeps area 1 only, three of the six seeded rows, so a row count tells
// whether it ran or a caller's statement replaced it. The parameter text appears as a Label, as a
// TextBox and in capitals, so a replacement that reaches too far shows up in the page texts.
const QByteArray kLayoutNazioni = R"(<?xml version="1.0" encoding="UTF-8"?>
<RavoReport version="1">
  <Page width="11906" height="16838" marginLeft="567" marginTop="567" marginRight="567" marginBottom="567"/>
  <ReportHeader name="Intestazione" height="400">
    <TextBox name="txtTitolo" left="0" top="0" width="8000" height="300" text="@titoloreport" fontSize="12" bold="1"/>
    <Label name="lblAzienda" left="8000" top="0" width="2000" height="300" text="@nomeazienda"/>
  </ReportHeader>
  <PageHeader name="Testata" height="400">
    <TextBox name="txtAzienda" left="0" top="0" width="5000" height="300" text="@nomeazienda"/>
    <TextBox name="txtAziendaMaiuscolo" left="5000" top="0" width="2000" height="300" text="@NOMEAZIENDA"/>
    <Label name="lblCodice" left="0" top="300" width="1000" height="100" text="Codice"/>
    <PageNumber name="txtPagina" left="8000" top="0" width="2000" height="300" text="Pag. {pagina}" align="right"/>
  </PageHeader>
  <GroupHeader name="grpArea" groupField="Area Nazione" height="300">
    <TextBox name="txtArea" fieldName="Area Nazione" left="0" top="0" width="1000" height="300" bold="1"/>
  </GroupHeader>
  <Detail name="Corpo" height="250">
    <TextBox name="txtCodice" fieldName="Codice Nazione" left="0" top="0" width="1000" height="250"/>
    <TextBox name="txtDescrizione" fieldName="Descrizione Nazione" left="1100" top="0" width="5000" height="250"/>
    <TextBox name="txtIso" fieldName="Codice ISO" left="6200" top="0" width="800" height="250"/>
    <DataControl name="daoDataControl7" recordSource="SELECT [Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione] FROM [Nazioni] WHERE [Area Nazione] = 1 ORDER BY [Codice Nazione]"/>
  </Detail>
  <GroupFooter name="pieArea" height="300">
    <TextBox name="txtNumero" fieldName="Codice Nazione" function="Count" left="0" top="0" width="1000" height="300"/>
  </GroupFooter>
  <PageFooter name="Piede" height="300">
    <TextBox name="txtElaborato" left="0" top="0" width="9000" height="300" text="@elaboratopresso"/>
  </PageFooter>
  <ReportFooter name="Fine" height="300">
    <TextBox name="txtTotale" function="Count" left="0" top="0" width="1000" height="300"/>
    <SubReport name="subIso" left="3000" top="0" width="5000" height="300"/>
  </ReportFooter>
</RavoReport>
)";

// The field name is in lower case while the column is "Codice ISO", so binding has to ignore case.
// The data control carries no statement, so the rows come from the one handed over when the
// sub-report is linked. The row height of 200 is what the position check on the last page relies
// on.
const QByteArray kSottoReport = R"(<RavoReport version="1">
  <Detail name="Corpo" height="200">
    <TextBox name="txtIso" fieldName="codice iso" left="0" top="0" width="1000" height="200"/>
    <DataControl name="DAODataControl1"/>
  </Detail>
</RavoReport>)";

// Sorting by area first keeps the rows of each group together: 086, then 029, 067, 094, then 069,
// 071. Three areas therefore give three groups, and the closing semicolon must be accepted.
const QString kTutte = QStringLiteral(
    "SELECT [Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione] FROM [Nazioni] "
    "ORDER BY [Area Nazione], [Codice Nazione];");

// Fixture run over each database kind. It seeds six nations, writes the standard layout and
// records what destination 1 receives, so the tests compare page texts without opening a window.
class ReportKelmo : public KelmoTestSu<DbTest> {
protected:
    void SetUp() override
    {
        KelmoTestSu<DbTest>::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only. Without
        // this test the code below would go on with a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // This path is static, so it outlives the test object. It decides where the company's
        // override folder lies, and TearDown empties it again.
        client::modRavoClient::PathArchiviAzienda = home() + QStringLiteral("/ARCHIVI");
        // Starts from an empty table, because the tests count on exactly six rows.
        cn->Execute(QStringLiteral("DELETE FROM [Nazioni]"));
        struct N { const char* codice; const char* descrizione; const char* iso; int area; };
        // Area 0 gets one nation, area 1 three and area 2 two. The different sizes make each group
        // count and each statement's row count recognisable.
        for (const N& n : {N{"086", "Italia", "IT", 0}, N{"029", "Francia", "FR", 1}, N{"094", "Germania", "DE", 1},
                           N{"067", "Spagna", "ES", 1}, N{"069", "Stati Uniti", "US", 2}, N{"071", "Svizzera", "CH", 2}})
            cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO], "
                                       "[Area Nazione]) VALUES (?, ?, ?, ?)"),
                        {Variant(n.codice), Variant(n.descrizione), Variant(n.iso), Variant(n.area)});
        standard = home() + QStringLiteral("/Stampa nazioni.xml");
        ScriviFile(standard, kLayoutNazioni);
        // Takes the place of the preview window. One ShowReport adds one page count to anteprime
        // and one list of texts per page to pagine. Both only grow, so a test that shows more than
        // one report clears them in between.
        clsKelmo::RegistraGestoreDestinazione(1, [this](clsKelmo& k, QWidget*) {
            anteprime.push_back(k.Documento().PageCount());
            for (qint32 p = 0; p < k.Documento().PageCount(); ++p)
                pagine.push_back(SoloTesti(k.Documento(), p));
        });
    }
    void TearDown() override
    {
        // Cleared so that the next test does not look for overrides under this test's home folder.
        client::modRavoClient::PathArchiviAzienda.clear();
        KelmoTestSu<DbTest>::TearDown();
    }
    // Must match the folder the print object derives from PathArchiviAzienda. The layout tests
    // compare full paths built from it.
    QString personalizzati() const { return home() + QStringLiteral("/ARCHIVI/ReportPersonalizzati"); }
    // The call order of a report window up to the destination.
    bool prepara(clsKelmo& k, qint32 destinazione, QString sql = kTutte, const QString& layout = QString())
    {
        k.setMostraReport(true);
        k.settitoloReport(QStringLiteral("ELENCO NAZIONI"));
        // An empty layout means the standard one written by SetUp.
        k.setnomeReport(layout.isEmpty() ? standard : layout);
        k.setPrintDestination(destinazione);
        // The rows are read through this connection. No test creates the database path passed on
        // the next line, so the same call serves both database kinds.
        k.Report().setConnessione(cn);
        // ConnectReportToDB can rewrite the statement it is given. Here it changes the local copy
        // only, which keeps kTutte intact but hides the new text from the caller; a test that
        // needs it calls ConnectReportToDB itself.
        return k.ConnectReportToDB(QStringLiteral("/non/usato.mdb"), sql, QStringLiteral("segreta"));
    }

    // Full path of the layout in the home folder. Tests remove or overwrite this file to force the
    // override, missing and unreadable cases.
    QString standard;
    // One entry per preview, holding its page count: {4} is a single preview of four pages.
    std::vector<qint32> anteprime;
    // The texts of each previewed page in drawing order, with the pages of successive previews one
    // after the other.
    std::vector<std::vector<QString>> pagine;
};

TEST_P(ReportKelmo, AnteprimaConRegolazioniInOgniSezione)
{
    // The sub-report's layout has to be on disk before CollegaSottoreport1 names it.
    ScriviFile(home() + QStringLiteral("/Stampa sotto.xml"), kSottoReport);
    clsKelmo k;
    ASSERT_TRUE(prepara(k, 1));
    EXPECT_EQ(k.Report().Tag, QStringLiteral("ELENCO NAZIONI"));
    // The adjustments belong between prepara, which loads the layout, and ShowReport, which lays
    // out the pages. This one is expected to change the text box of the page header, but neither
    // the Label with the same text nor the box that has it in capitals.
    k.SetTestoParametro(QStringLiteral("@nomeazienda"), QStringLiteral("ROSSI SRL"));
    // The quoted part is literal and 00 pads the number, so area 0 prints as "Area 00" and area 1
    // as "Area 01".
    k.SetOutputFormatCampo(QStringLiteral("txtArea"), QStringLiteral("\"Area \"00"));
    k.SetCaptionLabel(QStringLiteral("lblCodice"), QStringLiteral("Cod."));
    // Points the description box at the ISO column, again with different case. Since txtIso is
    // hidden on the next line, a code such as IT must appear once per row, in the description's
    // place.
    k.SetFieldNameCampo(QStringLiteral("txtDescrizione"), QStringLiteral("CODICE ISO"));
    k.NascondiControllo(QStringLiteral("txtIso"));
    // A break after each of the three area footers gives three pages and pushes the report footer
    // onto a fourth.
    k.AttivaPageBreakDopoSezione(QStringLiteral("pieArea"));
    k.CollegaSottoreport1(QStringLiteral("subIso"), home() + QStringLiteral("/Stampa sotto.xml"), QStringLiteral("x.mdb"),
                          QStringLiteral("SELECT [Codice ISO] FROM [Nazioni] WHERE [Area Nazione] = 2 ORDER BY [Codice ISO]"));
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), QStringLiteral("Elaborato presso: STUDIO P.IVA: 01234567890"));
    k.ShowReport();

    ASSERT_EQ(anteprime, std::vector<qint32>{4}) << "one page per area, then the report footer";
    const auto& p1 = pagine.at(0);
    // The report header comes before the page header on the first page. The lone "1" is the count
    // of area 0, which holds Italy only.
    EXPECT_EQ(p1, (std::vector<QString>{QStringLiteral("ELENCO NAZIONI"), QStringLiteral("@nomeazienda"),
                                        QStringLiteral("ROSSI SRL"), QStringLiteral("@NOMEAZIENDA"), QStringLiteral("Cod."),
                                        QStringLiteral("Pag. 1"), QStringLiteral("Area 00"), QStringLiteral("086"),
                                        QStringLiteral("IT"), QStringLiteral("1"),
                                        QStringLiteral("Elaborato presso: STUDIO P.IVA: 01234567890")}));
    // No report header from here on. The count starts again with the group, so three rows of area
    // 1 give 3 and not 4.
    EXPECT_EQ(pagine.at(1), (std::vector<QString>{QStringLiteral("ROSSI SRL"), QStringLiteral("@NOMEAZIENDA"), QStringLiteral("Cod."),
                                                  QStringLiteral("Pag. 2"), QStringLiteral("Area 01"), QStringLiteral("029"),
                                                  QStringLiteral("FR"), QStringLiteral("067"), QStringLiteral("ES"),
                                                  QStringLiteral("094"), QStringLiteral("DE"), QStringLiteral("3"),
                                                  QStringLiteral("Elaborato presso: STUDIO P.IVA: 01234567890")}));
    const auto& p4 = pagine.at(3);
    // Skips the four texts of the page header. The first one left is the count over all groups, 1
    // + 3 + 2 = 6.
    EXPECT_EQ(std::vector<QString>(p4.begin() + 4, p4.end()),
              (std::vector<QString>{QStringLiteral("6"), QStringLiteral("CH"), QStringLiteral("US"),
                                    QStringLiteral("Elaborato presso: STUDIO P.IVA: 01234567890")}))
        << "total count, then the sub-report's rows";
    // The sub-report's rows sit at its control's left edge.
    const auto testi = TestiPagina(k.Documento(), 3);
    // Left margin 567 plus the control's left of 3000.
    EXPECT_EQ(Trova(testi, QStringLiteral("CH"))->x, 567 + 3000);
    EXPECT_EQ(Trova(testi, QStringLiteral("US"))->y, Trova(testi, QStringLiteral("CH"))->y + 200);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_P(ReportKelmo, Destinazioni)
{
    QDir().mkpath(home() + QStringLiteral("/Documenti PDF"));
    struct Caso { qint32 destinazione; qint16 copie; std::vector<qint32> anteprime; QList<int> stampe; };
    // Destinations 0, 9 and -1 produce nothing and raise no error. Printing makes one entry in
    // stampe per copy, so three copies give three entries and zero copies give none. Without page
    // breaks between the areas all six rows fit on one page.
    for (const Caso& c : {Caso{0, 1, {}, {}}, Caso{9, 1, {}, {}}, Caso{-1, 1, {}, {}}, Caso{1, 1, {1}, {}},
                          Caso{2, 3, {}, {1, 1, 1}}, Caso{2, 0, {}, {}}}) {
        // The records are shared by the cases, so each one starts from empty lists.
        anteprime.clear();
        stampe.clear();
        clsKelmo k;
        ASSERT_TRUE(prepara(k, c.destinazione));
        k.setCopies(c.copie);
        k.ShowReport();
        EXPECT_EQ(anteprime, c.anteprime) << c.destinazione;
        EXPECT_EQ(stampe, c.stampe) << c.destinazione << " copies " << c.copie;
    }

    // PDF: an old file of the same name is replaced, and opened when asked.
    const QString pdf = home() + QStringLiteral("/Documenti PDF/nazioni.PDF");
    // The leftover content is no PDF, so a file that was kept or appended to would fail to parse
    // below.
    ScriviFile(pdf, "not a pdf");
    {
        clsKelmo k;
        k.setApriDocumento(true);
        ASSERT_TRUE(prepara(k, 4));
        k.setFileNamePDF(pdf);
        k.ShowReport();
    }
    const PdfLetto letto = LeggiPdf(pdf);
    ASSERT_TRUE(letto.valido);
    ASSERT_EQ(letto.pagine.size(), 1u);
    // Layout units are twentieths of a point: 11906 / 20 = 595.3 points, the width of A4.
    EXPECT_NEAR(letto.pagine[0].width(), 595.3, 0.5);
    // This list is not cleared earlier in the test, so a count of 1 also shows that the preview
    // and print cases opened nothing.
    EXPECT_EQ(aperti.size(), 1);
    EXPECT_TRUE(aperti.value(0).endsWith(QLatin1String("nazioni.PDF")));

    // A report file: the stored-prints window loads it into a new print object and
    // shows the same pages, with no database at hand.
    const QString salvato = home() + QStringLiteral("/Stampe/nazioni.xml");
    QDir().mkpath(home() + QStringLiteral("/Stampe"));
    anteprime.clear();
    pagine.clear();
    {
        // A preview from the database gives the reference pages for the saved file.
        clsKelmo k;
        ASSERT_TRUE(prepara(k, 1));
        k.ShowReport();
    }
    // A copy, because pagine is cleared and filled again by the reloaded report.
    const auto attese = pagine;
    {
        clsKelmo k;
        // Destination 3 writes the report to the file named just below.
        ASSERT_TRUE(prepara(k, 3));
        k.setFileName(salvato);
        k.ShowReport();
    }
    anteprime.clear();
    pagine.clear();
    {
        clsKelmo k;
        QString errore;
        // Carica takes the place of ConnectReportToDB and no connection is set, so the pages can
        // come only from the file.
        ASSERT_TRUE(k.Report().Carica(salvato, &errore)) << errore.toStdString();
        k.setPrintDestination(1);
        k.ShowReport();
    }
    EXPECT_EQ(anteprime, std::vector<qint32>{1});
    EXPECT_EQ(pagine, attese);
    EXPECT_TRUE(ui->messages.empty());
}

// E-mail with the PDF, and the exports whose windows register for destinations 6 to 8.
TEST_P(ReportKelmo, EmailEdEsportazioni)
{
    QDir().mkpath(home() + QStringLiteral("/Documenti PDF"));
    std::vector<clsKelmo::MessaggioEmail> messaggi;
    clsKelmo::RegistraInvioMessaggio([&](const clsKelmo::MessaggioEmail& m) {
        messaggi.push_back(m);
        // Checked inside the handler: a look at the file after ShowReport would not tell whether
        // it was finished when the message was handed over.
        EXPECT_EQ(LeggiPdf(m.allegati.value(0)).pagine.size(), 1u) << "the PDF is complete when the message leaves";
    });
    {
        clsKelmo k;
        ASSERT_TRUE(prepara(k, 5));
        // No file name is set by the test. The automatic one must start with DOC_, as checked on
        // the attachment below.
        k.SetFileNamePDFAuto();
        k.setEmailDestinatario(QStringLiteral("amministrazione@example.it"));
        k.setEmailDiretto(true);
        k.ShowReport();
        // Neither subject nor text was set, so these are the defaults.
        EXPECT_EQ(k.EmailOggetto(), QStringLiteral("Invio File"));
        EXPECT_EQ(k.EmailMessaggio(), QStringLiteral("Email automatico con in allegato un file."));
    }
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_TRUE(messaggi[0].inviaDirettamente);
    EXPECT_TRUE(QFileInfo(messaggi[0].allegati.value(0)).fileName().startsWith(QLatin1String("DOC_")));

    // HTML: the export window writes the file, which is opened; RTF: no folder, no file.
    QDir().mkpath(home() + QStringLiteral("/Stampe"));
    qint32 esportate = 0;
    // The handler gets no path as an argument and asks the print object for it. Writing the file
    // is the handler's part; opening it afterwards is left to ShowReport.
    clsKelmo::RegistraGestoreDestinazione(6, [&](clsKelmo& k, QWidget*) {
        esportate = k.Documento().PageCount();
        ScriviFile(k.fileName(), "<html></html>");
    });
    struct Caso { qint32 destinazione; const char* file; bool aperto; const char* messaggio; };
    // The HTML case writes into a folder that exists. The RTF case names a subfolder that was not
    // created, so the writer fails, nothing is opened even though opening was asked for, and one
    // message appears.
    for (const Caso& c : {Caso{6, "nazioni.html", true, nullptr}, Caso{7, "mancante/nazioni.rtf", false, "Impossibile generare il file RTF"}}) {
        aperti.clear();
        ui->messages.clear();
        clsKelmo k;
        k.setApriDocumento(true);
        ASSERT_TRUE(prepara(k, c.destinazione));
        k.setFileName(home() + QStringLiteral("/Stampe/") + QLatin1String(c.file));
        k.ShowReport();
        EXPECT_EQ(aperti.size(), c.aperto ? 1 : 0) << c.file;
        if (c.messaggio) {
            ASSERT_EQ(ui->messages.size(), 1u) << c.file;
            // The writer's cause first.
            EXPECT_EQ(ui->messages[0].prompt,
                      QStringLiteral("Impossibile scrivere il file %1: la cartella non esiste.\r").arg(k.fileName()) +
                          QLatin1String(c.messaggio));
            EXPECT_EQ(ui->messages[0].title, QStringLiteral("Gestione stampe"));
        } else {
            EXPECT_TRUE(ui->messages.empty()) << c.file;
        }
    }
    // The handler assigns the page count instead of adding to it, so 1 means a report of one page.
    EXPECT_EQ(esportate, 1) << "the export window receives the report's pages";
}

TEST_P(ReportKelmo, LayoutDellAziendaEFileParametri)
{
    // The company's copy only: the standard one is missing.
    QFile::remove(standard);
    // The title is replaced by fixed words, so the first text on the page tells which layout was
    // loaded.
    QByteArray propria = kLayoutNazioni;
    propria.replace("@titoloreport", "LAYOUT DELL'AZIENDA");
    ScriviFile(personalizzati() + QStringLiteral("/Stampa nazioni.xml"), propria);
    // A parameter file with the layout's base name beside it is what brings up the parameter
    // dialog.
    ScriviFile(personalizzati() + QStringLiteral("/Stampa nazioni.ini"), "[Istruzione di selezione]\r\n");
    QStringList richieste;
    struct Caso { bool ok; QString sqlAtteso; qint32 righeAttese; };
    // Each possible statement gives a different number of rows: this one two (area 2), the
    // layout's own three (area 1), the caller's six.
    const QString conParametri = QStringLiteral("SELECT [Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione] "
                                                "FROM [Nazioni] WHERE [Area Nazione] = 2");
    // With OK the dialog's statement replaces the caller's. Without OK the caller's is emptied,
    // although the dialog still returns one, and the layout's own is used.
    for (const Caso& c : {Caso{true, conParametri, 2}, Caso{false, QString(), 3}}) {
        clsKelmo::RegistraDialogoParametri([&](const QString& ini) {
            richieste << ini;
            return clsKelmo::EsitoParametri{true, c.ok, conParametri, {}};
        });
        anteprime.clear();
        pagine.clear();
        clsKelmo k;
        // A named variable, because ConnectReportToDB writes the statement it chose back into it.
        QString sql = kTutte;
        k.setMostraReport(true);
        k.setnomeReport(standard);
        k.setPrintDestination(1);
        k.Report().setConnessione(cn);
        ASSERT_TRUE(k.ConnectReportToDB(QString(), sql, QString()));
        // After loading, the name is that of the file found, not the one that was asked for.
        EXPECT_EQ(k.nomeReport(), personalizzati() + QStringLiteral("/Stampa nazioni.xml"));
        EXPECT_EQ(sql, c.sqlAtteso) << "the caller's statement is never used with a parameter file";
        k.ShowReport();
        ASSERT_EQ(pagine.size(), 1u);
        qint32 righe = 0;
        // Counts the detail rows by their nation codes: three characters starting with 0, such as
        // 069. No other text on the page has that form.
        for (const QString& t : pagine[0])
            righe += t.size() == 3 && t.at(0) == QLatin1Char('0');
        EXPECT_EQ(righe, c.righeAttese) << "without OK the layout's own statement (area 1) stays";
        EXPECT_EQ(pagine[0].front(), QStringLiteral("LAYOUT DELL'AZIENDA"));
    }
    // One request per case, with the path of the company's parameter file.
    EXPECT_EQ(richieste, QStringList(2, personalizzati() + QStringLiteral("/Stampa nazioni.ini")));
    EXPECT_TRUE(QFileInfo(personalizzati() + QStringLiteral("/Stampa nazioni.xml")).exists());
}

TEST_P(ReportKelmo, NessunLayout)
{
    // SetUp wrote no override, so removing the standard file leaves no layout to find.
    QFile::remove(standard);
    bool chiesto = false;
    clsKelmo::RegistraDialogoParametri([&](const QString&) {
        chiesto = true;
        return clsKelmo::EsitoParametri{};
    });
    clsKelmo k;
    QString sql = kTutte;
    EXPECT_FALSE(prepara(k, 4, sql));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Impossibile trovare il report ") + standard);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Connessione al report richiesto"));
    // The mask keeps the bits of the message style that choose the icon, so the check does not
    // depend on the buttons.
    EXPECT_EQ(ui->messages[0].style & 0x70, int(vbCritical));
    // The failed load resets the destination from 4 to 0. This is why the ShowReport call below
    // writes no PDF and shows no second message.
    EXPECT_EQ(k.PrintDestination(), 0);
    EXPECT_FALSE(chiesto);
    EXPECT_TRUE(QDir(personalizzati()).exists()) << "the override folder is created at every load";
    k.ShowReport();   // a caller that goes on outputs nothing
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_EQ(ui->messages.size(), 1u);
}

TEST_P(ReportKelmo, OrigineDeiDatiSoloUnaSelect)
{
    struct Caso { const char* sql; bool valida; };
    // Refused are a statement that is no SELECT, a second statement after a semicolon, a SELECT
    // that writes a table with INTO, and a parameter left without a value. Blank text falls back
    // on the layout's statement. In the last case the semicolon, DELETE and @a stand inside a
    // quoted string and must not count.
    for (const Caso& c : {Caso{"DELETE FROM [Nazioni]", false}, Caso{"SELECT * FROM [Nazioni]; DELETE FROM [Nazioni]", false},
                          Caso{"SELECT * INTO [Copia] FROM [Nazioni]", false}, Caso{"  ", true},
                          Caso{"SELECT * FROM [Nazioni] WHERE [Codice Nazione] = @codice", false},
                          Caso{"SELECT [Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione] FROM [Nazioni] "
                               "WHERE [Descrizione Nazione] <> 'x; DELETE @a' ORDER BY 1;",
                               true}}) {
        anteprime.clear();
        clsKelmo k;
        // Connecting succeeds even for a refused statement, because the check comes when
        // ShowReport asks for the rows.
        ASSERT_TRUE(prepara(k, 1, QString::fromUtf8(c.sql)));
        if (c.valida) {
            k.ShowReport();
            // Counts previews, not pages. The last statement sorts by code, which mixes the areas,
            // so the number of groups is of no interest here.
            EXPECT_EQ(anteprime.size(), 1u) << c.sql;
        } else {
            EXPECT_THROW(k.ShowReport(), RuntimeError) << c.sql;
            EXPECT_TRUE(anteprime.empty()) << c.sql;
        }
        // Still six rows after every case: no DELETE reached the table.
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Nazioni]")).toLong(), 6) << c.sql;
    }
    // A file that is not a layout is an error of the engine, for the caller's handler.
    ScriviFile(standard, "<html/>");
    // A file that exists but is no layout throws, whereas a missing one gives a message and a
    // false result.
    clsKelmo k;
    EXPECT_THROW(prepara(k, 1), RuntimeError);
}

// A layout's statement that takes session advisory locks (a bare key and the key of
// a fiscal book) holds nothing once the report is out: the final print of that book
// from another workstation takes its lock at once instead of waiting for the first
// workstation to close.
TEST_P(ReportKelmo, LockDiUnaSelectNonFermaLaStampaDefinitiva)
{
    if (!isPostgres())
        GTEST_SKIP() << "the file kind has no advisory locks: its writer lock keeps final prints apart";
    const QString chiave = QStringLiteral("Libro giornale");
    clsKelmo k;
    // PostgreSQL evaluates the lock calls for each of the six rows, and session locks on the same
    // key add up. One unlock per key would therefore not free them.
    ASSERT_TRUE(prepara(k, 1, QStringLiteral("SELECT [Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione], "
                                             "pg_advisory_lock(1) AS [a], pg_advisory_lock(%1, hashtext('%2')) AS [b] "
                                             "FROM [Nazioni] ORDER BY [Codice Nazione]")
                                  .arg(0x52617600)
                                  .arg(chiave)));
    k.ShowReport();
    ASSERT_EQ(anteprime.size(), 1u) << "the statement ran";
    // A second session is needed, since a session is not blocked by advisory locks it holds
    // itself.
    const db::ConnectionPtr altra = openAgain();
    // Turns an endless wait into an error after two seconds, so a lock left behind fails the test
    // instead of hanging it.
    altra->Execute(QStringLiteral("SET lock_timeout = '2s'"));
    // The second round shows that the rollback of the first gave the locks back.
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        altra->BeginTrans();
        EXPECT_NO_THROW(client::BloccaLibroFiscale(altra, chiave)) << "the book's lock is free";
        // The try form returns false at once when the key is taken, and the lock it gets ends with
        // the transaction.
        EXPECT_TRUE(altra->Scalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(1)")).toBool()) << "the bare key too";
        altra->RollbackTrans();
    }
    // And the first workstation's own final print of the book still takes and drops it.
    cn->BeginTrans();
    EXPECT_NO_THROW(client::BloccaLibroFiscale(cn, chiave));
    altra->BeginTrans();
    // The first connection still has its transaction open and holds the book, so this call runs
    // into the two second limit.
    EXPECT_ANY_THROW(client::BloccaLibroFiscale(altra, chiave)) << "a final print in progress keeps the other out";
    // PostgreSQL refuses further statements in a transaction after an error, so it has to be
    // rolled back.
    altra->RollbackTrans();
    cn->RollbackTrans();
}

RAVO_BOTH_KINDS(ReportKelmo);

} // namespace
} // namespace ravo::test
