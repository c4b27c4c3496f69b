// The print windows of the fiscal books opened by the main window's commands, as
// children of the main window.
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "client/vat/frmRegistriIVA.h"
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class StampeFiscaliDalMenu : public test::AziendaTest {};

TEST_P(StampeFiscaliDalMenu, ApreLeFinestre) {
    struct Caso {
        const char *comando, *classe, *titolo;
        const char* mese;   // the month proposed, when the company makes it known
    };
    const Caso casi[] = {{"mnuRegistriIva", "frmRegistriIVA", "Registri IVA", "01"},
                         {"mnuLibroGiornale", "frmLibroGiornale", "Libro giornale", nullptr}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando);
        frmMain m;
        m.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        m.Esegui_Comando_Form(QString::fromLatin1(c.comando));
        QApplication::processEvents();
        ASSERT_FALSE(m.mdiArea()->subWindowList().isEmpty());
        QWidget* f = m.mdiArea()->subWindowList().last()->widget();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->objectName(), QString::fromLatin1(c.classe));
        EXPECT_EQ(f->windowTitle(), QString::fromLatin1(c.titolo));
        auto* mese = f->findChild<QLineEdit*>(QStringLiteral("txtMese"));
        ASSERT_NE(mese, nullptr);
        if (c.mese) { EXPECT_EQ(mese->text(), c.mese); }
    }
}

RAVO_BOTH_KINDS(StampeFiscaliDalMenu);

} // namespace
