// The preview windows: the page and zoom boxes, the page commands at the bounds,
// the modal showing through the print object (close box, Esc, Enter), printing all
// pages or the page on view, and the cost of a document of thousands of pages.
#include "KelmoTestEnv.h"
#include "PdfLetto.h"
#include "controls/ActiveBar.h"
#include "db/Connection.h"
#include "print/Anteprime.h"
#include "print/PagineReport.h"
#include "print/VistaPagine.h"
#include "print/frmKelmoAnteprima.h"
#include "print/frmKelmoReport.h"
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <unistd.h>

namespace ravo::test {
namespace {

using client::clsKelmo;
using client::print::AnteprimaStampa;
using client::print::frmKelmoAnteprima;
using client::print::frmKelmoReport;
using client::print::PageDocument;
using client::print::PagineDiDocumento;
using client::print::VistaPagine;

// A4 in twentieths of a point, 1440 to the inch: 11906 / 1440 is about 8.27 inches, that is 210
// mm.
constexpr float kA4Larghezza = 11906, kA4Altezza = 16838;

// n A4 pages, each with its number; page 2 lies in landscape, so that a printed
// page tells which one it was.
void riempi(PageDocument& doc, qint32 n)
{
    client::print::Style s;
    s.fontName = QStringLiteral("Courier New");
    const quint32 stile = doc.StyleIndex(s);
    for (qint32 i = 1; i <= n; ++i) {
        if (i == 2)
            doc.AddPage(kA4Altezza, kA4Larghezza);
        else
            doc.AddPage(kA4Larghezza, kA4Altezza);
        doc.AddText(1000, 1000, 10000, 240, stile, 0, QStringLiteral("Pagina %1").arg(i));
    }
}

// What the preview had set on the printer when it asked for the print dialog, and the PDF the
// dialog then sent the print to.
struct Stampata {
    QPrinter::PrintRange intervallo;
    int da, a;
    QString file;
};

// Common ground of the preview tests: the preview windows are installed for the print object, and
// the print dialog is replaced by one that accepts at once and sends the print to a PDF in the
// test's folder.
class AnteprimaBase : public KelmoTest {
protected:
    void SetUp() override
    {
        KelmoTest::SetUp();
        client::print::InstallaAnteprime();
        AnteprimaStampa::RegistraDialogoStampa([this](QPrinter& printer, QWidget*) {
            // The number comes from the records already held, so the first print goes to
            // stampa1.pdf and the second to stampa2.pdf; stampate[i] always names its own file.
            // The range is recorded as the preview left it, before the output is redirected.
            const QString file = home() + QStringLiteral("/stampa%1.pdf").arg(stampate.size() + 1);
            stampate.push_back({printer.printRange(), printer.fromPage(), printer.toPage(), file});
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        });
    }
    void TearDown() override
    {
        // The windows and the dialog, whose function captures this fixture, are withdrawn before
        // the base class drops the scripted user interface and the temporary folder they rely on.
        client::print::RimuoviAnteprime();
        AnteprimaStampa::RegistraDialogoStampa({});
        KelmoTest::TearDown();
    }

    static ActiveBarTool* tool(AnteprimaStampa* f, const char* nome)
    {
        return f->acbControlli()->Tool(QStringLiteral("tlbStandard"), QLatin1String(nome));
    }
    static QString testo(AnteprimaStampa* f, const char* nome) { return tool(f, nome)->Text(); }
    static void clic(AnteprimaStampa* f, const char* nome) { tool(f, nome)->action()->trigger(); }
    // Typed into a box and entered with Enter.
    static void invio(AnteprimaStampa* f, const char* nome, const QString& t)
    {
        // Setting the text alone enters nothing; it is the Return key, sent to the focused box,
        // that makes the window take the value.
        QLineEdit* e = tool(f, nome)->lineEdit();
        e->setFocus();
        e->setText(t);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Runs `azioni` once the modal preview is up, then hides it if it is still shown,
    // so that a failing check never leaves the test waiting.
    static void mentreModale(std::function<void()> azioni)
    {
        // The timer fires only once an event loop runs, which here is the loop of the modal
        // window. So this must be called before the blocking call (EndDoc or
        // MostraAnteprimaReport), and what the actions capture by reference must live until that
        // call returns. A failed ASSERT inside the actions leaves only their own function, so the
        // hiding below still takes place.
        QTimer::singleShot(0, [azioni] {
            azioni();
            if (QWidget* w = QApplication::activeModalWidget())
                w->hide();
        });
    }
    // A key to the window's surface, as the user types it there.
    static void tasto(AnteprimaStampa* f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Keys such as Ctrl+H are shortcuts, which Qt matches only in the active window, so the
        // window is activated before the key is sent to its surface.
        QApplication::setActiveWindow(f);
        f->vista()->setFocus();
        QTest::keyClick(f->vista(), k, m);
    }
    // Objects given to deleteLater() go only when an event loop handles the request. The body of a
    // test runs outside such a loop, so the pending deletions are carried out here by hand.
    static void eliminaRinviati() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::vector<Stampata> stampate;
};

// ---- Both windows: the boxes ----

enum class Tipo { Disegno, Report };

// Runs each test below on both windows, the drawn preview and the report preview, over the same
// twelve-page document. Where the two differ, the test asks disegno().
class AnteprimaFinestre : public AnteprimaBase, public ::testing::WithParamInterface<Tipo> {
protected:
    void SetUp() override
    {
        AnteprimaBase::SetUp();
        riempi(doc, 12);
        if (GetParam() == Tipo::Disegno) {
            // The drawn preview is one shared window reached through Istanza(), while a report
            // preview is created anew. Both are held through the common base, so the tests can
            // treat them alike.
            auto* f = frmKelmoAnteprima::Istanza();
            f->setDocumento(&doc);
            finestra = f;
        } else {
            auto* f = new frmKelmoReport;
            f->setReport(PagineDiDocumento(doc));
            finestra = f;
        }
        finestra->resize(900, 700);
        finestra->show();
        finestra->AggiornaControlli();
    }
    void TearDown() override
    {
        // The window goes before the document it shows, which is a member of this fixture. If it
        // has already been destroyed the QPointer is null and the delete does nothing.
        delete finestra.data();
        AnteprimaBase::TearDown();
    }
    bool disegno() const { return GetParam() == Tipo::Disegno; }
    VistaPagine* vista() const { return finestra->vista(); }

