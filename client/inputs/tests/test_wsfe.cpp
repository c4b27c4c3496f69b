// The recipient-code button: the three fixed codes, the index query against a
// stand-in query tool (a script that records its arguments and its standard input
// and writes the answer it is given), the authorisation id kept as a company
// secret, the request page.
#include "DbTest.h"
#include "common/modComuniRavo.h"
#include "core/SegretiAzienda.h"
#include "core/clsRiferimentiStandard.h"
#include "inputs/CommandWSFE.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// The expected texts are compared whole, so a single changed word or comma in the control's
// messages fails the tests that use them.
const QString kTitolo = QStringLiteral("Metodo mnuWizard_Click");
const QString kNonTrovati = QStringLiteral("Dati anagrafici non trovati");
const QString kSuccesso =
    QStringLiteral("Dati anagrafici caricati/aggiornati correttamente dal Web Service, si consiglia di verificarli.");

// Every file lies beside the script ($d), where the fixture reads and writes them. The arguments
// are recorded as their count, then one per line in brackets, so that a trailing blank shows. cat
// reads until its input ends, so the caller has to close the tool's standard input or the script
// never gets further. The answer is copied before the sleep, which gives a tool that has answered
// and still does not end. exec puts sleep in the shell's own process, so stopping the tool leaves
// no child running.
const char kStrumento[] = R"(#!/bin/sh
d=$(dirname "$0")
{ echo "$#"; for a in "$@"; do echo "[$a]"; done; } > "$d/argomenti.txt"
cat > "$d/ingresso.txt"
[ -f "$d/risposta.bin" ] && cp "$d/risposta.bin" "$1"
[ -f "$d/dormi" ] && exec sleep 30
exit 0
)";

