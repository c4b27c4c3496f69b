// The report object laid out on the page model: groups with their sums, page
// breaks and repeated group headers, page numbers from a first number, the style
// rule of the balance sheet, and rows drawn while they are read.
#include "QtPrinters.h"
#include "AltroProgramma.h"
#include "ReportTestEnv.h"
#include "db/Connection.h"
#include "runtime/RuntimeError.h"
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace ravo::test {
namespace {

using client::arKelmoReport;

// A4 portrait, margins 567; page header 600, detail 250, group header/footer 300,
// page footer 300: the body runs from 1167 to 15971.
const QByteArray kLayoutConti = R"(<?xml version="1.0" encoding="UTF-8"?>
<RavoReport version="1">
  <Page width="11906" height="16838" marginLeft="567" marginTop="567" marginRight="567" marginBottom="567"/>
  <PageHeader name="Testata" height="600">
    <TextBox name="txtTitolo" left="0" top="0" width="6000" height="300" text="MASTRINI" bold="1"/>
    <PageNumber name="txtPagina" left="8000" top="0" width="2000" height="300" text="Pagina {pagina}" align="right" firstNumber="5"/>
    <Image name="imgLogo" left="6500" top="0" width="600" height="300" picture="logo.png"/>
    <TextBox name="txtContoPagina" fieldName="Conto" left="5500" top="300" width="400" height="300" text="Conto"/>
  </PageHeader>
  <GroupHeader name="grpConto" groupField="Conto" height="300" repeatHeader="1">
    <TextBox name="txtConto" fieldName="conto" left="0" top="0" width="3000" height="300" bold="1"/>
  </GroupHeader>
  <Detail name="Corpo" height="250">
    <TextBox name="txtDescrizione" fieldName="DESCRIZIONE" left="200" top="0" width="5000" height="250"/>
    <TextBox name="txtDare" fieldName="Dare" left="6000" top="0" width="2000" height="250" outputFormat="#,##0.00" align="right"/>
    <DataControl name="DAODataControl1" recordSource="SELECT 1"/>
  </Detail>
  <GroupFooter name="pieConto" height="300">
    <Label name="lblTotale" left="200" top="0" width="3000" height="300" text="Totale conto"/>
    <TextBox name="txtTotaleDare" fieldName="Dare" function="Sum" left="6000" top="0" width="2000" height="300" outputFormat="#,##0.00" align="right"/>
    <TextBox name="txtRighe" function="Count" left="8500" top="0" width="1000" height="300"/>
  </GroupFooter>
  <PageFooter name="Piede" height="300">
    <Line name="linPiede" left="0" top="0" width="10772" height="0"/>
    <Label name="lblPiede" left="0" top="20" width="3000" height="280" text="Fine pagina"/>
  </PageFooter>
  <ReportFooter name="Fine" height="300">
    <Label name="lblTotaleGenerale" left="200" top="0" width="3000" height="300" text="Totale generale"/>
    <TextBox name="txtTotaleGenerale" fieldName="Dare" function="Sum" left="6000" top="0" width="2000" height="300" outputFormat="#,##0.00" align="right"/>
  </ReportFooter>
</RavoReport>
)";

// Conto A: 50 rows of 12,34; B: 50 rows of 0,10; C: 10 rows of 1.000,50.
RigheInMemoria righeConti()
{
    // Three columns in the order of the names given at the end: account, description, amount.
    std::vector<std::vector<Variant>> righe;
    auto gruppo = [&](const char* conto, int n, Variant importo) {
        for (int i = 1; i <= n; ++i)
            righe.push_back({Variant(conto), Variant(QStringLiteral("%1 riga %2").arg(QLatin1String(conto)).arg(i)), importo});
    };
    gruppo("A", 50, Variant(12.34));
    // 0.1 has no exact binary form, so fifty additions in plain floating point would drift. The
    // expected 5,00 asks for a sum kept in decimals.
    gruppo("B", 50, Variant(0.1));
    gruppo("C", 10, Variant(Currency::fromDecimalText(QStringLiteral("1000.5"))));
    // "DARE" and "Descrizione" differ in case from the names in the layout, so each run also
    // checks that fields are found regardless of case.
    return RigheInMemoria({QStringLiteral("Conto"), QStringLiteral("Descrizione"), QStringLiteral("DARE")}, std::move(righe));
}

// Fixture without a database: layouts go into a temporary folder and the rows come from memory.
class ReportMotore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Writes the layout into the temporary folder and returns its path. The file name matters,
    // because error messages quote it and a picture with a relative name is looked up beside it.
    QString layout(const QByteArray& xml, const QString& nome = QStringLiteral("Stampa prova.xml"))
    {
        const QString p = m_dir.filePath(nome);
        ScriviFile(p, xml);
        return p;
    }
    void carica(arKelmoReport& r, const QByteArray& xml)
    {
        QString errore;
        // A failed ASSERT leaves this helper only. The calling test goes on, so a load failure is
        // reported here first and may be followed by others.
        ASSERT_TRUE(r.Carica(layout(xml), &errore)) << errore.toStdString();
    }
    // Deleted with its contents when the test object goes, so nothing carries over from one test
    // to the next.
    QTemporaryDir m_dir;
};

