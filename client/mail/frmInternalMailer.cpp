// The internal SMTP monitor window; see frmInternalMailer.h.
#include "mail/frmInternalMailer.h"
#include "common/modComuniRavo.h"
#include "fields/modFormattazioneCampi.h"
#include "mail/clsInternalMailer.h"
#include "mail/modInternalMailer.h"
#include "runtime/Variant.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTimer>

namespace ravo::client {

namespace mcr = modComuniRavo;

// Shows the course of one mail send and runs it. The constructor builds the labels and the status
// list and connects the mailer's signals; EseguiInvio then copies the window's fields into the
// mailer and calls Connect, Send and Disconnect in that order. The signals arrive while those
// calls are still running, so the handlers update the window and leave the outcome in m_riuscito
// and m_fallito, which EseguiInvio reads afterwards.
frmInternalMailer::frmInternalMailer(QWidget* parent) : MonitorInvio(parent)
{
    setObjectName(QStringLiteral("frmInternalMailer"));
    setWindowTitle(QStringLiteral("Monitor Internal Mail Sender"));

    auto* g = new QGridLayout(this);
    lblStatus = new QLabel(QStringLiteral("Stato"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lstStatus = new QListWidget(this);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setMinimumSize(420, 160);
    lblMessage = new QLabel(QStringLiteral("Inizializzazione in corso ..."), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    QFont grassetto = lblMessage->font();
    grassetto.setBold(true);
    lblMessage->setFont(grassetto);
    lblProgress = new QLabel(QStringLiteral("Progress"), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblTime = new QLabel(QStringLiteral("Time"), this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    g->addWidget(lblStatus, 0, 0, 1, 2);
    g->addWidget(lstStatus, 1, 0, 1, 2);
    g->addWidget(lblMessage, 2, 0, 1, 2);
    g->addWidget(lblProgress, 3, 0);
    g->addWidget(lblTime, 3, 1, Qt::AlignRight);

    // The window is the parent, so Qt deletes the mailer together with it.
    poSendMail = new clsInternalMailer(this);
    connect(poSendMail, &clsInternalMailer::Status, this, [this](const QString& s) { aggiungiStato(s); });
    connect(poSendMail, &clsInternalMailer::Progress, this,
            [this](qint32 p) { lblProgress->setText(QString::number(p) + QStringLiteral("% completo")); });
    connect(poSendMail, &clsInternalMailer::SendSuccesful, this, [this] {
        m_riuscito = true;
        lblProgress->setText(QStringLiteral("Invio eseguito!"));
    });
    connect(poSendMail, &clsInternalMailer::SendFailed, this, [this](const QString& spiegazione) {
        // The hourglass set by EseguiInvio is removed first, because the message box stops here
        // until the user answers.
        mcr::MousePointerDefault();
        MsgBox(QStringLiteral("Invio dell'email fallito, messaggio di errore: ") + QStringLiteral("\r\n") + spiegazione,
               vbCritical, windowTitle());
        // Tells EseguiInvio that the user has already seen the error, so it shows no second box.
        m_fallito = true;
        lblProgress->clear();
        lblTime->clear();
    });

    lblProgress->clear();
    lblTime->clear();
    poSendMail->setSMTPHostValidation(3);
    poSendMail->setEmailAddressValidation(1);
    poSendMail->setDelimiter(QStringLiteral(";"));
    PreparaTimer(lblMessage);
}

frmInternalMailer::~frmInternalMailer()
{
    mcr::MousePointerDefault();
}

void frmInternalMailer::aggiungiStato(const QString& testo)
{
    // Kept apart from the list because EseguiInvio may need it as the only explanation of a failed
    // connection.
    m_ultimoStato = testo;
    lstStatus->addItem(testo);
    lstStatus->setCurrentRow(lstStatus->count() - 1);
    lstStatus->scrollToBottom();
    // Making the new row current also selects it; the selection is removed so that the last line
    // is not highlighted.
    lstStatus->clearSelection();
}

void frmInternalMailer::EseguiInvio()
{
    m_inInvio = true;
    m_fallito = false;
    lstStatus->clear();
    lblTime->clear();
    mcr::MousePointerClessidra();
    clsInternalMailer& m = *poSendMail;
    m.setSMTPHost(SMTPHost);
    m.setFrom(From);
    m.setFromDisplayName(FromDisplayName);
    m.setMessage(Message);
    m.setAttachmentList(Attachment);
    m.setAsHTML(bHtml);
    m.setContentBase(QString());
    m.setPriority(etPriority);
    m.setReceipt(bReceipt);
    m.setUseAuthentication(bAuthLogin);
    m.setusername(SmtpUsername);
    m.setpassword(SmtpPassword);
    // The mailer refuses the send above this number, counting To, Cc and Bcc together: 100 pass,
    // 101 do not.
    m.setMaxRecipients(100);
    // An empty port leaves the mailer's own setting in place; a text such as "25" is converted and
    // rounded to a whole number.
    if (!SMTPPort.isEmpty())
        m.setSMTPPort(qint32(std::lround(mcr::ConvertiInSingle(Variant(SMTPPort)))));
    QElapsedTimer inizio;
    inizio.start();
    // Connect makes the session persistent, so Send leaves it open and Disconnect has to end it,
    // whatever the result of Send.
    const bool connesso = m.Connect();
    if (connesso) {
        lblTime->setText(QStringLiteral("Invio messaggio 0"));
        m.setRecipient(Recipient);
        m.setRecipientDisplayName(RecipientDisplayName);
        if (!CcRecipient.isEmpty()) {
            m.setCcRecipient(CcRecipient);
            m.setCcDisplayName(CcDisplayName);
        }
        m.setSubject(Subject);
        m.Send();
        m.Disconnect();
    } else if (!m_fallito) {
        // A connection that never opened raised no SendFailed: its last status says why.
        mcr::MousePointerDefault();
        // Pending errors are preferred to the last status: a missing SMTP host leaves an error,
        // while an exception during connection leaves only a status line.
        QString causa = m_ultimoStato;
        if (!m.PendingErrors().isEmpty())
            causa = m.PendingErrors().join(QStringLiteral("\r\n"));
        MsgBox(QStringLiteral("Invio dell'email fallito, messaggio di errore: ") + QStringLiteral("\r\n") + causa,
               vbCritical, windowTitle());
        m_fallito = true;
        lblProgress->clear();
        lblTime->clear();
    }
    mcr::MousePointerDefault();
    if (connesso && !m_fallito && m_riuscito) {
        // The clock started before Connect and is read after Disconnect, so the time covers the
        // whole session. 12340 ms become 12.34 and are shown as "12,3" with the Italian comma.
        const double secondi = double(inizio.elapsed()) / 1000.0;
        lblTime->setText(QStringLiteral("Messaggio spedito in ") + QLocale(QLocale::Italian).toString(secondi, 'f', 1) +
                         QStringLiteral(" secondi."));
    } else {
        lblTime->clear();
    }
    m_inInvio = false;
    // The timer starts after success and after failure alike, once m_inInvio is false again.
    tmrChiudi->start();
}

} // namespace ravo::client
