/*
 * Runs the main MDI window: it builds menus and toolbars from the frmMainMenu tables, opens the
 * active company at start and carries out the commands. A tool click passes its name to
 * Esegui_Comando_Form, which checks ComandoDisponibile, applies any warning or guard and usually
 * ends in apriFinestra, where FormRegistry creates the window. Windows must be registered before
 * the menu is built, because the registry decides which tools are enabled. Form_Load is a separate
 * step after construction. At closing, the child windows go first and the database last.
 */
#include "frmMain.h"
#include "Application.h"
#include "Finestre.h"
#include "client/administration/frmDownloadAggiornamenti.h"
#include "controls/FormRegistry.h"
#include "controls/modRavoClientFinestre.h"
#include "einvoice/modClientSdi.h"
#include "print/clsKelmo.h"
#include "clsViewPicture.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "frmMainMenu.h"
#include "modRavoClientAzienda.h"
#include "db/MemoriaRisultati.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <algorithm>

namespace ravo {

namespace mrc = client::modRavoClient;
using frmMainMenu::Kind;

namespace {
// The window returned by instance(). The constructor sets it and the destructor clears it; it owns
// nothing.
frmMain* g_main = nullptr;

// Holds a single carriage return, despite its name. QtUserInterface::MsgBox turns it into a line
// feed before showing the text.
const QString kCrLf = QStringLiteral("\r");

// Pictures of the toolbar tools: the platform style's standard icons.
QIcon figura(const QString& tool) {
    QStyle* s = QApplication::style();
    static const std::map<QString, QStyle::StandardPixmap> map = {
        {QStringLiteral("mnuGestioneAziende"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("mnuGestioneUtenti"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("mnuGestioneCopie"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("mnuGestioneStampe"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("mnuGestionePDF"), QStyle::SP_FileIcon},
        {QStringLiteral("mnuDalvo"), QStyle::SP_DriveNetIcon},
        {QStringLiteral("mnuInviaMessaggio"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("mnuClienti"), QStyle::SP_DirOpenIcon},
        {QStringLiteral("mnuFornitori"), QStyle::SP_DirClosedIcon},
        {QStringLiteral("mnuGruppiCliFor"), QStyle::SP_FileDialogListView},
        {QStringLiteral("mnuBancheClienti"), QStyle::SP_ComputerIcon},
        {QStringLiteral("mnuPagamenti"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("mnuPianoDeiConti"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("mnuPrimaNota"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("mnuVisualizzaMastrini"), QStyle::SP_FileDialogStart},
    };
    auto it = map.find(tool);
    // A tool without an entry gets an empty icon, so a new toolbar tool works before a picture is
    // chosen for it.
    return it == map.end() ? QIcon() : s->standardIcon(it->second);
}
} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this)), m_bar(new ActiveBar(this)) {
    // Published before anything else is built, so code called from the steps below can already
    // find the main window.
    g_main = this;
    setMainFrame(this);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Ravo 7"));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // Must precede creaMenu: ComandoDisponibile looks windows up in the registry, and a window
    // registered later would leave its tools disabled.
    RegistraFinestre();
    creaMenu();
    scorciatoieDesktop();
    resize(1024, 720);
}

void frmMain::scorciatoieDesktop() {
    // Ctrl+F4 closes the active child window (through its own closing question);
    // F10 opens the menu bar's first menu, as on the other desktop programs.
    auto* chiudi = new QAction(this);
    chiudi->setObjectName(QStringLiteral("actChiudiFinestra"));
    chiudi->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    chiudi->setShortcutContext(Qt::WindowShortcut);
    connect(chiudi, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* s = m_mdi->activeSubWindow()) s->close();
    });
    addAction(chiudi);
    auto* menu = new QAction(this);
    menu->setObjectName(QStringLiteral("actMenu"));
    menu->setShortcut(QKeySequence(Qt::Key_F10));
    menu->setShortcutContext(Qt::WindowShortcut);
    connect(menu, &QAction::triggered, this, [this] {
        QMenuBar* barra = menuBar();
        // Without a visible menu bar there is nothing to open, and F10 does nothing.
        if (!barra || !barra->isVisible()) return;
        // Takes the first entry that can really be opened, skipping separators and hidden or
        // disabled titles.
        for (QAction* a : barra->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                barra->setFocus(Qt::ShortcutFocusReason);
                barra->setActiveAction(a);
                return;
            }
    });
    addAction(menu);
}

frmMain::~frmMain() {
    // Both globals are cleared only while they still point to this window, so destroying it does
    // not unregister another one that took its place.
    if (g_main == this) g_main = nullptr;
    if (mainFrame() == this) setMainFrame(nullptr);
}

frmMain* frmMain::instance() { return g_main; }

// Turns the table of bands into real menus and bars. The order of the table is the order on
// screen, and a tool named "|" stands for a separator.
void frmMain::creaMenu() {
    for (const frmMainMenu::BandDef& bd : frmMainMenu::Bande()) {
        ActiveBarBand* band = m_bar->addBand(bd.name, bd.caption, bd.type);
        // Every menu title and command answers to its Alt letter.
        const bool menu = bd.type == BandType::Popup || bd.type == BandType::MenuBar;
        // Runs parallel to bd.tools and is read with the same index, so it needs one entry per
        // tool, separators included. Other band types use the caption from the table.
        const std::vector<QString> captions =
            menu ? frmMainMenu::CaptionConAcceleratori(bd.tools) : std::vector<QString>{};
        for (size_t i = 0; i < bd.tools.size(); ++i) {
            const frmMainMenu::ToolDef& td = bd.tools[i];
            if (td.name == QLatin1String("|")) {
                band->addSeparator();
                continue;
            }
            ActiveBarTool* t = band->addTool(td.name, menu ? captions[i] : td.caption, td.tooltip, td.subBand);
            if (!td.description.isEmpty()) t->setDescription(td.description);
            if (bd.type == BandType::Toolbar) t->setPicture(figura(td.name));
            // The status-bar label keeps its look; its command simply does nothing.
            if (!ComandoDisponibile(td.name) && bd.type != BandType::StatusBar) t->setEnabled(false);
        }
    }
    // The window list: the open child windows after its place in "Finestre".
    if (ActiveBarTool* lista = m_bar->Tool(QStringLiteral("popFinestre"), QStringLiteral("mnuListaFinestre"))) {
        // The placeholder becomes a separator line, and the window entries are added below it each
        // time the menu is about to show.
        lista->action()->setSeparator(true);
        connect(m_bar->Band(QStringLiteral("popFinestre"))->menu(), &QMenu::aboutToShow, this,
                &frmMain::aggiornaListaFinestre);
    }
    if (ActiveBarTool* data = m_bar->Tool(QStringLiteral("staBarraStato"), QStringLiteral("lblData")))
        data->setCaption(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Used without a check, here and in MsgBar: the table must define lblMessaggi in
    // staBarraStato.
    m_bar->Tool(QStringLiteral("staBarraStato"), QStringLiteral("lblMessaggi"))->setCaption(QStringLiteral("Pronto"));
    m_bar->attach(static_cast<QMainWindow*>(this));
    // Puts the quick-start bar on a row of its own.
    if (QToolBar* tb = m_bar->Band(QStringLiteral("tlbAvvioVeloce"))->toolBar()) insertToolBarBreak(tb);
    // One connection serves all bands: tools that share a name in a menu and on a toolbar run the
    // same command.
    connect(m_bar, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { Esegui_Comando_Form(t->Name()); });
}

// Rebuilds the list from scratch before each showing. The ravoListaFinestre property marks the
// entries added here, so the fixed commands of the menu are left alone.
void frmMain::aggiornaListaFinestre() {
    QMenu* menu = m_bar->Band(QStringLiteral("popFinestre"))->menu();
    for (QAction* a : menu->actions())
        if (a->property("ravoListaFinestre").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    int n = 0;
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        // Numbered from 1 with the digit as the access key: the second window, titled "Clienti",
        // becomes "&2 Clienti".
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()), menu);
        a->setProperty("ravoListaFinestre", true);
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->activeSubWindow());
        // The entry holds a plain pointer to its sub-window, so it is meant only for the showing
        // it was built for.
        connect(a, &QAction::triggered, this, [this, sub] { m_mdi->setActiveSubWindow(sub); });
        menu->addAction(a);
    }
}

// Decides both whether creaMenu enables a tool and whether Esegui_Comando_Form runs its command,
// so the two cannot disagree. A window command depends on the registry, one of the other actions
// on the list below. Any name known to neither counts as available, and the dispatcher then lets
// it fall through without effect.
bool frmMain::ComandoDisponibile(const QString& comando) {
    // No update service configured: the tool is a command without its service.
    if (comando == QLatin1String("mnuDownloadAggiornamenti") &&
        client::frmDownloadAggiornamenti::IndirizzoAggiornamenti().isEmpty())
        return false;
    if (const frmMainMenu::ComandoDef* c = frmMainMenu::Comando(comando)) return FormRegistry::Exists(c->finestra);
    if (comando == QLatin1String("lblAzienda")) return FormRegistry::Exists(QStringLiteral("frmGestioneAziende"));
    // No manual exists here: "Manuale Ravo 7" stays disabled like the control panel.
    static const QStringList pronti = {QStringLiteral("mnuDisponiOrizzontalmente"),
                                       QStringLiteral("mnuDisponiVerticalmente"), QStringLiteral("mnuSovrapposte"),
                                       QStringLiteral("mnuGestioneStampe"), QStringLiteral("mnuGestionePDF"),
                                       QStringLiteral("mnuDalvo")};
    // A new action without a window must be added to this list as well as to the dispatcher;
    // otherwise its tool stays disabled.
    if (frmMainMenu::AltreAzioni().contains(comando)) return pronti.contains(comando);
    return true; // sub-band openers, labels, the window list
}

void frmMain::MsgBar(const QString& rsMsg, int rPauseFlag) {
    ActiveBarTool* t = m_bar->Tool(QStringLiteral("staBarraStato"), QStringLiteral("lblMessaggi"));
    t->setCaption(mrc::TestoMsgBar(rsMsg, rPauseFlag));
    m_bar->RecalcLayout();
}

// Counts windows by object name, which must start with "frm"; FormRegistry::Create sets it to the
// class name. A widget counts when it is a window itself or sits directly in an MDI sub-window, so
// a form embedded in another is not counted. Visibility is not tested: a form that is hidden but
// still alive counts too.
int frmMain::FormAperte() const {
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        const QString name = w->objectName();
        if (!name.startsWith(QLatin1String("frm")) || name == QLatin1String("frmMain")) continue;
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) ++n;
    }
    return n;
}

// The start sequence: settings, logo, global objects, opening of the active company, then the
// company window if nothing was opened. The tools come back only at the end.
void frmMain::Form_Load() {
    // The Italian formats are built into the runtime (nothing to check here);
    // display settings of the user.
    client::modComuniRavo::CaricaParametriStampa();
    client::modComuniRavo::CaricaParametriMaschere();
    clsViewPicture objViewPicture;
    // Returns only when the logo has closed, so the opening of the company starts after it.
    objViewPicture.ViewLogo(mrc::PathApplicazione() + QStringLiteral("/LOGOINI.JPG"), qint16(m_durataLogo));

    mrc::CreaOggettiGlobali();

    // Menus and toolbars stay hidden while the company opens, so no command can be started from
    // them on a half-open database.
    for (const char* b : {"mnuMenu", "tlbStandard", "tlbAvvioVeloce"}) m_bar->Band(QLatin1String(b))->setVisible(false);
    MsgBar(QStringLiteral("Attendere prego, connessione al database in corso ..."), 1);
    m_bar->RecalcLayout();
    showMaximized();

    // A result of 0 means the parameters could not be read and is reported; 1 goes to the company
    // window without a message; anything else goes on to the opening.
    int letto = mrc::LeggiAziendaAttiva();
    // A parameter file too short to give the database kind is a damaged file: it is
    // reported like one that cannot be read, rather than opening nothing in silence.
    if (letto == -1 && mrc::TipoDatabase != QLatin1String("0") && mrc::TipoDatabase != QLatin1String("1")) letto = 0;
    bool aperta = false;
    // Set when the company window has to be offered because no company was opened.
    bool gestione = false;
    if (letto == 0) {
        Beep();
        MsgBox(QStringLiteral("Errore durante la lettura dei parametri dell'azienda attiva,") + kCrLf +
                   QStringLiteral("controllare i file 'PathApplicazione + \\AZIATTI.INI'  e di ") + kCrLf +
                   QStringLiteral("'PathApplicazione + \\D_AZI\\???PARAM.INI'."),
               vbExclamation, windowTitle());
        gestione = true;
    } else if (letto == 1) {
        gestione = true;
    } else {
        // Must be set before the opening, which receives it as an argument.
        mrc::clientID = mrc::NodoID;
        // An error that the opening does not handle itself (a database that is no
        // company archive, a failing read of the users) is reported here; the half-open
        // connection is closed and the company counts as not opened.
        try {
            if (mrc::TipoDatabase == QLatin1String("0")) {
                aperta = mrc::ApriAziendaJet(this, mrc::ArchivioAzienda, mrc::clientID, mrc::UserDatabase,
                                             mrc::PasswordDatabase);
                gestione = !aperta;
            } else if (mrc::TipoDatabase == QLatin1String("1")) {
                aperta = mrc::ApriAziendaSqlServer(mrc::NomeServer, mrc::NomeDatabase, mrc::UserDatabase,
                                                   mrc::PasswordDatabase);
                gestione = !aperta;
            }
        } catch (const RuntimeError& e) {
            // The hourglass may still be on from the interrupted opening. The user is cleared as
            // well, because the login may already have set it before the error.
            ui().SetHourglass(false);
            mrc::ChiudiDatabase();
            mrc::UtenteCollegato.clear();
            Beep();
            MsgBox(TestoErrore(e, kCrLf), vbCritical, windowTitle());
            aperta = false;
            gestione = true;
        }
        // Takes the waiting message off the status bar before the company window appears.
        if (gestione) MsgBar(QString(), 1);
    }
    // The program is ending: no company window is offered, and the menus stay hidden.
    if (mrc::ProgrammaTerminato()) return;
    if (gestione && FormRegistry::Exists(QStringLiteral("frmGestioneAziende"))) {
        QWidget* w = FormRegistry::Create(QStringLiteral("frmGestioneAziende"));
        if (auto* d = qobject_cast<QDialog*>(w)) {
            // The flags are passed along because setParent without them would turn the dialog into
            // a plain child widget drawn inside the main window.
            d->setParent(this, d->windowFlags() | Qt::Dialog);
            d->exec();
        }
        delete w;
    }
    // Comes after the company window, since a company chosen there may have another database kind.
    // The caption on the next line is read late for the same reason.
    impostaStrumentiJet();
    m_bar->Tool(QStringLiteral("staBarraStato"), QStringLiteral("lblAzienda"))->setCaption(mrc::CodiceAziendaAttiva);
    for (const char* b : {"mnuMenu", "tlbStandard", "tlbAvvioVeloce"}) m_bar->Band(QLatin1String(b))->setVisible(true);
    m_bar->RecalcLayout();
    MsgBar(QString(), 0);
}

// Copies and archive maintenance are shown for database kind "0" and hidden for "1". With any
// other value the tools stay as they were.
void frmMain::impostaStrumentiJet() {
    bool jet;
    if (mrc::TipoDatabase == QLatin1String("0")) jet = true;
    else if (mrc::TipoDatabase == QLatin1String("1")) jet = false;
    else return;
    m_bar->Tool(QStringLiteral("popServizi"), QStringLiteral("mnuGestioneCopie"))->setVisible(jet);
    m_bar->Tool(QStringLiteral("popServizi"), QStringLiteral("mnuManutenzioneArchivi"))->setVisible(jet);
    m_bar->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuGestioneCopie"))->setVisible(jet);
}

// Returns true when the command may go on. Commands that need the other windows closed first call
// it, and the text in primaRiga names the refused operation. Nothing is closed on the user's
// behalf.
bool frmMain::guardia(const QString& titolo, const QString& primaRiga) {
    if (FormAperte() > 0) {
        Beep();
        MsgBox(primaRiga + kCrLf + QStringLiteral("Chiudere i programmi attivi su Ravo 7"), vbExclamation, titolo);
        return false;
    }
    return true;
}

// The single entry point for commands, from tools or by name from elsewhere. Each branch returns,
// so at most one action runs per call.
void frmMain::Esegui_Comando_Form(const QString& avar_Comando) {
    const QString& c = avar_Comando;
    // A command whose window or service is not in this build does nothing (its
    // tools are disabled; F3 fields may still pass its name).
    if (!ComandoDisponibile(c)) return;
    if (c == QLatin1String("mnuParametriAzienda") || c == QLatin1String("mnuProgressiviAzienda")) {
        Beep();
        const QString cosa = c == QLatin1String("mnuParametriAzienda") ? QStringLiteral("Parametri")
                                                                        : QStringLiteral("Progressivi");
        // A warning, not a question: the window opens once the box is closed, whatever closes it.
        MsgBox(QStringLiteral("ATTENZIONE!") + kCrLf + QStringLiteral("La variazione di alcuni '") + cosa +
                   QStringLiteral("' può comportare la distruzione di dati o archivi.") + kCrLf +
                   QStringLiteral("Consultare il vostro manuale o il vostro installatore"),
               vbExclamation, windowTitle());
        apriFinestra(c);
        return;
    }
    if (c == QLatin1String("mnuGestioneAziende") || c == QLatin1String("lblAzienda")) {
        if (guardia(QStringLiteral("Gestione aziende"), QStringLiteral("Impossibile eseguire gestione aziende.")))
            apriFinestra(c);
        return;
    }
    if (c == QLatin1String("mnuGestioneCopie")) {
        if (guardia(QStringLiteral("Gestione copie"), QStringLiteral("Impossibile eseguire gestione copie.")))
            apriFinestra(c);
        return;
    }
    if (c == QLatin1String("mnuManutenzioneArchivi")) {
        if (guardia(QStringLiteral("Manutenzione archivi"), QStringLiteral("Impossibile eseguire manutenzione archivi.")))
            apriFinestra(c);
        return;
    }
    if (c == QLatin1String("mnuDownloadAggiornamenti")) {
        if (guardia(QStringLiteral("Download aggiornamenti"), QStringLiteral("Impossibile eseguire l'operazione.")))
            apriFinestra(c);
        return;
    }
    // The stored prints and the PDF documents: a print object of their own each time.
    if (c == QLatin1String("mnuGestioneStampe")) {
        client::clsKelmo kelmo;
        kelmo.ManageFilePrinted(this);
        return;
    }
    if (c == QLatin1String("mnuGestionePDF")) {
        client::clsKelmo kelmo;
        kelmo.ManageFilePdf(this);
        return;
    }
    // The exchange client of the open company, started and not waited for.
    if (c == QLatin1String("mnuDalvo")) {
        client::modClientSdi::AvviaClientSdi(windowTitle());
        return;
    }
    if (c == QLatin1String("mnuDisponiOrizzontalmente")) return Arrange(1);
    if (c == QLatin1String("mnuDisponiVerticalmente")) return Arrange(2);
    if (c == QLatin1String("mnuSovrapposte")) return Arrange(0);
    if (frmMainMenu::Comando(c)) apriFinestra(c);
    // Any other name: nothing (sub-band openers, labels, separators, and the actions
    // whose services are not part of this build).
}

// Creates the window of a command and shows it either as an MDI child, returning at once, or as a
// modal dialog, returning when it closes.
void frmMain::apriFinestra(const QString& comando) {
    const frmMainMenu::ComandoDef* def = frmMainMenu::Comando(comando);
    if (!def || !FormRegistry::Exists(def->finestra)) return;
    // With no company open (it could not be opened, or none was chosen) only the
    // windows that do without one may open: every other works on the company's
    // database and would find no connection.
    static const QStringList senzaAzienda = {QStringLiteral("frmAbout"), QStringLiteral("frmParametriGenerali"),
                                             QStringLiteral("frmGestioneAziende")};
    // Checked before creation, so a window that needs the database is never constructed without a
    // connection.
    if (!mrc::ConnessioneAziendaAttiva() && !senzaAzienda.contains(def->finestra)) {
        Beep();
        MsgBox(QStringLiteral("Nessuna azienda aperta."), vbExclamation, windowTitle());
        return;
    }
    ui().SetHourglass(true);
    QWidget* w = FormRegistry::Create(def->finestra);
    // Tells the window whether to work on customers ("C") or suppliers ("F"). It is set after
    // construction and before showing, so the window's constructor cannot read it yet.
    if (comando == QLatin1String("mnuClienti")) w->setProperty("Property_ClienteFornitore", QStringLiteral("C"));
    else if (comando == QLatin1String("mnuFornitori")) w->setProperty("Property_ClienteFornitore", QStringLiteral("F"));
    ui().SetHourglass(false);
    if (def->kind == Kind::Child) {
        // Form and sub-window are both destroyed on closing rather than hidden. FormAperte also
        // counts hidden forms, so one left alive would keep guardia refusing.
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = mrc::AggiungiFiglio(m_mdi, w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        sub->show();
        mrc::MostraNormaleSeFissa(sub);
    } else {
        auto* d = qobject_cast<QDialog*>(w);
        // A window listed as modal must be a QDialog; anything else is deleted unshown.
        if (!d) {
            delete w;
            return;
        }
        d->setParent(this, d->windowFlags() | Qt::Dialog);
        d->setWindowModality(Qt::ApplicationModal);
        d->exec();
        delete d;
        // Called after the dialog is destroyed, when it no longer holds any results.
        db::RestituisciMemoriaRisultati();
    }
}

// The code 0 cascades, 1 stacks the windows one above the other, and any other value sets them
// side by side. Minimized and hidden windows are left where they are.
void frmMain::Arrange(int codice) {
    const QList<QMdiSubWindow*> subs = m_mdi->subWindowList();
    if (codice == 0) {
        // Cascade: each window one title bar down and right of the one before, at
        // its own size (the area's cascade would shrink them below their content),
        // kept inside the area where it fits.
        const QSize area = m_mdi->viewport()->size();
        const int passo = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
        int i = 0;
        for (QMdiSubWindow* s : subs) {
            // Skipped windows do not advance i, so the cascade has no gaps.
            if (s->isMinimized() || !s->isVisible()) continue;
            s->showNormal();
            // With a step of 30, an area 1000 wide and windows 900 wide, the fourth window stands
            // at 90 and the fifth at 100 instead of 120. A window wider than the area gives a
            // negative limit, which the outer max turns into 0.
            const int x = std::max(0, std::min(i * passo, area.width() - s->width()));
            const int y = std::max(0, std::min(i * passo, area.height() - s->height()));
            s->move(x, y);
            s->raise();
            ++i;
        }
        // The raise calls above leave the last window on top, so the active one is brought forward
        // again. With none active, the last of the list is taken.
        if (!subs.isEmpty()) m_mdi->setActiveSubWindow(m_mdi->activeSubWindow() ? m_mdi->activeSubWindow() : subs.last());
        return;
    }
    QList<QMdiSubWindow*> normali;
    for (QMdiSubWindow* s : subs)
        if (!s->isMinimized() && s->isVisible()) normali << s;
    // Also keeps n above zero for the divisions below.
    if (normali.isEmpty()) return;
    const QSize area = m_mdi->viewport()->size();
    const int n = int(normali.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = normali[i];
        // A maximized window goes back to its normal state first, so that the geometry set below
        // takes effect.
        s->showNormal();
        if (codice == 1) { // one above the other, full width
            // Whole-number division: three windows in a height of 800 get 266 each, at 0, 266 and
            // 532, and 2 pixels stay free at the bottom. The widths below work the same way.
            const int h = area.height() / n;
            s->setGeometry(0, i * h, area.width(), h);
        } else {           // side by side, full height
            const int w = area.width() / n;
            s->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void frmMain::closeEvent(QCloseEvent* e) {
    // Each child may refuse to close. Those that accept leave the list, so whatever remains in it
    // has refused, and the program stays open with its database.
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        e->ignore(); // a child refused (unsaved changes)
        return;
    }
    // Only after the children are gone, because a closing window may still need the connection to
    // save.
    mrc::ChiudiDatabase();
    e->accept();
}

} // namespace ravo
