// Outside programs, mail through the mail client, documents, display settings and
// small window helpers.
#include "CommonTestEnv.h"
#include "common/modComuniRavo.h"
#include "common/modMouseWheelBlocker.h"
#include "common/modShellSync.h"
#include "runtime/RuntimeError.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>
#include <QWheelEvent>

using namespace ravo;
using namespace ravo::client;
namespace mcr = ravo::client::modComuniRavo;

namespace {
// Adds nothing of its own: the home folder, the file helpers and the recorded user interface come
// from the shared test environment.
class ProgrammiTest : public ravo::test::CommonTest {};
}

TEST_F(ProgrammiTest, ShellSyncReturnsTheExitCodeAndKeepsArgumentsApart)
{
    // A non-zero exit code is an ordinary result handed back to the caller; errors are raised only
    // when the program cannot start or does not end in time.
    EXPECT_EQ(modShellSync::ShellSync(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}), 3);
    // An argument is one argument, never shell text.
    const QString marker = home() + QStringLiteral("/pwned");
    // A shell would split this at the semicolon and create the marker file; echo merely prints it,
    // so the file must not exist afterwards.
    EXPECT_EQ(modShellSync::ShellSync(QStringLiteral("/bin/echo"), {QStringLiteral("a; touch ") + marker}), 0);
    EXPECT_FALSE(QFileInfo::exists(marker));
    // A program that does not exist raises error 53 with the function's name as its source, so the
    // caller can tell it from an exit code.
    try {
        modShellSync::ShellSync(home() + QStringLiteral("/nessuno"), {});
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 53);
        EXPECT_EQ(e.Source(), QStringLiteral("ShellSync"));
    }
    QElapsedTimer t;
    t.start();
    try {
        // The third argument is a limit in milliseconds: 300 against a program that sleeps for 30
        // seconds. The bound of 10000 further down leaves room for a slow machine and still proves
        // that the sleep was not waited out.
        modShellSync::ShellSync(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 300);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        // The constant is unsigned, so where long has 64 bits the expected number is positive; the
        // same bits read as a negative 32-bit value would not compare equal.
        EXPECT_EQ(e.Number(), long(0x8004AA03));
    }
    EXPECT_LT(t.elapsed(), 10000);
}

// A secret reaches the program on its standard input, which is then closed (the
// program sees its end), and never among the arguments; a program that does not
// read it still runs to its end.
TEST_F(ProgrammiTest, ShellSyncHandsStandardInputAndClosesIt)
{
    const QString ricevuto = home() + QStringLiteral("/ricevuto");
    // The bytes of a UTF-8 letter and a final newline show that the input arrives unchanged,
    // without conversion or trimming.
    const QByteArray segreto = QByteArrayLiteral("id segreto \xc3\xa8\n");
    // With sh -c, the first argument after the command becomes $0, so the path reaches the script
    // without being pasted into its text. cat stops only at the end of its input: exit 4 is
    // reached because standard input was closed, and if it stayed open the call would run into its
    // time limit.
    EXPECT_EQ(modShellSync::ShellSync(QStringLiteral("/bin/sh"),
                                      {QStringLiteral("-c"), QStringLiteral("cat > \"$0\"; exit 4"), ricevuto}, 10000,
                                      segreto),
              4);
    EXPECT_EQ(leggi(ricevuto), segreto);
    // One mebibyte is more than a pipe normally holds, and this program ends without reading any
    // of it. The call must neither block on the write nor turn the broken pipe into an error.
    EXPECT_EQ(modShellSync::ShellSync(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}, 10000,
                                      QByteArray(1 << 20, 'x')),
              0);
    // The time limit holds as well when there is input to hand over.
    EXPECT_THROW(modShellSync::ShellSync(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 300, segreto),
                 RuntimeError);
}

