// The SMTP and POP3 dialogue against servers on 127.0.0.1: the aiosmtpd server
// (plain, STARTTLS with AUTH LOGIN) and scripted fakes for the misbehaving ones.
#include "MailTestEnv.h"
#include "ServerProva.h"
#include <QJsonArray>
#include <QRegularExpression>
#include <optional>

using namespace ravo::client;
using namespace ravo::test::mail;

namespace {

// Sends mail with clsInternalMailer over real loopback sockets and judges the outcome from three
// sides: the events recorded in ev, the messages the SMTP server kept, and the raw lines the
// scripted fakes received. A server has to be started first, because its port goes into prepara; a
// test then overrides single settings, calls Send and compares. The settings file, the extra
// certificate authorities and the POP3 ports are registered on the mail class itself, not on one
// object, so they stay in force between sends and are put back after the test. The event record
// adds up over sends, so tests with several cases replace it before they count again.
class SessioneTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test works with a settings
    // path inside a folder that was not created.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        clsInternalMailer::RegistraFileImpostazioni(dir.filePath(QStringLiteral("corvalte.ini")));
    }
    // Runs even when the body stopped at a failed ASSERT. The tests that register authorities or
    // POP3 ports rely on this and leave them registered at their end; without the reset the next
    // test in the same process would start with them.
    void TearDown() override
    {
        clsInternalMailer::RegistraFileImpostazioni(QString());
        clsInternalMailer::RegistraAutoritaAggiuntive({});
        clsInternalMailer::RegistraPortePop3(0, 0);
    }
    // A mail object for a server of the test, with short waits.
    void prepara(clsInternalMailer& m, quint16 porta, const QString& host = QStringLiteral("127.0.0.1"))
    {
        m.setSMTPHostValidation(3);
        m.setSMTPHost(host);
        m.setSMTPPort(porta);
        m.setConnectRetry(1);
        m.setConnectTimeout(5);
        m.setMessageTimeout(10);
        m.setFrom(QStringLiteral("mittente@example.it"));
        // Two recipients in one string, separated by a semicolon. The limits in
        // ChecksFailBeforeMailFrom count on this number: with one Cc added the total is 3.
        m.setRecipient(QStringLiteral("uno@example.it;due@example.it"));
        m.setSubject(QStringLiteral("Prova"));
        m.setMessage(QStringLiteral("Corpo"));
        // Attached last, so whatever the setters above may emit is not recorded, while setters
        // that a test calls after prepara run with ev already listening.
        ev.collega(m);
    }
    QString file(const QString& nome, const QByteArray& d) { return scriviFile(dir.path(), nome, d); }

    QTemporaryDir dir;
    // GoogleTest builds a new fixture for each test, so this starts empty there. Inside one test
    // it keeps counting: two successful sends leave successi at 2. A test that wants a fresh count
    // assigns Eventi() before prepara attaches the next mail object.
    Eventi ev;
};

