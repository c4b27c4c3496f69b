// A scripted interface that lets a test act while a box is shown (another
// workstation writing between a question and what follows it).
#pragma once
#include "ui/ScriptedUserInterface.h"
#include <functional>

namespace ravo::test {

class InterfacciaConAzione : public ScriptedUserInterface {
public:
    std::function<void(const QString& prompt)> azione;
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
        if (azione) azione(prompt);
        return ScriptedUserInterface::MsgBox(prompt, style, title);
    }
};

} // namespace ravo::test
