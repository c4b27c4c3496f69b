// The mailer: its creation, the settings it keeps between runs, the pending errors
// and the property setters that check what they are given.
#include "mail/clsInternalMailer.h"
#include "mail/clsInternalMailer_Interno.h"
#include "mail/modInternalMailerMXQuery.h"
#include "runtime/RuntimeError.h"
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace ravo::client {

using namespace mailer;

void clsInternalMailer::RegistraFileImpostazioni(const QString& percorsoIni) {
    fileImpostazioni() = percorsoIni;
}

void clsInternalMailer::RegistraPortePop3(quint16 chiaro, quint16 tls) {
    portePop3[0] = chiaro ? chiaro : 110;
    portePop3[1] = tls ? tls : 995;
}

void clsInternalMailer::RegistraAutoritaAggiuntive(const QList<QSslCertificate>& ca) {
    autoritaAggiuntive() = ca;
}

clsInternalMailer::clsInternalMailer(QObject* parent) : QObject(parent) {
    m_sock = new QSslSocket(this);
    connect(m_sock, &QSslSocket::connected, this, [this] {
        // A dialogue of short lines: the end of data after a large message waited for
        // the peer's delayed acknowledgement (40 ms) before it left.
        m_sock->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_connesso = true;
        sveglia();
    });
    connect(m_sock, &QSslSocket::encrypted, this, [this] {
        m_cifrato = true;
        sveglia();
    });
    connect(m_sock, &QSslSocket::disconnected, this, [this] {
        m_connesso = false;
        sveglia();
    });
    connect(m_sock, &QSslSocket::readyRead, this, [this] {
        // Inside a wait the wait reads the data; otherwise it is read at once.
        if (m_attese > 0)
            sveglia();
        else
            sckMail_DataArrival();
    });
    connect(m_sock, &QSslSocket::bytesWritten, this, [this](qint64 n) {
        sckMail_SendProgress(n);
        sveglia();
    });
    connect(m_sock, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // The peer closing after QUIT is no failure, nor one already reported.
        if (m_inChiusura || m_fallimentoSegnalato || (e == QAbstractSocket::RemoteHostClosedError && m_pop3Finito))
            return;
        AddError(m_sock->errorString());
        ReportFailure();
        sveglia();
    });
    connect(m_sock, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errori) {
        for (const QSslError& e : errori) AddError(e.errorString());
    });

    m_persistent = GetPersistedValue(QStringLiteral("PersistentSettings"), QStringLiteral("0")) != QLatin1String("0");
    if (m_persistent) {
        m_from = GetPersistedValue(QStringLiteral("From"), QString()).trimmed();
        m_fromDisplayName = GetPersistedValue(QStringLiteral("FromDisplayName"), QString()).trimmed();
        m_pop3Host = GetPersistedValue(QStringLiteral("Pop3Host"), QString());
        m_smtpHost = GetPersistedValue(QStringLiteral("RemoteHost"), QString());
        m_smtpPort = numero(GetPersistedValue(QStringLiteral("RemotePort"), QStringLiteral("25")), 25);
        m_hostValidation = numero(GetPersistedValue(QStringLiteral("SMTPHostValidation"), QStringLiteral("3")), 3);
        m_emailValidation = numero(GetPersistedValue(QStringLiteral("EmailValidation"), QStringLiteral("1")), 1);
        m_connectTimeout = numero(GetPersistedValue(QStringLiteral("ConnectTimeout"), QStringLiteral("40")), 40);
        m_messageTimeout = numero(GetPersistedValue(QStringLiteral("MessageTimeout"), QStringLiteral("60")), 60);
        m_connectRetry = numero(GetPersistedValue(QStringLiteral("ConnectRetry"), QStringLiteral("4")), 4);
        m_encodeType = numero(GetPersistedValue(QStringLiteral("EncodeType"), QStringLiteral("0")), 0);
        m_username = GetPersistedValue(QStringLiteral("Username"), QString());
        m_useAuth = booleano(GetPersistedValue(QStringLiteral("UseAuthentication"), QStringLiteral("False")), false);
        m_usePopAuth =
            booleano(GetPersistedValue(QStringLiteral("UsePopAuthentication"), QStringLiteral("False")), false);
        m_maxRecipients = numero(GetPersistedValue(QStringLiteral("MaxRecipients"), QStringLiteral("100")), 100);
    }
    if (m_maxRecipients < 1) m_maxRecipients = 100;
}

clsInternalMailer::~clsInternalMailer() {
    if (statoSocket() != 0) {
        m_fallimentoSegnalato = true; // no event from a closing object
        m_sock->abort();
    }
}

