#include "mail/clsInternalMailer.h"
#include "mail/modInternalMailerMXQuery.h"
#include "runtime/RuntimeError.h"
#include <QDeadlineTimer>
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
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ravo::client {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTimeout = QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request");
const QString kErrRecipient = QStringLiteral("Missing or Invalid Recipient E-mail Address");
const QString kErrCc = QStringLiteral("Invalid Cc: Recipient E-mail Address");
const QString kErrBcc = QStringLiteral("Invalid Bcc: Recipient E-mail Address");
const QString kErrFrom = QStringLiteral("Missing or Invalid Sender E-mail Address");
const QString kErrSmtpHost = QStringLiteral("Invalid or Missing SMTP Host Name");
const QString kErrPopHost = QStringLiteral("Invalid or Missing POP3 Host Name");
const QString kErrPort = QStringLiteral("Invalid Remote Port");
const QString kErrFile = QStringLiteral("The file you tried to attach does not exist");
const QString kNoTls = QStringLiteral("Authentication requires an encrypted connection");
const QString kAlfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
const char* const kGiorni[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMesi[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kChunk = 11400;
constexpr qint64 kSogliaBuffer = 4096;
// Inside a file the chunks go on while the socket holds less than this: waiting for
// it to drain after every chunk of 11,400 bytes made the sender stop and start
// again 1,800 times for a 20 MB attachment. Memory stays bounded all the same.
constexpr qint64 kFinestraInvio = qint64(1) << 20;
constexpr qsizetype kBloccoInvio = qsizetype(1) << 18;

QString& fileImpostazioni()
{
    static QString f;
    return f;
}

QList<QSslCertificate>& autoritaAggiuntive()
{
    static QList<QSslCertificate> l;
    return l;
}

quint16 portePop3[2] = {110, 995};

std::unique_ptr<QSettings> impostazioni()
{
    std::unique_ptr<QSettings> s;
    if (!fileImpostazioni().isEmpty())
        s = std::make_unique<QSettings>(fileImpostazioni(), QSettings::IniFormat);
    else
        s = std::make_unique<QSettings>(QStringLiteral("Corvalte"), QStringLiteral("Corvalte"));
    s->beginGroup(QStringLiteral("Settings"));
    return s;
}

// A setting read at creation: a whole number, or the default when it reads as none.
qint32 numero(const QString& v, qint32 def)
{
    bool ok = false;
    const qint32 n = v.trimmed().toInt(&ok);
    return ok ? n : def;
}

bool booleano(const QString& v, bool def)
{
    const QString t = v.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d != 0 : def;
}

// CR and LF never enter a header: each would start a header line of its own.
QString senzaAcapo(QString t)
{
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

bool soloAscii(const QString& t)
{
    for (QChar c : t)
        if (c.unicode() > 126)
            return false;
    return true;
}

// Quoted-printable of a CR LF text (RFC 2045): lines of at most 76 characters with
// soft breaks; a leading "." is written "=2E" so that no line needs dot-stuffing.
QByteArray quotedPrintable(const QString& testo)
{
    QByteArray out;
    const QStringList righe = testo.split(kCrLf);
    static const char hex[] = "0123456789ABCDEF";
    for (int r = 0; r < righe.size(); ++r) {
        const QByteArray b = righe[r].toUtf8();
        QByteArray riga;
        for (int i = 0; i < b.size(); ++i) {
            const quint8 c = quint8(b[i]);
            const bool ultimo = i == b.size() - 1;
            QByteArray pezzo;
            if ((c == ' ' || c == '\t') && !ultimo)
                pezzo = QByteArray(1, char(c));
            else if (c >= 33 && c <= 126 && c != '=' && !(c == '.' && riga.isEmpty()))
                pezzo = QByteArray(1, char(c));
            else
                pezzo = QByteArray("=") + hex[c >> 4] + hex[c & 15];
            if (riga.size() + pezzo.size() > 75) {
                out += riga + "=\r\n";
                riga.clear();
                if (pezzo == ".")
                    pezzo = "=2E";
            }
            riga += pezzo;
        }
        out += riga;
        if (r < righe.size() - 1)
            out += "\r\n";
    }
    return out;
}

// RFC 2231: name*=utf-8''percent-encoded.
QString parametroEsteso(const QString& nome)
{
    QString out = QStringLiteral("utf-8''");
    const QByteArray b = nome.toUtf8();
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : b) {
        const quint8 c = quint8(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
            c == '_')
            out += QLatin1Char(char(c));
        else
            {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 15]);
        }
    }
    return out;
}

bool richiedeParametroEsteso(const QString& nome)
{
    return !soloAscii(nome) || nome.contains(QLatin1Char('"')) || nome.contains(QLatin1Char('\\'));
}

} // namespace

void clsInternalMailer::RegistraFileImpostazioni(const QString& percorsoIni)
{
    fileImpostazioni() = percorsoIni;
}

void clsInternalMailer::RegistraPortePop3(quint16 chiaro, quint16 tls)
{
    portePop3[0] = chiaro ? chiaro : 110;
    portePop3[1] = tls ? tls : 995;
}

void clsInternalMailer::RegistraAutoritaAggiuntive(const QList<QSslCertificate>& ca)
{
    autoritaAggiuntive() = ca;
}

// ============================================================================
// Creation, end, persisted settings
// ============================================================================

clsInternalMailer::clsInternalMailer(QObject* parent) : QObject(parent)
{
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
        for (const QSslError& e : errori)
            AddError(e.errorString());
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
    if (m_maxRecipients < 1)
        m_maxRecipients = 100;
}

clsInternalMailer::~clsInternalMailer()
{
    if (statoSocket() != 0) {
        m_fallimentoSegnalato = true;   // no event from a closing object
        m_sock->abort();
    }
}

QString clsInternalMailer::GetPersistedValue(const QString& key, const QString& def) const
{
    const auto s = impostazioni();
    if (s->status() != QSettings::NoError || !s->contains(key))
        return def;
    return s->value(key).toString();
}

void clsInternalMailer::SavePersistedValue(const QString& key, const QString& value)
{
    if (!m_persistent)
        return;
    auto s = impostazioni();
    s->setValue(key, value);
}

void clsInternalMailer::setPersistentSettings(bool v)
{
    m_persistent = v;
    if (v)
        SavePersistedValue(QStringLiteral("PersistentSettings"), QStringLiteral("-1"));
}

// ============================================================================
// Pending errors and property setters
// ============================================================================

void clsInternalMailer::AddError(const QString& text)
{
    for (const QString& e : std::as_const(m_errors))
        if (e.compare(text, Qt::CaseInsensitive) == 0)
            return;
    m_errors << text;
}

void clsInternalMailer::RemoveError(const QString& text)
{
    m_errors.removeIf([&](const QString& e) { return e.compare(text, Qt::CaseInsensitive) == 0; });
}

