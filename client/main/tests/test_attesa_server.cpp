// The notice of a wait for the database server: modal to the whole program, its
// text whole on screen, Annulla answered by the next look, gone when the wait ends.
#include "main/QtUserInterface.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace test_attesa_server {

// Shows the server wait notice through QtUserInterface and inspects the dialog as it appears on
// screen. avvisoAperto looks for it among the top-level windows and counts only a visible one, so
// null means that no notice is showing, even if a hidden dialog still exists. Each test starts the
// wait, checks the text and its fit, saves a picture and ends the wait; the first also presses
// Annulla.
QProgressDialog* avvisoAperto() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

TEST(AttesaServer, ShownWholeCancelledByAnnullaAndGoneAtTheEnd) {
    const QString testo = QStringLiteral(
        "In attesa della risposta del server del database. Premere Annulla per interrompere l'operazione: non sarà "
        "salvata e i dati inseriti nella finestra restano.");
    QtUserInterface qui;
    qui.AttesaServerIniziata(testo);
    QProgressDialog* d = avvisoAperto();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d->labelText(), testo);
    auto* etichetta = d->findChild<QLabel*>();
    ASSERT_NE(etichetta, nullptr);
    // A label that does not wrap must be at least as wide as its text, or the end of the sentence
    // would be cut off.
    EXPECT_TRUE(etichetta->wordWrap() || etichetta->sizeHint().width() <= etichetta->width())
        << "the text fits its label";
    // mkpath also succeeds when the folder is already there, so repeated runs just overwrite the
    // picture.
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/finestre"));
    d->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/finestre/AttesaServer.png"));
    // Checked before the click too, so that the true result below can come only from the button.
    EXPECT_FALSE(qui.AttesaServerAnnullata());
    QPushButton* annulla = nullptr;
    // The button is found by its caption, so this also checks that it reads "Annulla" and not Qt's
    // default text.
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Annulla")) annulla = b;
    ASSERT_NE(annulla, nullptr);
    annulla->click();
    EXPECT_TRUE(qui.AttesaServerAnnullata());
    qui.AttesaServerFinita();
    EXPECT_EQ(avvisoAperto(), nullptr);
}

// The notice while a COMMIT is on its way, the longer of the two: whole on screen.
TEST(AttesaServer, TheNoticeOfASaveSaysItsOutcomeIsCheckedAndShowsWhole) {
    const QString testo = QStringLiteral(
        "In attesa della conferma del salvataggio dal server del database. Premere Annulla per interrompere l'attesa: "
        "il programma verificherà con il server se i dati risultano salvati, e i dati inseriti nella finestra restano.");
    QtUserInterface qui;
    qui.AttesaServerIniziata(testo);
    QProgressDialog* d = avvisoAperto();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->labelText(), testo);
    auto* etichetta = d->findChild<QLabel*>();
    ASSERT_NE(etichetta, nullptr);
    // Wrapped text is cut at the bottom and unwrapped text at the side, so the check follows the
    // mode: a wrapped label needing 60 pixels of height at its present width must be at least 60
    // high.
    if (etichetta->wordWrap()) {
        EXPECT_GE(etichetta->height(), etichetta->heightForWidth(etichetta->width())) << "the text fits its label";
    } else {
        EXPECT_LE(etichetta->sizeHint().width(), etichetta->width()) << "the text fits its label";
    }
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/finestre"));
    d->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/finestre/AttesaServerSalvataggio.png"));
    // Here the wait ends without Annulla, so the notice must close through this call alone.
    qui.AttesaServerFinita();
    EXPECT_EQ(avvisoAperto(), nullptr);
}

} // namespace test_attesa_server