// Follows one message from the setters to the server's store and back through a parser, checking
// the envelope, the text and both attachments separately.
TEST_F(SessioneTest, MessageWithAttachmentsReachesTheLoopbackServer)
{
    ServerSmtp server;
    ASSERT_TRUE(server.avvia(dir.filePath(QStringLiteral("posta")), {}));
    QByteArray grande(300000, '\0');
    for (int i = 0; i < grande.size(); ++i)
        grande[i] = char((i * 7919) % 251);
    const QString a1 = file(QStringLiteral("grande.bin"), grande);
    const QString a2 = file(QString::fromUtf8("nota è.txt"), "riga\n.\nfine");
    clsInternalMailer m;
    prepara(m, server.porta);
    m.setCcRecipient(QStringLiteral("copia@example.it"));
    m.setBccRecipient(QStringLiteral("nascosto@example.it"));
    // A line holding only a dot is what ends the message in SMTP. If the client sent it as it is,
    // the server would stop reading after "Riga", so it must be escaped on the way and arrive
    // whole.
    m.setMessage(QStringLiteral("Riga\n.\nFine"));
    m.setAttachmentList({a1, a2});
    m.Send();
    EXPECT_EQ(ev.successi, 1);
    EXPECT_TRUE(ev.fallimenti.isEmpty()) << ev.fallimenti.join(QLatin1Char('|')).toStdString();
    // Fatal on purpose: last() on an empty list is not allowed, so the test has to stop here when
    // no progress was reported.
    ASSERT_FALSE(ev.progressi.isEmpty());
    EXPECT_EQ(ev.progressi.last(), 100);
    for (qint32 p : ev.progressi)
        EXPECT_LE(p, 100);
    EXPECT_TRUE(ev.stati.contains(QStringLiteral("Sending Attachment, grande.bin...")));
    // Without a Connect beforehand, Send opens and closes the connection itself, so closing is the
    // last status reported.
    EXPECT_EQ(ev.stati.last(), QStringLiteral("Closing Connection..."));
    const QList<QJsonObject> posta = server.messaggi();
    ASSERT_EQ(posta.size(), 1);
    EXPECT_EQ(posta[0][QStringLiteral("mail_from")].toString(), QStringLiteral("mittente@example.it"));
    // The envelope carries the To addresses, then Cc, then Bcc, in that order. The hidden
    // recipient has to appear here to get the mail at all; the check on the headers further down
    // covers the other half, that the message does not name a Bcc.
    EXPECT_EQ(posta[0][QStringLiteral("rcpt_tos")].toArray().toVariantList(),
              (QVariantList{QStringLiteral("uno@example.it"), QStringLiteral("due@example.it"),
                            QStringLiteral("copia@example.it"), QStringLiteral("nascosto@example.it")}));
    const QJsonObject r = leggiConPython(dati(posta[0][QStringLiteral("data")]), dir.path());
    const QJsonArray parti = r[QStringLiteral("parts")].toArray();
    // The text comes first and the attachments follow in list order. The indexes 0 to 2 below
    // depend on this count, hence the fatal form.
    ASSERT_EQ(parti.size(), 3);
    // The text comes back with CRLF line ends and one final CRLF that the message did not have,
    // while the attachment with the same kind of content must keep its bare "\n" and gain nothing
    // at the end.
    EXPECT_EQ(QString::fromUtf8(dati(parti[0].toObject()[QStringLiteral("data")])), QStringLiteral("Riga\r\n.\r\nFine\r\n"));
    EXPECT_EQ(dati(parti[1].toObject()[QStringLiteral("data")]), grande);
    EXPECT_EQ(parti[2].toObject()[QStringLiteral("filename")].toString(), QString::fromUtf8("nota è.txt"));
    EXPECT_EQ(dati(parti[2].toObject()[QStringLiteral("data")]), QByteArray("riga\n.\nfine"));
    EXPECT_FALSE(r[QStringLiteral("headers")].toArray().contains(QStringLiteral("Bcc")));
}

// AUTH LOGIN only inside TLS: STARTTLS first, the certificate checked; without
// STARTTLS (or with an untrusted certificate) nothing is sent and no password leaves.
TEST_F(SessioneTest, LoginGoesOnlyThroughAnEncryptedConnection)
{
    Certificato cert;
    ASSERT_TRUE(cert.crea(dir.path()));
    const QString segreto = QStringLiteral("Pw-segreta 42");
    {
        ServerSmtp server;
        ASSERT_TRUE(server.avvia(dir.filePath(QStringLiteral("tls")),
                                 {QStringLiteral("--cert"), cert.cert, QStringLiteral("--key"), cert.key,
                                  QStringLiteral("--auth"), QStringLiteral("utente:") + segreto}));
        // Makes the test's own authority acceptable for the handshake. It stays registered for the
        // wrong-password block below, which needs a working handshake to get as far as the
        // server's refusal.
        clsInternalMailer::RegistraAutoritaAggiuntive(cert.ca());
        clsInternalMailer m;
        prepara(m, server.porta, QStringLiteral("localhost"));
        m.setUseAuthentication(true);
        m.setusername(QStringLiteral("utente"));
        m.setpassword(segreto);
        m.Send();
        EXPECT_EQ(ev.successi, 1) << ev.fallimenti.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ev.stati.contains(QStringLiteral("Host Login OK!")));
        // Status and failure texts are meant for display, so the password must not turn up in
        // either list.
        for (const QString& s : ev.stati + ev.fallimenti)
            EXPECT_FALSE(s.contains(segreto)) << s.toStdString();
        const QList<QJsonObject> posta = server.messaggi();
        ASSERT_EQ(posta.size(), 1);
        EXPECT_TRUE(posta[0][QStringLiteral("tls")].toBool());
        EXPECT_EQ(posta[0][QStringLiteral("login")].toString(), QStringLiteral("utente"));
    }
    {
        // A wrong password: the server's refusal is the explanation.
        ServerSmtp server;
        ASSERT_TRUE(server.avvia(dir.filePath(QStringLiteral("tls2")),
                                 {QStringLiteral("--cert"), cert.cert, QStringLiteral("--key"), cert.key,
                                  QStringLiteral("--auth"), QStringLiteral("utente:altra")}));
        // Drops the success counted in the block above. It must come before prepara, which
        // attaches ev to the new object.
        ev = Eventi();
        clsInternalMailer m;
        prepara(m, server.porta, QStringLiteral("localhost"));
        m.setUseAuthentication(true);
        m.setusername(QStringLiteral("utente"));
        m.setpassword(segreto);
        m.Send();
        EXPECT_EQ(ev.successi, 0);
        ASSERT_EQ(ev.fallimenti.size(), 1);
        // 535 is the SMTP code for rejected credentials. Only the start is compared, because the
        // rest of the line is worded by the server.
        EXPECT_TRUE(ev.fallimenti[0].startsWith(QStringLiteral("535"))) << ev.fallimenti[0].toStdString();
        EXPECT_TRUE(server.messaggi().isEmpty());
    }
    {
        // Untrusted certificate: the handshake fails, nothing is sent.
        clsInternalMailer::RegistraAutoritaAggiuntive({});
        ServerSmtp server;
        ASSERT_TRUE(server.avvia(dir.filePath(QStringLiteral("tls3")),
                                 {QStringLiteral("--cert"), cert.cert, QStringLiteral("--key"), cert.key,
                                  QStringLiteral("--auth"), QStringLiteral("utente:") + segreto}));
        ev = Eventi();
        clsInternalMailer m;
        prepara(m, server.porta, QStringLiteral("localhost"));
        m.setUseAuthentication(true);
        m.setusername(QStringLiteral("utente"));
        m.setpassword(segreto);
        m.Send();
        EXPECT_EQ(ev.successi, 0);
        EXPECT_EQ(ev.fallimenti.size(), 1);
        EXPECT_TRUE(server.messaggi().isEmpty());
    }
    {
        // No STARTTLS offered: refused before AUTH.
        ServerSmtp server;
        // Started without a certificate and key, so the server has no STARTTLS to offer although
        // it knows the login. The explanation expected below is therefore the client's own text
        // and not a server line.
        ASSERT_TRUE(server.avvia(dir.filePath(QStringLiteral("chiaro")),
                                 {QStringLiteral("--auth"), QStringLiteral("utente:") + segreto}));
        ev = Eventi();
        clsInternalMailer m;
        prepara(m, server.porta);
        m.setUseAuthentication(true);
        m.setusername(QStringLiteral("utente"));
        m.setpassword(segreto);
        m.Send();
        EXPECT_EQ(ev.successi, 0);
        EXPECT_EQ(ev.fallimenti, QStringList{QStringLiteral(
                                     "Authentication requires an encrypted connection (STARTTLS not offered by the SMTP Host)\r\n")});
        EXPECT_TRUE(server.messaggi().isEmpty());
    }
}

