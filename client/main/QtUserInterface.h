// The program's user interface for server code: Qt message boxes, the hourglass
// cursor, the main window's status bar (its MsgBar) and the notice of a wait for the
// database server.
#pragma once
#include "ui/UserInterface.h"
#include <QPointer>
#include <QProgressDialog>

namespace ravo {

class QtUserInterface : public UserInterface {
public:
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override;
    void Beep() override;
    void SetHourglass(bool on) override;
    void SetStatusText(const QString& text) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    PasswordPromptAnswer PasswordPrompt(const QString& caption, const QString& prompt, const QString& fileName) override;
    void AttesaServerIniziata(const QString& testo) override;
    bool AttesaServerAnnullata() override;
    void AttesaServerFinita() override;
    ~QtUserInterface() override;

private:
    bool m_hourglass = false;
    QPointer<QProgressDialog> m_attesa;   // the wait's notice while it shows
};

} // namespace ravo
