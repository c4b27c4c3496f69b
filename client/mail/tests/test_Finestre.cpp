// The sending roads and their windows, with the account settings in the company
// database (both kinds): internal SMTP, certified mail over TLS, the mail client,
// the settings windows, and a report sent from the print destination "Email PDF".
#include "DbTest.h"
#include "MailTestEnv.h"
#include "ServerProva.h"
#include "common/MailSender.h"
#include "core/SecretStore.h"
#include "common/modRavoClient.h"
#include "controls/FormRegistry.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "mail/frmInternalMailer.h"
#include "mail/frmInternalMailerCDO.h"
#include "mail/frmInternalMailerParameters.h"
#include "mail/modInternalMailer.h"
#include "mail/modInternalMailerCDO.h"
#include "mail/modMapi.h"
#include "print/arKelmoReport.h"
#include "print/frmMessaggioEmail.h"
#include "print/tests/KelmoTestEnv.h"
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test::mail;
namespace mrc = ravo::client::modRavoClient;

namespace {

// Runs the real senders and their settings windows against local mail servers, a scripted server
// and a captured program launcher, then checks what the window showed and what the other side
// received. Tests write the account through riferimenti under names that begin with the client id,
// and the senders read it from the same database. An observer callback reads labels or the status
// list while the window still exists, and the server's stored messages are examined after the send
// returns. SetUp installs process-wide hooks that TearDown clears again, so one test's servers and
// callbacks do not reach the next. The last test uses no fixture and only checks the geometry of
// the windows.
class MailDb : public test::KelmoTestSu<test::DbTest> {
protected:
    void SetUp() override
    {
        KelmoTestSu<test::DbTest>::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before cn is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The key for stored passwords lives in a file named by this variable. Keeping it under
        // home() gives the test its own key, and PasswordIsStoredEncryptedAndNeverShown swaps
        // users by changing the path.
        qputenv("RAVO_KEY_FILE", QFile::encodeName(home() + QStringLiteral("/key")));
        clsInternalMailer::RegistraFileImpostazioni(home() + QStringLiteral("/corvalte.ini"));
        mrc::objDB = std::make_shared<clsDB>();
        // The global database object and riferimenti share the fixture's one connection, so a
        // setting written by either is read by the other.
        mrc::objDB->cn = cn;
        // Must match the "7" that imposta() and letto() put before each name, otherwise the
        // senders look up other settings than the test wrote.
        mrc::clientID = Variant(QStringLiteral("7"));
        riferimenti.cn = cn;
        modInternalMailer::RegistraMailer();
        // The unit is milliseconds: a window that stays six ticks lasts about 600 ms, the lower
        // bound that CertifiedMailRefusedConnection measures.
        modInternalMailer::RegistraPassoTimer(100);   // the monitors tick ten times faster
        // A failure here leaves SetUp before the timer exists. GoogleTest then skips the test body
        // but still calls TearDown.
        ASSERT_TRUE(cert.crea(home()));
        // The server certificates come from this test's own authority, which no system store
        // knows, so it has to be added before a TLS handshake can be verified.
        clsInternalMailer::RegistraAutoritaAggiuntive(cert.ca());
        // A window that never closes fails the test instead of hanging it.
        guardia = new QTimer;
        // Each start(60000) restarts the countdown, so a test with several sends gives each one a
        // full minute. Nothing stops the timer after a send; the next start or TearDown ends it.
        guardia->setSingleShot(true);
        // ADD_FAILURE records the failure without leaving the function, so the loop below still
        // closes the open dialogs and the blocked send can return.
        QObject::connect(guardia, &QTimer::timeout, [] {
            ADD_FAILURE() << "a window did not close by itself";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->done(0);
        });
    }
    void TearDown() override
    {
        delete guardia;
        // The observers and the launcher capture local variables of a test by reference. They must
        // be dropped here, because a later call would write into a stack frame that no longer
        // exists.
        modInternalMailer::RegistraOsservatore({});
        modInternalMailerCDO::RegistraOsservatore({});
        modInternalMailer::RegistraPassoTimer(0);
        modInternalMailerCDO::RegistraPortaTlsImplicito(0);
        modMapi::RegistraEsecutore({});
        RegistraMailSender(nullptr);
        for (const char* n : {"frmInternalMailerParameters", "frmInternalMailerParametersCDO", "frmMessaggioEmail"})
            FormRegistry::Unregister(QLatin1String(n));
        clsInternalMailer::RegistraAutoritaAggiuntive({});
        clsInternalMailer::RegistraFileImpostazioni(QString());
        // Lets go of the database object, and the connection it holds, before the base class takes
        // its own part down.
        mrc::objDB.reset();
        mrc::clientID = Variant();
        qunsetenv("RAVO_KEY_FILE");
        KelmoTestSu<test::DbTest>::TearDown();
    }
    // The name is built by plain joining, so voce must begin with its own separator: " - Porta
    // SMTP" becomes "7 - Porta SMTP".
    void imposta(const char* voce, const QString& valore)
    {
        riferimenti.SetRiferimentoStandard(Variant(QStringLiteral("7") + QLatin1String(voce)), Variant(valore));
    }
    // A setting that was never stored comes back as an empty string, which the settings test uses
    // to prove that nothing was saved.
    QString letto(const char* voce)
    {
        return riferimenti.GetRiferimentoStandard(Variant(QStringLiteral("7") + QLatin1String(voce))).toString();
    }
    // The SMTP account pointing at a server of the test.
    void accountSmtp(quint16 porta, bool cc)
    {
        imposta(" - Server SMTP", QStringLiteral("127.0.0.1"));
        imposta(" - Porta SMTP", QString::number(porta));
        imposta(" - Mail mittente", QStringLiteral("studio@example.it"));
        imposta(" - Nome mittente", QStringLiteral("Studio Rossi"));
        // The flag and the address are stored separately. The address below is written even when
        // the flag is 0, so a test can show that the flag alone decides whether a copy goes out.
        imposta(" - Carbon Copy", cc ? QStringLiteral("1") : QStringLiteral("0"));
        imposta(" - Mail Carbon Copy", QStringLiteral("archivio@example.it"));
    }
    void accountPec(quint16 porta, bool ssl, const QString& password)
    {
        // A name and not an address, since a verified TLS connection compares the name used to
        // connect with the one in the certificate.
        imposta(" - Server SMTP PEC", QStringLiteral("localhost"));
        imposta(" - Porta SMTP PEC", QString::number(porta));
        imposta(" - Mail mittente PEC", QStringLiteral("studio@pec.example.it"));
        imposta(" - Crittografia SSL PEC", ssl ? QStringLiteral("1") : QStringLiteral("0"));
        imposta(" - Login SMTP PEC", QStringLiteral("1"));
        imposta(" - Username SMTP PEC", QStringLiteral("studio"));
        // Encrypted before storing, as the settings window does. The server is started with the
        // clear password, so a login succeeds only when the sender decrypts this value correctly.
        imposta(" - Password SMTP PEC", SecretStore::Cifra(password, QStringLiteral("mail password")));
        imposta(" - Timeout PEC", QStringLiteral("0"));
    }
    QString file(const QString& nome, const QByteArray& d) { return scriviFile(home(), nome, d); }
    template <class T>
    static T* c(QWidget& f, const char* nome)
    {
        // Searches the whole child tree by object name and type, so a control of another class
        // counts as missing. The failure is recorded but the null pointer is still returned, and
        // callers use it at once: the name has to exist in the window passed.
        T* w = f.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Copies the texts out of the list, so the result outlives the window. It has to be called
    // from an observer, while the sender's window is still there.
    static QStringList righe(QWidget& f)
    {
        QStringList l;
        auto* lista = c<QListWidget>(f, "lstStatus");
        for (int i = 0; i < lista->count(); ++i)
            l << lista->item(i)->text();
        return l;
    }

    clsRiferimentiStandard riferimenti;
    Certificato cert;
    // Starts as null so that TearDown can delete it even when SetUp returned early.
    QTimer* guardia = nullptr;
};

TEST_P(MailDb, InternalSenderDeliversWithAttachmentsCarbonCopyAndPriority)
{
    ServerSmtp server;
    ASSERT_TRUE(server.avvia(home() + QStringLiteral("/posta"), {}));
    accountSmtp(server.porta, true);
    MessaggioPosta m;
    m.destinatari = QStringLiteral("cliente@example.it");
    m.oggetto = QStringLiteral("Estratto conto");
    m.testo = QStringLiteral("In allegato.\nSaluti");
    m.allegati = {file(QStringLiteral("uno.pdf"), "%PDF-1.4 uno"), file(QStringLiteral("due.csv"), "a;b\r\n")};
    m.priorita = 1;
    QStringList etichette;
    // Runs inside InviaEmail, on the sender's own window; the labels are copied because the window
    // is out of reach once the call returns.
    modInternalMailer::RegistraOsservatore([&](QDialog& f) {
        etichette << c<QLabel>(f, "lblProgress")->text() << c<QLabel>(f, "lblTime")->text()
                  << c<QLabel>(f, "lblMessage")->text();
    });
    guardia->start(60000);
    EXPECT_TRUE(modInternalMailer::InviaEmail(riferimenti, m));
    // Three texts for one send also prove that the observer was called exactly once.
    ASSERT_EQ(etichette.size(), 3);
    EXPECT_EQ(etichette[0], QStringLiteral("Invio eseguito!"));
    EXPECT_TRUE(etichette[1].startsWith(QStringLiteral("Messaggio spedito in ")) && etichette[1].endsWith(QStringLiteral(" secondi.")))
        << etichette[1].toStdString();
    // The elapsed time is written with a decimal comma, in the form "0,35 secondi".
    EXPECT_TRUE(etichette[1].contains(QLatin1Char(',')));
    EXPECT_EQ(etichette[2], QStringLiteral("Chiusura in corso ..."));
    EXPECT_TRUE(ui->messages.empty());
    const QList<QJsonObject> posta = server.messaggi();
    ASSERT_EQ(posta.size(), 1);
    EXPECT_EQ(posta[0][QStringLiteral("mail_from")].toString(), QStringLiteral("studio@example.it"));
    // These are the envelope recipients, the ones the server really delivers to. The copy address
    // is appended after the main one, and the Cc header checked below is a separate matter.
    EXPECT_EQ(posta[0][QStringLiteral("rcpt_tos")].toArray().toVariantList(),
              (QVariantList{QStringLiteral("cliente@example.it"), QStringLiteral("archivio@example.it")}));
    const QJsonObject r = leggiConPython(dati(posta[0][QStringLiteral("data")]), home());
    EXPECT_EQ(r[QStringLiteral("X-Priority")].toString(), QStringLiteral("1"));
    EXPECT_EQ(r[QStringLiteral("X-MSMail-Priority")].toString(), QStringLiteral("High"));
    // The "@" entries hold one pair per address, with the display name at index 0 and the address
    // at index 1.
    EXPECT_EQ(r[QStringLiteral("Cc@")].toArray().at(0).toArray().at(1).toString(), QStringLiteral("archivio@example.it"));
    EXPECT_EQ(r[QStringLiteral("From@")].toArray().at(0).toArray().at(0).toString(), QStringLiteral("Studio Rossi"));
    const QJsonArray parti = r[QStringLiteral("parts")].toArray();
    // The text is part 0 and the attachments follow in the order given, so uno.pdf is part 1 and
    // due.csv is part 2.
    ASSERT_EQ(parti.size(), 3);
    EXPECT_EQ(parti[1].toObject()[QStringLiteral("filename")].toString(), QStringLiteral("uno.pdf"));
    // The bytes must match exactly, including the CR LF, which a transfer as plain text could have
    // altered.
    EXPECT_EQ(dati(parti[2].toObject()[QStringLiteral("data")]), QByteArray("a;b\r\n"));

    // Carbon copy flag 0 with an address stored: no copy.
    imposta(" - Carbon Copy", QStringLiteral("0"));
    m.allegati.clear();
    m.priorita = 3;
    guardia->start(60000);
    EXPECT_TRUE(modInternalMailer::InviaEmail(riferimenti, m));
    // The server keeps the messages of both sends, so the second one is at index 1 of a list of
    // two.
    ASSERT_EQ(server.messaggi().size(), 2);
    EXPECT_EQ(server.messaggi()[1][QStringLiteral("rcpt_tos")].toArray().size(), 1);
}

TEST_P(MailDb, RefusedRecipientShowsOneFailureBox)
{
    ServerFinto f;
    // Replaces a single answer and leaves the rest of the dialogue normal, so the send gets as far
    // as the recipient before it is refused.
    f.script = [](const QString& r, ServerFinto::Connessione& conn) -> QByteArray {
        if (r.startsWith(QLatin1String("RCPT")))
            return "550 5.1.1 <cliente@example.it>: casella inesistente\r\n";
        return dialogoSmtp(r, conn);
    };
    ASSERT_TRUE(f.listen(QHostAddress::LocalHost));
    accountSmtp(f.serverPort(), false);
    MessaggioPosta m;
    m.destinatari = QStringLiteral("cliente@example.it");
    m.oggetto = QStringLiteral("Prova");
    QStringList etichette;
    modInternalMailer::RegistraOsservatore([&](QDialog& w) {
        etichette << c<QLabel>(w, "lblProgress")->text() << c<QLabel>(w, "lblTime")->text();
    });
    guardia->start(60000);
    EXPECT_FALSE(modInternalMailer::InviaEmail(riferimenti, m));
    ASSERT_EQ(ui->messages.size(), 1u);
    // The server's reply is shown word for word, with its own line ending, after a fixed
    // introduction.
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Invio dell'email fallito, messaggio di errore: \r\n"
                                                     "550 5.1.1 <cliente@example.it>: casella inesistente\r\n"));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Monitor Internal Mail Sender"));
    // One observer call with both labels blank: after a failure the window shows neither the
    // success text nor a duration.
    EXPECT_EQ(etichette, (QStringList{QString(), QString()}));
    // With its only recipient refused the sender must stop, so the message body never leaves the
    // program.
    EXPECT_FALSE(f.tutteLeRighe().contains(QStringLiteral("DATA")));

