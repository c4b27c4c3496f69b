// What the window tests do as the user: bring the window to the front, type
// into a field, click a tool of the standard band.
#pragma once
#include "controls/ActiveBar.h"
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace ravo::test {

// The window made active, as a window manager does for the one it raises: on a
// bare X server none runs, and keys and focus changes reach only the active
// window. False once the wait (five seconds) runs out.
[[nodiscard]] inline bool Attivata(QWidget* finestra) {
    if (finestra->isActiveWindow()) return true;
    finestra->activateWindow();
    return QTest::qWaitForWindowActive(finestra);
}

// A window shown as the program shows it, then active: ASSERT_TRUE(MostraAttiva(w)).
[[nodiscard]] inline bool MostraAttiva(QWidget* finestra) {
    finestra->show();
    return Attivata(finestra);
}

// The user types into the active window only: after a list or a message box
// the activation comes back to the window.
inline void AttivaFinestra(QWidget* finestra) { EXPECT_TRUE(Attivata(finestra)); }

// Replaces the field's text by typing, as the user does.
inline void DigitaTesto(QLineEdit* campo, const QString& testo) {
    AttivaFinestra(campo->window());
    campo->setFocus();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, testo);
}

// A click on a tool of the band "tlbStandard".
inline void CliccaStrumento(QWidget* finestra, ActiveBar* barra, const QString& nome) {
    AttivaFinestra(finestra);
    ActiveBarTool* t = barra->Tool(QStringLiteral("tlbStandard"), nome);
    ASSERT_NE(t, nullptr) << nome.toStdString();
    QWidget* pulsante = t->band()->toolBar()->widgetForAction(t->action());
    ASSERT_NE(pulsante, nullptr) << nome.toStdString();
    QTest::mouseClick(pulsante, Qt::LeftButton);
}

} // namespace ravo::test
