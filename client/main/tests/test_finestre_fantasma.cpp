// Windows that close or hand over by their own command take their frame with
// them: the count of child frames and of top-level windows on view is the same
// before a window opens and after it goes, however it goes.
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;

namespace {

struct Conteggio {
    int figli = 0, principali = 0;
    bool operator==(const Conteggio&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Conteggio& c) {
    return os << "{frames on view " << c.figli << ", top-level windows " << c.principali << "}";
}

Conteggio conta(frmMain& m) {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Conteggio c;
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList())
        if (s->isVisible()) ++c.figli;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) ++c.principali;
    return c;
}

QWidget* ultimoFiglio(frmMain& m) {
    const QList<QMdiSubWindow*> subs = m.mdiArea()->subWindowList();
    return subs.isEmpty() ? nullptr : subs.last()->widget();
}

class FinestreFantasma : public test::AziendaTest {
protected:
    // The main window shown and active, as the program starts it.
    frmMain& principale() {
        m = std::make_unique<frmMain>();
        m->resize(1280, 900);
        m->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m.get()));
        return *m;
    }
    void TearDown() override {
        m.reset();
        AziendaTest::TearDown();
    }
    std::unique_ptr<frmMain> m;
};

// Each window of the menu closed by its own tool, as the bookkeeper does it.
TEST_P(FinestreFantasma, LoStrumentoCheChiudeLaFinestraNeChiudeLaCornice) {
    struct Caso {
        const char* comando;
        const char* strumento;
    };
    const Caso casi[] = {
        {"mnuScadenzario", "mnuChiudi"},
        {"mnuSql", "mnuEsci"},
        {"mnuSaldaconto", "mnuEsci"},
    };
    frmMain& m = principale();
    const Conteggio prima = conta(m);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando);
        m.Esegui_Comando_Form(QString::fromLatin1(c.comando));
        QWidget* f = ultimoFiglio(m);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(conta(m), (Conteggio{prima.figli + 1, prima.principali}));
        auto* barra = f->findChild<ActiveBar*>(QStringLiteral("acbControlli"));
        ASSERT_NE(barra, nullptr);
        ActiveBarTool* t = barra->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(c.strumento));
        ASSERT_NE(t, nullptr) << c.strumento;
        t->action()->trigger();
        EXPECT_EQ(conta(m), prima) << "an empty frame stayed behind";
        EXPECT_TRUE(m.mdiArea()->subWindowList().isEmpty());
    }
}

// The frame follows what its window does by itself: hidden while the window
// waits behind another, on view again with it, gone when it is destroyed.
TEST_P(FinestreFantasma, LaCorniceSegueLaFinestra) {
    frmMain& m = principale();
    const Conteggio prima = conta(m);
    auto* w = new QLabel(QStringLiteral("finestra"));
    w->setObjectName(QStringLiteral("frmProva"));
    mrc::MostraFiglio(w);
    EXPECT_EQ(conta(m), (Conteggio{prima.figli + 1, prima.principali}));
    w->hide();
    EXPECT_EQ(conta(m), prima) << "hidden window";
    w->show();
    EXPECT_EQ(conta(m), (Conteggio{prima.figli + 1, prima.principali})) << "shown again";
    // Minimised, the frame stays on view with its title bar alone.
    QMdiSubWindow* sub = m.mdiArea()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    sub->showMinimized();
    EXPECT_EQ(conta(m), (Conteggio{prima.figli + 1, prima.principali})) << "minimised";
    sub->showNormal();
    QPointer<QMdiSubWindow> guardia(sub);
    delete w;
    EXPECT_EQ(conta(m), prima) << "destroyed window";
    EXPECT_TRUE(guardia.isNull());
}