// The checks of Send fail before any connection.
TEST_F(SessioneTest, ChecksFailBeforeMailFrom)
{
    // One fake serves all the cases, so its record of received lines keeps growing and has to be
    // compared by difference.
    ServerFinto f;
    f.script = dialogoSmtp;
    ASSERT_TRUE(f.listen(QHostAddress::LocalHost));
    // The first two cases sit on both sides of the recipient limit: two To addresses plus one Cc
    // make 3, which passes with a limit of 3 and fails with 2. The last case breaks three rules at
    // once and must still give a single failure, with the three explanations joined in one text.
    const struct {
        std::function<void(clsInternalMailer&)> imposta;
        // Empty means that the send must succeed; the expected counts of successes and failures
        // are both derived from this.
        QString spiegazione;
        int messaggi;
    } casi[] = {
        {[](clsInternalMailer& m) { m.setMaxRecipients(3); m.setCcRecipient(QStringLiteral("tre@example.it")); }, QString(), 1},
        {[](clsInternalMailer& m) { m.setMaxRecipients(2); m.setCcRecipient(QStringLiteral("tre@example.it")); },
         QStringLiteral("Too many recipients\r\n"), 0},
        {[](clsInternalMailer& m) { m.setCcRecipient(QStringLiteral("non valido")); },
         QStringLiteral("Invalid Cc: Recipient E-mail Address\r\n"), 0},
        {[](clsInternalMailer& m) { m.setFrom(QString()); m.setRecipient(QString()); m.setAsHTML(true); m.setEncodeType(1); },
         QStringLiteral("Missing or Invalid Sender E-mail Address\r\nSending HTML requires MIME encoding\r\n"
                        "No Recipient E-mail Address Specified\r\n"), 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.spiegazione.toStdString());
        const QStringList prima = f.tutteLeRighe();
        ev = Eventi();
        clsInternalMailer m;
        prepara(m, f.serverPort());
        c.imposta(m);
        m.Send();
        EXPECT_EQ(ev.fallimenti, c.spiegazione.isEmpty() ? QStringList() : QStringList{c.spiegazione});
        EXPECT_EQ(ev.successi, c.spiegazione.isEmpty() ? 1 : 0);
        // Counts only the messages started by this Send. In the first case that is 1 - 0 = 1, in
        // the second 1 - 1 = 0. The Cc case sends once more after this line, so the last case
        // compares 2 - 2 = 0.
        EXPECT_EQ(f.tutteLeRighe().count(QStringLiteral("DATA")) - prima.count(QStringLiteral("DATA")), c.messaggi);
        // A later valid value lets the next Send through.
        if (c.spiegazione.startsWith(QLatin1String("Invalid Cc"))) {
            // The same object is used again, to show that a rejected address leaves no lasting
            // error behind. The failed send added no success, so the count afterwards is exactly
            // 1.
            m.setCcRecipient(QStringLiteral("tre@example.it"));
            m.Send();
            EXPECT_EQ(ev.successi, 1);
        }
    }
}

