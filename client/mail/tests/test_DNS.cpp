// The MX query: replies read by hand-made bytes, and queries against a fake name
// server on a loopback UDP port named by a resolver file of the test.
#include "MailTestEnv.h"
#include "ServerProva.h"
#include "mail/modInternalMailerMXQuery.h"
#include "runtime/RuntimeError.h"
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <map>

using namespace ravo::client;
using namespace ravo::test::mail;
namespace mx = ravo::client::modInternalMailerMXQuery;

namespace {

// The appended zero byte is the root label that ends a DNS name. EncodeDNSName supplies the labels
// before it, so a name that continues with a pointer is written by hand instead of through this
// helper.
QByteArray nome(const QString& n)
{
    return mx::EncodeDNSName(n) + QByteArray(1, '\0');
}
QByteArray due(int v)
{
    // High byte first, the order DNS uses on the wire: 300 becomes 01 2C. Bits above the low
    // sixteen are dropped.
    return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF));
}

struct Risposta {
    int tipo = 15;
    int pref = 10;
    QByteArray scambio;             // the exchange name as written
    // C0 0C is a compression pointer to offset 12, where the question name starts right after the
    // 12-byte header.
    QByteArray proprietario = "\xC0\x0C";   // a pointer to the question
};

// A reply of the server: header, the question, the answers, then `coda`.
QByteArray risposta(quint16 id, const QString& dominio, const std::vector<Risposta>& risposte, const QByteArray& coda = {})
{
    // The answer count lands in bytes 6 and 7 and follows the vector, so an empty vector gives a
    // well-formed reply with no answers.
    QByteArray r = due(id) + QByteArray("\x81\x80", 2) + due(1) + due(int(risposte.size())) + due(0) + due(0);
    r += nome(dominio) + due(15) + due(1);
    for (const Risposta& a : risposte) {
        const QByteArray dati = due(a.pref) + a.scambio;
        // The explicit length 4 is needed because the literal starts with zero bytes and would
        // otherwise be read as empty. 0E10 is a time to live of 3600 seconds. The data length
        // counts the preference and the exchange exactly as written, so a pointer counts as two
        // bytes.
        r += a.proprietario + due(a.tipo) + due(1) + QByteArray("\0\0\x0e\x10", 4) + due(int(dati.size())) + dati;
    }
    return r + coda;
}

TEST(MXReply, ExchangerOfLowestPreferenceAndBadReplies)
{
    const QString d = QStringLiteral("example.it");
    // A name at offset 300 for the pointer above 255.
    const QByteArray base = risposta(1, d, {{15, 10, QByteArray("\x02mx", 3) + "\xC1\x2C"}});
    QByteArray lontano = base;
    // The base is 47 bytes long, so 253 zeros put the far name at offset 300, which is 012C, the
    // target of C1 2C. A reader that ignored the low six bits of the first pointer byte would land
    // at offset 44.
    lontano += QByteArray(300 - lontano.size(), '\0') + nome(QStringLiteral("far.example.it"));

    // On equal preferences the earlier record must win, and an alias as first answer must give an
    // empty result even though an MX record follows it.
    const struct {
        const char* caso;
        QByteArray r;
        QString atteso;
    } casi[] = {
        {"preferences 20 and 10", risposta(1, d, {{15, 20, nome(QStringLiteral("mx20.example.it"))}, {15, 10, nome(QStringLiteral("mx10.example.it"))}}),
         QStringLiteral("mx10.example.it")},
        {"equal preferences", risposta(1, d, {{15, 10, nome(QStringLiteral("primo.example.it"))}, {15, 10, nome(QStringLiteral("secondo.example.it"))}}),
         QStringLiteral("primo.example.it")},
        {"alias first", risposta(1, d, {{5, 0, nome(QStringLiteral("alias.example.it"))}, {15, 10, nome(QStringLiteral("mx.example.it"))}}),
         QString()},
        {"names in full and by pointer",
         risposta(1, d, {{15, 30, nome(QStringLiteral("mx1.example.it")), nome(d)}, {15, 5, QByteArray("\x03mx2\xC0\x0C", 6)}}),
         QStringLiteral("mx2.example.it")},
        {"empty exchange skipped", risposta(1, d, {{15, 1, QByteArray(1, '\0')}, {15, 9, nome(QStringLiteral("mx.example.it"))}}),
         QStringLiteral("mx.example.it")},
        {"pointer above 255", lontano, QStringLiteral("mx.far.example.it")},
    };
    // 12 is the offset of the question. Byte 7 is the low byte of the answer count, which is
    // enough for these one or two answers.
    for (const auto& c : casi)
        EXPECT_EQ(mx::ParseMXReply(c.r, 12, int(c.r.at(7))), c.atteso) << c.caso;

    // A pointer loop and a cut reply end with an error, never a hang or a read outside.
    QByteArray anello = risposta(1, d, {{15, 10, QByteArray()}});
    // The size is taken before the append, so the pointer refers to its own position: the reply is
    // 42 bytes long and the pointer is C02A.
    anello += due(0xC000 | int(anello.size()));
    // Cutting six bytes leaves the label "example" announcing seven characters with only five
    // present.
    const QByteArray tagliato = risposta(1, d, {{15, 10, nome(QStringLiteral("mx.example.it"))}}).chopped(6);
    // The last reply is shorter than the header, so even the starting offset 12 lies outside it.
    for (const QByteArray& r : {anello, tagliato, QByteArray("\x00\x01", 2)})
        EXPECT_THROW(mx::ParseMXReply(r, 12, 1), ravo::RuntimeError);

    // 4575 is 11DF in hexadecimal. The 23 bytes are 12 of header, 7 of name and 4 of type and
    // class. The literal is split after \x02 because the letters "ab" are hex digits and would be
    // taken into the escape.
    EXPECT_EQ(mx::BuildQuery(QStringLiteral("ab.it"), 4575),
              QByteArray("\x11\xdf\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00\x02" "ab\x02it\x00\x00\x0f\x00\x01", 23));
}

