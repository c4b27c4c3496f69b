// The run of an archive reset; see AzzeramentoArchivi.h.
#include "client/administration/AzzeramentoArchivi.h"
#include "common/modComuniRavo.h"
#include "fields/FinestraElaborazione.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"

namespace ravo::client {

namespace mcr = modComuniRavo;

bool EseguiAzzeramento(FinestraElaborazione& finestra, const db::ConnectionPtr& cn,
                       const std::vector<PassoAzzeramento>& passi, const QString& titolo) {
    // Doubles as the success flag: left empty, the run commits; filled, it rolls back. Each step's
    // `fallimento` must therefore hold some text, or a step answering False would end in a commit.
    QString messaggio;
    int stile = vbExclamation;
    mcr::MousePointerClessidra();
    try {
        // Outside the inner try: if opening the transaction itself raises, no rollback is
        // attempted and the outer catch reports the error.
        cn->BeginTrans();
        try {
            for (const PassoAzzeramento& p : passi) {
                finestra.MsgBar(p.stato, 0);
                if (!p.azione()) {
                    messaggio = p.fallimento;
                    break;
                }
            }
        } catch (...) {
            cn->RollbackTrans();
            throw;
        }
        // An error raised by the commit also reaches the outer catch and is shown as critical.
        if (messaggio.isEmpty()) cn->CommitTrans();
        else cn->RollbackTrans();
    } catch (const RuntimeError& e) {
        messaggio = TestoErrore(e);
        stile = vbCritical;
    }
    mcr::MousePointerDefault();
    finestra.MsgBar(QString(), 0);
    Beep();
    if (!messaggio.isEmpty()) {
        MsgBox(messaggio, stile, titolo);
        return false;
    }
    MsgBox(QStringLiteral("Elaborazione completata con successo"), vbExclamation, titolo);
    return true;
}

} // namespace ravo::client
