// The program's user interface for server code: Qt message boxes, the hourglass
// cursor and the main window's status bar.
#pragma once
#include "ui/UserInterface.h"
#include <QPointer>
#include <QStatusBar>

namespace ravo {

class QtUserInterface : public UserInterface {
public:
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override;
    void Beep() override;
    void SetHourglass(bool on) override;
    void SetStatusText(const QString& text) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

    // Where SetStatusText writes (the main window's status bar), when there is one.
    void setStatusBar(QStatusBar* bar) { m_status = bar; }

private:
    QPointer<QStatusBar> m_status;
    bool m_hourglass = false;
};

} // namespace ravo