// A name server on a loopback port: answers from a table by queried name, and
// sends a reply with a wrong identifier first.
class ServerDns : public QObject {
public:
    ServerDns()
    {
        // Port 0 lets the system pick a free port, which the fixture then reads back with
        // localPort.
        s.bind(QHostAddress::LocalHost, 0);
        // The slot runs on the test's own thread, so replies leave only while that thread
        // processes socket events, as it must during a query.
        connect(&s, &QUdpSocket::readyRead, this, [this] {
            while (s.hasPendingDatagrams()) {
                const QNetworkDatagram d = s.receiveDatagram();
                const QByteArray q = d.data();
                int pos = 12;
                const QString n = mx::ReadDNSName(q, pos);
                richieste << n;
                // The quint8 casts stop bytes above 7F from being sign-extended and spoiling the
                // identifier.
                const quint16 id = quint16((quint8(q[0]) << 8) | quint8(q[1]));
                ids << id;
                const auto it = tabella.find(n);
                // An unknown name gets a reply with zero answers rather than silence, so the
                // client can move on to the parent domain.
                const std::vector<Risposta> r = it == tabella.end() ? std::vector<Risposta>{} : it->second;
                // This reply comes from the same address and port and carries preference 1, so
                // only the identifier gives it away. If it were accepted, the result would be
                // sbagliato.example.it.
                s.writeDatagram(risposta(quint16(id + 1), n, {{15, 1, nome(QStringLiteral("sbagliato.example.it"))}}),
                                d.senderAddress(), d.senderPort());
                s.writeDatagram(risposta(id, n, r), d.senderAddress(), d.senderPort());
            }
        });
    }
    QUdpSocket s;
    std::map<QString, std::vector<Risposta>> tabella;
    QStringList richieste;
    QList<quint16> ids;
};

class DnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The first search name, studio.example.it, is the domain used when a query names none.
        resolver = scriviFile(dir.path(), QStringLiteral("resolv.conf"),
                              "# test\nsearch studio.example.it altro.it\nnameserver 127.0.0.1\nnameserver 10.9.9.9\n");
        qputenv("RAVO_RESOLV_CONF", resolver.toLocal8Bit());
        qputenv("RAVO_DNS_PORT", QByteArray::number(dns.s.localPort()));
        // The reset comes after both variables are set, so that nothing read from an earlier
        // resolver file is used.
        mx::ResetDNSInfo();
        clsInternalMailer::RegistraFileImpostazioni(dir.filePath(QStringLiteral("corvalte.ini")));
    }
    // Environment variables belong to the whole process, so they are removed here and the resolver
    // data is dropped again before another test runs.
    void TearDown() override
    {
        qunsetenv("RAVO_RESOLV_CONF");
        qunsetenv("RAVO_DNS_PORT");
        mx::ResetDNSInfo();
        clsInternalMailer::RegistraFileImpostazioni(QString());
    }
    QTemporaryDir dir;
    QString resolver;
    // Built with the fixture, so the port is already bound when SetUp publishes it.
    ServerDns dns;
};