TEST_F(ReportMotore, GruppiConSommePaginazioneERipetizioneIntestazione)
{
    // The picture is twice as wide as it is high, like its 600 by 300 control.
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(m_dir.filePath(QStringLiteral("logo.png"))));
    arKelmoReport r;
    carica(r, kLayoutConti);
    RigheInMemoria righe = righeConti();
    r.Run(righe);
    const auto& d = r.Documento();
    // Group A takes a header of 300, fifty rows of 250 and a footer of 300, from 1167 to 14267.
    // B's header ends at 14567, which leaves 1404 before the page footer: room for five rows. The
    // other 45, with C's header and rows, end at 15817 on page 2, and C's footer would reach
    // 16117, past 15971.
    ASSERT_EQ(d.PageCount(), 3);

    // Page 1: group A whole, then B's header and its first five rows.
    auto p1 = TestiPagina(d, 0);
    // The layout's firstNumber is 5, so the three pages are numbered 5, 6 and 7.
    ASSERT_NE(Trova(p1, QStringLiteral("Pagina 5")), nullptr);
    EXPECT_EQ(Trova(p1, QStringLiteral("Pagina 5"))->destra, 567 + 8000 + 2000);
    EXPECT_EQ(Trova(p1, QStringLiteral("Pagina 5"))->align, 1);
    // The page header's field shows the row the page starts with, from the first page on.
    for (qint32 p = 0; p < 3; ++p) {
        const auto testi = TestiPagina(d, p);
        // The box is found by its position, since its text is the same as that of the group
        // header.
        const auto it = std::find_if(testi.begin(), testi.end(), [](const TestoPagina& t) { return t.x == 567 + 5500; });
        ASSERT_NE(it, testi.end()) << p;
        // The pages start within A, B and C in turn, so page index 0, 1, 2 gives the letters A, B,
        // C.
        EXPECT_EQ(it->testo, QString(QChar(u'A' + p))) << p;
        EXPECT_EQ(it->y, 567 + 300) << p;
    }
    // The page header's account box would otherwise be the first "A" found, and the checks below
    // are about the group header.
    std::erase_if(p1, [](const TestoPagina& t) { return t.x == 567 + 5500; });
    const TestoPagina* a = Trova(p1, QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    // Directly under the page header: top margin 567 plus 600.
    EXPECT_EQ(a->y, 1167);
    EXPECT_TRUE(a->bold);
    EXPECT_EQ(Trova(p1, QStringLiteral("A riga 1"))->y, 1467);
    EXPECT_EQ(Trova(p1, QStringLiteral("A riga 1"))->x, 567 + 200);
    // Row 50 lies 49 rows below the first, at 13717, and the group footer follows at 13967.
    EXPECT_EQ(Trova(p1, QStringLiteral("A riga 50"))->y, 1467 + 49 * 250);
    EXPECT_EQ(Trova(p1, QStringLiteral("617,00"))->y, 13967) << "sum of group A in its footer";
    EXPECT_NE(Trova(p1, QStringLiteral("50")), nullptr) << "count of group A";
    EXPECT_EQ(Trova(p1, QStringLiteral("B"))->y, 14267);
    EXPECT_NE(Trova(p1, QStringLiteral("B riga 5")), nullptr);
    // The sixth row would end at 16067, below the limit of 15971.
    EXPECT_EQ(Trova(p1, QStringLiteral("B riga 6")), nullptr);
    EXPECT_EQ(Trova(p1, QStringLiteral("Fine pagina"))->y, 16838 - 567 - 300 + 20);
    // The logo beside the layout, once in the document, on every page.
    EXPECT_EQ(d.PictureCount(), 1);
    for (qint32 p = 0; p < d.PageCount(); ++p) {
        int immagini = 0;
        // The comparison counts as 1 or 0. x1 is margin plus the control's left, y2 is margin plus
        // its height, as its top is 0.
        for (const auto& op : d.page(p).ops)
            immagini += op.kind == client::print::OpKind::Picture && op.x1 == 567 + 6500 && op.y2 == 567 + 300;
        EXPECT_EQ(immagini, 1) << p;
    }

    // Page 2: the open group's header again at the top, then the rest of B and C.
    auto p2 = TestiPagina(d, 1);
    std::erase_if(p2, [](const TestoPagina& t) { return t.x == 567 + 5500; });
    EXPECT_NE(Trova(p2, QStringLiteral("Pagina 6")), nullptr);
    ASSERT_NE(Trova(p2, QStringLiteral("B")), nullptr);
    // The repeated header takes the place of a normal one at the top of the body, so the first row
    // follows at 1467.
    EXPECT_EQ(Trova(p2, QStringLiteral("B"))->y, 1167);
    EXPECT_EQ(Trova(p2, QStringLiteral("B riga 6"))->y, 1467);
    // Five rows were drawn on page 1, yet the sum covers all fifty: a page break does not reset
    // the group's totals.
    EXPECT_EQ(Trova(p2, QStringLiteral("5,00"))->y, 1467 + 45 * 250) << "0,10 fifty times is exactly 5,00";
    EXPECT_EQ(Trova(p2, QStringLiteral("C"))->y, 1467 + 45 * 250 + 300);
    EXPECT_NE(Trova(p2, QStringLiteral("C riga 10")), nullptr);
    EXPECT_EQ(Trova(p2, QStringLiteral("1.000,50"))->destra, 567 + 6000 + 2000);

    // Page 3: C's footer did not fit; no repeated header for a group that is closing.
    auto p3 = SoloTesti(d, 2);
    // The single "C" is the page header's account box; a repeated group header would add a second
    // one. The grand total is 617,00 + 5,00 + 10.005,00 = 10.627,00.
    EXPECT_EQ(p3, (std::vector<QString>{QStringLiteral("MASTRINI"), QStringLiteral("Pagina 7"), QStringLiteral("C"), QStringLiteral("Totale conto"),
                                        QStringLiteral("10.005,00"), QStringLiteral("10"), QStringLiteral("Totale generale"),
                                        QStringLiteral("10.627,00"), QStringLiteral("Fine pagina")}));
}

