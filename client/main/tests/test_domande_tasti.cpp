// The program's question boxes answered by the keyboard: each answer shows its
// letter, and the letter alone or with Alt gives that answer (N is No, not the
// default); Escape gives the cancel-like one.
#include "AlBoxDelProgramma.h"
#include "main/QtUserInterface.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;

namespace test_domande_tasti {

struct Caso {
    int stile;
    Qt::Key tasto;
    Qt::KeyboardModifiers modificatori;
    MsgBoxResult risposta;
};

// The box the program shows, as the user sees it: its buttons' texts, then the key.
MsgBoxResult Rispondi(int stile, Qt::Key tasto, Qt::KeyboardModifiers mod, QStringList& pulsanti) {
    QtUserInterface qui;
    const test::AlBoxDelProgramma al(tasto, mod, [&](QMessageBox* box) {
        pulsanti.clear();
        for (QAbstractButton* b : box->buttons()) pulsanti << b->text();
        // A box the key did not answer is closed, and the test told by the answer.
        QTimer::singleShot(1000, box, [box] { if (box->isVisible()) box->done(-1); });
    });
    return qui.MsgBox(QStringLiteral("Salvare le modifiche?"), stile, QStringLiteral("Prova"));
}

TEST(DomandeTasti, OgniRispostaHaLaSuaLettera) {
    const Caso casi[] = {
        {vbYesNo + vbQuestion, Qt::Key_N, Qt::NoModifier, vbNo},
        {vbYesNo + vbQuestion, Qt::Key_S, Qt::NoModifier, vbYes},
        {vbYesNo + vbQuestion + vbDefaultButton2, Qt::Key_S, Qt::NoModifier, vbYes},
        {vbYesNo + vbQuestion, Qt::Key_N, Qt::AltModifier, vbNo},
        {vbYesNo + vbQuestion, Qt::Key_Escape, Qt::NoModifier, vbNo},
        {vbYesNoCancel + vbQuestion, Qt::Key_N, Qt::NoModifier, vbNo},
        {vbYesNoCancel + vbQuestion, Qt::Key_A, Qt::NoModifier, vbCancel},
        {vbYesNoCancel + vbQuestion, Qt::Key_S, Qt::AltModifier, vbYes},
        {vbYesNoCancel + vbQuestion, Qt::Key_Escape, Qt::NoModifier, vbCancel},
        {vbOKCancel + vbQuestion, Qt::Key_A, Qt::NoModifier, vbCancel},
        {vbOKCancel + vbQuestion, Qt::Key_Return, Qt::NoModifier, vbOK},
    };
    for (const Caso& c : casi) {
        QStringList pulsanti;
        const MsgBoxResult r = Rispondi(c.stile, c.tasto, c.modificatori, pulsanti);
        EXPECT_EQ(r, c.risposta) << "style " << c.stile << " key " << QKeySequence(c.tasto | c.modificatori).toString().toStdString()
                                 << " buttons " << pulsanti.join(QLatin1Char(',')).toStdString();
        for (const QString& p : pulsanti) {
            if (p != QLatin1String("OK")) {
                EXPECT_TRUE(p.startsWith(QLatin1Char('&'))) << p.toStdString() << " has no letter";
            }
        }
    }
}

} // namespace test_domande_tasti
