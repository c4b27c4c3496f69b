// The purchase-protocol renumbering window opened by the main window's tool, as a
// child window; the tool is enabled once the window is registered.
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "client/vat/frmRiprotocollazioneAcquisti.h"
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class RiprotocollazioneDalMenu : public test::AziendaTest {};

TEST_P(RiprotocollazioneDalMenu, ApreLaFinestraFiglia) {
    EXPECT_TRUE(frmMain::ComandoDisponibile(QStringLiteral("mnuRiprotocollazioneAcquisti")));
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    EXPECT_EQ(m.findChild<client::frmRiprotocollazioneAcquisti*>(), nullptr);
    m.Esegui_Comando_Form(QStringLiteral("mnuRiprotocollazioneAcquisti"));
    QApplication::processEvents();
    auto* f = m.findChild<client::frmRiprotocollazioneAcquisti*>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Riprotocollazione acquisti"));
}

RAVO_BOTH_KINDS(RiprotocollazioneDalMenu);

} // namespace