// A date written again line after line keeps its text; a new date, a missing one and a
// second box with another format on the same field each get their own.
TEST_F(ReportMotore, DateRipetuteEDiverse)
{
    // Two boxes on the same field with different formats: a text remembered per field instead of
    // per box would print the full date in the month column.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<RavoReport version="1">
  <Page width="11906" height="16838" marginLeft="567" marginTop="567" marginRight="567" marginBottom="567"/>
  <Detail name="Corpo" height="250">
    <TextBox name="txtData" fieldName="Data" left="0" top="0" width="2000" height="250" outputFormat="dd/mm/yyyy"/>
    <TextBox name="txtMese" fieldName="Data" left="3000" top="0" width="2000" height="250" outputFormat="mm-yy"/>
  </Detail>
</RavoReport>
)";
    arKelmoReport r;
    carica(r, xml);
    const Variant d1(QDateTime(QDate(2024, 3, 1), QTime(0, 0))), d2(QDateTime(QDate(2024, 4, 2), QTime(0, 0)));
    std::vector<std::vector<Variant>> righe;
    // Covers a repeat, a change, a missing value and the return of an earlier date. The missing
    // one stands between two equal dates, so a remembered text must neither fill the gap nor be
    // lost after it.
    for (const Variant& v : {d1, d1, d2, Variant::null(), d2, d1})
        righe.push_back({v});
    RigheInMemoria fonte({QStringLiteral("Data")}, std::move(righe));
    r.Run(fonte);
    // Six rows give ten texts, because the row without a date adds none.
    EXPECT_EQ(SoloTesti(r.Documento(), 0),
              (std::vector<QString>{"01/03/2024", "03-24", "01/03/2024", "03-24", "02/04/2024", "04-24", "02/04/2024", "04-24",
                                    "01/03/2024", "03-24"}));
}

