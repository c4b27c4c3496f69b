// The database-password prompt as the user meets it: masked field, Ok with the
// text trimmed on leaving it, Annulla and Esc, the close box that sets nothing.
#include "main/QtUserInterface.h"
#include "main/frmPasswordDB.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

frmPasswordDB* promptAperto() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmPasswordDB*>(w); f && f->isVisible()) return f;
    return nullptr;
}

// Runs `azione` on the prompt once it is showing, then answers through QtUserInterface.
PasswordPromptAnswer rispondi(const std::function<void(frmPasswordDB*)>& azione) {
    QTimer::singleShot(0, [azione] {
        frmPasswordDB* f = promptAperto();
        ASSERT_NE(f, nullptr);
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
        QTest::keyClicks(txt, QStringLiteral("  segreta "));
        // Leaving the box trims the text before the confirmation.
        f->findChild<QPushButton*>(QStringLiteral("cmdOk"))->setFocus();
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

} // namespace
