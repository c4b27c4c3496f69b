// The frame without a database: the menu vocabulary, the toolbar stand-in, the
// status-bar message, shortcuts, linked windows, child-window placing, notices,
// the logo, the about window, the file outputs and the archive check.
#include "AltroProgramma.h"
#include "FileProva.h"
#include "LetturaCsv.h"
#include "QtPrinters.h"
#include "RifiutiUscita.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "controls/cWaitForMDI.h"
#include "controls/clsAvviso.h"
#include "controls/modRavoClientFile.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "jetmaint/clsMurvex.h"
#include "main/QtUserInterface.h"
#include "main/clsViewPicture.h"
#include "main/frmAbout.h"
#include "main/frmMain.h"
#include "main/frmMainMenu.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;
namespace mrc = ravo::client::modRavoClient;

namespace {

// The file is read in binary mode, so \r\n pairs reach the caller as they are on disk, and the CSV
// and ini checks below rely on it. A file that cannot be opened reads as an empty string, not as
// an error.
QString leggi(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// WriteOnly truncates, so the file ends up holding just data, and the bytes go out untranslated.
// The ASSERT returns from this helper alone: the failure is recorded, but the calling test goes
// on. The QFile destructor closes the file, so the data is complete on disk as soon as the call
// returns.
void scrivi(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// ---- Menu vocabulary ----

TEST(MenuPrincipale, EveryCommandHasItsToolAndTheRightsCoverAllPairs) {
    // Declared before the window, so it is destroyed after it and is still there while the window
    // goes down. The other tests that pair the two keep the same order.
    ScriptedUserInterface ui;
    frmMain w;
    ActiveBar* bar = w.acbControlli();
    ASSERT_EQ(bar->BandCount(), 20);
    EXPECT_EQ(bar->Band(0)->Name(), QStringLiteral("tlbStandard"));
    EXPECT_EQ(bar->Band(19)->Name(), QStringLiteral("popComunicazioniPrecedenti"));

    QSet<QString> nomi;
    int coppie = 0;
    for (ActiveBarBand* b : bar->Bands())
        for (ActiveBarTool* t : b->Tools()) {
            nomi.insert(t->Name());
            // Counts (band, tool) pairs, not names: a command that sits in two bands adds two here
            // but one entry in nomi. Status-bar tools and separators are left out of the pairs,
            // though their names still enter the set.
            if (b->Type() != BandType::StatusBar && !t->IsSeparator()) ++coppie;
            // Every tool is reachable by name as the menu control addresses it.
            EXPECT_EQ(t->action()->objectName(), t->Name());
        }
    EXPECT_EQ(coppie, 132);

    int comandi = 0;
    for (const frmMainMenu::ComandoDef& c : frmMainMenu::Comandi()) {
        ++comandi;
        // Commands the dispatcher serves without a tool of their own in the bands.
        if (c.comando != QLatin1String("mnuPianoConti") && c.comando != QLatin1String("mnuSaldaconto")) {
            // nomi joins the names of all the bands, so this asks only that the command has a tool
            // somewhere, not in which band.
            EXPECT_TRUE(nomi.contains(c.comando)) << c.comando.toStdString();
        }
    }
    for (const QString& a : frmMainMenu::AltreAzioni()) {
        ++comandi;
        EXPECT_TRUE(nomi.contains(a)) << a.toStdString();
    }
    // The sum of both lists, with the two commands exempted above counted in. It counts entries,
    // so a command added to or dropped from either list has to change this figure.
    EXPECT_EQ(comandi, 103);

    // Captions, tooltips, descriptions and sub-bands as the menu gives them.
    EXPECT_EQ(bar->Tool("tlbStandard", "mnuGestioneAziende")->ToolTipText(), QStringLiteral("Gestione aziende"));
    EXPECT_EQ(bar->Tool("popArchivi", "mnuClienti")->Description(), QStringLiteral("Apre archivio clienti"));
    EXPECT_EQ(bar->Tool("popArchivi", "mnuClienti")->Caption(), QStringLiteral("&Clienti"));
    // Compares the menu pointers: the entry of the menu bar opens the very QMenu owned by the
    // band, not a copy, so changes to the band's tools show in the open menu.
    EXPECT_EQ(bar->Tool("mnuMenu", "mnuArchivi")->action()->menu(), bar->Band("popArchivi")->menu());
    EXPECT_EQ(bar->Band("popServizi")->Caption(), QStringLiteral("mnuServizi"));
    EXPECT_FALSE(bar->Tool("tlbStandard", "mnuGestioneStampe")->Picture().isNull());
    // The same command in two bands is two tools with their own state.
    bar->Tool("popArchivi", "mnuClienti")->setVisible(false);
    EXPECT_TRUE(bar->Tool("tlbAvvioVeloce", "mnuClienti")->Visible());
    // Windows of this build are enabled, the others visible and disabled.
    EXPECT_TRUE(bar->Tool("popServizi", "mnuGestioneUtenti")->Enabled());
    EXPECT_TRUE(bar->Tool("popHelp", "mnuInformazioni")->Enabled());
    EXPECT_TRUE(bar->Tool("popServizi", "mnuParametriGenerali")->Enabled());
    EXPECT_TRUE(bar->Tool("tlbStandard", "mnuDalvo")->Enabled());
    EXPECT_TRUE(bar->Tool("popServizi", "mnuDownloadDalvo")->Visible());
    EXPECT_FALSE(bar->Tool("popServizi", "mnuDownloadDalvo")->Enabled());
    // A window that joins the build enables its commands in every band.
    FormRegistry::Register(QStringLiteral("frmPrimaNota"), [] { return new QWidget; });
    // The registry outlives this test, so the name is removed in a destructor, which runs even
    // when the ASSERT_NE in the loop leaves the test early. Being declared before conPrimaNota, it
    // runs after that window is gone.
    struct Ripristino {
        ~Ripristino() { FormRegistry::Unregister(QStringLiteral("frmPrimaNota")); }
    } ripristino;
    // A second main window is built after the registration. The first one was built without the
    // form, and the test does not ask it again.
    frmMain conPrimaNota;
    for (const char* band : {"popContabilità", "tlbAvvioVeloce"}) {
        // The band name holds an accented letter, two bytes in UTF-8. Read as Latin-1 it would
        // become two characters and the lookup would miss the band.
        ActiveBarTool* t = conPrimaNota.acbControlli()->Tool(QString::fromUtf8(band), QStringLiteral("mnuPrimaNota"));
        ASSERT_NE(t, nullptr) << band;
        EXPECT_TRUE(t->Visible()) << band;
        EXPECT_TRUE(t->Enabled()) << band;
    }
}

TEST(MenuPrincipale, MsgBarWritesTheStatusBar) {
    ScriptedUserInterface ui;
    frmMain w;
    ActiveBarTool* msg = w.acbControlli()->Tool("staBarraStato", "lblMessaggi");
    struct Caso { const char* testo; int flag; const char* atteso; };
    // The suffix comes only with flag -1: "Stampa" gives "Stampa, attendere..." there and plain
    // "Stampa" with 0 or 1. An empty text gives "Pronto" whatever the flag tried, so -1 does not
    // turn it into a waiting message.
    const Caso casi[] = {{"Stampa", -1, "Stampa, attendere..."}, {"Stampa", 1, "Stampa"}, {"Stampa", 0, "Stampa"},
                         {"", -1, "Pronto"}, {"", 1, "Pronto"}};
    for (const Caso& c : casi) {
        w.MsgBar(QLatin1String(c.testo), c.flag);
        EXPECT_EQ(msg->Caption(), QLatin1String(c.atteso)) << c.testo << " " << c.flag;
        // The caption is the tool's own record and the label is the widget on view. Both are
        // checked because a caption set without refreshing the label would leave the old text on
        // screen.
        EXPECT_EQ(msg->label()->text(), QLatin1String(c.atteso));
    }
}

TEST(MenuPrincipale, ArrangesAndPlacesChildWindows) {
    ScriptedUserInterface ui;
    frmMain w;
    w.resize(1200, 800);
    w.show();
    QList<QWidget*> figli;
    for (int i = 0; i < 3; ++i) {
        auto* f = new QWidget;
        f->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* s = w.mdiArea()->addSubWindow(f);
        s->show();
        // Placed one at a time after being shown, because each position is worked out from the
        // windows already in the area: the first gets the starting offset, the next ones step away
        // from it.
        mrc::DimensionaForm(f, false, false);
        figli << f;
    }
    // Cascade: 50 twips, then the largest Left and Top plus 300 twips.
    auto* s0 = static_cast<QMdiSubWindow*>(figli[0]->parentWidget());
    // A widget handed to addSubWindow becomes a child of its QMdiSubWindow, which makes the
    // static_cast valid. Position and size belong to that frame, not to the inner widget.
    auto* s1 = static_cast<QMdiSubWindow*>(figli[1]->parentWidget());
    EXPECT_EQ(s0->pos(), QPoint(mrc::TwipInPixel(50), mrc::TwipInPixel(50)));
    // The expected value goes from pixels to twips and back, as the placing does, so that its
    // rounding is matched. A fixed number of pixels would hold at one screen resolution only: at
    // 96 dpi a pixel is 15 twips and the step of 300 is 20 pixels.
    EXPECT_EQ(s1->x(), mrc::TwipInPixel(mrc::PixelInTwip(s0->x()) + 300));
    EXPECT_EQ(s0->width(), mrc::TwipInPixel(9670)); // main window wider than 9870 twips
    // A fixed window is placed, never sized.
    auto* fisso = new QWidget;
    // This property is what marks the window as fixed for DimensionaForm. The size of 200 by 100
    // is given to the frame beforehand and has to come out unchanged.
    fisso->setProperty("BorderStyle", 1);
    QMdiSubWindow* sf = w.mdiArea()->addSubWindow(fisso);
    sf->resize(200, 100);
    sf->show();
    mrc::DimensionaForm(fisso);
    EXPECT_EQ(sf->size(), QSize(200, 100));
    // Closed before the arrangements, so that just the three cascaded windows are on view when the
    // area is divided among them.
    sf->close();

    w.Esegui_Comando_Form(QStringLiteral("mnuDisponiOrizzontalmente"));
    // Arranged horizontally, the windows lie one above the other, each as wide as the area. The
    // vertical arrangement below sets them side by side at full height. The order of creation is
    // kept in both, so s0 comes before s1.
    EXPECT_EQ(s0->width(), w.mdiArea()->viewport()->width());
    EXPECT_LT(s0->y(), s1->y());
    w.Esegui_Comando_Form(QStringLiteral("mnuDisponiVerticalmente"));
    EXPECT_EQ(s0->height(), w.mdiArea()->viewport()->height());
    EXPECT_LT(s0->x(), s1->x());
    EXPECT_EQ(w.FormAperte(), 0); // unnamed test widgets are no windows of the program
}

// ---- Toolbar stand-in and shortcuts ----

TEST(Scorciatoie, ShortcutsAndUnderlinedLettersFollowTheToolName) {
    QWidget finestra;
    ActiveBar bar(&finestra);
    ActiveBarBand* altra = bar.addBand(QStringLiteral("tlbAltro"), QStringLiteral("Altro"), BandType::Toolbar);
    ActiveBarBand* b = bar.addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    altra->addTool(QStringLiteral("mnuX"), QStringLiteral("X"));
    // The separators count as tools. Twelve of them push mnuSuccessivo to index 12 of band 1, and
    // its expected id is 1 * 100 + 12 = 112. The sole tool of band 0 gets 0 by the same rule.
    for (int i = 0; i < 12; ++i) b->addSeparator();
    b->addTool(QStringLiteral("mnuSuccessivo"), QStringLiteral("Successivo"));
    b->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"));
    // A name the shortcut table does not know, given underlined letters and a shortcut on purpose:
    // both must be taken away, so that no key set elsewhere competes with the assigned ones.
    b->addTool(QStringLiteral("mnuSconosciuto"), QStringLiteral("&Altro &comando"))->setShortCuts({QKeySequence("Ctrl+K")});
    b->addTool(QStringLiteral("mnuElimina"), QStringLiteral("Elimina elemento"));
    bar.attach(&finestra);
    mrc::ImpostaScorciatoieTastiera(&bar);

    ActiveBarTool* succ = bar.Tool("tlbStandard", "mnuSuccessivo");
    // The letter is looked for inside the caption: u is the second letter of "Successivo", so the
    // mark goes before it and Ctrl+U becomes the key.
    EXPECT_EQ(succ->Caption(), QStringLiteral("S&uccessivo"));
    ASSERT_EQ(succ->ShortCuts().size(), 1);
    EXPECT_EQ(succ->ShortCuts()[0], QKeySequence(QStringLiteral("Ctrl+U")));
    EXPECT_EQ(succ->ToolID(), 112); // band 1, tool 12
    EXPECT_EQ(bar.Tool("tlbStandard", "mnuStampa")->Caption(), QStringLiteral("&Stampa"));
    EXPECT_EQ(bar.Tool("tlbStandard", "mnuSconosciuto")->Caption(), QStringLiteral("Altro comando"));
    EXPECT_TRUE(bar.Tool("tlbStandard", "mnuSconosciuto")->ShortCuts().isEmpty());
    // The mark goes before each l of the caption, not just the first one: "Elimina elemento" has
    // two, so two marks are expected.
    EXPECT_EQ(bar.Tool("tlbStandard", "mnuElimina")->Caption(), QStringLiteral("E&limina e&lemento"));
    EXPECT_EQ(bar.Tool("tlbAltro", "mnuX")->ToolID(), 0);

    // A shortcut reaches the tool-click event of the bar.
    QString cliccato;
    QObject::connect(&bar, &ActiveBar::ToolClick, [&](ActiveBarTool* t) { cliccato = t->Name(); });
    // Triggering the action is what Qt does when its shortcut is pressed, so the path to ToolClick
    // is tested without a key event or an active window.
    succ->action()->trigger();
    EXPECT_EQ(cliccato, QStringLiteral("mnuSuccessivo"));
}

// ---- Linked windows (F3) ----

namespace {
// A small table window for the link functions, which reach it through the FormLink accessors: the
// window itself, its toolbar, and the code and description fields. Closing it leads to its
// deletion, and its destructor hands control back to the parent window.
class FinestraCollegata : public QWidget, public client::FormLink {
public:
    FinestraCollegata() {
        setWindowTitle(QStringLiteral("Zone"));
        bar = new ActiveBar(this);
        ActiveBarBand* b = bar->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
        // Hidden from the start. ImpostaLink is what brings it on view, so a window opened on its
        // own never offers to return a value.
        b->addTool(QStringLiteral("mnuRitorno"), QStringLiteral("Ritorno"))->setVisible(false);
        bar->attach(static_cast<QWidget*>(this));
        codice = new QLineEdit(this);
        descrizione = new QLineEdit(this);
        // The class sets no layout of its own: the one used here comes from attaching the bar.
        // With attach moved below this line, layout() would be null.
        layout()->addWidget(codice);
        layout()->addWidget(descrizione);
        setAttribute(Qt::WA_DeleteOnClose);
    }
    // The parent is re-enabled when the window is destroyed, not when it is closed, so it comes
    // back however the window ends. The fields are child widgets, deleted later by the QWidget
    // destructor, so the accessors still return live widgets during this call.
    ~FinestraCollegata() override { client::modRavoClient::RiabilitaFormPadre(this); }
    QWidget* linkWindow() override { return this; }
    ActiveBar* linkToolbar() override { return bar; }
    QWidget* linkCampoCodice() override { return codice; }
    QWidget* linkCampoDescrizione() override { return descrizione; }
    ActiveBar* bar;
    QLineEdit* codice;
    QLineEdit* descrizione;
};
} // namespace

TEST(FinestreCollegate, F3OpensTheTableWindowAndReturnsTheCode) {
    QWidget padre;
    padre.setWindowTitle(QStringLiteral("Clienti"));
    auto* campo = new QLineEdit(QStringLiteral("01"), &padre);
    padre.show();
    // A flag shared by the whole program. It is cleared here and again after use, so that a value
    // left by another link cannot make a check pass.
    client::ValoreLinkRestituito = false;

    // Closed without Ritorno: the parent comes back, its field unchanged.
    auto* f = new FinestraCollegata;
    // The linked window starts from the code passed here, "05", not from the text of the parent's
    // field, which holds "01". The two differ on purpose, so that the checks can tell which one
    // was shown and which one was kept.
    mrc::ImpostaLink(f, &padre, campo, f->descrizione, f->codice, QStringLiteral("05"), nullptr, QString());
    f->show();
    EXPECT_FALSE(padre.isEnabled());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Clienti->Zone"));
    EXPECT_EQ(f->codice->text(), QStringLiteral("05"));
    EXPECT_TRUE(f->bar->Tool("tlbStandard", "mnuRitorno")->Visible());
    f->close();
    // A window with WA_DeleteOnClose is deleted through deleteLater, which does not happen by
    // itself outside an event loop. Sending the deferred deletions runs the destructor, and with
    // it the re-enabling of the parent. From here f no longer points to a live window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(padre.isEnabled());
    EXPECT_EQ(campo->text(), QStringLiteral("01"));
    EXPECT_FALSE(client::ValoreLinkRestituito);

    // Ritorno writes the code back and re-enables the parent.
    f = new FinestraCollegata;
    mrc::ImpostaLink(f, &padre, campo, f->descrizione, f->codice, QStringLiteral("05"), nullptr, QString());
    f->show();
    // The flag stays set from ImpostaLink until the first FocusPrimoShowLink, which clears it, so
    // the focus prepared for the first show is not forced again on later ones.
    EXPECT_TRUE(f->LINK_FIRSTSHOW);
    mrc::FocusPrimoShowLink(f);
    EXPECT_FALSE(f->LINK_FIRSTSHOW);
    f->codice->setText(QStringLiteral("07"));
    // The code is taken from the field at the moment of the return: the user changed "05" to "07",
    // and "07" is what reaches the parent.
    mrc::RestituisciValoreLink(f, f->codice);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(campo->text(), QStringLiteral("07"));
    EXPECT_TRUE(client::ValoreLinkRestituito);
    EXPECT_TRUE(padre.isEnabled());
    client::ValoreLinkRestituito = false;

    // A window opened in any other way is not linked.
    FinestraCollegata libera;
    // This window lives on the stack although it has WA_DeleteOnClose, so it must not be closed
    // here: Qt would then try to delete an object that was not allocated with new.
    mrc::FocusPrimoShowLink(&libera);
    EXPECT_FALSE(libera.bar->Tool("tlbStandard", "mnuRitorno")->Visible());
}

TEST(FinestreCollegate, F3OpensTheRegisteredWindowAsALinkedChild) {
    ScriptedUserInterface ui;
    frmMain w;
    w.show();
    FormRegistry::Register(QStringLiteral("frmZone"), [] { return new FinestraCollegata; });
    auto* padre = new QWidget;
    padre->setWindowTitle(QStringLiteral("Clienti"));
    auto* campo = new QLineEdit(padre);
    w.mdiArea()->addSubWindow(padre)->show();
    // An unregistered name gives nullptr and adds no window. The count of 2 further down is
    // therefore the parent plus the one window that did open.
    EXPECT_EQ(mrc::ApriFinestraCollegata(QStringLiteral("frmNonEsiste"), padre, campo, QStringLiteral("05")), nullptr);
    // The cast relies on the factory registered above, which creates exactly this class. A null
    // result stays null through it and is caught by the ASSERT.
    auto* f = static_cast<FinestraCollegata*>(
        mrc::ApriFinestraCollegata(QStringLiteral("frmZone"), padre, campo, QStringLiteral("05")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 2);
    EXPECT_FALSE(padre->isEnabled());
    EXPECT_EQ(f->codice->text(), QStringLiteral("05"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Clienti->Zone"));
    f->codice->setText(QStringLiteral("06"));
    mrc::RestituisciValoreLink(f, f->codice);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(campo->text(), QStringLiteral("06"));
    EXPECT_TRUE(padre->isEnabled());
    // Only the parent's frame is left: returning the value closed the linked window, and its frame
    // went with it.
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
    client::ValoreLinkRestituito = false;
    FormRegistry::Unregister(QStringLiteral("frmZone"));
}

TEST(FinestreCollegate, WaitForMdiReturnsWhenTheChildCloses) {
    ScriptedUserInterface ui;
    frmMain w;
    w.show();
    auto* figlio = new QWidget;
    figlio->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = w.mdiArea()->addSubWindow(figlio);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    bool chiuso = false;
    // Armed before the wait starts, because setChildForm does not return until the child is
    // closed. Its event loop is what lets this timer fire, so a wait that returned at once would
    // leave chiuso false.
    QTimer::singleShot(20, [&] {
        chiuso = true;
        sub->close();
    });
    cWaitForMDI attesa;
    attesa.setChildForm(figlio);
    EXPECT_TRUE(chiuso);
}

// A child that refuses the first close (its "save changes?" answered Cancel) stays
// open, and the caller keeps waiting until the close that it accepts; a child that
// closes itself from inside ends the wait too.
namespace {
// Refuses the first close request and accepts the later ones, counting them, so that a test can
// tell a wait that ended on the refusal (1) from one that lasted to the accepted close (2).
class FiglioCheRifiuta : public QWidget {
public:
    int richieste = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        if (++richieste == 1) e->ignore();
        else e->accept();
    }
};
} // namespace

TEST(FinestreCollegate, WaitForMdiKeepsWaitingWhileTheChildRefusesToClose) {
    ScriptedUserInterface ui;
    frmMain w;
    w.show();
    // The request comes once through the frame, which asks its child before closing, and once
    // through the child's own close(). The wait has to notice both, and the refusal in both.
    for (bool dallInterno : {false, true}) {
        SCOPED_TRACE(dallInterno);
        auto* figlio = new FiglioCheRifiuta;
        figlio->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = w.mdiArea()->addSubWindow(figlio);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        // Both objects may be deleted by the accepted close while the wait is running. The
        // QPointers turn null at that point, so the lambdas and the checks below never follow a
        // dangling pointer.
        QPointer<QMdiSubWindow> cornice(sub);
        QPointer<FiglioCheRifiuta> f(figlio);
        int richiesteAlRitorno = -1;
        bool apertoDopoIlRifiuto = false;
        QTimer::singleShot(20, [&] {
            if (dallInterno) f->close();
            else cornice->close();
        });
        // The second request, 60 ms after the refused one. Before closing, it records that window
        // and frame are still there and on view, which proves that the refusal was respected.
        QTimer::singleShot(80, [&] {
            apertoDopoIlRifiuto = cornice && f && f->isVisible();
            if (dallInterno) f->close();
            else cornice->close();
        });
        cWaitForMDI attesa;
        attesa.setChildForm(figlio);
        // When the child is already gone its counter cannot be read. The first request is always
        // ignored, so only the second can have destroyed it, and 2 stands for that case.
        richiesteAlRitorno = f ? f->richieste : 2;
        EXPECT_TRUE(apertoDopoIlRifiuto);
        EXPECT_EQ(richiesteAlRitorno, 2);
        QApplication::processEvents();
        // A child that closed itself may leave its frame open. Closing it here keeps it out of the
        // next round, which builds its own.
        if (cornice) cornice->close();
        QApplication::processEvents();
    }
}

// ---- Small helpers ----

TEST(Aiuti, AddressNumberFormatDateAndHighlight) {
    // Spaces become plus signs and the comma inside the street is dropped, so "Via Roma, 1" gives
    // "Via+Roma+1". Each part given is followed by a comma, the last included, and the empty town
    // adds nothing, not even its comma.
    EXPECT_EQ(mrc::ComponiIndirizzo(QStringLiteral("Via Roma, 1"), QStringLiteral("00100"), QString(),
                                    QStringLiteral("RM"), QStringLiteral("Italia")),
              QStringLiteral("Via+Roma+1,00100,RM,Italia,"));
    // The number of decimals sets the zeros after the point: 2 gives "0.00", while 0 leaves out
    // the point as well.
    EXPECT_EQ(mrc::GetFormatoNumero(2), QStringLiteral("###,###,###,##0.00"));
    EXPECT_EQ(mrc::GetFormatoNumero(0), QStringLiteral("###,###,###,##0"));

    ScriptedUserInterface ui;
    QLineEdit data;
    data.setText(QStringLiteral("__/__/____"));
    // The mask with nothing typed in counts as valid: an empty date is allowed and is left as it
    // stands.
    EXPECT_TRUE(mrc::NormalizzaData(&data));
    EXPECT_EQ(data.text(), QStringLiteral("__/__/____"));
    data.setText(QStringLiteral("05/03/2024"));
    EXPECT_TRUE(mrc::NormalizzaData(&data));
    EXPECT_EQ(data.text(), QStringLiteral("05/03/2024"));
    data.setText(QStringLiteral("35/12/2024"));
    EXPECT_FALSE(mrc::NormalizzaData(&data));
    EXPECT_EQ(data.text(), QStringLiteral("35/12/2024"));
    // A single beep over the three calls: the day 35 caused it, while the empty mask and the good
    // date passed in silence. The refused text stays in the field for the user to correct.
    EXPECT_EQ(ui.beeps, 1);

    QLineEdit campo(QStringLiteral("  abc "));
    mrc::EvidenziaCampo(&campo);
    EXPECT_EQ(campo.palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(campo.text(), QStringLiteral("abc"));
    EXPECT_EQ(campo.selectedText(), QStringLiteral("abc"));
    // A widget's palette answers for its current state, so the field is disabled first: the colour
    // read after RipristinaCampo is the one meant for disabled fields.
    campo.setEnabled(false);
    mrc::RipristinaCampo(&campo);
    EXPECT_EQ(campo.palette().color(QPalette::Base), QColor(219, 231, 251));
}

// ---- Notices ----

TEST(Avvisi, LoadsAFileAndAsksWhetherToContinue) {
    ScriptedUserInterface ui;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("FattureDaStampare.Txt"));
    scrivi(file, "uno\r\ndue\r\ntre\r\n");
    clsAvviso avviso;
    avviso.CaricaFileAvviso(file);
    const QStringList righe = avviso.finestra()->txtAvviso->toPlainText().split(QLatin1Char('\n'));
    // The text begins with an empty line, then come the lines of the file without their carriage
    // returns. The line break after "tre" leaves no empty line at the end, which is why the "!"
    // added next lands right after "tre".
    EXPECT_EQ(righe, QStringList({QString(), "uno", "due", "tre"}));
    avviso.AggiungiTestoAvviso(QStringLiteral("!"));
    EXPECT_TRUE(avviso.finestra()->txtAvviso->toPlainText().endsWith(QStringLiteral("tre!")));

    // A missing file is reported and the load ends there: the text loaded earlier must still be in
    // the window, not an empty one.
    avviso.CaricaFileAvviso(dir.filePath(QStringLiteral("manca.txt")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("File ") + dir.filePath(QStringLiteral("manca.txt")) +
                                         QStringLiteral(" non trovato."));
    EXPECT_TRUE(avviso.finestra()->txtAvviso->toPlainText().endsWith(QStringLiteral("tre!")));

    // Asking: only Prosegui and Arresta; the user continues.
    QTimer::singleShot(0, [&] {
        // MostraAvviso does not return until the user answers, so the answer is queued beforehand:
        // the zero timer fires as soon as the window's own event loop runs.
        ActiveBar* bar = avviso.finestra()->acbControlli;
        EXPECT_FALSE(bar->Tool("tlbStandard", "mnuChiudi")->Visible());
        EXPECT_TRUE(bar->Tool("tlbStandard", "mnuProsegui")->Visible());
        bar->Tool("tlbStandard", "mnuProsegui")->action()->trigger();
    });
    EXPECT_TRUE(avviso.MostraAvviso(QStringLiteral("Sono presenti fatture ancora da stampare."), true, true));
    // Asking again and closing the window by the system: stop.
    QTimer::singleShot(0, [&] { avviso.finestra()->close(); });
    // The previous question ended with Prosegui. This one is closed without pressing a tool, so it
    // shows that the earlier answer is reset and does not count for the new question.
    EXPECT_FALSE(avviso.MostraAvviso(QStringLiteral("Titolo"), true, true));
    EXPECT_FALSE(avviso.Prosegui());
}

// ---- Start logo and about window ----

TEST(Logo, MissingImageWarnsOnceAndDoesNotWait) {
    ScriptedUserInterface ui;
    QElapsedTimer t;
    t.start();
    clsViewPicture v;
    EXPECT_EQ(v.ViewLogo(QStringLiteral("/nessuna/cartella/LOGOINI.JPG"), 3), 0);
    // The bound shows that a missing image ends the call at once, without the time a logo would be
    // kept on view.
    EXPECT_LT(t.elapsed(), 2000);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Impossibile trovare l'immagine"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("RAVO"));
    EXPECT_EQ(VersioneProgramma(), QStringLiteral("7.00.0000"));
}

TEST(About, SloganScrollsOneCharacterPerTick) {
    frmAbout f;
    auto* label = f.findChild<QLabel*>(QStringLiteral("Label1"));
    const QString s = frmAbout::Slogan();
    // The number of ticks below depends on this length. A new slogan of another length needs the
    // loop counts in both tests of this window changed as well.
    ASSERT_EQ(s.size(), 110);
    f.Timer1_Timer();
    // A tick moves the first character to the end, as "abcd" becomes "bcda". The ticks are called
    // by hand and no event loop runs here, so the window's own timer cannot add others.
    EXPECT_EQ(label->text(), s.mid(1) + s.left(1));
    for (int i = 0; i < 109; ++i) f.Timer1_Timer();
    EXPECT_EQ(label->text(), s); // back at its start after 110 ticks
    EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("Label9"))->text().endsWith(QStringLiteral(" 7.00.0000")));
}

TEST(About, SizedOnceForItsContentsAndCentred) {
    frmAbout f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QSize prima = f.size();
    // A whole turn of the slogan, so each rotation of the text is laid out once. The events are
    // processed at every tick because a change of layout takes effect only then, and a resize
    // would otherwise go unseen.
    for (int i = 0; i < 110; ++i) {
        f.Timer1_Timer();
        QApplication::processEvents();
        ASSERT_EQ(f.size(), prima) << "tick " << i;
    }
    // The widest label apart from the scrolling one. The window may exceed it by less than 60
    // pixels of margins, a limit it could not keep if the slogan had set the width.
    int riga = 0;
    for (QLabel* l : f.findChildren<QLabel*>())
        if (l->objectName() != QLatin1String("Label1")) riga = std::max(riga, l->sizeHint().width());
    EXPECT_LT(f.width(), riga + 60) << "as wide as its lines, not as the scrolling text";
    const QRect schermo = f.screen()->availableGeometry();
    // One pixel of tolerance, because centres are whole numbers and an odd difference between the
    // two widths cannot be split evenly. The frame geometry is used so that the title bar counts
    // in the centring.
    EXPECT_LE(std::abs(f.frameGeometry().center().x() - schermo.center().x()), 1);
    EXPECT_LE(std::abs(f.frameGeometry().center().y() - schermo.center().y()), 1);
}

// ---- File outputs ----

TEST(FileOutput, CsvQuotesSeparatorsQuotesAndLineBreaks) {
    QTemporaryDir dir;
    QTableWidget g(3, 2);
    g.setHorizontalHeaderLabels({QStringLiteral("Conto"), QStringLiteral("Descrizione")});
    // One cell for each reason to quote: the separator, the quote itself and a line break. In the
    // file the quotes inside a quoted cell are doubled, and the break stays a bare \n while
    // records end with \r\n, so the two can be told apart.
    const QString valori[3][2] = {{"0101001", "Cassa; contanti"}, {"0101002", "Banca \"Roma\""}, {"0101003", "riga\nsotto"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) g.setItem(r, c, new QTableWidgetItem(valori[r][c]));
    const QString file = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(mrc::ScriviGrigliaCSV(&g, file));
    // Read as raw bytes, because the three bytes of the UTF-8 mark are checked before the text is
    // decoded; mid(3) then drops them from the comparison.
    const QByteArray grezzo = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ASSERT_TRUE(grezzo.startsWith("\xEF\xBB\xBF")); // read as UTF-8 by the spreadsheet
    const QString testo = QString::fromUtf8(grezzo.mid(3));
    EXPECT_EQ(testo, QStringLiteral("Conto;Descrizione\r\n0101001;\"Cassa; contanti\"\r\n0101002;\"Banca \"\"Roma\"\"\"\r\n"
                                    "0101003;\"riga\nsotto\"\r\n"));

    // Through the save dialog: a cancelled choice writes nothing.
    ScriptedUserInterface ui;
    // A function takes the place of the save dialog, and an empty name from it stands for Cancel.
    // The setting outlives the test, and the next function refers to a local string, so it is
    // removed at the end of the test.
    mrc::setSceltaFileSalvataggio([](QWidget*) { return QString(); });
    mrc::EsportaGrigliaCSV(&g, nullptr);
    EXPECT_TRUE(ui.messages.empty());
    const QString scelto = dir.filePath(QStringLiteral("scelto.csv"));
    mrc::setSceltaFileSalvataggio([&](QWidget*) { return scelto; });
    mrc::EsportaGrigliaCSV(&g, nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Il file ") + scelto + QStringLiteral(" è stato creato con successo."));
    // The heading and three rows make four record ends. The line break inside the last cell is a
    // lone \n and does not add to the count.
    EXPECT_EQ(leggi(scelto).count(QStringLiteral("\r\n")), 4);
    mrc::setSceltaFileSalvataggio(nullptr);
}

// The open company's own files chosen in the save dialog: refused, named, the file
// untouched and the program's lock on the database kept.
TEST(FileOutput, CsvOverTheCompanysFilesRefused) {
    ScriptedUserInterface ui;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("D_AZI"));
    const QString archivio = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    // Kept open through the whole test, as the program keeps its own company open: the refusal has
    // to hold while this process is using the file.
    const db::ConnectionPtr cn = db::Connection::CreateFile(archivio);
    const QString parametri = dir.filePath(QStringLiteral("D_AZI/DEMPARAM.INI")),
                  chiave = dir.filePath(QStringLiteral("D_AZI/DEMCHIAVE.KEY"));
    scrivi(parametri, "[Azienda]");
    scrivi(chiave, "chiave");
    QTableWidget g(1, 1);
    g.setItem(0, 0, new QTableWidgetItem(QStringLiteral("Cassa")));
    const auto casi = test::rifiuto::FileDellAzienda(archivio, parametri, chiave);
    EXPECT_EQ(test::ScrittureVisteDaAltri(
                  cn, archivio,
                  [&] {
                      for (const auto& c : casi) {
                          // Cleared for each file, so that exactly one message per refusal can be
                          // required and its text compared with the file and cause of that case.
                          ui.messages.clear();
                          mrc::setSceltaFileSalvataggio([&](QWidget*) { return c.file; });
                          mrc::EsportaGrigliaCSV(&g, nullptr);
                          ASSERT_EQ(ui.messages.size(), 1u);
                          EXPECT_EQ(ui.messages[0].prompt,
                                    QStringLiteral("Impossibile scrivere il file %1: %2.").arg(c.file, c.causa));
                      }
                  }),
              "");
    mrc::setSceltaFileSalvataggio(nullptr);
    // On POSIX systems closing any handle on a file drops the process's locks on it, even those
    // taken through another handle. An export that merely opened and closed the archive could lose
    // the lock, so it is checked after the refusals.
    EXPECT_TRUE(test::LockDelProcesso(archivio));
    EXPECT_EQ(leggi(parametri), QStringLiteral("[Azienda]"));
    EXPECT_EQ(leggi(chiave), QStringLiteral("chiave"));
}

// A name from an imported e-invoice that a spreadsheet would run reads as text;
// amounts stay numbers.
TEST(FileOutput, CsvCellThatWouldRunAsAFormulaReadsAsText) {
    QTemporaryDir dir;
    // Texts starting with =, +, - or @, one with the sign behind leading spaces, and one of 301
    // characters stand beside what must stay as it is: a lone dash, an ordinary name and the
    // signed amounts "-1.234,56" and "+5".
    const QStringList celle = {"=HYPERLINK(\"http://esempio.invalid/?x\";\"Apri\")", "+39 06 1234", "@SUM(A1:A9)",
                               "-2+3", "  =1+1", "-", "-1.234,56", "+5", "Rossi S.r.l.", QString(300, 'x').prepend('=')};
    QTableWidget g(int(celle.size()), 1);
    // A hidden header is not exported, so the records of the file match the cells one to one and
    // the row index serves for both.
    g.horizontalHeader()->hide();
    for (int r = 0; r < celle.size(); ++r) g.setItem(r, 0, new QTableWidgetItem(celle[r]));
    const QString file = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(mrc::ScriviGrigliaCSV(&g, file));
    EXPECT_EQ(test::CampoFuoriRfc4180(leggi(file)), QString());
    const std::vector<QStringList> righe = test::RecordCsv(leggi(file));
    ASSERT_EQ(righe.size(), size_t(celle.size()));
    for (int r = 0; r < celle.size(); ++r) {
        ASSERT_EQ(righe[size_t(r)].size(), 1) << r;
        // Compares what the cell would show once opened, not what is written in the file: the
        // protection may change the written form, but the text read by the user must be the
        // original.
        EXPECT_EQ(test::TestoCella(righe[size_t(r)][0]), celle[r]) << righe[size_t(r)][0].toStdString();
    }
    // The two amounts are compared as written, without TestoCella: they must reach the file with
    // no protection at all, or the spreadsheet would take them for text and leave them out of
    // sums.
    EXPECT_EQ(righe[6][0], "-1.234,56");
    EXPECT_EQ(righe[7][0], "+5");
}

// The backup copy of the open company: made through the engine, the pages still in
// the connection's log included; the connection keeps its lock on the file.
TEST(FileOutput, BackupCopyReplacesTheOlderOne) {
    ScriptedUserInterface ui;
    QTemporaryDir dir;
    mrc::ArchivioAzienda = dir.filePath(QStringLiteral("01ARCHI.MDB"));
    const db::ConnectionPtr cn = db::Connection::CreateFile(mrc::ArchivioAzienda);
    const QString bak = dir.filePath(QStringLiteral("01ARCHI.BAK"));
    // Plain text, not a database. If the copy failed to replace it, opening the .BAK further down
    // would fail too.
    scrivi(bak, "vecchio");
    EXPECT_EQ(test::ScrittureVisteDaAltri(cn, mrc::ArchivioAzienda, [] { EXPECT_TRUE(mrc::CopiaArchivioSicurezza()); }), "");
    cn->Close();
    // The test itself creates no table with this name. Finding it in the copy with its one row
    // shows that data written through the open connection reached the .BAK and not just the
    // original.
    EXPECT_EQ(db::Connection::OpenFile(bak)->Scalar(QStringLiteral("SELECT count(*) FROM [Prova Altri]")).toLong(), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("CREAZIONE COPIA .BAK"));
    EXPECT_EQ(mrc::GetPrefissoTabelleTmp(0).toString(), QStringLiteral("_"));
    mrc::ArchivioAzienda.clear();
}

// ---- Archive check of the file kind ----

// The whole check of a company file at its opening (a file never checked whole):
// its progress painted in the status bar while it runs, in every phase (the reading,
// the verification of the pages, the scan of a table the pages cannot tell about), and
// the program's timers and painting served in each of them (no input taken); the bar
// drawn to PNG at a step of it.
TEST(ArchiveCheck, TheWholeCheckPaintsItsProgressAsItGoes) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    {
        const db::ConnectionPtr cn = db::Connection::CreateFile(file);
        cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX tb ON t (b)"));
        // In SQLite's printf, %.500c repeats the character 500 times, so each row has 5 + 1 + 500
        // = 506 characters. Over 20000 rows that is about 10 MB in the table and as much again in
        // the index, enough work for the percentage to move several times in a phase.
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                   "INSERT INTO t (b) SELECT printf('%05d %.500c', i, 'x') FROM n"));
        // Its column computed by the engine: its index is held by a scan.
        cn->Execute(QStringLiteral("CREATE TABLE g (a INTEGER PRIMARY KEY, b TEXT, l INTEGER GENERATED ALWAYS AS (length(b)))"));
        cn->Execute(QStringLiteral("CREATE INDEX gl ON g (l, b)"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8000) "
                                   "INSERT INTO g (b) SELECT printf('%05d %.300c', i, 'g') FROM n"));
        cn->Close();
    }
    // Not in the system's memory, as after the machine started again: read from the disk first.
    ASSERT_TRUE(ravo::test::FuoriDallaMemoria(file));
    // The real interface is needed here, since its SetStatusText has to reach the main window's
    // bar. It lives on the stack, so the global pointer to it is cleared before the test ends.
    QtUserInterface qui;
    setUserInterface(&qui);
    frmMain w;
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ActiveBarTool* msg = w.acbControlli()->Tool("staBarraStato", "lblMessaggi");
    // Records the texts that were really painted. A text set and replaced before the label was
    // drawn never appears in the list, which is the point: setting the text is not enough, the
    // events must be served as well.
    struct Dipinti : QObject {
        QLabel* etichetta;
        QStringList testi;
        explicit Dipinti(QLabel* l) : etichetta(l) { l->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override {
            // Several paints in a row of the same text count once, so the size of the list
            // measures changes of text and not repaints. Returning false lets the label go on and
            // draw itself.
            if (e->type() == QEvent::Paint && (testi.isEmpty() || testi.last() != etichetta->text())) testi << etichetta->text();
            return false;
        }
    } dipinti(msg->label());
    // The phase shown at each tick of a timer: the program's events served in it.
    const QString inizio = QStringLiteral("Controllo completo dell'archivio DEMARCHI.MDB (l'ultima sessione non si è chiusa "
                                          "regolarmente): ");
    QMap<QString, int> scatti;
    QTimer orologio;
    QObject::connect(&orologio, &QTimer::timeout, [&] {
        const QString t = msg->label()->text();
        // Drops the last word, the percentage, so that all the ticks of a phase fall under one
        // key: "verifica delle pagine 42%" counts for "verifica delle pagine".
        if (t.startsWith(inizio)) ++scatti[t.mid(inizio.size()).section(u' ', 0, -2)];
    });
    // With interval 0 the timer fires whenever the event loop is served. The check runs in this
    // same thread, so each tick counted is proof that the check itself let events through.
    orologio.start(0);
    EXPECT_EQ(db::ProblemaArchivio(file, QString()), QString());
    orologio.stop();
    for (const char* fase : {"lettura", "verifica delle pagine", "verifica degli indici"}) {
        SCOPED_TRACE(fase);
        EXPECT_GT(scatti.value(QString::fromLatin1(fase)), 0) << "the program's events served while the phase runs";
        EXPECT_GT(dipinti.testi.filter(inizio + QLatin1String(fase) + QLatin1Char(' ')).size(), 3)
            << "its progress: " << dipinti.testi.join(u'|').toStdString();
    }
    EXPECT_TRUE(dipinti.testi.contains(inizio + QStringLiteral("lettura 0%"))) << dipinti.testi.join(u'|').toStdString();
    EXPECT_GT(dipinti.testi.filter(QStringLiteral(": lettura ")).size(), 3) << dipinti.testi.join(u'|').toStdString();
    EXPECT_TRUE(dipinti.testi.contains(inizio + QStringLiteral("verifica delle pagine 0%")))
        << dipinti.testi.join(u'|').toStdString();
    // Looks for a text that ends in letters right after the colon, that is a phase shown without
    // its figure. One that ends in "%" does not match.
    EXPECT_TRUE(dipinti.testi.filter(QRegularExpression(QStringLiteral(": [a-z ]+$"))).isEmpty())
        << "no phase without its percentage: " << dipinti.testi.join(u'|').toStdString();
    EXPECT_EQ(dipinti.testi.last(), QStringLiteral("Pronto"));
    // The longest phase with a two-digit figure is set by hand and the width the label asks for is
    // compared with the width it has, in the window of 1000 pixels set above.
    qui.SetStatusText(inizio + QStringLiteral("verifica delle pagine 42%"));
    EXPECT_LE(msg->label()->sizeHint().width(), msg->label()->width()) << "the text whole in the bar";
    qui.SetStatusText(inizio + QStringLiteral("lettura 42%"));
    EXPECT_LE(msg->label()->sizeHint().width(), msg->label()->width()) << "the text whole in the bar";
    // Saving an image does not create missing folders, so the folder comes first.
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/finestre"));
    w.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/finestre/ControlloCompletoArchivio.png"));
    setUserInterface(nullptr);
}

// The alignment at an opening: its steps painted in the main window's status bar with
// the percentage done, which moves inside each long step (the copy, the table made anew,
// the compaction) while the program's timers are served; every text whole in the bar;
// the window drawn to PNG in the middle of the table's step.
TEST(ArchiveCheck, TheAlignmentPaintsItsPercentageAsItGoes) {
    QTemporaryDir dir;
    qputenv("RAVO_HOME", dir.path().toUtf8());
    const QString azienda = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const QString prototipo = dir.filePath(QStringLiteral("Ravo.mdb"));
    {
        // Larger than the run's engine cache; the prototype's description is longer.
        const db::ConnectionPtr cn = db::Connection::CreateFile(azienda);
        // The two databases differ only in the declared length, TEXT(20) against TEXT(60), which
        // is enough for the table to be made anew. The 40000 rows of about 407 characters, some 16
        // MB, make the copy and the compaction long enough to show several figures.
        cn->Execute(QStringLiteral("CREATE TABLE \"Movimenti\" (\"ID\" INTEGER PRIMARY KEY, \"Descrizione\" TEXT(20), \"Note\" TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX \"Movimenti_Descrizione\" ON \"Movimenti\" (\"Descrizione\")"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                                   "INSERT INTO \"Movimenti\" SELECT i, printf('M%06d', i), printf('%.400c', 'x') FROM n"));
        cn->Close();
        const db::ConnectionPtr p = db::Connection::CreateFile(prototipo);
        p->Execute(QStringLiteral("CREATE TABLE \"Movimenti\" (\"ID\" INTEGER PRIMARY KEY, \"Descrizione\" TEXT(60), \"Note\" TEXT)"));
        p->Execute(QStringLiteral("CREATE INDEX \"Movimenti_Descrizione\" ON \"Movimenti\" (\"Descrizione\")"));
        p->Close();
    }
    ScriptedUserInterface ui;
    ui.answer(vbNo); // the report
    frmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ActiveBarTool* msg = w.acbControlli()->Tool("staBarraStato", "lblMessaggi");
    struct Dipinti : QObject {
        QLabel* etichetta;
        QStringList testi;
        explicit Dipinti(QLabel* l) : etichetta(l) { l->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && (testi.isEmpty() || testi.last() != etichetta->text())) testi << etichetta->text();
            return false;
        }
    } dipinti(msg->label());
    QMap<QString, int> scatti;
    QTimer orologio;
    // The key is the text before " - ", so " Analisi struttura tabella: Movimenti - 37%" counts
    // for its step without the figure. The leading space is part of the key and has to be kept in
    // the names looked up below.
    QObject::connect(&orologio, &QTimer::timeout, [&] { ++scatti[msg->label()->text().section(QStringLiteral(" - "), 0, 0)]; });
    orologio.start(0);
    const QString immagine = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre/AllineamentoArchivi.png");
    QDir().mkpath(QFileInfo(immagine).absolutePath());
    QStringList tagliati;
    bool fotografata = false;
    int nelPasso = 0;
    const auto barra = [&](const QString& t, int f) {
        w.MsgBar(t, f);
        // Measured on the label after MsgBar and not on t: the flag can lengthen the text with its
        // suffix, and it is the text on view that has to fit.
        if (msg->label()->sizeHint().width() > msg->label()->width()) tagliati << t;
        // At the third figure of the table's step.
        if (t.startsWith(QStringLiteral(" Analisi struttura tabella: Movimenti - ")) && ++nelPasso == 3) fotografata = w.grab().save(immagine);
    };
    clsMurvex m;
    EXPECT_TRUE(m.EseguiAllineamentoArchivi(barra, prototipo, azienda, QString())) << m.MessaggioAllineamento.toStdString();
    orologio.stop();
    EXPECT_TRUE(fotografata);
    EXPECT_TRUE(tagliati.isEmpty()) << "cut in the bar: " << tagliati.join(u'|').toStdString();
    for (const char* passo : {"Esecuzione copia di sicurezza", " Analisi struttura tabella: Movimenti", "Compattamento finale degli archivi."}) {
        SCOPED_TRACE(passo);
        // The step name is escaped because one of them ends with a full stop, and the pattern is
        // anchored at both ends so that only the name followed by a percentage matches. More than
        // two matches means that the figure moved inside the step.
        EXPECT_GT(dipinti.testi.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QLatin1String(passo)) +
                                                          QStringLiteral(" - \\d+%$")))
                      .size(),
                  2)
            << "its figures painted: " << dipinti.testi.join(u'|').toStdString();
        EXPECT_GT(scatti.value(QString::fromLatin1(passo)), 0) << "the program's events served in the step";
    }
    EXPECT_EQ(dipinti.testi.last(), QStringLiteral(" Operazione di riallineamento archivi completata."));
    qunsetenv("RAVO_HOME");
}

