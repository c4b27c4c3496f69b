/*
 * Finds the mail exchanger of a domain with a DNS query built and parsed by hand. QueryMX takes
 * the name server from the discovered state, running GetDNSInfo when the server list is empty,
 * sends the datagram of BuildQuery and passes a matching reply to ParseMXReply. A reply without
 * answers makes it retry one label higher, as far as the top domain. The discovered values live in
 * one process-wide state, which ResetDNSInfo empties so that the next query reads the resolver
 * file again. Replies are read through bounds-checked helpers that raise RuntimeError instead of
 * running past the end.
 */
#include "mail/modInternalMailerMXQuery.h"
#include "runtime/RuntimeError.h"
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QUdpSocket>

namespace ravo::client::modInternalMailerMXQuery {

namespace {

// dominio is what the resolver file or the reverse look-up gave, dominioPredefinito replaces an
// empty argument of QueryMX, and dominioAlto limits the walk to parent domains.
struct Stato {
    QStringList server;
    QString dominio;
    QString dominioPredefinito;
    QString dominioAlto;
};

Stato& stato()
{
    static Stato s;
    return s;
}

[[noreturn]] void errore(const QString& testo)
{
    throw RuntimeError(20000, testo, QStringLiteral("MXQuery"));
}

// A value that is not a number, or lies outside 1 to 65535, falls back to 53.
quint16 portaDns()
{
    bool ok = false;
    const int p = qEnvironmentVariableIntValue("RAVO_DNS_PORT", &ok);
    return ok && p > 0 && p < 65536 ? quint16(p) : quint16(53);
}

QString fileResolver()
{
    const QString f = qEnvironmentVariable("RAVO_RESOLV_CONF");
    return f.isEmpty() ? QStringLiteral("/etc/resolv.conf") : f;
}

// Reads two bytes, high byte first, as DNS sends them: 0x01 0x2C gives 300. Both bytes must lie
// inside the reply.
quint16 leggi16(const QByteArray& r, int pos)
{
    if (pos < 0 || pos + 2 > r.size())
        errore(QStringLiteral("Problem receiving MX query"));
    return quint16((quint8(r[pos]) << 8) | quint8(r[pos + 1]));
}

// Leaves pos just after the name as it is stored at the starting place. The pointer count is
// shared by the whole recursion, so pointers that form a loop end in an error instead of endless
// calls.
QString leggiNome(const QByteArray& r, int& pos, int& puntatori)
{
    QString nome;
    for (;;) {
        if (pos < 0 || pos >= r.size())
            errore(QStringLiteral("Problem receiving MX query"));
        const quint8 b = quint8(r[pos]);
        if (b == 0) {
            ++pos;
            return nome;
        }
        if (b >= 192) {
            if (++puntatori > 64)
                errore(QStringLiteral("Problem receiving MX query"));
            // The low 14 bits are an offset from the start of the reply: C0 0C points to byte 12.
            // A pointer ends the name, so pos moves two bytes on while the copy in dest follows
            // the target.
            int dest = int(leggi16(r, pos) & 0x3FFF);
            pos += 2;
            nome += leggiNome(r, dest, puntatori);
            return nome;
        }
        if (b >= 64)   // the reserved label kinds: nothing a server writes in a name
            errore(QStringLiteral("Problem receiving MX query"));
        if (pos + 1 + b > r.size())
            errore(QStringLiteral("Problem receiving MX query"));
        nome += QString::fromLatin1(r.mid(pos + 1, b));
        pos += 1 + b;
        // The dot is added only when something follows, be it a label or a pointer, so the name
        // has no trailing dot.
        if (pos < r.size() && quint8(r[pos]) != 0)
            nome += QLatin1Char('.');
    }
}

} // namespace

void ResetDNSInfo()
{
    stato() = Stato();
}

QStringList NameServers()
{
    return stato().server;
}
QString DefaultDomain()
{
    return stato().dominioPredefinito;
}
QString TopDomain()
{
    return stato().dominioAlto;
}

void GetDNSInfo()
{
    Stato& s = stato();
    QStringList server;
    QString dominio, primoSearch;
    QFile f(fileResolver());
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!f.atEnd()) {
            const QString riga = QString::fromUtf8(f.readLine()).trimmed();
            if (riga.startsWith(QLatin1Char('#')) || riga.startsWith(QLatin1Char(';')))
                continue;
            const QStringList p = riga.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (p.size() < 2)
                continue;
            if (p[0] == QLatin1String("nameserver"))
                server << p[1];
            else if (p[0] == QLatin1String("domain"))
                dominio = p[1];
            else if (p[0] == QLatin1String("search") && primoSearch.isEmpty())
                primoSearch = p[1];
        }
    }
    // An explicit domain line wins over search, wherever the two stand in the file; of several
    // domain lines the last one counts.
    if (dominio.isEmpty())
        dominio = primoSearch;
    if (dominio.endsWith(QLatin1Char('.')))
        dominio.chop(1);
    s.server = server;
    s.dominio = dominio;
    s.dominioPredefinito = dominio;
    // With no domain in the file, the name of the first server supplies it: dns.example.it gives
    // the default domain example.it, and the top domain below is example.it too.
    if (dominio.isEmpty() && !server.isEmpty()) {
        const QString nome = GetHostNameFromIP(server.first());
        s.dominio = nome;
        const int punto = nome.indexOf(QLatin1Char('.'));
        if (punto >= 0)
            s.dominioPredefinito = nome.mid(punto + 1);
    }
    // The last two labels: ufficio.example.it gives example.it. A name without a dot is kept
    // whole, and an empty one stays empty.
    const QStringList parti = s.dominio.split(QLatin1Char('.'));
    s.dominioAlto = parti.size() >= 2 ? parti[parti.size() - 2] + QLatin1Char('.') + parti.last() : s.dominio;
}

