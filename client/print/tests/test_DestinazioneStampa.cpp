// The print destination dialog, the print object's destination choice and the
// text print-out through the print object.
#include "DestinazioneTestEnv.h"
#include "KelmoTestEnv.h"
#include "PdfLetto.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "fields/modFormattazioneCampi.h"
#include "print/StampaTesto.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace ravo;
using namespace ravo::client;
namespace mfc = ravo::client::modFormattazioneCampi;

namespace {

using Passo = test::CopioneDestinazione::Passo;

// A missing or wrongly typed child is recorded with its name as a non-fatal failure, and null goes
// back to the caller. The callers use the result at once, so the names given here must match the
// dialog's object names exactly.
template <class T> T* trova(QWidget& w, const QString& nome)
{
    T* c = w.findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome.toStdString();
    return c;
}
QRadioButton* opzione(QWidget& f, int i) { return trova<QRadioButton>(f, QStringLiteral("optTipoStampa(%1)").arg(i)); }
// The name is read as Latin-1 from a plain pointer. Callers that build it with toLatin1() must do
// so inside the call itself, because the temporary array ends with that statement.
QLabel* etichetta(QWidget& f, const char* nome) { return trova<QLabel>(f, QLatin1String(nome)); }
void strumento(frmKelmoDestinazioneStampa& f, const char* nome)
{
    // The tool's action is triggered directly, so the result does not depend on where the toolbar
    // places its button or on whether it is drawn.
    f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))->Tool(QStringLiteral("tlbStandard"), QLatin1String(nome))
        ->action()->trigger();
}
// An option chosen as the user does: its picture clicked, then Ok.
void scegli(frmKelmoDestinazioneStampa& f, int i)
{
    // The index is the option's, not the destination code that SelectPrintDestination answers.
    // Option 0 gives 2, option 1 gives 1, and from option 2 on the code is the index plus one, so
    // option 3 (PDF) answers 4.
    QTest::mouseClick(etichetta(f, QStringLiteral("imgOutput(%1)").arg(i).toLatin1().constData()), Qt::LeftButton);
    strumento(f, "mnuOk");
}

class DestinazioneTest : public test::KelmoTest {
protected:
    void SetUp() override
    {
        test::KelmoTest::SetUp();
        // The lambda reads rispostaFile when the prompt is asked for, not now, so a test may set
        // its answer at any time before the choice. An empty answer counts as a cancelled prompt.
        frmKelmoDestinazioneStampa::RegistraSceltaFile(
            [this](QWidget*, const QString& cartella, const QStringList& filtri, const QString& proposto) {
                richieste.push_back({cartella, filtri, proposto});
                return rispostaFile;
            });
        clsKelmo::RegistraDialogoImpostazione([this](QPrinter& printer, bool pagina) {
            impostazioni << pagina;
            // Only the page set-up changes the printer. A3 landscape differs from the print
            // object's starting orientation, so a test can tell that the values came back from
            // here.
            if (pagina) {
                printer.setPageSize(QPageSize(QPageSize::A3));
                printer.setPageOrientation(QPageLayout::Landscape);
            }
            return true;
        });
    }
    void TearDown() override
    {
        // Both registered functions hold this fixture's address, so they are replaced by empty
        // ones before the fixture goes away.
        frmKelmoDestinazioneStampa::RegistraSceltaFile({});
        clsKelmo::RegistraDialogoImpostazione({});
        test::KelmoTest::TearDown();
    }

    // Runs one step per showing of the modal dialog; a dialog a step leaves open is
    // closed with its close box, so that no test waits on it.
    qint32 scegliCon(clsKelmo& k, std::vector<Passo> passi, std::optional<qint32> disabilitati = std::nullopt)
    {
        // The script must exist before the next call, which does not return until the modal dialog
        // is done; the steps run from inside that call.
        test::CopioneDestinazione copione(std::move(passi));
        const qint32 r = k.SelectPrintDestination(disabilitati);
        // Overwritten on each run, so it holds the showings of the latest scegliCon only. A test
        // that checks it also proves that its steps really ran.
        mostrati = copione.mostrati();
        return r;
    }

