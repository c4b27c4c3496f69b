// The closing question of a changed grid.
#include "fields/GrigliaModificabile.h"
#include "fields/BarraRecord.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo::client {

bool GrigliaModificabile::ConfermaAbbandono(QWidget* finestra, const QString& domanda, const QString& titolo,
                                            const std::function<bool(bool&)>& salva, const QString& errore,
                                            bool annullaProsegue) {
    if (!DatiModificati) return true;
    Beep();
    const MsgBoxResult r = MsgBox(domanda, vbYesNoCancel + vbQuestion, titolo);
    if (r == vbCancel) return annullaProsegue;
    if (r != vbYes) return true;
    // Not stored: the window stays with the user's rows.
    if (!SalvaConAvviso(finestra, salva, errore)) return false;
    DatiModificati = false;
    return true;
}

} // namespace ravo::client