// Each label is preceded by its length, at most 63: example.it becomes 7 "example" 2 "it". The
// closing zero byte is added by BuildQuery.
QByteArray EncodeDNSName(const QString& domain)
{
    QByteArray out;
    const QStringList etichette = domain.split(QLatin1Char('.'));
    for (const QString& e : etichette) {
        const QByteArray b = e.toLatin1();
        if (b.size() > 63)
            errore(QStringLiteral("No Valid Domain Specified"));
        out.append(char(b.size()));
        out.append(b);
    }
    return out;
}

// The header holds the identifier, the recursion-desired flag, one question and three zero counts.
// After the name come type 15 (MX) and class 1 (Internet), each in two bytes.
QByteArray BuildQuery(const QString& domain, quint16 id)
{
    QByteArray q;
    q.append(char(id >> 8)).append(char(id & 0xFF));
    q.append(char(1)).append(char(0));
    q.append(char(0)).append(char(1));
    q.append(QByteArray(6, '\0'));
    q.append(EncodeDNSName(domain));
    q.append(char(0));
    q.append(char(0)).append(char(15));
    q.append(char(0)).append(char(1));
    return q;
}

QString ReadDNSName(const QByteArray& reply, int& pos)
{
    int puntatori = 0;
    return leggiNome(reply, pos, puntatori);
}

// pos must stand on the question, which is skipped first: its name, then four bytes of type and
// class. Among equal preferences the first record stays.
QString ParseMXReply(const QByteArray& reply, int pos, int answers)
{
    ReadDNSName(reply, pos);
    pos += 4;
    QString migliore;
    int preferenza = 0;
    bool trovato = false;
    for (int i = 0; i < answers; ++i) {
        // The owner name: a pointer as servers write it, or a name in full.
        if (pos < reply.size() && quint8(reply[pos]) >= 192)
            pos += 2;
        else
            ReadDNSName(reply, pos);
        const quint16 tipo = leggi16(reply, pos);
        // The list ends at the first record whose type does not match; what was found up to there
        // is returned.
        if ((tipo & 0xFF) != 15)
            break;
        // Skips type, class, time to live and data length, ten bytes in all, to reach the
        // preference.
        pos += 2 + 2 + 4 + 2;
        const int pref = leggi16(reply, pos);
        pos += 2;
        const QString nome = ReadDNSName(reply, pos).trimmed();
        if (nome.isEmpty())
            continue;
        if (!trovato || pref < preferenza) {
            migliore = nome;
            preferenza = pref;
            trovato = true;
        }
    }
    return migliore;
}

