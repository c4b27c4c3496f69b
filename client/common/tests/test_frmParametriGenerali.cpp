// The display-settings window.
#include "CommonTestEnv.h"
#include "common/frmParametriGenerali.h"
#include "common/modComuniRavo.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QApplication>

using namespace ravo;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// Drives the display-settings window through its named widgets and actions, then looks at what
// came out: the stored settings, the messages collected in ui, and the font globals of
// modComuniRavo. SetUp clears both settings groups, so each test starts from the window's own
// defaults unless it stores values before building the window.
class ParametriGeneraliTest : public ravo::test::CommonTest {
protected:
    void SetUp() override
    {
        CommonTest::SetUp();
        QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        // Removing a group name deletes the keys below it. Without this, values saved by one
        // test's OK would show up as stored values in the next.
        s.remove(QStringLiteral("Parametri Maschere"));
        s.remove(QStringLiteral("Parametri Griglie"));
    }
    // A key that was never written reads as an empty string, which is how the tests prove that
    // nothing was saved. The two names must match those used in SetUp.
    static QString valore(const QString& chiave)
    {
        QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        return s.value(chiave).toString();
    }
};

// The search covers nested children and matches the object name. Actions are found too, because
// findChild works on any QObject type.
template <class T> T* trova(QWidget& w, const char* nome)
{
    T* c = w.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

} // namespace

TEST_F(ParametriGeneraliTest, EmptyStoreShowsTheWindowDefaultsAndOkStoresThem)
{
    frmParametriGenerali f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Parametri generali"));
    EXPECT_EQ(trova<QComboBox>(f, "cmbFontSize")->currentText(), QStringLiteral("9"));
    EXPECT_EQ(trova<QComboBox>(f, "cmbFontSizeGrid")->currentText(), QStringLiteral("9"));
    EXPECT_TRUE(trova<QCheckBox>(f, "chkFontBoldGrid")->isChecked());
    EXPECT_EQ(trova<QComboBox>(f, "cmbFontSize")->count(), 19);
    EXPECT_EQ(trova<QStatusBar>(f, "stbStato")->currentMessage(), QStringLiteral("Pronto"));
    // OK refuses a face that does not exist, so the test takes one the machine really has.
    const QString installato = QFontDatabase::families().value(0);
    trova<QComboBox>(f, "cmbFontName")->setEditText(installato);
    trova<QAction>(f, "mnuOk")->trigger();
    // The window is shown, not executed, so the outcome is read from result() after the action has
    // run.
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(valore(QStringLiteral("Parametri Griglie/FontSize")), QStringLiteral("9"));
    EXPECT_EQ(valore(QStringLiteral("Parametri Griglie/FontBold")), QStringLiteral("1"));
    EXPECT_EQ(valore(QStringLiteral("Parametri Maschere/FontName")), installato);
    // The loaders ran: grids now use size 9, bold.
    EXPECT_EQ(mcr::FontSizeGriglie, 9);
    EXPECT_TRUE(mcr::FontBoldGriglie);
    EXPECT_EQ(mcr::FontNameMaschere, installato);
}

TEST_F(ParametriGeneraliTest, SizeCheckAndRefusedFace)
{
    frmParametriGenerali f;
    f.show();
    // Focus events reach the widgets only in an active window, and the size check depends on them.
    f.activateWindow();
    auto* size = trova<QComboBox>(f, "cmbFontSize");
    auto* bold = trova<QCheckBox>(f, "chkFontBold");
    // Unreadable text and a size below the minimum end the same way: both are replaced by 5.
    for (const char* scritto : {"abc", "4"}) {
        size->setFocus();
        size->setEditText(QString::fromLatin1(scritto));
        QApplication::processEvents();
        EXPECT_EQ(trova<QStatusBar>(f, "stbStato")->currentMessage(),
                  QStringLiteral("Indicare la dimensione del carattere per le maschere."));
        // Leaving the size box triggers the correction, so the text is compared only after focus
        // has moved and the events have been processed.
        bold->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(size->currentText(), QStringLiteral("5")) << scritto;
    }
    // The grid size has no check: "abc" is stored as 0.
    trova<QComboBox>(f, "cmbFontSizeGrid")->setEditText(QStringLiteral("abc"));
    // With an unknown face OK stops at a single message and stores nothing.
    trova<QComboBox>(f, "cmbFontName")->setEditText(QStringLiteral("Nessun Carattere"));
    trova<QAction>(f, "mnuOk")->trigger();
    // ASSERT ends the test here if the count is wrong, since the next lines index the first
    // message.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Selezionare un carattere valido."));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Parametri generali"));
    EXPECT_TRUE(valore(QStringLiteral("Parametri Maschere/FontName")).isEmpty());   // nothing saved
    // The refusal leaves the window usable: with a valid face the second OK goes through and saves
    // the sizes.
    trova<QComboBox>(f, "cmbFontName")->setEditText(QFontDatabase::families().value(0));
    trova<QAction>(f, "mnuOk")->trigger();
    EXPECT_EQ(valore(QStringLiteral("Parametri Griglie/FontSize")), QStringLiteral("0"));
    EXPECT_EQ(valore(QStringLiteral("Parametri Maschere/FontSize")), QStringLiteral("5"));
    mcr::CaricaParametriMaschere();
    // The stored 0 does not reach the grids; after loading, their size is 5.
    EXPECT_EQ(mcr::FontSizeGriglie, 5);
}

