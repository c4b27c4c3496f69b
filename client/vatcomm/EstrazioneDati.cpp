/*
 * Shows the two dialogs around an extraction: the first asks whether to go on despite a warning,
 * the second tells how many records were taken and then prepares the temporary folder.
 */
#include "client/vatcomm/EstrazioneDati.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "ui/UserInterface.h"

namespace ravo::client::estrazione {

bool ConfermaSovrascrittura(const QString& avviso) {
    Beep();
    return MsgBox(avviso + QChar(13) + QStringLiteral("Si desidera proseguire ugualmente?"), vbQuestion | vbYesNo,
                  QStringLiteral("Estrazione dati dalla contabilità")) == vbYes;
}

void AvvisaEstratti(qint32 estratti, const QString& caption) {
    Beep();
    if (estratti == 0)
        MsgBox(QStringLiteral("Non è stato individuato nessun record relativo al tipo di comunicazione richiesto."),
               vbExclamation, caption);
    else
        MsgBox(QStringLiteral("Estratti n. ") + QString::number(estratti) +
                   QStringLiteral(" record relativi al tipo di comunicazione richiesto."),
               vbExclamation, caption);
    // Reached for a zero count as well, and after the message is closed: the folder is asked for
    // whatever was found.
    QString temp = modRavoClient::PathApplicazione() + QStringLiteral("/Temp");
    modComuniRavo::CreaCartella(temp);
}

} // namespace ravo::client::estrazione
