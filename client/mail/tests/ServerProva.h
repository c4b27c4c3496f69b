// Servers of the mailer's tests, all on 127.0.0.1: the aiosmtpd server
// (smtp_server.py), a scripted TCP fake (optionally TLS) for the misbehaving
// servers and POP3, a certificate made by the test, and a recorder of the mail
// object's events.
#pragma once
#include "mail/clsInternalMailer.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace ravo::test::mail {

// A self-signed certificate for "localhost" and 127.0.0.1, made with openssl.
struct Certificato {
    QString cert, key;
    bool crea(const QString& cartella)
    {
        cert = cartella + QStringLiteral("/cert.pem");
        key = cartella + QStringLiteral("/key.pem");
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                 QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                 QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
        return p.waitForFinished(30000) && p.exitCode() == 0;
    }
    QList<QSslCertificate> ca() const { return QSslCertificate::fromPath(cert); }
};

// The aiosmtpd server in a child process; messages land in its folder as JSON.
class ServerSmtp {
public:
    ~ServerSmtp()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.closeWriteChannel();
            if (!m_p.waitForFinished(5000))
                m_p.kill();
            m_p.waitForFinished(2000);
        }
    }
    bool avvia(const QString& cartella, const QStringList& opzioni)
    {
        m_dir = cartella;
        QDir().mkpath(cartella);
        m_p.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(RAVO_MAIL_TEST_DIR "/smtp_server.py"), cartella} + opzioni);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            m_p.waitForReadyRead(200);
            m_out += m_p.readAllStandardOutput();
            const qsizetype i = m_out.indexOf("READY ");
            if (i >= 0 && m_out.indexOf('\n', i) > 0) {
                porta = quint16(m_out.mid(i + 6, m_out.indexOf('\n', i) - i - 6).trimmed().toUInt());
                return true;
            }
            if (m_p.state() == QProcess::NotRunning)
                break;
        }
        ADD_FAILURE() << m_p.readAllStandardError().toStdString();
        return false;
    }
    // The messages taken so far, in order.
    QList<QJsonObject> messaggi() const
    {
        QList<QJsonObject> l;
        for (const QString& f : QDir(m_dir).entryList({QStringLiteral("msg*.json")}, QDir::Files, QDir::Name)) {
            QFile file(m_dir + QLatin1Char('/') + f);
            if (file.open(QIODevice::ReadOnly))
                l << QJsonDocument::fromJson(file.readAll()).object();
        }
        return l;
    }
    quint16 porta = 0;

private:
    QProcess m_p;
    QString m_dir;
    QByteArray m_out;
};

// A TCP server that answers each line it receives as its script says. Replies can
// be written byte by byte. With a certificate it speaks TLS from the first byte, or
// after the script calls tls() (STARTTLS / STLS).
class ServerFinto : public QTcpServer {
public:
    struct Connessione {
        QSslSocket* s = nullptr;
        QByteArray buffer;
        QStringList righe;   // everything received, line by line
        QList<bool> cifrate; // per line: whether it came inside TLS
        bool dati = false;   // inside DATA
    };
    // The reply to a line (empty: none); `c` lets the script look at the connection.
    std::function<QByteArray(const QString& riga, Connessione& c)> script;
    QByteArray saluto = "220 finto ESMTP\r\n";
    bool unByteAllaVolta = false;
    bool tlsImplicito = false;
    QSslCertificate cert;
    QSslKey key;
    std::vector<std::shared_ptr<Connessione>> connessioni;

    void impostaTls(const Certificato& c)
    {
        QFile fc(c.cert), fk(c.key);
        fc.open(QIODevice::ReadOnly);
        fk.open(QIODevice::ReadOnly);
        cert = QSslCertificate(&fc);
        key = QSslKey(&fk, QSsl::Ec);
    }
    void tls(Connessione& c)
    {
        c.s->setLocalCertificate(cert);
        c.s->setPrivateKey(key);
        c.s->startServerEncryption();
    }
    QStringList tutteLeRighe() const
    {
        QStringList l;
        for (const auto& c : connessioni)
            l += c->righe;
        return l;
    }
    // The lines that crossed the network in clear.
    QStringList righeInChiaro() const
    {
        QStringList l;
        for (const auto& c : connessioni)
            for (int i = 0; i < c->righe.size(); ++i)
                if (!c->cifrate.value(i))
                    l << c->righe[i];
        return l;
    }
    void scrivi(Connessione& c, const QByteArray& b)
    {
        if (!unByteAllaVolta) {
            c.s->write(b);
            return;
        }
        for (char ch : b) {
            c.s->write(&ch, 1);
            c.s->flush();
            c.s->waitForBytesWritten(50);
            QTest::qWait(1);
        }
    }

protected:
    void incomingConnection(qintptr fd) override
    {
        auto c = std::make_shared<Connessione>();
        c->s = new QSslSocket(this);
        c->s->setSocketDescriptor(fd);
        connessioni.push_back(c);
        Connessione* cp = c.get();
        connect(c->s, &QSslSocket::readyRead, this, [this, cp] {
            cp->buffer += cp->s->readAll();
            for (;;) {
                const qsizetype i = cp->buffer.indexOf("\r\n");
                if (i < 0)
                    break;
                const QString riga = QString::fromUtf8(cp->buffer.left(i));
                cp->buffer.remove(0, i + 2);
                cp->righe << riga;
                cp->cifrate << cp->s->isEncrypted();
                const QByteArray r = script ? script(riga, *cp) : QByteArray();
                if (!r.isEmpty())
                    scrivi(*cp, r);
            }
        });
        if (tlsImplicito) {
            connect(c->s, &QSslSocket::encrypted, this, [this, cp] {
                if (!saluto.isEmpty())
                    scrivi(*cp, saluto);
            });
            tls(*cp);
        } else if (!saluto.isEmpty()) {
            scrivi(*cp, saluto);
        }
    }
};

// A plain SMTP dialogue for the fake: DATA collected until ".", then 250.
inline QByteArray dialogoSmtp(const QString& riga, ServerFinto::Connessione& c)
{
    if (c.dati) {
        if (riga == QLatin1String(".")) {
            c.dati = false;
            return "250 accettato\r\n";
        }
        return {};
    }
    const QString u = riga.toUpper();
    if (u.startsWith(QLatin1String("EHLO")))
        return "250-finto\r\n250-AUTH LOGIN PLAIN\r\n250 8BITMIME\r\n";
    if (u.startsWith(QLatin1String("HELO")) || u.startsWith(QLatin1String("MAIL")) || u.startsWith(QLatin1String("RCPT")))
        return "250 ok\r\n";
    if (u == QLatin1String("DATA")) {
        c.dati = true;
        return "354 avanti\r\n";
    }
    if (u == QLatin1String("QUIT"))
        return "221 ciao\r\n";
    return "500 che cosa?\r\n";
}

// What the mail object said, in order.
struct Eventi {
    QStringList stati, fallimenti;
    QList<qint32> progressi;
    int successi = 0;
    void collega(ravo::client::clsInternalMailer& m)
    {
        QObject::connect(&m, &ravo::client::clsInternalMailer::Status, [this](const QString& s) { stati << s; });
        QObject::connect(&m, &ravo::client::clsInternalMailer::SendFailed,
                         [this](const QString& s) { fallimenti << s; });
        QObject::connect(&m, &ravo::client::clsInternalMailer::Progress, [this](qint32 p) { progressi << p; });
        QObject::connect(&m, &ravo::client::clsInternalMailer::SendSuccesful, [this] { ++successi; });
    }
};

} // namespace ravo::test::mail