    // A server that is not there: the connection never opens, the box says why.
    ui->messages.clear();
    // The account still names this port, but nobody listens on it any more, so the next connection
    // is refused.
    f.close();
    guardia->start(60000);
    EXPECT_FALSE(modInternalMailer::InviaEmail(riferimenti, m));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].prompt.startsWith(QStringLiteral("Invio dell'email fallito, messaggio di errore: \r\n")));
    // The fixed introduction is 49 characters long, counting its CR LF, so more than 50 means that
    // a reason really follows it.
    EXPECT_GT(ui->messages[0].prompt.size(), 50);
}

// The stored password is never the clear text, never in a status line; another
// user's key cannot read it, and a save without typing keeps it.
TEST_P(MailDb, PasswordIsStoredEncryptedAndNeverShown)
{
    const QString segreta = QStringLiteral("Segreta 99");
    {
        frmInternalMailerParameters f;
        c<QCheckBox>(f, "ckLogin")->setChecked(true);
        c<QLineEdit>(f, "txtUserName")->setText(QStringLiteral("studio"));
        auto* pw = c<QLineEdit>(f, "txtPassword");
        EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
        // Blanks around the password are trimmed on saving, while the one inside "Segreta 99" has
        // to survive.
        pw->setText(QStringLiteral("  ") + segreta + QStringLiteral(" "));
        // Qt emits textEdited only for changes made by the user, not for setText(). Raising it by
        // hand makes this count as a typed password, which the last part of the test leaves out on
        // purpose.
        Q_EMIT pw->textEdited(pw->text());
        c<QLineEdit>(f, "txtServer")->setText(QStringLiteral("127.0.0.1"));
        f.SalvaParametri();
    }
    // Reads the column directly, so the checks below see exactly what lies in the database.
    const QString grezzo = cn->Scalar(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] "
                                                      "WHERE [Nome riferimento] = '7 - Password SMTP'"))
                               .toString();
    EXPECT_FALSE(grezzo.contains(QStringLiteral("Segreta")));
    EXPECT_TRUE(SecretStore::EFormaCifrata(grezzo));
    EXPECT_EQ(modInternalMailer::DecifraPassword(grezzo), segreta);
    {
        // A second window loads from the database, so this proves the whole round trip of
        // encrypting, storing and decrypting. The field is enabled because the login flag was
        // saved too.
        frmInternalMailerParameters f;
        EXPECT_EQ(c<QLineEdit>(f, "txtPassword")->text(), segreta);
        EXPECT_TRUE(c<QLineEdit>(f, "txtPassword")->isEnabled());
    }
    // Sent through a server that asks no login: the password reaches no status line.
    ServerSmtp server;
    ASSERT_TRUE(server.avvia(home() + QStringLiteral("/posta"), {}));
    imposta(" - Porta SMTP", QString::number(server.porta));
    // The user name and password are still stored at this point, so only the flag keeps the sender
    // from logging in.
    imposta(" - Login SMTP", QStringLiteral("2"));   // only 1 turns the login on
    imposta(" - Mail mittente", QStringLiteral("studio@example.it"));
    QStringList stati;
    modInternalMailer::RegistraOsservatore([&](QDialog& f) { stati = righe(f); });
    MessaggioPosta m;
    m.destinatari = QStringLiteral("cliente@example.it");
    m.oggetto = QStringLiteral("Prova");
    guardia->start(60000);
    EXPECT_TRUE(modInternalMailer::InviaEmail(riferimenti, m));
    // Without this check the two below would pass on an empty list, for instance if the observer
    // never ran.
    EXPECT_FALSE(stati.isEmpty());
    EXPECT_FALSE(stati.join(QLatin1Char('|')).contains(segreta));
    EXPECT_FALSE(stati.contains(QStringLiteral("Sending Login Authentication...")));

    // Another user's key: the field stays empty and a save keeps the stored value.
    qputenv("RAVO_KEY_FILE", QFile::encodeName(home() + QStringLiteral("/altra-chiave")));
    {
        // The stored value was encrypted with the first key, so it cannot be read here and the
        // field is left blank.
        frmInternalMailerParameters f;
        EXPECT_TRUE(c<QLineEdit>(f, "txtPassword")->text().isEmpty());
        c<QLineEdit>(f, "txtFrom")->setText(QStringLiteral("nuovo@example.it"));
        // The password field was not typed in, so the save must not write its blank content over
        // the stored password.
        f.SalvaParametri();
    }
    // Compared in encrypted form: a blank, or even the same password encrypted anew, would not
    // pass for an untouched value.
    EXPECT_EQ(letto(" - Password SMTP"), grezzo);
    // Shows that the save did run and wrote the other fields, so the unchanged password is not
    // just the result of a save that did nothing.
    EXPECT_EQ(letto(" - Mail mittente"), QStringLiteral("nuovo@example.it"));
}

