// The advanced mail-client road: the message handed to the workstation's mail
// client through xdg-email, which shows its own compose window. Its exit status
// becomes a Simple MAPI code: 0 taken, 2 "Failure", 3 "LogIn Failure" (no mail
// client), 11 "Attachment Not Found".
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace ravo::client::modMapi {

// The text of a Simple MAPI code ("" for 0, "MAPI Error N" for an unknown one).
QString DescrizioneErroreMapi(qint32 codice);

// True when the mail client took the message; a failure is shown in a message box.
bool InviaEmailMapiAvanzata(const QString& destinatario, const QString& oggetto, const QString& testo,
                            const QStringList& allegati, bool inviaDirettamente, qint16 numeroAllegati);

// Tests: runs the program in place of xdg-email and answers its exit status
// (a negative value: the program could not be started). Empty restores it.
using Esecutore = std::function<int(const QString& programma, const QStringList& argomenti)>;
void RegistraEsecutore(Esecutore e);

} // namespace ravo::client::modMapi
