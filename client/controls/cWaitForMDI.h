// cWaitForMDI: makes a child window of the main window act modally. The caller
// shows the child, disables its own window and assigns the child to ChildForm,
// which returns once the child has been closed; the message loop keeps running.
#pragma once
#include <QPointer>
#include <QWidget>

namespace ravo {

class cWaitForMDI {
public:
    // Waits until the window has been closed (or destroyed). With the opener (which
    // disabled itself for the wait) it is then enabled again and brought back to
    // the front: the work area, while it was disabled, gave the activation to
    // another child window when the dialog closed.
    void setChildForm(QWidget* Frm, QWidget* chiamante = nullptr);

private:
    QPointer<QWidget> m_frm;
    bool m_fatto = false;
};

} // namespace ravo