    // One call of the file prompt as the dialog made it: the starting folder, the filter list and
    // the proposed name.
    struct Richiesta {
        QString cartella;
        QStringList filtri;
        QString proposto;
    };
    std::vector<Richiesta> richieste;
    QString rispostaFile;
    // One entry per set-up dialog asked for, in order: false for the printer set-up, true for the
    // page set-up.
    QList<bool> impostazioni;
    size_t mostrati = 0;
};

} // namespace

// ---- The dialog's controls ----

TEST_F(DestinazioneTest, DestinazioneStampaOptionClicksSetCopiesAndOpenDocument)
{
    // Only option 0, the printer, takes a number of copies. Only the options that write a document
    // to a file that can be opened (3, 5, 6 and 7) enable the "open document" box; the stored
    // print (2) and the e-mail PDF (4) do not.
    const struct { int opzione; bool copie; bool apri; } casi[] = {
        {0, true, false}, {1, false, false}, {2, false, false}, {3, false, true},
        {4, false, false}, {5, false, true}, {6, false, true}, {7, false, true},
    };
    frmKelmoDestinazioneStampa f;
    f.show();
    QLineEdit* copie = trova<QLineEdit>(f, QStringLiteral("txtCopie"));
    QCheckBox* apri = trova<QCheckBox>(f, QStringLiteral("chkApriDocumento"));
    // Ticked once before the loop and never touched again, so the check at the end of each case
    // shows that disabling the box does not clear it.
    apri->setChecked(true);
    for (const auto& c : casi) {
        // Going back to the printer first enables the copies field, so that each case starts from
        // 5. With option 1 the text must then fall to 1, while with option 0 it must still be 5.
        opzione(f, 0)->click();
        copie->setText(QStringLiteral("5"));
        QTest::mouseClick(etichetta(f, QStringLiteral("imgOutput(%1)").arg(c.opzione).toLatin1().constData()),
                          Qt::LeftButton);
        EXPECT_TRUE(opzione(f, c.opzione)->isChecked()) << c.opzione;
        EXPECT_EQ(copie->isEnabled(), c.copie) << c.opzione;
        EXPECT_EQ(trova<QScrollBar>(f, QStringLiteral("vscCopie"))->isEnabled(), c.copie) << c.opzione;
        EXPECT_EQ(copie->text(), c.copie ? QStringLiteral("5") : QStringLiteral("1")) << c.opzione;
        EXPECT_EQ(mfc::BackColor(copie), c.copie ? mfc::ColoreEditabile : mfc::ColoreSolaLettura) << c.opzione;
        EXPECT_EQ(apri->isEnabled(), c.apri) << c.opzione;
        EXPECT_TRUE(apri->isChecked()) << c.opzione;   // the tick stays as it was
    }
}