QString QueryMX(const QString& domain)
{
    Stato& s = stato();
    if (s.server.isEmpty())
        GetDNSInfo();
    if (s.server.isEmpty())
        errore(QStringLiteral("No DNS entries found, MX Query cannot contine."));
    QString interrogato = domain.isEmpty() ? s.dominioPredefinito : domain;
    for (;;) {
        // Also applies to each parent reached by the walk; a four-character name such as a.it
        // raises the error.
        if (interrogato.size() < 5)
            errore(QStringLiteral("No Valid Domain Specified"));
        // The entry may be a host name instead of an address; then the system resolver looks it
        // up.
        QHostAddress server(s.server.first());
        if (server.isNull()) {
            const QHostInfo info = QHostInfo::fromName(s.server.first());
            if (info.addresses().isEmpty())
                return QString();
            server = info.addresses().first();
        }
        QUdpSocket sock;
        // The socket must be of the server's address family; port 0 lets the system choose a free
        // one.
        if (!sock.bind(server.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6
                                                                          : QHostAddress::AnyIPv4, 0))
            return QString();
        const quint16 id = quint16(QRandomGenerator::global()->bounded(1, 65536));
        const QByteArray query = BuildQuery(interrogato, id);
        const quint16 porta = portaDns();
        if (sock.writeDatagram(query, server, porta) <= 0)
            errore(QStringLiteral("Problem sending MX query"));
        QByteArray risposta;
        // One deadline of five seconds covers the whole wait, so discarded datagrams do not extend
        // it. Each parent domain queried gets a new one.
        const QDeadlineTimer scadenza(5000);
        while (risposta.isEmpty()) {
            if (!sock.hasPendingDatagrams()) {
                if (scadenza.hasExpired())
                    errore(QStringLiteral("Problem receiving MX query"));
                QEventLoop loop;
                QTimer t;
                t.setSingleShot(true);
                QObject::connect(&t, &QTimer::timeout, &loop, &QEventLoop::quit);
                QObject::connect(&sock, &QUdpSocket::readyRead, &loop, &QEventLoop::quit);
                t.start(int(qMax<qint64>(1, scadenza.remainingTime())));
                // Other events of the program still run during the wait; only user input is held
                // back.
                loop.exec(QEventLoop::ExcludeUserInputEvents);
                continue;
            }
            const QNetworkDatagram d = sock.receiveDatagram(2048);
            // Only the server's own answer to this query counts.
            if (!d.isValid() || d.senderPort() != porta || !d.senderAddress().isEqual(server))
                continue;
            const QByteArray dati = d.data();
            if (dati.size() < 12 || leggi16(dati, 0) != id)
                continue;
            risposta = dati;
        }
        // Bytes 6 and 7 of the header hold the number of answers; the question begins at byte 12.
        const int risposte = leggi16(risposta, 6);
        if (risposte != 0)
            return ParseMXReply(risposta, 12, risposte);
        // The walk up: one label less, while the top domain still lies inside.
        if (s.dominioAlto.isEmpty() || interrogato.indexOf(s.dominioAlto, 1) < 1)
            return QString();
        // With top domain example.it, posta.example.it is followed by example.it. There the search
        // from position 1 finds nothing more and the result is empty.
        interrogato = interrogato.mid(interrogato.indexOf(QLatin1Char('.')) + 1);
    }
}

QString GetHostNameFromIP(const QString& ip)
{
    // Only IPv4 text reaches the look-up, which blocks until the resolver answers.
    QHostAddress a;
    if (!a.setAddress(ip) || a.protocol() != QAbstractSocket::IPv4Protocol)
        return QString();
    const QHostInfo info = QHostInfo::fromName(ip);
    if (info.error() != QHostInfo::NoError)
        return QString();
    QString nome = info.hostName();
    if (nome == ip)
        return QString();   // no name: the resolver echoes the address
    return nome.left(256).trimmed();
}

} // namespace ravo::client::modInternalMailerMXQuery