TEST_F(ReportMotore, SaltoPaginaPrimaDopoESezioniNascoste)
{
    struct Caso {
        const char* nome;
        // Text to find in the layout and the text that takes its place. The first must match the
        // layout exactly, as replace leaves the bytes unchanged when it finds nothing.
        QByteArray da, a;
        std::vector<int> righePerPagina;   // detail rows of each page
    };
    // With a break after each footer, C's footer sends the report footer to a fourth page without
    // rows. With a break before each header, the first group still starts on page 1. With both
    // bands hidden the body runs from 567 to 16271: after A and B's header, at 13967, nine rows of
    // B fit, hence 59, and the other 41 with C's ten make 51.
    const std::vector<Caso> casi = {
        {"new page after each group footer", R"(<GroupFooter name="pieConto" height="300">)",
         R"(<GroupFooter name="pieConto" height="300" newPage="2">)", {50, 50, 10, 0}},
        {"new page before each group header", R"(<GroupHeader name="grpConto" groupField="Conto" height="300" repeatHeader="1">)",
         R"(<GroupHeader name="grpConto" groupField="Conto" height="300" newPage="1">)", {50, 50, 10}},
        {"hidden page header and footer give more rows per page",
         R"(<PageHeader name="Testata" height="600">)", R"(<PageHeader name="Testata" height="600" visible="0">)", {59, 51}},
    };
    for (const Caso& c : casi) {
        QByteArray xml = kLayoutConti;
        xml.replace(c.da, c.a);
        // The hidden case needs a second replacement, for the page footer.
        if (QByteArray(c.nome).startsWith("hidden"))
            xml.replace(R"(<PageFooter name="Piede" height="300">)", R"(<PageFooter name="Piede" height="300" visible="0">)");
        arKelmoReport r;
        carica(r, xml);
        RigheInMemoria righe = righeConti();
        r.Run(righe);
        std::vector<int> conta;
        for (qint32 p = 0; p < r.Documento().PageCount(); ++p) {
            int n = 0;
            // Only detail descriptions contain " riga ", so headers, totals and footers are not
            // counted.
            for (const QString& t : SoloTesti(r.Documento(), p))
                n += t.contains(QLatin1String(" riga "));
            conta.push_back(n);
        }
        EXPECT_EQ(conta, c.righePerPagina) << c.nome;
        const bool nascosto = QByteArray(c.nome).startsWith("hidden");
        // The page footer is drawn last, so its label closes a page exactly when the footer is
        // visible.
        for (qint32 p = 0; p < r.Documento().PageCount(); ++p)
            EXPECT_EQ(SoloTesti(r.Documento(), p).back() == QStringLiteral("Fine pagina"), !nascosto) << c.nome << " " << p;
        // With the page header hidden, the last page opens with the repeated header of B, the
        // group still running. In the other cases it opens with the page header's title.
        EXPECT_EQ(SoloTesti(r.Documento(), r.Documento().PageCount() - 1).front(),
                  nascosto ? QStringLiteral("B") : QStringLiteral("MASTRINI"))
            << c.nome;
    }
}

