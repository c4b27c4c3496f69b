#pragma once
// A scripted interface that records, with the answers, the transaction level of the
// connection `cn` at each message (0: shown outside any transaction).
#include "db/Connection.h"
#include "ui/ScriptedUserInterface.h"
#include <QStringList>
#include <vector>

namespace ravo::test {

class InterfacciaConTransazione : public ScriptedUserInterface {
public:
    db::ConnectionPtr cn;
    std::vector<int> livelli;
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
        livelli.push_back(cn ? cn->TransactionLevel() : -1);
        return ScriptedUserInterface::MsgBox(prompt, style, title);
    }
    QStringList testi() const {
        QStringList t;
        for (const auto& m : messages) t << m.prompt;
        return t;
    }
};

} // namespace ravo::test