TEST_F(DestinazioneTest, DestinazioneStampaMailClientEnablesItsTabsControls)
{
    // Client 0 enables nothing, client 1 only the read receipt, client 2 the priority and the
    // receipt as well as the settings button, provided that button has a window to open.
    const struct { qint16 client; bool configura; bool priorita; bool conferma; } casi[] = {
        {0, false, false, false}, {1, false, false, true}, {2, true, true, true},
    };
    // The standard tab's settings window is in the build, the PEC one is not.
    FormRegistry::Register(QStringLiteral("frmInternalMailerParameters"), [] { return new QDialog; });
    frmKelmoDestinazioneStampa f;
    for (const auto& c : casi) {
        // The two tabs carry the same controls, with "PEC" added to the names on the second. Only
        // the first tab's settings window is registered, so the second tab's button must stay off
        // even with client 2.
        for (int s = 0; s < 2; ++s) {
            const QString suf = s == 0 ? QString() : QStringLiteral("PEC");
            QComboBox* lista = trova<QComboBox>(f, QStringLiteral("cmbClientPosta") + suf);
            // The user's click on the list, then the same value set by the print object.
            lista->setCurrentIndex(c.client);
            // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
            // signal is sent by hand to reach the code behind a click.
            Q_EMIT lista->activated(c.client);
            // The first pass checks the state left by the click. The setter then goes to 0 and
            // back to the client, and the second pass checks the state that the setter alone
            // produced.
            for (int volta = 0; volta < 2; ++volta) {
                EXPECT_EQ(trova<QPushButton>(f, QStringLiteral("cmdConfiguraEmailSender") + suf)->isEnabled(),
                          c.configura && s == 0) << c.client << " " << s;
                EXPECT_EQ(trova<QComboBox>(f, QStringLiteral("cmbPriorita") + suf)->isEnabled(), c.priorita) << c.client;
                EXPECT_EQ(trova<QLabel>(f, QStringLiteral("lblPriorita") + suf)->isEnabled(), c.priorita) << c.client;
                EXPECT_EQ(trova<QCheckBox>(f, QStringLiteral("chkConfermaLettura") + suf)->isEnabled(), c.conferma)
                    << c.client;
                (s == 0 ? f.setClientPosta(0) : f.setClientPostaPEC(0));
                (s == 0 ? f.setClientPosta(c.client) : f.setClientPostaPEC(c.client));
            }
            EXPECT_EQ(s == 0 ? f.ClientPosta() : f.ClientPostaPEC(), c.client);
        }
    }
    // The registry outlives this test, so the entry is taken out again; otherwise later tests
    // would find a settings window that they did not register.
    FormRegistry::Unregister(QStringLiteral("frmInternalMailerParameters"));
}

// ---- SelectPrintDestination ----

TEST_F(DestinazioneTest, DestinazioneStampaDisabledDevicesAndTheDrawnPrintsExcel)
{
    // Each row gives the device to disable, whether the print is drawn, the options expected off
    // and the one expected chosen. A drawn print always loses option 7, Excel. Disabling 0 moves
    // the choice to 1, and asking to disable 3 switches off nothing more.
    const struct { std::optional<qint32> disabilitato; bool disegno; std::vector<int> spenti; int scelta; } casi[] = {
        {std::nullopt, true, {7}, 0},   {0, true, {0, 7}, 1}, {1, true, {1, 7}, 0},
        {2, true, {2, 7}, 0},           {3, true, {7}, 0},    {std::nullopt, false, {}, 0},
        {2, false, {2}, 0},
    };
    for (const auto& c : casi) {
        clsKelmo k;
        k.setMostraReport(!c.disegno);
        // The name is set for the drawn prints too, to show that their label reads "(stampa
        // interna)" whatever the report name is.
        k.setnomeReport(home() + QStringLiteral("/Stampa Clienti.xml"));
        // This step only looks and leaves the dialog open, so the script closes it and the answer
        // of the call is of no interest here.
        scegliCon(k, {[&](frmKelmoDestinazioneStampa& f) {
                      for (int i = 0; i < 8; ++i) {
                          const bool spento = std::find(c.spenti.begin(), c.spenti.end(), i) != c.spenti.end();
                          EXPECT_EQ(opzione(f, i)->isEnabled(), !spento) << i;
                          EXPECT_EQ(etichetta(f, QStringLiteral("imgOutput(%1)").arg(i).toLatin1())->isEnabled(), !spento);
                      }
                      // A switched-off option is never the one chosen.
                      EXPECT_TRUE(opzione(f, c.scelta)->isChecked());
                      EXPECT_EQ(etichetta(f, "lblReport")->text(),
                                c.disegno ? QStringLiteral("Report: (stampa interna)")
                                          : QStringLiteral("Report: Stampa Clienti.xml"));
                  }},
                  c.disabilitato);
        EXPECT_EQ(mostrati, 1u);
    }
}