// The balance sheet's rule: codes of 2 or 5 characters (groups, accounts) bold.
TEST_F(ReportMotore, RegolaDiStilePerLunghezzaDelCodice)
{
    // The boxes have font size 7 and no alignment or bold of their own, so any 8 point,
    // right-aligned or bold text comes from the rule. Both branches align the amount to the right,
    // but only the first one sets bold.
    const QByteArray xml = R"(<RavoReport version="1">
  <Detail name="Corpo" height="250">
    <Rule>SE LUNGHEZZA txtContoSX IN 2, 5
  txtContoSX, txtDesContoSX = font-size: 8pt; vertical-align: middle; font-weight: bold;
  txtSaldoSx = font-size: 8pt; text-align: right; vertical-align: middle; font-weight: bold;
ALTRIMENTI
  txtContoSX, txtDesContoSX = font-size: 8pt; vertical-align: middle;
  txtSaldoSx = font-size: 8pt; text-align: right; vertical-align: middle;
FINE</Rule>
    <TextBox name="txtContoSX" fieldName="Conto" left="0" top="0" width="1500" height="250" fontSize="7"/>
    <TextBox name="txtDesContoSX" fieldName="Descrizione" left="1600" top="0" width="3000" height="250" fontSize="7"/>
    <TextBox name="txtSaldoSx" fieldName="Saldo" left="4700" top="0" width="1500" height="250" fontSize="7"/>
  </Detail>
</RavoReport>)";
    arKelmoReport r;
    carica(r, xml);
    // Code lengths are 2, 4, 6 with the blanks, 5 with the dot, and 7. Only 2 and 5 are in the
    // rule's list. The blanks must also survive in the printed text, since the code is looked up
    // with them.
    RigheInMemoria righe({QStringLiteral("Conto"), QStringLiteral("Descrizione"), QStringLiteral("Saldo")},
                         {{Variant("01"), Variant("Gruppo"), Variant(1.0)},
                          {Variant("0101"), Variant("Mastro"), Variant(2.0)},
                          {Variant(" 0101 "), Variant("Conto spaziato"), Variant(3.0)},
                          {Variant("01.01"), Variant("Conto"), Variant(4.0)},
                          {Variant("0101001"), Variant("Sottoconto"), Variant(5.0)}});
    r.Run(righe);
    const auto testi = TestiPagina(r.Documento(), 0);
    struct Atteso { const char* codice; const char* descrizione; bool bold; };
    for (const Atteso& a : {Atteso{"01", "Gruppo", true}, Atteso{"0101", "Mastro", false}, Atteso{" 0101 ", "Conto spaziato", false},
                            Atteso{"01.01", "Conto", true}, Atteso{"0101001", "Sottoconto", false}}) {
        const TestoPagina* c = Trova(testi, QString::fromUtf8(a.codice));
        const TestoPagina* d = Trova(testi, QString::fromUtf8(a.descrizione));
        ASSERT_TRUE(c && d) << a.codice;
        EXPECT_EQ(c->bold, a.bold) << a.codice;
        // The description follows the length of the code, not its own: "Conto" is bold because
        // "01.01" has five characters.
        EXPECT_EQ(d->bold, a.bold) << a.codice;
    }
    // Looks at the style of the first drawing operation on the page, which belongs to the first
    // row.
    EXPECT_EQ(r.Documento().style(r.Documento().page(0).ops.front().style).fontSize, 8.0f) << "the rule's size wins";
    // The amount is right-aligned by the rule on every row.
    for (const TestoPagina& t : testi) {
        // Picks the amount boxes by position: the layout puts them at 4700 and sets no margins.
        if (t.x == 4700) {
            EXPECT_EQ(t.align, 1) << t.testo.toStdString();
        }
    }
}

TEST_F(ReportMotore, RegoleNonRiconosciuteNominanoIlMembro)
{
    // In turn: a script instead of a rule, an unknown weight, a block without its closing FINE, an
    // empty list of lengths, and a size that is no number. Each must throw instead of being
    // skipped.
    for (const char* testo : {"Sub OnFormat()\r\nEnd Sub", "SE LUNGHEZZA txtA IN 2\r\ntxtA = font-weight: heavy;\r\nFINE",
                              "SE LUNGHEZZA txtA IN 2\r\ntxtA = font-weight: bold;", "SE LUNGHEZZA txtA IN\r\nFINE",
                              "SE LUNGHEZZA txtA IN 2\r\ntxtA = font-size: nan;\r\nFINE"}) {
        try {
            // The second argument is the member the text came from. It only serves the message,
            // which has to begin with it.
            client::LeggiRegoleSezione(QString::fromUtf8(testo), QStringLiteral("SetScriptToSection"));
            ADD_FAILURE() << testo;
        } catch (const RuntimeError& e) {
            EXPECT_TRUE(e.Description().startsWith(QLatin1String("SetScriptToSection:"))) << e.Description().toStdString();
        }
    }
    try {
        // The rule for the whole report has a reader of its own and must refuse a script in the
        // same way.
        client::LeggiRegolaReport(QStringLiteral("Sub OnPageStart()\r\nrpt.pageNumber\r\nEnd Sub"),
                                  QStringLiteral("SetScriptToActiveReportObject"));
        ADD_FAILURE() << "a script is not a rule";
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.Description().startsWith(QLatin1String("SetScriptToActiveReportObject:")));
    }
}

