// One field shows the focus colour at a time, the one that has the focus. The
// windows colour a field yellow when it takes the focus and give it back its
// colour when it loses it; but a window left for another (a dialog over it,
// another child window) sees no focus change of its own, so its field stayed
// yellow beside the new window's. Every change of a field's background is told
// here: a yellow field that no longer holds the focus shows its plain colour
// until the focus comes back to it.
#pragma once

class QWidget;

namespace ravo::client {

// After a field's background was set to the colour (BGR).
void ColoreCampoImpostato(QWidget* campo, unsigned bgr);

} // namespace ravo::client
