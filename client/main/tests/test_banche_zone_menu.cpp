// The banks and zones windows opened by the main window's commands, the ones F3
// on a customer's bank or zone runs: each command opens a new child window.
#include "main/frmMain.h"
#include "reference_tables/frmBanche.h"
#include "reference_tables/frmZone.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class BancheEZoneDalMenu : public test::AziendaTest {};

TEST_P(BancheEZoneDalMenu, ComandiApronoLeFinestre) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    struct Caso {
        const char* comando;
        const char* caption;
    };
    for (const Caso& c : {Caso{"mnuBancheClienti", "Banche"}, Caso{"mnuZone", "Zone/Sottozone"},
                          Caso{"mnuBancheClienti", "Banche"}}) {
        const int prima = int(m.mdiArea()->subWindowList().size());
        m.Esegui_Comando_Form(QString::fromUtf8(c.comando));
        QApplication::processEvents();
        ASSERT_EQ(int(m.mdiArea()->subWindowList().size()), prima + 1) << c.comando;
        QWidget* w = m.mdiArea()->subWindowList().last()->widget();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        if (QString::fromUtf8(c.comando) == QLatin1String("mnuZone")) EXPECT_NE(qobject_cast<client::frmZone*>(w), nullptr);
        else EXPECT_NE(qobject_cast<client::frmBanche*>(w), nullptr);
    }
    m.mdiArea()->closeAllSubWindows();
}

RAVO_BOTH_KINDS(BancheEZoneDalMenu);

} // namespace