// The fixed-asset prints' page numbering: a text box of the page header shows the
// page number from a first number.
TEST_F(ReportMotore, RegolaDelPrimoNumeroDiPagina)
{
    arKelmoReport r;
    carica(r, kLayoutConti);
    // Names section and box, then the first number. It has to be in place before Run, because the
    // pages are drawn during that call.
    r.Script() = QStringLiteral("NUMERO PAGINA Testata.txtTitolo DA 41");
    RigheInMemoria righe = righeConti();
    r.Run(righe);
    ASSERT_EQ(r.Documento().PageCount(), 3);
    for (qint32 p = 0; p < 3; ++p) {
        const auto testi = TestiPagina(r.Documento(), p);
        ASSERT_FALSE(testi.empty());
        // The title box is the first text of each page. Its fixed "MASTRINI" gives way to 41, 42
        // and 43.
        EXPECT_EQ(testi[0].testo, QString::number(41 + p));
        EXPECT_EQ(testi[0].y, 567);
    }
}

// The report draws pages while it reads: by the last row most pages exist, so the
// rows need not be held.
TEST_F(ReportMotore, IPaginiNasconoMentreLeRigheScorrono)
{
    arKelmoReport r;
    carica(r, kLayoutConti);
    RigheInMemoria righe = righeConti();
    std::vector<qint32> pagineAllaRiga;
    // Called at each read of the source, so the list holds how many pages existed when each row
    // was asked for.
    righe.alLeggere = [&](qsizetype) { pagineAllaRiga.push_back(r.Documento().PageCount()); };
    r.Run(righe);
    // 50 + 50 + 10 rows and one last read that finds the end. A second pass over the data, for
    // instance for the totals, would raise the count.
    ASSERT_EQ(pagineAllaRiga.size(), 111u) << "each row asked for once, then the end";
    // The page header shows a field of the first row, so that row has to be read before page 1 can
    // begin.
    EXPECT_EQ(pagineAllaRiga.front(), 0) << "the first row comes before the first page";
    // Index 60 is the 61st row, 50 of A and 11 of B. Page 2 began at B's sixth row, the 56th, so
    // two pages exist by then.
    EXPECT_EQ(pagineAllaRiga[60], 2) << "row 61 (B riga 11) is read once page 2 exists";
    EXPECT_EQ(r.Documento().PageCount(), 3);
}

TEST_F(ReportMotore, CampoAssenteEFileNonLayout)
{
    QByteArray xml = kLayoutConti;
    // Renames the field in the detail only; the sums in the footers still refer to "Dare".
    xml.replace(R"(fieldName="Dare" left="6000" top="0" width="2000" height="250")",
                R"(fieldName="Avere" left="6000" top="0" width="2000" height="250")");
    arKelmoReport r;
    // Loading succeeds, because the columns are not known until there is a row source. The missing
    // field comes out in Run.
    carica(r, xml);
    RigheInMemoria righe = righeConti();
    try {
        r.Run(righe);
        ADD_FAILURE() << "a missing field must stop the run";
    } catch (const RuntimeError& e) {
        // The message has to give both the layout file and the field, so that the user can find
        // the box to correct.
        EXPECT_TRUE(e.Description().contains(QLatin1String("Stampa prova.xml"))) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QLatin1String("\"Avere\""))) << e.Description().toStdString();
    }

    struct Caso { const char* nome; QByteArray dati; const char* ragione; };
    // Each entry pairs a broken layout with a word the message must contain, mostly the element or
    // attribute at fault. A misspelt attribute is refused rather than ignored. 3e9 is larger than
    // a 32-bit integer can hold (2147483647), and 1.5 is not a whole number.
    const std::vector<Caso> casi = {
        {"another XML", "<html><body/></html>", "RavoReport"},
        {"not XML", "\x01\x02garbage", "RavoReport"},
        {"unknown control", R"(<RavoReport><Detail name="Corpo" height="1"><Chart/></Detail></RavoReport>)", "Chart"},
        {"misspelt attribute", R"(<RavoReport><Detail name="Corpo" hieght="1"/></RavoReport>)", "hieght"},
        {"group without key", R"(<RavoReport><GroupHeader name="g" height="1"/></RavoReport>)", "groupField"},
        {"no sections", R"(<RavoReport><Page width="11906" height="16838"/></RavoReport>)", "sezioni"},
        // Numbers that read as numbers but are none, or beyond any page.
        {"font size nan", R"(<RavoReport><Detail name="Corpo" height="1"><Label name="a" fontSize="nan"/></Detail></RavoReport>)", "fontSize"},
        {"font size 1e30", R"(<RavoReport><Detail name="Corpo" height="1"><Label name="a" fontSize="1e30"/></Detail></RavoReport>)", "fontSize"},
        {"new page 3e9", R"(<RavoReport><Detail name="Corpo" height="1" newPage="3e9"/></RavoReport>)", "newPage"},
        {"new page 1.5", R"(<RavoReport><Detail name="Corpo" height="1" newPage="1.5"/></RavoReport>)", "newPage"},
        {"first number nan", R"(<RavoReport><Detail name="Corpo" height="1"><PageNumber name="p" firstNumber="nan"/></Detail></RavoReport>)", "firstNumber"},
        {"first number 3e9", R"(<RavoReport><Detail name="Corpo" height="1"><PageNumber name="p" firstNumber="3e9"/></Detail></RavoReport>)", "firstNumber"},
        {"position inf", R"(<RavoReport><Detail name="Corpo" height="1"><Label name="a" left="inf"/></Detail></RavoReport>)", "left"},
    };
    for (const Caso& c : casi) {
        // A new report for each case, so the section count below is that of an untouched design.
        arKelmoReport n;
        QString errore;
        EXPECT_FALSE(n.Carica(layout(c.dati, QStringLiteral("x.xml")), &errore)) << c.nome;
        EXPECT_TRUE(errore.contains(QLatin1String(c.ragione))) << c.nome << ": " << errore.toStdString();
        // The file name comes without its folder.
        EXPECT_TRUE(errore.startsWith(QLatin1String("x.xml:"))) << c.nome << ": the message names the file";
        // A refused layout leaves the three sections a new report starts with, even when the fault
        // lies deep inside the file.
        EXPECT_EQ(n.SectionCount(), 3) << c.nome << ": the report keeps its empty design";
    }
}