QStringList clsInternalMailer::dividi(const QString& v) const
{
    if (v.isEmpty())
        return {};
    if (m_delimiter.isEmpty())
        return {v};
    return v.split(m_delimiter, Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

QString clsInternalMailer::unisci(const QStringList& l) const
{
    return l.join(m_delimiter);
}

void clsInternalMailer::CleanAddressList(QStringList& l)
{
    for (QString& e : l) {
        e.remove(QLatin1Char('\r'));
        e.remove(QLatin1Char('\n'));
        e.remove(QLatin1Char('\t'));
        e = e.trimmed();
    }
}

void clsInternalMailer::ValidateAddressList(const QString& v, const QString& errore)
{
    RemoveError(errore);
    if (m_emailValidation != 1)
        return;
    for (const QString& a : dividi(v))
        if (!IsValidEmailAddress(senzaAcapo(a).trimmed())) {
            AddError(errore);
            return;
        }
}

void clsInternalMailer::setRecipient(const QString& v)
{
    m_to = dividi(v);
    CleanAddressList(m_to);
    ValidateAddressList(v, kErrRecipient);
}

void clsInternalMailer::setRecipientDisplayName(const QString& v)
{
    m_toNames = dividi(v);
    CleanAddressList(m_toNames);
}

void clsInternalMailer::setCcRecipient(const QString& v)
{
    m_cc = dividi(v);
    CleanAddressList(m_cc);
    ValidateAddressList(v, kErrCc);
}

void clsInternalMailer::setCcDisplayName(const QString& v)
{
    m_ccNames = dividi(v);
    CleanAddressList(m_ccNames);
}

void clsInternalMailer::setBccRecipient(const QString& v)
{
    m_bcc = dividi(v);
    CleanAddressList(m_bcc);
    ValidateAddressList(v, kErrBcc);
}

void clsInternalMailer::setConnectRetry(qint32 v)
{
    if (v < 1 || v > 20)
        return;
    m_connectRetry = v;
    SavePersistedValue(QStringLiteral("ConnectRetry"), QString::number(v));
}

void clsInternalMailer::setConnectTimeout(qint32 v)
{
    if (v < 1 || v > 120)
        return;
    m_connectTimeout = v;
    SavePersistedValue(QStringLiteral("ConnectTimeout"), QString::number(v));
}

void clsInternalMailer::setContentBase(const QString& v)
{
    if (v.isEmpty()) {
        m_contentBase = v;
        return;
    }
    QString t = senzaAcapo(v);
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!t.contains(QLatin1String("http://"), Qt::CaseInsensitive))
        t.prepend(QLatin1String("http://"));
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    m_contentBase = t;
}

void clsInternalMailer::setDelimiter(const QString& v)
{
    m_delimiter = v.left(1);
}

void clsInternalMailer::setEmailAddressValidation(qint32 v)
{
    m_emailValidation = v;
    SavePersistedValue(QStringLiteral("EmailValidation"), QString::number(v));
}

void clsInternalMailer::setEncodeType(qint32 v)
{
    m_encodeType = v;
    SavePersistedValue(QStringLiteral("EncodeType"), QString::number(v));
}

void clsInternalMailer::setFrom(const QString& v)
{
    m_from = senzaAcapo(v).trimmed();
    SavePersistedValue(QStringLiteral("From"), v);
    ValidateAddressList(v, kErrFrom);
}

void clsInternalMailer::setFromDisplayName(const QString& v)
{
    m_fromDisplayName = senzaAcapo(v).trimmed();
    SavePersistedValue(QStringLiteral("FromDisplayName"), v);
}

void clsInternalMailer::setMaxRecipients(qint32 v)
{
    m_maxRecipients = v == std::numeric_limits<qint32>::min() ? std::numeric_limits<qint32>::max() : std::abs(v);
    SavePersistedValue(QStringLiteral("MaxRecipients"), QString::number(m_maxRecipients));
}

void clsInternalMailer::setMessage(const QString& v)
{
    QString t = v;
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), kCrLf);
    m_messageRaw = t;
    m_message = PrepareMessageText(v);
}

void clsInternalMailer::setMessageTimeout(qint32 v)
{
    m_messageTimeout = v == std::numeric_limits<qint32>::min() ? std::numeric_limits<qint32>::max() : std::abs(v);
    SavePersistedValue(QStringLiteral("MessageTimeout"), QString::number(m_messageTimeout));
}

void clsInternalMailer::setPriority(qint32 v)
{
    m_priority = v;
    if (v == 1)
        m_priorityWord = QStringLiteral("High");
    else if (v == 3)
        m_priorityWord = QStringLiteral("Normal");
    else if (v == 5)
        m_priorityWord = QStringLiteral("Low");
}

void clsInternalMailer::setReplyToAddress(const QString& v)
{
    m_replyTo = senzaAcapo(v).trimmed();
}

void clsInternalMailer::setSMTPHostValidation(qint32 v)
{
    m_hostValidation = v;
    SavePersistedValue(QStringLiteral("SMTPHostValidation"), QString::number(v));
    if (!m_smtpHost.isEmpty())
        setSMTPHost(m_smtpHost);
}

void clsInternalMailer::setSMTPPort(qint32 v)
{
    if (v < 1 || v > 65535) {
        AddError(kErrPort);
        return;
    }
    m_smtpPort = v;
    SavePersistedValue(QStringLiteral("RemotePort"), QString::number(v));
    RemoveError(kErrPort);
}

void clsInternalMailer::setUseAuthentication(bool v)
{
    m_useAuth = v;
    SavePersistedValue(QStringLiteral("UseAuthentication"), v ? QStringLiteral("-1") : QStringLiteral("0"));
}

void clsInternalMailer::setUsePopAuthentication(bool v)
{
    m_usePopAuth = v;
    SavePersistedValue(QStringLiteral("UsePopAuthentication"), v ? QStringLiteral("-1") : QStringLiteral("0"));
}

void clsInternalMailer::setusername(const QString& v)
{
    m_username = v;
    SavePersistedValue(QStringLiteral("Username"), v);
}

bool clsInternalMailer::impostaHost(QString& destinazione, const QString& v, const QString& errore,
                                    const QString& chiave)
{
    QString t = v;
    t.remove(QChar(0));
    t = senzaAcapo(t);
    bool accettato = true;
    if (!t.isEmpty()) {
        switch (m_hostValidation) {
        case 1:
            accettato = IsValidDomain(t);
            break;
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
        default:
            break;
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

void clsInternalMailer::setSMTPHost(const QString& v)
{
    impostaHost(m_smtpHost, v, kErrSmtpHost, QStringLiteral("RemoteHost"));
}

void clsInternalMailer::setPOP3Host(const QString& v)
{
    impostaHost(m_pop3Host, v, kErrPopHost, QStringLiteral("Pop3Host"));
}

QString clsInternalMailer::Attachment() const
{
    return unisci(m_attachments);
}

void clsInternalMailer::setAttachment(const QString& v)
{
    setAttachmentList(v.isEmpty() ? QStringList() : (m_delimiter.isEmpty() ? QStringList{v} : v.split(m_delimiter)));
}

void clsInternalMailer::setAttachmentList(const QStringList& paths)
{
    m_attachments = paths;
    ricalcolaAllegati();
}

void clsInternalMailer::ricalcolaAllegati()
{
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

// ============================================================================
// Validation and network helpers
// ============================================================================

bool clsInternalMailer::IsIPAddress(const QString& t)
{
    const QStringList p = t.split(QLatin1Char('.'));
    if (p.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,3}$"));
        if (!cifre.match(p[i]).hasMatch())
            return false;
        const int n = p[i].toInt();
        if (n > (i == 0 ? 239 : 255))
            return false;
    }
    return true;
}

// The domain by its syntax: labels of letters, digits and hyphens (none at either
// end), the last one of 2 to 63 letters or an "xn--" label.
bool clsInternalMailer::IsValidDomain(const QString& t)
{
    const QString d = t.trimmed();
    if (d.isEmpty())
        return false;
    if (IsIPAddress(d))
        return true;
    const QStringList parti = d.split(QLatin1Char('.'));
    if (parti.size() < 2)
        return false;
    static const QRegularExpression etichetta(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    for (const QString& p : parti)
        if (!etichetta.match(p).hasMatch())
            return false;
    static const QRegularExpression ultima(QStringLiteral("^(?:[A-Za-z]{2,63}|[Xx][Nn]--[A-Za-z0-9-]{1,59})$"));
    return ultima.match(parti.last()).hasMatch();
}

bool clsInternalMailer::IsValidEmailAddress(const QString& AddressString) const
{
    const QStringList p = AddressString.split(QLatin1Char('@'));
    if (p.size() != 2)
        return false;
    // The local part goes inside "<...>" of the commands: it must be there and hold
    // nothing that ends the address or the line.
    static const QRegularExpression locale(QStringLiteral("^[^\\s<>()\\[\\],;:\"\\\\]+$"));
    if (!locale.match(p[0]).hasMatch())
        return false;
    return IsValidDomain(p[1]);
}

QString clsInternalMailer::GetContentType(const QString& strFile, const QString& strDefault) const
{
    const int punto = strFile.lastIndexOf(QLatin1Char('.'));
    if (punto < 0)
        return strDefault;
    static const QMimeDatabase db;
    const QMimeType t = db.mimeTypeForFile(strFile, QMimeDatabase::MatchExtension);
    if (!t.isValid() || t.isDefault())
        return strDefault;
    return t.name();
}

QString clsInternalMailer::GetIPAddress(QString& sHostName) const
{
    if (sHostName.isEmpty())
        sHostName = GetIPHost();
    sHostName = sHostName.trimmed();
    if (sHostName.isEmpty())
        return QString();
    QHostAddress a;
    if (a.setAddress(sHostName) && a.protocol() == QAbstractSocket::IPv4Protocol)
        return a.toString();
    const QHostInfo info = QHostInfo::fromName(sHostName);
    for (const QHostAddress& x : info.addresses())
        if (x.protocol() == QAbstractSocket::IPv4Protocol)
            return x.toString();
    return QString();
}

QString clsInternalMailer::GetIPHost() const
{
    return QHostInfo::localHostName();
}

// One ICMP echo over an unprivileged socket, when the system allows one.
bool clsInternalMailer::Ping(QString& Address, QString& RoundTripTime, QString& DataSize, bool& DataMatch)
{
    QString destinazione = Address;
    if (!IsIPAddress(destinazione)) {
        QString nome = Address;
        destinazione = GetIPAddress(nome);
    }
    if (destinazione.isEmpty())
        return false;
    const int s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (s < 0)
        return false;
    QByteArray dati(32, '\0');
    for (char& c : dati)
        c = char(QRandomGenerator::global()->bounded(1, 256));
    QByteArray pacchetto(int(sizeof(icmphdr)), '\0');
    auto* h = reinterpret_cast<icmphdr*>(pacchetto.data());
    h->type = ICMP_ECHO;
    h->un.echo.sequence = htons(1);
    pacchetto += dati;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(QHostAddress(destinazione).toIPv4Address());
    bool ok = false;
    QElapsedTimer t;
    t.start();
    if (::sendto(s, pacchetto.constData(), size_t(pacchetto.size()), 0, reinterpret_cast<sockaddr*>(&sa),
                 sizeof sa) > 0) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 255) > 0) {
            char buf[300];
            sockaddr_in da{};
            socklen_t l = sizeof da;
            const ssize_t n = ::recvfrom(s, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&da), &l);
            if (n >= ssize_t(sizeof(icmphdr))) {
                const auto* r = reinterpret_cast<const icmphdr*>(buf);
                RoundTripTime = QString::number(t.elapsed());
                Address = QHostAddress(ntohl(da.sin_addr.s_addr)).toString();
                const QByteArray eco(buf + sizeof(icmphdr), int(n - ssize_t(sizeof(icmphdr))));
                DataSize = QString::number(eco.size()) + QStringLiteral(" bytes");
                DataMatch = eco == dati;
                ok = r->type == ICMP_ECHOREPLY && Address == destinazione;
            }
        }
    }
    ::close(s);
    return ok;
}

