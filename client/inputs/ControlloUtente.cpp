/*
 * Turns Qt mouse events, whichever part of the control they reached, into the control's own
 * signals with numeric button and shift masks.
 */
#include "ControlloUtente.h"
#include "fields/FormEvents.h"
#include "runtime/RuntimeError.h"
#include <QMouseEvent>

namespace ravo::client {

void ValoreNonValido() { throw RuntimeError(380, QStringLiteral("Valore della proprietà non valido")); }

void ControlloUtente::eventiMouse(const QMouseEvent* e, const QWidget* da) {
    // A move has no button of its own, so the held ones are read instead.
    const Qt::MouseButtons b = e->type() == QEvent::MouseMove ? e->buttons() : Qt::MouseButtons(e->button());
    const int button = (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
    const auto m = e->modifiers();
    const int shift = (m & Qt::ShiftModifier ? vbkey::vbShiftMask : 0) | (m & Qt::ControlModifier ? vbkey::vbCtrlMask : 0) |
                      (m & Qt::AltModifier ? vbkey::vbAltMask : 0);
    // Both points are taken in window coordinates and subtracted, giving the position within the
    // control. At 15 twips a pixel, 10 pixels become 150.
    const QPoint p = da->mapTo(window(), e->position().toPoint()) - mapTo(window(), QPoint());
    const float x = float(p.x() * 15), y = float(p.y() * 15);
    switch (e->type()) {
    case QEvent::MouseButtonPress: Q_EMIT MouseDown(button, shift, x, y); break;
    case QEvent::MouseButtonRelease:
        Q_EMIT MouseUp(button, shift, x, y);
        // A left release outside the part raises MouseUp but no Click.
        if (e->button() == Qt::LeftButton && da->rect().contains(e->position().toPoint())) Q_EMIT Click();
        break;
    case QEvent::MouseButtonDblClick: Q_EMIT DblClick(); break;
    case QEvent::MouseMove: Q_EMIT MouseMove(button, shift, x, y); break;
    default: break;
    }
}

} // namespace ravo::client
