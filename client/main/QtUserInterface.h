// The program's user interface for server code: Qt message boxes, the hourglass
// cursor and the main window's status bar (its MsgBar).
#pragma once
#include "ui/UserInterface.h"

namespace ravo {

class QtUserInterface : public UserInterface {
public:
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override;
    void Beep() override;
    void SetHourglass(bool on) override;
    void SetStatusText(const QString& text) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    PasswordPromptAnswer PasswordPrompt(const QString& caption, const QString& prompt, const QString& fileName) override;

private:
    bool m_hourglass = false;
};

} // namespace ravo
