// The certified-mail (PEC) road: InviaEmailPEC fills the PEC monitor window from the
// message and the workstation's PEC account and shows it; ApriParametriPEC opens the
// account's settings window.
#pragma once
#include "common/MailSender.h"
#include <functional>

class QDialog;

namespace ravo {
class clsRiferimentiStandard;
}

namespace ravo::client::modInternalMailerCDO {

// True only when the server accepted the end of data.
bool InviaEmailPEC(clsRiferimentiStandard& riferimenti, const MessaggioPosta& messaggio);
void ApriParametriPEC();

// Tests: called with the monitor window once it has closed, before it is released;
// and the port of implicit TLS (465; 0 restores it).
void RegistraOsservatore(std::function<void(QDialog&)> osservatore);
void RegistraPortaTlsImplicito(quint16 porta);
// The port on which SSL means TLS from the first byte (STARTTLS on any other).
quint16 PortaTlsImplicito();

} // namespace ravo::client::modInternalMailerCDO
