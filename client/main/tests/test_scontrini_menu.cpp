// The retail-receipts posting window opened by the main window's command, as a
// modal dialog with the company's references; the payment-row windows reachable
// by name from the window registry.
#include "accounts/tests/ModaleTest.h"
#include "controls/FormRegistry.h"
#include "main/Finestre.h"
#include "main/frmMain.h"
#include "controls/FlexGrid.h"
#include "client/duedates/frmScadenze.h"
#include "payments/frmElaborazioneScontrini.h"
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Opens windows by a main window's command or by name from the registry, then checks their titles,
// fields or object names. A modal window has to be read while its command is still running, a
// child window after the command has returned. The tests share only the fixture, whose connection
// prepares the company's data.
class ScontriniDalMenu : public test::AziendaTest {};

TEST_P(ScontriniDalMenu, ApreLaFinestra) {
    // Stored before the window opens, since the last two expectations look for these codes in its
    // fields.
    cn->Execute("UPDATE [Riferimenti Contabili] SET [CausCorrispettivi] = 'CO', [SottocontoCassa1] = '0106001'");
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QString titolo, causale, cassa;
    // The answer is prepared before the command because a modal dialog holds the command until it
    // closes. The texts are copied into locals while the dialog is open, and closing it lets the
    // command return.
    test::rispondiModale<client::frmElaborazioneScontrini>([&](client::frmElaborazioneScontrini* f) {
        titolo = f->windowTitle();
        causale = f->txtCausaleCorrispettivi->text();
        cassa = f->txtCassa->text();
        f->close();
    });
    m.Esegui_Comando_Form(QStringLiteral("mnuElaborazioneScontrini"));
    QApplication::processEvents();
    EXPECT_EQ(titolo, QStringLiteral("Elaborazione scontrini"));
    EXPECT_EQ(causale, QStringLiteral("CO"));
    EXPECT_EQ(cassa, QStringLiteral("0106001"));
}

// The due-date window opens as a child of the main window, empty, in key-entry mode.
TEST_P(ScontriniDalMenu, ScadenzarioDalMenu) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    m.Esegui_Comando_Form(QStringLiteral("mnuScadenzario"));
    QApplication::processEvents();
    QMdiSubWindow* sub = m.mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* w = qobject_cast<client::frmScadenze*>(sub->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Scadenze"));
    EXPECT_EQ(w->cmbTipo->currentText(), QStringLiteral("Cliente"));
    // The count includes the heading, so 1 means no due dates are listed.
    EXPECT_EQ(w->vsScadenze->Rows(), 1);
    EXPECT_TRUE(w->txtCliFor->isEnabled());
    EXPECT_FALSE(w->txtCodiceBanca->isEnabled());
}

TEST_P(ScontriniDalMenu, FinestrePagamentiPerNome) {
    // This test builds no main window, so it fills the registry itself before asking for windows
    // by name.
    RegistraFinestre();
    for (const char* nome : {"frmScadenzePagamenti", "frmPagamentiRegistrazione", "frmPagamento"}) {
        // The pointer owns the parentless widget and deletes it at the end of each turn; a null
        // result stops the test before objectName is read.
        std::unique_ptr<QWidget> w(FormRegistry::Create(QString::fromLatin1(nome)));
        ASSERT_TRUE(w) << nome;
        EXPECT_EQ(w->objectName(), QString::fromLatin1(nome));
    }
}

// GoogleTest runs a TEST_P body only through an instantiation such as this one, which covers both
// database kinds.
RAVO_BOTH_KINDS(ScontriniDalMenu);

} // namespace