QString clsInternalMailer::MXQuery(const QString& IPDomain)
{
    const QString d = IPDomain.trimmed();
    Q_EMIT Status(d.isEmpty() ? QStringLiteral("Performing MX Query")
                              : QStringLiteral("Performing MX Query, Domain: ") + d);
    try {
        return modInternalMailerMXQuery::QueryMX(d);
    } catch (const RuntimeError& e) {
        Q_EMIT Status(e.Description());
    } catch (const std::exception& e) {
        Q_EMIT Status(QString::fromLocal8Bit(e.what()));
    }
    return QString();
}

// ============================================================================
// Encodings
// ============================================================================

namespace {

const char kCifre64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value.
const std::array<char, 2 * 4096>& coppie64()
{
    static const auto t = [] {
        std::array<char, 2 * 4096> c{};
        for (int v = 0; v < 4096; ++v) {
            c[size_t(2 * v)] = kCifre64[v >> 6];
            c[size_t(2 * v + 1)] = kCifre64[v & 63];
        }
        return c;
    }();
    return t;
}

// Whole groups of three bytes, two table look-ups each.
inline char* gruppi64(const unsigned char* in, qsizetype gruppi, char* o, const char* coppie)
{
    for (qsizetype g = 0; g < gruppi; ++g, in += 3, o += 4) {
        const quint32 v = (quint32(in[0]) << 16) | (quint32(in[1]) << 8) | in[2];
        std::memcpy(o, coppie + 2 * (v >> 12), 2);
        std::memcpy(o + 2, coppie + 2 * (v & 4095), 2);
    }
    return o;
}

#if defined(__x86_64__)
// Full lines of 57 bytes, each as sixteen groups and three groups: every group's
// bytes are placed as b1 b0 b2 b1, four 6-bit fields picked from each, and the
// fields looked up in the alphabet, 64 characters at once. The masked loads stay
// inside the line.
#define RAVO_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
RAVO_VBMI inline void gruppi64Vbmi(const unsigned char* da, __mmask64 letti, char* a, __mmask64 scritti)
{
    const __m512i ordine = _mm512_setr_epi32(0x01020001, 0x04050304, 0x07080607, 0x0a0b090a, 0x0d0e0c0d, 0x10110f10,
                                             0x13141213, 0x16171516, 0x191a1819, 0x1c1d1b1c, 0x1f201e1f, 0x22232122,
                                             0x25262425, 0x28292728, 0x2b2c2a2b, 0x2e2f2d2e);
    const __m512i campi = _mm512_set1_epi64(0x3036242a1016040aLL);
    const __m512i alfabeto = _mm512_loadu_si512(kCifre64);
    const __mmask64 tutti = ~__mmask64(0);
    const __m512i v = _mm512_maskz_permutexvar_epi8(tutti, ordine, _mm512_maskz_loadu_epi8(letti, da));
    const __m512i indici = _mm512_maskz_multishift_epi64_epi8(tutti, campi, v);
    _mm512_mask_storeu_epi8(a, scritti, _mm512_maskz_permutexvar_epi8(tutti, indici, alfabeto));
}

RAVO_VBMI char* righe64Vbmi(const unsigned char* in, qsizetype righe, char* o)
{
    for (qsizetype r = 0; r < righe; ++r, in += 57, o += 78) {
        gruppi64Vbmi(in, (__mmask64(1) << 48) - 1, o, ~__mmask64(0));
        gruppi64Vbmi(in + 48, (__mmask64(1) << 9) - 1, o + 64, (__mmask64(1) << 12) - 1);
        o[76] = '\r';
        o[77] = '\n';
    }
    return o;
}

bool conVbmi()
{
    static const bool si = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    return si;
}
#undef RAVO_VBMI
#endif

} // namespace

void clsInternalMailer::Base64AppendBytes(const char* bytes, qsizetype n, QByteArray& out)
{
    if (n <= 0)
        return;
    const char* coppie = coppie64().data();
    const qsizetype caratteri = (n + 2) / 3 * 4;
    const qsizetype righe = (caratteri + 75) / 76;
    const qsizetype inizio = out.size();
    out.resize(inizio + caratteri + righe * 2);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    char* o = out.data() + inizio;
    // 57 bytes make one line of 76 characters.
    qsizetype piene = n / 57;
#if defined(__x86_64__)
    if (conVbmi()) {
        o = righe64Vbmi(in, piene, o);
        in += piene * 57;
        piene = 0;
    }
#endif
    for (qsizetype r = 0; r < piene; ++r, in += 57) {
        o = gruppi64(in, 19, o, coppie);
        *o++ = '\r';
        *o++ = '\n';
    }
    const qsizetype resto = n % 57;
    if (resto > 0) {
        o = gruppi64(in, resto / 3, o, coppie);
        in += resto / 3 * 3;
        if (resto % 3 != 0) {   // the last one or two bytes of the whole
            const bool due = resto % 3 == 2;
            const quint32 v = (quint32(in[0]) << 16) | (due ? quint32(in[1]) << 8 : 0);
            o[0] = kCifre64[v >> 18];
            o[1] = kCifre64[(v >> 12) & 63];
            o[2] = due ? kCifre64[(v >> 6) & 63] : '=';
            o[3] = '=';
            o += 4;
        }
        *o++ = '\r';
        *o++ = '\n';
    }
}

// Written straight into the lines, twelve bits at a time: a 20 MB attachment is
// encoded once, not encoded and then copied line by line.
QByteArray clsInternalMailer::Base64EncodeBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QByteArrayLiteral("\r\n");
    QByteArray out;
    Base64AppendBytes(bytes.constData(), bytes.size(), out);
    return out;
}

QString clsInternalMailer::Base64EncodeString(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(Base64EncodeBytes(text.toUtf8()));
}

QString clsInternalMailer::UUEncodeLine(const QByteArray& bytes)
{
    if (bytes.size() > 63)
        return QString();
    auto car = [](int v) { return v == 0 ? QLatin1Char('`') : QLatin1Char(char(32 + v)); };
    QString out(car(int(bytes.size())));
    for (int i = 0; i < bytes.size(); i += 3) {
        const int resto = int(qMin<qsizetype>(3, bytes.size() - i));
        const quint32 b0 = quint8(bytes[i]);
        const quint32 b1 = resto > 1 ? quint8(bytes[i + 1]) : 0;
        const quint32 b2 = resto > 2 ? quint8(bytes[i + 2]) : 0;
        const quint32 v = (b0 << 16) | (b1 << 8) | b2;
        // A short last group is written in full with zero bits, as every decoder reads it.
        out += car(int((v >> 18) & 63));
        out += car(int((v >> 12) & 63));
        out += car(int((v >> 6) & 63));
        out += car(int(v & 63));
    }
    return out;
}

