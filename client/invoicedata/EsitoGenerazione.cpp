/*
 * Turns the outcome into at most one message box: the error when the generation failed, a warning
 * when it succeeded with anomalies, nothing when it succeeded without them. The report is handled
 * apart, after the box is closed.
 */
#include "invoicedata/EsitoGenerazione.h"
#include "common/modComuniRavo.h"
#include "core/modComuniRavo.h"
#include "ui/UserInterface.h"

namespace ravo::client {

namespace mcr = ::ravo::modComuniRavo;
namespace cmr = ::ravo::client::modComuniRavo;

void AvvisaEsitoGenerazione(bool ok, const QString& errore, qint32 anomalie, const QString& comunicazione,
                            const QString& caption, const QString& report) {
    if (!ok) {
        ui().Beep();
        ui().MsgBox(errore, vbExclamation, caption);
    } else if (anomalie > 0) {
        ui().Beep();
        QString testo = QStringLiteral("Attenzione durante la generazione del file relativo alla '") + comunicazione +
                        QStringLiteral("' sono stati riscontrate una serie di anomalie, si consiglia di risolverle e "
                                       "di rigenerarlo.");
        if (mcr::EsisteFile(report)) testo += QLatin1Char('\r') + cmr::ReportScrittoIn(report);
        ui().MsgBox(testo, vbExclamation, caption);
    }
    // The program's own viewer: a desktop program may start and show nothing.
    if (anomalie > 0 && mcr::EsisteFile(report)) cmr::MostraReport(report);
}

} // namespace ravo::client
