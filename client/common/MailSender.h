// The mail sender of the workstation's own accounts: the internal SMTP client,
// certified mail (PEC) over the same client with TLS, the advanced mail-client
// path and the windows of the two accounts' settings. The mailer registers its
// implementation at start; until one is registered the SMTP and PEC paths say
// that the internal sender is not available and send nothing, and the advanced
// path goes to the workstation's mail client (xdg-email).
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

namespace ravo {
class clsRiferimentiStandard;
}

namespace ravo::client {

// One message as the sending paths receive it. The recipients stay one text (the
// sender splits it at ";"); the attachments stay a list, so that a path holding
// ";" is never split.
struct MessaggioPosta {
    QString destinatari;
    QString oggetto;
    QString testo;
    QStringList allegati;
    bool inviaDirettamente = false;
    qint32 priorita = 0;
    bool confermaLettura = false;
};

class MailSender {
public:
    virtual ~MailSender() = default;
    // Each sending member reports its own failure to the user and answers whether
    // the message left. The account settings are read through `riferimenti`
    // under the workstation's node id; passwords never leave the sender.
    virtual bool InviaEmail(clsRiferimentiStandard& riferimenti, const MessaggioPosta& messaggio) = 0;
    virtual bool InviaEmailPEC(clsRiferimentiStandard& riferimenti, const MessaggioPosta& messaggio) = 0;
    virtual bool InviaEmailMapiAvanzata(const MessaggioPosta& messaggio) = 0;
    virtual void ApriParametri() = 0;
    virtual void ApriParametriPEC() = 0;
};

// nullptr removes the registered sender.
void RegistraMailSender(std::shared_ptr<MailSender> sender);
// The registered sender, or nullptr.
MailSender* MailSenderInterno();

// The SMTP (or, with pec, certified-mail) path: the registered sender, or the
// message "Invio tramite mail sender interno non disponibile." and False.
bool InviaTramiteMailSender(clsRiferimentiStandard& riferimenti, const MessaggioPosta& messaggio, bool pec,
                            const QString& titolo);
// The advanced mail-client path: the registered sender, or the workstation's mail
// client through xdg-email.
bool InviaTramiteMapiAvanzata(const MessaggioPosta& messaggio);
// The settings windows of the two accounts; False when no sender is registered.
bool ApriParametriMailSender(bool pec);

} // namespace ravo::client
