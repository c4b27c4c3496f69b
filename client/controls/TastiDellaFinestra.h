// A window's own command keys win over the editing keys of the field that has the
// focus. The platform gives a text box (and the spin, date and combo boxes built on
// one) editing keys of its own that it claims before any shortcut: on X11 Ctrl+U
// erases the line, Ctrl+E goes to its end, Ctrl+H deletes back, Ctrl+A selects all
// everywhere. A key the window binds to one of its commands (a tool of its bar, in
// reach of the focus) is the window's from whatever field the user is in, and so is a
// key of the table of record keys (modRavoClient::TastoDelRecord) in a window whose bar
// took that table: where its tool is disabled or hidden the key does nothing, on every
// platform, and so where the window has no tool on it, but for Ctrl+A, which then selects
// the field's text as everywhere (a selection edits nothing). A field keeps its editing
// keys (Ctrl+C, V, X, Z, and every key no tool of the table names) only where the window
// has no command on them.
#pragma once

class QKeySequence;
class QWidget;

namespace ravo::client {

// Installs the rule for the whole program (once; a later call puts it first again among
// the program's filters).
void InstallaTastiDellaFinestra();

// Whether `tasto` pressed with the focus on `fuoco` belongs to a command of the
// window around it: an action of the focus or of a widget holding it, up to its
// window, bound to that key in a context that reaches the focus.
bool TastoDellaFinestra(const QWidget* fuoco, const QKeySequence& tasto);

} // namespace ravo::client