QString clsInternalMailer::GetPersistedValue(const QString& key, const QString& def) const {
    const auto s = impostazioni();
    if (s->status() != QSettings::NoError || !s->contains(key)) return def;
    return s->value(key).toString();
}

void clsInternalMailer::SavePersistedValue(const QString& key, const QString& value) {
    if (!m_persistent) return;
    auto s = impostazioni();
    s->setValue(key, value);
}

void clsInternalMailer::setPersistentSettings(bool v) {
    m_persistent = v;
    if (v) SavePersistedValue(QStringLiteral("PersistentSettings"), QStringLiteral("-1"));
}

void clsInternalMailer::AddError(const QString& text) {
    for (const QString& e : std::as_const(m_errors))
        if (e.compare(text, Qt::CaseInsensitive) == 0) return;
    m_errors << text;
}

void clsInternalMailer::RemoveError(const QString& text) {
    m_errors.removeIf([&](const QString& e) { return e.compare(text, Qt::CaseInsensitive) == 0; });
}

QStringList clsInternalMailer::dividi(const QString& v) const {
    if (v.isEmpty()) return {};
    if (m_delimiter.isEmpty()) return {v};
    return v.split(m_delimiter, Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

QString clsInternalMailer::unisci(const QStringList& l) const {
    return l.join(m_delimiter);
}

void clsInternalMailer::CleanAddressList(QStringList& l) {
    for (QString& e : l) {
        e.remove(QLatin1Char('\r'));
        e.remove(QLatin1Char('\n'));
        e.remove(QLatin1Char('\t'));
        e = e.trimmed();
    }
}

void clsInternalMailer::ValidateAddressList(const QString& v, const QString& errore) {
    RemoveError(errore);
    if (m_emailValidation != 1) return;
    for (const QString& a : dividi(v))
        if (!IsValidEmailAddress(senzaAcapo(a).trimmed())) {
            AddError(errore);
            return;
        }
}

void clsInternalMailer::setRecipient(const QString& v) {
    m_to = dividi(v);
    CleanAddressList(m_to);
    ValidateAddressList(v, kErrRecipient);
}

void clsInternalMailer::setRecipientDisplayName(const QString& v) {
    m_toNames = dividi(v);
    CleanAddressList(m_toNames);
}

void clsInternalMailer::setCcRecipient(const QString& v) {
    m_cc = dividi(v);
    CleanAddressList(m_cc);
    ValidateAddressList(v, kErrCc);
}

void clsInternalMailer::setCcDisplayName(const QString& v) {
    m_ccNames = dividi(v);
    CleanAddressList(m_ccNames);
}

void clsInternalMailer::setBccRecipient(const QString& v) {
    m_bcc = dividi(v);
    CleanAddressList(m_bcc);
    ValidateAddressList(v, kErrBcc);
}

void clsInternalMailer::setConnectRetry(qint32 v) {
    if (v < 1 || v > 20) return;
    m_connectRetry = v;
    SavePersistedValue(QStringLiteral("ConnectRetry"), QString::number(v));
}

void clsInternalMailer::setConnectTimeout(qint32 v) {
    if (v < 1 || v > 120) return;
    m_connectTimeout = v;
    SavePersistedValue(QStringLiteral("ConnectTimeout"), QString::number(v));
}

void clsInternalMailer::setContentBase(const QString& v) {
    if (v.isEmpty()) {
        m_contentBase = v;
        return;
    }
    QString t = senzaAcapo(v);
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!t.contains(QLatin1String("http://"), Qt::CaseInsensitive)) t.prepend(QLatin1String("http://"));
    if (!t.endsWith(QLatin1Char('/'))) t += QLatin1Char('/');
    m_contentBase = t;
}

void clsInternalMailer::setDelimiter(const QString& v) {
    m_delimiter = v.left(1);
}

void clsInternalMailer::setEmailAddressValidation(qint32 v) {
    m_emailValidation = v;
    SavePersistedValue(QStringLiteral("EmailValidation"), QString::number(v));
}

void clsInternalMailer::setEncodeType(qint32 v) {
    m_encodeType = v;
    SavePersistedValue(QStringLiteral("EncodeType"), QString::number(v));
}

void clsInternalMailer::setFrom(const QString& v) {
    m_from = senzaAcapo(v).trimmed();
    SavePersistedValue(QStringLiteral("From"), v);
    ValidateAddressList(v, kErrFrom);
}

void clsInternalMailer::setFromDisplayName(const QString& v) {
    m_fromDisplayName = senzaAcapo(v).trimmed();
    SavePersistedValue(QStringLiteral("FromDisplayName"), v);
}

void clsInternalMailer::setMaxRecipients(qint32 v) {
    m_maxRecipients = v == std::numeric_limits<qint32>::min() ? std::numeric_limits<qint32>::max() : std::abs(v);
    SavePersistedValue(QStringLiteral("MaxRecipients"), QString::number(m_maxRecipients));
}

void clsInternalMailer::setMessage(const QString& v) {
    QString t = v;
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), kCrLf);
    m_messageRaw = t;
    m_message = PrepareMessageText(v);
}

