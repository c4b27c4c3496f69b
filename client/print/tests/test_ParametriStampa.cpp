// The text-print parameters window and what its values change in a text print.
#include "DestinazioneTestEnv.h"
#include "KelmoTestEnv.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "fields/modFormattazioneCampi.h"
#include "print/StampaTesto.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/frmKelmoParametri.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

using namespace ravo;
using namespace ravo::client;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// Looks a child up by object name and by class, so a control of another class under the same name
// counts as not found. The name is added to the message because the check itself would only show a
// null pointer.
template <class T> T* trovaControllo(QWidget& w, const char* nome)
{
    T* c = w.findChild<T*>(QLatin1String(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Fires the tool's own QAction, so the test goes through the signal a click on the bar would send.
// Qt does not fire a disabled action, so a tool that is switched off leaves the window as it was.
void premiStrumento(QWidget& f, const char* nome)
{
    f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))->Tool(QStringLiteral("tlbStandard"), QLatin1String(nome))
        ->action()->trigger();
}

// Gives each test an empty settings store below home(), so what one test confirms is not read by
// the next. The print values in mcr are globals outside that store and have to be loaded again by
// hand.
class ParametriTest : public test::KelmoTest {
protected:
    void SetUp() override
    {
        test::KelmoTest::SetUp();
        // The per-user store of this test alone.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home() + QStringLiteral("/settings"));
        // setPath only touches QSettings objects created later, so both calls must come before
        // CaricaParametriStampa. The objects built from two names use the native format; the INI
        // format is redirected as well so that neither reaches the user's own settings.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home() + QStringLiteral("/settings"));
        mcr::CaricaParametriStampa();
    }
    void TearDown() override
    {
        test::KelmoTest::TearDown();
        // The window writes its confirmed values into the mcr globals, which outlive the fixture.
        // They are read again here so that they do not simply stay as the last test left them.
        mcr::CaricaParametriStampa();
    }
    // Reads straight from the store, not from the mcr globals. A key that was never written comes
    // back as an empty string, which the tests take as "nothing was stored".
    static QString valore(const char* chiave)
    {
        QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        return s.value(QStringLiteral("Parametri Stampa/") + QLatin1String(chiave)).toString();
    }
    // Writes the store only: the mcr globals keep their values. A window must be built after this
    // call to see the new ones.
    static void memorizza(const char* chiave, const QString& v)
    {
        QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        s.setValue(QStringLiteral("Parametri Stampa/") + QLatin1String(chiave), v);
    }
};

} // namespace

