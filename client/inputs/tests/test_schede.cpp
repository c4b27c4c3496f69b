// The field tabs of a record window: the focus brings its page forward, Tab runs
// through the pages in the window's tab order, a field that refuses its value
// keeps the focus and its page.
#include "fields/FormEvents.h"
#include "inputs/SchedeCampi.h"
#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace ravo::client;

namespace {

// A key field above three pages of two fields each.
const char* const titoli[] = {"&Uno", "&Due", "T&re"};
struct FinestraSchede {
    QWidget w;
    QLineEdit* chiave;
    SchedeCampi* schede;
    QLineEdit* campo[3][2];
    FinestraSchede() {
        auto* l = new QVBoxLayout(&w);
        chiave = new QLineEdit(&w);
        chiave->setObjectName(QStringLiteral("txtChiave"));
        l->addWidget(chiave);
        schede = new SchedeCampi(&w);
        l->addWidget(schede);
        for (int p = 0; p < 3; ++p) {
            auto* pagina = new QWidget;
            auto* lp = new QVBoxLayout(pagina);
            for (int i = 0; i < 2; ++i) {
                campo[p][i] = new QLineEdit(pagina);
                campo[p][i]->setObjectName(QStringLiteral("txt%1%2").arg(p).arg(i));
                lp->addWidget(campo[p][i]);
            }
            schede->addTab(pagina, QStringLiteral("Pagina ") + QString::fromUtf8(titoli[p]));
        }
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

TEST(SchedeCampi, IlFuocoPortaAvantiLaSuaPagina) {
    struct Caso {
        const char* nome;
        int paginaIniziale;
        std::function<QWidget*(FinestraSchede&)> parte;   // the field that has the focus
        Qt::Key tasto;
        Qt::KeyboardModifiers mod;
        std::function<QWidget*(FinestraSchede&)> attesa;
        int paginaAttesa;
    };
    const std::vector<Caso> casi = {
        {"Tab dall'ultimo campo alla pagina dopo", 0, [](FinestraSchede& f) { return f.campo[0][1]; }, Qt::Key_Tab,
         Qt::NoModifier, [](FinestraSchede& f) { return f.campo[1][0]; }, 1},
        {"Tab dentro la pagina", 1, [](FinestraSchede& f) { return f.campo[1][0]; }, Qt::Key_Tab, Qt::NoModifier,
         [](FinestraSchede& f) { return f.campo[1][1]; }, 1},
        {"Maiusc+Tab dal primo campo alla pagina prima", 2, [](FinestraSchede& f) { return f.campo[2][0]; },
         Qt::Key_Backtab, Qt::ShiftModifier, [](FinestraSchede& f) { return f.campo[1][1]; }, 1},
        {"Tab dalla chiave alla prima pagina", 2, [](FinestraSchede& f) { return f.chiave; }, Qt::Key_Tab,
         Qt::NoModifier, [](FinestraSchede& f) { return f.campo[0][0]; }, 0},
        {"Maiusc+Tab dalla prima pagina alla chiave", 0, [](FinestraSchede& f) { return f.campo[0][0]; },
         Qt::Key_Backtab, Qt::ShiftModifier, [](FinestraSchede& f) { return f.chiave; }, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FinestraSchede f;
        f.schede->setCurrentIndex(c.paginaIniziale);
        QWidget* da = c.parte(f);
        da->setFocus();
        ASSERT_TRUE(da->hasFocus());
        QTest::keyClick(da, c.tasto, c.mod);
        EXPECT_EQ(QApplication::focusWidget(), c.attesa(f));
        EXPECT_EQ(f.schede->currentIndex(), c.paginaAttesa);
        EXPECT_TRUE(c.attesa(f)->isVisible());
    }
}

// The window sends the focus to a field of a page behind (a check found it wrong).
TEST(SchedeCampi, FuocoDaCodice) {
    FinestraSchede f;
    f.campo[0][0]->setFocus();
    for (const auto& [p, i] : std::vector<std::pair<int, int>>{{2, 1}, {1, 0}, {0, 1}}) {
        f.campo[p][i]->setFocus();
        EXPECT_EQ(f.schede->currentIndex(), p);
        EXPECT_TRUE(f.campo[p][i]->hasFocus()) << p << "," << i;
        EXPECT_TRUE(f.campo[p][i]->isVisible()) << p << "," << i;
    }
}

// The pages' keys, from a field of a page or from the key field above them, while
// the window holds a shortcut of its own on the same keys (as the frame's child
// windows have Ctrl+Tab): each shows its page with the focus on its first field, and
// the window's shortcut is not taken. The titles show their letters, not a "&".
TEST(SchedeCampi, TastiDellePagine) {
    struct Caso {
        const char* nome;
        int da;  // page whose second field has the focus; -1: the key field
        Qt::Key tasto;
        Qt::KeyboardModifiers mod;
        int pagina;
    };
    const Caso casi[] = {
        {"Ctrl+Tab", 0, Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+Tab dall'ultima", 2, Qt::Key_Tab, Qt::ControlModifier, 0},
        {"Ctrl+Tab dalla chiave", -1, Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+PgDn", 1, Qt::Key_PageDown, Qt::ControlModifier, 2},
        {"Ctrl+Shift+Tab", 1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {"Ctrl+PgUp dalla prima", 0, Qt::Key_PageUp, Qt::ControlModifier, 2},
        {"Alt+R", 0, Qt::Key_R, Qt::AltModifier, 2},
        {"Alt+D dalla chiave", -1, Qt::Key_D, Qt::AltModifier, 1},
    };
    for (const Caso& c : casi) {
        FinestraSchede f;
        int presi = 0;
        for (const char* k : {"Ctrl+Tab", "Ctrl+Shift+Tab", "Ctrl+PgDown", "Ctrl+PgUp", "Alt+R", "Alt+D"}) {
            auto* s = new QShortcut(QKeySequence(QString::fromLatin1(k)), &f.w);
            QObject::connect(s, &QShortcut::activated, [&presi] { ++presi; });
        }
        QWidget* da = c.da < 0 ? static_cast<QWidget*>(f.chiave) : f.campo[c.da][1];
        da->setFocus();
        QTest::keyClick(da, c.tasto, c.mod);
        EXPECT_EQ(f.schede->currentIndex(), c.pagina) << c.nome;
        EXPECT_EQ(QApplication::focusWidget(), f.campo[c.pagina][0]) << c.nome;
        EXPECT_EQ(presi, 0) << c.nome;
    }
    FinestraSchede f;
    EXPECT_EQ(f.schede->tabText(2), QStringLiteral("Pagina Tre"));
    // A letter no page marks is left to the window.
    f.campo[0][0]->setFocus();
    QTest::keyClick(f.campo[0][0], Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(f.schede->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f.campo[0][0]);
}

// A field that refuses its value on leaving keeps the focus and its page shows.
TEST(SchedeCampi, CampoRifiutatoTrattieneIlFuoco) {
    FinestraSchede f;
    FormEvents* eventi = FormEvents::install(&f.w);
    bool rifiuta = true;
    int verifiche = 0;
    eventi->onValidate(f.campo[0][1], [&](bool& Cancel) {
        ++verifiche;
        Cancel = rifiuta;
    });
    f.campo[0][1]->setFocus();
    QTest::keyClick(f.campo[0][1], Qt::Key_Tab);
    EXPECT_EQ(verifiche, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.campo[0][1]);
    EXPECT_EQ(f.schede->currentIndex(), 0);
    rifiuta = false;
    QTest::keyClick(f.campo[0][1], Qt::Key_Tab);
    EXPECT_EQ(verifiche, 2);
    EXPECT_EQ(QApplication::focusWidget(), f.campo[1][0]);
    EXPECT_EQ(f.schede->currentIndex(), 1);
}

// Where a page's key leads: to the page's first field in the window's tab order,
// counted from the window's start (a field the window placed before the page's
// others comes first); a disabled page is never reached, neither by its letter nor
// by Ctrl+Tab or Ctrl+PgDn, which go on to the next enabled one.
TEST(SchedeCampi, DovePortaIlTastoDellaPagina) {
    struct Caso {
        const char* nome;
        bool primoInOrdine;   // the second field of page 1 put first in the order, after the key
        int disabilitata;     // a disabled page, or -1
        Qt::Key tasto;
        Qt::KeyboardModifiers mod;
        int pagina;           // the page shown after the key
        int campo;            // the field of that page with the focus
    };
    const Caso casi[] = {
        {"Alt+D, campo messo prima nell'ordine", true, -1, Qt::Key_D, Qt::AltModifier, 1, 1},
        {"Ctrl+Tab, campo messo prima nell'ordine", true, -1, Qt::Key_Tab, Qt::ControlModifier, 1, 1},
        {"Alt+D sulla pagina disabilitata", false, 1, Qt::Key_D, Qt::AltModifier, 0, 1},
        {"Ctrl+Tab salta la pagina disabilitata", false, 1, Qt::Key_Tab, Qt::ControlModifier, 2, 0},
        {"Ctrl+PgDn salta la pagina disabilitata", false, 1, Qt::Key_PageDown, Qt::ControlModifier, 2, 0},
        {"Ctrl+PgUp salta la pagina disabilitata", false, 2, Qt::Key_PageUp, Qt::ControlModifier, 1, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FinestraSchede f;
        if (c.primoInOrdine) QWidget::setTabOrder(f.chiave, f.campo[1][1]);
        if (c.disabilitata >= 0) f.schede->setTabEnabled(c.disabilitata, false);
        f.campo[0][1]->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), f.campo[0][1]);
        QTest::keyClick(f.campo[0][1], c.tasto, c.mod);
        EXPECT_EQ(f.schede->currentIndex(), c.pagina);
        EXPECT_EQ(QApplication::focusWidget(), f.campo[c.pagina][c.campo]);
    }
}

} // namespace
