// Test double of the user interface: records every message and answers from a
// script; with the script empty it answers the box's default button. With every
// message it records how many transactions the company connection had open, and a
// question asked while one is open (a box with more than one button, a prompt) is
// a fault of the code under test: it is kept and reported (the test programs fail
// the running test).
#pragma once
#include "UserInterface.h"
#include <QStringList>
#include <cstdio>
#include <deque>
#include <functional>
#include <source_location>
#include <vector>

namespace ravo {

class ScriptedUserInterface : public UserInterface {
public:
    struct Message { QString prompt; int style; QString title; MsgBoxResult answer; int transactionLevel = 0; };

    // How many transactions the company connection has open (the test programs
    // install it); and what is called for a question asked while one is open.
    static inline int (*transactionLevel)() = nullptr;
    static inline void (*questionInTransaction)(const QString& question, int level) = nullptr;
    // What is called for a plain message shown while one is open (none: only recorded).
    static inline void (*messageInTransaction)(const QString& message, int level) = nullptr;
    // What is called when a test reads a message that was never shown (the test
    // programs fail the running test at the reading line instead of crashing).
    static inline void (*missingMessage)(const QString& what, const char* file, int line) = nullptr;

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
        const int level = currentLevel();
        messages.push_back({prompt, style, title, r, level});
        if ((style & 7) != vbOKOnly) checkQuestion(prompt, level);
        else if (level > 0 && messageInTransaction) messageInTransaction(prompt, level);
        return r;
    }
    void Beep() override { ++beeps; }
    void SetHourglass(bool on) override { hourglass = on; }
    void SetStatusText(const QString& text) override { statusTexts << text; }
    std::optional<QString> InputBox(const QString& prompt, const QString&, const QString& def) override {
        prompts << prompt;
        checkQuestion(prompt, currentLevel());
        if (m_inputs.empty()) return def;
        const Input in = m_inputs.front();
        m_inputs.pop_front();
        if (in.cancelled) return std::nullopt;
        return in.text;
    }

    PasswordPromptAnswer PasswordPrompt(const QString& caption, const QString& prompt, const QString& fileName) override {
        passwordPrompts.push_back({caption, prompt, fileName});
        checkQuestion(prompt, currentLevel());
        if (m_passwords.empty()) return {PasswordPromptAnswer::Annulla, {}};
        const PasswordPromptAnswer a = m_passwords.front();
        m_passwords.pop_front();
        return a;
    }

    // The last message shown, or (with none) a failure of the running test at the
    // caller's line and a placeholder no real message equals.
    const Message& lastMessage(std::source_location where = std::source_location::current()) const {
        if (!messages.empty()) return messages.back();
        return missing(QStringLiteral("a message, none was shown"), where);
    }
    // The i-th message shown, or the same failure naming how many there were.
    const Message& message(std::size_t i, std::source_location where = std::source_location::current()) const {
        if (i < messages.size()) return messages[i];
        QString shown;
        for (const Message& m : messages) shown += QStringLiteral("\n  \"%1\"").arg(m.prompt);
        return missing(QStringLiteral("message %1, %2 shown%3").arg(i + 1).arg(messages.size()).arg(shown), where);
    }
    // The wait notices: each shown is recorded; with annullaAttesa the user cancels
    // at the first look, and duranteAttesa runs once as each notice shows (a test
    // resumes a paused server there).
    void AttesaServerIniziata(const QString& testo) override {
        attese << testo;
        attesaInCorso = true;
        if (duranteAttesa) duranteAttesa();
    }
    bool AttesaServerAnnullata() override { return annullaAttesa; }
    void AttesaServerFinita() override { attesaInCorso = false; }
    QStringList attese;
    bool attesaInCorso = false;
    bool annullaAttesa = false;
    std::function<void()> duranteAttesa;

    struct PasswordPromptShown { QString caption, prompt, fileName; };
    std::vector<PasswordPromptShown> passwordPrompts;
    std::vector<Message> messages;
    QStringList statusTexts;
    QStringList prompts;
    int beeps = 0;
    bool hourglass = false;
    // The questions asked while the company connection had a transaction open.
    QStringList questionsInTransaction;

private:
    static const Message& missing(const QString& what, const std::source_location& where) {
        static const Message none{QStringLiteral("<no message shown>"), -1, QStringLiteral("<no message shown>"), vbCancel, -1};
        if (missingMessage) missingMessage(what, where.file_name(), int(where.line()));
        else std::fprintf(stderr, "%s:%u: expected %s\n", where.file_name(), unsigned(where.line()), qPrintable(what));
        return none;
    }
    static int currentLevel() { return transactionLevel ? transactionLevel() : 0; }
    void checkQuestion(const QString& question, int level) {
        if (level <= 0) return;
        questionsInTransaction << question;
        if (questionInTransaction) questionInTransaction(question, level);
    }

    std::deque<MsgBoxResult> m_answers;
    struct Input { bool cancelled; QString text; };
    std::deque<Input> m_inputs;
    std::deque<PasswordPromptAnswer> m_passwords;
};

} // namespace ravo
