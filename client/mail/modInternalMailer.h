// The internal SMTP road: InviaEmail fills the monitor window from the message and
// the workstation's SMTP account and shows it; ApriParametri opens the account's
// settings window. The MailSender of the program (registered by main) is built here.
#pragma once
#include "common/MailSender.h"
#include <QString>
#include <functional>

class QDialog;

namespace ravo {
class clsRiferimentiStandard;
}

namespace ravo::client::modInternalMailer {

// The settings key of an item (" - Server SMTP" ...) for this workstation: its node id and the item.
QString ChiaveMail(const QString& voce);
// The purpose the mail passwords are bound to in the secret store.
QString ScopoPassword();
// The password of a stored value; "" when this user cannot read it.
QString DecifraPassword(const QString& memorizzata);

// True only when the mail object reported SendSuccesful.
bool InviaEmail(clsRiferimentiStandard& riferimenti, const MessaggioPosta& messaggio);
void ApriParametri();

// Registers the settings windows by name and the program's MailSender.
void RegistraMailer();

// The tick of the monitor windows' timers (1000 ms; tests shorten it; 0 restores it).
void RegistraPassoTimer(int ms);
int PassoTimer();

// Tests: called with the monitor window once it has closed, before it is released.
void RegistraOsservatore(std::function<void(QDialog&)> osservatore);

} // namespace ravo::client::modInternalMailer