TEST_F(DestinazioneTest, DestinazioneStampaCertifiedAddressShowsThePecTab)
{
    // The address is the same in both passes. The flag alone, not the look of the address, decides
    // the label and the tab in front.
    for (bool pec : {false, true}) {
        clsKelmo k;
        k.setEmailDestinatario(QStringLiteral("ufficio@pec.example.it"));
        k.setinviaTramitePEC(pec);
        scegliCon(k, {[&](frmKelmoDestinazioneStampa& f) {
            EXPECT_EQ(etichetta(f, "lblEmailLabel")->text(), pec ? QStringLiteral("PEC:") : QStringLiteral("Email:"));
            EXPECT_EQ(etichetta(f, "lblEmail")->text(), QStringLiteral("ufficio@pec.example.it"));
            QTabWidget* tab = trova<QTabWidget>(f, QStringLiteral("tabParametriEmail"));
            EXPECT_EQ(tab->tabText(tab->currentIndex()), pec ? QStringLiteral("PEC") : QStringLiteral("Email standard"));
        }});
    }
}

// Every way out without a choice answers 0 and still hands the options back.
TEST_F(DestinazioneTest, DestinazioneStampaCancelKeepsTheOptionsAndValidCopies)
{
    const std::function<void(frmKelmoDestinazioneStampa&)> uscite[] = {
        [](frmKelmoDestinazioneStampa& f) { strumento(f, "mnuAnnulla"); },
        [](frmKelmoDestinazioneStampa& f) { QTest::keyClick(&f, Qt::Key_Escape); },
        [](frmKelmoDestinazioneStampa& f) { f.close(); },
    };
    // Each pass sets every option again, because the clicks of the pass before would otherwise
    // change its starting point.
    for (const auto& esci : uscite) {
        clsKelmo k;
        k.setCopies(4);
        k.setPriorita(2);        // no list entry: "Normale"
        k.setPrioritaPEC(5);
        k.setClientPosta(2);
        k.setClientPostaPEC(0);
        k.setEmailDiretto(false);   // the previous object kept its options in "Kelmo.ini"
        k.setConfermaLettura(false);
        k.setConfermaLetturaPEC(false);
        const qint32 r = scegliCon(k, {[&](frmKelmoDestinazioneStampa& f) {
            EXPECT_EQ(trova<QComboBox>(f, QStringLiteral("cmbPriorita"))->currentText(), QStringLiteral("Normale"));
            EXPECT_EQ(trova<QComboBox>(f, QStringLiteral("cmbPrioritaPEC"))->currentText(), QStringLiteral("Bassa"));
            EXPECT_EQ(trova<QLineEdit>(f, QStringLiteral("txtCopie"))->text(), QStringLiteral("4"));
            // The changes are made before leaving, so that the checks below can tell options
            // handed back on cancel from options merely left as they were.
            trova<QLineEdit>(f, QStringLiteral("txtCopie"))->setText(QStringLiteral("3"));
            trova<QCheckBox>(f, QStringLiteral("chkEmailDiretto"))->click();
            trova<QCheckBox>(f, QStringLiteral("chkConfermaLetturaPEC"))->click();   // off with the basic client
            trova<QCheckBox>(f, QStringLiteral("chkConfermaLettura"))->click();
            esci(f);
        }});
        EXPECT_EQ(r, 0);
        EXPECT_EQ(k.PrintDestination(), 0);
        // The 3 typed in the dialog, not the 4 set before it, although the dialog was left without
        // a choice.
        EXPECT_EQ(k.Copies(), 3);
        EXPECT_TRUE(k.EmailDiretto());
        EXPECT_TRUE(k.ConfermaLettura());
        EXPECT_FALSE(k.ConfermaLetturaPEC());   // disabled with the PEC tab's basic client
        // The 2 set above matches no list entry, the list shows "Normale", and the value of that
        // entry, 3, is what comes back. The PEC priority of 5 is a real entry ("Bassa") and
        // returns unchanged.
        EXPECT_EQ(k.Priorita(), 3);
        EXPECT_EQ(k.PrioritaPEC(), 5);
        EXPECT_EQ(k.ClientPosta(), 2);
    }
}