TEST_F(ProgrammiTest, MailGoesToTheMailClientWithItsAttachments)
{
    const QString a = scrivi(QStringLiteral("a.pdf"), "A");
    const QString b = scrivi(QStringLiteral("b.pdf"), "B");
    QString programma;
    QStringList argomenti;
    int rc = 0;
    // Stands in for starting the mail program: it records the command and returns rc. The captures
    // are by reference, so changing rc later in the test changes what the next call reports.
    mcr::RegistraEseguiMail([&](const QString& p, const QStringList& args) {
        programma = p;
        argomenti = args;
        return rc;
    });
    // The recipients are split at the semicolons, and the empty and blank pieces are dropped,
    // which leaves two. The attachment that does not exist is left out without a message, and the
    // mail still goes with the other two.
    mcr::InviaMailMAPI(QStringLiteral("uno@example.com;;due@example.it; "), QStringLiteral("Fattura 1"),
                       QStringLiteral("Testo\r\nriga 2"), {a, home() + QStringLiteral("/manca.pdf"), b}, true, 3);
    EXPECT_EQ(programma, QStringLiteral("xdg-email"));
    // The whole list is compared because order matters: each file follows its own --attach, and
    // the addresses come last, after the options. The line break in the body stays inside one
    // argument.
    EXPECT_EQ(argomenti, (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Fattura 1"),
                                      QStringLiteral("--body"), QStringLiteral("Testo\r\nriga 2"),
                                      QStringLiteral("--attach"), a, QStringLiteral("--attach"), b,
                                      QStringLiteral("uno@example.com"), QStringLiteral("due@example.it")}));
    EXPECT_TRUE(ui->messages.empty());

    // No attachment count: the array is not looked at.
    mcr::InviaMailMAPI(QStringLiteral("x@example.com"), QStringLiteral("s"), QStringLiteral("t"), {a}, false, 0);
    EXPECT_FALSE(argomenti.contains(QStringLiteral("--attach")));

    // An address that would add options or headers is refused; nothing is started.
    programma.clear();
    mcr::InviaMailMAPI(QStringLiteral("--attach=/etc/passwd"), QStringLiteral("s"), QStringLiteral("t"), {}, false, 0);
    mcr::InviaMailMAPI(QStringLiteral("a@b.it?attach=/etc/shadow"), QStringLiteral("s"), QStringLiteral("t"), {}, false, 0);
    // The variable was emptied before the two calls, so a name here would mean that the mail
    // program had been started.
    EXPECT_TRUE(programma.isEmpty());
    ASSERT_EQ(ui->messages.size(), 2u);
    // Only the beginning is compared, up to the carriage return after the code; the wording that
    // follows is left free.
    EXPECT_TRUE(ui->messages[0].prompt.startsWith(QStringLiteral("Errore non gestito. Codice: 5\r")));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Invio messaggio"));

    // The mail client's failure is reported.
    ui->messages.clear();
    // The registered function reads this variable, so the next mail is handed over and then fails
    // with 3, the code the message must show.
    rc = 3;
    mcr::InviaMailMAPI(QStringLiteral("x@example.com"), QStringLiteral("s"), QStringLiteral("t"), {}, false, 0);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Errore non gestito. Codice: 3\rNessun programma di posta configurato."));
}

TEST_F(ProgrammiTest, DocumentsAndMailAddressesOpenInTheDesktopApplication)
{
    QStringList aperti;
    // Records each address instead of opening it; true reports success.
    mcr::RegistraApriUrl([&](const QString& u) { aperti << u; return true; });
    const QString f = scrivi(QStringLiteral("Fattura 1.html"), "x");
    mcr::ApriDocumento(nullptr, f);
    mcr::ApriDocumento(nullptr, QStringLiteral("https://www.example.com/a?b=1"));
    mcr::ApriDocumento(nullptr, QStringLiteral("   "));
    mcr::ApriEmail(nullptr, QStringLiteral("info@example.com"));
    mcr::ApriEmail(nullptr, QStringLiteral("a@b.it?attach=/etc/passwd"));
    // Five calls but three openings: the blank document and the address carrying an extra header
    // are dropped. ASSERT protects the indexing below.
    ASSERT_EQ(aperti.size(), 3);
    // A local path is turned into a file URL, while a web address goes through as written; the
    // space in the file name shows that the path is converted properly.
    EXPECT_EQ(aperti[0], QUrl::fromLocalFile(f).toString());
    EXPECT_EQ(aperti[1], QStringLiteral("https://www.example.com/a?b=1"));
    EXPECT_EQ(aperti[2], QStringLiteral("mailto:info@example.com"));
}

