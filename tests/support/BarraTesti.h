#pragma once
// A status bar for the tests that read a job's progress: it keeps every text it is
// shown and, when a test sets one, runs an action after each (to act mid-job).
#include "core/modRavoServer.h"
#include <QStringList>
#include <functional>

namespace ravo::test {

struct BarraTesti : modRavoServer::BarraStato {
    QStringList testi;
    std::function<void(const QString&)> azione;
    void MsgBar(const QString& t, int) override {
        testi << t;
        if (azione) azione(t);
    }
};

} // namespace ravo::test
