// The banks and zones windows opened by the main window's commands, the ones F3
// on a customer's bank or zone runs: each command opens a new child window; and
// the company set-up windows of counters, numbering series and company banks.
#include "companysetup/frmBancheAzienda.h"
#include "companysetup/frmProgressiviAzienda.h"
#include "companysetup/frmProgressiviNumerazione.h"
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

// The company set-up tools open their windows; the counters' tool warns first.
TEST_P(BancheEZoneDalMenu, ImpostazioniAzienda) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    for (const char* c : {"mnuProgressiviAzienda", "mnuProgressiviNumerazione", "mnuBancheAzienda"}) {
        const int prima = int(m.mdiArea()->subWindowList().size());
        m.Esegui_Comando_Form(QString::fromUtf8(c));
        QApplication::processEvents();
        ASSERT_EQ(int(m.mdiArea()->subWindowList().size()), prima + 1) << c;
    }
    const auto finestre = m.mdiArea()->subWindowList();
    EXPECT_NE(qobject_cast<client::frmProgressiviAzienda*>(finestre[finestre.size() - 3]->widget()), nullptr);
    EXPECT_NE(qobject_cast<client::frmProgressiviNumerazione*>(finestre[finestre.size() - 2]->widget()), nullptr);
    EXPECT_NE(qobject_cast<client::frmBancheAzienda*>(finestre.last()->widget()), nullptr);
    EXPECT_TRUE(ui.message(0).prompt.startsWith(QStringLiteral("ATTENZIONE!")));
    m.mdiArea()->closeAllSubWindows();
}

RAVO_BOTH_KINDS(BancheEZoneDalMenu);

} // namespace