// Servers that misbehave: each send ends with one SendFailed carrying the server's
// own line (or the time-out text), never a success.
TEST_F(SessioneTest, MisbehavingServersFailTheSendWithTheirLine)
{
    struct Caso {
        const char* nome;
        QByteArray saluto;
        // Gets one received line and its connection, and returns the bytes to answer with; an
        // empty result sends nothing.
        std::function<QByteArray(const QString&, ServerFinto::Connessione&)> script;
        QString spiegazione;
        std::function<void(const QStringList&)> verifica;
    };
    const std::vector<Caso> casi = {
        {"greeting refused", "554 5.7.1 vai via\r\n", dialogoSmtp, QStringLiteral("554 5.7.1 vai via\r\n"),
         [](const QStringList& righe) { EXPECT_FALSE(righe.contains(QStringLiteral("HELO example.it"))); }},
        {"550 to one RCPT",
         "220 ok\r\n",
         [](const QString& r, ServerFinto::Connessione& c) -> QByteArray {
             // Refuses only the first recipient and leaves the rest to the usual dialogue. The
             // second recipient would be accepted if asked for, so its absence from the record
             // shows that the client gave up at the first refusal, and the QUIT that it still left
             // in an orderly way.
             if (r.startsWith(QLatin1String("RCPT TO: <uno@")))
                 return "550 5.1.1 uno sconosciuto\r\n";
             return dialogoSmtp(r, c);
         },
         QStringLiteral("550 5.1.1 uno sconosciuto\r\n"),
         [](const QStringList& righe) {
             EXPECT_FALSE(righe.contains(QStringLiteral("RCPT TO: <due@example.it>")));
             EXPECT_FALSE(righe.contains(QStringLiteral("DATA")));
             EXPECT_TRUE(righe.contains(QStringLiteral("QUIT")));
         }},
        {"silent server", QByteArray(), {}, QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request\r\n"), {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ServerFinto f;
        f.saluto = c.saluto;
        f.script = c.script;
        ASSERT_TRUE(f.listen(QHostAddress::LocalHost));
        ev = Eventi();
        clsInternalMailer m;
        prepara(m, f.serverPort());
        // Shortens the 5 seconds set by prepara, since the silent server is left only by this
        // time-out.
        m.setConnectTimeout(1);
        QElapsedTimer t;
        t.start();
        m.Send();
        // The bound lies under the 10 second message time-out of prepara, so a send that waited
        // for that one instead of the connect time-out would fail here.
        EXPECT_LT(t.elapsed(), 8000);
        EXPECT_EQ(ev.successi, 0);
        EXPECT_EQ(ev.fallimenti, QStringList{c.spiegazione});
        // The silent server has no check of its own, and calling an empty std::function would
        // throw.
        if (c.verifica)
            c.verifica(f.tutteLeRighe());
    }
}

// Replies split byte by byte, and a reply of several lines, are read whole.
TEST_F(SessioneTest, SplitAndMultiLineRepliesAreReadWhole)
{
    ServerFinto f;
    f.unByteAllaVolta = true;
    // In SMTP a hyphen after the code announces another line and a space marks the last one, so
    // these three lines are one greeting. A client that took each of them for a reply would be two
    // replies ahead and send its commands too early.
    f.saluto = "220-finto\r\n220-benvenuto\r\n220 pronto\r\n";
    f.script = dialogoSmtp;
    ASSERT_TRUE(f.listen(QHostAddress::LocalHost));
    clsInternalMailer m;
    prepara(m, f.serverPort());
    m.Send();
    EXPECT_EQ(ev.successi, 1) << ev.fallimenti.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ev.fallimenti.isEmpty());
    const QStringList righe = f.tutteLeRighe();
    EXPECT_EQ(righe.first(), QStringLiteral("HELO example.it"));
    EXPECT_EQ(righe.count(QStringLiteral("MAIL FROM: <mittente@example.it>")), 1);
}

