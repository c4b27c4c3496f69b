// The VAT codes window opened by the main window's command: a code added with
// Enter, and the list-print tool in its toolbar without the help tool.
#include "controls/ActiveBar.h"
#include "main/frmMain.h"
#include "reference_tables/frmCodiciIva.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Drives the VAT codes window through simulated keystrokes and then reads the saved row back with
// SQL through the fixture's connection. Each test first deletes its own code, runs the command on
// a real main window and takes the newest MDI child as the window under test. The fields must be
// filled in order, because leaving the code field rewrites its text and Return in the rate field
// triggers the save that the final queries check.
class CodiciIvaDalMenu : public test::AziendaTest {};

TEST_P(CodiciIvaDalMenu, ApreESalva) {
    // Without this, a row left by an earlier run could satisfy the queries below even if this run
    // saved nothing.
    cn->Execute(QStringLiteral("DELETE FROM [Codici Iva] WHERE [Codice IVA] = '077'"));
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    m.Esegui_Comando_Form(QStringLiteral("mnuCodiciIva"));
    QApplication::processEvents();
    ASSERT_FALSE(m.mdiArea()->subWindowList().isEmpty());
    // The list comes in creation order by default, so the last entry is the window the command has
    // just opened.
    QMdiSubWindow* sub = m.mdiArea()->subWindowList().last();
    m.mdiArea()->setActiveSubWindow(sub);
    auto* f = qobject_cast<client::frmCodiciIva*>(sub->widget());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Codici IVA"));
    const auto* stampa = f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuStampa"));
    ASSERT_NE(stampa, nullptr);
    EXPECT_TRUE(stampa->Visible());
    EXPECT_FALSE(f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuGuidaInLinea"))->Visible());

    f->txtCodiceIVA->setFocus();
    QTest::keyClicks(f->txtCodiceIVA, QStringLiteral("77"));
    // Tab makes the field lose focus, which pads the code to three characters: 77 becomes 077, the
    // key used by the queries below.
    QTest::keyClick(f->txtCodiceIVA, Qt::Key_Tab);
    EXPECT_EQ(f->txtCodiceIVA->text(), QStringLiteral("077"));
    QTest::keyClicks(f->txtDescrizioneIVA, QStringLiteral("Settantasette"));
    f->txtAliquota->setFocus();
    QTest::keyClicks(f->txtAliquota, QStringLiteral("7"));
    // No save button is pressed: Return in this field is what writes the row.
    QTest::keyClick(f->txtAliquota, Qt::Key_Return);
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Descrizione Iva] FROM [Codici Iva] WHERE [Codice IVA] = '077'"))),
              QStringLiteral("Settantasette"));
    EXPECT_DOUBLE_EQ(vb::CDbl(cn->Scalar(QStringLiteral("SELECT [Aliquota] FROM [Codici Iva] WHERE [Codice IVA] = '077'"))),
                     7);
}

// A description longer than 20 characters (the column holds 50): typed whole and
// stored whole.
TEST_P(CodiciIvaDalMenu, DescrizioneLungaIntera) {
    cn->Execute(QStringLiteral("DELETE FROM [Codici Iva] WHERE [Codice IVA] = '078'"));
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    m.Esegui_Comando_Form(QStringLiteral("mnuCodiciIva"));
    QApplication::processEvents();
    ASSERT_FALSE(m.mdiArea()->subWindowList().isEmpty());
    auto* f = qobject_cast<client::frmCodiciIva*>(m.mdiArea()->subWindowList().last()->widget());
    ASSERT_NE(f, nullptr);
    // 44 characters, so over the 20 mentioned above and still within the 50 of the column.
    const QString lunga = QStringLiteral("Non imponibile art. 8 c.1 lett. c DPR 633/72");
    f->txtCodiceIVA->setFocus();
    QTest::keyClicks(f->txtCodiceIVA, QStringLiteral("78"));
    QTest::keyClick(f->txtCodiceIVA, Qt::Key_Tab);
    QTest::keyClicks(f->txtDescrizioneIVA, lunga);
    // Checked before saving, so that a cut while typing can be told from a cut while storing.
    EXPECT_EQ(f->txtDescrizioneIVA->text(), lunga);
    f->txtAliquota->setFocus();
    QTest::keyClicks(f->txtAliquota, QStringLiteral("0"));
    QTest::keyClick(f->txtAliquota, Qt::Key_Return);
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Descrizione Iva] FROM [Codici Iva] WHERE [Codice IVA] = '078'"))),
              lunga);
}

// A TEST_P body runs only once its suite is instantiated, which this line does for both tests
// above.
RAVO_BOTH_KINDS(CodiciIvaDalMenu);

} // namespace
