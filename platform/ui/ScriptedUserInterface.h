// Test double of the user interface: records every message and answers from a
// script; with the script empty it answers the box's default button.
#pragma once
#include "UserInterface.h"
#include <QStringList>
#include <deque>
#include <vector>

namespace ravo {

class ScriptedUserInterface : public UserInterface {
public:
    struct Message { QString prompt; int style; QString title; MsgBoxResult answer; };

    ScriptedUserInterface() { setUserInterface(this); }
    ~ScriptedUserInterface() override { setUserInterface(nullptr); }

    void answer(MsgBoxResult r) { m_answers.push_back(r); }
    // An answer for the next InputBox; cancelled = true answers as the Cancel button.
    void answerInput(const QString& text, bool cancelled = false) { m_inputs.push_back({cancelled, text}); }
    void answerInput(std::nullopt_t) { m_inputs.push_back({true, {}}); }
    // An answer for the next password prompt; with none left it answers Annulla.
    void answerPassword(PasswordPromptAnswer::Kind kind, const QString& text = {}) { m_passwords.push_back({kind, text}); }

    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
        MsgBoxResult r = DefaultButtonOf(style);
        if (!m_answers.empty()) { r = m_answers.front(); m_answers.pop_front(); }
        messages.push_back({prompt, style, title, r});
        return r;
    }
    void Beep() override { ++beeps; }
    void SetHourglass(bool on) override { hourglass = on; }
    void SetStatusText(const QString& text) override { statusTexts << text; }
    std::optional<QString> InputBox(const QString& prompt, const QString&, const QString& def) override {
        prompts << prompt;
        if (m_inputs.empty()) return def;
        const Input in = m_inputs.front();
        m_inputs.pop_front();
        if (in.cancelled) return std::nullopt;
        return in.text;
    }

    PasswordPromptAnswer PasswordPrompt(const QString& caption, const QString& prompt, const QString& fileName) override {
        passwordPrompts.push_back({caption, prompt, fileName});
        if (m_passwords.empty()) return {PasswordPromptAnswer::Annulla, {}};
        const PasswordPromptAnswer a = m_passwords.front();
        m_passwords.pop_front();
        return a;
    }

    struct PasswordPromptShown { QString caption, prompt, fileName; };
    std::vector<PasswordPromptShown> passwordPrompts;
    std::vector<Message> messages;
    QStringList statusTexts;
    QStringList prompts;
    int beeps = 0;
    bool hourglass = false;

private:
    std::deque<MsgBoxResult> m_answers;
    struct Input { bool cancelled; QString text; };
    std::deque<Input> m_inputs;
    std::deque<PasswordPromptAnswer> m_passwords;
};

} // namespace ravo
