// The start-date prompt: it gives back only a valid date, and OK, Enter, Esc and
// the close box all keep it open until one is typed.
#include "client/duedates/frmInserimentoDataDiversa.h"
#include "main/tests/ImmaginiFinestre.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Runs `azione` on the prompt once it shows; the prompt's date once it closed.
QDate esegui(const std::function<void(frmInserimentoDataDiversa*)>& azione, bool* chiusa = nullptr) {
    frmInserimentoDataDiversa f;
    // Queued before exec(), the zero timer fires inside the dialog's own event loop; exec() blocks
    // until the prompt closes, so `azione` could not act on it from after the call.
    QTimer::singleShot(0, [&] {
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        azione(&f);
        // Read before the forced exit below, so it tells whether `azione` itself closed the
        // prompt.
        if (chiusa) *chiusa = !f.isVisible();
        // A prompt that stays open would leave exec() waiting for ever and hang the run. This also
        // covers an ASSERT that cuts `azione` short, since that only returns from the lambda.
        if (f.isVisible()) f.done(QDialog::Rejected); // the test's own way out
    });
    f.exec();
    return f.DataDiversa;
}

QLineEdit* testo(QWidget* f) { return f->findChild<QLineEdit*>(QStringLiteral("txtData")); }

TEST(frmInserimentoDataDiversa, AspettoEDatiIniziali) {
    ScriptedUserInterface ui;
    esegui([](frmInserimentoDataDiversa* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Richiesta data diversa"));
        auto* l = f->findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text(), QStringLiteral("Data inizio calcolo scadenze"));
        EXPECT_TRUE(l->font().bold());
        ASSERT_NE(testo(f), nullptr);
        EXPECT_TRUE(testo(f)->text().isEmpty());
        EXPECT_EQ(testo(f)->font().family(), QStringLiteral("Courier New"));
        auto* ok = f->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(f->DataDiversa.isValid());
        const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
        QDir().mkpath(cartella);
        EXPECT_TRUE(f->grab().toImage().save(cartella + QStringLiteral("/frmInserimentoDataDiversa.png")));
        for (const auto& d : test::DifettiFinestra(f))
            ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
    });
}

// Each way of leaving with text that is no date: the beep, the message titled with
// the caption, the prompt still open; then a valid date closes it.
TEST(frmInserimentoDataDiversa, SenzaUnaDataValidaNonSiEsce) {
    // `esci` is run twice for each case: first on the wrong text, which must leave the prompt
    // open, then on a valid date, which must close it.
    struct Caso {
        const char* nome;
        const char* sbagliato;
        std::function<void(frmInserimentoDataDiversa*)> esci;
    };
    // 31/02/2024 has the shape of a date but is not in the calendar, `ieri` is no date at all, and
    // the empty texts cover leaving without typing.
    const Caso casi[] = {
        {"OK", "31/02/2024", [](auto* f) { f->template findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); }},
        {"Invio", "ieri", [](auto* f) { QTest::keyClick(testo(f), Qt::Key_Return); }},
        {"Esc", "", [](auto* f) { QTest::keyClick(testo(f), Qt::Key_Escape); }},
        {"chiusura", "", [](auto* f) { f->close(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new one for each case, so the message and beep counts start from zero.
        ScriptedUserInterface ui;
        bool chiusa = false;
        const QDate data = esegui(
            [&](frmInserimentoDataDiversa* f) {
                testo(f)->setFocus();
                QTest::keyClicks(testo(f), QString::fromLatin1(c.sbagliato));
                c.esci(f);
                EXPECT_TRUE(f->isVisible());
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Inserire una data valida."));
                EXPECT_EQ(ui.messages[0].title, QStringLiteral("Richiesta data diversa"));
                EXPECT_EQ(ui.messages[0].style, vbExclamation);
                EXPECT_EQ(ui.beeps, 1);
                EXPECT_FALSE(f->DataDiversa.isValid());
                testo(f)->setFocus();
                // Typing replaces the selection, so wrong text still in the field cannot run
                // together with the valid date.
                testo(f)->selectAll();
                QTest::keyClicks(testo(f), QStringLiteral("15/05/2024"));
                c.esci(f);
            },
            &chiusa);
        EXPECT_TRUE(chiusa);
        EXPECT_EQ(data, QDate(2024, 5, 15));
        // Still the one message of the first attempt: leaving with a valid date adds none.
        EXPECT_EQ(ui.messages.size(), 1u);
    }
}

// The program's prompt: what the generation asks goes through the dialog.
TEST(frmInserimentoDataDiversa, PromptDelProgramma) {
    ScriptedUserInterface ui;
    PromptDataDiversaQt prompt;
    setDataDiversaPrompt(&prompt);
    // The dialog is opened from within ChiediDataDiversa, so the test holds no pointer to it and
    // looks for it among the visible top-level windows once the event loop runs.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmInserimentoDataDiversa*>(w); f && f->isVisible()) {
                QTest::keyClicks(testo(f), QStringLiteral("01/12/2025"));
                QTest::keyClick(testo(f), Qt::Key_Return);
            }
    });
    EXPECT_EQ(ChiediDataDiversa(), std::optional<QDate>(QDate(2025, 12, 1)));
    // `prompt` is a local, so it is unregistered before it goes out of scope; with none registered
    // the answer is nullopt.
    setDataDiversaPrompt(nullptr);
    EXPECT_EQ(ChiediDataDiversa(), std::nullopt);
}

} // namespace