TEST_P(MailDb, SettingsWindowsRulesAndQuestion)
{
    // Both windows go through the same steps by way of the base class. Their settings differ in
    // the " PEC" suffix, so the second pass again starts with nothing stored.
    for (bool pec : {false, true}) {
        SCOPED_TRACE(pec);
        std::unique_ptr<frmInternalMailerParameters> f(pec ? new frmInternalMailerParametersCDO
                                                           : new frmInternalMailerParameters);
        EXPECT_EQ(f->windowTitle(), pec ? QStringLiteral("Parametri Internal Mail Sender PEC")
                                        : QStringLiteral("Parametri Internal Mail Sender"));
        // First opening: nothing stored.
        EXPECT_EQ(c<QLineEdit>(*f, "txtServer")->text(), QString());
        EXPECT_EQ(c<QLineEdit>(*f, "txtPortaSMTP")->text(), QStringLiteral("25"));
        // Login and carbon copy are off by default, and the fields that depend on them are
        // disabled together with their captions.
        for (const char* n : {"txtUserName", "txtPassword", "txtCC", "lblUserName", "lblPassword", "lblCC"})
            EXPECT_FALSE(c<QWidget>(*f, n)->isEnabled()) << n;
        // Uses findChild directly because c() would record a failure, while here the absence of
        // the field is the expected result for the plain window.
        EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("txtTimeout")) != nullptr, pec);
        if (pec) {
            EXPECT_EQ(c<QLineEdit>(*f, "txtTimeout")->text(), QStringLiteral("30"));
        }
        // Filling in the defaults must not count as an edit, or each untouched window would ask to
        // save on closing.
        EXPECT_FALSE(f->Modificato());

        // The login box opens user and password; clearing it keeps their text.
        c<QCheckBox>(*f, "ckLogin")->click();
        EXPECT_TRUE(f->Modificato());
        EXPECT_TRUE(c<QLineEdit>(*f, "txtUserName")->isEnabled());
        c<QLineEdit>(*f, "txtUserName")->setText(QStringLiteral("utente"));
        c<QCheckBox>(*f, "ckLogin")->click();
        EXPECT_FALSE(c<QLineEdit>(*f, "txtUserName")->isEnabled());
        EXPECT_EQ(c<QLineEdit>(*f, "txtUserName")->text(), QStringLiteral("utente"));
        c<QCheckBox>(*f, "chkCC")->click();
        EXPECT_TRUE(c<QLineEdit>(*f, "txtCC")->isEnabled());

        // Letters into the port (and the time-out) are dropped with a beep.
        f->show();
        // Focus and key presses need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        for (const char* campo : {"txtPortaSMTP", "txtTimeout"}) {
            if (!pec && QLatin1String(campo) == QLatin1String("txtTimeout"))
                continue;
            auto* t = c<QLineEdit>(*f, campo);
            t->setFocus();
            t->setText(QStringLiteral("58"));
            const int bip = ui->beeps;
            // Starting from "58", the "7" is accepted and gives "587", while the "a" is dropped.
            // That makes exactly one beep for two keys.
            QTest::keyClicks(t, QStringLiteral("7a"));
            EXPECT_EQ(t->text(), QStringLiteral("587")) << campo;
            EXPECT_EQ(ui->beeps, bip + 1);
        }

        // The question on closing: Cancel keeps the window, No closes unsaved, Yes saves.
        ui->answer(vbCancel);
        f->close();
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Attenzione i dati sono stati modificati.\rVuoi salvare le modifiche?"));
        EXPECT_EQ(ui->messages[0].style, vbQuestion + vbYesNoCancel);
        ui->answer(vbNo);
        // The close button must ask the same question as closing the window itself.
        c<QPushButton>(*f, "cmdChiudi")->click();
        EXPECT_FALSE(f->isVisible());
        // The port still held an unsaved "587"; an empty setting proves that No wrote nothing.
        EXPECT_EQ(letto(pec ? " - Porta SMTP PEC" : " - Porta SMTP"), QString());
        ui->messages.clear();

        std::unique_ptr<frmInternalMailerParameters> g(pec ? new frmInternalMailerParametersCDO
                                                           : new frmInternalMailerParameters);
        g->show();
        c<QLineEdit>(*g, "txtPortaSMTP")->setText(QStringLiteral("465"));
        // The blanks around the name must be gone from the stored value checked below.
        c<QLineEdit>(*g, "txtServer")->setText(QStringLiteral("  smtp.example.it "));
        ui->answer(vbYes);
        g->close();
        EXPECT_FALSE(g->isVisible());
        EXPECT_EQ(letto(pec ? " - Porta SMTP PEC" : " - Porta SMTP"), QStringLiteral("465"));
        EXPECT_EQ(letto(pec ? " - Server SMTP PEC" : " - Server SMTP"), QStringLiteral("smtp.example.it"));
        // The login box was never touched in this window, so a save writes the unchanged fields as
        // well, here as "0".
        EXPECT_EQ(letto(pec ? " - Login SMTP PEC" : " - Login SMTP"), QStringLiteral("0"));

        // Opened and closed without edits: no question. In the PEC window the SSL box
        // and the time-out mark it changed.
        ui->messages.clear();
        std::unique_ptr<frmInternalMailerParameters> h(pec ? new frmInternalMailerParametersCDO
                                                           : new frmInternalMailerParameters);
        h->show();
        EXPECT_EQ(c<QLineEdit>(*h, "txtPortaSMTP")->text(), QStringLiteral("465"));
        // Loading stored values must not count as an edit either; the check at the first opening
        // covered only the defaults.
        EXPECT_FALSE(h->Modificato());
        if (pec) {
            c<QCheckBox>(*h, "chkSSL")->click();
            EXPECT_TRUE(h->Modificato());
            // Saving closes the window without the question, because nothing is left unsaved.
            c<QPushButton>(*h, "cmdSalva")->click();
            EXPECT_EQ(letto(" - Crittografia SSL PEC"), QStringLiteral("1"));
            EXPECT_TRUE(ui->messages.empty());
        } else {
            c<QPushButton>(*h, "cmdChiudi")->click();
            EXPECT_TRUE(ui->messages.empty());
        }
        EXPECT_FALSE(h->isVisible());
    }
    // The print destination opens them by name.
    EXPECT_TRUE(FormRegistry::Exists(QStringLiteral("frmInternalMailerParameters")));
    EXPECT_TRUE(FormRegistry::Exists(QStringLiteral("frmInternalMailerParametersCDO")));
}