TEST_F(ProgrammiTest, DisplaySettingsDefaultsAndLimits)
{
    // Read before the test stores any value, so these are the defaults.
    mcr::CaricaParametriStampa();
    mcr::CaricaParametriMaschere();
    EXPECT_EQ(mcr::FontNameStampa, QStringLiteral("Courier New"));
    EXPECT_EQ(mcr::FontSizeStampa, 7);
    EXPECT_FALSE(mcr::FontBoldStampa);
    EXPECT_EQ(mcr::RighePaginaStampa, 108);
    // The default face depends on what the machine has installed, so the test makes the same
    // choice, Calibri if present and otherwise Arial, and passes on both kinds of machine.
    const QString faccia = mcr::EsisteFont(QStringLiteral("Calibri")) ? QStringLiteral("Calibri") : QStringLiteral("Arial");
    EXPECT_EQ(mcr::FontNameMaschere, faccia);
    EXPECT_EQ(mcr::FontSizeMaschere, 9);
    EXPECT_TRUE(mcr::FontBoldMaschere);
    EXPECT_EQ(mcr::FontNameGriglie, faccia);
    EXPECT_EQ(mcr::FontSizeGriglie, 8);
    EXPECT_FALSE(mcr::FontBoldGriglie);

    {
        // The inner block matters: its end destroys s, which writes the pending values out before
        // the two loaders read them again.
        QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        s.setValue(QStringLiteral("Parametri Stampa/FontSize"), QStringLiteral("3"));
        s.setValue(QStringLiteral("Parametri Stampa/FontBold"), QStringLiteral("2"));
        s.setValue(QStringLiteral("Parametri Stampa/RighePagina"), QStringLiteral("abc"));
        s.setValue(QStringLiteral("Parametri Stampa/FontName"), QStringLiteral("Nessun Carattere"));
        s.setValue(QStringLiteral("Parametri Maschere/FontSize"), QStringLiteral("3"));
        s.setValue(QStringLiteral("Parametri Maschere/FontName"), QStringLiteral("Nessun Carattere"));
        s.setValue(QStringLiteral("Parametri Maschere/FontBold"), QStringLiteral("1"));
        s.setValue(QStringLiteral("Parametri Griglie/FontSize"), QStringLiteral("0"));
        s.setValue(QStringLiteral("Parametri Griglie/FontItalic"), QStringLiteral("1"));
    }
    mcr::CaricaParametriStampa();
    mcr::CaricaParametriMaschere();
    EXPECT_EQ(mcr::FontSizeStampa, 3);          // no lower bound for the print size
    EXPECT_FALSE(mcr::FontBoldStampa);          // only 1 means bold
    EXPECT_EQ(mcr::RighePaginaStampa, 0);       // edited by hand: its leading number
    EXPECT_EQ(mcr::FontNameStampa, QStringLiteral("Nessun Carattere"));   // used as stored
    // Screen and grid sizes have a floor of 5, so the stored 3 and 0 are both raised, while the
    // print size above stays 3.
    EXPECT_EQ(mcr::FontSizeMaschere, 5);
    // An unknown screen face falls back to Arial, even where Calibri is installed and would have
    // been the default.
    EXPECT_EQ(mcr::FontNameMaschere, QStringLiteral("Arial"));
    EXPECT_EQ(mcr::FontSizeGriglie, 5);
    EXPECT_TRUE(mcr::FontItalicGriglie);
    EXPECT_FALSE(mcr::EsisteFont(QStringLiteral("Nessun Carattere")));
    const QString installato = QFontDatabase::families().value(0);
    ASSERT_FALSE(installato.isEmpty());
    // EsisteFont ignores case, EsisteFontStampante does not.
    EXPECT_TRUE(mcr::EsisteFont(installato.toLower()));
    EXPECT_TRUE(mcr::EsisteFontStampante(installato));
    // Picks a spelling that surely differs from the installed one: "Arial" is tried as "arial",
    // and a name already in lower case is tried in capitals.
    EXPECT_FALSE(mcr::EsisteFontStampante(installato.toLower() == installato ? installato.toUpper() : installato.toLower()));
}