TEST(ArchiveCheck, MissingFilesAreReportedAndTheRecordKeepsTheLastMatch) {
    ScriptedUserInterface ui;
    QTemporaryDir dir;
    const QString proto = dir.filePath(QStringLiteral("Ravo.mdb"));
    const QString db = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    clsMurvex m;
    auto bar = [](const QString&, int) {};
    // Both files are missing, but only the prototype is reported: it is looked for first and its
    // absence ends the check. The result 0 means that the check could not be made, and -1 further
    // down that the user declined the alignment.
    EXPECT_EQ(m.VerificaVersioneArchivi(bar, proto, db, QString()), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Impossibile localizzare il file prototipo archivi ") + proto);
    scrivi(proto, "p");
    EXPECT_EQ(m.VerificaVersioneArchivi(bar, proto, db, QString()), 0);
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Impossibile localizzare il file archivio ") + db);
    scrivi(db, "d");
    // Never aligned to this prototype: the question, declined.
    ui.answer(vbNo);
    EXPECT_EQ(m.VerificaVersioneArchivi(bar, proto, db, QString()), -1);
    // Three in all: the two missing files and the question. One-letter files were enough to get
    // this far, so up to the question the files only have to exist. After the refusal the archive
    // still holds its "d".
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(ui.messages[2].prompt.startsWith(QStringLiteral("Gli archivi dell'azienda non solo allineati")));
    EXPECT_EQ(leggi(db), QStringLiteral("d"));

    const QString ini = dir.filePath(QStringLiteral("convers.ini"));
    scrivi(ini, "/A/X.MDB=1\r\naltro=2\r\n/a/x.mdb=3\r\n");
    EXPECT_EQ(clsMurvex::GetKeyIni(ini, QStringLiteral("/a/x.mdb")), QStringLiteral("3"));
    EXPECT_TRUE(clsMurvex::SetKeyIni(ini, QStringLiteral("/A/X.MDB"), QStringLiteral("9")));
    // Writing updates each line that matches, so whichever one is read gives the new value. The
    // spelling of the keys, the order and the unrelated line stay as they were.
    EXPECT_EQ(leggi(ini), QStringLiteral("/A/X.MDB=9\r\naltro=2\r\n/a/x.mdb=9\r\n"));
    EXPECT_TRUE(clsMurvex::SetKeyIni(ini, QStringLiteral("nuova"), QStringLiteral("1")));
    EXPECT_EQ(clsMurvex::GetKeyIni(ini, QStringLiteral("NUOVA")), QStringLiteral("1"));
}

// ---- Compressed PDF ----

#include <QPdfWriter>
#include <QPainter>
#include "runtime/ScritturaFile.h"
#include <qpdf/QPDF.hh>

TEST(FileOutput, PdfIsRewrittenCompressedAndABadFileIsLeftAlone) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("RAVO_HOME");
    qputenv("RAVO_HOME", home.path().toUtf8());
    const QString pdf = home.filePath(QStringLiteral("stampa.pdf"));
    {
        QPdfWriter w(pdf);
        // Declared after the writer, so it is destroyed first: the painting ends and the writer
        // completes the file at the closing brace. The PDF must not be read inside this block.
        QPainter p(&w);
        for (int page = 0; page < 3; ++page) {
            // The writer starts with a first page already open, so a new one is asked for only
            // from the second on; three turns give three pages.
            if (page) w.newPage();
            for (int i = 0; i < 60; ++i) p.drawText(100, 200 + i * 150, QStringLiteral("Riga %1 della pagina %2").arg(i).arg(page));
        }
    }
    // Shows that the writer makes no object streams itself, without which finding the marker after
    // the call would prove nothing. The file is binary, but the marker is plain ASCII and survives
    // the decoding.
    ASSERT_FALSE(leggi(pdf).contains(QStringLiteral("/ObjStm")));
    EXPECT_TRUE(mrc::UnisciFilePDF(pdf));
    EXPECT_TRUE(leggi(pdf).contains(QStringLiteral("/ObjStm"))); // rewritten with object streams
    // The rewritten file is opened again by the library, so it is shown to be a readable PDF with
    // all its pages and not just one that contains the marker.
    QPDF check;
    check.processFile(QFile::encodeName(pdf).constData());
    EXPECT_EQ(check.getAllPages().size(), 3u);

    const QString bad = home.filePath(QStringLiteral("non_pdf.pdf"));
    scrivi(bad, "questo non è un PDF");
    EXPECT_FALSE(mrc::UnisciFilePDF(bad));
    EXPECT_EQ(leggi(bad), QStringLiteral("questo non è un PDF"));

    // The compressed copy on a full disk (nothing or part of it written) never
    // replaces the PDF as it was written.
    {
        QPdfWriter w(bad);
        QPainter p(&w);
        for (int i = 0; i < 60; ++i) p.drawText(100, 200 + i * 150, QStringLiteral("Riga %1").arg(i));
    }
    const QString scritto = leggi(bad);
    for (const qint64 liberi : {qint64(0), qint64(500)}) {
        // Simulates a disk with this many bytes left: with 0 nothing can be written, with 500 the
        // copy breaks off partway. The setting is global, so it is lifted with -1 right after the
        // call, before anything else is written.
        ravo::ScritturaFile::ProvaDiscoPieno(liberi);
        const bool compresso = mrc::UnisciFilePDF(bad);
        ravo::ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_FALSE(compresso) << liberi;
        EXPECT_EQ(leggi(bad), scritto) << liberi;
    }
    qputenv("RAVO_HOME", oldHome);
}
