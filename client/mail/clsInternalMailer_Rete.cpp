// The mailer's checks of addresses and host names, and its look-ups on the network:
// the host's address, a ping, the MX record of a domain.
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
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ravo::client {

using namespace mailer;

bool clsInternalMailer::IsIPAddress(const QString& t) {
    const QStringList p = t.split(QLatin1Char('.'));
    if (p.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,3}$"));
        if (!cifre.match(p[i]).hasMatch()) return false;
        const int n = p[i].toInt();
        if (n > (i == 0 ? 239 : 255)) return false;
    }
    return true;
}

// The domain by its syntax: labels of letters, digits and hyphens (none at either
// end), the last one of 2 to 63 letters or an "xn--" label.
bool clsInternalMailer::IsValidDomain(const QString& t) {
    const QString d = t.trimmed();
    if (d.isEmpty()) return false;
    if (IsIPAddress(d)) return true;
    const QStringList parti = d.split(QLatin1Char('.'));
    if (parti.size() < 2) return false;
    static const QRegularExpression etichetta(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    for (const QString& p : parti)
        if (!etichetta.match(p).hasMatch()) return false;
    static const QRegularExpression ultima(QStringLiteral("^(?:[A-Za-z]{2,63}|[Xx][Nn]--[A-Za-z0-9-]{1,59})$"));
    return ultima.match(parti.last()).hasMatch();
}

bool clsInternalMailer::IsValidEmailAddress(const QString& AddressString) const {
    const QStringList p = AddressString.split(QLatin1Char('@'));
    if (p.size() != 2) return false;
    // The local part goes inside "<...>" of the commands: it must be there and hold
    // nothing that ends the address or the line.
    static const QRegularExpression locale(QStringLiteral("^[^\\s<>()\\[\\],;:\"\\\\]+$"));
    if (!locale.match(p[0]).hasMatch()) return false;
    return IsValidDomain(p[1]);
}

QString clsInternalMailer::GetContentType(const QString& strFile, const QString& strDefault) const {
    const int punto = strFile.lastIndexOf(QLatin1Char('.'));
    if (punto < 0) return strDefault;
    static const QMimeDatabase db;
    const QMimeType t = db.mimeTypeForFile(strFile, QMimeDatabase::MatchExtension);
    if (!t.isValid() || t.isDefault()) return strDefault;
    return t.name();
}

QString clsInternalMailer::GetIPAddress(QString& sHostName) const {
    if (sHostName.isEmpty()) sHostName = GetIPHost();
    sHostName = sHostName.trimmed();
    if (sHostName.isEmpty()) return QString();
    QHostAddress a;
    if (a.setAddress(sHostName) && a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
    const QHostInfo info = QHostInfo::fromName(sHostName);
    for (const QHostAddress& x : info.addresses())
        if (x.protocol() == QAbstractSocket::IPv4Protocol) return x.toString();
    return QString();
}

QString clsInternalMailer::GetIPHost() const {
    return QHostInfo::localHostName();
}

// One ICMP echo over an unprivileged socket, when the system allows one.
bool clsInternalMailer::Ping(QString& Address, QString& RoundTripTime, QString& DataSize, bool& DataMatch) {
    QString destinazione = Address;
    if (!IsIPAddress(destinazione)) {
        QString nome = Address;
        destinazione = GetIPAddress(nome);
    }
    if (destinazione.isEmpty()) return false;
    const int s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (s < 0) return false;
    QByteArray dati(32, '\0');
    for (char& c : dati) c = char(QRandomGenerator::global()->bounded(1, 256));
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
    if (::sendto(s, pacchetto.constData(), size_t(pacchetto.size()), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa) >
        0) {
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

QString clsInternalMailer::MXQuery(const QString& IPDomain) {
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

} // namespace ravo::client