TEST_F(DestinazioneTest, DestinazioneStampaCopiesOutsideOneTo999AreNotTaken)
{
    // A null text means that the scroll bar is moved instead of typing. A refused value leaves the
    // earlier 4 in place: 1000 is not cut down to 999, and an empty field or "0" does not become
    // 1.
    const struct { const char* testo; int scorrimento; qint16 attese; } casi[] = {
        {"7", 0, 7}, {"", 0, 4}, {"0", 0, 4}, {nullptr, 1000, 4}, {nullptr, 999, 999},
    };
    for (const auto& c : casi) {
        clsKelmo k;
        k.setCopies(4);
        // No option is picked here, so the answer 2 also shows that the printer is the dialog's
        // starting choice.
        EXPECT_EQ(scegliCon(k, {[&](frmKelmoDestinazioneStampa& f) {
                      if (c.testo) {
                          // Typed, then Enter in the field: its validation, then Ok.
                          QLineEdit* copie = trova<QLineEdit>(f, QStringLiteral("txtCopie"));
                          // A field gets real keyboard focus only within the active window, so the
                          // dialog is made active before setFocus.
                          QApplication::setActiveWindow(&f);
                          copie->setFocus();
                          copie->setText(QLatin1String(c.testo));
                          QTest::keyClick(copie, Qt::Key_Return);
                      } else {
                          trova<QScrollBar>(f, QStringLiteral("vscCopie"))->setValue(c.scorrimento);
                          strumento(f, "mnuOk");
                      }
                      // A refused number does not hold the dialog open: Ok closes it in every row,
                      // the out-of-range ones included.
                      EXPECT_FALSE(f.isVisible());
                  }}),
                  2);
        EXPECT_EQ(k.Copies(), c.attese) << (c.testo ? c.testo : "scroll");
    }
    // Another option than the printer forces one copy.
    clsKelmo k;
    k.setCopies(4);
    EXPECT_EQ(scegliCon(k, {[](frmKelmoDestinazioneStampa& f) { scegli(f, 1); }}), 1);
    EXPECT_EQ(k.Copies(), 1);
}

TEST_F(DestinazioneTest, DestinazioneStampaFileOptionsAskTheirFileInTheirFolder)
{
    // The drawn flag matters for option 2, whose stored print is offered as *.ant when drawn and
    // as *.xml for a report. Only the PDF has a folder of its own; the others start in "Stampe".
    const struct { int opzione; bool disegno; qint32 codice; const char* filtro; const char* cartella; } casi[] = {
        {2, true, 3, "File anteprima (*.ant)", "Stampe"},
        {2, false, 3, "File anteprima (*.xml)", "Stampe"},
        {3, true, 4, "File PDF (*.pdf)", "Documenti PDF"},
        {5, true, 6, "File HTML (*.HTML)", "Stampe"},
        {6, false, 7, "File RTF (*.RTF)", "Stampe"},
        {7, false, 8, "File EXCEL (*.xlsx)", "Stampe"},
    };
    for (const auto& c : casi) {
        richieste.clear();
        // The home folder is emptied for each case, so that a folder found afterwards was made
        // during this case and not by an earlier one.
        QDir(home()).removeRecursively();
        QDir().mkpath(home());
        // The answer lies outside the proposed folder and has a foreign extension, which shows
        // that the user's path is taken as given.
        rispostaFile = home() + QStringLiteral("/scelto.out");
        clsKelmo k;
        k.setMostraReport(!c.disegno);
        EXPECT_EQ(scegliCon(k, {[&](frmKelmoDestinazioneStampa& f) { scegli(f, c.opzione); }}), c.codice);
        // Fatal, because the lines below read the first request.
        ASSERT_EQ(richieste.size(), 1u) << c.opzione;
        EXPECT_EQ(richieste[0].cartella, home() + QLatin1Char('/') + QLatin1String(c.cartella));
        EXPECT_TRUE(QFileInfo(richieste[0].cartella).isDir());   // made before the prompt
        EXPECT_EQ(richieste[0].filtri, (QStringList{QStringLiteral("Tutti Files (*.*)"), QLatin1String(c.filtro)}));
        // Code 4, the PDF, stores its path apart from the others, so fileName() would be the wrong
        // place to look for it.
        EXPECT_EQ(c.codice == 4 ? k.FileNamePDF() : k.fileName(), rispostaFile);
        EXPECT_EQ(k.PrintDestination(), c.codice);
        if (c.codice == 4) {
            EXPECT_TRUE(richieste[0].proposto.startsWith(QStringLiteral("DOC_")));
            EXPECT_TRUE(richieste[0].proposto.endsWith(QStringLiteral(".PDF")));
        }
    }
}

