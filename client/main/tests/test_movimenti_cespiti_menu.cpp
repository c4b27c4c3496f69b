// The fixed-asset windows in the program: each click of the movement tool opens a
// new child window of the main window, in key entry on the proposed number; the
// asset tool opens the asset window.
#include "assetprocessing/frmCespitiMovimenti.h"
#include "assetprocessing/frmCespitiMovimentiRiga.h"
#include "assetprocessing/frmCespitiStampaMovimenti.h"
#include "assetprocessing/frmCespitiStampaSchede.h"
#include "assetprocessing/frmStampaPianoAmm.h"
#include "client/assets/frmCespiti.h"
#include "main/frmMain.h"
#include "runtime/VbRuntime.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "inputs/TextBoxDate.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QScrollArea>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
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

// A movement keyed from the menu to the save without the mouse. Tab runs through
// every control of the window, the rows page, its grid, its three row commands and
// the notes page included, never onto the background or the page strip; Space on
// the add command opens "Riga movimento cespite" with its whole surface in view;
// Ctrl+O there stores the row, and the movement window, not another child window,
// comes back to the front with the focus; Ctrl+S (named in its tip) saves and returns.
TEST_P(MovimentiCespitiNelProgramma, MovimentoDaTastiera) {
    for (const char* t : {"CespitiMovimentiTestate", "CespitiMovimentiRighe", "Cespiti"})
        cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
    cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [PercDeducFisc], "
                               "[LimiteAmmortizzFisc]) VALUES ('A', 'Tornio', 0, 0)"));
    frmMain m;
    m.resize(1366, 700);
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    // Another child window behind: the one the work area would activate instead.
    m.Esegui_Comando_Form(QStringLiteral("mnuCespiti"));
    QApplication::processEvents();
    m.Esegui_Comando_Form(QStringLiteral("mnuMovimentiCespiti"));
    QApplication::processEvents();
    QMdiSubWindow* sub = m.mdiArea()->subWindowList().last();
    auto* f = qobject_cast<frmCespitiMovimenti*>(sub->widget());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(m.mdiArea()->activeSubWindow(), sub);
    const auto tasto = [](Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* fw = QApplication::focusWidget();
        ASSERT_NE(fw, nullptr);
        QTest::keyClick(fw, k, mod);
        QApplication::processEvents();
    };
    const auto scrivi = [](const QString& testo) {
        QTest::keyClicks(QApplication::focusWidget(), testo);
        QApplication::processEvents();
    };
    // Into data entry on the proposed number, the causal typed.
    ASSERT_EQ(QApplication::focusWidget(), f->txtNumeroMovimento);
    tasto(Qt::Key_Tab);
    ASSERT_TRUE(f->txtDataMovimento->isAncestorOf(QApplication::focusWidget()));
    tasto(Qt::Key_Tab);
    scrivi(QStringLiteral("31032025"));
    tasto(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->txtCodCausale);
    scrivi(QStringLiteral("04"));

    // One round of Tab reaches every control, then comes back.
    QStringList visti;
    for (int i = 0; i < 30 && !visti.contains(QStringLiteral("txtNote")); ++i) {
        tasto(Qt::Key_Tab);
        QWidget* fw = QApplication::focusWidget();
        ASSERT_NE(fw, nullptr);
        ASSERT_TRUE(f->isAncestorOf(fw)) << fw->objectName().toStdString();
        visti << fw->objectName();
    }
    for (const char* atteso : {"vsRighe", "cmdIns", "cmdVar", "cmdCanc", "txtNote"})
        EXPECT_TRUE(visti.contains(QString::fromLatin1(atteso))) << atteso << ": " << visti.join(u' ').toStdString();
    EXPECT_FALSE(visti.contains(QStringLiteral("vsSfondo"))) << visti.join(u' ').toStdString();
    EXPECT_FALSE(visti.contains(QStringLiteral("qt_tabwidget_tabbar"))) << visti.join(u' ').toStdString();
    EXPECT_EQ(f->tabSchede->currentWidget()->objectName(), QStringLiteral("tabNote"));
    scrivi(QStringLiteral("da tastiera"));
    // The rows page by its letter, then the add command.
    tasto(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(f->tabSchede->currentWidget()->objectName(), QStringLiteral("tabRighe"));
    for (int i = 0; i < 5 && QApplication::focusWidget() != f->cmdIns; ++i) tasto(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->cmdIns);

    // The other windows low in the work area: the row dialog, cascaded below them,
    // still opens whole and inside the area.
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->move(s->x(), m.mdiArea()->viewport()->height() / 2);
    bool dentro = false;
    // The row dialog, driven while the movement window waits for it.
    bool vista = false, barre = true, intera = false, attiva = false;
    QElapsedTimer tempo;
    tempo.start();
    QTimer attesa;
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        frmCespitiMovimentiRiga* d = f->rigaAperta();
        if (!d || !d->isVisible() || !d->isActiveWindow() || !d->txtCodiceCespite->hasFocus()) {
            if (tempo.elapsed() > 5000) {
                attesa.stop();
                ADD_FAILURE() << "the row dialog did not show with the focus on its code";
                if (d) d->close();
            }
            return;
        }
        attesa.stop();
        vista = true;
        barre = false;
        for (QScrollBar* b : d->findChildren<QScrollBar*>()) barre = barre || b->isVisible();
        auto* sfondo = d->findChild<QScrollArea*>(QStringLiteral("vsSfondo"));
        intera = sfondo && sfondo->widget() && sfondo->viewport()->width() >= sfondo->widget()->width() &&
                 sfondo->viewport()->height() >= sfondo->widget()->height();
        dentro = QRect(QPoint(0, 0), m.mdiArea()->viewport()->size()).contains(d->parentWidget()->geometry());
        QDir().mkpath(QStringLiteral("finestre"));
        d->parentWidget()->grab().save(QStringLiteral("finestre/frmCespitiMovimentiRiga-apertura.png"));
        attiva = m.mdiArea()->activeSubWindow() && m.mdiArea()->activeSubWindow()->widget() == d;
        QTest::keyClicks(d->txtCodiceCespite, QStringLiteral("A"));
        QTest::keyClick(d->txtCodiceCespite, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    });
    attesa.start();
    tasto(Qt::Key_Space);
    attesa.stop();
    ASSERT_TRUE(vista);
    EXPECT_TRUE(attiva);
    EXPECT_FALSE(barre) << "scroll bars at the opening size";
    EXPECT_TRUE(intera) << "the surface shows whole";
    EXPECT_TRUE(dentro) << "inside the work area";
    ASSERT_EQ(f->vsRighe->Rows(), 2) << "the row stored from the dialog";
    EXPECT_EQ(f->vsRighe->TextMatrix(1, 0).trimmed(), QStringLiteral("A"));
    // Back onto the movement window, which answers the keyboard.
    EXPECT_EQ(m.mdiArea()->activeSubWindow(), sub);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(f->isAncestorOf(QApplication::focusWidget())) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_TRUE(f->isEnabled());

    // Save and return by its key, the key named in its tip.
    ActiveBarTool* salva = f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuSalvaRitorna"));
    ASSERT_NE(salva, nullptr);
    EXPECT_TRUE(salva->ToolTipText().contains(QStringLiteral("Ctrl+S"))) << salva->ToolTipText().toStdString();
    salva->setVisible(true);
    QPointer<frmCespitiMovimenti> finestra(f);
    tasto(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !finestra; }, 3000)) << "the window closes once saved";
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe] WHERE [NumeroMovimento] = 1 "
                                                 "AND [CodiceCespite] = 'A' AND [ImportoMovimentoFisc] = 1000"))),
              1);
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Note] FROM [CespitiMovimentiTestate] WHERE [NumeroMovimento] = 1"))),
              QStringLiteral("da tastiera"));
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

RAVO_BOTH_KINDS(MovimentiCespitiNelProgramma);

} // namespace