TEST_F(ParametriTest, ParametriStampaShowsTheStoredValuesOrTheWindowDefaults)
{
    {
        frmKelmoParametri f;
        f.show();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Parametri di stampa"));
        QComboBox* font = trovaControllo<QComboBox>(f, "cmbFontName");
        EXPECT_EQ(font->currentText(), QStringLiteral("Courier New"));
        // The installed families and the default's name, each once.
        int volte = 0;
        // Names are compared without regard to case, so a family installed as "courier new" and
        // the default added beside it would count 2 and fail.
        for (int i = 0; i < font->count(); ++i)
            volte += font->itemText(i).compare(QStringLiteral("Courier New"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(volte, 1);
        EXPECT_GE(font->count(), 2);
        EXPECT_EQ(trovaControllo<QComboBox>(f, "cmbFontSize")->currentText(), QStringLiteral("7"));
        EXPECT_EQ(trovaControllo<QComboBox>(f, "cmbFontSize")->count(), 18);
        EXPECT_FALSE(trovaControllo<QCheckBox>(f, "chkFontBold")->isChecked());
        EXPECT_FALSE(trovaControllo<QCheckBox>(f, "chkFontItalic")->isChecked());
        EXPECT_EQ(trovaControllo<QLineEdit>(f, "txtRighePagina")->text(), QStringLiteral("110"));
        EXPECT_EQ(trovaControllo<QLineEdit>(f, "txtScaleOutput")->text(), QStringLiteral("100"));
        EXPECT_EQ(trovaControllo<StatusBar>(f, "stbStato")->Panel(1)->Text(), QStringLiteral("Pronto"));
        // The preview shows the sample in the chosen font.
        QWidget* anteprima = f.findChild<QWidget*>(QStringLiteral("txtAnteprima"));
        ASSERT_NE(anteprima, nullptr);
        EXPECT_EQ(anteprima->font().family(), QStringLiteral("Courier New"));
        EXPECT_EQ(anteprima->font().pointSizeF(), 7.0);
    }
    // The text prints propose 108 lines until the window is confirmed once.
    EXPECT_EQ(mcr::RighePaginaStampa, 108);

    // A family that is not installed must fall back to Courier New without dragging the other
    // stored values back to their defaults: size 9, 80 lines and scale 250 are still expected
    // below.
    memorizza("FontName", QStringLiteral("Nessun Carattere Installato"));
    memorizza("FontSize", QStringLiteral("9"));
    memorizza("FontBold", QStringLiteral("1"));
    memorizza("FontItalic", QStringLiteral("1"));
    memorizza("RighePagina", QStringLiteral("80"));
    memorizza("ScaleOutput", QStringLiteral("250"));
    // This window is never shown: the stored values, and the preview's bold font too, must already
    // be in place when the constructor returns.
    frmKelmoParametri f;
    EXPECT_EQ(trovaControllo<QComboBox>(f, "cmbFontName")->currentText(), QStringLiteral("Courier New"));
    EXPECT_EQ(trovaControllo<QComboBox>(f, "cmbFontSize")->currentText(), QStringLiteral("9"));
    EXPECT_TRUE(trovaControllo<QCheckBox>(f, "chkFontBold")->isChecked());
    EXPECT_TRUE(trovaControllo<QCheckBox>(f, "chkFontItalic")->isChecked());
    EXPECT_EQ(trovaControllo<QLineEdit>(f, "txtRighePagina")->text(), QStringLiteral("80"));
    EXPECT_EQ(trovaControllo<QLineEdit>(f, "txtScaleOutput")->text(), QStringLiteral("250"));
    EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("txtAnteprima"))->font().bold());
}

