#include "mail/modInternalMailerCDO.h"
#include "common/modComuniRavo.h"
#include "core/clsRiferimentiStandard.h"
#include "mail/frmInternalMailerCDO.h"
#include "mail/frmInternalMailerParameters.h"
#include "mail/modInternalMailer.h"
#include "runtime/Variant.h"

namespace ravo::client::modInternalMailerCDO {

namespace mcr = modComuniRavo;
using modInternalMailer::ChiaveMail;

namespace {
std::function<void(QDialog&)>& osservatore()
{
    static std::function<void(QDialog&)> o;
    return o;
}
quint16 portaImplicita = 465;
} // namespace

void RegistraOsservatore(std::function<void(QDialog&)> o)
{
    osservatore() = std::move(o);
}

void RegistraPortaTlsImplicito(quint16 porta)
{
    portaImplicita = porta ? porta : 465;
}

quint16 PortaTlsImplicito()
{
    return portaImplicita;
}

bool InviaEmailPEC(clsRiferimentiStandard& riferimenti, const MessaggioPosta& messaggio)
{
    frmInternalMailerCDO f;
    f.Destinatario = messaggio.destinatari;
    f.TestoSubject = messaggio.oggetto;
    f.TestoBody = messaggio.testo;
    f.Allegati = messaggio.allegati;
    f.Priorita = messaggio.priorita == 1 ? 2 : messaggio.priorita == 5 ? 0 : 1;
    f.ConfermaLettura = messaggio.confermaLettura;
    auto leggi = [&](const char* voce, const QString& def) {
        return riferimenti.GetRiferimentoStandard(Variant(ChiaveMail(QLatin1String(voce))), Variant(def)).toString();
    };
    auto uno = [](const QString& v) { return mcr::ConvertiInSingle(Variant(v)) == 1; };
    f.SMTPServer = leggi(" - Server SMTP PEC", QString());
    f.SMTPServerPort = leggi(" - Porta SMTP PEC", QStringLiteral("25"));
    f.SMTPAuthenticate = uno(leggi(" - Login SMTP PEC", QStringLiteral("0")));
    f.SendUserName = leggi(" - Username SMTP PEC", QString());
    f.SendPassword = modInternalMailer::DecifraPassword(leggi(" - Password SMTP PEC", QString()));
    f.Mittente = leggi(" - Mail mittente PEC", QString());
    f.bHtml = uno(leggi(" - Testo HTML PEC", QStringLiteral("0")));
    f.SMTPConnectionTimeout = leggi(" - Timeout PEC", QStringLiteral("30"));
    f.SMTPUseSSL = uno(leggi(" - Crittografia SSL PEC", QStringLiteral("0")));
    if (uno(leggi(" - Carbon Copy PEC", QStringLiteral("0"))))
        f.CC = leggi(" - Mail Carbon Copy PEC", QString());
    f.exec();
    if (osservatore())
        osservatore()(f);
    return f.InvioRiuscito();
}

void ApriParametriPEC()
{
    frmInternalMailerParametersCDO f;
    f.exec();
}

} // namespace ravo::client::modInternalMailerCDO
