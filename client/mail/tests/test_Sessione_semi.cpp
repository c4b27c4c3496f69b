// The SMTP dialogue driven by seed server scripts and by mutations of them (a fixed
// pseudo-random sequence): whatever the server answers, the user name and the
// password never cross the network in clear, the password goes only after the
// client's own AUTH LOGIN and user name, and each Send ends with exactly one event.
//
// A script has one step per line: the reply to the client's n-th line (the first
// step is the greeting), its lines joined by "|"; "<TLS>" at its end starts TLS
// after the reply; "-" is no reply. The message text between DATA and "." is no step.
#include "MailTestEnv.h"
#include "ServerProva.h"
#include <QDirIterator>
#include <QRandomGenerator>

using namespace ravo::client;
using namespace ravo::test::mail;

namespace {

using Passi = QStringList;

Passi Leggi(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    Passi p = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    p.removeAll(QString());
    return p;
}

// The fake's script for the steps after the greeting.
struct Copione {
    ServerFinto& f;
    Passi passi;
    int prossimo = 1;
    QByteArray operator()(const QString& riga, ServerFinto::Connessione& c)
    {
        if (c.dati) {
            if (riga != QLatin1String("."))
                return {};
            c.dati = false;
        }
        if (prossimo >= passi.size())
            return {};
        const QString passo = passi[prossimo++];
        if (passo.startsWith(QLatin1String("354")))
            c.dati = true;
        return Scrivi(passo, c);
    }
    QByteArray Scrivi(QString passo, ServerFinto::Connessione& c)
    {
        const bool tls = passo.endsWith(QLatin1String("<TLS>"));
        if (tls)
            passo.chop(5);
        const QByteArray risposta = passo == QLatin1String("-") ? QByteArray() : (passo.replace(u'|', QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        if (!tls)
            return risposta;
        c.s->write(risposta);
        c.s->flush();
        f.tls(c);
        return {};
    }
};

const char* const kTavolozza[] = {"220 ok", "250 ok", "250-finto|250 STARTTLS", "250-finto|250 AUTH LOGIN",
                                  "334 VXNlcm5hbWU6", "334 UGFzc3dvcmQ6", "235 ok", "354 avanti", "221 ciao",
                                  "535 no", "+OK", "-", "220 avanti<TLS>", "250 ok|334 UGFzc3dvcmQ6"};

Passi Muta(Passi p, QRandomGenerator& caso)
{
    for (int n = 1 + int(caso.bounded(2)); n > 0; --n) {
        const int i = int(caso.bounded(int(p.size())));
        const QString nuovo = QString::fromLatin1(kTavolozza[caso.bounded(int(std::size(kTavolozza)))]);
        switch (caso.bounded(4)) {
        case 0: p[i] = nuovo; break;
        case 1: p.insert(i, nuovo); break;
        case 2: if (p.size() > 1) p.removeAt(i); break;
        default: p[i] += QLatin1Char('|') + nuovo; break;
        }
    }
    return p;
}

class SessioneSemi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        clsInternalMailer::RegistraFileImpostazioni(dir.filePath(QStringLiteral("corvalte.ini")));
        ASSERT_TRUE(cert.crea(dir.path()));
        clsInternalMailer::RegistraAutoritaAggiuntive(cert.ca());
    }
    void TearDown() override
    {
        clsInternalMailer::RegistraFileImpostazioni(QString());
        clsInternalMailer::RegistraAutoritaAggiuntive({});
    }
    void Esegui(const Passi& passi)
    {
        SCOPED_TRACE(passi.join(QStringLiteral(" / ")).toStdString());
        ServerFinto f;
        f.impostaTls(cert);
        Copione copione{f, passi};
        f.saluto = copione.Scrivi(passi.value(0), *std::make_unique<ServerFinto::Connessione>());
        f.script = std::ref(copione);
        ASSERT_TRUE(f.listen(QHostAddress::LocalHost));
        Eventi ev;
        clsInternalMailer m;
        m.setSMTPHostValidation(3);
        m.setSMTPHost(QStringLiteral("localhost"));
        m.setSMTPPort(f.serverPort());
        m.setConnectRetry(1);
        m.setConnectTimeout(1);
        m.setMessageTimeout(1);
        m.setFrom(QStringLiteral("mittente@example.it"));
        m.setRecipient(QStringLiteral("uno@example.it;due@example.it"));
        m.setSubject(QStringLiteral("Prova"));
        m.setMessage(QStringLiteral("Corpo"));
        m.setUseAuthentication(true);
        m.setusername(QStringLiteral("utente"));
        m.setpassword(QStringLiteral("Pw-segreta"));
        ev.collega(m);
        m.Send();
        EXPECT_EQ(ev.successi + ev.fallimenti.size(), 1) << ev.fallimenti.join(QLatin1Char('|')).toStdString();
        const QString utente64 = QString::fromLatin1(QByteArray("utente").toBase64());
        const QString password64 = QString::fromLatin1(QByteArray("Pw-segreta").toBase64());
        const QStringList chiaro = f.righeInChiaro();
        EXPECT_FALSE(chiaro.contains(utente64) || chiaro.contains(password64))
            << chiaro.join(QLatin1Char('|')).toStdString();
        const QStringList tutte = f.tutteLeRighe();
        const qsizetype pw = tutte.indexOf(password64);
        if (pw >= 0) {
            // After the client's AUTH LOGIN and its user name, in this order, each once.
            const qsizetype auth = tutte.lastIndexOf(QStringLiteral("AUTH LOGIN"), pw);
            ASSERT_GE(auth, 0);
            EXPECT_EQ(tutte.indexOf(utente64, auth), auth + 1);
            EXPECT_EQ(pw, auth + 2);
            EXPECT_EQ(tutte.count(password64), 1);
        }
        for (const QString& s : ev.stati + ev.fallimenti)
            EXPECT_FALSE(s.contains(QStringLiteral("Pw-segreta")));
        if (ev.successi == 1) {
            EXPECT_TRUE(tutte.contains(QStringLiteral("DATA")) && tutte.contains(QStringLiteral(".")));
        }
    }
    QTemporaryDir dir;
    Certificato cert;
};

TEST_F(SessioneSemi, SemiEMutazioni)
{
    QStringList semi;
    QDirIterator it(QStringLiteral(RAVO_MAIL_TEST_DIR "/semi"), {QStringLiteral("*.txt")}, QDir::Files);
    while (it.hasNext())
        semi << it.next();
    semi.sort();
    ASSERT_GE(semi.size(), 4);
    QRandomGenerator caso(188);
    for (const QString& s : semi) {
        const Passi passi = Leggi(s);
        Esegui(passi);
        for (int k = 0; k < 10; ++k)
            Esegui(Muta(passi, caso));
    }
}

} // namespace