// Follows one choice all the way: preset, confirmation, store, mcr globals, and then the pages of
// a text print composed with those globals.
TEST_F(ParametriTest, ParametriStampaBigFontPresetIsStoredAndUsedByTheNextTextPrint)
{
    // The family is asked of the window rather than written here, so the test holds whichever one
    // it picks. It must exist, or the preset would select a font that cannot be used.
    const QString grande = frmKelmoParametri::CarattereGrande();
    EXPECT_TRUE(mcr::EsisteFont(grande)) << grande.toStdString();
    {
        frmKelmoParametri f;
        f.show();
        // Scale and bold are set before the preset to tell apart what it overwrites: bold is
        // cleared, while the scale of 250 survives and is stored at OK.
        trovaControllo<QLineEdit>(f, "txtScaleOutput")->setText(QStringLiteral("250"));
        trovaControllo<QCheckBox>(f, "chkFontBold")->setChecked(true);
        premiStrumento(f, "mnuBigFont");
        EXPECT_EQ(trovaControllo<QComboBox>(f, "cmbFontName")->currentText(), grande);
        EXPECT_FALSE(trovaControllo<QCheckBox>(f, "chkFontBold")->isChecked());
        EXPECT_TRUE(valore("FontName").isEmpty());   // a preset stores nothing by itself
        premiStrumento(f, "mnuOk");
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    }
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(valore("FontName"), grande);
    EXPECT_EQ(valore("FontSize"), QStringLiteral("8"));
    EXPECT_EQ(valore("FontBold"), QStringLiteral("0"));
    EXPECT_EQ(valore("FontItalic"), QStringLiteral("0"));
    EXPECT_EQ(valore("RighePagina"), QStringLiteral("77"));
    EXPECT_EQ(valore("ScaleOutput"), QStringLiteral("250"));
    // The globals already hold the new values although the test has not called
    // CaricaParametriStampa again, so confirming the window must refresh them as well as the
    // store.
    EXPECT_EQ(mcr::FontNameStampa, grande);
    EXPECT_EQ(mcr::FontSizeStampa, 8);
    EXPECT_EQ(mcr::RighePaginaStampa, 77);

    // The next text print: its font and page length come from the program-wide settings.
    const QString file = home() + QStringLiteral("/Registro.txt");
    QByteArray dati;
    for (int i = 0; i < 100; ++i)
        dati += "riga\n";
    scrivi(file, dati);
    QStringList facce;
    std::vector<int> righe;
    // Stands in for the output of destination 1. For each page it notes the number of drawn
    // operations, and for each operation its font and size. The lists are captured by reference,
    // so they must be alive while the print below runs.
    clsKelmo::RegistraGestoreDestinazione(1, [&](clsKelmo& k, QWidget*) {
        const print::PageDocument& d = k.Documento();
        for (qint32 p = 0; p < d.PageCount(); ++p) {
            righe.push_back(int(d.page(p).ops.size()));
            for (const print::Op& op : d.page(p).ops)
                facce << QStringLiteral("%1 %2").arg(d.style(op.style).fontName).arg(d.style(op.style).fontSize);
        }
    });
    // The script answers the destination window that the print opens, choosing the option and
    // confirming. It must be in place before the call, which would otherwise wait for a user.
    test::CopioneDestinazione copione({[](frmKelmoDestinazioneStampa& f) {
        f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(1)"))->click();
        f.Ok();
    }});
    EXPECT_TRUE(modRavoClient::TrasferisciFileSuStampante(file, Variant(mcr::RighePaginaStampa), mcr::FontNameStampa,
                                                          mcr::FontSizeStampa, mcr::FontBoldStampa,
                                                          mcr::FontItalicStampa));
    // With 77 lines a page, 100 lines give 77 on the first page and 100 - 77 = 23 on the second.
    // Each short line is one drawn operation, so the counts are line counts.
    EXPECT_EQ(righe, (std::vector<int>{77, 23}));
    // Once duplicates are removed, a single entry proves that all the operations on both pages
    // used the same font and size.
    facce.removeDuplicates();
    EXPECT_EQ(facce, QStringList{grande + QStringLiteral(" 8")});

    // "Caratteri piccoli" brings the small type back.
    frmKelmoParametri f;
    premiStrumento(f, "mnuSmallFont");
    EXPECT_EQ(trovaControllo<QComboBox>(f, "cmbFontName")->currentText(), QStringLiteral("Courier New"));
    EXPECT_EQ(trovaControllo<QComboBox>(f, "cmbFontSize")->currentText(), QStringLiteral("7"));
    EXPECT_EQ(trovaControllo<QLineEdit>(f, "txtRighePagina")->text(), QStringLiteral("110"));
}

TEST_F(ParametriTest, ParametriStampaSizeAndLinesAreCorrectedBeforeTheyAreStored)
{
    // The smallest values are 6 for the size and 7 for the lines. "5" and "3" are raised to them,
    // "abc" and an empty text become them, and "6" and "7" sit on the limit and stay as typed.
    const struct { const char* size; const char* righe; const char* sizeMemorizzata; const char* righeMemorizzate; } casi[] = {
        {"5", "3", "6", "7"}, {"abc", "", "6", "7"}, {"12", "50", "12", "50"}, {"6", "7", "6", "7"},
    };
    for (const auto& c : casi) {
        // Each pass opens a new window, which starts from what the pass before stored. Both fields
        // are therefore overwritten before OK.
        frmKelmoParametri f;
        f.show();
        trovaControllo<QComboBox>(f, "cmbFontSize")->setEditText(QLatin1String(c.size));
        trovaControllo<QLineEdit>(f, "txtRighePagina")->setText(QLatin1String(c.righe));
        premiStrumento(f, "mnuOk");
        EXPECT_EQ(valore("FontSize"), QLatin1String(c.sizeMemorizzata)) << c.size;
        EXPECT_EQ(valore("RighePagina"), QLatin1String(c.righeMemorizzate)) << c.righe;
    }
}

