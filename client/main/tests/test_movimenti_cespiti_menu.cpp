// The fixed-asset windows in the program: each click of the movement tool opens a
// new child window of the main window, in key entry on the proposed number; the
// asset tool opens the asset window.
#include "assetprocessing/frmCespitiMovimenti.h"
#include "assetprocessing/frmCespitiStampaMovimenti.h"
#include "assetprocessing/frmCespitiStampaSchede.h"
#include "assetprocessing/frmStampaPianoAmm.h"
#include "client/assets/frmCespiti.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;

namespace {

class MovimentiCespitiNelProgramma : public test::AziendaTest {};

TEST_P(MovimentiCespitiNelProgramma, OgniClicUnaFinestraNuova) {
    cn->Execute(QStringLiteral("DELETE FROM [CespitiMovimentiTestate]"));
    cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti]) VALUES (4, '01')"));
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    std::vector<frmCespitiMovimenti*> aperte;
    for (int i = 0; i < 2; ++i) {
        m.Esegui_Comando_Form(QStringLiteral("mnuMovimentiCespiti"));
        QApplication::processEvents();
        auto* f = qobject_cast<frmCespitiMovimenti*>(m.mdiArea()->subWindowList().last()->widget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Movimenti cespiti"));
        EXPECT_EQ(f->txtNumeroMovimento->text(), QStringLiteral("5"));
        aperte.push_back(f);
    }
    EXPECT_NE(aperte[0], aperte[1]);
    m.Esegui_Comando_Form(QStringLiteral("mnuCespiti"));
    QApplication::processEvents();
    auto* cespiti = qobject_cast<frmCespiti*>(m.mdiArea()->subWindowList().last()->widget());
    ASSERT_NE(cespiti, nullptr);
    EXPECT_EQ(cespiti->windowTitle(), QStringLiteral("Cespiti"));
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

// The three fixed-asset prints open as child windows of the main window, each
// with its caption.
TEST_P(MovimentiCespitiNelProgramma, LeStampeCespitiSonoFinestreFiglie) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    struct Caso {
        const char* comando;
        const char* caption;
        std::function<bool(QWidget*)> tipo;
    };
    const Caso casi[] = {
        {"mnuStampaMovimentiCespiti", "Stampa movimenti cespiti",
         [](QWidget* w) { return qobject_cast<frmCespitiStampaMovimenti*>(w) != nullptr; }},
        {"mnuStampaSchedeCespiti", "Stampa schede contabili cespiti",
         [](QWidget* w) { return qobject_cast<frmCespitiStampaSchede*>(w) != nullptr; }},
        {"mnuStampaPianoAmmortamento", "Stampa piano di ammortamento",
         [](QWidget* w) { return qobject_cast<frmStampaPianoAmm*>(w) != nullptr; }},
    };
    for (const Caso& c : casi) {
        const auto prima = m.mdiArea()->subWindowList().size();
        m.Esegui_Comando_Form(QString::fromLatin1(c.comando));
        QApplication::processEvents();
        ASSERT_EQ(m.mdiArea()->subWindowList().size(), prima + 1) << c.comando;
        QWidget* f = m.mdiArea()->subWindowList().last()->widget();
        EXPECT_TRUE(c.tipo(f)) << c.comando;
        EXPECT_EQ(f->windowTitle(), QString::fromLatin1(c.caption));
    }
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

RAVO_BOTH_KINDS(MovimentiCespitiNelProgramma);

} // namespace
