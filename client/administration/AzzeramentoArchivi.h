// What the two archive-reset windows share: a reset step (its status text, the
// service call, the text shown when it answers False) and the run of a list of
// steps in one transaction of the company's connection. A step that answers False
// or raises rolls the whole run back, so a reset is done entirely or not at all;
// the message is shown after the rollback, never with the transaction open.
#pragma once
#include "db/Connection.h"
#include <QString>
#include <functional>
#include <vector>

namespace ravo::client {

class FinestraElaborazione;

struct PassoAzzeramento {
    QString stato;
    std::function<bool()> azione;
    QString fallimento;
};

// Runs the steps in order in one transaction, writing each status text. True once
// committed; False after the rollback and the message (the failing step's text, or
// "Errore non gestito. Codice: " and the number for an error), titled `titolo`.
bool EseguiAzzeramento(FinestraElaborazione& finestra, const db::ConnectionPtr& cn,
                       const std::vector<PassoAzzeramento>& passi, const QString& titolo);

} // namespace ravo::client
