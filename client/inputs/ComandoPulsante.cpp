#include "ComandoPulsante.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"

namespace ravo::client {

void EseguiComandoPulsante(const QString& titolo, const std::function<void()>& comando) {
    try {
        comando();
    } catch (const RuntimeError& e) {
        Beep();
        ui().SetHourglass(false);
        MsgBox(QStringLiteral("Errore non gestito. Codice Errore: ") + QString::number(e.Number()) + QStringLiteral("\r\n") +
                   e.Description(),
               vbInformation, titolo);
    }
}

} // namespace ravo::client
