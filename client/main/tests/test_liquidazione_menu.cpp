// The VAT settlement window opened by the main window's command, as a modal dialog.
#include "accounts/tests/ModaleTest.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "client/vat/frmLiquidazioneIva.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Runs the main window's VAT settlement command and checks that the dialog it raises has the
// expected title and a month already filled in.
class LiquidazioneDalMenu : public test::AziendaTest {};

TEST_P(LiquidazioneDalMenu, ApreLaFinestra) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QString titolo, mese;
    // The handler must be in place before the command runs, because a modal dialog holds its
    // caller until it closes. Title and month are copied out first, so nothing reads the dialog
    // afterwards.
    test::rispondiModale<client::frmLiquidazioneIva>([&](client::frmLiquidazioneIva* f) {
        titolo = f->windowTitle();
        mese = f->txtMese->text();
        f->close();
    });
    m.Esegui_Comando_Form(QStringLiteral("mnuLiquidazioneIva"));
    QApplication::processEvents();
    EXPECT_EQ(titolo, QStringLiteral("Liquidazione IVA"));
    EXPECT_FALSE(mese.isEmpty());
}

RAVO_BOTH_KINDS(LiquidazioneDalMenu);

} // namespace
