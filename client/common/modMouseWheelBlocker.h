// Keeps the mouse wheel away from a combo box that does not have the focus: the
// windows block a combo box at load and on losing the focus, unblock it on getting
// the focus.
#pragma once

class QWidget;

namespace ravo::client::modMouseWheelBlocker {

void BloccaRotellina(QWidget* controllo);
void SbloccaRotellina(QWidget* controllo);
bool RotellinaBloccata(const QWidget* controllo);

} // namespace ravo::client::modMouseWheelBlocker