TEST_F(DestinazioneTest, DestinazioneStampaCancelledPromptKeepsTheDialogAndEmailPdfAsksNothing)
{
    clsKelmo k;
    rispostaFile.clear();
    EXPECT_EQ(scegliCon(k, {[](frmKelmoDestinazioneStampa& f) {
                  // The empty answer cancels the prompt. The dialog must stay open with option 3
                  // still chosen, and the same step can then go on to option 4.
                  scegli(f, 3);
                  EXPECT_TRUE(f.isVisible());
                  EXPECT_TRUE(opzione(f, 3)->isChecked());
                  // Then "Email PDF": no prompt, a name of its own.
                  scegli(f, 4);
                  EXPECT_FALSE(f.isVisible());
              }}),
              5);
    // The single request is the cancelled one of option 3; the e-mail PDF added none.
    EXPECT_EQ(richieste.size(), 1u);
    const QFileInfo fi(k.FileNamePDF());
    EXPECT_EQ(fi.absolutePath(), home() + QStringLiteral("/Documenti PDF"));
    EXPECT_TRUE(fi.absoluteDir().exists());
    EXPECT_TRUE(fi.fileName().startsWith(QStringLiteral("DOC_")));
    EXPECT_TRUE(fi.fileName().endsWith(QStringLiteral(".PDF")));

    // Choosing an export removes nothing: an older file of that name stays until the
    // export's writer has the new one whole.
    rispostaFile = home() + QStringLiteral("/vecchio.HTML");
    scrivi(rispostaFile, "vecchio");
    clsKelmo k2;
    EXPECT_EQ(scegliCon(k2, {[](frmKelmoDestinazioneStampa& f) { scegli(f, 5); }}), 6);
    EXPECT_TRUE(QFileInfo::exists(rispostaFile));
}

