// What the mailer's files share: the pending-error texts, the settings store the
// mailer reads at creation, the transfer's block sizes and the small text helpers
// of the headers. Internal to client/mail.
#pragma once
#include <QList>
#include <QSettings>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <memory>

namespace ravo::client::mailer {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kTimeout = QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request");
inline const QString kErrRecipient = QStringLiteral("Missing or Invalid Recipient E-mail Address");
inline const QString kErrCc = QStringLiteral("Invalid Cc: Recipient E-mail Address");
inline const QString kErrBcc = QStringLiteral("Invalid Bcc: Recipient E-mail Address");
inline const QString kErrFrom = QStringLiteral("Missing or Invalid Sender E-mail Address");
inline const QString kErrSmtpHost = QStringLiteral("Invalid or Missing SMTP Host Name");
inline const QString kErrPopHost = QStringLiteral("Invalid or Missing POP3 Host Name");
inline const QString kErrPort = QStringLiteral("Invalid Remote Port");
inline const QString kErrFile = QStringLiteral("The file you tried to attach does not exist");
inline const QString kNoTls = QStringLiteral("Authentication requires an encrypted connection");
inline const QString kAlfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
inline const char* const kGiorni[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline const char* const kMesi[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr int kChunk = 11400;
inline constexpr qint64 kSogliaBuffer = 4096;
// Inside a file the chunks go on while the socket holds less than this: waiting for
// it to drain after every chunk of 11,400 bytes made the sender stop and start
// again 1,800 times for a 20 MB attachment. Memory stays bounded all the same.
inline constexpr qint64 kFinestraInvio = qint64(1) << 20;
inline constexpr qsizetype kBloccoInvio = qsizetype(1) << 18;

inline QString& fileImpostazioni() {
    static QString f;
    return f;
}

inline QList<QSslCertificate>& autoritaAggiuntive() {
    static QList<QSslCertificate> l;
    return l;
}

inline quint16 portePop3[2] = {110, 995};

inline std::unique_ptr<QSettings> impostazioni() {
    std::unique_ptr<QSettings> s;
    if (!fileImpostazioni().isEmpty())
        s = std::make_unique<QSettings>(fileImpostazioni(), QSettings::IniFormat);
    else
        s = std::make_unique<QSettings>(QStringLiteral("Corvalte"), QStringLiteral("Corvalte"));
    s->beginGroup(QStringLiteral("Settings"));
    return s;
}

// A setting read at creation: a whole number, or the default when it reads as none.
inline qint32 numero(const QString& v, qint32 def) {
    bool ok = false;
    const qint32 n = v.trimmed().toInt(&ok);
    return ok ? n : def;
}

inline bool booleano(const QString& v, bool def) {
    const QString t = v.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d != 0 : def;
}

// CR and LF never enter a header: each would start a header line of its own.
inline QString senzaAcapo(QString t) {
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

inline bool soloAscii(const QString& t) {
    for (QChar c : t)
        if (c.unicode() > 126) return false;
    return true;
}

// Quoted-printable of a CR LF text (RFC 2045): lines of at most 76 characters with
// soft breaks; a leading "." is written "=2E" so that no line needs dot-stuffing.
inline QByteArray quotedPrintable(const QString& testo) {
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
                if (pezzo == ".") pezzo = "=2E";
            }
            riga += pezzo;
        }
        out += riga;
        if (r < righe.size() - 1) out += "\r\n";
    }
    return out;
}

// RFC 2231: name*=utf-8''percent-encoded.
inline QString parametroEsteso(const QString& nome) {
    QString out = QStringLiteral("utf-8''");
    const QByteArray b = nome.toUtf8();
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : b) {
        const quint8 c = quint8(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
            c == '_')
            out += QLatin1Char(char(c));
        else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 15]);
        }
    }
    return out;
}

inline bool richiedeParametroEsteso(const QString& nome) {
    return !soloAscii(nome) || nome.contains(QLatin1Char('"')) || nome.contains(QLatin1Char('\\'));
}

} // namespace ravo::client::mailer