void clsInternalMailer::setMessageTimeout(qint32 v) {
    m_messageTimeout = v == std::numeric_limits<qint32>::min() ? std::numeric_limits<qint32>::max() : std::abs(v);
    SavePersistedValue(QStringLiteral("MessageTimeout"), QString::number(m_messageTimeout));
}

void clsInternalMailer::setPriority(qint32 v) {
    m_priority = v;
    if (v == 1)
        m_priorityWord = QStringLiteral("High");
    else if (v == 3)
        m_priorityWord = QStringLiteral("Normal");
    else if (v == 5)
        m_priorityWord = QStringLiteral("Low");
}

void clsInternalMailer::setReplyToAddress(const QString& v) {
    m_replyTo = senzaAcapo(v).trimmed();
}

void clsInternalMailer::setSMTPHostValidation(qint32 v) {
    m_hostValidation = v;
    SavePersistedValue(QStringLiteral("SMTPHostValidation"), QString::number(v));
    if (!m_smtpHost.isEmpty()) setSMTPHost(m_smtpHost);
}

void clsInternalMailer::setSMTPPort(qint32 v) {
    if (v < 1 || v > 65535) {
        AddError(kErrPort);
        return;
    }
    m_smtpPort = v;
    SavePersistedValue(QStringLiteral("RemotePort"), QString::number(v));
    RemoveError(kErrPort);
}

void clsInternalMailer::setUseAuthentication(bool v) {
    m_useAuth = v;
    SavePersistedValue(QStringLiteral("UseAuthentication"), v ? QStringLiteral("-1") : QStringLiteral("0"));
}

void clsInternalMailer::setUsePopAuthentication(bool v) {
    m_usePopAuth = v;
    SavePersistedValue(QStringLiteral("UsePopAuthentication"), v ? QStringLiteral("-1") : QStringLiteral("0"));
}

void clsInternalMailer::setusername(const QString& v) {
    m_username = v;
    SavePersistedValue(QStringLiteral("Username"), v);
}

bool clsInternalMailer::impostaHost(QString& destinazione, const QString& v, const QString& errore,
                                    const QString& chiave) {
    QString t = v;
    t.remove(QChar(0));
    t = senzaAcapo(t);
    bool accettato = true;
    if (!t.isEmpty()) {
        switch (m_hostValidation) {
        case 1: accettato = IsValidDomain(t); break;
        case 2: {
            QString rtt, size;
            bool match = false;
            accettato = Ping(t, rtt, size, match);
            break;
        }
        case 3: {
            QString nome = t;
            accettato = !GetIPAddress(nome).isEmpty();
            t = nome;
            break;
        }
        default: break;
        }
    }
    if (!accettato) {
        AddError(errore);
        return false;
    }
    SavePersistedValue(chiave, t);
    RemoveError(errore);
    destinazione = t;
    return true;
}

void clsInternalMailer::setSMTPHost(const QString& v) {
    impostaHost(m_smtpHost, v, kErrSmtpHost, QStringLiteral("RemoteHost"));
}

void clsInternalMailer::setPOP3Host(const QString& v) {
    impostaHost(m_pop3Host, v, kErrPopHost, QStringLiteral("Pop3Host"));
}

QString clsInternalMailer::Attachment() const {
    return unisci(m_attachments);
}

void clsInternalMailer::setAttachment(const QString& v) {
    setAttachmentList(v.isEmpty() ? QStringList() : (m_delimiter.isEmpty() ? QStringList{v} : v.split(m_delimiter)));
}

void clsInternalMailer::setAttachmentList(const QStringList& paths) {
    m_attachments = paths;
    ricalcolaAllegati();
}

void clsInternalMailer::ricalcolaAllegati() {
    m_totalSize = 0;
    m_totalNameLength = 0;
    m_attachmentNames.clear();
    m_embedded.clear();
    RemoveError(kErrFile);
    for (const QString& p : std::as_const(m_attachments)) {
        const QFileInfo fi(p);
        m_attachmentNames << senzaAcapo(fi.fileName());
        m_embedded << false;
    }
    for (const QString& p : std::as_const(m_attachments)) {
        const QFileInfo fi(p);
        if (p.isEmpty() || !fi.isFile()) {
            AddError(kErrFile);
            return;
        }
        m_totalSize += fi.size();
        m_totalNameLength += fi.fileName().size();
    }
}

} // namespace ravo::client
