// frmInternalMailerCDO: "Monitor Internal Mail Sender PEC (CDO)", the modal window
// of one certified-mail message, sent through the program's own SMTP client over
// TLS (implicit on port 465, STARTTLS on any other port when SSL is asked).
#pragma once
#include "mail/MonitorInvio.h"
#include <QStringList>

class QLabel;
class QListWidget;

namespace ravo::client {

class frmInternalMailerCDO : public MonitorInvio {
    Q_OBJECT
public:
    explicit frmInternalMailerCDO(QWidget* parent = nullptr);

    // Set by modInternalMailerCDO.InviaEmailPEC before the window is shown.
    QString SMTPServer, SMTPServerPort;
    bool SMTPAuthenticate = false;
    QString SendUserName;
    QString SendPassword;   // clear text in memory only
    QString SMTPConnectionTimeout;
    bool SMTPUseSSL = false;
    QString TestoSubject, TestoBody;
    bool bHtml = false;
    QString Mittente, Destinatario, CC;
    QStringList Allegati;
    qint32 Priorita = 1;   // 0 low, 1 normal, 2 high
    bool ConfermaLettura = false;

    bool InvioRiuscito() const { return m_riuscito; }
    bool EseguiInvio();

protected:
    void AvviaInvio() override { EseguiInvio(); }

private:
    void stato(const QString& testo);

    QListWidget* lstStatus = nullptr;
    QLabel* lblMessage = nullptr;
    bool m_riuscito = false;
};

} // namespace ravo::client
