// The one way server and library code reaches the user: message boxes, beep,
// hourglass, status text and a prompt. The program installs a Qt implementation;
// tests install ScriptedUserInterface, so no test can hang on a modal box.
#pragma once
#include <QString>
#include <optional>

namespace ravo {

// The language's MsgBox constants, combined by addition as callers write them
// (vbYesNo + vbQuestion + vbDefaultButton2). vbNoCancel is the program's own: the
// question whose Sì must not be offered (No and Annulla only).
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbNoCancel = 6,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
    vbApplicationModal = 0, vbSystemModal = 4096
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// What the database-password prompt answered: Ok with the typed text, Annulla,
// or the close box (which sets nothing, so the caller keeps its previous values).
struct PasswordPromptAnswer {
    enum Kind { Ok, Annulla, Chiuso };
    Kind kind = Annulla;
    QString password;
};

class UserInterface {
public:
    virtual ~UserInterface() = default;
    virtual MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) = 0;
    virtual void Beep() = 0;
    virtual void SetHourglass(bool on) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // InputBox: the typed text, or nullopt when the user cancels.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // A masked prompt for the password of a database file, naming the file. The
    // headless default answers Annulla, so no loop around it can run forever.
    virtual PasswordPromptAnswer PasswordPrompt(const QString& caption, const QString& prompt,
                                                const QString& fileName);
    // A wait for the database server beyond a few seconds: the notice says that the
    // program is waiting and offers to cancel. AttesaServerAnnullata is asked again
    // and again while the wait lasts (true once the user cancelled; the program's
    // implementation lets the notice's own events through), AttesaServerFinita when
    // the answer came. The headless default shows nothing and never cancels.
    virtual void AttesaServerIniziata(const QString& testo);
    virtual bool AttesaServerAnnullata();
    virtual void AttesaServerFinita();
};

// The process-wide instance (a headless default that answers the default button
// and records nothing until the program or a test installs its own).
UserInterface& ui();
// Installs an implementation (not owned); nullptr restores the headless default.
void setUserInterface(UserInterface* impl);

// Convenience wrappers with the language's defaults.
MsgBoxResult MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = {});
void Beep();

// The hourglass for the length of a command, off on every way out of it.
class Clessidra {
public:
    Clessidra() { ui().SetHourglass(true); }
    ~Clessidra() { ui().SetHourglass(false); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};

// The button a style's default-button flag points at (vbYesNo + vbDefaultButton2 -> vbNo).
MsgBoxResult DefaultButtonOf(int style);

} // namespace ravo
