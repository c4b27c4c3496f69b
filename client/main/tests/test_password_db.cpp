// The database-password prompt as the user meets it: masked field, Ok with the
// text trimmed on leaving it, Annulla and Esc, the close box that sets nothing.
#include "main/QtUserInterface.h"
#include "main/frmPasswordDB.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Drives a modal password prompt from inside its own wait. PasswordPrompt returns only once the
// prompt is answered, so each test first queues a callback and then makes the call; the callback
// finds the visible prompt among the top-level widgets, checks or types into it, and ends by
// confirming, cancelling or closing it. The returned answer, its kind and password, is then
// compared with what that gesture should give.
frmPasswordDB* promptAperto() {
    // The list also holds hidden windows, so the visibility test keeps a prompt that is closed but
    // still alive from being picked.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmPasswordDB*>(w); f && f->isVisible()) return f;
    return nullptr;
}

// Runs `azione` on the prompt once it is showing, then answers through QtUserInterface.
PasswordPromptAnswer rispondi(const std::function<void(frmPasswordDB*)>& azione) {
    // A zero timer fires only when an event loop runs, here the prompt's own, so it must be queued
    // before the call that blocks.
    QTimer::singleShot(0, [azione] {
        frmPasswordDB* f = promptAperto();
        // A fatal assertion in a lambda leaves the lambda only; the test itself goes on.
        ASSERT_NE(f, nullptr);
        // Focus changes and typed keys depend on the window being active, so activation is awaited
        // before the action runs.
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        azione(f);
    });
    QtUserInterface qui;
    return qui.PasswordPrompt(QStringLiteral("Password richiesta"), QStringLiteral("Immettere la password del database:"),
                              QStringLiteral("DITTA.MDB"));
}

TEST(frmPasswordDB, ShowsTheFileAndMasksTheText) {
    const PasswordPromptAnswer a = rispondi([](frmPasswordDB* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Password richiesta"));
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Immettere la password del database:"));
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lblNomeDatabase"))->text(), QStringLiteral("DITTA.MDB"));
        auto* txt = f->findChild<QLineEdit*>(QStringLiteral("txtPasswordDB"));
        EXPECT_EQ(txt->echoMode(), QLineEdit::Password);
        txt->setFocus();
        // Two spaces before and one after: the ten characters typed must come back as the seven of
        // "segreta".
        QTest::keyClicks(txt, QStringLiteral("  segreta "));
        // Leaving the box trims the text before the confirmation.
        f->findChild<QPushButton*>(QStringLiteral("cmdOk"))->setFocus();
        // click() does not move the focus by itself; the setFocus before it is what makes the
        // field lose focus.
        f->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    });
    EXPECT_EQ(a.kind, PasswordPromptAnswer::Ok);
    EXPECT_EQ(a.password, QStringLiteral("segreta"));
}

TEST(frmPasswordDB, AnnullaEscAndCloseBox) {
    struct Caso {
        const char* nome;
        std::function<void(frmPasswordDB*)> azione;
        PasswordPromptAnswer::Kind atteso;
    };
    const Caso casi[] = {
        {"Annulla", [](frmPasswordDB* f) { f->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->click(); },
         PasswordPromptAnswer::Annulla},
        {"Esc", [](frmPasswordDB* f) { QTest::keyClick(f->findChild<QLineEdit*>(QStringLiteral("txtPasswordDB")), Qt::Key_Escape); },
         PasswordPromptAnswer::Annulla},
        {"close box", [](frmPasswordDB* f) {
             // Text is typed first so that the empty password checked below shows it was dropped
             // on closing.
             QTest::keyClicks(f->findChild<QLineEdit*>(QStringLiteral("txtPasswordDB")), QStringLiteral("digitata"));
             f->close();
         },
         PasswordPromptAnswer::Chiuso},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const PasswordPromptAnswer a = rispondi(c.azione);
        EXPECT_EQ(a.kind, c.atteso);
        EXPECT_TRUE(a.password.isEmpty());
    }
}

// A prompt longer than the design width widens the window to show it whole, with
// the field and the buttons laid out across the new width.
TEST(frmPasswordDB, IlMessaggioLungoSiVedeIntero) {
    const QString prompt = QStringLiteral("Password dell'utente Supervisore della nuova azienda:");
    QtUserInterface qui;
    QTimer::singleShot(0, [prompt] {
        frmPasswordDB* f = promptAperto();
        ASSERT_NE(f, nullptr);
        auto* l = f->findChild<QLabel*>(QStringLiteral("Label1"));
        EXPECT_EQ(l->text(), prompt);
        EXPECT_LE(l->fontMetrics().horizontalAdvance(prompt), l->contentsRect().width());
        EXPECT_LE(l->geometry().right(), f->width());
        auto* txt = f->findChild<QLineEdit*>(QStringLiteral("txtPasswordDB"));
        EXPECT_EQ(txt->width(), l->width());
        auto* ok = f->findChild<QPushButton*>(QStringLiteral("cmdOk"));
        // Equal margins mean that Ok's left plus Annulla's right is about the window width: at
        // width 400, 100 + 299 = 399, within the tolerance of 4.
        auto* annulla = f->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"));
        // The buttons stay centred, side by side.
        EXPECT_NEAR(ok->geometry().left() + annulla->geometry().right(), f->width(), 4);
        EXPECT_LT(ok->geometry().right(), annulla->geometry().left());
        const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
        QDir().mkpath(cartella);
        EXPECT_TRUE(f->grab().save(cartella + QStringLiteral("/frmPasswordDB-supervisore.png")));
        // Answering ends the wait and gives the Annulla expected below.
        f->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->click();
    });
    EXPECT_EQ(qui.PasswordPrompt(QStringLiteral("Password del Supervisore"), prompt, QString()).kind,
              PasswordPromptAnswer::Annulla);
}

} // namespace
