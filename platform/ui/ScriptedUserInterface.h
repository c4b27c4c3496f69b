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
    void answerInput(std::optional<QString> text) { m_inputs.push_back(std::move(text)); }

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
        auto r = m_inputs.front(); m_inputs.pop_front(); return r;
    }

    std::vector<Message> messages;
    QStringList statusTexts;
    QStringList prompts;
    int beeps = 0;
    bool hourglass = false;

private:
    std::deque<MsgBoxResult> m_answers;
    std::deque<std::optional<QString>> m_inputs;
};

} // namespace ravo
