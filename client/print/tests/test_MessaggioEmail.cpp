// The new-message window: the sending paths, the recipient and attachment lists,
// the keys, and the print object's e-mail destination through it.
#include "ArchiviZipProva.h"
#include "DbTest.h"
#include "FineDiscoPieno.h"
#include "KelmoTestEnv.h"
#include "PdfLetto.h"
#include "ReportTestEnv.h"
#include "common/MailSender.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "print/frmMessaggioEmail.h"
#include "runtime/ScritturaFile.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace ravo;
using namespace ravo::client;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// One recorded start of the mail program. The arguments stay a list, as they were passed, so a
// path holding blanks or semicolons can be checked as a single argument.
struct Chiamata {
    QString programma;
    QStringList argomenti;
};

// The internal sender's stand-in: records each message and answers as told.
class SenderFinto : public MailSender {
public:
    // One message as a sender path received it: which path, the whole message, and whether the
    // settings store was passed along with it.
    struct Invio {
        QString percorso;
        MessaggioPosta messaggio;
        bool conStore;
    };
    // The three sending methods end in the same recorder and differ in the path name and in the
    // store; MAPI has none to pass, so it hands over a null pointer.
    bool InviaEmail(clsRiferimentiStandard& r, const MessaggioPosta& m) override { return registra("SMTP", m, &r); }
    bool InviaEmailPEC(clsRiferimentiStandard& r, const MessaggioPosta& m) override { return registra("PEC", m, &r); }
    bool InviaEmailMapiAvanzata(const MessaggioPosta& m) override { return registra("MAPI", m, nullptr); }
    void ApriParametri() override {}
    void ApriParametriPEC() override {}

    std::vector<Invio> invii;
    QStringList rifiutati;   // recipient texts that fail

private:
    bool registra(const char* percorso, const MessaggioPosta& m, clsRiferimentiStandard* r)
    {
        // Recorded before the answer is decided, so a refused message also counts as an attempt;
        // the tests rely on this when they count the entries tried.
        invii.push_back({QString::fromLatin1(percorso), m, r != nullptr});
        // The whole recipient text is compared, so an entry such as "a;b" is refused only if
        // exactly that text was listed, not for one of its addresses.
        return !rifiutati.contains(m.destinatari);
    }
};

