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

class FinestreFantasma : public test::AziendaTest {};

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
    frmMain m;
    m.resize(1280, 900);
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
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
    frmMain m;
    m.resize(1280, 900);
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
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

RAVO_BOTH_KINDS(FinestreFantasma);

} // namespace