// After Connect two sends share one connection; Disconnect says QUIT.
TEST_F(SessioneTest, TwoSendsAfterConnectUseOneConnection)
{
    ServerFinto f;
    f.script = dialogoSmtp;
    ASSERT_TRUE(f.listen(QHostAddress::LocalHost));
    clsInternalMailer m;
    prepara(m, f.serverPort());
    ASSERT_TRUE(m.Connect());
    m.Send();
    m.Send();
    EXPECT_EQ(ev.successi, 2);
    // The open connection is reused: two MAIL FROM lines on one connection, and no QUIT until
    // Disconnect is called.
    EXPECT_EQ(f.connessioni.size(), 1u);
    EXPECT_EQ(f.tutteLeRighe().count(QStringLiteral("MAIL FROM: <mittente@example.it>")), 2);
    EXPECT_FALSE(f.tutteLeRighe().contains(QStringLiteral("QUIT")));
    m.Disconnect();
    // Disconnect may return before the fake has read the last line. Waiting this way keeps the
    // event loop running, so the fake can still receive the QUIT.
    QTest::qWait(50);
    EXPECT_TRUE(f.tutteLeRighe().contains(QStringLiteral("QUIT")));
}

// A time-out of 0 and the odd 334 challenge end with SendFailed too.
TEST_F(SessioneTest, ZeroTimeoutAndOddChallengeEndWithSendFailed)
{
    {
        ServerFinto f;
        f.script = dialogoSmtp;
        ASSERT_TRUE(f.listen(QHostAddress::LocalHost));
        clsInternalMailer m;
        prepara(m, f.serverPort());
        // Zero means no time at all, not an endless wait. The fake answers normally here, so the
        // time-out text can only come from this setting.
        m.setMessageTimeout(0);
        m.Send();
        EXPECT_EQ(ev.successi, 0);
        EXPECT_EQ(ev.fallimenti,
                  QStringList{QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request\r\n")});
    }
    {
        Certificato cert;
        ASSERT_TRUE(cert.crea(dir.path()));
        clsInternalMailer::RegistraAutoritaAggiuntive(cert.ca());
        ServerFinto f;
        f.impostaTls(cert);
        // Encrypted from the first byte, without STARTTLS. It has to match setImplicitTLS on the
        // client, otherwise one side would wait for a handshake and the other for a greeting.
        f.tlsImplicito = true;
        f.script = [](const QString& r, ServerFinto::Connessione& c) -> QByteArray {
            // A 334 reply is the right code, but its text is not a request for the user name. The
            // client must not answer it with credentials; it sends "*", which cancels an AUTH
            // exchange in SMTP, and the fake's 501 to that becomes the explanation.
            if (r.toUpper() == QLatin1String("AUTH LOGIN"))
                return "334 " + QByteArray("Dimmi chi sei").toBase64() + "\r\n";
            if (r == QLatin1String("*"))
                return "501 5.7.0 autenticazione annullata\r\n";
            return dialogoSmtp(r, c);
        };
        ASSERT_TRUE(f.listen(QHostAddress::LocalHost));
        ev = Eventi();
        clsInternalMailer m;
        prepara(m, f.serverPort(), QStringLiteral("localhost"));
        m.setImplicitTLS(true);
        m.setUseAuthentication(true);
        m.setusername(QStringLiteral("u"));
        m.setpassword(QStringLiteral("p"));
        m.Send();
        EXPECT_EQ(ev.successi, 0);
        EXPECT_EQ(ev.fallimenti, QStringList{QStringLiteral("501 5.7.0 autenticazione annullata\r\n")});
        EXPECT_TRUE(f.tutteLeRighe().contains(QStringLiteral("*")));
        EXPECT_FALSE(f.tutteLeRighe().contains(QStringLiteral("MAIL FROM: <mittente@example.it>")));
    }
}

// POP3 before SMTP: USER and PASS only after STLS; a refusal ends the send there.
TEST_F(SessioneTest, Pop3BeforeSmtpOnlyInsideTls)
{
    Certificato cert;
    ASSERT_TRUE(cert.crea(dir.path()));
    clsInternalMailer::RegistraAutoritaAggiuntive(cert.ca());
    ServerFinto smtp;
    smtp.script = dialogoSmtp;
    ASSERT_TRUE(smtp.listen(QHostAddress::LocalHost));
    struct Caso {
        const char* nome;
        bool stls;
        QByteArray rispostaPass;
        QString spiegazione;
    };
    const Caso casi[] = {
        {"no STLS", false, "+OK\r\n", QStringLiteral("Authentication requires an encrypted connection\r\n")},
        {"PASS refused", true, "-ERR password errata\r\n", QStringLiteral("-ERR password errata\r\n")},
        {"accepted", true, "+OK benvenuto\r\n", QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ServerFinto pop;
        pop.impostaTls(cert);
        pop.saluto = "+OK POP3 pronto\r\n";
        pop.script = [&pop, &c](const QString& r, ServerFinto::Connessione& conn) -> QByteArray {
            if (r == QLatin1String("STLS")) {
                if (!c.stls)
                    return "-ERR non disponibile\r\n";
                // Written and flushed by hand because the answer must leave in clear before the
                // handshake begins. The empty return value then keeps a second answer from being
                // sent.
                conn.s->write("+OK avvia TLS\r\n");
                conn.s->flush();
                pop.tls(conn);
                return {};
            }
            if (r.startsWith(QLatin1String("USER ")))
                return "+OK\r\n";
            if (r.startsWith(QLatin1String("PASS ")))
                return c.rispostaPass;
            if (r == QLatin1String("QUIT"))
                return "+OK ciao\r\n";
            return "-ERR\r\n";
        };
        ASSERT_TRUE(pop.listen(QHostAddress::LocalHost));
        // The port changes with each fake, and only the host is set on the mail object, so this
        // must be registered before Send.
        clsInternalMailer::RegistraPortePop3(pop.serverPort(), 0);
        // The SMTP fake is shared by the cases, so its connections are compared with the number
        // seen before this send.
        const int connessioniSmtp = int(smtp.connessioni.size());
        ev = Eventi();
        clsInternalMailer m;
        prepara(m, smtp.serverPort(), QStringLiteral("localhost"));
        m.setPOP3Host(QStringLiteral("localhost"));
        m.setUsePopAuthentication(true);
        m.setusername(QStringLiteral("utente"));
        m.setpassword(QStringLiteral("segreta"));
        m.Send();
        const QStringList righePop = pop.tutteLeRighe();
        if (c.spiegazione.isEmpty()) {
            EXPECT_EQ(ev.successi, 1) << ev.fallimenti.join(QLatin1Char('|')).toStdString();
            // The whole list is compared, which fixes the order and also rules out a repeated or
            // additional command.
            EXPECT_EQ(righePop, (QStringList{QStringLiteral("STLS"), QStringLiteral("USER utente"),
                                             QStringLiteral("PASS segreta"), QStringLiteral("QUIT")}));
            EXPECT_TRUE(ev.stati.contains(QStringLiteral("POP3 Authentication Successful...")));
            EXPECT_EQ(int(smtp.connessioni.size()), connessioniSmtp + 1);
        } else {
            EXPECT_EQ(ev.successi, 0);
            EXPECT_EQ(ev.fallimenti, QStringList{c.spiegazione});
            // A failed POP3 login must stop the send before the SMTP server is even contacted.
            EXPECT_EQ(int(smtp.connessioni.size()), connessioniSmtp);
            if (!c.stls) {
                EXPECT_EQ(righePop.first(), QStringLiteral("STLS"));
                EXPECT_TRUE(righePop.filter(QRegularExpression(QStringLiteral("^(USER|PASS)"))).isEmpty());
            }
        }
    }
}

} // namespace

namespace {

// An SMTP fake that offers STARTTLS and AUTH LOGIN; `variante` changes the replies
// it gives (no value: the usual reply).
// The user name and the password must reach it only inside TLS.
struct DialogoTls {
    ServerFinto& f;
    // Two kinds of "nothing" differ here: no value passes the line on to the usual replies, while
    // an empty byte array means that the line has been dealt with and gets no reply.
    std::function<std::optional<QByteArray>(const QString& riga, ServerFinto::Connessione& c)> variante;
    QByteArray operator()(const QString& riga, ServerFinto::Connessione& c) const
    {
        if (variante)
            if (const std::optional<QByteArray> r = variante(riga, c))
                return *r;
        // Commands are matched in any letter case. The Base64 lines below are compared with riga
        // itself, because letter case is part of their value.
        const QString u = riga.toUpper();
        // AUTH LOGIN is offered only once the connection is encrypted and STARTTLS only before
        // that, so a client has to greet twice to log in. The test on c.dati keeps message text
        // from being taken for a command.
        if (!c.dati && u.startsWith(QLatin1String("EHLO")))
            return c.s->isEncrypted() ? "250-finto\r\n250-AUTH LOGIN\r\n250 8BITMIME\r\n"
                                      : "250-finto\r\n250 STARTTLS\r\n";
        if (!c.dati && u == QLatin1String("STARTTLS")) {
            c.s->write("220 avanti\r\n");
            c.s->flush();
            f.tls(c);
            return {};
        }
        if (!c.dati && u == QLatin1String("AUTH LOGIN"))
            return "334 VXNlcm5hbWU6\r\n";
        if (!c.dati && riga == QString::fromLatin1(QByteArray("utente").toBase64()))
            return "334 UGFzc3dvcmQ6\r\n";
        if (!c.dati && riga == QString::fromLatin1(QByteArray("Pw-segreta").toBase64()))
            return "235 2.7.0 ok\r\n";
        return dialogoSmtp(riga, c);
    }
};

} // namespace

// Credentials leave only inside TLS and only in answer to the AUTH the client
// began: a "334" anywhere else ends the session with the server's line.
TEST_F(SessioneTest, CredentialsOnlyAfterTlsAndOnlyToTheClientsAuth)
{
    Certificato cert;
    ASSERT_TRUE(cert.crea(dir.path()));
    clsInternalMailer::RegistraAutoritaAggiuntive(cert.ca());
    const QString utente64 = QString::fromLatin1(QByteArray("utente").toBase64());
    const QString password64 = QString::fromLatin1(QByteArray("Pw-segreta").toBase64());
    using Risposta = std::optional<QByteArray>;
    using Script = std::function<Risposta(const QString&, ServerFinto::Connessione&)>;
    struct Caso {
        const char* nome;
        QByteArray saluto;
        // A function of the fake and not a ready script, because this table is built before any
        // fake exists and one case has to start TLS on it.
        std::function<Script(ServerFinto&)> variante;
        QString spiegazione;   // empty: the mail goes through
        // Separate from the outcome of the send: in the last case the login succeeds and the
        // password arrives, yet the mail fails at MAIL FROM.
        bool passwordCifrata;  // the password reached the server (inside TLS)
    };
    const Caso casi[] = {
        {"334 with the greeting", "220 finto\r\n334 UGFzc3dvcmQ6\r\n", {},
         QStringLiteral("Unexpected reply from the SMTP Host: 334 UGFzc3dvcmQ6\r\n"), false},
        {"334 to EHLO", "220 finto\r\n",
         [](ServerFinto&) -> Script {
             return [](const QString& r, ServerFinto::Connessione&) -> Risposta {
                 return r.startsWith(QLatin1String("EHLO")) ? Risposta("334 UGFzc3dvcmQ6\r\n") : std::nullopt;
             };
         },
         QStringLiteral("Unexpected reply from the SMTP Host: 334 UGFzc3dvcmQ6\r\n"), false},
        {"334 after the STARTTLS reply, before the handshake", "220 finto\r\n",
         [](ServerFinto& f) -> Script {
             return [&f](const QString& r, ServerFinto::Connessione& c) -> Risposta {
                 if (r != QLatin1String("STARTTLS"))
                     return std::nullopt;
                 // Both lines leave in one write, so the 334 can already be in the client's buffer
                 // when it starts the handshake. The client must discard it; the login then runs
                 // normally inside TLS and the mail goes through.
                 c.s->write("220 avanti\r\n334 UGFzc3dvcmQ6\r\n");
                 c.s->flush();
                 f.tls(c);
                 // An empty value, not nullopt: with nullopt the usual STARTTLS branch would
                 // answer again and start TLS a second time.
                 return QByteArray();
             };
         },
         QString(), true},
        {"334 to the EHLO inside TLS", "220 finto\r\n",
         [](ServerFinto&) -> Script {
             return [](const QString& r, ServerFinto::Connessione& c) -> Risposta {
                 // The first EHLO, still in clear, gets its normal reply, so that the client
                 // reaches STARTTLS and the odd reply meets it only after the handshake.
                 if (r.startsWith(QLatin1String("EHLO")) && c.s->isEncrypted())
                     return QByteArray("334 UGFzc3dvcmQ6\r\n");
                 return std::nullopt;
             };
         },
         QStringLiteral("Unexpected reply from the SMTP Host: 334 UGFzc3dvcmQ6\r\n"), false},
        {"password asked before the user name", "220 finto\r\n",
         [](ServerFinto&) -> Script {
             return [](const QString& r, ServerFinto::Connessione&) -> Risposta {
                 // This is the reply that normally follows the user name. Given too early, it must
                 // not draw out the password; the client cancels with "*" and reports the 501.
                 if (r == QLatin1String("AUTH LOGIN"))
                     return QByteArray("334 UGFzc3dvcmQ6\r\n");
                 if (r == QLatin1String("*"))
                     return QByteArray("501 5.7.0 annullata\r\n");
                 return std::nullopt;
             };
         },
         QStringLiteral("501 5.7.0 annullata\r\n"), false},
        {"235 never asked for", "220 finto\r\n",
         [](ServerFinto&) -> Script {
             return [](const QString& r, ServerFinto::Connessione&) -> Risposta {
                 if (r.startsWith(QLatin1String("MAIL FROM")))
                     return QByteArray("235 2.7.0 ok\r\n");
                 return std::nullopt;
             };
         },
         QStringLiteral("Unexpected reply from the SMTP Host: 235 2.7.0 ok\r\n"), true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ServerFinto f;
        f.impostaTls(cert);
        f.saluto = c.saluto;
        f.script = DialogoTls{f, c.variante ? c.variante(f) : Script()};
        ASSERT_TRUE(f.listen(QHostAddress::LocalHost));
        ev = Eventi();
        clsInternalMailer m;
        prepara(m, f.serverPort(), QStringLiteral("localhost"));
        m.setConnectTimeout(3);
        m.setUseAuthentication(true);
        m.setusername(QStringLiteral("utente"));
        m.setpassword(QStringLiteral("Pw-segreta"));
        m.Send();
        const QStringList chiaro = f.righeInChiaro();
        EXPECT_FALSE(chiaro.contains(utente64)) << chiaro.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(chiaro.contains(password64)) << chiaro.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(chiaro.contains(QStringLiteral("AUTH LOGIN")));
        // Looks at all lines, encrypted ones included, so together with the check on the clear
        // ones it shows that a password that arrived did so inside TLS.
        EXPECT_EQ(f.tutteLeRighe().contains(password64), c.passwordCifrata);
        if (c.spiegazione.isEmpty()) {
            EXPECT_EQ(ev.successi, 1) << ev.fallimenti.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(ev.fallimenti.isEmpty());
        } else {
            EXPECT_EQ(ev.successi, 0);
            EXPECT_EQ(ev.fallimenti, QStringList{c.spiegazione});
            EXPECT_FALSE(f.tutteLeRighe().contains(QStringLiteral("DATA")));
        }
    }
}

// POP3: lines that arrive with the STLS answer are dropped, so USER and PASS go
// once each, inside TLS, each in answer to the step before.
TEST_F(SessioneTest, Pop3LinesBeforeTheHandshakeAreNeverActedOn)
{
    Certificato cert;
    ASSERT_TRUE(cert.crea(dir.path()));
    clsInternalMailer::RegistraAutoritaAggiuntive(cert.ca());
    ServerFinto smtp;
    smtp.script = dialogoSmtp;
    ASSERT_TRUE(smtp.listen(QHostAddress::LocalHost));
    struct Caso {
        const char* nome;
        QByteArray saluto, rispostaStls;
        bool riuscito;
    };
    // In the first case the two spare "+OK" lines are just enough to pass for the answers to USER
    // and PASS if the client kept them across the handshake. In the second they come before the
    // client has asked for anything, and the session must end.
    const Caso casi[] = {
        {"+OK lines after the STLS answer", "+OK pronto\r\n", "+OK avvia\r\n+OK\r\n+OK\r\n", true},
        {"+OK lines with the greeting", "+OK pronto\r\n+OK\r\n+OK\r\n", "+OK avvia\r\n", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ServerFinto pop;
        pop.impostaTls(cert);
        pop.saluto = c.saluto;
        pop.script = [&pop, &c](const QString& r, ServerFinto::Connessione& conn) -> QByteArray {
            if (r == QLatin1String("STLS")) {
                // Sent as one block before the handshake, so the spare lines travel in clear right
                // behind the real answer.
                conn.s->write(c.rispostaStls);
                conn.s->flush();
                pop.tls(conn);
                return {};
            }
            if (r.startsWith(QLatin1String("USER ")) || r.startsWith(QLatin1String("PASS ")) || r == QLatin1String("QUIT"))
                return "+OK\r\n";
            return "-ERR\r\n";
        };
        ASSERT_TRUE(pop.listen(QHostAddress::LocalHost));
        clsInternalMailer::RegistraPortePop3(pop.serverPort(), 0);
        ev = Eventi();
        clsInternalMailer m;
        prepara(m, smtp.serverPort(), QStringLiteral("localhost"));
        m.setConnectTimeout(2);
        m.setPOP3Host(QStringLiteral("localhost"));
        m.setUsePopAuthentication(true);
        m.setusername(QStringLiteral("utente"));
        m.setpassword(QStringLiteral("segreta"));
        m.Send();
        EXPECT_TRUE(pop.righeInChiaro().filter(QRegularExpression(QStringLiteral("^(USER|PASS)"))).isEmpty())
            << pop.righeInChiaro().join(QLatin1Char('|')).toStdString();
        if (c.riuscito) {
            EXPECT_EQ(ev.successi, 1) << ev.fallimenti.join(QLatin1Char('|')).toStdString();
            // Each command appears once and in order, which would not hold if a leftover "+OK" had
            // been counted as an answer.
            EXPECT_EQ(pop.tutteLeRighe(), (QStringList{QStringLiteral("STLS"), QStringLiteral("USER utente"),
                                                      QStringLiteral("PASS segreta"), QStringLiteral("QUIT")}));
        } else {
            // The greeting's extra "+OK" is a reply nobody asked for.
            EXPECT_EQ(ev.successi, 0);
            EXPECT_EQ(ev.fallimenti, QStringList{QStringLiteral("Unexpected reply from the POP3 Host: +OK\r\n")});
            // Here all received lines are searched, not just the clear ones: the session ends
            // before any login, encrypted or not.
            EXPECT_TRUE(pop.tutteLeRighe().filter(QRegularExpression(QStringLiteral("^(USER|PASS)"))).isEmpty());
        }
    }
}