TEST_F(ProgrammiTest, SmallWindowHelpers)
{
    // Mode 0 goes down, 1 up and 2 to the nearest multiple, with halves away from zero: 12.5 / 5 =
    // 2.5 becomes 3, so 15, and -2.5 becomes -3. Down means towards minus infinity, so -2.5 gives
    // -3 in mode 0 and -2 in mode 1. An exact multiple stays put. An unknown mode, 7, or a step of
    // 0 returns the value unchanged, so a zero step causes no division.
    const struct { double v, passo; int modo; double atteso; } casi[] = {
        {12.5, 5, 0, 10}, {12.5, 5, 1, 15}, {12.5, 5, 2, 15}, {12.5, 5, 7, 12.5}, {17.5, 5, 2, 20},
        {10, 5, 0, 10}, {10, 5, 1, 10}, {10, 5, 2, 10}, {-2.5, 1, 0, -3}, {-2.5, 1, 1, -2}, {-2.5, 1, 2, -3},
        {12.5, 0, 1, 12.5}, {0.125, 0.01, 2, 0.13},
    };
    for (const auto& c : casi)
        EXPECT_NEAR(mcr::ArrotondaAMultiplo(c.v, c.passo, c.modo), c.atteso, 1e-9) << c.v << " " << c.modo;

    QWidget finestra;
    finestra.setWindowTitle(QStringLiteral("Clienti"));
    QLabel etichetta(QStringLiteral("Campo libero 1"), &finestra);
    // Two blanks and 60 letters: the cut to 50 comes first and leaves 2 blanks and 48 letters,
    // then the trim leaves 48. Trimming first would give 50.
    ui->answerInput(QStringLiteral("  ") + QString(60, QLatin1Char('T')));
    mcr::RinominaCampoLibero(&finestra, &etichetta);
    EXPECT_EQ(etichetta.text(), QString(48, QLatin1Char('T')));   // first 50 characters, trimmed
    // A blank answer, and then no answer at all, must both leave the title as it was.
    ui->answerInput(QStringLiteral("    "));
    mcr::RinominaCampoLibero(&finestra, &etichetta);
    ui->answerInput(std::nullopt);
    mcr::RinominaCampoLibero(&finestra, &etichetta);
    EXPECT_EQ(etichetta.text(), QString(48, QLatin1Char('T')));
    EXPECT_EQ(ui->prompts.value(0), QStringLiteral("Inserire il nuovo titolo per il campo libero."));

    mcr::ImpostaTrasparenza(&finestra, 190);
    // Opacity is given on a scale of 0 to 255. The tolerance allows for a window system that
    // stores it in coarser steps; 256 is the first value refused.
    EXPECT_NEAR(finestra.windowOpacity(), 190 / 255.0, 0.01);
    EXPECT_THROW(mcr::ImpostaTrasparenza(&finestra, 256), RuntimeError);

    QTreeWidget albero;
    EXPECT_EQ(mcr::ContaNodiSelezionati(&albero), 0);
    // The default mode allows one selected item, so selecting the root would clear the child and
    // the count would be 1.
    albero.setSelectionMode(QAbstractItemView::MultiSelection);
    auto* radice = new QTreeWidgetItem(&albero, {QStringLiteral("01")});
    auto* figlio = new QTreeWidgetItem(radice, {QStringLiteral("01.02")});
    new QTreeWidgetItem(radice, {QStringLiteral("01.03")});
    figlio->setSelected(true);
    radice->setSelected(true);
    // Nodes are counted at every depth of this tree: the root and its child are selected, the
    // second child is not.
    EXPECT_EQ(mcr::ContaNodiSelezionati(&albero), 2);

    QTableWidget griglia(4, 2);
    griglia.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            griglia.setItem(r, c, new QTableWidgetItem(QStringLiteral("x")));
    // All 8 cells are selected, and after the call only the 2 cells of row 0 remain. Each cell was
    // given an item first, because selectedItems() lists items and an empty cell would not be
    // counted.
    griglia.selectAll();
    mcr::DeselezionaRigheGriglia(&griglia, 1);
    EXPECT_EQ(griglia.selectedItems().size(), 2);   // the heading row keeps its selection
    EXPECT_TRUE(griglia.item(0, 0)->isSelected());

    QListWidget lista;
    EXPECT_TRUE(mcr::ListaInArray(&lista).isEmpty());
    lista.addItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(mcr::ListaInArray(&lista), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    finestra.setObjectName(QStringLiteral("frmClientiFornitori"));
    finestra.show();
    // The window is found by its object name, whatever the case of the letters.
    EXPECT_TRUE(mcr::FormCaricata(QStringLiteral("FRMCLIENTIFORNITORI")));
    EXPECT_FALSE(mcr::FormCaricata(QStringLiteral("frmAltro")));
}

TEST_F(ProgrammiTest, WheelBlockerSwallowsTheWheelOnlyWhileBlocked)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Starting in the middle leaves room on both sides, so a wheel step that got through would
    // show in either direction.
    combo.setCurrentIndex(1);
    combo.show();
    // Sends one notch downwards, -120, which moves an unblocked combo box to the next entry.
    // sendEvent delivers at once and passes through the event filters, so the index can be checked
    // straight after.
    auto rotella = [&combo] {
        QWheelEvent e(QPointF(5, 5), combo.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &e);
    };
    modMouseWheelBlocker::SbloccaRotellina(&combo);   // never blocked: nothing changes
    // Blocked twice and released once below: blocks are not counted, so a single release is enough
    // to give the wheel back.
    modMouseWheelBlocker::BloccaRotellina(&combo);
    modMouseWheelBlocker::BloccaRotellina(&combo);
    EXPECT_TRUE(modMouseWheelBlocker::RotellinaBloccata(&combo));
    rotella();
    EXPECT_EQ(combo.currentIndex(), 1);
    modMouseWheelBlocker::SbloccaRotellina(&combo);
    EXPECT_FALSE(modMouseWheelBlocker::RotellinaBloccata(&combo));
    rotella();
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST_F(ProgrammiTest, DownloadWritesTheFileOnlyWhenComplete)
{
    // Port 0 lets the system choose a free port, so parallel runs do not collide. The server lives
    // in the test's own thread and answers only while events are processed, which therefore has to
    // happen inside the download call.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            const QByteArray req = s->readAll();
            if (req.startsWith("GET /file.bin "))
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nHELLO");
            else
                s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope");
            // Closes after the pending bytes have been written, so the answer is not cut short.
            s->disconnectFromHost();
        });
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    // The target already exists with other contents: a successful download has to replace it, and
    // a failed one has to leave it alone.
    const QString f = scrivi(QStringLiteral("dl.bin"), "OLD");
    EXPECT_TRUE(mcr::ScaricaFileDaUrl(base + QStringLiteral("/file.bin"), f));
    EXPECT_EQ(leggi(f), QByteArray("HELLO"));
    // The 404 answer has a body too, "nope"; it must not end up in the file, which keeps what the
    // previous download wrote.
    EXPECT_FALSE(mcr::ScaricaFileDaUrl(base + QStringLiteral("/manca.bin"), f));
    EXPECT_EQ(leggi(f), QByteArray("HELLO"));
    // A file URL is refused even though it could be read locally.
    EXPECT_FALSE(mcr::ScaricaFileDaUrl(QStringLiteral("file:///etc/hostname"), f));
    EXPECT_EQ(leggi(f), QByteArray("HELLO"));
    // Failures are reported through the return value alone, with no message to the user.
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(ProgrammiTest, BackgroundColourIsGivenAsBgr)
{
    QWidget barra;
    // The lowest byte is red: in 0xFAE5D3 red is D3, green E5 and blue FA. Reading the number as
    // RGB would swap red and blue.
    mcr::ImpostaColoreSfondo(&barra, 0xFAE5D3);
    EXPECT_EQ(barra.palette().color(QPalette::Window), QColor(0xD3, 0xE5, 0xFA));
    // Without automatic filling a child widget would not paint the palette's window colour.
    EXPECT_TRUE(barra.autoFillBackground());
}