// Builds the control with real widgets, a real settings table on the test connection and the
// script as its tool, all in a temporary home. The control's way out to the user and the browser
// goes through process-wide hooks that record instead of showing. A test normally prepares an
// answer with risposta, triggers a menu entry, then reads the boxes, the messages and what the
// script recorded.
class WSFE : public ravo::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be tested
        // here. Without the check the lines below would go on to use a connection that may not be
        // there.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("D_AZI")));
        // The key path lies inside the temporary home, so each test starts with a key of its own
        // and none is shared with another run.
        SegretiAzienda::ImpostaFileChiave(home.filePath(QStringLiteral("D_AZI/TSTCHIAVE.KEY")));
        // Records the address and reports success, so no browser is started and RequestPage can
        // compare what would have been opened.
        mcr::RegistraApriUrl([this](const QString& u) {
            aperti << u;
            return true;
        });
        // The hook is static and shared by the whole process, so the function found here is kept
        // for TearDown to put back.
        chiediOriginale = CommandWSFE::ChiediAuthID;
        CommandWSFE::ChiediAuthID = [this](QWidget*, const QString& prompt, const QString& titolo) {
            richieste << prompt + QLatin1Char('|') + titolo;
            // A returned nullopt means Cancel, while an empty string means OK with nothing typed.
            // Once the prepared answers run out the hook cancels, so a control that keeps asking
            // ends instead of looping for ever.
            if (risposteAuthID.empty()) return std::optional<QString>();   // Cancel
            const std::optional<QString> r = risposteAuthID.front();
            risposteAuthID.pop_front();
            return r;
        };
        rif.cn = cn;
        // The tool in a folder whose name holds a blank.
        cartellaStrumento = home.filePath(QStringLiteral("Dalvo Client"));
        ASSERT_TRUE(QDir().mkpath(cartellaStrumento));
        strumento = cartellaStrumento + QStringLiteral("/Vexorin");
        QFile f(strumento);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kStrumento);
        f.close();
        // The script can be started only with the execute permission, which a newly written file
        // lacks. RefusalsBeforeTheToolRuns uses a file without it for that reason.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(rif.SetRiferimentoStandard(Variant(CommandWSFE::kComandoVexorin), Variant(strumento)));

        // The control goes by the position in this list: 1 is the one type the query accepts,
        // while 0 and 2 are used as refusals. Reordering the entries changes what the tests check.
        tipo.addItems({QStringLiteral("Non definito"), QStringLiteral("Ente Pubblico"),
                       QStringLiteral("Sogg. con codice SDI"), QStringLiteral("Sogg. con PEC"),
                       QStringLiteral("Sogg. esonerato obbligo FE")});
        tipo.setCurrentIndex(1);
        // The blank inside and the one at the end show whether the code reaches the tool as one
        // argument and untrimmed.
        codice.setText(QStringLiteral("UF7 Q2 "));
        pulsante = new CommandWSFE(&finestra);
        pulsante->setComboboxTipoSoggetto(&tipo);
        pulsante->setTextboxIDUnivoco(&codice);
        pulsante->setTextboxRagioneSociale(&caselle[0]);
        pulsante->setTextboxProvincia(&caselle[1]);
        pulsante->setTextboxLocalità(&caselle[2]);
        pulsante->setTextboxCap(&caselle[3]);
        pulsante->setTextboxIndirizzo(&caselle[4]);
        pulsante->setTextboxTelefono(&caselle[5]);
        pulsante->setTextboxFax(&caselle[6]);
        pulsante->setTextboxEmail(&caselle[7]);
        pulsante->setTextboxContatto(&caselle[8]);
        pulsante->setTextboxCF(&caselle[9]);
        pulsante->objRiferimentiStandard = &rif;
        // A known old text in every box tells one left alone ("vecchio") from one filled or
        // emptied by an answer.
        for (QLineEdit& c : caselle) c.setText(QStringLiteral("vecchio"));
    }
    // The hooks outlive the fixture and their lambdas hold its this pointer. Left in place, they
    // would be called on a destroyed object by whatever test comes next. The time limit is reset
    // as well, because AnswersThatFillNothing lowers it to 1.
    void TearDown() override {
        CommandWSFE::TimeoutSecondi = 60;
        CommandWSFE::ChiediAuthID = chiediOriginale;
        mcr::RegistraApriUrl(nullptr);
        SegretiAzienda::ImpostaFileChiave(QString());
        qunsetenv("RAVO_HOME");
        DbTest::TearDown();
    }
    // Takes the same two steps as the real entry: DaSalvare protects the id with the company key,
    // then the result is stored as an ordinary setting. A failed ASSERT leaves only this helper;
    // the test itself runs on, marked as failed.
    void salvaAuthID(const QString& id) {
        ASSERT_TRUE(rif.SetRiferimentoStandard(
            Variant(CommandWSFE::kAuthID),
            SegretiAzienda::DaSalvare(cn, Variant(id), Variant::null(), CommandWSFE::kAuthID)));
    }
    // Writes the bytes untouched, so a test can choose the encoding or send something that is not
    // JSON. Opening for writing truncates, so a second call replaces the first answer, and the
    // file is closed on return, before the tool can read it.
    void risposta(const QByteArray& b) {
        QFile f(cartellaStrumento + QStringLiteral("/risposta.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QByteArray registrato(const QString& nome) const {
        QFile f(cartellaStrumento + QLatin1Char('/') + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Takes the folder back to the state before any run. Without it an old argomenti.txt would
    // look like a new start of the tool, and an old dormi would make the next run sleep. Removing
    // a file that does not exist simply fails and is ignored.
    void togliRegistrazioni() {
        for (const char* n : {"argomenti.txt", "ingresso.txt", "risposta.bin", "dormi"})
            QFile::remove(cartellaStrumento + QLatin1Char('/') + QLatin1String(n));
    }
    // The order is that of the setters in SetUp: name, province, town, postcode, address,
    // telephone, fax, mail, contact, tax code. Expected lists must follow it; caselle[3] is the
    // postcode.
    QStringList testi() const {
        QStringList t;
        for (const QLineEdit& c : caselle) t << c.text();
        return t;
    }
    QStringList messaggi() const {
        QStringList m;
        for (const auto& x : ui.messages) m << x.prompt;
        return m;
    }
    // A missing folder lists as empty too, so the comparison with an empty list holds whether Temp
    // was never made or was emptied afterwards.
    QStringList risposteTemp() const {
        return QDir(home.filePath(QStringLiteral("Temp"))).entryList(QDir::Files);
    }

    QTemporaryDir home;
    ScriptedUserInterface ui;
    clsRiferimentiStandard rif;
    // Has to stay declared before tipo and codice, its children. Members are destroyed in reverse
    // order, so those two detach from the window before its destructor deletes the children it
    // still has, such as pulsante. The other way round it would delete members it does not own.
    QWidget finestra;
    QComboBox tipo{&finestra};
    QLineEdit codice{&finestra};
    QLineEdit caselle[10];
    CommandWSFE* pulsante = nullptr;
    QString cartellaStrumento, strumento;
    QStringList aperti, richieste;
    // One entry is used up for each time the control asks for the id.
    std::deque<std::optional<QString>> risposteAuthID;
    decltype(CommandWSFE::ChiediAuthID) chiediOriginale;
};

TEST_P(WSFE, QueryFillsTheBoxesAndHandsTheIdOnStandardInput) {
    salvaAuthID(QStringLiteral("id-segreto-42"));
    // Each member covers a case. Blanks around a text go and letters become capitals; a null, an
    // empty text and a missing member all empty the box instead of leaving "vecchio". A number is
    // taken as its digits (612345), an empty nome_resp before "  rossi" gives ROSSI with no blank
    // in front, and the unknown "extra" is passed over.
    risposta(QStringLiteral("{\"cf\":\"80012345678\", \"des_ou\":\" Comune di Sant'Angelo \", \"provincia\":\"mi\","
                            "\"comune\":\"Località \\\"Alta\\\"\", \"cap\":\"00185\", \"indirizzo\":null,"
                            "\"tel\":612345, \"mail1\":\"uff.protocollo@comune.it\", \"nome_resp\":\"\","
                            "\"cogn_resp\":\"  rossi\", \"extra\":[1,2]}\r\n")
                 .toUtf8());
    // QLineEdit emits textEdited for typing but not for setText, so the count of 1 shows that the
    // control reports the edit on purpose, and once rather than once per box.
    QSignalSpy modifiche(&caselle[0], &QLineEdit::textEdited);
    pulsante->mnuWizard->trigger();

    EXPECT_EQ(testi(), QStringList({"COMUNE DI SANT'ANGELO", "MI", "LOCALITÀ \"ALTA\"", "00185", "", "612345",
                                    "" /* no fax member */, "UFF.PROTOCOLLO@COMUNE.IT", "ROSSI", "80012345678"}));
    EXPECT_EQ(modifiche.count(), 1) << "the fill counts as an edit of the record";
    EXPECT_EQ(codice.text(), QStringLiteral("UF7 Q2 ")) << "the recipient code is not written";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, kSuccesso);
    EXPECT_EQ(ui.messages[0].title, kTitolo);
    EXPECT_EQ(ui.messages[0].style, vbExclamation);
    EXPECT_EQ(ui.beeps, 1);

    // Three arguments, each whole: the answer file, the service, the code as typed.
    const QStringList argomenti = QString::fromUtf8(registrato(QStringLiteral("argomenti.txt"))).split(u'\n');
    // The script ends its list with a line feed, so the split gives five pieces: the count, three
    // arguments and an empty one. The ASSERT guards the indexing below, which would otherwise read
    // past a shorter list.
    ASSERT_GE(argomenti.size(), 4);
    EXPECT_EQ(argomenti[0], QStringLiteral("3"));
    EXPECT_TRUE(argomenti[1].startsWith(QStringLiteral("[") + home.filePath(QStringLiteral("Temp/ResultQueryWsPA"))))
        << argomenti[1].toStdString();
    EXPECT_EQ(argomenti[2], QStringLiteral("[WS06]"));
    EXPECT_EQ(argomenti[3], QStringLiteral("[UF7 Q2 ]"));
    // The command line of a running process can be listed by other programs, so the id may appear
    // only on standard input, where the next check finds it followed by one line feed.
    EXPECT_FALSE(registrato(QStringLiteral("argomenti.txt")).contains("id-segreto"));
    EXPECT_EQ(registrato(QStringLiteral("ingresso.txt")), QByteArray("id-segreto-42\n"));
    EXPECT_EQ(risposteTemp(), QStringList()) << "the answer file is not left behind";

    // An answer in Windows-1252 keeps its accents too; a member order of its own
    // fills the same boxes.
    ui.messages.clear();
    // These bytes are not valid UTF-8, so decoding them that way would lose the accents. Each
    // hexadecimal escape is followed by a quote or a blank: a hex digit right after it would be
    // taken into the escape.
    risposta(QByteArray("{\"comune\":\"Cefal\xf9\",\"des_ou\":\"Citt\xe0 di Cefal\xf9\"}"));
    pulsante->mnuWizard->trigger();
    EXPECT_EQ(caselle[0].text(), QStringLiteral("CITTÀ DI CEFALÙ"));
    EXPECT_EQ(caselle[2].text(), QStringLiteral("CEFALÙ"));
    // This answer has no tax code, so the box is emptied; the 80012345678 of the first query must
    // not remain beside another body's name.
    EXPECT_EQ(caselle[9].text(), QString());
    EXPECT_EQ(messaggi(), QStringList({kSuccesso}));
}

// Nothing stored as id: the query runs with an empty one. A long answer is read whole.
TEST_P(WSFE, NoIdAndALongAnswer) {
    const QString lungo(1000000, u'a');
    // The postcode comes after the million letters, so finding 90015 in its box shows that the end
    // of the answer was read and not just its first part.
    risposta((QStringLiteral("{\"indirizzo\":\"") + lungo + QStringLiteral("\",\"cap\":\"90015\"}")).toUtf8());
    QElapsedTimer t;
    t.start();
    pulsante->mnuWizard->trigger();
    // The bound lies well below the 60 seconds that TearDown gives the time limit, so a query that
    // ends only by running out of time is caught.
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_EQ(registrato(QStringLiteral("ingresso.txt")), QByteArray("\n"));
    EXPECT_EQ(caselle[3].text(), QStringLiteral("90015"));
    EXPECT_TRUE(caselle[4].text().startsWith(QStringLiteral("AAAAAAAA")));
    EXPECT_EQ(messaggi(), QStringList({kSuccesso}));
}

// The checks before the tool runs: each stops with its message, the tool never
// starts and the boxes keep what they hold.
TEST_P(WSFE, RefusalsBeforeTheToolRuns) {
    // Begins with the quote that closes the file name; an expected text is "File '" + path + this.
    const QString nonTrovato = QStringLiteral(
        "' non trovato, assicurarsi di aver installato correttamente il software di comunicazione con il Sistema di "
        "Interscambio denominato 'Dalvo'");
    const QString nonEseguibile = home.filePath(QStringLiteral("testo.txt"));
    {
        QFile f(nonEseguibile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    struct Caso {
        const char* nome;
        int tipo;
        QString codice;
        std::optional<QString> comando;   // nullopt: the setting is removed
        QString messaggio;
    };
    // Each row breaks one condition and keeps the others good, so the message tells which check
    // refused. A setting that is missing and one that is stored empty both make the control fall
    // back on its default path, which the message then names.
    const Caso casi[] = {
        {"subject with a recipient code", 2, QStringLiteral("ABC1234"), strumento,
         QStringLiteral("La lettura dei dati dal Web Service può essere effettuata solo per gli Enti Pubblici")},
        {"subject not defined", 0, QStringLiteral("ABC1234"), strumento,
         QStringLiteral("La lettura dei dati dal Web Service può essere effettuata solo per gli Enti Pubblici")},
        {"empty code", 1, QString(), strumento, QStringLiteral("Specificare il codice univoco dell'Ente Pubblico")},
        {"no tool stored", 1, QStringLiteral("ABC1234"), std::nullopt,
         QStringLiteral("File 'C:\\Dalvo\\Vexorin.exe") + nonTrovato},
        {"tool stored empty", 1, QStringLiteral("ABC1234"), QString(),
         QStringLiteral("File 'C:\\Dalvo\\Vexorin.exe") + nonTrovato},
        {"tool missing", 1, QStringLiteral("ABC1234"), home.filePath(QStringLiteral("Dalvo Client/Nessuno")),
         QStringLiteral("File '") + home.filePath(QStringLiteral("Dalvo Client/Nessuno")) + nonTrovato},
        {"tool not executable", 1, QStringLiteral("ABC1234"), nonEseguibile,
         QStringLiteral("File '") + nonEseguibile + nonTrovato},
        {"tool is a folder", 1, QStringLiteral("ABC1234"), cartellaStrumento,
         QStringLiteral("File '") + cartellaStrumento + nonTrovato},
    };
    // A usable answer is waiting: had the tool run, the first box would hold NUOVO, so "vecchio"
    // is real evidence that it did not.
    risposta("{\"des_ou\":\"nuovo\"}");
    // focusWidget returns null while no window of the program is active, so the focus check on the
    // empty code needs the window shown and activated first.
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ui.messages.clear();
        tipo.setCurrentIndex(c.tipo);
        codice.setText(c.codice);
        // The setting stays in the database from row to row, so each row stores or deletes its own
        // before the query.
        if (c.comando)
            ASSERT_TRUE(rif.SetRiferimentoStandard(Variant(CommandWSFE::kComandoVexorin), Variant(*c.comando)));
        else
            cn->Execute(QStringLiteral("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?"),
                        {Variant(CommandWSFE::kComandoVexorin)});
        // The focus starts on the button, so finding it on the code box afterwards means that the
        // control moved it there.
        pulsante->setFocus();
        pulsante->mnuWizard->trigger();
        EXPECT_EQ(messaggi(), QStringList({c.messaggio}));
        // The comparison above does not stop the test when it fails; this does, before the first
        // message is indexed.
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages[0].title, kTitolo);
        EXPECT_EQ(registrato(QStringLiteral("argomenti.txt")), QByteArray("<none>"));
        EXPECT_EQ(testi()[0], QStringLiteral("vecchio"));
        if (c.codice.isEmpty()) { EXPECT_EQ(QApplication::focusWidget(), &codice); }
    }
}

// Answers that fill nothing, and a tool that never ends: a message, the boxes
// unchanged, no answer file left.
TEST_P(WSFE, AnswersThatFillNothing) {
    // Lets the row that never ends finish quickly. The script would sleep for 30 seconds, so the
    // 15-second bound below holds only if the control stops waiting by itself.
    CommandWSFE::TimeoutSecondi = 1;
    struct Caso {
        const char* nome;
        std::optional<QByteArray> risposta;   // nullopt: the tool writes nothing
        bool nonTermina;
        QString messaggio;
    };
    // The "never ends" row writes a good answer before it sleeps, so its unchanged boxes show that
    // the answer of a tool cut short is not used. "a list" and "a null" are valid JSON without
    // being an object, which is refused like plain text.
    const Caso casi[] = {
        {"nothing written", std::nullopt, false, kNonTrovati},
        {"empty answer", QByteArray(), false, kNonTrovati},
        {"only CR LF", QByteArray("\r\n"), false, kNonTrovati},
        {"blanks", QByteArray("  \n "), false, kNonTrovati},
        {"a list", QByteArray("[{\"des_ou\":\"x\"}]"), false, kNonTrovati},
        {"a null", QByteArray("null"), false, kNonTrovati},
        {"plain text", QByteArray("Errore: AUTH_ID non valido"), false, kNonTrovati},
        {"never ends", QByteArray("{\"des_ou\":\"x\"}"), true, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        togliRegistrazioni();
        ui.messages.clear();
        if (c.risposta) risposta(*c.risposta);
        if (c.nonTermina) {
            // Opening for writing creates the file, and the script tests only that it exists.
            QFile f(cartellaStrumento + QStringLiteral("/dormi"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QElapsedTimer t;
        t.start();
        pulsante->mnuWizard->trigger();
        EXPECT_LT(t.elapsed(), 15000);
        ASSERT_EQ(ui.messages.size(), 1u);
        // An empty expected text marks the time-out row, where only a part of the message is
        // compared.
        if (c.messaggio.isEmpty())
            EXPECT_TRUE(ui.messages[0].prompt.contains(QStringLiteral("non è terminato"))) << ui.messages[0].prompt.toStdString();
        else
            EXPECT_EQ(ui.messages[0].prompt, c.messaggio);
        EXPECT_EQ(ui.messages[0].title, kTitolo);
        EXPECT_EQ(testi(), QStringList(10, QStringLiteral("vecchio")));
        EXPECT_EQ(risposteTemp(), QStringList());
    }
}

// The three conventional codes, whatever the subject type; each counts as an edit.
TEST_P(WSFE, FixedCodes) {
    // Type 2 is refused by the query, so the codes written here show that the fixed entries do not
    // go through that check.
    tipo.setCurrentIndex(2);
    QSignalSpy modifiche(&codice, &QLineEdit::textEdited);
    const std::pair<QAction*, QString> casi[] = {{pulsante->mnuSette0, QStringLiteral("0000000")},
                                                 {pulsante->mnuSetteX, QStringLiteral("XXXXXXX")},
                                                 {pulsante->mnuSanMarino, QStringLiteral("2R4GTO8")}};
    for (const auto& [voce, atteso] : casi) {
        // Starts each round from a different code, so a menu entry that wrote nothing would be
        // noticed. This setText emits no textEdited, which leaves the three counted signals to the
        // three entries.
        codice.setText(QStringLiteral("ABCDEFG"));
        voce->trigger();
        EXPECT_EQ(codice.text(), atteso);
    }
    EXPECT_EQ(modifiche.count(), 3);
    EXPECT_TRUE(ui.messages.empty());
    // The button fills the control; disabling the control disables the button.
    finestra.show();
    // A hidden widget gets its resize event only when it is shown, so the window has to be visible
    // for the button to have followed the new size.
    pulsante->resize(40, 30);
    EXPECT_EQ(pulsante->cmdWSFE->geometry(), QRect(0, 0, 40, 30));
    pulsante->SetEnabled(false);
    EXPECT_FALSE(pulsante->cmdWSFE->isEnabled());
    pulsante->SetTag(QStringLiteral("x"));
    EXPECT_EQ(pulsante->Tag(), QStringLiteral("x"));
}

// The id is asked until something is typed or Cancel; it is stored protected by
// the company key, read back only with it, and reaches the tool on its input.
TEST_P(WSFE, AuthIdIsACompanySecret) {
    // The empty first answer is OK with nothing typed and must bring the question back; the second
    // ends it, hence two identical requests. The blank inside the id has to survive storing and
    // reading.
    risposteAuthID = {QString(), QStringLiteral("AUTH-77 x")};
    pulsante->mnuInserisciAuthID->trigger();
    EXPECT_EQ(richieste, QStringList(2, QStringLiteral("Inserire l'auth_id|ID Autorizzazione utilizzo Web Service")));
    const QString memorizzato = vb::AsText(rif.GetRiferimentoStandard(Variant(CommandWSFE::kAuthID)));
    EXPECT_FALSE(memorizzato.contains(QStringLiteral("AUTH-77")));
    EXPECT_EQ(SegretiAzienda::Leggi(Variant(memorizzato), CommandWSFE::kAuthID).testo, QStringLiteral("AUTH-77 x"));

    // Cancel keeps what is stored.
    richieste.clear();
    // A single Cancel is enough to end the questions, unlike an empty text. The stored text is
    // then compared as it stands, so even protecting the same id anew would be noticed.
    risposteAuthID = {std::nullopt};
    pulsante->mnuInserisciAuthID->trigger();
    EXPECT_EQ(richieste.size(), 1);
    EXPECT_EQ(vb::AsText(rif.GetRiferimentoStandard(Variant(CommandWSFE::kAuthID))), memorizzato);

    risposta("{\"des_ou\":\"ente\"}");
    pulsante->mnuWizard->trigger();
    EXPECT_EQ(registrato(QStringLiteral("ingresso.txt")), QByteArray("AUTH-77 x\n"));
    EXPECT_FALSE(registrato(QStringLiteral("argomenti.txt")).contains("AUTH-77"));
    EXPECT_EQ(caselle[0].text(), QStringLiteral("ENTE"));

    // Another key on this workstation: the stored id cannot be read, the query stops.
    togliRegistrazioni();
    ui.messages.clear();
    SegretiAzienda::ImpostaFileChiave(home.filePath(QStringLiteral("D_AZI/ALTRACHIAVE.KEY")));
    pulsante->mnuWizard->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("L'Auth_ID memorizzato non è leggibile")));
    EXPECT_EQ(registrato(QStringLiteral("argomenti.txt")), QByteArray("<none>"));

    // No key at all: nothing is asked, nothing stored.
    ui.messages.clear();
    richieste.clear();
    SegretiAzienda::ImpostaFileChiave(QString());
    // An answer is ready, so if the control did ask, "ALTRO" would be taken and both checks below
    // would fail.
    risposteAuthID = {QStringLiteral("ALTRO")};
    pulsante->mnuInserisciAuthID->trigger();
    EXPECT_TRUE(richieste.isEmpty());
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(vb::AsText(rif.GetRiferimentoStandard(Variant(CommandWSFE::kAuthID))), memorizzato);
}

// The request page: always https, the stored host, the fixed path; no host, no page.
TEST_P(WSFE, RequestPage) {
    // The rows depend on their order: the first needs a database without the setting, and the
    // later ones overwrite it without ever removing it. In the fourth, the blanks, the http
    // scheme, the path and the query are dropped, while the host and its port 8443 stay. The last
    // two have no host, which counts as no address at all.
    const struct {
        const char* impostazione;   // nullptr: not stored
        const char* atteso;         // nullptr: the message
    } casi[] = {
        {nullptr, nullptr},
        {"", nullptr},
        {"www.indicepa.example", "https://www.indicepa.example/documentale/n-webservices.php"},
        {" http://www.indicepa.example:8443/altro?x=1 ", "https://www.indicepa.example:8443/documentale/n-webservices.php"},
        {"javascript:alert(1)", nullptr},
        {"https://", nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.impostazione ? c.impostazione : "<none>");
        aperti.clear();
        ui.messages.clear();
        if (c.impostazione) {
            ASSERT_TRUE(rif.SetRiferimentoStandard(Variant(CommandWSFE::kIndirizzoPagina),
                                                   Variant(QString::fromLatin1(c.impostazione))));
        }
        pulsante->mnuRichiediAuthID->trigger();
        if (c.atteso) {
            EXPECT_EQ(aperti, QStringList({QString::fromLatin1(c.atteso)}));
            EXPECT_TRUE(ui.messages.empty());
        } else {
            EXPECT_TRUE(aperti.isEmpty());
            EXPECT_EQ(messaggi(), QStringList({QStringLiteral("Indirizzo della pagina dei Web Service non impostato.")}));
        }
    }
}

// Tests written with TEST_P run only for a suite that is instantiated, so this line has to stay
// for those above to run.
RAVO_BOTH_KINDS(WSFE);

} // namespace