class MessaggioTest : public test::KelmoTest {
protected:
    void SetUp() override
    {
        test::KelmoTest::SetUp();
        // Takes the place of starting the mail program, so no test here launches one. The lambda
        // reads esitoMail at each call, and its default 0 means success.
        mcr::RegistraEseguiMail([this](const QString& programma, const QStringList& argomenti) {
            chiamate.push_back({programma, argomenti});
            return esitoMail;
        });
    }
    void TearDown() override
    {
        mcr::RegistraEseguiMail({});
        RegistraMailSender(nullptr);
        frmMessaggioEmail::RegistraSceltaFile({});
        frmMessaggioEmail::RegistraMostra({});
        FormRegistry::Unregister(QStringLiteral("frmMessaggioEmail"));
        test::KelmoTest::TearDown();
    }
    // Creates the file in the test's home folder and returns its full path, ready to be used as an
    // attachment. One byte of content is enough where only the path matters.
    QString file(const QString& nome, const QByteArray& dati = "x") const
    {
        const QString p = home() + QLatin1Char('/') + nome;
        scrivi(p, dati);
        return p;
    }
    template <class T>
    static T* c(QWidget& f, const char* nome)
    {
        // Looks a control up by type and object name together, so both must match the window's
        // own. A miss is reported with the name that was asked for, and the result is then null.
        T* w = f.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    static QStringList voci(QWidget& f, const char* lista)
    {
        QStringList v;
        QListWidget* l = c<QListWidget>(f, lista);
        for (int i = 0; i < l->count(); ++i)
            v << l->item(i)->text();
        return v;
    }
    // The window's recipient list shows each address after 31 blanks, so expected entries must be
    // built with the same padding. The senders and the mail program get the address without it.
    static QString voce(const QString& testo) { return QString(31, QLatin1Char(' ')) + testo; }
    static void invia(frmMessaggioEmail& f)
    {
        // Triggers the toolbar's send action, so a test goes through the same handler as a user's
        // click, including the adding of a recipient that is typed but not yet in the list.
        ActiveBar* barra = f.findChild<ActiveBar*>(QStringLiteral("acbControlli"));
        ASSERT_NE(barra, nullptr);
        barra->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuInvia"))->action()->trigger();
    }
    // Every entry of an archive (name, content), in its order; none when it cannot be read.
    static QList<std::pair<QString, QByteArray>> vociDellArchivio(const QString& archivio)
    {
        QList<std::pair<QString, QByteArray>> out;
        int err = 0;
        // Opened read-only and with the library's stricter consistency check, so a damaged archive
        // yields an empty list instead of a partial one.
        zip_t* za = zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
        if (!za)
            return out;
        for (zip_int64_t i = 0, n = zip_get_num_entries(za, 0); i < n; ++i) {
            zip_stat_t st;
            zip_stat_index(za, zip_uint64_t(i), 0, &st);
            QByteArray dati(qsizetype(st.size), '\0');
            zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
            // The entry must be read to its full stated size. Otherwise a placeholder text takes
            // the place of the content, so a comparison with the real bytes fails visibly instead
            // of passing on zero-filled data.
            if (!zf || zip_fread(zf, dati.data(), st.size) != zip_int64_t(st.size))
                dati = "<illeggibile>";
            if (zf)
                zip_fclose(zf);
            out.push_back({QString::fromUtf8(st.name), dati});
        }
        // Closes the archive without writing anything back, as a reader should.
        zip_discard(za);
        return out;
    }
    // The attachment paths handed to xdg-email in one call.
    static QStringList allegatiDi(const Chiamata& c)
    {
        // Options and values alternate in the argument list, so each "--attach" is followed by its
        // path. The loop stops one short of the end, which keeps the look at the next argument
        // inside the list.
        QStringList a;
        for (int i = 0; i + 1 < c.argomenti.size(); ++i)
            if (c.argomenti[i] == QLatin1String("--attach"))
                a << c.argomenti[i + 1];
        return a;
    }

    std::vector<Chiamata> chiamate;
    int esitoMail = 0;
};

// Every entry is a message of its own with all the attachments; one entry with
// two addresses is one message to both; paths are arguments, never shell text.
TEST_F(MessaggioTest, MessaggioUnaChiamataPerVoceConTuttiGliAllegati)
{
    // The blank, the semicolon and the "$(...)" would each mean something to a shell. The name
    // arriving unchanged as one argument shows that no shell reads it.
    const QString a = file(QStringLiteral("fattura 1;$(touch PRESO).pdf"));
    const QString b = file(QStringLiteral("b.pdf"));
    frmMessaggioEmail f;
    f.Compila(QStringLiteral("uno@example.it"), QStringLiteral("Fatture"), QStringLiteral("In allegato."), {a, b});
    // Moves the recipient that Compila filled in from the field into the list, which frees the
    // field for the second entry.
    c<QPushButton>(f, "cmdIns")->click();
    c<QLineEdit>(f, "txtDestinatario")->setText(QStringLiteral("due@example.it;tre@example.com"));
    invia(f);   // the typed recipient is added first, then sent

    // Two calls for three addresses: the number of messages follows the entries, not the
    // addresses.
    ASSERT_EQ(chiamate.size(), 2u);
    for (const Chiamata& ch : chiamate) {
        EXPECT_EQ(ch.programma, QStringLiteral("xdg-email"));
        EXPECT_EQ(allegatiDi(ch), (QStringList{a, b}));
        EXPECT_TRUE(ch.argomenti.contains(QStringLiteral("Fatture")));
        EXPECT_TRUE(ch.argomenti.contains(QStringLiteral("In allegato.")));
    }
    EXPECT_EQ(chiamate[0].argomenti.mid(chiamate[0].argomenti.size() - 1), QStringList{QStringLiteral("uno@example.it")});
    EXPECT_EQ(chiamate[1].argomenti.mid(chiamate[1].argomenti.size() - 2),
              (QStringList{QStringLiteral("due@example.it"), QStringLiteral("tre@example.com")}));
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/PRESO")));
    EXPECT_EQ(f.result(), QDialog::Accepted) << "all served: the window closes";
    // An entry leaves the list when its message has been accepted, so after a complete success
    // nothing is left to send twice.
    EXPECT_TRUE(voci(f, "lstDestinatari").isEmpty());
    EXPECT_TRUE(ui->messages.empty());
}

// The path table: what each path receives, and the two paths without a sender.
TEST_F(MessaggioTest, MessaggioPercorsiDiInvio)
{
    const QString a = file(QStringLiteral("a.pdf"));
    // The semicolon separates addresses, so a path that contains one shows whether attachments are
    // wrongly split in the same way.
    const QString b = file(QStringLiteral("b;c.pdf"));
    struct Caso {
        qint16 client;
        bool pec;
        bool conSender;
        const char* percorso;   // "" xdg-email, nullptr nothing
        bool esito;
    };
    // The client number picks the path and the PEC flag matters only within it: client 2 goes by
    // SMTP or PEC, client 1 by MAPI when a sender is registered and otherwise by the mail client,
    // client 0 by the mail client in any case. Client 2 without a sender has no substitute, and
    // client 3 is refused even with one.
    const Caso casi[] = {
        {2, false, true, "SMTP", true},
        {2, true, true, "PEC", true},
        {1, true, true, "MAPI", true},
        {0, true, true, "", true},     // PEC through the mail client leaves as ordinary mail
        {1, false, false, "", true},   // no sender yet: the mail client
        {2, false, false, nullptr, false},
        {2, true, false, nullptr, false},
        {3, false, true, nullptr, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(testing::Message() << "client " << k.client << " pec " << k.pec << " sender " << k.conSender);
        // A new recorder for each case, so its list starts empty. It is created even when it is
        // not registered, which lets the checks below prove that it was not reached.
        auto sender = std::make_shared<SenderFinto>();
        RegistraMailSender(k.conSender ? sender : nullptr);
        chiamate.clear();
        ui->messages.clear();
        frmMessaggioEmail f;
        f.ClientPosta = k.client;
        f.Priorita = 5;
        f.ConfermaLettura = true;
        // Three attachments are passed with a limit of 2, so the third must be dropped on
        // whichever path is taken. The recipients form one entry with two addresses, and the
        // return value is the case's expected outcome.
        const bool esito = f.InviaMessaggio(QStringLiteral("x@example.it;y@example.it"), QStringLiteral("Oggetto"),
                                            QStringLiteral("Testo"), {a, b, file(QStringLiteral("terzo.pdf"))}, true,
                                            2, k.pec);
        EXPECT_EQ(esito, k.esito);
        // First the cases where nothing may leave: neither the sender nor the mail program is
        // reached, and the user gets exactly one warning. Client 3 is warned as well, but its
        // wording is not fixed here.
        if (!k.percorso) {
            EXPECT_TRUE(sender->invii.empty());
            EXPECT_TRUE(chiamate.empty());
            ASSERT_EQ(ui->messages.size(), 1u);
            EXPECT_EQ(ui->messages[0].style, vbExclamation);
            if (k.client == 2) {
                EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Invio tramite mail sender interno non disponibile."));
            }
            continue;
        }
        EXPECT_TRUE(ui->messages.empty());
        // Looks at the first character, so it is true for the mail client cases. The null pointer
        // had to be ruled out above before this one can be read.
        if (!*k.percorso) {
            ASSERT_EQ(chiamate.size(), 1u);
            EXPECT_EQ(allegatiDi(chiamate[0]), (QStringList{a, b}));
            EXPECT_TRUE(sender->invii.empty());
            continue;
        }
        ASSERT_EQ(sender->invii.size(), 1u);
        const auto& inv = sender->invii[0];
        EXPECT_EQ(inv.percorso, QString::fromLatin1(k.percorso));
        // The internal sender receives the entry whole, with both addresses in one text; splitting
        // it into separate arguments belongs to the mail client path.
        EXPECT_EQ(inv.messaggio.destinatari, QStringLiteral("x@example.it;y@example.it"));
        EXPECT_EQ(inv.messaggio.allegati, (QStringList{a, b})) << "the first two, each path whole";
        EXPECT_EQ(inv.messaggio.priorita, 5);
        EXPECT_TRUE(inv.messaggio.confermaLettura);
        EXPECT_EQ(inv.conStore, k.client == 2) << "the settings store goes to the SMTP and PEC paths";
        EXPECT_TRUE(chiamate.empty());
    }
}

// A failing path keeps the window open with the entries not yet served.
TEST_F(MessaggioTest, MessaggioFallitoRestaNellaFinestra)
{
    auto sender = std::make_shared<SenderFinto>();
    // The refused entry is the middle one, so the test can tell "stop at the first failure" from
    // "go on with the rest".
    sender->rifiutati << QStringLiteral("due@example.it");
    RegistraMailSender(sender);
    frmMessaggioEmail f;
    f.Compila(QString(), QStringLiteral("Avviso"), QString(), {});
    for (const char* d : {"uno@example.it", "due@example.it", "tre@example.it"}) {
        c<QLineEdit>(f, "txtDestinatario")->setText(QString::fromLatin1(d));
        c<QPushButton>(f, "cmdIns")->click();
    }
    f.ClientPosta = 2;
    invia(f);
    ASSERT_EQ(sender->invii.size(), 3u) << "the other entries are still sent";
    EXPECT_EQ(sender->invii[2].messaggio.allegati, QStringList()) << "no attachment, empty list";
    // The two entries that were accepted have left the list and just the refused one remains, so
    // sending again cannot reach the others twice.
    EXPECT_EQ(voci(f, "lstDestinatari"), QStringList{voce(QStringLiteral("due@example.it"))});
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_FALSE(ui->hourglass);

    sender->rifiutati.clear();
    // The second attempt starts from the list as it stands: one entry is left, so the total goes
    // from 3 to 4, and with nothing unserved the window closes as accepted.
    invia(f);
    EXPECT_EQ(sender->invii.size(), 4u);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(MessaggioTest, MessaggioCampiObbligatoriEListe)
{
    frmMessaggioEmail f;
    // The window has to be shown because the test looks at which field gets the focus and at what
    // happens when a field receives it.
    f.show();
    auto* dest = c<QLineEdit>(f, "txtDestinatario");
    auto* oggetto = c<QLineEdit>(f, "txtOggetto");
    auto* lista = c<QListWidget>(f, "lstDestinatari");

    // Missing recipient, then missing subject: nothing sent, focus on the field.
    dest->setText(QStringLiteral("   "));
    oggetto->setText(QStringLiteral("Saluti"));
    // A recipient of blanks counts as missing even though the subject is filled in, so the first
    // of the two messages comes from here.
    invia(f);
    dest->setText(QStringLiteral("a@example.it"));
    oggetto->setText(QStringLiteral("  "));
    // The check is called directly this time, with a good recipient and a blank subject. It raises
    // the same message and beep as sending does, which makes two of each.
    EXPECT_FALSE(f.Verifica_campi_obbligatori());
    EXPECT_EQ(f.focusWidget(), oggetto);
    ASSERT_EQ(ui->messages.size(), 2u);
    for (const auto& m : ui->messages) {
        EXPECT_EQ(m.prompt, QStringLiteral("Campo obbligatorio."));
        EXPECT_EQ(m.style, vbExclamation);
    }
    EXPECT_EQ(ui->beeps, 2);
    EXPECT_TRUE(chiamate.empty());
    // The focus back on the subject highlights it, which trims it: the caption follows.
    EXPECT_TRUE(oggetto->text().isEmpty());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nuovo messaggio")) << "the caption follows the subject";
    oggetto->setText(QStringLiteral("Auguri"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Auguri"));
    oggetto->clear();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nuovo messaggio"));

    // Adding: empty beeps; at the selected entry, or at the end when the last is selected.
    dest->clear();
    // Adding with an empty field only beeps; the message count is left alone and the list stays
    // empty.
    c<QPushButton>(f, "cmdIns")->click();
    EXPECT_EQ(ui->beeps, 3);
    for (const char* d : {"a", "b", "c"}) {
        dest->setText(QString::fromLatin1(d));
        c<QPushButton>(f, "cmdIns")->click();
    }
    EXPECT_EQ(voci(f, "lstDestinatari"), (QStringList{voce("a"), voce("b"), voce("c")}));
    // With "b" selected in row 1, "x" goes in before it and stays selected there, so the list
    // reads a, x, b, c and the field is emptied for the next address.
    lista->setCurrentRow(1);
    dest->setText(QStringLiteral("x"));
    c<QPushButton>(f, "cmdIns")->click();
    EXPECT_EQ(voci(f, "lstDestinatari"), (QStringList{voce("a"), voce("x"), voce("b"), voce("c")}));
    EXPECT_EQ(lista->currentRow(), 1);
    EXPECT_TRUE(dest->text().isEmpty());
    // Row 3 is "c", the last entry. Inserting before it would make it impossible to add at the
    // end, so here the new "y" goes after it.
    lista->setCurrentRow(3);
    dest->setText(QStringLiteral("y"));
    c<QPushButton>(f, "cmdIns")->click();
    EXPECT_EQ(voci(f, "lstDestinatari").last(), voce("y"));

    // Removing: the selection moves to the same place, or to the new last entry.
    lista->setCurrentRow(1);
    c<QPushButton>(f, "cmdCanc")->click();
    EXPECT_EQ(voci(f, "lstDestinatari"), (QStringList{voce("a"), voce("b"), voce("c"), voce("y")}));
    EXPECT_EQ(lista->currentRow(), 1);
    // Row 3 is "y", the last one. No entry moves up into its place, so the selection falls back to
    // row 2, the new end of the list.
    lista->setCurrentRow(3);
    c<QPushButton>(f, "cmdCanc")->click();
    EXPECT_EQ(lista->currentRow(), 2);
    // With nothing selected, both remove buttons just beep, once each, and the three recipients a,
    // b and c stay.
    lista->clearSelection();
    const int beep = ui->beeps;
    c<QPushButton>(f, "cmdCanc")->click();
    c<QPushButton>(f, "cmdCancAttachment")->click();
    EXPECT_EQ(ui->beeps, beep + 2);
    EXPECT_EQ(voci(f, "lstDestinatari").size(), 3);
}

// Enter in the recipient or subject sends; in the text it starts a new line; Esc closes.
TEST_F(MessaggioTest, MessaggioTastiInvioEdEsc)
{
    // Keys reach the window's handlers only in the active window.
    auto attiva = [](frmMessaggioEmail& f) {
        // Shows and fills the window, then waits until the window system has made it active. The
        // result is false when that does not happen in time, and the callers stop there, since key
        // events would then prove nothing.
        f.show();
        f.activateWindow();
        f.Compila(QStringLiteral("a@example.it"), QStringLiteral("Ciao"), QString(), {});
        return QTest::qWaitForWindowActive(&f);
    };
    {
        frmMessaggioEmail f;
        ASSERT_TRUE(attiva(f));
        auto* testo = c<QPlainTextEdit>(f, "txtMessaggio");
        testo->setFocus();
        // Confirms that the focus has really arrived before typing, so a focus problem is not
        // mistaken for a wrong key handler.
        ASSERT_EQ(QApplication::focusWidget(), testo);
        QTest::keyClicks(testo, QStringLiteral("riga"));
        QTest::keyClick(testo, Qt::Key_Return);
        QTest::keyClicks(testo, QStringLiteral("due"));
        // The Enter key became a line break inside the text, and the empty call list just after
        // shows that it did not send as well.
        EXPECT_EQ(testo->toPlainText(), QStringLiteral("riga\ndue"));
        EXPECT_TRUE(chiamate.empty());
        auto* oggetto = c<QLineEdit>(f, "txtOggetto");
        oggetto->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), oggetto);
        QTest::keyClick(oggetto, Qt::Key_Return);
        ASSERT_EQ(chiamate.size(), 1u);
        // The message text travels as one argument with its line break inside.
        EXPECT_TRUE(chiamate[0].argomenti.contains(QStringLiteral("riga\ndue")));
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    frmMessaggioEmail f;
    ASSERT_TRUE(attiva(f));
    auto* dest = c<QLineEdit>(f, "txtDestinatario");
    dest->setFocus();
    QTest::keyClick(dest, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // The count is still the 1 from the first window, since the call list belongs to the fixture
    // and was not cleared in between.
    EXPECT_EQ(chiamate.size(), 1u) << "Esc sends nothing";
}

TEST_F(MessaggioTest, MessaggioDestinatariDaFileEAllegati)
{
    // The sample mixes CRLF and LF line ends, an empty line, and blanks around an entry. Two
    // recipients must come out of it: empty lines are skipped, the others trimmed, and the line
    // with a semicolon stays one entry for a joint message.
    const QString elenco = file(QStringLiteral("clienti.txt"), "uno@example.it\r\n\r\n  due@example.it;tre@example.it \n");
    QList<int> prompt;
    QString risposta;
    // Replaces the file prompt: it notes the kind of file asked for and returns whatever the test
    // has put in risposta. An empty answer stands for a cancelled prompt.
    frmMessaggioEmail::RegistraSceltaFile([&](QWidget*, int tipo) {
        prompt << tipo;
        return risposta;
    });
    frmMessaggioEmail f;
    auto* fonte = c<QComboBox>(f, "cmbArchiviEmail");
    EXPECT_EQ(fonte->currentText(), QStringLiteral("Anagrafica clienti"));
    // An answer is ready although no prompt is expected, so if the default source did ask for a
    // file, addresses would turn up in the list.
    risposta = elenco;
    c<QPushButton>(f, "cmdSelezionaDa")->click();
    EXPECT_TRUE(prompt.isEmpty()) << "the registry sources read nothing";
    fonte->setCurrentIndex(fonte->findText(QStringLiteral("File di testo")));
    c<QPushButton>(f, "cmdSelezionaDa")->click();
    EXPECT_EQ(voci(f, "lstDestinatari"),
              (QStringList{voce(QStringLiteral("uno@example.it")), voce(QStringLiteral("due@example.it;tre@example.it"))}));
    // A file that cannot be read and a cancelled prompt add nothing and say nothing.
    risposta = home() + QStringLiteral("/manca.txt");
    c<QPushButton>(f, "cmdSelezionaDa")->click();
    risposta.clear();
    c<QPushButton>(f, "cmdSelezionaDa")->click();
    EXPECT_EQ(voci(f, "lstDestinatari").size(), 2);

    risposta = elenco;
    c<QPushButton>(f, "cmdInsAttachment")->click();
    risposta.clear();
    c<QPushButton>(f, "cmdInsAttachment")->click();
    EXPECT_EQ(voci(f, "lstAllegati"), QStringList{elenco});
    // Kind 2 was asked three times for the address list (good file, missing file, cancelled) and
    // kind 1 twice for an attachment (chosen, cancelled). The registry source asked for nothing,
    // so it leaves no entry.
    EXPECT_EQ(prompt, (QList<int>{2, 2, 2, 1, 1}));
    EXPECT_TRUE(ui->messages.empty());
}

// The print object's e-mail destination through the window.
class MessaggioStampa : public MessaggioTest {
protected:
    void SetUp() override
    {
        MessaggioTest::SetUp();
        // Connects the real window to the print object, so EndDoc with destination 5 goes through
        // it to the recorded mail program or sender. It also enters the form in the registry,
        // which the base TearDown undoes.
        RegistraMessaggioEmail();
        QDir().mkpath(home() + QStringLiteral("/Documenti PDF"));
    }
    void prepara(clsKelmo& k, bool diretto, const QString& destinatario, bool comprimi)
    {
        // Draws a one-page document and sets it up for mailing, but leaves EndDoc to the test,
        // which may still change settings such as the PEC options.
        k.StartDoc();
        k.DrawText(QStringLiteral("Estratto conto"));
        k.setPrintDestination(5);
        k.SetFileNamePDFAuto();
        k.setEmailDiretto(diretto);
        k.setEmailDestinatario(destinatario);
        k.setComprimi(comprimi);
    }
};

TEST_F(MessaggioStampa, MessaggioDirettoConESenzaCompressione)
{
    QStringList esistevano;
    // Replaces the fixture's recorder with one that also notes which attachments exist during the
    // call. Afterwards it would be too late, because the archive is removed once the mail is
    // handed over.
    mcr::RegistraEseguiMail([&](const QString& programma, const QStringList& argomenti) {
        chiamate.push_back({programma, argomenti});
        for (const QString& a : allegatiDi(chiamate.back()))
            if (QFileInfo::exists(a))
                esistevano << a;
        return 0;
    });
    frmMessaggioEmail::RegistraMostra([](frmMessaggioEmail&) { ADD_FAILURE() << "direct sending shows nothing"; });
    for (bool comprimi : {false, true}) {
        SCOPED_TRACE(comprimi);
        chiamate.clear();
        esistevano.clear();
        clsKelmo k;
        prepara(k, true, QStringLiteral("cliente@example.it"), comprimi);
        k.EndDoc();
        ASSERT_EQ(chiamate.size(), 1u);
        // The archive: the PDF's name, in a work folder of the program's own under Temp.
        const QStringList allegati = allegatiDi(chiamate[0]);
        ASSERT_EQ(allegati.size(), 1);
        const QString allegato = allegati[0];
        if (comprimi) {
            EXPECT_EQ(QFileInfo(allegato).fileName(), QFileInfo(k.FileNamePDF()).completeBaseName() + QStringLiteral(".zip"));
            // Two steps up from the archive: the first folder is the work folder, the second must
            // be Temp itself, so the work folder lies directly under it.
            EXPECT_EQ(QFileInfo(QFileInfo(allegato).absolutePath()).absolutePath(), home() + QStringLiteral("/Temp"));
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(allegato).absolutePath())) << "its work folder goes with it";
        } else {
            EXPECT_EQ(allegato, k.FileNamePDF());
        }
        EXPECT_EQ(esistevano, QStringList{allegato});
        EXPECT_EQ(QFileInfo(k.FileNamePDF()).dir().dirName(), QStringLiteral("Documenti PDF"));
        // The recipient is the last argument. The subject checked next was not set by the test, so
        // it is the print object's default.
        EXPECT_EQ(chiamate[0].argomenti.last(), QStringLiteral("cliente@example.it"));
        EXPECT_TRUE(chiamate[0].argomenti.contains(QStringLiteral("Invio File")));
        EXPECT_TRUE(QFileInfo::exists(k.FileNamePDF()));
        EXPECT_EQ(QFileInfo::exists(allegato), !comprimi) << "the archive is deleted after sending";
    }
    EXPECT_TRUE(ui->messages.empty());
}

// Without a recipient the window is shown filled in, with the PEC options.
TEST_F(MessaggioStampa, MessaggioSenzaDestinatarioMostraLaFinestra)
{
    auto sender = std::make_shared<SenderFinto>();
    RegistraMailSender(sender);
    int mostrate = 0;
    // Plays the user: the hook is called where the window would be shown, checks what was filled
    // in, types a recipient and sends. It runs inside EndDoc, so its results can be checked as
    // soon as that returns.
    frmMessaggioEmail::RegistraMostra([&](frmMessaggioEmail& f) {
        ++mostrate;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Invio File"));
        EXPECT_EQ(c<QPlainTextEdit>(f, "txtMessaggio")->toPlainText(),
                  QStringLiteral("Email automatico con in allegato un file."));
        EXPECT_TRUE(f.inviaTramitePEC);
        // The ordinary client is set to 0 and the PEC one to 2, so a 2 here proves that the window
        // was given the PEC settings.
        EXPECT_EQ(f.ClientPosta, 2);
        EXPECT_EQ(f.Priorita, 1);
        c<QLineEdit>(f, "txtDestinatario")->setText(QStringLiteral("pec@example.it"));
        invia(f);
    });
    clsKelmo k;
    // Direct sending is requested but the recipient is empty, and that alone makes the print
    // object fall back to the window.
    prepara(k, true, QString(), false);
    k.setinviaTramitePEC(true);
    k.setClientPosta(0);
    k.setClientPostaPEC(2);
    k.setPrioritaPEC(1);
    k.EndDoc();
    EXPECT_EQ(mostrate, 1);
    ASSERT_EQ(sender->invii.size(), 1u);
    EXPECT_EQ(sender->invii[0].percorso, QStringLiteral("PEC"));
    EXPECT_EQ(sender->invii[0].messaggio.allegati, QStringList{k.FileNamePDF()});
    EXPECT_EQ(sender->invii[0].messaggio.destinatari, QStringLiteral("pec@example.it"));
    EXPECT_TRUE(chiamate.empty());
}

// An attachment that was not produced: the PDF message, and no mail.
TEST_F(MessaggioStampa, MessaggioSenzaAllegatoNonParte)
{
    frmMessaggioEmail::RegistraMostra([](frmMessaggioEmail&) { ADD_FAILURE() << "no window without attachment"; });
    clsKelmo k;
    prepara(k, true, QStringLiteral("cliente@example.it"), true);
    // The work folder's disk is full: the archive cannot be written.
    {
        test::FineDiscoPieno fine;
        // The limit names the Temp folder, so the PDF itself can still be written to "Documenti
        // PDF" and it is the archive step that fails.
        ScritturaFile::ProvaDiscoPieno(0, home() + QStringLiteral("/Temp"));
        k.EndDoc();
    }
    EXPECT_TRUE(chiamate.empty());
    ASSERT_EQ(ui->messages.size(), 1u);
    // The user reads the general PDF message even though it was the archive that failed, and reads
    // it once, with one beep and the wait cursor taken back.
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Impossibile generare il file PDF"));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Gestione stampe"));
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_FALSE(ui->hourglass);
    // Hidden entries are listed too, so a leftover work file with a leading dot would also be
    // noticed.
    EXPECT_EQ(QDir(home() + QStringLiteral("/Temp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{}) << "the work folder goes with the failed archive";
}

// Whatever the user keeps beside the PDF under the archive's name (an archive of any
// shape, a folder) is neither read nor changed nor removed: the mail's archive is a
// new one holding the PDF alone.
TEST_F(MessaggioStampa, MessaggioCompressoAccantoAUnArchivioDellUtente)
{
    // What one mail carried. The archive's entries are read while the mail program is being
    // called, since the file no longer exists once EndDoc returns.
    struct Inviato {
        QString allegato;
        QList<std::pair<QString, QByteArray>> voci;
    };
    std::vector<Inviato> inviati;
    mcr::RegistraEseguiMail([&](const QString& programma, const QStringList& argomenti) {
        chiamate.push_back({programma, argomenti});
        for (const QString& a : allegatiDi(chiamate.back()))
            inviati.push_back({a, vociDellArchivio(a)});
        return 0;
    });
    frmMessaggioEmail::RegistraMostra([](frmMessaggioEmail&) { ADD_FAILURE() << "direct sending shows nothing"; });
    for (const test::CasoArchivio& c : test::kFormeArchivio) {
        SCOPED_TRACE(c.nome);
        inviati.clear();
        ui->messages.clear();
        clsKelmo k;
        prepara(k, true, QStringLiteral("cliente@example.it"), true);
        // The user's item takes the very path an archive made beside the PDF would have: the same
        // folder and base name, with ".zip" in place of the PDF's extension.
        const QString utente = mcr::TogliEstensione2(k.FileNamePDF()) + QStringLiteral(".zip");
        ASSERT_TRUE(test::ScriviArchivioUtente(utente, c.forma));
        // The state is taken before EndDoc and compared after it, so a changed, replaced or
        // removed item shows up as a difference.
        const QStringList prima = test::StatoPercorso(utente);
        k.EndDoc();
        EXPECT_EQ(test::StatoPercorso(utente), prima);
        ASSERT_EQ(inviati.size(), 1u);
        EXPECT_EQ(QFileInfo(inviati[0].allegato).fileName(), QFileInfo(utente).fileName());
        // Same file name but another folder: the recipient sees the expected name, while the
        // user's item is not in the way.
        EXPECT_NE(QFileInfo(inviati[0].allegato).absolutePath(), QFileInfo(utente).absolutePath());
        // Exactly one entry, named as the PDF and with the same bytes. Anything taken over from
        // the user's archive would appear here as a further entry.
        EXPECT_EQ(inviati[0].voci, (QList<std::pair<QString, QByteArray>>{
                                       {QFileInfo(k.FileNamePDF()).fileName(), leggi(k.FileNamePDF())}}));
        EXPECT_FALSE(QFileInfo::exists(inviati[0].allegato));
        EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().prompt.toStdString();
        // The owner's read and write rights are set again before the item is removed, because a
        // shape may have been created without them. The item can be a folder, hence the two ways
        // of removing it.
        QFile::setPermissions(utente, QFile::ReadOwner | QFile::WriteOwner);
        QFileInfo(utente).isDir() ? QDir(utente).removeRecursively() : QFile::remove(utente);
    }
}

TEST_F(MessaggioStampa, MessaggioApertoDalDispatcher)
{
    // Opens the window by its registered name, the way a menu would, and not through the print
    // object. It must then be modal and carry the caption and mail client of an empty message.
    std::unique_ptr<QWidget> w(FormRegistry::Create(QStringLiteral("frmMessaggioEmail")));
    auto* f = qobject_cast<frmMessaggioEmail*>(w.get());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isModal());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Nuovo messaggio"));
    EXPECT_EQ(f->ClientPosta, 0);
}

// A report sent to "Email PDF": its PDF from "Documenti PDF" goes to the mail client.
const QByteArray kLayoutElenco = R"(<RavoReport version="1">
  <Page width="11906" height="16838" marginLeft="567" marginTop="567" marginRight="567" marginBottom="567"/>
  <Detail name="Corpo" height="250">
    <TextBox name="txtCodice" fieldName="Codice Nazione" left="0" top="0" width="1000" height="250"/>
    <DataControl name="DAODataControl1"/>
  </Detail>
</RavoReport>
)";

// Joins the print fixture to the database one for a test that needs real rows. It does not derive
// from MessaggioTest, so it keeps its own recorder and its own list of calls.
class MessaggioDati : public test::KelmoTestSu<test::DbTest> {
protected:
    void SetUp() override
    {
        KelmoTestSu<test::DbTest>::SetUp();
        // A skip or a fatal failure in the base SetUp does not end this function by itself.
        // Without the return, the statements below would use a connection that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        mcr::RegistraEseguiMail([this](const QString& programma, const QStringList& argomenti) {
            chiamate.push_back({programma, argomenti});
            return 0;
        });
        RegistraMessaggioEmail();
        // The table is reduced to a single row, so the report has a known size and its PDF exactly
        // one page.
        cn->Execute(QStringLiteral("DELETE FROM [Nazioni]"));
        cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione]) VALUES ('086', 'Italia')"));
    }
    void TearDown() override
    {
        // Runs after a skipped SetUp as well, so it undoes the registrations without relying on
        // their having been made.
        mcr::RegistraEseguiMail({});
        FormRegistry::Unregister(QStringLiteral("frmMessaggioEmail"));
        KelmoTestSu<test::DbTest>::TearDown();
    }
    std::vector<Chiamata> chiamate;
};