// Certified mail over implicit TLS and STARTTLS, with and without DSN offered.
TEST_P(MailDb, CertifiedMailOverTlsWithNotificationsAndImportance)
{
    const QString pw = QStringLiteral("pec-Pw");
    struct Caso {
        const char* nome;
        bool implicito, dsn, conferma;
        qint32 priorita;
        // Null means that no X-Priority header is expected. That is the case for priority 4, which
        // also gives the importance "normal", whereas 1 gives "high" and 5 gives "low".
        const char* xpriority;
        const char* importance;
    };
    const Caso casi[] = {
        {"implicit TLS, DSN offered", true, true, true, 1, "1", "high"},
        {"STARTTLS, DSN not offered", false, false, true, 5, "5", "low"},
        {"STARTTLS, DSN offered, no receipt", false, true, false, 4, nullptr, "normal"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        ServerSmtp server;
        QStringList opzioni{QStringLiteral("--cert"), cert.cert, QStringLiteral("--key"), cert.key,
                            QStringLiteral("--auth"), QStringLiteral("studio:") + pw};
        if (k.implicito)
            opzioni << QStringLiteral("--implicit");
        if (k.dsn)
            opzioni << QStringLiteral("--dsn");
        ASSERT_TRUE(server.avvia(home() + QStringLiteral("/pec-") + QLatin1String(k.nome).left(3), opzioni));
        // The account has SSL on in every case, so the port is what separates the two kinds. The
        // system picks the server's port, and the sender has to be told when that port speaks TLS
        // from the first byte; with 0 it goes through STARTTLS.
        modInternalMailerCDO::RegistraPortaTlsImplicito(k.implicito ? server.porta : 0);
        accountPec(server.porta, true, pw);
        MessaggioPosta m;
        m.destinatari = QStringLiteral("cliente@pec.example.it");
        m.oggetto = QStringLiteral("Fattura");
        m.testo = QStringLiteral("In allegato.");
        // The blank name in the middle must be skipped. The message then has three parts, the
        // text, f.pdf and g.xml, with g.xml at index 2.
        m.allegati = {file(QStringLiteral("f.pdf"), "%PDF"), QStringLiteral("  "), file(QStringLiteral("g.xml"), "<a/>")};
        m.priorita = k.priorita;
        m.confermaLettura = k.conferma;
        QStringList stati;
        modInternalMailerCDO::RegistraOsservatore([&](QDialog& f) { stati = righe(f); });
        guardia->start(60000);
        EXPECT_TRUE(modInternalMailerCDO::InviaEmailPEC(riferimenti, m)) << stati.join(QLatin1Char('|')).toStdString();
        // Compares the whole list, so a missing, extra or reordered status line fails the test.
        EXPECT_EQ(stati, (QStringList{QStringLiteral("Impostazione configurazione ..."), QStringLiteral("Aggiunta allegati ..."),
                                      QStringLiteral("Invio email ..."), QStringLiteral("Invio eseguito correttamente ...")}));
        const QList<QJsonObject> posta = server.messaggi();
        ASSERT_EQ(posta.size(), 1);
        EXPECT_TRUE(posta[0][QStringLiteral("tls")].toBool());
        EXPECT_EQ(posta[0][QStringLiteral("login")].toString(), QStringLiteral("studio"));
        const QString rcpt = posta[0][QStringLiteral("rcpt_raw")].toArray().at(0).toString();
        // The notification request needs both an offer by the server and a receipt asked for by
        // the sender. Only the first case has both: the second lacks the offer and the third lacks
        // the request.
        if (k.dsn && k.conferma)
            EXPECT_EQ(rcpt, QStringLiteral("TO: <cliente@pec.example.it> NOTIFY=SUCCESS,FAILURE,DELAY"));
        else
            EXPECT_EQ(rcpt, QStringLiteral("TO: <cliente@pec.example.it>"));
        const QJsonObject r = leggiConPython(dati(posta[0][QStringLiteral("data")]), home());
        // A header missing from the parsed message reads as an empty string, which is how its
        // absence is checked.
        EXPECT_EQ(r[QStringLiteral("X-Priority")].toString(), k.xpriority ? QLatin1String(k.xpriority) : QString());
        EXPECT_EQ(r[QStringLiteral("Importance")].toString(), QLatin1String(k.importance));
        EXPECT_EQ(r[QStringLiteral("From@")].toArray().at(0).toArray().at(1).toString(), QStringLiteral("studio@pec.example.it"));
        const QJsonArray parti = r[QStringLiteral("parts")].toArray();
        ASSERT_EQ(parti.size(), 3);
        EXPECT_EQ(parti[2].toObject()[QStringLiteral("filename")].toString(), QStringLiteral("g.xml"));
    }
}

// A refused connection: the status list ends with the error and "Invio fallito ...",
// and the window stays six ticks (six seconds).
TEST_P(MailDb, CertifiedMailRefusedConnection)
{
    // Listening briefly lets the system choose an unused port. Once closed, the port is known to
    // have no server behind it.
    QTcpServer libero;
    ASSERT_TRUE(libero.listen(QHostAddress::LocalHost));
    const quint16 porta = libero.serverPort();
    libero.close();
    accountPec(porta, false, QStringLiteral("x"));
    // Must come after accountPec(), which turns the login on.
    imposta(" - Login SMTP PEC", QStringLiteral("0"));
    MessaggioPosta m;
    m.destinatari = QStringLiteral("cliente@pec.example.it");
    m.oggetto = QStringLiteral("Fattura");
    QStringList stati;
    modInternalMailerCDO::RegistraOsservatore([&](QDialog& f) { stati = righe(f); });
    QElapsedTimer t;
    t.start();
    guardia->start(60000);
    EXPECT_FALSE(modInternalMailerCDO::InviaEmailPEC(riferimenti, m));
    // Six ticks of 100 ms each.
    EXPECT_GE(t.elapsed(), 6 * 100);   // after a success it would be two ticks
    // Three progress lines come first, then the error at index 3 and the closing line at index 4;
    // a success has only one line after the three.
    ASSERT_EQ(stati.size(), 5);
    EXPECT_TRUE(stati[3].startsWith(QStringLiteral("40002 - "))) << stati[3].toStdString();
    EXPECT_TRUE(stati[3].contains(QStringLiteral("refused"), Qt::CaseInsensitive)) << stati[3].toStdString();
    EXPECT_EQ(stati[4], QStringLiteral("Invio fallito ..."));
    // This sender reports a failure only in its list, unlike the internal one, which opens a
    // message box.
    EXPECT_TRUE(ui->messages.empty());
}

TEST_P(MailDb, MailClientRoadAndItsCodes)
{
    struct Chiamata {
        QString programma;
        QStringList argomenti;
    };
    std::vector<Chiamata> chiamate;
    // Captured by reference, so changing it later changes the exit code of the next launch.
    int uscita = 0;
    modMapi::RegistraEsecutore([&](const QString& p, const QStringList& a) {
        chiamate.push_back({p, a});
        return uscita;
    });
    // The second name has a blank and an accented letter, and must still arrive as one unbroken
    // argument.
    const QString a = file(QStringLiteral("a.pdf"), "1"), b = file(QStringLiteral("b è.pdf"), "2");
    EXPECT_TRUE(modMapi::InviaEmailMapiAvanzata(QStringLiteral("x@example.it;y@example.it"), QStringLiteral("Oggetto"),
                                                QStringLiteral("Testo"), {a, b}, true, 2));
    ASSERT_EQ(chiamate.size(), 1u);
    EXPECT_EQ(chiamate[0].programma, QStringLiteral("xdg-email"));
    // Each file gets its own --attach option, and the recipients come last as one argument, still
    // joined by the semicolon.
    EXPECT_EQ(chiamate[0].argomenti,
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Oggetto"),
                           QStringLiteral("--body"), QStringLiteral("Testo"), QStringLiteral("--attach"), a,
                           QStringLiteral("--attach"), b, QStringLiteral("x@example.it;y@example.it")}));
    // In every call of this test the last argument equals the number of attachments in the list,
    // here none.
    EXPECT_TRUE(modMapi::InviaEmailMapiAvanzata(QStringLiteral("x@example.it"), QStringLiteral("O"), QStringLiteral("T"),
                                                {}, false, 0));
    EXPECT_FALSE(chiamate.back().argomenti.contains(QStringLiteral("--attach")));
    EXPECT_TRUE(ui->messages.empty());

    // Pairs the program's exit code with the message shown. Code 2 becomes error 11, codes 3 and
    // -1 become a failed logon with error 3, and codes 4 and 1 become the general error 2.
    const struct {
        int uscita;
        QString messaggio;
    } codici[] = {
        {2, QStringLiteral("Messaggio non inviato. Errore = 11 - Descrizione errore: Attachment Not Found")},
        {3, QStringLiteral("Logon fallito. Errore = 3 - Descrizione errore: LogIn Failure")},
        {-1, QStringLiteral("Logon fallito. Errore = 3 - Descrizione errore: LogIn Failure")},
        {4, QStringLiteral("Messaggio non inviato. Errore = 2 - Descrizione errore: Failure")},
        {1, QStringLiteral("Messaggio non inviato. Errore = 2 - Descrizione errore: Failure")},
    };
    for (const auto& k : codici) {
        // Cleared on each round so that the count below means one box for this code alone.
        ui->messages.clear();
        uscita = k.uscita;
        EXPECT_FALSE(modMapi::InviaEmailMapiAvanzata(QStringLiteral("x@example.it"), QStringLiteral("O"),
                                                     QStringLiteral("T"), {a}, false, 1));
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].prompt, k.messaggio);
        EXPECT_EQ(ui->messages[0].title, QStringLiteral("InviaEmailMapiAvanzata"));
        EXPECT_EQ(ui->messages[0].style, vbExclamation);
    }
    // A missing file and a recipient that would read as an option never reach the program.
    const size_t prima = chiamate.size();
    ui->messages.clear();
    // With exit code 0 a launch would succeed, so the two refusals below can only come from checks
    // made before the program is started.
    uscita = 0;
    EXPECT_FALSE(modMapi::InviaEmailMapiAvanzata(QStringLiteral("x@example.it"), QStringLiteral("O"), QStringLiteral("T"),
                                                 {a, home() + QStringLiteral("/manca.pdf")}, false, 2));
    // The recipients are passed as a bare argument, so a text that begins with dashes would be
    // taken by the program as an option.
    EXPECT_FALSE(modMapi::InviaEmailMapiAvanzata(QStringLiteral("--exec=x"), QStringLiteral("O"), QStringLiteral("T"),
                                                 {}, false, 0));
    EXPECT_EQ(chiamate.size(), prima);
    // One box for each refusal; the missing file gives the same text as exit code 2 did.
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[0].prompt,
              QStringLiteral("Messaggio non inviato. Errore = 11 - Descrizione errore: Attachment Not Found"));

    // Codes without a text of their own fall back to "MAPI Error" and the number, negative ones
    // included, and 0 gives an empty text. 26 and 27 stand on either side of the last known code.
    const struct {
        qint32 codice;
        const char* testo;
    } tabella[] = {{0, ""}, {1, "User Abort"}, {7, "MAPI Error 7"}, {11, "Attachment Not Found"}, {20, "Type Not Suppported"},
                   {26, "Not Supported"}, {27, "MAPI Error 27"}, {99, "MAPI Error 99"}, {-3, "MAPI Error -3"}};
    for (const auto& k : tabella)
        EXPECT_EQ(modMapi::DescrizioneErroreMapi(k.codice), QLatin1String(k.testo)) << k.codice;

    // The registered sender takes this road for the e-mail window's choice 1.
    ASSERT_NE(MailSenderInterno(), nullptr);
    MessaggioPosta m;
    m.destinatari = QStringLiteral("z@example.it");
    m.oggetto = QStringLiteral("Via client");
    // The exit code is still 0 from the refusal checks above, so this launch succeeds.
    EXPECT_TRUE(InviaTramiteMapiAvanzata(m));
    EXPECT_EQ(chiamate.back().argomenti.last(), QStringLiteral("z@example.it"));
}

