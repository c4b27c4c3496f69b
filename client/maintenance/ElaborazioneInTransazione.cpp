/*
 * Runs the job inside InTransazione with the status text showing and, once the inner block has
 * cleared that text and destroyed clessidra, turns the boolean that came back into the closing
 * message.
 */
#include "ElaborazioneInTransazione.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "fields/BarraRecord.h"
#include "fields/FinestraElaborazione.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo::client {

bool ElaboraInTransazione(FinestraElaborazione* finestra, const QString& stato,
                          const std::function<bool(AvvisiDifferiti& avvisi)>& lavoro) {
    AvvisiDifferiti avvisi;
    bool completata = false;
    {
        Clessidra clessidra;
        finestra->MsgBar(stato, 0);
        try {
            completata = InTransazione([&] { return lavoro(avvisi); });
        } catch (...) {
            // The text is cleared here too, because the rethrow skips the clearing below and would
            // leave a finished job's status on the window.
            finestra->MsgBar(QString(), 0);
            throw;
        }
        finestra->MsgBar(QString(), 0);
    }
    if (completata) {
        Beep();
        MsgBox(QStringLiteral("Elaborazione completata con successo."), vbExclamation, finestra->windowTitle());
        return true;
    }
    avvisi.Mostra();
    Beep();
    MsgBox(QStringLiteral("Elaborazione annullata."), vbCritical, finestra->windowTitle());
    return false;
}

} // namespace ravo::client
