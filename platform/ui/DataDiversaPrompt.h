// The prompt of the date from which the due dates of payment terms counting from
// "another date" start. The program installs its dialog; tests install a script;
// the headless default answers no date, so the caller gives up instead of waiting.
#pragma once
#include "ScriptedUserInterface.h"
#include <QDate>
#include <deque>
#include <optional>

namespace ravo {

class DataDiversaPrompt {
public:
    virtual ~DataDiversaPrompt() = default;
    virtual std::optional<QDate> Chiedi() = 0;
};

// Asks through the installed prompt; no date without one.
std::optional<QDate> ChiediDataDiversa();
// Installs a prompt (not owned); nullptr restores the headless default.
void setDataDiversaPrompt(DataDiversaPrompt* prompt);

// Test double: answers the dates given, in order, then no date; counts the askings.
// A prompt is a question: one asked while the company connection has a transaction
// open is reported as the scripted interface reports its questions.
class ScriptedDataDiversaPrompt : public DataDiversaPrompt {
public:
    ScriptedDataDiversaPrompt() { setDataDiversaPrompt(this); }
    ~ScriptedDataDiversaPrompt() override { setDataDiversaPrompt(nullptr); }
    void answer(const QDate& d) { m_date.push_back(d); }
    std::optional<QDate> Chiedi() override {
        ++chiesta;
        using Ui = ScriptedUserInterface;
        if (const int livello = Ui::transactionLevel ? Ui::transactionLevel() : 0; livello > 0) {
            ++chiestaInTransazione;
            if (Ui::questionInTransaction)
                Ui::questionInTransaction(QStringLiteral("(la data di inizio delle scadenze)"), livello);
        }
        if (m_date.empty()) return std::nullopt;
        const QDate d = m_date.front();
        m_date.pop_front();
        return d;
    }
    int chiesta = 0;
    int chiestaInTransazione = 0;

private:
    std::deque<QDate> m_date;
};

} // namespace ravo
