// The processing-window frame: its tools and keys run the command only past the
// focused field's validation, Esc closes it modal or as a child of the main
// window, and its status line always ends on the last text written.
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "fields/FinestraElaborazione.h"
#include "fields/FormEvents.h"
#include "tests/support/AzioniUtente.h"
#include "ui/ScriptedUserInterface.h"
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;

namespace {

// Checks a processing window with simulated keys and tool clicks, counting how often its commands
// run. The subclass puts two text fields on the base's surface, refuses a month longer than two
// characters and turns Elabora and Stampa into counters, so a command stopped by validation shows
// as a counter that stays put. The tests show the window, act on it as a user would, then read the
// counters, the focus and the status panel.
class FinestraProva : public FinestraElaborazione {
public:
    // The command given here decides which tool the window has: the tests find no mnuStampa with
    // Elabora and no mnuElabora with Stampa.
    explicit FinestraProva(Comando c = Comando::Elabora)
        : FinestraElaborazione(QStringLiteral("frmProva"), QStringLiteral("Prova"), c) {
        txtMese = new QLineEdit(superficie());
        txtMese->setObjectName(QStringLiteral("txtMese"));
        txtMese->setGeometry(10, 10, 80, 22);
        txtAnno = new QLineEdit(superficie());
        txtAnno->setObjectName(QStringLiteral("txtAnno"));
        txtAnno->setGeometry(10, 40, 80, 22);
        DimensioneSuperficie(4000, 1500);
        // A month of more than two characters is refused.
        eventi()->onValidate(txtMese, [this](bool& Cancel) { Cancel = txtMese->text().size() > 2; });
        // Shown in the status line when the field takes the focus; the first test reads it back
        // right after activating the window.
        Suggerimento(txtMese, QStringLiteral("Indicare il mese."));
        Inizializza(txtMese);
    }
    void Elabora() override { ++elaborazioni; }
    void Stampa() override { ++stampe; }

    QLineEdit* txtMese;
    QLineEdit* txtAnno;
    int elaborazioni = 0;
    int stampe = 0;
};

QString testoStato(FinestraElaborazione& f) { return f.stbStato->Panel(QStringLiteral("pnlMessaggi"))->Text(); }

} // namespace

TEST(FinestraElaborazione, ToolsAndEnterRunTheCommandOnlyPastTheValidation) {
    // Declared before the window so that it is destroyed after it.
    ScriptedUserInterface ui;
    FinestraProva f;
    f.show();
    test::AttivaFinestra(&f);
    ASSERT_TRUE(f.txtMese->hasFocus());
    EXPECT_EQ(testoStato(f), QStringLiteral("Indicare il mese."));

    // Refused: neither the tool nor Enter runs the command, the focus stays.
    test::DigitaTesto(f.txtMese, QStringLiteral("123"));
    test::CliccaStrumento(&f, f.acbControlli, QStringLiteral("mnuElabora"));
    QTest::keyClick(f.txtMese, Qt::Key_Return);
    EXPECT_EQ(f.elaborazioni, 0);
    EXPECT_TRUE(f.txtMese->hasFocus());

    // DigitaTesto replaces what the field holds: added to "123", these digits would make five
    // characters and still be refused. Two characters pass, since the rule refuses a size above 2.
    test::DigitaTesto(f.txtMese, QStringLiteral("12"));
    test::CliccaStrumento(&f, f.acbControlli, QStringLiteral("mnuElabora"));
    EXPECT_EQ(f.elaborazioni, 1);
    QTest::keyClick(f.txtMese, Qt::Key_Return);
    EXPECT_EQ(f.elaborazioni, 2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Strumento(QStringLiteral("mnuStampa")), nullptr);

    // The closing tool asks no validation.
    test::DigitaTesto(f.txtMese, QStringLiteral("123"));
    test::CliccaStrumento(&f, f.acbControlli, QStringLiteral("mnuEsci"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.elaborazioni, 2);
}

TEST(FinestraElaborazione, ListingShapePrintsFromItsTool) {
    ScriptedUserInterface ui;
    FinestraProva f(FinestraElaborazione::Comando::Stampa);
    f.show();
    test::AttivaFinestra(&f);
    EXPECT_EQ(f.Strumento(QStringLiteral("mnuElabora")), nullptr);
    test::CliccaStrumento(&f, f.acbControlli, QStringLiteral("mnuStampa"));
    QTest::keyClick(f.txtMese, Qt::Key_Return);
    // One from the tool and one from Enter: both lead to the command chosen at construction.
    EXPECT_EQ(f.stampe, 2);
    EXPECT_EQ(f.elaborazioni, 0);
}

TEST(FinestraElaborazione, EscClosesTheModalDialogAndTheChildWindow) {
    ScriptedUserInterface ui;
    {
        FinestraProva f;
        // exec() blocks, so the keys are queued first and run once its event loop has started.
        // Enter has to leave the dialog open, or Escape would not be what gives Rejected.
        QTimer::singleShot(0, &f, [&f] {
            test::AttivaFinestra(&f);
            QTest::keyClick(f.txtMese, Qt::Key_Return);
            QTest::keyClick(f.txtMese, Qt::Key_Escape);
        });
        EXPECT_EQ(f.exec(), QDialog::Rejected);
        EXPECT_EQ(f.elaborazioni, 1);
    }
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    auto* f = new FinestraProva;
    f->setAttribute(Qt::WA_DeleteOnClose);
    // Turns null when the sub-window is deleted, which is how the closing is observed; f must not
    // be used after that.
    QPointer<QMdiSubWindow> sub = area.addSubWindow(f);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    area.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    area.setActiveSubWindow(sub);
    f->txtMese->setFocus();
    QTest::keyClick(f->txtMese, Qt::Key_Escape);
    QTest::qWait(0);
    // WA_DeleteOnClose deletes through a deferred event, which a short qWait need not deliver, so
    // it is sent here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST(FinestraElaborazione, StatusLineEndsOnTheLastTextWhateverTheRate) {
    ScriptedUserInterface ui;
    FinestraProva f;
    f.show();
    for (int i = 1; i <= 5000; ++i) f.MsgBar(QStringLiteral("Elaborazione registrazione n. %1").arg(i), 0);
    // The test gives the event loop no turn between the last write and this read, so text 5000
    // must already be in the panel.
    EXPECT_EQ(testoStato(f), QStringLiteral("Elaborazione registrazione n. 5000"));
    // The second argument changes the text: -1 adds ", attendere...", 0 shows it as given. An
    // empty text falls back to "Pronto".
    f.MsgBar(QStringLiteral("Storicizzazione"), -1);
    EXPECT_EQ(testoStato(f), QStringLiteral("Storicizzazione, attendere..."));
    f.MsgBar(QString(), 0);
    EXPECT_EQ(testoStato(f), QStringLiteral("Pronto"));
    // The window opens large enough to show its surface whole.
    EXPECT_GE(f.vsSfondo->viewport()->width(), f.vsSfondo->widget()->width());
    EXPECT_GE(f.vsSfondo->viewport()->height(), f.vsSfondo->widget()->height());
}
