// frmInternalMailer: "Monitor Internal Mail Sender", the modal window of one message
// sent through the program's own SMTP client. It starts its work one second after
// opening, lists what the mail object reports, and closes itself two seconds after
// the send step. Its close box does nothing while the send runs.
#pragma once
#include "mail/MonitorInvio.h"
#include <QString>

class QLabel;
class QListWidget;

namespace ravo::client {

class clsInternalMailer;

class frmInternalMailer : public MonitorInvio {
    Q_OBJECT
public:
    explicit frmInternalMailer(QWidget* parent = nullptr);
    ~frmInternalMailer() override;

    // Set by modInternalMailer.InviaEmail before the window is shown.
    QString SMTPHost, SMTPPort, From, FromDisplayName, Recipient, RecipientDisplayName, CcRecipient, CcDisplayName,
        Subject, Message;
    QStringList Attachment;
    bool bHtml = false;
    qint32 etPriority = 3;
    bool bReceipt = false;
    bool bAuthLogin = false;
    QString SmtpUsername;
    QString SmtpPassword;   // clear text in memory only, for the mail object

    // True only after the mail object raised SendSuccesful.
    bool InvioRiuscito() const { return m_riuscito; }
    clsInternalMailer* MailObject() const { return poSendMail; }

    void EseguiInvio();

protected:
    void AvviaInvio() override { EseguiInvio(); }
    void PrimaDiChiudere() override { m_chiudibile = true; }

private:
    void aggiungiStato(const QString& testo);

    QListWidget* lstStatus = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* lblProgress = nullptr;
    QLabel* lblTime = nullptr;
    clsInternalMailer* poSendMail = nullptr;
    bool m_fallito = false;
    bool m_riuscito = false;
    bool m_chiudibile = false;
    QString m_ultimoStato;
};

} // namespace ravo::client