QString clsInternalMailer::DecodeBase64String(const QString& str2Decode) const
{
    static const QString tabella = kAlfabeto + QLatin1Char('=');
    QByteArray out;
    for (int i = 0; i < str2Decode.size(); i += 4) {
        int v[4] = {0, 0, 0, 0};
        int letti = 0;
        bool fine = false;
        for (int k = 0; k < 4 && i + k < str2Decode.size(); ++k) {
            const int pos = int(tabella.indexOf(str2Decode[i + k]));
            if (pos < 0)
                return QString();
            if (pos == 64) {
                fine = true;
                break;
            }
            v[k] = pos;
            ++letti;
        }
        const char b[3] = {char(v[0] * 4 + v[1] / 16), char((v[1] % 16) * 16 + v[2] / 4), char((v[2] % 4) * 64 + v[3])};
        if (fine)
            out.append(b, qMax(0, letti - 1));
        else
            out.append(b, 3);
        if (fine)
            break;
    }
    return QString::fromUtf8(out);
}

QString clsInternalMailer::PrepareMessageText(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList righe = t.split(QLatin1Char('\n'));
    QStringList out;
    for (QString riga : righe) {
        if (riga.startsWith(QLatin1Char('.')))
            riga.prepend(QLatin1Char('.'));
        QStringList pezzi;
        while (riga.size() > 998) {
            int taglio = int(riga.left(998).lastIndexOf(QLatin1Char(' ')));
            taglio = taglio < 0 ? 998 : taglio + 1;
            QString pezzo = riga.left(taglio);
            riga = riga.mid(taglio);
            if (!pezzi.isEmpty() && pezzo.startsWith(QLatin1Char('.')))
                pezzo.prepend(QLatin1Char('.'));
            pezzi << pezzo;
        }
        if (!pezzi.isEmpty() && riga.startsWith(QLatin1Char('.')))
            riga.prepend(QLatin1Char('.'));
        pezzi << riga;
        out << pezzi.join(kCrLf);
    }
    return out.join(kCrLf);
}

