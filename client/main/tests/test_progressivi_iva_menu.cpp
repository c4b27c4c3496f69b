// The VAT progressives window opened by the main window's command, as a child
// window; its tool is enabled now that the window is registered.
#include "main/frmMain.h"
#include "controls/TabStrip.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "client/vat/frmProgressiviIva.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class ProgressiviIvaDalMenu : public test::AziendaTest {};

TEST_P(ProgressiviIvaDalMenu, ApreLaFinestra) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    const int prima = int(m.mdiArea()->subWindowList().size());
    m.Esegui_Comando_Form(QStringLiteral("mnuProgressiviIva"));
    QApplication::processEvents();
    ASSERT_EQ(int(m.mdiArea()->subWindowList().size()), prima + 1);
    auto* w = qobject_cast<client::frmProgressiviIva*>(m.mdiArea()->subWindowList().last()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Progressivi IVA"));
    EXPECT_EQ(w->tabTipoProgressivi->SelectedIndex(), 1);
    m.mdiArea()->closeAllSubWindows();
}

RAVO_BOTH_KINDS(ProgressiviIvaDalMenu);

} // namespace
