#include "mail/modInternalMailer.h"
#include "core/SecretStore.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FormRegistry.h"
#include "core/clsRiferimentiStandard.h"
#include "mail/frmInternalMailer.h"
#include "mail/frmInternalMailerParameters.h"
#include "mail/modInternalMailerCDO.h"
#include "mail/modMapi.h"
#include "runtime/Variant.h"

namespace ravo::client::modInternalMailer {

namespace mcr = modComuniRavo;

namespace {
std::function<void(QDialog&)>& osservatore()
{
    static std::function<void(QDialog&)> o;
    return o;
}
} // namespace

void RegistraOsservatore(std::function<void(QDialog&)> o)
{
    osservatore() = std::move(o);
}

namespace {
int passoTimer = 1000;
}

void RegistraPassoTimer(int ms)
{
    passoTimer = ms > 0 ? ms : 1000;
}

int PassoTimer()
{
    return passoTimer;
}

QString ChiaveMail(const QString& voce)
{
    return modRavoClient::clientID.toString() + voce;
}

QString ScopoPassword()
{
    return QStringLiteral("mail password");
}

QString DecifraPassword(const QString& memorizzata)
{
    if (memorizzata.isEmpty())
        return QString();
    return SecretStore::Decifra(memorizzata, ScopoPassword()).value_or(QString());
}

bool InviaEmail(clsRiferimentiStandard& riferimenti, const MessaggioPosta& messaggio)
{
    frmInternalMailer f;
    f.Recipient = messaggio.destinatari;
    f.Subject = messaggio.oggetto;
    f.Message = messaggio.testo;
    f.Attachment = messaggio.allegati;
    f.etPriority = messaggio.priorita;
    f.bReceipt = messaggio.confermaLettura;
    auto leggi = [&](const char* voce, const QString& def) {
        return riferimenti.GetRiferimentoStandard(Variant(ChiaveMail(QLatin1String(voce))), Variant(def)).toString();
    };
    auto uno = [](const QString& v) { return mcr::ConvertiInSingle(Variant(v)) == 1; };
    f.SMTPHost = leggi(" - Server SMTP", QString());
    f.SMTPPort = leggi(" - Porta SMTP", QStringLiteral("25"));
    f.bAuthLogin = uno(leggi(" - Login SMTP", QStringLiteral("0")));
    f.SmtpUsername = leggi(" - Username SMTP", QString());
    f.SmtpPassword = DecifraPassword(leggi(" - Password SMTP", QString()));
    f.FromDisplayName = leggi(" - Nome mittente", QString());
    f.From = leggi(" - Mail mittente", QString());
    f.bHtml = uno(leggi(" - Testo HTML", QStringLiteral("0")));
    if (uno(leggi(" - Carbon Copy", QStringLiteral("0")))) {
        f.CcRecipient = leggi(" - Mail Carbon Copy", QString());
        f.CcDisplayName = f.CcRecipient;
    }
    f.exec();
    if (osservatore())
        osservatore()(f);
    return f.InvioRiuscito();
}

void ApriParametri()
{
    frmInternalMailerParameters f;
    f.exec();
}

namespace {

class MailSenderInterno : public MailSender {
public:
    bool InviaEmail(clsRiferimentiStandard& r, const MessaggioPosta& m) override
    {
        return modInternalMailer::InviaEmail(r, m);
    }
    bool InviaEmailPEC(clsRiferimentiStandard& r, const MessaggioPosta& m) override
    {
        return modInternalMailerCDO::InviaEmailPEC(r, m);
    }
    bool InviaEmailMapiAvanzata(const MessaggioPosta& m) override
    {
        return modMapi::InviaEmailMapiAvanzata(m.destinatari, m.oggetto, m.testo, m.allegati, m.inviaDirettamente,
                                               qint16(m.allegati.size()));
    }
    void ApriParametri() override { modInternalMailer::ApriParametri(); }
    void ApriParametriPEC() override { modInternalMailerCDO::ApriParametriPEC(); }
};

} // namespace

void RegistraMailer()
{
    FormRegistry::Register(QStringLiteral("frmInternalMailerParameters"), [] { return new frmInternalMailerParameters; });
    FormRegistry::Register(QStringLiteral("frmInternalMailerParametersCDO"),
                           [] { return new frmInternalMailerParametersCDO; });
    RegistraMailSender(std::make_shared<MailSenderInterno>());
}

} // namespace ravo::client::modInternalMailer