TEST_F(ReportMotore, FileSalvatoRicaricaLeStessePagine)
{
    arKelmoReport r;
    carica(r, kLayoutConti);
    RigheInMemoria righe = righeConti();
    r.Run(righe);
    const QString file = m_dir.filePath(QStringLiteral("Stampe/salvato.xml"));
    // The target folder is created first, as it does not exist in the new temporary folder.
    QDir().mkpath(QFileInfo(file).path());
    QString errore;
    ASSERT_TRUE(r.Salva(file, &errore)) << errore.toStdString();

    arKelmoReport letto;
    ASSERT_TRUE(letto.Carica(file, &errore)) << errore.toStdString();
    // Called without a row source: with saved pages there is nothing to lay out, and running must
    // not clear or double them.
    letto.Run();   // nothing to read: the pages are the saved ones
    ASSERT_EQ(letto.Documento().PageCount(), 3);
    for (qint32 p = 0; p < 3; ++p)
        EXPECT_EQ(SoloTesti(letto.Documento(), p), SoloTesti(r.Documento(), p)) << p;
    EXPECT_EQ(letto.SectionCount(), r.SectionCount());
    // The design is saved along with the pages. Corpo has two text boxes and the data control,
    // three in all.
    EXPECT_EQ(letto.Sections(QStringLiteral("Corpo"))->Controls.size(), 3u);
}