    PageDocument doc;
    QPointer<AnteprimaStampa> finestra;
};

TEST_P(AnteprimaFinestre, ZoomDigitatoOScelto)
{
    using Modo = VistaPagine::ModoZoom;
    // One typed text and what both windows must make of it. The two zooms count only in the
    // Percentuale mode; elsewhere they stand at 0 and are not compared.
    struct Caso {
        QString testo;
        Modo modo;
        double zoomDisegno, zoomReport;   // percentage, when the mode is Percentuale
        QString casella;                  // empty: the zoom read back, formatted
        bool messaggioDisegno, messaggioReport;
        QString casellaDisegno;           // overrides casella for the drawn window
    };
    // The drawn window keeps fractions while the report one holds whole percentages, a half going
    // to the even number: 87,6 gives 87.6 and 88, 100,5 gives 100.5 and 100, yet both boxes show
    // the typed value with two decimals. Values outside 10 to 500 are brought to the nearer bound
    // without a message, so 900 becomes 500 and 3 becomes 10. Zero and an empty box mean the whole
    // page; other words do too, but with a message.
    const Caso casi[] = {
        {QStringLiteral("150"), Modo::Percentuale, 150, 150, QStringLiteral("150,00"), false, false, {}},
        {QStringLiteral("100"), Modo::Percentuale, 100, 100, QStringLiteral("100,00"), false, false, {}},
        {QStringLiteral("87,6"), Modo::Percentuale, 87.6, 88, QStringLiteral("87,60"), false, false, {}},
        {QStringLiteral("100,5"), Modo::Percentuale, 100.5, 100, QStringLiteral("100,50"), false, false, {}},
        {QStringLiteral("900"), Modo::Percentuale, 500, 500, QStringLiteral("500,00"), false, false, {}},
        {QStringLiteral("3"), Modo::Percentuale, 10, 10, QStringLiteral("10,00"), false, false, {}},
        {QStringLiteral("0"), Modo::PaginaIntera, 0, 0, {}, false, false, {}},
        {QString(), Modo::PaginaIntera, 0, 0, {}, false, false, {}},
        {QStringLiteral("abc"), Modo::PaginaIntera, 0, 0, {}, true, true, {}},
        {QStringLiteral("Larghezza"), Modo::Larghezza, 0, 0, {}, false, false, {}},
        {QStringLiteral("Pagina intera"), Modo::PaginaIntera, 0, 0, {}, false, false, {}},
        {QStringLiteral("Due pagine"), Modo::DuePagine, 0, 0, {}, false, true, QStringLiteral("Due pagine")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        invio(finestra, "cmbZoom", QStringLiteral("75"));   // a known start, away from every case
        ui->messages.clear();
        const int beep = ui->beeps;
        invio(finestra, "cmbZoom", c.testo);
        const bool messaggio = disegno() ? c.messaggioDisegno : c.messaggioReport;
        // The report window has no two-page mode: it refuses "Due pagine" with a message and falls
        // back to the whole page.
        const Modo modo = (!disegno() && c.modo == Modo::DuePagine) ? Modo::PaginaIntera : c.modo;
        EXPECT_EQ(vista()->Modo(), modo);
        if (modo == Modo::Percentuale) {
            EXPECT_DOUBLE_EQ(vista()->Zoom(), disegno() ? c.zoomDisegno : c.zoomReport);
        }
        if (modo == Modo::Larghezza) {
            // Turns the page width into pixels at the current zoom: at 96 dpi and 100 percent,
            // 11906 / 1440 * 96 is about 794 pixels. The result may differ from the view's width
            // by up to 30 pixels.
            EXPECT_NEAR(vista()->Zoom() * kA4Larghezza / 1440 * vista()->logicalDpiX() / 100,
                        vista()->viewport()->width(), 30)
                << "the page width fills the view";
        }
        // The expected text is chosen in order: the one special to the drawn window, then the
        // common one, and otherwise the zoom read back from the view. This last serves the fitted
        // modes, whose percentage depends on the window's size; the report's is rounded to a whole
        // number first.
        QString attesa = disegno() && !c.casellaDisegno.isEmpty() ? c.casellaDisegno : c.casella;
        if (attesa.isEmpty()) {
            const double letto = disegno() ? vista()->Zoom() : std::nearbyint(vista()->Zoom());
            attesa = AnteprimaStampa::FormatZoom(letto);
        }
        EXPECT_EQ(testo(finestra, "cmbZoom"), attesa);
        // This check has to stop the test, since messages[0] is read just below.
        ASSERT_EQ(ui->messages.size(), messaggio ? 1u : 0u);
        EXPECT_EQ(ui->beeps - beep, messaggio ? 1 : 0);
        if (messaggio) {
            EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Valore non consentito."));
            EXPECT_EQ(ui->messages[0].style, vbExclamation);
            EXPECT_EQ(ui->messages[0].title, QStringLiteral("Anteprima di stampa"));
        }
    }
    // Picked from the list, as typed.
    auto* lista = tool(finestra, "cmbZoom")->comboBox();
    lista->setCurrentIndex(lista->findText(QStringLiteral("200")));
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the signal is raised by hand.
    Q_EMIT lista->activated(lista->currentIndex());
    EXPECT_DOUBLE_EQ(vista()->Zoom(), 200);
    EXPECT_EQ(testo(finestra, "cmbZoom"), QStringLiteral("200,00"));
}

TEST_P(AnteprimaFinestre, CasellaPagina)
{
    // The box counts pages from 1 and the view from 0, hence both values: typing 7 must show 7 and
    // give index 6.
    struct Caso { QString testo; QString casella; qint32 indice; bool messaggio; };
    // Numbers out of range go to the nearer end with a message: 999 to page 12, 0 to page 1. The
    // twenty-digit number does not fit in 64 bits and must still count as too large, and an empty
    // box counts as too small.
    const Caso casi[] = {
        {QStringLiteral("7"), QStringLiteral("7"), 6, false},
        {QStringLiteral("12"), QStringLiteral("12"), 11, false},
        {QStringLiteral("999"), QStringLiteral("12"), 11, true},
        {QStringLiteral("99999999999999999999"), QStringLiteral("12"), 11, true},
        {QStringLiteral("0"), QStringLiteral("1"), 0, true},
        {QString(), QStringLiteral("1"), 0, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        // Starts each case from the fifth page, where none of them ends, so a box entry that had
        // no effect would be noticed.
        vista()->setPagina(4);
        ui->messages.clear();
        invio(finestra, "txtPagina", c.testo);
        EXPECT_EQ(testo(finestra, "txtPagina"), c.casella);
        EXPECT_EQ(vista()->Pagina(), c.indice);
        ASSERT_EQ(ui->messages.size(), c.messaggio ? 1u : 0u);
        if (c.messaggio) {
            EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Valore non consentito."));
        }
    }
    // Letters never reach the box; each one beeps.
    QLineEdit* e = tool(finestra, "txtPagina")->lineEdit();
    e->clear();
    const int beep = ui->beeps;
    // Typed key by key, because setText() would bypass the filtering of keys. The digits 1 and 0
    // get in, while the letter and the comma give the two beeps.
    QTest::keyClicks(e, QStringLiteral("1a0,"));
    EXPECT_EQ(e->text(), QStringLiteral("10"));
    EXPECT_EQ(ui->beeps - beep, 2);
    // What is typed in the page-count box changes nothing and the next refresh overwrites it.
    invio(finestra, "txtPagine", QStringLiteral("3"));
    EXPECT_EQ(vista()->NumeroPagine(), 12);
    clic(finestra, "mnuPrima");
    EXPECT_EQ(testo(finestra, "txtPagine"), QStringLiteral("12"));
}

TEST_P(AnteprimaFinestre, ComandiDiPaginaAgliEstremi)
{
    struct Passo { const char* tool; QString casella; };
    // The steps build on one another from page 1, so their order matters: a command at a bound
    // must stay there, as with mnuPrecedente on page 1 and mnuSuccessiva on page 12.
    const Passo passi[] = {
        {"mnuPrima", QStringLiteral("1")},      {"mnuPrecedente", QStringLiteral("1")},
        {"mnuSuccessiva", QStringLiteral("2")}, {"mnuUltima", QStringLiteral("12")},
        {"mnuSuccessiva", QStringLiteral("12")}, {"mnuPrecedente", QStringLiteral("11")},
        {"mnuPrima", QStringLiteral("1")},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.tool);
        clic(finestra, p.tool);
        EXPECT_EQ(testo(finestra, "txtPagina"), p.casella);
        EXPECT_EQ(vista()->Pagina() + 1, p.casella.toInt());
    }
    // Unlike a wrong number in the page box, a page command at a bound gives no message.
    EXPECT_TRUE(ui->messages.empty());
    // Turning pages inside the surface or the viewer updates the page box.
    tasto(finestra, Qt::Key_PageDown);
    tasto(finestra, Qt::Key_PageDown);
    // The steps above ended on page 1, so two pages down lead to page 3.
    EXPECT_EQ(testo(finestra, "txtPagina"), QStringLiteral("3"));
    tasto(finestra, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(testo(finestra, "txtPagina"), QStringLiteral("12"));
    // ... and zooming inside it, the zoom box.
    invio(finestra, "cmbZoom", QStringLiteral("100"));
    tasto(finestra, Qt::Key_Plus, Qt::ControlModifier);
    // One step in from 100 percent leads to 120; the zoom was typed just before so that the step
    // has a known base.
    EXPECT_EQ(testo(finestra, "cmbZoom"), AnteprimaStampa::FormatZoom(120));
}

TEST_P(AnteprimaFinestre, BarraDegliStrumenti)
{
    struct Voce { const char* tool; QString caption, tip, descrizione; QKeySequence tasto; };
    const Voce voci[] = {
        {"mnuStampa", QStringLiteral("&Stampa"), QStringLiteral("Stampa tutte le pagine"),
         QStringLiteral("Stampa tutte le pagine"), QKeySequence(QStringLiteral("Ctrl+S"))},
        {"mnuStampaPagina", QString(), QStringLiteral("Stampa la pagina corrente"),
         QStringLiteral("Stampa pagina corrente"), {}},
        {"mnuPrima", QStringLiteral("Prima"), QStringLiteral("Passa alla prima pagina"),
         QStringLiteral("Passa alla prima pagina"), {}},
        {"mnuPrecedente", QStringLiteral("&Precedente"), QStringLiteral("Passa alla pagina precedente"),
         QStringLiteral("Passa alla pagina precedente"), QKeySequence(QStringLiteral("Ctrl+P"))},
        {"mnuSuccessiva", QStringLiteral("Successiva"), QStringLiteral("Passa alla pagina successiva"),
         QStringLiteral("Passa alla pagina successiva"), {}},
        {"mnuUltima", QStringLiteral("Ultima"), QStringLiteral("Passa all'ultima pagina"),
         QStringLiteral("Passa all'ultima pagina"), {}},
        {"mnuChiudi", QStringLiteral("C&hiudi"), QStringLiteral("Chiudi"), QStringLiteral("Chiudi"),
         QKeySequence(QStringLiteral("Ctrl+H"))},
        {"txtPagina", QStringLiteral("Pagina"), QStringLiteral("Imposta la pagina corrente"),
         QStringLiteral("Imposta la pagina corrente"), {}},
        {"txtPagine", QStringLiteral("di"), QString(), QStringLiteral("Numero di pagine"), {}},
        {"cmbZoom", QStringLiteral("Zoom"), QStringLiteral("Imposta lo zoom"), QStringLiteral("Imposta lo zoom"), {}},
    };
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Anteprima di stampa"));
    EXPECT_EQ(finestra->acbControlli()->objectName(), QStringLiteral("acbControlli"));
    EXPECT_EQ(vista()->objectName(), disegno() ? QStringLiteral("vspAnteprima") : QStringLiteral("arAnteprima"));
    for (const Voce& v : voci) {
        SCOPED_TRACE(v.tool);
        ActiveBarTool* t = tool(finestra, v.tool);
        // A missing tool ends the test here, before the pointer is used.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Caption(), v.caption);
        // A tool with a key shows it after its hint.
        const QString tip = v.tasto.isEmpty() ? v.tip : v.tip + QStringLiteral(" (") + v.tasto.toString() + QLatin1Char(')');
        EXPECT_EQ(t->ToolTipText(), tip);
        EXPECT_EQ(t->Description(), v.descrizione);
        // value(0) gives an empty key sequence when the tool has no shortcut, which equals the
        // empty one in the table.
        EXPECT_EQ(t->ShortCuts().value(0), v.tasto);
    }
    QStringList lista;
    for (int i = 0; i < tool(finestra, "cmbZoom")->ListCount(); ++i)
        lista << tool(finestra, "cmbZoom")->List(i);
    // The order is checked too. The drawn window has eleven entries, the last being the two-page
    // view the report window lacks.
    QStringList attesa{"500", "200", "150", "100", "75", "50", "25", "10", "Larghezza", "Pagina intera"};
    if (disegno())
        attesa << QStringLiteral("Due pagine");
    EXPECT_EQ(lista, attesa);
    // The surface fills the window under the band.
    const int h = finestra->acbControlli()->Band(QStringLiteral("tlbStandard"))->Height() / 15;
    finestra->resize(700, 500);
    // The surface begins right under the band and takes the rest of the window: with a band of 30
    // pixels it would be 700 wide and 470 high.
    EXPECT_EQ(vista()->geometry(), QRect(0, h, 700, 500 - h));
}

TEST_P(AnteprimaFinestre, StampaTutteOLaPaginaInVista)
{
    // Goes to page 2, the only landscape one, so that the printed PDF shows by its shape which
    // page came out. The single page is printed before the whole document on purpose: in the other
    // order a page range left set on the printer would not be noticed.
    clic(finestra, "mnuSuccessiva");
    clic(finestra, "mnuStampaPagina");
    clic(finestra, "mnuStampa");
    ASSERT_EQ(stampate.size(), 2u);
    EXPECT_EQ(stampate[0].intervallo, QPrinter::PageRange);
    EXPECT_EQ(stampate[0].da, 2);
    EXPECT_EQ(stampate[0].a, 2);
    EXPECT_EQ(stampate[1].intervallo, QPrinter::AllPages) << "printing all pages forgets the page printed before";
    const PdfLetto pagina = LeggiPdf(stampate[0].file);
    ASSERT_TRUE(pagina.valido);
    ASSERT_EQ(pagina.pagine.size(), 1u);
    EXPECT_GT(pagina.pagine[0].width(), pagina.pagine[0].height()) << "page 2, the landscape one";
    const PdfLetto tutte = LeggiPdf(stampate[1].file);
    ASSERT_TRUE(tutte.valido);
    EXPECT_EQ(tutte.pagine.size(), 12u);
}

// The Print of the preview over a file the program must keep (the open company by
// every form of its path, its log and index, the program's settings, the workstation's
// key): refused with a word naming the file, nothing written over it, the company
// still working. Qt's printer never writes a file itself.
TEST_P(AnteprimaFinestre, StampaSuUnFileTenutoRifiutata)
{
    // The inner folder exists only so that a path can go down into it and back up with "..".
    QDir(home()).mkpath(QStringLiteral("Dati/sotto"));
    const QString cartella = home() + QStringLiteral("/Dati");
    const QString azienda = cartella + QStringLiteral("/DEMARCHI.MDB");
    {
        // The file is created through a connection of its own, closed and released before the
        // company is opened below.
        db::ConnectionPtr nuova = db::Connection::CreateFile(azienda);
        nuova->Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        nuova->Close();
    }
    db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
    cn->Execute(QStringLiteral("INSERT INTO t (x) VALUES (1)"));
    // The write-ahead log appears with the insert and stays while the connection is open. It is
    // checked here because the log and its index are among the files tried below.
    ASSERT_TRUE(QFile::exists(azienda + QStringLiteral("-wal")));
    ASSERT_TRUE(QFile::link(azienda, home() + QStringLiteral("/collegamento.MDB")));
    ASSERT_TRUE(QFile::link(cartella, home() + QStringLiteral("/Cartella")));
    // A hard link has nothing in its path that leads to the company's file; only the identity of
    // the file on disk tells that they are the same. The PDF extension makes the name look like an
    // ordinary output.
    ASSERT_EQ(::link(QFile::encodeName(azienda).constData(), QFile::encodeName(home() + QStringLiteral("/stesso.pdf")).constData()), 0);
    const QString chiave = home() + QStringLiteral("/chiave-postazione");
    qputenv("RAVO_KEY_FILE", QFile::encodeName(chiave));
    scrivi(chiave, "CHIAVE");
    scrivi(home() + QStringLiteral("/convers.ini"), "[Conversione]\n");
    // The same company file by its plain path, with "." and "..", relative to the current folder,
    // through a link to the file, through a link to its folder and by a hard link; then its log
    // and index, the settings and the key.
    const QStringList tenuti = {azienda,
                                cartella + QStringLiteral("/./DEMARCHI.MDB"),
                                cartella + QStringLiteral("/sotto/../DEMARCHI.MDB"),
                                QStringLiteral("Dati/DEMARCHI.MDB"),
                                home() + QStringLiteral("/collegamento.MDB"),
                                home() + QStringLiteral("/Cartella/DEMARCHI.MDB"),
                                home() + QStringLiteral("/stesso.pdf"),
                                azienda + QStringLiteral("-wal"),
                                azienda + QStringLiteral("-shm"),
                                home() + QStringLiteral("/convers.ini"),
                                chiave};
    const QString cwd = QDir::currentPath();
    // The relative path in the list resolves only while the program's folder is the current one.
    // The former folder is put back after the loop, since it belongs to the whole process and so
    // to the later tests.
    QDir::setCurrent(home());
    // Only its name and times are looked at: a descriptor of the company's files closed
    // here would drop the locks the engine holds.
    const auto impronta = [](const QString& f) {
        const QFileInfo i(f);
        return QStringLiteral("%1 %2").arg(i.size()).arg(i.lastModified().toMSecsSinceEpoch());
    };
    QString scelto;
    // Takes the place of the dialog set by the fixture, so nothing is added to stampate in this
    // test. It holds scelto by reference: each print goes to the path the variable has at that
    // moment.
    AnteprimaStampa::RegistraDialogoStampa([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(scelto);
        return true;
    });
    for (const QString& f : tenuti) {
        SCOPED_TRACE(f.toStdString());
        scelto = f;
        // Taken before the print and compared after it: an equal size and modification time show
        // that the refused file was left alone.
        const QString prima = impronta(f);
        ui->messages.clear();
        clic(finestra, "mnuStampa");
        ASSERT_EQ(ui->messages.size(), 1u);
        // Only the bits of the icon are compared, so the test does not depend on the buttons of
        // the message.
        EXPECT_EQ(ui->messages[0].style & 0x70, vbExclamation);
        EXPECT_TRUE(ui->lastMessage().prompt.contains(QStringLiteral("Impossibile scrivere il file")))
            << ui->lastMessage().prompt.toStdString();
        EXPECT_EQ(impronta(f).toStdString(), prima.toStdString()) << "the file was written";
    }
    QDir::setCurrent(cwd);
    // The key is a plain file without database locks, so it can be opened and compared by content.
    EXPECT_EQ(leggi(chiave), QByteArray("CHIAVE"));
    // Any other file is written, whole.
    scelto = home() + QStringLiteral("/stampa.pdf");
    ui->messages.clear();
    clic(finestra, "mnuStampa");
    EXPECT_TRUE(ui->messages.empty()) << (ui->messages.empty() ? std::string() : ui->messages.back().prompt.toStdString());
    const PdfLetto letto = LeggiPdf(scelto);
    ASSERT_TRUE(letto.valido);
    EXPECT_EQ(letto.pagine.size(), 12u);
    // The connection opened before the refused prints must still write: this second row joins the
    // one inserted at the start, giving a count of 2, and the engine's own check of the file must
    // answer "ok".
    cn->Execute(QStringLiteral("INSERT INTO t (x) VALUES (2)"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 2);
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    cn->Close();
    // The variable belongs to the process and would otherwise still point later tests at this
    // test's folder.
    qunsetenv("RAVO_KEY_FILE");
}

INSTANTIATE_TEST_SUITE_P(Anteprima, AnteprimaFinestre, ::testing::Values(Tipo::Disegno, Tipo::Report),
                         [](const auto& info) {
                             // Gives each run a readable ending, as in CasellaPagina/Disegno, in
                             // place of a plain index. GoogleTest accepts only letters, digits and
                             // underscores in such a name.
                             return std::string(info.param == Tipo::Disegno ? "Disegno" : "Report");
                         });

// ---- Through the print object ----

class AnteprimaModale : public AnteprimaBase {
protected:
    // A drawn three-page document, page 2 in landscape.
    static void trePagine(clsKelmo& k)
    {
        // StartDoc already provides the first page, so NewPage is called only from the second on.
        // The orientation is set before NewPage because it applies to the page about to begin; 1
        // puts page 3 back in portrait.
        k.StartDoc();
        for (int i = 1; i <= 3; ++i) {
            if (i > 1) {
                k.setOrientation(i == 2 ? 2 : 1);
                k.NewPage();
            }
            k.DrawText(QStringLiteral("Pagina %1").arg(i));
        }
    }
};

TEST_F(AnteprimaModale, DocumentoDisegnatoMassimizzatoSfogliatoEStampato)
{
    clsKelmo k;
    trePagine(k);
    k.setPrintDestination(1);
    // Set from inside the modal actions and checked after EndDoc: if the preview never came up,
    // the checks in there would be skipped and only this flag would tell.
    bool vista = false;
    mentreModale([&] {
        frmKelmoAnteprima* f = frmKelmoAnteprima::Caricata();
        ASSERT_NE(f, nullptr);
        vista = f->isVisible();
        EXPECT_TRUE(f->isMaximized());
        EXPECT_EQ(f->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(testo(f, "txtPagine"), QStringLiteral("3"));
        struct Passo { const char* tool; const char* casella; };
        // The sequence ends on page 2, so that the later mnuStampaPagina prints the landscape
        // page.
        for (const Passo& p : {Passo{"mnuSuccessiva", "2"}, Passo{"mnuUltima", "3"}, Passo{"mnuPrecedente", "2"},
                               Passo{"mnuPrima", "1"}, Passo{"mnuSuccessiva", "2"}}) {
            clic(f, p.tool);
            EXPECT_EQ(testo(f, "txtPagina"), QLatin1String(p.casella)) << p.tool;
        }
        invio(f, "cmbZoom", QStringLiteral("Larghezza"));
        EXPECT_EQ(testo(f, "cmbZoom"), AnteprimaStampa::FormatZoom(f->vista()->Zoom()));
        // The word typed is not kept: the box turns it into the percentage that results from
        // fitting the width.
        EXPECT_NE(testo(f, "cmbZoom"), QStringLiteral("Larghezza"));
        clic(f, "mnuStampaPagina");
        // The close box hides the window.
        f->windowHandle()->close();
    });
    // Shows the preview and returns only once the window is hidden, so the actions above have run
    // by the time the checks below are made.
    k.EndDoc();
    EXPECT_TRUE(vista);
    // Caricata() gives the window only if it is loaded and does not create it, so it can tell a
    // hidden window from an unloaded one.
    frmKelmoAnteprima* f = frmKelmoAnteprima::Caricata();
    ASSERT_NE(f, nullptr) << "the close box leaves the window loaded";
    EXPECT_FALSE(f->isVisible());
    // The view counts from 0, so index 1 is page 2, the page on view when the window was closed.
    EXPECT_EQ(f->vista()->Pagina(), 1) << "a hidden window keeps its page";
    ASSERT_EQ(stampate.size(), 1u);
    const PdfLetto pdf = LeggiPdf(stampate[0].file);
    ASSERT_TRUE(pdf.valido);
    ASSERT_EQ(pdf.pagine.size(), 1u);
    EXPECT_GT(pdf.pagine[0].width(), pdf.pagine[0].height()) << "page 2 alone";
}

TEST_F(AnteprimaModale, EscScaricaInvioStampaChiudiNasconde)
{
    clsKelmo k;
    trePagine(k);
    k.setPrintDestination(1);
    // Enter prints every page and leaves the window shown; Control+H hides it.
    bool ancoraVisibile = false;
    mentreModale([&] {
        frmKelmoAnteprima* f = frmKelmoAnteprima::Caricata();
        tasto(f, Qt::Key_Return);
        // Read between the two keys, because at the end the window is hidden either way and could
        // not show that Enter had left it open.
        ancoraVisibile = f->isVisible();
        tasto(f, Qt::Key_H, Qt::ControlModifier);
    });
    k.EndDoc();
    EXPECT_TRUE(ancoraVisibile);
    ASSERT_EQ(stampate.size(), 1u);
    EXPECT_EQ(stampate[0].intervallo, QPrinter::AllPages);
    EXPECT_EQ(LeggiPdf(stampate[0].file).pagine.size(), 3u);
    // Control+H only hides the window: it must still be loaded here, whereas after Esc it must be
    // gone.
    ASSERT_NE(frmKelmoAnteprima::Caricata(), nullptr);
    EXPECT_FALSE(frmKelmoAnteprima::Caricata()->isVisible());
    // Esc unloads it; the next preview loads it again.
    mentreModale([&] { tasto(frmKelmoAnteprima::Caricata(), Qt::Key_Escape); });
    // EndDoc is called again without a new StartDoc and shows the same document once more.
    k.EndDoc();
    // Runs the pending deletions first; until then a window waiting for its deferred delete could
    // still be found as loaded.
    eliminaRinviati();
    EXPECT_EQ(frmKelmoAnteprima::Caricata(), nullptr);
    bool ricaricata = false;
    // The actions only look at the window; the helper hides it afterwards, and that is what lets
    // EndDoc return.
    mentreModale([&] { ricaricata = frmKelmoAnteprima::Caricata() && frmKelmoAnteprima::Caricata()->isVisible(); });
    k.EndDoc();
    EXPECT_TRUE(ricaricata);
}

TEST_F(AnteprimaModale, ReportSopraLaFinestraDataEPropriaDiOgniOggetto)
{
    PageDocument doc;
    riempi(doc, 4);
    QWidget principale;
    principale.setGeometry(120, 90, 700, 520);
    principale.show();
    // Declared outside the inner block, so that it can still be asked about the window after the
    // print object has gone.
    QPointer<frmKelmoReport> prima;
    {
        clsKelmo k;
        QRect posto;
        // Starts at true, the opposite of what is expected, so the check after the showing fails
        // if the actions never ran.
        bool massimizzata = true;
        mentreModale([&] {
            prima = qobject_cast<frmKelmoReport*>(QApplication::activeModalWidget());
            ASSERT_NE(prima, nullptr);
            posto = prima->geometry();
            massimizzata = prima->isMaximized();
            EXPECT_EQ(testo(prima, "txtPagine"), QStringLiteral("4"));
            EXPECT_EQ(testo(prima, "txtPagina"), QStringLiteral("1"));
        });
        k.MostraAnteprimaReport(PagineDiDocumento(doc), &principale);
        // The preview takes the place and size of the window it was given, here 700 by 520 at
        // position 120, 90.
        EXPECT_EQ(posto, principale.geometry());
        EXPECT_FALSE(massimizzata);
        // The same object shows its report in the same window; a maximised main
        // window gives a maximised preview.
        principale.showMaximized();
        QPointer<frmKelmoReport> seconda;
        mentreModale([&] {
            seconda = qobject_cast<frmKelmoReport*>(QApplication::activeModalWidget());
            massimizzata = seconda && seconda->isMaximized();
        });
        k.MostraAnteprimaReport(PagineDiDocumento(doc), &principale);
        EXPECT_EQ(seconda, prima);
        EXPECT_TRUE(massimizzata);
        // Guards the check at the end: the window must still exist here, or its being null after
        // the block would not show that the print object took it along.
        ASSERT_FALSE(prima.isNull());
        // The drawn preview is loaded by a print object too, and unloaded with it.
        frmKelmoAnteprima::Istanza();
    }
    EXPECT_TRUE(prima.isNull()) << "the report preview goes with its print object";
    EXPECT_EQ(frmKelmoAnteprima::Caricata(), nullptr);
}

// ---- A year's journal book ----

TEST_F(AnteprimaBase, AnteprimaTremilaPagineDisegnaSoloLePagineInVista)
{
    // Three thousand pages of a hundred lines make 300,000 texts. Lines lie 151 units apart from
    // 400 on, so the last begins at 15349 and the page of 16838 holds them all.
    PageDocument doc;
    client::print::Style s;
    s.fontName = QStringLiteral("Courier New");
    s.fontSize = 7;
    const quint32 stile = doc.StyleIndex(s);
    for (qint32 p = 1; p <= 3000; ++p) {
        doc.AddPage(kA4Larghezza, kA4Altezza);
        for (int r = 0; r < 100; ++r)
            doc.AddText(400, 400 + r * 151, 11000, 151, stile, 0,
                        QStringLiteral("%1 %2 Registrazione di prima nota               1.234,56").arg(p).arg(r));
    }
    frmKelmoAnteprima* f = frmKelmoAnteprima::Istanza();
    f->setDocumento(&doc);
    f->resize(900, 700);
    f->show();
    f->AggiornaControlli();
    VistaPagine* v = f->vista();
    qint32 ridisegni = 0;
    QImage schermo(v->viewport()->size(), QImage::Format_RGB32);
    const auto ridisegna = [&] {
        // The image is blackened before each repaint, so white pixels can come only from paper
        // painted this time and not from the previous picture.
        schermo.fill(Qt::black);
        v->viewport()->render(&schermo);
        ++ridisegni;
        bool carta = false;
        // Looks along the middle row and stops at the first pure white pixel: one is enough to
        // show that paper is on view at this zoom and page.
        for (int x = 0; x < schermo.width() && !carta; ++x)
            carta = schermo.pixelColor(x, schermo.height() / 2) == QColor(Qt::white);
        EXPECT_TRUE(carta) << "a page is on view";
    };
    ridisegna();
    clic(f, "mnuUltima");
    ridisegna();
    invio(f, "cmbZoom", QStringLiteral("200"));
    ridisegna();
    invio(f, "cmbZoom", QStringLiteral("Due pagine"));
    ridisegna();
    invio(f, "txtPagina", QStringLiteral("1500"));
    ridisegna();
    invio(f, "cmbZoom", QStringLiteral("Larghezza"));
    ridisegna();
    clic(f, "mnuPrecedente");
    ridisegna();
    // Page 1500 was typed in the two-page view, and the change to Larghezza must have kept it for
    // the step back to give 1499.
    EXPECT_EQ(testo(f, "txtPagina"), QStringLiteral("1499"));
    EXPECT_EQ(testo(f, "txtPagine"), QStringLiteral("3000"));
    EXPECT_GE(v->PagineDisegnate(), ridisegni) << "every repaint paints the page on view";
    // Seven repaints allow 7 to 28 painted pages, which leaves room for the two-page view and for
    // pages partly in sight, while a single pass over the document would already count 3000.
    EXPECT_LE(v->PagineDisegnate(), 4 * ridisegni) << "no repaint goes through the whole document";
}

} // namespace
} // namespace ravo::test