TEST_F(ParametriTest, ParametriStampaFieldsRefuseLettersAndBlankFontStoresNothing)
{
    frmKelmoParametri f;
    f.show();
    // Qt gives the keyboard focus only to a widget of the active window. Without this line
    // setFocus would not bring up the hint and the focus colour checked next.
    QApplication::setActiveWindow(&f);
    QLineEdit* righe = trovaControllo<QLineEdit>(f, "txtRighePagina");
    righe->setFocus();
    EXPECT_EQ(trovaControllo<StatusBar>(f, "stbStato")->Panel(1)->Text(),
              QStringLiteral("Indicare il numero di righe di pagina da proporre per le stampa."));
    EXPECT_EQ(modFormattazioneCampi::BackColor(righe), modFormattazioneCampi::ColoreFocus);
    righe->clear();
    // The letter is refused and the field stops at three characters: of "1a234" the 1, 2 and 3
    // remain and the 4 is dropped. The beeps are only bounded from below, so it does not matter
    // whether the 4 sounds too.
    QTest::keyClicks(righe, QStringLiteral("1a234"));
    EXPECT_EQ(righe->text(), QStringLiteral("123"));
    EXPECT_GE(ui->beeps, 1);
    // The scroll bar writes the scale; typing does not move it.
    trovaControllo<QScrollBar>(f, "vscScaleOutput")->setValue(40);
    EXPECT_EQ(trovaControllo<QLineEdit>(f, "txtScaleOutput")->text(), QStringLiteral("40"));

    // Blanks alone count as no font. The check must come before any write: the lines field holds a
    // valid 123 here, yet the store has to stay empty both after OK and after Annulla.
    trovaControllo<QComboBox>(f, "cmbFontName")->setEditText(QStringLiteral("   "));
    premiStrumento(f, "mnuOk");
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Selezionare un carattere valido."));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Parametri di stampa"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(valore("FontName").isEmpty());

    premiStrumento(f, "mnuAnnulla");
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(valore("RighePagina").isEmpty());
}

// A text file becomes one drawn line per line of the file: CR LF and LF end a line,
// a line longer than any read block stays one line (drawn wrapped), an empty line
// is a line, the last line counts without its line end, and a page holds the lines
// asked: a long line read as two would push "è due" to the second page.
TEST_F(ParametriTest, FileTestoRigaPerRiga)
{
    const QString file = home() + QStringLiteral("/Righe.txt");
    const QByteArray lunga(5000, 'x');
    // Six lines: "uno", the 5000 x, an empty one, "è due", "tre" and "quattro". At four a page
    // they split 4 + 2. The two escaped bytes are "è" in UTF-8, and the blank after them ends the
    // escape.
    scrivi(file, "uno\r\n" + lunga + "\n\n\xc3\xa8 due\r\ntre\nquattro");
    clsKelmo k;
    ASSERT_EQ(modRavoClient::ComponiFileTesto(k, file, Variant(4), QStringLiteral("Courier New"), 10, false, false),
              modRavoClient::FileComposto::Composto);
    std::vector<QStringList> pagine;
    const print::PageDocument& d = k.Documento();
    for (qint32 p = 0; p < d.PageCount(); ++p) {
        // Only operations that carry text are collected, so the empty line does not show up in the
        // list. It is proved by the page break instead: uncounted, it would let "tre" onto the
        // first page.
        QStringList testi;
        for (const print::Op& op : d.page(p).ops)
            if (op.kind == print::OpKind::Text && op.length > 0)
                testi << d.page(p).testo(op).toString();
        pagine.push_back(testi);
    }
    ASSERT_EQ(pagine.size(), 2u);
    ASSERT_FALSE(pagine[0].isEmpty());
    EXPECT_EQ(pagine[0].first(), QStringLiteral("uno"));
    EXPECT_EQ(pagine[0].last(), QStringLiteral("è due"));
    // The long line is drawn in several pieces, so they are joined without a separator. The result
    // must be the 5000 characters exactly, with nothing lost or repeated where the line wraps.
    EXPECT_EQ(pagine[0].join(QString()), QStringLiteral("uno") + QString::fromLatin1(lunga) + QStringLiteral("è due"));
    EXPECT_EQ(pagine[1], QStringList({QStringLiteral("tre"), QStringLiteral("quattro")}));
    k.KillDoc();
}