TEST_F(DnsTest, QueriesWalkUpAndIgnoreForeignReplies)
{
    dns.tabella[QStringLiteral("due.example.it")] = {{15, 10, nome(QStringLiteral("mx.due.example.it"))}};
    dns.tabella[QStringLiteral("studio.example.it")] = {{15, 10, nome(QStringLiteral("mx.studio.example.it"))}};
    EXPECT_EQ(mx::QueryMX(QStringLiteral("uno.due.example.it")), QStringLiteral("mx.due.example.it"));
    EXPECT_EQ(dns.richieste, (QStringList{QStringLiteral("uno.due.example.it"), QStringLiteral("due.example.it")}));
    EXPECT_EQ(mx::NameServers(), (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("10.9.9.9")}));
    EXPECT_EQ(mx::TopDomain(), QStringLiteral("example.it"));

    dns.richieste.clear();
    // No name here has a record, so one leading label is dropped per query until two labels
    // remain; "it" alone is not asked.
    EXPECT_EQ(mx::QueryMX(QStringLiteral("tre.quattro.example.it")), QString());
    EXPECT_EQ(dns.richieste, (QStringList{QStringLiteral("tre.quattro.example.it"), QStringLiteral("quattro.example.it"),
                                          QStringLiteral("example.it")}));
    dns.richieste.clear();
    EXPECT_EQ(mx::QueryMX(QStringLiteral("altrove.org")), QString());
    EXPECT_EQ(dns.richieste, QStringList{QStringLiteral("altrove.org")});
    // The default domain when none is given.
    EXPECT_EQ(mx::QueryMX(QString()), QStringLiteral("mx.studio.example.it"));
    // The list holds the identifiers of all queries so far, so the check is not passed by an empty
    // list.
    EXPECT_TRUE(std::all_of(dns.ids.begin(), dns.ids.end(), [](quint16 i) { return i != 0; }));

    // "a.it" has four characters and is refused, while "ab.it" with five is accepted below, which
    // fixes the boundary.
    for (const char* corto : {"a.it", "x"}) {
        try {
            mx::QueryMX(QString::fromLatin1(corto));
            // Without this line a call that returned normally would pass unnoticed.
            ADD_FAILURE() << corto;
        } catch (const ravo::RuntimeError& e) {
            EXPECT_EQ(e.Description(), QStringLiteral("No Valid Domain Specified"));
            EXPECT_EQ(e.Number(), 20000);
        }
    }
    EXPECT_NO_THROW(mx::QueryMX(QStringLiteral("ab.it")));

    scriviFile(dir.path(), QStringLiteral("resolv.conf"), "search example.it\n");
    // The rewritten file has no nameserver line, and the reset makes the next query read it.
    mx::ResetDNSInfo();
    try {
        mx::QueryMX(QStringLiteral("example.it"));
        ADD_FAILURE();
    } catch (const ravo::RuntimeError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("No DNS entries found, MX Query cannot contine."));
    }
}

// With no SMTP server set the mail goes to the exchanger of the workstation's
// domain; without one every Send ends with SendFailed.
TEST_F(DnsTest, EmptySmtpHostTakesTheExchangerOrFails)
{
    ServerFinto f;
    f.script = dialogoSmtp;
    ASSERT_TRUE(f.listen(QHostAddress::LocalHost));
    Eventi ev;
    clsInternalMailer m;
    ev.collega(m);
    m.setSMTPPort(f.serverPort());
    m.setConnectRetry(1);
    m.setConnectTimeout(5);
    m.setFrom(QStringLiteral("io@example.it"));
    m.setRecipient(QStringLiteral("tu@example.it"));
    m.Send();
    // The second Send shows that a failed lookup is repeated and reported again, once per call.
    m.Send();
    EXPECT_EQ(ev.fallimenti, (QStringList{QStringLiteral("Invalid or Missing SMTP Host Name\r\n"),
                                          QStringLiteral("Invalid or Missing SMTP Host Name\r\n")}));
    EXPECT_TRUE(ev.stati.contains(QStringLiteral("Performing MX Query")));
    // With no host found, the mailer must give up before opening a connection, although a server
    // is listening on its port.
    EXPECT_TRUE(f.connessioni.empty());

    // The record is for the workstation's domain, not for example.it, the domain of sender and
    // recipient. The name localhost leads the mailer to the fake SMTP server.
    dns.tabella[QStringLiteral("studio.example.it")] = {{15, 10, nome(QStringLiteral("localhost"))}};
    ev = Eventi();
    m.Send();
    EXPECT_EQ(ev.successi, 1) << ev.fallimenti.join(QLatin1Char('|')).toStdString();
    // The exchanger found by the query stays in the mailer as its SMTP host.
    EXPECT_EQ(m.SMTPHost(), QStringLiteral("localhost"));
    EXPECT_EQ(f.connessioni.size(), 1u);
}

} // namespace
