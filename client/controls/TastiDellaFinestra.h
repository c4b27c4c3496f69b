// A window's own command keys win over the editing keys of the field that has the
// focus. The platform gives a text box (and the spin, date and combo boxes built on
// one) editing keys of its own that it claims before any shortcut: on X11 Ctrl+U
// erases the line, Ctrl+E goes to its end, Ctrl+H deletes back, Ctrl+A selects all
// everywhere. A key the window binds to one of its commands (a tool of its bar, in
// reach of the focus) is the window's from whatever field the user is in; a field
// keeps its editing keys only where the window has none of its own.
#pragma once

class QKeySequence;
class QWidget;

namespace ravo::client {

// Installs the rule for the whole program (once; later calls do nothing).
void InstallaTastiDellaFinestra();

// Whether `tasto` pressed with the focus on `fuoco` belongs to a command of the
// window around it: an action of the focus or of a widget holding it, up to its
// window, bound to that key in a context that reaches the focus.
bool TastoDellaFinestra(const QWidget* fuoco, const QKeySequence& tasto);

} // namespace ravo::client
