// ControlloUtente: what every user control of the windows raises from the
// mouse: Click and DblClick, and MouseDown, MouseMove, MouseUp with Button
// (1 left, 2 right, 4 middle; for a move the buttons held), the Shift mask and
// the position in twips of the control.
#pragma once
#include <QWidget>

class QMouseEvent;

namespace ravo::client {

class ControlloUtente : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

Q_SIGNALS:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    // Raises the events of a mouse event that reached `da` (the control or one of its parts).
    void eventiMouse(const QMouseEvent* e, const QWidget* da);
};

// The invalid property value error (380) of an assignment a control refuses.
[[noreturn]] void ValoreNonValido();

} // namespace ravo::client