TEST_P(MessaggioDati, MessaggioConIlPdfDellaStampa)
{
    const QString layout = home() + QStringLiteral("/Stampa elenco.xml");
    test::ScriviFile(layout, kLayoutElenco);
    QDir().mkpath(home() + QStringLiteral("/Documenti PDF"));
    QString pdf;
    {
        clsKelmo k;
        k.setMostraReport(true);
        k.settitoloReport(QStringLiteral("ELENCO"));
        k.setnomeReport(layout);
        k.setPrintDestination(5);
        // The report needs its connection before ConnectReportToDB runs the query on it.
        k.Report().setConnessione(cn);
        QString sql = QStringLiteral("SELECT [Codice Nazione] FROM [Nazioni];");
        ASSERT_TRUE(k.ConnectReportToDB(QString(), sql, QString()));
        k.SetFileNamePDFAuto();
        k.setEmailDestinatario(QStringLiteral("studio@example.it"));
        k.setEmailDiretto(true);
        // For a report this call takes the place of EndDoc: it produces the PDF under the
        // automatic name and mails it straight away, since direct sending is on and a recipient is
        // set.
        k.ShowReport();
        // The path is copied out while the print object is alive; the checks run after its release
        // and so also show that the PDF outlives it.
        pdf = k.FileNamePDF();
    }
    ASSERT_EQ(chiamate.size(), 1u);
    QStringList allegati;
    for (int i = 0; i + 1 < chiamate[0].argomenti.size(); ++i)
        if (chiamate[0].argomenti[i] == QLatin1String("--attach"))
            allegati << chiamate[0].argomenti[i + 1];
    // The single attachment is the PDF itself, uncompressed, as that option was not switched on.
    EXPECT_EQ(allegati, QStringList{pdf});
    EXPECT_EQ(QFileInfo(pdf).dir().dirName(), QStringLiteral("Documenti PDF"));
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QLatin1String("DOC_")));
    EXPECT_EQ(test::LeggiPdf(pdf).pagine.size(), 1u);
    EXPECT_TRUE(ui->messages.empty());
}

// A parameterised suite runs only when it is instantiated with values, which this line does for
// the fixture.
RAVO_BOTH_KINDS(MessaggioDati);

} // namespace