// A newer program brings newer layouts; a newer copy in the program folder stays,
// and the company's own layouts are not the program's to touch.
TEST_F(ReportMotore, LayoutInstallatiAggiornanoLaCartellaDelProgramma)
{
    const QString installati = m_dir.filePath(QStringLiteral("share/layout"));
    const QString programma = m_dir.filePath(QStringLiteral("home"));
    // Has the same file name as an installed layout, but lies in the company's folder below the
    // program's. It would be overwritten if the update went into subfolders.
    const QString azienda = programma + QStringLiteral("/ARCHIVI/ReportPersonalizzati/Stampa nuovo.xml");
    // Two fixed times a day apart, so the outcome does not depend on how fast the files are
    // written.
    const QDateTime ieri = QDateTime::currentDateTime().addDays(-1), oggi = QDateTime::currentDateTime();
    // The time is set after the content, since writing would move it to the present. Qt changes a
    // file's time only while the file is open, hence the second open.
    auto scrivi = [](const QString& p, const QByteArray& dati, const QDateTime& quando) {
        ScriviFile(p, dati);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    };
    auto leggi = [](const QString& p) {
        QFile f(p);
        // A file that cannot be opened gives a text none of the files contain, so it is not
        // mistaken for an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };
    scrivi(installati + QStringLiteral("/Stampa nuovo.xml"), "installed new", oggi);
    scrivi(installati + QStringLiteral("/Stampa nuovo.ini"), "installed ini", oggi);
    scrivi(installati + QStringLiteral("/Stampa vecchio.xml"), "installed old", oggi);
    scrivi(installati + QStringLiteral("/Stampa attuale.xml"), "installed same", ieri);
    scrivi(installati + QStringLiteral("/Riepilogo nuovo.xml"), "installed summary", oggi);
    scrivi(installati + QStringLiteral("/Altro.xml"), "not a layout", oggi);
    scrivi(programma + QStringLiteral("/Stampa vecchio.xml"), "program old", ieri);
    scrivi(programma + QStringLiteral("/Stampa attuale.xml"), "program newer", oggi);
    scrivi(azienda, "company's own", ieri);

    // Four copies: both "Stampa nuovo" files and the summary, which were missing, and "Stampa
    // vecchio", whose copy was older. "Stampa attuale" is newer in the program folder, and "Altro"
    // does not carry the name of a layout.
    EXPECT_EQ(client::print::AggiornaLayout(installati, programma), 4);
    EXPECT_EQ(leggi(programma + QStringLiteral("/Riepilogo nuovo.xml")), "installed summary");
    EXPECT_EQ(leggi(programma + QStringLiteral("/Stampa nuovo.xml")), "installed new");
    EXPECT_EQ(leggi(programma + QStringLiteral("/Stampa nuovo.ini")), "installed ini");
    EXPECT_EQ(leggi(programma + QStringLiteral("/Stampa vecchio.xml")), "installed old");
    EXPECT_EQ(leggi(programma + QStringLiteral("/Stampa attuale.xml")), "program newer");
    EXPECT_EQ(leggi(programma + QStringLiteral("/Altro.xml")), "(missing)");
    EXPECT_EQ(leggi(azienda), "company's own");
    // Copies stamped with the present time would look newer than a later installation. With equal
    // times a second run finds nothing to do.
    EXPECT_EQ(client::print::AggiornaLayout(installati, programma), 0) << "the copies keep the installed time";
}

// A layout whose picture names the index or the log of a company the program holds
// (by name or by a link): the picture is not read, the report is made without it,
// and the process keeps its locks on the company while another program writes it.
TEST_F(ReportMotore, ImmagineSulFileDiUnAziendaApertaNonLetta)
{
    const QString azienda = m_dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    // The connection stays open through the whole test, so that this process holds its locks while
    // the reports run.
    db::ConnectionPtr cn = db::Connection::CreateFile(azienda);
    cn->Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    const QString link = m_dir.filePath(QStringLiteral("logo.png"));
    // An ordinary picture name that leads to the index file: comparing names alone would not
    // recognise it.
    ASSERT_TRUE(QFile::link(azienda + QStringLiteral("-shm"), link));
    // On POSIX systems, closing any descriptor of a file drops all the record locks the process
    // holds on it. Merely opening the index as a picture and closing it again would therefore free
    // the company for other programs, so the reports run while another program writes.
    EXPECT_EQ(ScrittureVisteDaAltri(cn, azienda,
                                    [&] {
                                        for (const QString& immagine :
                                             {azienda + QStringLiteral("-shm"), azienda + QStringLiteral("-wal"), link}) {
                                            SCOPED_TRACE(immagine.toStdString());
                                            const QByteArray xml =
                                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RavoReport version=\"1\">\n"
                                                "  <Page width=\"11906\" height=\"16838\"/>\n"
                                                "  <PageHeader name=\"Testata\" height=\"600\">\n"
                                                "    <Image name=\"imgLogo\" left=\"0\" top=\"0\" width=\"600\" height=\"300\" picture=\"" +
                                                immagine.toUtf8() +
                                                "\"/>\n  </PageHeader>\n  <Detail name=\"Corpo\" height=\"250\"/>\n</RavoReport>\n";
                                            arKelmoReport r;
                                            carica(r, xml);
                                            RigheInMemoria righe = righeConti();
                                            r.Run(righe);
                                            // The refused picture does not stop the report: its
                                            // pages are still made.
                                            EXPECT_GE(r.Documento().PageCount(), 1);
                                            EXPECT_EQ(r.Documento().PictureCount(), 0);
                                        }
                                    }),
              "");
    // Asked while the connection is still open; closing it would give up the locks in any case.
    EXPECT_TRUE(LockDelProcesso(azienda + QStringLiteral("-shm")));
    cn->Close();
}

} // namespace
} // namespace ravo::test