QString clsInternalMailer::EncodeHeaderText(const QString& text, bool quote)
{
    if (soloAscii(text)) {
        if (!quote)
            return text;
        QString q = text;
        q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        q.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    // Pieces of at most 42 UTF-8 bytes, never inside a character: each encoded word
    // stays within 68 characters.
    QStringList parole;
    QByteArray pezzo;
    for (int i = 0; i < text.size(); ++i) {
        int n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            n = 2;
        const QByteArray c = text.mid(i, n).toUtf8();
        i += n - 1;
        if (pezzo.size() + c.size() > 42) {
            parole << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(pezzo.toBase64()) + QStringLiteral("?=");
            pezzo.clear();
        }
        pezzo += c;
    }
    if (!pezzo.isEmpty())
        parole << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(pezzo.toBase64()) + QStringLiteral("?=");
    return parole.join(QStringLiteral("\r\n\t"));
}

// ============================================================================
// Composition
// ============================================================================

QDateTime clsInternalMailer::Adesso() const
{
    return QDateTime::currentDateTime();
}

QString clsInternalMailer::CaratteriCasuali(int quanti, const QString& alfabeto) const
{
    QString s;
    for (int i = 0; i < quanti; ++i)
        s += alfabeto[QRandomGenerator::global()->bounded(int(alfabeto.size()))];
    return s;
}

QString clsInternalMailer::FormatDateHeader() const
{
    const QDateTime d = Adesso();
    const int offset = d.offsetFromUtc() / 60;   // the offset at this moment, daylight time included
    const int ore = std::abs(offset) / 60, minuti = std::abs(offset) % 60;
    const QString zona = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(ore, 2, 10, QLatin1Char('0'))
                             .arg(minuti, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1, %2 %3 %4 %5 %6")
        .arg(QLatin1String(kGiorni[d.date().dayOfWeek() % 7]))
        .arg(d.date().day())
        .arg(QLatin1String(kMesi[d.date().month() - 1]))
        .arg(d.date().year(), 4, 10, QLatin1Char('0'))
        .arg(d.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(zona);
}

QString clsInternalMailer::MakeMessageID()
{
    const QDateTime u = Adesso().toUTC();
    QString id = u.toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QLatin1Char('.');
    id += CaratteriCasuali(20, kAlfabeto.left(61));
    QString host;
    if (statoSocket() == 7)
        host = modInternalMailerMXQuery::GetHostNameFromIP(m_sock->localAddress().toString());
    if (host.isEmpty())
        host = m_remoteHost.isEmpty() ? m_smtpHost : m_remoteHost;
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return id + QLatin1Char('@') + senzaAcapo(host);
}

QString clsInternalMailer::creaBoundary() const
{
    const QDateTime d = Adesso();
    const qint64 giorni = QDate(1899, 12, 30).daysTo(d.date());
    const double frazione = d.time().msecsSinceStartOfDay() / 86400000.0;
    const qint64 f = qint64(std::nearbyint(frazione * 100000000.0));
    return QStringLiteral("----_=_NextPart_000_") +
           QStringLiteral("%1").arg(giorni, 8, 16, QLatin1Char('0')).toUpper().right(8) + QLatin1Char('.') +
           QStringLiteral("%1").arg(f, 8, 16, QLatin1Char('0')).toUpper().right(8) + QLatin1Char('.') +
           CaratteriCasuali(16, kAlfabeto.left(62));
}

QString clsInternalMailer::testoMittente() const
{
    const QString parte = m_fromDisplayName.trimmed().isEmpty() ? EncodeHeaderText(m_from, true)
                                                                : EncodeHeaderText(m_fromDisplayName, true);
    return parte + QStringLiteral(" <") + m_from + QLatin1Char('>');
}

QString clsInternalMailer::testoDestinatari(const QStringList& indirizzi, const QStringList& nomi) const
{
    QStringList voci;
    for (int i = 0; i < indirizzi.size(); ++i) {
        const QString nome = senzaAcapo(nomi.value(i));
        const QString parte = nome.isEmpty() ? EncodeHeaderText(indirizzi[i].trimmed(), true)
                                             : EncodeHeaderText(nome, true);
        voci << parte + QStringLiteral(" <") + indirizzi[i] + QLatin1Char('>');
    }
    return voci.join(QStringLiteral(",\r\n\t"));
}

bool clsInternalMailer::EmbedHtmlFiles()
{
    if (!m_asHtml || m_attachments.isEmpty())
        return false;
    bool alcuno = false;
    QString& msg = m_messageRaw;
    for (int f = 0; f < m_attachmentNames.size(); ++f) {
        const QString nome = m_attachmentNames[f];
        if (nome.isEmpty())
            continue;
        qsizetype da = 0;
        for (;;) {
            const qsizetype occ = msg.indexOf(nome, da, Qt::CaseInsensitive);
            if (occ < 0)
                break;
            const qsizetype apre = msg.lastIndexOf(QLatin1Char('<'), occ);
            const qsizetype chiude = apre < 0 ? -1 : msg.indexOf(QLatin1Char('>'), apre);
            if (apre < 0 || chiude < 0 || chiude < occ + nome.size()) {
                da = occ + 1;
                continue;
            }
            const qsizetype uguale = msg.lastIndexOf(QLatin1Char('='), occ);
            if (uguale < 0 || uguale < apre) {
                da = occ + 1;   // no attribute value to cut at: left as it is
                continue;
            }
            const qsizetype virgolette = msg.indexOf(QLatin1Char('"'), uguale);
            const qsizetype taglio = virgolette >= 0 && virgolette < occ ? virgolette : uguale;
            const QString rif = QStringLiteral("cid:") + nome;
            msg.replace(taglio + 1, occ + nome.size() - (taglio + 1), rif);
            m_embedded[f] = true;
            alcuno = true;
            da = taglio + 1 + rif.size();
        }
    }
    if (alcuno)
        m_message = PrepareMessageText(m_messageRaw);
    return alcuno;
}

void clsInternalMailer::SendFileEncoded(const QString& path, int mode, const Sink& out)
{
    QFile f(path);
    if (!f.open(mode == 0 ? QIODevice::ReadOnly | QIODevice::Unbuffered : QIODevice::ReadOnly))
        throw RuntimeError(53, f.errorString() + QStringLiteral(": ") + QFileInfo(path).fileName());
    if (mode == 0) {
        // Read a chunk at a time, handed over a block of chunks at a time: each chunk
        // is encoded straight into the block.
        constexpr int kChunkPerBlocco = 23;
        QByteArray pezzo(kChunk, Qt::Uninitialized), blocco;
        for (bool fine = false; !fine;) {
            // The socket copies what it is given: the block keeps its memory.
            blocco.resize(0);
            blocco.reserve(qsizetype(kChunkPerBlocco) * (kChunk / 57) * 78);
            for (int k = 0; k < kChunkPerBlocco; ++k) {
                // Unbuffered: straight from the file into the chunk, which must be
                // whole but at the end for the lines to fall where they do.
                qint64 letti = 0;
                for (qint64 r; letti < kChunk; letti += r) {
                    r = f.read(pezzo.data() + letti, kChunk - letti);
                    if (r < 0)
                        throw RuntimeError(57, f.errorString());
                    if (r == 0)
                        break;
                }
                if (letti == 0) {
                    fine = true;
                    break;
                }
                Base64AppendBytes(pezzo.constData(), letti, blocco);
            }
            if (!blocco.isEmpty())
                out(blocco);
            if (m_abort)
                return;
        }
    } else {
        QByteArray righe;
        int n = 0;
        for (;;) {
            const QByteArray pezzo = f.read(45);
            if (pezzo.isEmpty())
                break;
            QByteArray riga = UUEncodeLine(pezzo).toLatin1();
            if (riga.startsWith('.'))
                riga.prepend('.');
            righe += riga + "\r\n";
            if (++n % 50 == 0) {
                out(righe);
                righe.clear();
                if (m_abort)
                    return;
            }
        }
        if (!righe.isEmpty())
            out(righe);
    }
}

void clsInternalMailer::ScriviMessaggio(const Sink& out, const std::function<void()>& dopoAllegato)
{
    auto riga = [&](const QString& t) { out(t.toUtf8() + "\r\n"); };
    const bool multipart = m_encodeType == 0 && !m_attachments.isEmpty();
    bool related = false;
    for (bool e : std::as_const(m_embedded))
        related = related || e;

    riga(QStringLiteral("Message-ID: <") + MakeMessageID() + QLatin1Char('>'));
    riga(QStringLiteral("From: ") + testoMittente());
    riga(QStringLiteral("To: ") + testoDestinatari(m_to, m_toNames));
    const QString cc = testoDestinatari(m_cc, m_ccNames);
    if (!cc.isEmpty())
        riga(QStringLiteral("Cc: ") + cc);
    riga(QStringLiteral("Subject: ") + EncodeHeaderText(senzaAcapo(m_subject), false));
    if (!m_replyTo.isEmpty())
        riga(QStringLiteral("Reply-to: <") + m_replyTo + QLatin1Char('>'));
    riga(QStringLiteral("Date: ") + FormatDateHeader());
    const QString boundary = creaBoundary();
    if (m_encodeType == 0) {
        riga(QStringLiteral("MIME-Version: 1.0"));
        if (m_priority != 3) {
            riga(QStringLiteral("X-Priority: ") + QString::number(m_priority));
            riga(QStringLiteral("X-MSMail-Priority: ") + m_priorityWord);
        }
        if (m_importance >= 0 && m_importance <= 2) {
            static const char* const parole[3] = {"low", "normal", "high"};
            riga(QStringLiteral("Importance: ") + QLatin1String(parole[m_importance]));
        }
        if (m_receipt)
            riga(QStringLiteral("Disposition-Notification-To: ") + testoMittente());
    }
    if (multipart) {
        riga(related ? QStringLiteral("Content-Type: multipart/related;") : QStringLiteral("Content-Type: multipart/mixed;"));
        riga(QStringLiteral("\tboundary=\"") + boundary + QStringLiteral("\"") + kCrLf);
        riga(QStringLiteral("This is a multi-part message in MIME format.") + kCrLf);
        riga(QStringLiteral("--") + boundary);
    }
    const bool ascii = soloAscii(m_messageRaw);
    if (m_encodeType == 0) {
        riga(QStringLiteral("Content-Type: ") + (m_asHtml ? QStringLiteral("text/html;") : QStringLiteral("text/plain;")));
        riga(QStringLiteral("\tcharset=\"utf-8\""));
        riga(QStringLiteral("Content-Transfer-Encoding: ") +
             (ascii ? QStringLiteral("7bit") : QStringLiteral("quoted-printable")));
        if (m_asHtml && !m_contentBase.isEmpty())
            riga(QStringLiteral("Content-Base: \"") + m_contentBase + QLatin1Char('"'));
    }
    riga(QString());
    if (m_encodeType == 0 && !ascii)
        out(quotedPrintable(m_messageRaw) + "\r\n");
    else
        riga(m_message);
    if (!m_attachments.isEmpty())
        riga(QString());
    for (int i = 0; i < m_attachments.size(); ++i) {
        const QString nome = m_attachmentNames.value(i);
        Q_EMIT Status((m_embedded.value(i) ? QStringLiteral("Sending Embedded File, ")
                                           : QStringLiteral("Sending Attachment, ")) +
                      nome + QStringLiteral("..."));
        if (m_encodeType == 0) {
            const bool esteso = richiedeParametroEsteso(nome);
            riga(QStringLiteral("--") + boundary);
            riga(QStringLiteral("Content-Type: ") +
                 GetContentType(nome, QStringLiteral("application/octet-stream")) + QLatin1Char(';'));
            riga(esteso ? QStringLiteral("\tname*=") + parametroEsteso(nome)
                        : QStringLiteral("\tname=\"") + nome + QLatin1Char('"'));
            riga(QStringLiteral("Content-Transfer-Encoding: base64"));
            riga(QStringLiteral("Content-Disposition: attachment;"));
            riga(esteso ? QStringLiteral("\tfilename*=") + parametroEsteso(nome)
                        : QStringLiteral("\tfilename=\"") + nome + QLatin1Char('"'));
            if (m_embedded.value(i))
                riga(QStringLiteral("Content-ID: <") + nome + QLatin1Char('>'));
            riga(QString());
            SendFileEncoded(m_attachments[i], 0, out);
            if (m_abort)
                return;
            riga(QString());
        } else {
            riga(QStringLiteral("begin 600 ") + nome);
            SendFileEncoded(m_attachments[i], 1, out);
            if (m_abort)
                return;
            riga(QStringLiteral("end"));
        }
        if (dopoAllegato)
            dopoAllegato();
        if (m_abort)
            return;
    }
    if (multipart)
        riga(QStringLiteral("--") + boundary + QStringLiteral("--"));
}

QByteArray clsInternalMailer::ComponiMessaggio()
{
    EmbedHtmlFiles();
    QByteArray out;
    ScriviMessaggio([&out](const QByteArray& b) { out += b; }, {});
    return out;
}

qint64 clsInternalMailer::EstimateMessageSize() const
{
    qint64 s = m_from.size() + 93;
    if (m_useAuth) {
        s += 25 + m_from.size();
        if (!m_username.isEmpty())
            s += (4 * qint64(m_username.size())) / 3;
        if (!m_password.isEmpty())
            s += (4 * qint64(m_password.size())) / 3;
    }
    auto indirizzi = [](const QStringList& l, int per) {
        qint64 t = 0;
        for (int i = 0; i < l.size(); ++i)
            t += 15 + qint64(per) * l[i].size() + (i > 0 ? 6 : 0);
        return t;
    };
    auto nomi = [](const QStringList& l) {
        qint64 t = 0;
        for (const QString& n : l)
            t += n.size() + 11;
        return t;
    };
    s += indirizzi(m_to, 2) + nomi(m_toNames) + indirizzi(m_cc, 2) + nomi(m_ccNames) + indirizzi(m_bcc, 1);
    if (!m_fromDisplayName.isEmpty())
        s += m_fromDisplayName.size() + 3;
    s += m_from.size();
    if (!m_replyTo.isEmpty())
        s += m_replyTo.size() + 14;
    s += m_subject.size() + m_message.size();
    if (m_encodeType == 0) {
        s += 64;
        if (!m_contentBase.isEmpty() && m_asHtml)
            s += m_contentBase.size() + 18;
        if (m_receipt)
            s += 36 + m_fromDisplayName.size() + m_from.size();
    }
    if (!m_attachments.isEmpty()) {
        const qint64 S = m_totalSize, L = m_totalNameLength, N = m_attachments.size();
        if (m_encodeType == 0)
            s += (4 * S) / 3 + 2 * (S / 57) + 2 * L + 182 * N + 332;
        else
            s += (4 * S) / 3 + 3 * (S / 45) + L + 20 * N;
    }
    return s;
}

// ============================================================================
// Session
// ============================================================================

int clsInternalMailer::statoSocket() const
{
    switch (m_sock->state()) {
    case QAbstractSocket::UnconnectedState:
        return 0;
    case QAbstractSocket::ConnectedState:
        return 7;
    default:
        return 3;
    }
}

void clsInternalMailer::sveglia()
{
    if (m_svegliaLoop)
        m_svegliaLoop();
}

bool clsInternalMailer::flag(Attesa f) const
{
    switch (f) {
    case Attesa::Connesso:
        return m_connesso;
    case Attesa::Accettato:
        return m_accettato;
    case Attesa::DatiPronti:
        return m_datiPronti;
    case Attesa::LoginOfferto:
        return m_loginOfferto;
    case Attesa::Loggato:
        return m_loggato;
    case Attesa::Pop3Finito:
        return m_pop3Finito;
    case Attesa::Cifrato:
        return m_cifrato;
    }
    return false;
}

// Waits on the socket's signals in a local loop that lets no user input through;
// the time is elapsed time, so a wait across midnight lasts its full length.
bool clsInternalMailer::WaitForFlag(Attesa f, qint32 secondi, bool segnalaTimeout)
{
    if (secondi < 1)
        return false;
    const QDeadlineTimer scadenza(qint64(secondi) * 1000);
    ++m_attese;
    auto precedente = m_svegliaLoop;
    bool esito = false;
    for (;;) {
        sckMail_DataArrival();
        // A failure reported meanwhile wins over the flag: a reply after the awaited
        // one may have ended the session.
        if (m_abort)
            break;
        if (flag(f)) {
            esito = true;
            break;
        }
        if (scadenza.hasExpired()) {
            if (segnalaTimeout)
                ReportTimeout();
            break;
        }
        QEventLoop loop;
        QTimer t;
        t.setSingleShot(true);
        connect(&t, &QTimer::timeout, &loop, &QEventLoop::quit);
        m_svegliaLoop = [&loop] { loop.quit(); };
        t.start(int(qBound(qint64(1), scadenza.remainingTime(), qint64(1000))));
        if (m_sock->bytesAvailable() == 0)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_svegliaLoop = precedente;
    }
    m_svegliaLoop = precedente;
    --m_attese;
    if (m_chiudiDopo && !m_inGestore) {
        m_chiudiDopo = false;
        CloseSession();
    }
    return esito;
}

void clsInternalMailer::inviaTesto(const QByteArray& righe)
{
    if (statoSocket() != 7)
        throw RuntimeError(40006, QStringLiteral("Socket not Open"));
    m_sock->write(righe);
}

// Replies are read as lines; a reply of several lines ("250-...") is complete at
// its last line, and its code decides.
void clsInternalMailer::sckMail_DataArrival()
{
    if (statoSocket() != 7)
        return;
    m_buffer += m_sock->readAll();
    qsizetype inizio = 0;
    for (;;) {
        const qsizetype fine = m_buffer.indexOf("\r\n", inizio);
        if (fine < 0)
            break;
        const QString riga = QString::fromUtf8(m_buffer.mid(inizio, fine - inizio));
        inizio = fine + 2;
        m_righeRisposta << riga;
        if (m_inPop3 || riga.size() < 4 || riga[3] != QLatin1Char('-')) {
            const QStringList righe = m_righeRisposta;
            m_righeRisposta.clear();
            m_inGestore = true;
            m_scrittoDalGestore = false;
            gestisciRisposta(riga.left(3), righe);
            m_inGestore = false;
            // A reply that starts TLS empties the buffer: nothing read before the
            // handshake is taken as a reply after it.
            if (m_buffer.isEmpty()) {
                inizio = 0;
                break;
            }
            if (m_abort)
                break;
            // What was read before the handler's command left cannot answer it.
            if (m_scrittoDalGestore && inizio < m_buffer.size()) {
                const qsizetype f = m_buffer.indexOf("\r\n", inizio);
                rispostaInattesa(QString::fromUtf8(m_buffer.mid(inizio, f < 0 ? -1 : f - inizio)));
                break;
            }
        }
    }
    m_buffer.remove(0, inizio);
}

// Everything received so far is dropped: the lines before STARTTLS or STLS.
void clsInternalMailer::svuotaRisposte()
{
    m_buffer.clear();
    m_righeRisposta.clear();
    m_sock->readAll();
}

void clsInternalMailer::rispostaInattesa(const QString& testo)
{
    AddError((m_inPop3 ? QStringLiteral("Unexpected reply from the POP3 Host: ")
                       : QStringLiteral("Unexpected reply from the SMTP Host: ")) +
             testo);
    m_fase = Fase::Nessuna;
    ReportFailure();
}

// A user name or password leaves only inside an encrypted connection.
bool clsInternalMailer::inviaCredenziale(const QByteArray& riga)
{
    if (!m_sock->isEncrypted()) {
        m_fase = Fase::Nessuna;
        AddError(kNoTls);
        ReportFailure();
        return false;
    }
    scriviDalGestore(riga);
    return true;
}

void clsInternalMailer::scriviDalGestore(const QByteArray& riga)
{
    m_scrittoDalGestore = true;
    m_sock->write(riga);
}

void clsInternalMailer::gestisciPop3(const QString& c, const QString& testo)
{
    if (c == QLatin1String("-ER")) {
        AddError(m_fase == Fase::Pop3Stls ? kNoTls : testo);
        m_fase = Fase::Nessuna;
        m_pop3Finito = false;
        m_abort = true;
        ReportFailure();
        return;
    }
    if (c != QLatin1String("+OK")) {
        AddError(testo);
        m_fase = Fase::Nessuna;
        ReportFailure();
        return;
    }
    switch (m_fase) {
    case Fase::Pop3Saluto:
        if (m_implicitTls) {
            m_fase = Fase::Pop3User;
            inviaCredenziale(("USER " + m_username + "\r\n").toUtf8());
        } else {
            m_fase = Fase::Pop3Stls;
            scriviDalGestore("STLS\r\n");
        }
        break;
    case Fase::Pop3Stls:
        m_fase = Fase::Handshake;
        svuotaRisposte();
        m_sock->startClientEncryption();
        break;
    case Fase::Pop3User:
        m_fase = Fase::Pop3Pass;
        inviaCredenziale(("PASS " + m_password + "\r\n").toUtf8());
        break;
    case Fase::Pop3Pass:
        m_fase = Fase::Pop3Quit;
        scriviDalGestore("QUIT\r\n");
        break;
    case Fase::Pop3Quit:
        m_fase = Fase::Nessuna;
        m_pop3Finito = true;
        break;
    default:
        rispostaInattesa(testo);
        break;
    }
}

void clsInternalMailer::gestisciRisposta(const QString& codice, const QStringList& righe)
{
    const QString c = codice.toUpper();
    const QString testo = righe.join(kCrLf);
    if (m_inChiusura) {   // only the answer to QUIT matters now
        m_accettato = true;
        return;
    }
    if (m_inPop3) {
        gestisciPop3(c, testo);
        return;
    }
    const auto risposta = [&](std::initializer_list<const char*> attese) {
        for (const char* a : attese)
            if (c == QLatin1String(a))
                return true;
        return false;
    };
    // A refusal (and any line that is no reply) fails the send with the server's own text.
    if (c.isEmpty() || (c[0] != QLatin1Char('2') && c[0] != QLatin1Char('3'))) {
        AddError(testo);
        m_fase = Fase::Nessuna;
        ReportFailure();
        return;
    }
    if (risposta({"211", "214"}))
        return;
    switch (m_fase) {
    case Fase::Saluto:
    case Fase::StartTls:
        if (!risposta({"220"}))
            break;
        m_accettato = true;
        if (m_fase == Fase::StartTls) {
            m_fase = Fase::Handshake;
            svuotaRisposte();
        } else {
            m_fase = Fase::Nessuna;
        }
        return;
    case Fase::Hello:
        if (!risposta({"250"}))
            break;
        m_fase = Fase::Nessuna;
        m_accettato = true;
        for (const QString& r : righe) {
            const QString u = r.mid(4).trimmed().toUpper();
            if (u.contains(QLatin1String("AUTH")) && u.contains(QLatin1String("LOGIN")))
                m_loginOfferto = true;
            if (u == QLatin1String("STARTTLS"))
                m_starttlsOfferto = true;
            if (u == QLatin1String("DSN"))
                m_dsnOfferto = true;
        }
        return;
    case Fase::AuthLogin:
    case Fase::AuthUtente: {
        if (!risposta({"334"}))
            break;
        // "Username:" or "User Name": the words count, not the blanks between them.
        const QString sfida = DecodeBase64String(righe.last().mid(4).trimmed()).remove(QLatin1Char(' '));
        const bool utente = m_fase == Fase::AuthLogin;
        if (sfida.contains(utente ? QLatin1String("username") : QLatin1String("password"), Qt::CaseInsensitive)) {
            m_fase = utente ? Fase::AuthUtente : Fase::AuthPassword;
            inviaCredenziale(Base64EncodeString(utente ? m_username : m_password).toLatin1());
        } else {
            // The exchange is cancelled; the server's refusal ends the send.
            m_fase = Fase::AuthAnnullata;
            scriviDalGestore("*\r\n");
        }
        return;
    }
    default: {
        // The steps whose reply only raises a flag.
        const struct {
            Fase fase;
            std::initializer_list<const char*> codici;
            bool* flag;
        } semplici[] = {{Fase::AuthPassword, {"235"}, &m_loggato},
                        {Fase::MailFrom, {"250"}, &m_accettato},
                        {Fase::RcptTo, {"250", "251"}, &m_accettato},
                        {Fase::Data, {"354"}, &m_datiPronti},
                        {Fase::FineDati, {"250"}, &m_accettato}};
        for (const auto& p : semplici)
            if (p.fase == m_fase && risposta(p.codici)) {
                m_fase = Fase::Nessuna;
                *p.flag = true;
                return;
            }
        break;
    }
    }
    rispostaInattesa(testo);
}

void clsInternalMailer::sckMail_SendProgress(qint64 byteInviati)
{
    m_byteInviati += byteInviati;
    qint32 perc = 0;
    if (m_stimata > 0)
        perc = qint32(std::nearbyint(float(m_byteInviati) / float(m_stimata) * 100.0f));
    perc = qMin(perc, 100);
    if (perc != m_ultimaPercentuale) {
        m_ultimaPercentuale = perc;
        // The QUIT of a closing or failed session is no progress of the message.
        if (statoSocket() == 7 && !m_inChiusura && !m_fallimentoSegnalato)
            Q_EMIT Progress(perc);
    }
}

void clsInternalMailer::ReportFailure()
{
    QString spiegazione;
    for (const QString& e : std::as_const(m_errors))
        spiegazione += e + kCrLf;
    m_fallimentoSegnalato = true;
    m_abort = true;
    m_errors.clear();
    Q_EMIT SendFailed(spiegazione);
    if (statoSocket() != 0) {
        if (m_inGestore)
            m_chiudiDopo = true;
        else
            CloseSession();
    }
}

void clsInternalMailer::ReportTimeout()
{
    AddError(kTimeout);
    ReportFailure();
}

void clsInternalMailer::chiudiSocket()
{
    m_sock->abort();
    m_buffer.clear();
    m_righeRisposta.clear();
    m_fase = Fase::Nessuna;
    m_connesso = false;
    m_cifrato = false;
}

bool clsInternalMailer::collega(const QString& host, quint16 porta, bool tls)
{
    m_remoteHost = host;
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    if (!autoritaAggiuntive().isEmpty()) {
        QList<QSslCertificate> ca = conf.caCertificates();
        ca += autoritaAggiuntive();
        conf.setCaCertificates(ca);
    }
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_sock->setSslConfiguration(conf);
    m_sock->setPeerVerifyName(host);
    for (int tentativo = 0; tentativo < m_connectRetry; ++tentativo) {
        if (statoSocket() == 7) {
            m_connesso = true;
            break;
        }
        m_connesso = false;
        if (statoSocket() == 0) {
            if (tls)
                m_sock->connectToHostEncrypted(host, porta);
            else
                m_sock->connectToHost(host, porta);
        }
        if (WaitForFlag(tls ? Attesa::Cifrato : Attesa::Connesso, m_connectTimeout, false))
            break;
        if (m_abort)
            return false;
        if (m_sock->state() != QAbstractSocket::ConnectingState && m_sock->state() != QAbstractSocket::HostLookupState)
            chiudiSocket();
    }
    return m_connesso && (!tls || m_cifrato);
}

bool clsInternalMailer::avviaTls()
{
    Q_EMIT Status(QStringLiteral("Starting TLS..."));
    m_accettato = false;
    m_fase = Fase::StartTls;
    inviaTesto("STARTTLS\r\n");
    if (!WaitForFlag(Attesa::Accettato, m_connectTimeout, true) || m_abort)
        return false;
    svuotaRisposte();
    m_sock->startClientEncryption();
    if (!WaitForFlag(Attesa::Cifrato, m_connectTimeout, false)) {
        if (!m_fallimentoSegnalato) {
            AddError(QStringLiteral("TLS negotiation with the SMTP Host failed"));
            ReportFailure();
        }
        return false;
    }
    m_fase = Fase::Nessuna;
    return !m_abort;
}

bool clsInternalMailer::OpenSession()
{
    try {
        if (statoSocket() == 7)
            return true;
        if (statoSocket() != 0)
            chiudiSocket();
        if (m_smtpHost.isEmpty())
            m_smtpHost = MXQuery(QString());
        if (m_smtpHost.isEmpty()) {
            AddError(kErrSmtpHost);
            return false;
        }
        if (m_usePopAuth) {
            Q_EMIT Status(QStringLiteral("Connecting to POP3 Server (") + m_pop3Host + QStringLiteral(")..."));
            m_abort = false;
            m_connesso = false;
            m_pop3Finito = false;
            m_fase = Fase::Nessuna;
            if (m_pop3Host.isEmpty()) {
                AddError(kErrPopHost);
                ReportFailure();
                return false;
            }
            // USER and PASS only inside TLS: implicit TLS on port 995, else STLS on port 110.
            m_inPop3 = true;
            m_fase = Fase::Pop3Saluto;
            if (!collega(m_pop3Host, portePop3[m_implicitTls ? 1 : 0], m_implicitTls)) {
                m_inPop3 = false;
                if (!m_abort)
                    ReportTimeout();
                return false;
            }
            if (!m_implicitTls) {
                // The greeting asks for STLS; its "+OK" starts the encryption.
                if (!WaitForFlag(Attesa::Cifrato, m_connectTimeout, false)) {
                    m_inPop3 = false;
                    if (!m_abort) {
                        AddError(kNoTls);
                        ReportFailure();
                    }
                    return false;
                }
                if (m_abort) {
                    m_inPop3 = false;
                    return false;
                }
                m_fase = Fase::Pop3User;
                inviaCredenziale(("USER " + m_username + "\r\n").toUtf8());
            }
            WaitForFlag(Attesa::Pop3Finito, m_connectTimeout, false);
            m_inPop3 = false;
            m_fase = Fase::Nessuna;
            chiudiSocket();
            if (m_abort)
                return false;
            Q_EMIT Status(QStringLiteral("POP3 Authentication Successful..."));
        }
        m_accettato = m_datiPronti = m_loginOfferto = m_loggato = false;
        m_starttlsOfferto = m_dsnOfferto = false;
        m_abort = false;
        m_connesso = false;
        if (statoSocket() != 0)
            chiudiSocket();
        m_fase = Fase::Saluto;
        Q_EMIT Status(QStringLiteral("Connecting to SMTP Server (") + m_smtpHost + QStringLiteral(")..."));
        collega(m_smtpHost, quint16(m_smtpPort), m_implicitTls);
        if (m_abort)
            return false;
        WaitForFlag(Attesa::Accettato, m_connectTimeout, false);
        if (m_abort)
            return false;
        if (statoSocket() != 7 || !m_connesso || !m_accettato) {
            ReportTimeout();
            return false;
        }
        const qsizetype chiocciola = m_from.indexOf(QLatin1Char('@'));
        const QString dominio = chiocciola >= 0 ? m_from.mid(chiocciola + 1) : m_from;
        const bool ehlo = m_useAuth || m_requestDsn || m_requireTls;
        Q_EMIT Status(QStringLiteral("Initializing Communications..."));
        m_accettato = false;
        m_fase = Fase::Hello;
        inviaTesto(((ehlo ? "EHLO " : "HELO ") + dominio + "\r\n").toUtf8());
        if (!WaitForFlag(Attesa::Accettato, m_connectTimeout, true))
            return false;
        // The password never crosses the network in clear.
        if ((m_useAuth || m_requireTls) && !m_cifrato) {
            if (!m_starttlsOfferto) {
                AddError((m_useAuth ? kNoTls : QStringLiteral("An encrypted connection was asked")) +
                         QStringLiteral(" (STARTTLS not offered by the SMTP Host)"));
                ReportFailure();
                return false;
            }
            if (!avviaTls())
                return false;
            m_accettato = m_loginOfferto = m_dsnOfferto = false;
            m_fase = Fase::Hello;
            inviaTesto(("EHLO " + dominio + "\r\n").toUtf8());
            if (!WaitForFlag(Attesa::Accettato, m_connectTimeout, true))
                return false;
        }
        if (m_useAuth) {
            WaitForFlag(Attesa::LoginOfferto, 5, false);
            if (m_abort)
                return false;
            if (m_loginOfferto) {
                Q_EMIT Status(QStringLiteral("Sending Login Authentication..."));
                m_fase = Fase::AuthLogin;
                inviaTesto("AUTH LOGIN\r\n");
                if (!WaitForFlag(Attesa::Loggato, qMax(5, m_connectTimeout), false)) {
                    Q_EMIT Status(QStringLiteral("Host Login Failed!"));
                    if (!m_fallimentoSegnalato) {
                        AddError(QStringLiteral("Host Login Failed!"));
                        ReportFailure();
                    }
                    m_abort = true;
                    return false;
                }
                Q_EMIT Status(QStringLiteral("Host Login OK!"));
                if (m_abort)
                    return false;
            } else {
                Q_EMIT Status(QStringLiteral("Login Not Supported by Host, Continuing..."));
            }
        }
        return true;
    } catch (const std::exception& e) {
        const auto* re = dynamic_cast<const RuntimeError*>(&e);
        Q_EMIT Status(QStringLiteral("Connect error: ") +
                      (re ? re->Description() : QString::fromLocal8Bit(e.what())));
        return false;
    }
}

void clsInternalMailer::CloseSession()
{
    if (statoSocket() != 0)
        Q_EMIT Status(QStringLiteral("Closing Connection..."));
    if (statoSocket() == 7) {
        m_accettato = false;
        m_sock->write("QUIT\r\n");
        const bool abortPrima = m_abort;
        m_abort = false;   // the polite QUIT is waited for also after a failure
        m_inChiusura = true;
        WaitForFlag(Attesa::Accettato, 2, false);
        m_inChiusura = false;
        m_abort = abortPrima;
    }
    m_chiudiDopo = false;
    chiudiSocket();
}

bool clsInternalMailer::Connect()
{
    m_persistentConnection = true;
    m_fallimentoSegnalato = false;
    return OpenSession();
}

void clsInternalMailer::Disconnect()
{
    m_persistentConnection = false;
    CloseSession();
}

// Every end of Send other than SendSuccesful raises SendFailed.
void clsInternalMailer::Send()
{
    m_fallimentoSegnalato = false;
    m_successo = false;
    try {
        invioInterno();
    } catch (const std::exception& e) {
        const auto* re = dynamic_cast<const RuntimeError*>(&e);
        AddError(re ? re->Description() : QString::fromLocal8Bit(e.what()));
        ReportFailure();
    }
    if (!m_successo && !m_fallimentoSegnalato) {
        if (m_errors.isEmpty())
            AddError(kTimeout);
        ReportFailure();
    }
    if (m_chiudiDopo) {
        m_chiudiDopo = false;
        CloseSession();
    }
}

void clsInternalMailer::invioInterno()
{
    if (m_from.isEmpty())
        AddError(kErrFrom);
    if (m_asHtml && m_encodeType == 1)
        AddError(QStringLiteral("Sending HTML requires MIME encoding"));
    if (m_to.isEmpty() && m_cc.isEmpty() && m_bcc.isEmpty())
        AddError(QStringLiteral("No Recipient E-mail Address Specified"));
    if (qint64(m_to.size()) + m_cc.size() + m_bcc.size() > m_maxRecipients)
        AddError(QStringLiteral("Too many recipients"));
    if (!m_to.isEmpty())
        m_toNames.resize(m_to.size());
    if (!m_cc.isEmpty())
        m_ccNames.resize(m_cc.size());
    if (!m_errors.isEmpty()) {
        ReportFailure();
        return;
    }
    EmbedHtmlFiles();
    m_stimata = EstimateMessageSize();
    m_abort = false;
    if (statoSocket() != 7 && !OpenSession())
        return;
    m_byteInviati = 0;
    Q_EMIT Status(QStringLiteral("Sending Sender Information..."));
    m_accettato = false;
    m_fase = Fase::MailFrom;
    inviaTesto(("MAIL FROM: <" + m_from + ">\r\n").toUtf8());
    if (!WaitForFlag(Attesa::Accettato, m_messageTimeout, true) || m_abort)
        return;
    Q_EMIT Status(QStringLiteral("Sending Recipient Information..."));
    const QByteArray notifica = m_requestDsn && m_dsnOfferto ? QByteArray(" NOTIFY=SUCCESS,FAILURE,DELAY") : QByteArray();
    for (const QStringList* lista : {&m_to, &m_cc, &m_bcc}) {
        for (const QString& a : *lista) {
            m_accettato = false;
            m_fase = Fase::RcptTo;
            inviaTesto("RCPT TO: <" + a.trimmed().toUtf8() + ">" + notifica + "\r\n");
            if (!WaitForFlag(Attesa::Accettato, m_messageTimeout, true) || m_abort)
                return;
        }
    }
    Q_EMIT Status(QStringLiteral("Sending Message..."));
    m_datiPronti = false;
    m_fase = Fase::Data;
    inviaTesto("DATA\r\n");
    if (!WaitForFlag(Attesa::DatiPronti, m_messageTimeout, true) || m_abort)
        return;
    // The pieces go to the socket in blocks: one system call for every 11,400 bytes
    // of a file cost as much as the copying itself.
    QByteArray blocco;
    const auto consegna = [&] {
        if (blocco.isEmpty())
            return;
        inviaTesto(blocco);
        blocco.clear();
        // What the system takes at once leaves now, not at the next event loop.
        m_sock->flush();
    };
    ScriviMessaggio(
        [&](const QByteArray& b) {
            if (blocco.isEmpty() && b.size() >= kBloccoInvio) {
                // A block of a file goes as it is.
                inviaTesto(b);
                m_sock->flush();
            } else {
                // Short pieces grow a block in place: the socket keeps the last one
                // until it is sent.
                if (blocco.isEmpty())
                    blocco.reserve(kBloccoInvio + kChunk * 2);
                blocco += b;
                if (blocco.size() < kBloccoInvio)
                    return;
                consegna();
            }
            if (m_sock->bytesToWrite() + m_sock->encryptedBytesToWrite() > kFinestraInvio)
                attendiSvuotamento(kFinestraInvio);
        },
        // After a file the next part follows as the socket drains below 4,096 bytes.
        [&] {
            consegna();
            attendiSvuotamento(kSogliaBuffer);
        });
    if (!m_abort)
        consegna();
    if (m_abort)
        return;
    m_accettato = false;
    m_fase = Fase::FineDati;
    inviaTesto(".\r\n");
    if (!WaitForFlag(Attesa::Accettato, m_messageTimeout, true) || m_abort)
        return;
    Q_EMIT Progress(100);
    Q_EMIT Status(QStringLiteral("Transmission Complete..."));
    if (!m_persistentConnection)
        CloseSession();
    m_successo = true;
    Q_EMIT SendSuccesful();
}

// Lets the socket drain down to soglia bytes; every progress starts a new deadline
// of MessageTimeout seconds.
bool clsInternalMailer::attendiSvuotamento(qint64 soglia)
{
    auto pendenti = [this] { return m_sock->bytesToWrite() + m_sock->encryptedBytesToWrite(); };
    QDeadlineTimer scadenza(qint64(m_messageTimeout) * 1000);
    qint64 ultimo = pendenti();
    ++m_attese;
    auto precedente = m_svegliaLoop;
    while (pendenti() > soglia && !m_abort) {
        if (statoSocket() != 7)
            throw RuntimeError(40006, QStringLiteral("Socket not Open"));
        if (scadenza.hasExpired()) {
            m_svegliaLoop = precedente;
            --m_attese;
            ReportTimeout();
            return false;
        }
        QEventLoop loop;
        QTimer t;
        t.setSingleShot(true);
        connect(&t, &QTimer::timeout, &loop, &QEventLoop::quit);
        m_svegliaLoop = [&loop] { loop.quit(); };
        t.start(int(qBound(qint64(1), scadenza.remainingTime(), qint64(1000))));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (m_sock->bytesAvailable() > 0)
            sckMail_DataArrival();
        if (pendenti() != ultimo) {
            ultimo = pendenti();
            scadenza = QDeadlineTimer(qint64(m_messageTimeout) * 1000);
        }
    }
    m_svegliaLoop = precedente;
    --m_attese;
    return !m_abort;
}

} // namespace ravo::client
