// The price-lists and currencies windows opened by the main window's commands:
// F3 on a price list's currency opens the currencies window as another child,
// whose Ritorno hands the code back to the price list.
#include "main/frmMain.h"
#include "reference_tables/frmAnagraficaListini.h"
#include "reference_tables/frmValute.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Seeds a single currency, opens the currencies window and a price list through menu commands,
// then follows a currency code from the typed key through F3 and Ritorno into the saved row. The
// windows share the main window's MDI area, and the table is read through the fixture's connection
// at the end.
class ListiniEValuteDalMenu : public test::AziendaTest {};

TEST_P(ListiniEValuteDalMenu, CatenaF3DalListinoAllaValuta) {
    cn->Execute(QStringLiteral("DELETE FROM [Valute]"));
    cn->Execute(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta]) VALUES ('04', 'Franco svizzero')"));
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    m.Esegui_Comando_Form(QStringLiteral("mnuValute"));
    QApplication::processEvents();
    // The list comes in creation order by default, so its last entry is the window just opened.
    auto* valute = qobject_cast<client::frmValute*>(m.mdiArea()->subWindowList().last()->widget());
    ASSERT_NE(valute, nullptr);
    EXPECT_EQ(valute->windowTitle(), QStringLiteral("Valute"));

    m.Esegui_Comando_Form(QStringLiteral("mnuAnagraficaListini"));
    QApplication::processEvents();
    QMdiSubWindow* sub = m.mdiArea()->subWindowList().last();
    m.mdiArea()->setActiveSubWindow(sub);
    auto* listini = qobject_cast<client::frmAnagraficaListini*>(sub->widget());
    ASSERT_NE(listini, nullptr);
    listini->txtCodice->setFocus();
    QTest::keyClicks(listini->txtCodice, QStringLiteral("4"));
    QTest::keyClick(listini->txtCodice, Qt::Key_Tab);
    QTest::keyClicks(listini->txtDescrizione, QStringLiteral("Svizzera"));
    listini->txtCodiceValuta->setFocus();
    // One digit is typed on purpose: "4" has to find the seeded '04', which the description in the
    // linked window confirms.
    QTest::keyClicks(listini->txtCodiceValuta, QStringLiteral("4"));
    QTest::keyClick(listini->txtCodiceValuta, Qt::Key_F3);
    QApplication::processEvents();

    auto* collegata = qobject_cast<client::frmValute*>(m.mdiArea()->subWindowList().last()->widget());
    ASSERT_NE(collegata, nullptr);
    // The window opened from the menu is still there, so F3 must create a second one rather than
    // reuse it.
    ASSERT_NE(collegata, valute);
    EXPECT_EQ(collegata->windowTitle(), QStringLiteral("Anagrafica listini->Valute"));
    EXPECT_EQ(collegata->txtDescrizione->text(), QStringLiteral("Franco svizzero"));
    // The price list stays disabled while the linked window is open and is enabled again after
    // Ritorno.
    EXPECT_FALSE(listini->isEnabled());
    collegata->Ritorno();
    QApplication::processEvents();
    EXPECT_TRUE(listini->isEnabled());
    EXPECT_EQ(listini->txtCodiceValuta->text(), QStringLiteral("04"));
    // Nuovo has to store the current record before clearing the way for another: the query that
    // follows finds list "4" under '04'.
    listini->Nuovo();
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Codice valuta] FROM [Anagrafica listini] WHERE [Numero Listino] = '04'"))),
              QStringLiteral("04"));
}

RAVO_BOTH_KINDS(ListiniEValuteDalMenu);

} // namespace
