// The mail exchanger of a domain by one DNS query of type MX over UDP, built and
// read here (no resolver library), sent to the first name server of
// /etc/resolv.conf. The reverse look-up of an address for the Message-ID.
//
// Tests: RAVO_RESOLV_CONF names another resolver file and RAVO_DNS_PORT another
// port than 53; ResetDNSInfo forgets what discovery found.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ravo::client::modInternalMailerMXQuery {

// The exchanger of lowest preference for the domain (or for the nearest parent
// with answers), or "". An empty domain stands for the workstation's domain.
// Raises RuntimeError 20000 (source "MXQuery") with "No DNS entries found, MX
// Query cannot contine.", "No Valid Domain Specified", "Problem sending MX query",
// "Problem receiving MX query", or a reply that cannot be read.
QString QueryMX(const QString& domain);
// The official name of a dotted IPv4 address, or "".
QString GetHostNameFromIP(const QString& ip);
// Fills the name servers, the default domain and the top domain (once per run).
void GetDNSInfo();
void ResetDNSInfo();
QStringList NameServers();
QString DefaultDomain();
QString TopDomain();

QByteArray EncodeDNSName(const QString& domain);
// The name at pos (moved past it); follows at most 64 compression pointers and
// never reads outside the reply, else raises RuntimeError 20000.
QString ReadDNSName(const QByteArray& reply, int& pos);
QString ParseMXReply(const QByteArray& reply, int pos, int answers);
// The query datagram for the domain with the identifier.
QByteArray BuildQuery(const QString& domain, quint16 id);

} // namespace ravo::client::modInternalMailerMXQuery