// The keys of the desktop: Esc leaves the list windows and the VAT progressives,
// Ctrl+F4 closes the active child window, F10 opens the first menu.
TEST_P(FinestreFantasma, EscECtrlF4ChiudonoF10ApreIlMenu) {
    struct Caso {
        const char* comando;
        QKeyCombination tasto;
    };
    const Caso casi[] = {
        {"mnuCategorieCespiti", QKeyCombination(Qt::Key_Escape)},
        {"mnuCausaliCespiti", QKeyCombination(Qt::Key_Escape)},
        {"mnuProgressiviIva", QKeyCombination(Qt::Key_Escape)},
        {"mnuSql", QKeyCombination(Qt::ControlModifier, Qt::Key_F4)},
        {"mnuScadenzario", QKeyCombination(Qt::ControlModifier, Qt::Key_F4)},
    };
    frmMain& m = principale();
    const Conteggio prima = conta(m);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando);
        m.Esegui_Comando_Form(QString::fromLatin1(c.comando));
        QWidget* f = ultimoFiglio(m);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(conta(m), (Conteggio{prima.figli + 1, prima.principali}));
        QWidget* fuoco = QApplication::focusWidget();
        ASSERT_TRUE(fuoco && f->isAncestorOf(fuoco)) << "the new window has the focus";
        QTest::keyClick(fuoco, c.tasto.key(), c.tasto.keyboardModifiers());
        EXPECT_EQ(conta(m), prima);
    }
    // With two child windows open Ctrl+F4 closes the active one, then the other.
    m.Esegui_Comando_Form(QStringLiteral("mnuSql"));
    m.Esegui_Comando_Form(QStringLiteral("mnuScadenzario"));
    EXPECT_EQ(conta(m), (Conteggio{prima.figli + 2, prima.principali}));
    for (int resta : {1, 0}) {
        QWidget* fuoco = QApplication::focusWidget();
        ASSERT_NE(fuoco, nullptr);
        QTest::keyClick(fuoco, Qt::Key_F4, Qt::ControlModifier);
        EXPECT_EQ(conta(m), (Conteggio{prima.figli + resta, prima.principali}));
    }
    QTest::keyClick(&m, Qt::Key_F10);
    QApplication::processEvents();
    ASSERT_NE(m.menuBar()->activeAction(), nullptr);
    EXPECT_EQ(m.menuBar()->activeAction()->text(), QStringLiteral("&Archivi"));
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &m, Qt::Key_Escape);
}

// Maximise, restore, cascade: a fixed window opened over a maximised one opens
// normal with its title bar; a window restored or cascaded stays whole inside the
// area and never smaller than it was.
TEST_P(FinestreFantasma, IngrandisciRipristinaSovrapponi) {
    frmMain& m = principale();
    m.Esegui_Comando_Form(QStringLiteral("mnuSql"));
    QMdiSubWindow* primo = m.mdiArea()->subWindowList().value(0);
    ASSERT_NE(primo, nullptr);
    primo->showMaximized();
    QApplication::processEvents();
    auto* fissa = new QLabel(QStringLiteral("fissa"));
    fissa->setObjectName(QStringLiteral("frmFissa"));
    fissa->setFixedSize(300, 200);
    mrc::MostraFiglio(fissa);
    QApplication::processEvents();
    QMdiSubWindow* secondo = m.mdiArea()->subWindowList().value(1);
    ASSERT_NE(secondo, nullptr);
    EXPECT_FALSE(secondo->isMaximized()) << "a fixed window opens normal";
    EXPECT_GT(secondo->height(), fissa->height()) << "with its title bar";

    // Restored after the area shrank: back inside the area.
    primo->showNormal();
    primo->move(700, 500);
    primo->showMaximized();
    m.resize(900, 650);
    QApplication::processEvents();
    primo->showNormal();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    const QSize area = m.mdiArea()->viewport()->size();
    const auto dentro = [&area](const QMdiSubWindow* s) {
        return s->x() >= 0 && s->y() >= 0 && (s->x() + s->width() <= area.width() || s->x() == 0) &&
               (s->y() + s->height() <= area.height() || s->y() == 0);
    };
    EXPECT_TRUE(dentro(primo)) << primo->x() << "," << primo->y() << " " << primo->width() << "x" << primo->height();

    // Cascade keeps the sizes.
    const QSize prima1 = primo->size(), prima2 = secondo->size();
    m.Esegui_Comando_Form(QStringLiteral("mnuSovrapposte"));
    QApplication::processEvents();
    EXPECT_EQ(primo->size(), prima1);
    EXPECT_EQ(secondo->size(), prima2);
    EXPECT_TRUE(dentro(primo));
    EXPECT_TRUE(dentro(secondo));
    EXPECT_NE(primo->pos(), secondo->pos());
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

RAVO_BOTH_KINDS(FinestreFantasma);

} // namespace