TEST_F(DestinazioneTest, DestinazioneStampaPrinterAndPageSetupReopenTheDialog)
{
    // Drawn print: printer set-up, then page set-up, then a choice.
    clsKelmo k;
    k.setCopies(1);
    // Three steps for three showings: each set-up closes the dialog and SelectPrintDestination
    // opens it again, so the next step meets a new showing that must carry the state of the one
    // before.
    const qint32 r = scegliCon(k, {
        [](frmKelmoDestinazioneStampa& f) {
            trova<QLineEdit>(f, QStringLiteral("txtCopie"))->setText(QStringLiteral("3"));
            trova<QCheckBox>(f, QStringLiteral("chkComprimi"))->click();
            strumento(f, "mnuStampante");
        },
        [](frmKelmoDestinazioneStampa& f) {
            EXPECT_TRUE(opzione(f, 0)->isChecked());
            EXPECT_EQ(trova<QLineEdit>(f, QStringLiteral("txtCopie"))->text(), QStringLiteral("3"));
            EXPECT_TRUE(trova<QCheckBox>(f, QStringLiteral("chkComprimi"))->isChecked());
            strumento(f, "mnuPagina");
        },
        [](frmKelmoDestinazioneStampa& f) { scegli(f, 1); },
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(mostrati, 3u);
    // The printer set-up came first and the page set-up second, one call each.
    EXPECT_EQ(impostazioni, (QList<bool>{false, true}));
    EXPECT_EQ(k.Orientation(), 2);   // the page set-up's A3 landscape
    // The page size is compared in twentieths of a point, with the sides exchanged for landscape.
    // A3 is about 842 by 1191 points, so the width must be near 23820 and the height near 16840,
    // within one point.
    const QSizeF a3 = QPageSize(QPageSize::A3).size(QPageSize::Point);
    EXPECT_NEAR(k.Width(), a3.height() * 20, 20);
    EXPECT_NEAR(k.Height(), a3.width() * 20, 20);

    // A report has no page set-up here: the dialog comes back, nothing else happens.
    impostazioni.clear();
    clsKelmo r2;
    r2.setMostraReport(true);
    EXPECT_EQ(scegliCon(r2, {[](frmKelmoDestinazioneStampa& f) { strumento(f, "mnuPagina"); },
                             [](frmKelmoDestinazioneStampa& f) { strumento(f, "mnuAnnulla"); }}),
              0);
    EXPECT_EQ(mostrati, 2u);
    EXPECT_TRUE(impostazioni.isEmpty());
    EXPECT_EQ(r2.Orientation(), 1);
}

// "Stampante" with no usable printer says so and keeps the dialog open for another
// choice; with one the choice closes it.
TEST_F(DestinazioneTest, DestinazioneStampaSenzaStampanteLoDiceERestaAperta)
{
    // With no print function registered and a device name that does not exist, the object has
    // nothing to print on.
    clsKelmo::RegistraStampa({});
    clsKelmo k;
    k.setDevice(QStringLiteral("Stampante di prova inesistente"));
    // Noted inside the step, since the dialog is closed by the time the call returns. The second
    // choice is made only if the first left the dialog open.
    bool apertaDopoOk = false;
    EXPECT_EQ(scegliCon(k, {[&](frmKelmoDestinazioneStampa& f) {
                  scegli(f, 0);
                  apertaDopoOk = f.isVisible();
                  if (apertaDopoOk)
                      scegli(f, 1);
              }}),
              1);
    EXPECT_TRUE(apertaDopoOk);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Nessuna stampante configurata."));
    // The mask keeps only the icon bits of the message style and leaves out the button bits below
    // them.
    EXPECT_EQ(ui->messages[0].style & 0xF0, int(vbExclamation));

    // A printer to print on: no message, the printer destination.
    ui->messages.clear();
    // The object still has the device name that does not exist; registering a print function is
    // enough for the printer choice to be accepted.
    clsKelmo::RegistraStampa([](const print::PageDocument&) {});
    EXPECT_EQ(scegliCon(k, {[](frmKelmoDestinazioneStampa& f) { scegli(f, 0); }}), 2);
    EXPECT_TRUE(ui->messages.empty());
}

// ---- Text prints through the print object ----

namespace {

// Adds text files and the text print call to the dialog fixture, so the whole path runs: the file
// is read, a destination is chosen and the pages go to it.
class StampaTestoTest : public DestinazioneTest {
protected:
    QString fileTesto(int righe)
    {
        const QString f = home() + QStringLiteral("/Giornale.txt");
        QByteArray dati;
        for (int i = 0; i < righe; ++i)
            dati += (i == 5 ? QByteArray("con\fsalto") : QByteArray("riga ") + QByteArray::number(i)) + "\r\n";
        scrivi(f, dati);
        return f;
    }
    bool stampa(const QString& file, int opzione, const QString& font = QStringLiteral("Liberation Mono"),
                qint16 size = 7, bool bold = true, bool italic = false)
    {
        // A negative option makes a step that does nothing; the script then closes the dialog and
        // the print is left without a destination.
        test::CopioneDestinazione copione({[opzione](frmKelmoDestinazioneStampa& f) {
            if (opzione >= 0)
                scegli(f, opzione);
        }});
        // The 108 is the number of lines to a page that the page counts below rely on.
        return modRavoClient::TrasferisciFileSuStampante(file, Variant(108), font, size, bold, italic);
    }
};

} // namespace

TEST_F(StampaTestoTest, DestinazioneStampaTestoPagesEvery108LinesWithOffsetsAndTheUserFont)
{
    const QString file = fileTesto(250);
    // To the preview: the document as drawn.
    std::vector<QString> difetti;
    qint32 pagine = 0;
    // Registered for destination code 1, the preview, this handler receives the finished print
    // object in place of a window and can examine the pages as drawn.
    clsKelmo::RegistraGestoreDestinazione(1, [&](clsKelmo& k, QWidget* copre) {
        EXPECT_EQ(copre, nullptr);
        const print::PageDocument& d = k.Documento();
        pagine = d.PageCount();
        int righe = 0;
        for (qint32 p = 0; p < d.PageCount(); ++p) {
            const print::Page& pg = d.page(p);
            int suPagina = 0;
            for (const print::Op& op : pg.ops) {
                if (op.kind != print::OpKind::Text)
                    continue;
                const print::Style& s = d.style(op.style);
                if (s.fontName != QStringLiteral("Liberation Mono") || s.fontSize != 7 || !s.bold || s.italic)
                    difetti.push_back(QStringLiteral("font a pagina %1").arg(p + 1));
                // Every line must start at 7 × 56.7 = 396.9, give or take 0.5. The height is
                // checked only for the first line of a page, at 5 × 56.7 = 283.5.
                if (std::abs(op.x1 - 7 * 56.7) > 0.5)
                    difetti.push_back(QStringLiteral("x a pagina %1").arg(p + 1));
                if (suPagina == 0 && std::abs(op.y1 - 5 * 56.7) > 0.5)
                    difetti.push_back(QStringLiteral("y a pagina %1").arg(p + 1));
                ++suPagina;
            }
            // 250 lines make two full pages of 108 and a last one of 34.
            EXPECT_EQ(suPagina, p < 2 ? 108 : 34) << p;
            righe += suPagina;
        }
        EXPECT_EQ(righe, 250);
        EXPECT_EQ(d.page(0).testo(d.page(0).ops[5]), QStringLiteral("con\fsalto"));   // nothing interpreted
    });
    EXPECT_TRUE(stampa(file, 1));
    // The count stays 0 if the handler is never called, so this also proves that the preview was
    // reached and the checks inside it ran.
    EXPECT_EQ(pagine, 3);
    // The streamed text is evaluated only when the check fails, so front() is never asked of an
    // empty list.
    EXPECT_TRUE(difetti.empty()) << difetti.front().toStdString();

    // To a PDF: three pages.
    rispostaFile = home() + QStringLiteral("/Giornale.pdf");
    EXPECT_TRUE(stampa(file, 3));
    const test::PdfLetto pdf = test::LeggiPdf(rispostaFile);
    EXPECT_TRUE(pdf.valido);
    EXPECT_EQ(pdf.pagine.size(), 3u);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(StampaTestoTest, DestinazioneStampaTestoEmptyMissingCancelledAndUnwritable)
{
    int anteprime = 0;
    clsKelmo::RegistraGestoreDestinazione(1, [&](clsKelmo&, QWidget*) { ++anteprime; });
    const QString vuoto = home() + QStringLiteral("/vuoto.txt");
    scrivi(vuoto, QByteArray());
    // An empty file counts as success: the user is told that there is nothing to print and no
    // preview opens.
    EXPECT_TRUE(stampa(vuoto, 1));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Nessun dato da stampare"));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Funzione TrasferisciFileSuStampante"));
    EXPECT_EQ(anteprime, 0);

    const QString manca = home() + QStringLiteral("/manca.txt");
    // A missing file is a failure with a message of its own. The messages add up over this test,
    // so each count below includes the earlier ones.
    EXPECT_FALSE(stampa(manca, 1));
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[1].prompt, QStringLiteral("Impossibile trovare il file ") + manca);
    EXPECT_EQ(ui->messages[1].title, QStringLiteral("Ravo"));

    const QString file = fileTesto(10);
    EXPECT_FALSE(stampa(file, -1));   // the dialog closed: no destination
    // Leaving the dialog is a failure for the caller but needs no message, so the count stays at
    // 2.
    EXPECT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(anteprime, 0);

    // A PDF that cannot be written is no success.
    rispostaFile = home() + QStringLiteral("/manca/cartella/Giornale.pdf");
    EXPECT_FALSE(stampa(file, 3));
    EXPECT_EQ(ui->messages.size(), 3u);
    EXPECT_FALSE(QFileInfo::exists(rispostaFile));
    // Nor is a stored print that cannot be written.
    EXPECT_FALSE(stampa(file, 2));
    EXPECT_EQ(ui->messages.size(), 4u);
}
