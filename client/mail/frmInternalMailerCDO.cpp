// The certified-mail monitor window; see frmInternalMailerCDO.h.
#include "mail/frmInternalMailerCDO.h"
#include "common/modComuniRavo.h"
#include "fields/modFormattazioneCampi.h"
#include "mail/clsInternalMailer.h"
#include "mail/modInternalMailer.h"
#include "mail/modInternalMailerCDO.h"
#include "runtime/Variant.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;

frmInternalMailerCDO::frmInternalMailerCDO(QWidget* parent) : MonitorInvio(parent)
{
    setObjectName(QStringLiteral("frmInternalMailerCDO"));
    setWindowTitle(QStringLiteral("Monitor Internal Mail Sender PEC (CDO)"));
    auto* v = new QVBoxLayout(this);
    lstStatus = new QListWidget(this);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setMinimumSize(420, 160);
    lblMessage = new QLabel(QStringLiteral("Inizializzazione in corso ..."), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    QFont grassetto = lblMessage->font();
    grassetto.setBold(true);
    lblMessage->setFont(grassetto);
    v->addWidget(lstStatus);
    v->addWidget(lblMessage);
    PreparaTimer(lblMessage);
}

void frmInternalMailerCDO::stato(const QString& testo)
{
    lstStatus->addItem(testo);
    lstStatus->scrollToBottom();
    lstStatus->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool frmInternalMailerCDO::EseguiInvio()
{
    m_inInvio = true;
    stato(QStringLiteral("Impostazione configurazione ..."));
    clsInternalMailer m;
    QString fallimento;
    connect(&m, &clsInternalMailer::SendFailed, this, [&fallimento](const QString& s) { fallimento = s; });
    connect(&m, &clsInternalMailer::SendSuccesful, this, [this] { m_riuscito = true; });

    QString timeout = SMTPConnectionTimeout.trimmed();
    if (timeout.isEmpty() || timeout == QLatin1String("0"))
        timeout = QStringLiteral("30");
    const qint32 secondi = qint32(mcr::ConvertiInSingle(Variant(timeout)));
    const qint32 porta = qint32(mcr::ConvertiInSingle(Variant(SMTPServerPort)));
    m.setSMTPHostValidation(0);   // the server is found when connecting, as the send reports it
    m.setEmailAddressValidation(1);
    m.setDelimiter(QStringLiteral(";"));
    m.setSMTPHost(SMTPServer.trimmed());
    m.setSMTPPort(porta);
    m.setConnectRetry(1);
    m.setConnectTimeout(qBound(1, secondi, 120));
    m.setMessageTimeout(qMax(1, secondi));
    m.setUseAuthentication(SMTPAuthenticate);
    m.setusername(SendUserName);
    m.setpassword(SendPassword);
    const qint32 implicita = modInternalMailerCDO::PortaTlsImplicito();
    m.setImplicitTLS(SMTPUseSSL && porta == implicita);
    m.setRequireTLS(SMTPUseSSL && porta != implicita);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    m.setSubject(TestoSubject);
    m.setAsHTML(bHtml);
    m.setMessage(TestoBody);
    m.setFrom(Mittente);
    m.setRecipient(Destinatario);
    m.setCcRecipient(CC);
    stato(QStringLiteral("Aggiunta allegati ..."));
    QStringList allegati;
    for (const QString& a : std::as_const(Allegati))
        if (!a.trimmed().isEmpty())
            allegati << a;
    m.setAttachmentList(allegati);
    // X-Priority on the mail object's scale (1 high, 5 low), importance 2, 1, 0.
    m.setPriority(Priorita == 2 ? 1 : Priorita == 0 ? 5 : 3);
    m.setImportance(Priorita);
    m.setRequestDSN(ConfermaLettura);
    stato(QStringLiteral("Invio email ..."));
    m.Send();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_inInvio = false;
    if (m_riuscito) {
        stato(QStringLiteral("Invio eseguito correttamente ..."));
        tmrChiudi->setInterval(modInternalMailer::PassoTimer());
        tmrChiudi->start();
        return true;
    }
    // The number is the server's reply code when the failure is a reply, else 40002.
    QStringList righe = fallimento.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QString descrizione = righe.join(QLatin1Char(' ')).trimmed();
    static const QRegularExpression codice(QStringLiteral("^(\\d{3})[ -]"));
    const QRegularExpressionMatch c = codice.match(descrizione);
    const QString numero = c.hasMatch() ? c.captured(1) : QStringLiteral("40002");
    stato(numero + QStringLiteral(" - ") + descrizione);
    stato(QStringLiteral("Invio fallito ..."));
    tmrChiudi->setInterval(3 * modInternalMailer::PassoTimer());
    tmrChiudi->start();
    return false;
}

} // namespace ravo::client