TEST_F(ParametriGeneraliTest, StoredSizesComeBackUnchangedThroughOk)
{
    {
        // The values must be in the store before the window is built, and the inner block closes
        // this QSettings object first.
        QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        // An installed face is stored as well, so that OK is not refused for a reason this test
        // does not cover.
        s.setValue(QStringLiteral("Parametri Maschere/FontName"), QFontDatabase::families().value(0));
        s.setValue(QStringLiteral("Parametri Maschere/FontSize"), QStringLiteral("10,5"));
        s.setValue(QStringLiteral("Parametri Griglie/FontSize"), QStringLiteral("12"));
    }
    frmParametriGenerali f;
    f.show();
    EXPECT_EQ(trova<QComboBox>(f, "cmbFontSize")->currentText(), QStringLiteral("10,5"));
    EXPECT_EQ(trova<QComboBox>(f, "cmbFontSizeGrid")->currentText(), QStringLiteral("12"));
    trova<QAction>(f, "mnuOk")->trigger();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    // The window keeps the size as text, comma included. Rounding happens only when the value is
    // loaded into the integer global, so the stored 10,5 is not lost.
    EXPECT_EQ(valore(QStringLiteral("Parametri Maschere/FontSize")), QStringLiteral("10,5"));
    EXPECT_EQ(valore(QStringLiteral("Parametri Griglie/FontSize")), QStringLiteral("12"));
    EXPECT_EQ(mcr::FontSizeMaschere, 10);   // halves to the even neighbour
}

TEST_F(ParametriGeneraliTest, CancelSavesNothing)
{
    frmParametriGenerali f;
    f.show();
    trova<QComboBox>(f, "cmbFontSize")->setEditText(QStringLiteral("12"));
    trova<QAction>(f, "mnuAnnulla")->trigger();
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
    // SetUp removed this key, so an empty value proves that Cancel did not write the typed 12.
    EXPECT_TRUE(valore(QStringLiteral("Parametri Maschere/FontSize")).isEmpty());
}

// The faces the windows name by their usual names stand for the installed
// metric-compatible ones, so the window's own defaults pass its check.
TEST_F(ParametriGeneraliTest, DefaultFacesResolveAndOkWithoutChangesIsAccepted)
{
    // Names match regardless of case, and empty or blank names do not exist.
    const struct { const char* nome; bool esiste; } casi[] = {
        {"Arial", true}, {"Calibri", true}, {"Courier New", true}, {"arial", true},
        {"Nessun Carattere", false}, {"", false}, {"   ", false},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(mcr::EsisteFont(QString::fromLatin1(c.nome)), c.esiste) << c.nome;
        // Names equal to their own lower-case form skip the printer check: "arial" and the two
        // blank ones. The other four must give the same answer for screen and printer.
        if (QString::fromLatin1(c.nome) != QString::fromLatin1(c.nome).toLower()) {
            EXPECT_EQ(mcr::EsisteFontStampante(QString::fromLatin1(c.nome)), c.esiste) << c.nome;
        }
    }
    frmParametriGenerali f;
    f.show();
    EXPECT_EQ(trova<QComboBox>(f, "cmbFontName")->currentText(), QStringLiteral("Calibri"));
    trova<QAction>(f, "mnuOk")->trigger();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    // The name is stored as the window shows it, not as the installed face that stands in for it.
    EXPECT_EQ(valore(QStringLiteral("Parametri Maschere/FontName")), QStringLiteral("Calibri"));
}

TEST_F(ParametriGeneraliTest, StatusLineHintsAreShownWhole)
{
    frmParametriGenerali f;
    f.show();
    f.activateWindow();
    auto* sb = trova<QStatusBar>(f, "stbStato");
    for (const char* nome : {"chkFontBold", "chkFontItalic", "cmbFontName", "cmbFontSize"}) {
        // The four names belong to different widget classes, so the lookup goes through their
        // common base QWidget.
        trova<QWidget>(f, nome)->setFocus();
        QApplication::processEvents();
        const QString testo = sb->currentMessage();
        EXPECT_TRUE(testo.startsWith(QStringLiteral("Indicare"))) << nome;
        // The hint's text width plus 8 pixels must fit inside the status bar. A longer hint, or a
        // narrower window, fails here.
        EXPECT_GE(sb->contentsRect().width(), sb->fontMetrics().horizontalAdvance(testo) + 8) << nome;
    }
}
