// The browser window on Qt WebEngine against a page served by a loopback HTTP
// server: the button's run fills and submits the log-in of the page it opened
// (the server reads the submitted values back), and the page model walks the
// page's frames of the same site only.
#include "DbTest.h"
#include "common/modComuniRavo.h"
#include "core/clsRiferimentiStandard.h"
#include "inputs/CommandBrowse.h"
#include "ui/ScriptedUserInterface.h"
#include "web/frmBrowser.h"
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextStream>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::client;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// A one-request-per-connection HTTP server of fixed pages; it keeps the bodies posted.
class ServerPagine : public QObject {
public:
    ServerPagine() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, hence the loop.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { leggi(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    bool avvia() { return m_server.listen(QHostAddress::Any); }
    quint16 porta() const { return m_server.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(porta()); }

    // The bodies posted to /invia, in order of arrival.
    QList<QByteArray> inviati;
    // Method and path of each complete request, such as "GET /frame2".
    QStringList richieste;

private:
    // Runs each time bytes arrive, so a request may take several calls; it returns early until the
    // headers and the whole body are in the buffer.
    void leggi(QTcpSocket* s) {
        QByteArray& b = m_buffer[s];
        b += s->readAll();
        const int fine = b.indexOf("\r\n\r\n");
        if (fine < 0) return;
        const QByteArray testa = b.left(fine);
        // Stays 0 without a Content-Length header, as for a GET, which is then complete at the
        // blank line.
        qsizetype lunghezza = 0;
        for (const QByteArray& riga : testa.split('\n'))
            if (riga.toLower().startsWith("content-length:")) lunghezza = riga.mid(15).trimmed().toLongLong();
        // The 4 is the length of the blank line's "\r\n\r\n". With 100 bytes of headers and a body
        // of 40, the answer waits for 144 bytes.
        if (b.size() < fine + 4 + lunghezza) return;
        const QByteArray corpo = b.mid(fine + 4, lunghezza);
        // "POST /invia HTTP/1.1" splits into the method at 0 and the path at 1; value() gives an
        // empty array if a part is missing.
        const QList<QByteArray> prima = testa.left(testa.indexOf('\r')).split(' ');
        // b refers to this entry and is not valid from here on; testa and corpo are copies taken
        // before.
        m_buffer.remove(s);
        const QByteArray percorso = prima.value(1);
        richieste << QString::fromLatin1(prima.value(0) + ' ' + percorso);
        QByteArray pagina;
        if (percorso == "/") {
            pagina = "<!doctype html><html><head><title>Accesso</title></head><body>"
                     "<form method='post' action='/invia'>"
                     "<input name='nome_utente'>"
                     "<input type='password' name='passw'>"
                     "<input id='soloid' type='text'>"
                     "<input type='submit' name='show' value='Entra'>"
                     "</form>"
                     "<iframe src='/frame'></iframe>"
                     "<iframe src='http://localhost:" +
                     QByteArray::number(porta()) + "/frame2'></iframe></body></html>";
        } else if (percorso == "/frame") {
            pagina = "<!doctype html><html><body><input name='codice' type='text'></body></html>";
        } else if (percorso == "/frame2") {
            pagina = "<!doctype html><html><body><input name='codice2' type='text'></body></html>";
        } else if (percorso == "/invia") {
            inviati << corpo;
            pagina = "<!doctype html><html><body><p>ricevuto</p><input name='nome_utente'></body></html>";
        }
        // A path not listed above, such as a request for an icon, leaves the page empty and gets a
        // 404.
        const QByteArray stato = pagina.isEmpty() ? "404 Not Found" : "200 OK";
        s->write("HTTP/1.1 " + stato + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                 QByteArray::number(pagina.size()) + "\r\nConnection: close\r\n\r\n" + pagina);
        // Qt sends what is still waiting to be written before it closes, and the disconnected
        // signal then frees the socket.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffer;
};

const QString kUtente = QStringLiteral("mario.rossi");
// Quotes, a backslash and markup: data for the page, never code.
const QString kPassword = QStringLiteral("a'b\"c\\`</script><script>window.x=1</script>&y=2");

// The loopback server and the browser window of the program, for one test.
struct Ambiente {
    // The environment variables must be set before Qt WebEngine starts, since it reads them at
    // that point. Flags already given from outside are kept.
    Ambiente() {
        // Chromium refuses to start as root with its sandbox; no GPU here.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
        // Kept as a flag because ASSERT macros cannot be used in a constructor; the tests check it
        // first.
        avviato = server.avvia();
        // Records addresses handed to the general opener instead of opening them. The lambda
        // captures this, so it must be unregistered before the object goes.
        mcr::RegistraApriUrl([this](const QString& u) {
            aperti << u;
            return true;
        });
        InstallaBrowserWeb();
    }
    // Both hooks are taken off, then any browser window still open is deleted, all while the
    // server and the other members still exist.
    ~Ambiente() {
        CommandBrowse::ApriBrowser = nullptr;
        mcr::RegistraApriUrl(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmBrowser")) delete w;
    }

    ServerPagine server;
    ScriptedUserInterface ui;
    QStringList aperti;
    bool avviato = false;
};

class Browser : public ravo::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // After a skip or a failure in the base the environment is not built; a stays null and the
        // reset in TearDown does nothing.
        if (IsSkipped() || HasFatalFailure()) return;
        a = std::make_unique<Ambiente>();
        ASSERT_TRUE(a->avviato);
    }
    void TearDown() override {
        // Windows and hooks go first, while what DbTest set up is still there.
        a.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<Ambiente> a;
};

// Follows a whole run of the button: it finds the script stored for code 000007, opens the page,
// fills the fields and submits, and the server's copy of the form is compared with what was typed.
TEST_P(Browser, FixturePageIsFilledAndSubmitted) {
    clsRiferimentiStandard rif;
    rif.cn = cn;
    ASSERT_TRUE(rif.SetRiferimentoStandardMemo(
        Variant(QStringLiteral("Script Autosubmit AG/000007")),
        Variant(QStringLiteral("nome_utente.value=<User>\r\npassw.value=<Password>\r\nsoloid.value=x\r\nSubmit"))));
    QWidget finestra;
    QLineEdit indirizzo(&finestra), codice(&finestra), utente(&finestra), password(&finestra);
    indirizzo.setText(a->server.base() + QStringLiteral("/"));
    codice.setText(QStringLiteral("000007"));
    utente.setText(kUtente);
    password.setText(kPassword);
    CommandBrowse b(&finestra);
    b.setTextboxIndirizzo(&indirizzo);
    b.setTextboxChiave1(&codice);
    // This prefix and the text of the code box together give the name under which the script was
    // stored above.
    b.setNomeScript(QStringLiteral("Script Autosubmit AG/"));
    b.setTextboxUser(&utente);
    b.setTextboxPassword(&password);
    b.setobjRiferimentiStandard(&rif);
    b.setIntervalloLancio(0);
    b.mnuBrowse->trigger();
    // Stops at the first of a posted form or a message to the user. A message means the run went
    // wrong, and the next line reports its text without waiting out the full minute.
    QTRY_VERIFY_WITH_TIMEOUT(!a->server.inviati.isEmpty() || !a->ui.messages.empty(), 60000);
    for (const auto& m : a->ui.messages) ADD_FAILURE() << m.prompt.toStdString();
    ASSERT_EQ(a->server.inviati.size(), 1);
    // A form body writes a space as + and a real plus as %2B, so the replacement comes before
    // decoding; QUrlQuery leaves + untouched.
    QUrlQuery q(QString::fromLatin1(a->server.inviati[0]).replace(QLatin1Char('+'), QLatin1Char(' ')));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("nome_utente"), QUrl::FullyDecoded), kUtente);
    // The password contains &y=2. It comes back whole because the form sends that & as %26, so it
    // does not split the pair.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("passw"), QUrl::FullyDecoded), kPassword);
    // A submit button's own name and value are sent only when the button itself submits the form,
    // so this shows it was clicked.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("show"), QUrl::FullyDecoded), QStringLiteral("Entra"));
    // The page opened in the program's window and nothing went to the general opener.
    EXPECT_TRUE(a->aperti.isEmpty());
    // Only the fixture's own addresses were asked for.
    for (const QString& r : a->server.richieste) EXPECT_TRUE(r.startsWith(QStringLiteral("GET /")) || r == QStringLiteral("POST /invia")) << r.toStdString();
}

// Needs no database, so it is a plain TEST that builds its own Ambiente, whose destructor also
// removes the window opened here.
TEST(PaginaWeb, PageModelWalksSameSiteFrames) {
    Ambiente a;
    ASSERT_TRUE(a.avviato);
    ServerPagine& server = a.server;
    std::shared_ptr<FinestraBrowser> b = ApriBrowserWeb(QUrl(server.base() + QStringLiteral("/")), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!b->Occupato(), 60000);
    // The frames load with the page; wait until both answered.
    QTRY_VERIFY_WITH_TIMEOUT(server.richieste.contains(QStringLiteral("GET /frame2")), 30000);
    // A request received is not yet a page loaded; this leaves the frames time to build their
    // elements.
    QTest::qWait(300);
    std::shared_ptr<DocumentoPagina> d = b->Documento();
    ASSERT_TRUE(d);
    std::optional<QString> istruzione;
    // The lines cover the matching rules: Nome_Utente finds nome_utente in spite of its capitals,
    // codice is found inside the frame, codice2 sits in the other site's frame and is not reached,
    // and soloid is an id, which does not count as a name.
    CommandBrowse::EseguiIstruzioni(*b, *d,
                                    QStringLiteral("Nome_Utente.value=mario\r\npassw.value=<Password>\r\n"
                                                   "codice.value=42\r\ncodice2.value=43\r\nsoloid.value=x"),
                                    ValoriSegnaposto{kUtente, kPassword, {}}, istruzione);
    // A new look at the page shows the values the elements now hold.
    std::shared_ptr<DocumentoPagina> dopo = b->Documento();
    ASSERT_TRUE(dopo);
    QString testo;
    QTextStream s(&testo);
    EXPECT_TRUE(CommandBrowse::GeneraMappaDocumento(s, 0, *dopo));
    // The stream buffers its output, so testo may be incomplete until the flush.
    s.flush();
    // The password was filled, but its value is withheld from the snapshot and shows empty. The
    // unnamed third line is still empty, so soloid.value=x found no target. The space before the
    // last line marks one level of frame, and codice2 is absent.
    EXPECT_EQ(testo, QStringLiteral("Object -> Name:nome_utente, Value: mario, Type: text\n"
                                    "Object -> Name:passw, Value: , Type: password\n"
                                    "Object -> Name:, Value: , Type: text\n"
                                    "Object -> Name:show, Value: Entra, Type: submit\n"
                                    " Object -> Name:codice, Value: 42, Type: text\n"));
    EXPECT_EQ(b->IndirizzoCorrente(), server.base() + QStringLiteral("/"));

    // After the submit the window shows the next page; the first page's elements
    // are gone with it, so a later line never fills the new page's field of that name.
    CommandBrowse::EseguiIstruzioni(*b, *dopo, QStringLiteral("show.click"), ValoriSegnaposto{}, istruzione);
    // Both conditions are needed: right after the click the window may not be busy yet, and the
    // address can change before the new page has finished loading.
    QTRY_VERIFY_WITH_TIMEOUT(b->IndirizzoCorrente().endsWith(QStringLiteral("/invia")) && !b->Occupato(), 30000);
    // dopo still describes the first page. Its id does not exist in the new document, so the line
    // changes nothing, although a field of the same name is there.
    CommandBrowse::EseguiIstruzioni(*b, *dopo, QStringLiteral("nome_utente.value=secondo"), ValoriSegnaposto{}, istruzione);
    std::shared_ptr<DocumentoPagina> seconda = b->Documento();
    ASSERT_TRUE(seconda);
    // The paragraph has no type, so the input is the one element listed.
    ASSERT_EQ(seconda->NumeroOggetti(), 1);
    EXPECT_EQ(seconda->Oggetto(0)->Nome(), QStringLiteral("nome_utente"));
    EXPECT_EQ(seconda->Oggetto(0)->Valore(), QString());
    // The same line on the page now shown does fill it.
    CommandBrowse::EseguiIstruzioni(*b, *seconda, QStringLiteral("nome_utente.value=secondo"), ValoriSegnaposto{}, istruzione);
    // Read from a new snapshot, so the value comes from the page and not from the copy kept in
    // seconda.
    EXPECT_EQ(b->Documento()->Oggetto(0)->Valore(), QStringLiteral("secondo"));
}

// Concerns the TEST_P of Browser alone; the PaginaWeb test runs without it.
RAVO_BOTH_KINDS(Browser);

} // namespace