// A report sent to "Email PDF" with the internal sender, and by certified mail over TLS.
const QByteArray kLayout = R"(<RavoReport version="1">
  <Page width="11906" height="16838" marginLeft="567" marginTop="567" marginRight="567" marginBottom="567"/>
  <Detail name="Corpo" height="250">
    <TextBox name="txtCodice" fieldName="Codice Nazione" left="0" top="0" width="1000" height="250"/>
    <DataControl name="DAODataControl1"/>
  </Detail>
</RavoReport>
)";

TEST_P(MailDb, ReportFromThePrintDestinationReachesTheServer)
{
    // Makes the e-mail window available by name; TearDown unregisters it.
    RegistraMessaggioEmail();
    // The table is emptied first so that the report is built from one known row. Its column must
    // have the name that the layout's fieldName gives.
    cn->Execute(QStringLiteral("DELETE FROM [Nazioni]"));
    cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione]) VALUES ('086', 'Italia')"));
    const QString layout = home() + QStringLiteral("/Stampa elenco.xml");
    scriviFile(home(), QStringLiteral("Stampa elenco.xml"), kLayout);
    QDir().mkpath(home() + QStringLiteral("/Documenti PDF"));
    const QString pw = QStringLiteral("pec-Pw");
    // Both servers run for the whole test. A message sent by the wrong road would be missing from
    // the list that is checked.
    ServerSmtp smtp, pec;
    ASSERT_TRUE(smtp.avvia(home() + QStringLiteral("/smtp"), {}));
    ASSERT_TRUE(pec.avvia(home() + QStringLiteral("/pec"), {QStringLiteral("--cert"), cert.cert, QStringLiteral("--key"),
                                                            cert.key, QStringLiteral("--auth"), QStringLiteral("studio:") + pw}));
    accountSmtp(smtp.porta, false);
    accountPec(pec.porta, true, pw);
    for (bool tramitePec : {false, true}) {
        SCOPED_TRACE(tramitePec);
        QString pdf;
        {
            clsKelmo k;
            k.setMostraReport(true);
            k.settitoloReport(QStringLiteral("ELENCO"));
            k.setnomeReport(layout);
            k.setPrintDestination(5);
            k.Report().setConnessione(cn);
            QString sql = QStringLiteral("SELECT [Codice Nazione] FROM [Nazioni];");
            ASSERT_TRUE(k.ConnectReportToDB(QString(), sql, QString()));
            k.SetFileNamePDFAuto();
            k.setEmailDestinatario(QStringLiteral("cliente@example.it"));
            k.setEmailDiretto(true);
            // Choice 2 is the internal sender for both kinds of mail, whereas 1 is the mail
            // client. setinviaTramitePEC() then decides which of the two accounts is used.
            k.setClientPosta(2);
            k.setClientPostaPEC(2);
            k.setinviaTramitePEC(tramitePec);
            guardia->start(60000);
            k.ShowReport();
            // The path is copied out before the report object is destroyed at the end of this
            // block; the file itself must still exist afterwards.
            pdf = k.FileNamePDF();
        }
        const QList<QJsonObject> posta = (tramitePec ? pec : smtp).messaggi();
        ASSERT_EQ(posta.size(), 1);
        // The plain account is not encrypted and the certified one is, so this flag also confirms
        // which road the message took.
        EXPECT_EQ(posta[0][QStringLiteral("tls")].toBool(), tramitePec);
        const QJsonObject r = leggiConPython(dati(posta[0][QStringLiteral("data")]), home());
        const QJsonArray parti = r[QStringLiteral("parts")].toArray();
        // The message text and the one PDF.
        ASSERT_EQ(parti.size(), 2);
        EXPECT_EQ(parti[1].toObject()[QStringLiteral("filename")].toString(), QFileInfo(pdf).fileName());
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The attachment must equal the file on disk byte for byte, not just carry its name.
        EXPECT_EQ(dati(parti[1].toObject()[QStringLiteral("data")]), f.readAll());
    }
    EXPECT_TRUE(ui->messages.empty()) << (ui->messages.empty() ? std::string() : ui->messages[0].prompt.toStdString());
}

