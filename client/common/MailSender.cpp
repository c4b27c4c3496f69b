/*
 * Keeps one shared sender for the whole process and routes each request to it. Registration
 * replaces the pointer, and the sending and settings functions copy it before calling through.
 * With no sender, the SMTP and PEC path shows a message, the advanced path falls back to MAPI, and
 * the settings path just answers false.
 */
#include "common/MailSender.h"
#include "common/modComuniRavo.h"
#include "ui/UserInterface.h"

namespace ravo::client {

namespace {

std::shared_ptr<MailSender>& registrato()
{
    static std::shared_ptr<MailSender> s;
    return s;
}

} // namespace

void RegistraMailSender(std::shared_ptr<MailSender> sender)
{
    registrato() = std::move(sender);
}

MailSender* MailSenderInterno()
{
    // Gives no ownership: the pointer stays valid only while something else, normally the
    // registration, keeps the sender alive.
    return registrato().get();
}

bool InviaTramiteMailSender(clsRiferimentiStandard& riferimenti, const MessaggioPosta& messaggio, bool pec,
                            const QString& titolo)
{
    // Held for the call: a sender replaced meanwhile stays alive until it returns.
    const std::shared_ptr<MailSender> s = registrato();
    if (!s) {
        modComuniRavo::MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Invio tramite mail sender interno non disponibile."), vbExclamation, titolo);
        return false;
    }
    return pec ? s->InviaEmailPEC(riferimenti, messaggio) : s->InviaEmail(riferimenti, messaggio);
}

bool InviaTramiteMapiAvanzata(const MessaggioPosta& messaggio)
{
    // Once a sender is registered its answer is final; a false from it does not start the fallback
    // below.
    if (const std::shared_ptr<MailSender> s = registrato())
        return s->InviaEmailMapiAvanzata(messaggio);
    return modComuniRavo::InviaMailMAPI(messaggio.destinatari, messaggio.oggetto, messaggio.testo, messaggio.allegati,
                                        messaggio.inviaDirettamente, qint16(messaggio.allegati.size()));
}

bool ApriParametriMailSender(bool pec)
{
    const std::shared_ptr<MailSender> s = registrato();
    if (!s)
        return false;
    pec ? s->ApriParametriPEC() : s->ApriParametri();
    return true;
}

} // namespace ravo::client