// Creates the parameterised runs; without it GoogleTest would have no instance of the MailDb tests
// to run.
RAVO_BOTH_KINDS(MailDb);

// Each window at its default size: every control inside the window and not under
// another. With RAVO_MAIL_PNG set, the pictures are written there.
TEST(MailFinestre, ControlsLieInsideTheWindowAtItsDefaultSize)
{
    std::vector<std::unique_ptr<QWidget>> finestre;
    finestre.emplace_back(new frmInternalMailer);
    finestre.emplace_back(new frmInternalMailerCDO);
    finestre.emplace_back(new frmInternalMailerParameters);
    finestre.emplace_back(new frmInternalMailerParametersCDO);
    const QString cartella = qEnvironmentVariable("RAVO_MAIL_PNG");
    for (auto& w : finestre) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const QRect dentro = w->rect();
        QList<QWidget*> visibili;
        // Looks at all descendants and not only direct children, because controls can sit inside
        // other containers.
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w.get()) || (c->parentWidget() != w.get() && !qobject_cast<QWidget*>(c->parentWidget())))
                continue;
            // A nested control's position is relative to its parent, so it is mapped to the window
            // before it is compared.
            const QRect r(c->mapTo(w.get(), QPoint(0, 0)), c->size());
            EXPECT_TRUE(dentro.contains(r)) << c->objectName().toStdString();
            // Only these kinds take part in the overlap check. A container always intersects the
            // controls it holds and would give false failures.
            if (qobject_cast<QLabel*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QCheckBox*>(c) ||
                qobject_cast<QPushButton*>(c)) {
                // A caption that does not fit is cut.
                if (auto* l = qobject_cast<QLabel*>(c); l && !l->text().isEmpty()) {
                    EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
                }
                if (auto* k = qobject_cast<QCheckBox*>(c)) {
                    EXPECT_GE(k->width(), k->sizeHint().width()) << k->objectName().toStdString();
                }
                visibili << c;
            }
        }
        // Starting j after i compares each pair once and never a control with itself: four
        // controls give six comparisons.
        for (int i = 0; i < visibili.size(); ++i)
            for (int j = i + 1; j < visibili.size(); ++j) {
                const QRect a(visibili[i]->mapTo(w.get(), QPoint(0, 0)), visibili[i]->size());
                const QRect b(visibili[j]->mapTo(w.get(), QPoint(0, 0)), visibili[j]->size());
                // Controls that only touch do not intersect: one at x 0 with width 100 covers 0 to
                // 99, and its neighbour may begin at 100.
                EXPECT_FALSE(a.intersects(b))
                    << visibili[i]->objectName().toStdString() << " / " << visibili[j]->objectName().toStdString();
            }
        // The pictures are written even when a check above failed, since those checks do not stop
        // the test.
        if (!cartella.isEmpty())
            w->grab().save(cartella + QLatin1Char('/') + w->objectName() + QStringLiteral(".png"));
        if (auto* d = qobject_cast<QDialog*>(w.get()))
            d->done(0);
    }
}

} // namespace
