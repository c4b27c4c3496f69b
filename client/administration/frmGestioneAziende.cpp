/*
 * Lists the registered companies and lets the user open, create, change, copy or delete one. The
 * window has three modes, told apart by its title: Ok compares it with the three captions to
 * decide what to do. File and database work goes to a clsAziendeFile made by servizioFile for each
 * operation, with callbacks into this window. Opening a company ends in CambiaAzienda, which sets
 * the shared state in modRavoClient and then calls the functions in aperture, in that order. The
 * ways of closing share the flag m_chiusuraConfermata, so that the question about an empty list is
 * not asked twice.
 */
#include "frmGestioneAziende.h"
#include "administration/clsAziendeFile.h"
#include "client/administration/CorniceDialogo.h"
#include "client/administration/frmCaricaTabelleStandard.h"
#include "client/administration/frmDuplicazioneAzienda.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "controls/MainFrame.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsDB.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "jetmaint/clsMurvex.h"
#include "jetmaint/modMurvex.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// These texts are also the window's state, because Ok branches on the title. Setting any other
// title would make Ok do nothing.
const QString frmGestioneAziende::kCaptionLista = QStringLiteral("Aziende");
const QString frmGestioneAziende::kCaptionCreazione = QStringLiteral("Creazione nuova azienda");
const QString frmGestioneAziende::kCaptionModifica = QStringLiteral("Visualizza/Modifica dati azienda");

std::function<QString(QWidget*, const QString&, const QString&)> frmGestioneAziende::SfogliaCartelle =
    [](QWidget* owner, const QString& titolo, const QString& iniziale) {
        return mcr::SfogliaCartelle(iniziale, owner, titolo);
    };
// getOpenFileName gives back an empty string when the user cancels, and the caller then keeps the
// model chosen before.
std::function<QString(QWidget*, const QString&, const QString&)> frmGestioneAziende::ScegliFile =
    [](QWidget* owner, const QString& titolo, const QString& filtro) {
        return QFileDialog::getOpenFileName(owner, titolo, QString(), filtro);
    };
// The functions that read and open the active company, kept as replaceable members. CambiaAzienda
// tests each before calling it; without LeggiAziendaAttiva it takes the error path.
frmGestioneAziende::Aperture frmGestioneAziende::aperture;
std::function<bool(const QString&)> frmGestioneAziende::SuFileSystemDiRete = murvex::SuFileSystemDiRete;

// An empty result stands for "no copy wanted". The dialog's code is taken only when premutoOk is
// set, so a text typed before a cancel is ignored.
std::function<QString(QWidget*, const QString&)> frmGestioneAziende::ChiediCodiceDuplicato =
    [](QWidget* owner, const QString& sorgente) {
        frmDuplicazioneAzienda d(owner);
        d.txtCodAzienda->setText(sorgente);
        d.exec();
        return d.premutoOk ? d.CodiceNuovaAzienda : QString();
    };

// The unique_ptr destroys the window once exec returns. If the registry gives nothing, or a widget
// that is no dialog, the cast yields null and nothing is shown.
std::function<void()> frmGestioneAziende::RiapriGestione = [] {
    std::unique_ptr<QWidget> w(FormRegistry::Create(QStringLiteral("frmGestioneAziende")));
    if (auto* d = qobject_cast<QDialog*>(w.get())) d->exec();
};

namespace {

// The parameter files and company files as the file-company service names them.
using Parametri = clsAziendeFile::Parametri;
QString Percorso(const QString& s) { return clsAziendeFile::Percorso(s); }
QString CartellaDAzi() { return clsAziendeFile::CartellaDAzi(); }
QString FileParametri(const QString& codice) { return clsAziendeFile::FileParametri(codice); }
Parametri Leggi(const QString& file) { return clsAziendeFile::Leggi(file); }
QString Database(const QString& cartella, const QString& codice) { return clsAziendeFile::Database(cartella, codice); }
QString Prototipo() { return clsAziendeFile::Prototipo(); }

// Holds a plain pointer to the window, so the function must not be called after the window is
// gone. The services that receive it here are local to a method of that window.
clsMurvex::MsgBarFn Barra(frmGestioneAziende* w) {
    return [w](const QString& t, int f) { w->MsgBar(t, f); };
}

} // namespace

// The order matters. The title comes first because warnings raised while the list is read use it
// as their caption, and the grid gets its columns before Init_Controlli adds rows. Those warnings
// can appear while the constructor is still running, before the window is shown.
frmGestioneAziende::frmGestioneAziende(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGestioneAziende"));
    setWindowTitle(kCaptionLista);
    setModal(true);
    objAnagraficaAzienda = std::make_unique<clsAnagraficaAzienda>();
    creaControlli();
    collegaCampi();
    ImpostaGriglia();
    Init_Controlli();
    MsgBar(QString());
}

frmGestioneAziende::~frmGestioneAziende() = default;

void frmGestioneAziende::creaControlli() {
    // The tool names are the keys by which the ToolClick handler and the later Tool() calls find
    // the commands, so a renamed tool has to change there too.
    const CorniceDialogo cornice =
        CreaCorniceDialogo(this, acbControlli,
                           {{"mnuOk", "&Ok"}, {"mnuEsci", "&Esci"}, {"mnuDuplicaAzienda", "&Duplica azienda"}});
    QWidget* superficie = cornice.superficie;
    stbStato = BarraStatoDialogo(this, cornice.layout);

    fraAziende = dsp::Riquadro(QStringLiteral("fraAziende"), QStringLiteral("Aziende"), superficie, 120, 60, 9600, 4500);
    grdAziende = new FlexGrid(fraAziende);
    grdAziende->setObjectName(QStringLiteral("grdAziende"));
    dsp::Posiziona(grdAziende, 120, 300, 7700, 4080);
    // Each by its letter (Alt and it), none of the band's above (Ok, Esci, Duplica).
    cmdNuovaAzienda = new QPushButton(QStringLiteral("&Nuova"), fraAziende);
    cmdApriAzienda = new QPushButton(QStringLiteral("&Apri/Modifica"), fraAziende);
    cmdAnnullaAzienda = new QPushButton(QStringLiteral("E&limina"), fraAziende);
    cmdTabelleStandard = new QPushButton(QStringLiteral("&Tabelle standard"), fraAziende);
    int y = 300;
    // One pass names and stacks the four buttons, 540 twips apart: tops at 300, 840, 1380 and
    // 1920.
    for (auto [p, nome] : {std::pair{cmdNuovaAzienda, "cmdNuovaAzienda"}, std::pair{cmdApriAzienda, "cmdApriAzienda"},
                           std::pair{cmdAnnullaAzienda, "cmdAnnullaAzienda"},
                           std::pair{cmdTabelleStandard, "cmdTabelleStandard"}}) {
        p->setObjectName(QString::fromLatin1(nome));
        dsp::Posiziona(p, 7940, y, 1540, 420);
        y += 540;
    }

    fraDatiAzienda =
        dsp::Riquadro(QStringLiteral("fraDatiAzienda"), QStringLiteral("Dati azienda"), superficie, 120, 4680, 9600, 4020);
    auto campo = [](QWidget* padre, const char* nomeEtichetta, const char* caption, const char* nome, int top,
                    int larghezza, int lunghezza) {
        dsp::Etichetta(QString::fromLatin1(nomeEtichetta), QString::fromUtf8(caption), padre, 240, top);
        return dsp::Testo(QString::fromLatin1(nome), padre, 2400, top, larghezza, lunghezza);
    };
    dsp::Etichetta(QStringLiteral("lblTipoDB"), QStringLiteral("Tipo di DB"), fraDatiAzienda, 240, 300);
    cmbTipoDB = dsp::Lista(QStringLiteral("cmbTipoDB"), fraDatiAzienda, 2400, 300, 3000);
    txtCodAzienda = campo(fraDatiAzienda, "lblCodAzienda", "Codice azienda", "txtCodAzienda", 700, 700, 3);
    txtNodoID = campo(fraDatiAzienda, "lblNodoID", "ID stazione lavoro", "txtNodoID", 1100, 3000, 50);

    fraJet = dsp::Riquadro(QStringLiteral("fraJet"), QStringLiteral("Origine dati Jet"), fraDatiAzienda, 120, 1500, 9360,
                           1500);
    txtArchiviComuni = campo(fraJet, "lblArchiviComuni", "Archivi comuni", "txtArchiviComuni", 260, 6400, 40);
    // Not typed by the user: the path comes from the parameter file or from the service after a
    // creation.
    txtArchiviComuni->setReadOnly(true);
    txtArchiviSpecifici = campo(fraJet, "lblArchiviSpecifici", "Archivi specifici", "txtArchiviSpecifici", 660, 6400, 100);
    cmdArchiviSpec = new QPushButton(QStringLiteral("..."), fraJet);
    cmdArchiviSpec->setObjectName(QStringLiteral("cmdArchiviSpec"));
    dsp::Posiziona(cmdArchiviSpec, 8860, 660, 400, 315);
    txtAzModello = campo(fraJet, "lblAzModello", "Azienda modello", "txtAzModello", 1060, 6400, 0);
    txtAzModello->setReadOnly(true);
    cmdScegliModello = new QPushButton(QStringLiteral("..."), fraJet);
    cmdScegliModello->setObjectName(QStringLiteral("cmdScegliModello"));
    dsp::Posiziona(cmdScegliModello, 8860, 1060, 400, 315);

    // Takes the same rectangle as fraJet on purpose. tipoDB shows one of the two frames and hides
    // the other, so they must keep equal position and size.
    fraSQL = dsp::Riquadro(QStringLiteral("fraSQL"), QStringLiteral("Origine dati SQL"), fraDatiAzienda, 120, 1500, 9360,
                           1500);
    txtNomeServer = campo(fraSQL, "lblNomeServer", "Nome server", "txtNomeServer", 260, 4000, 50);
    txtNomeDatabase = campo(fraSQL, "lblNomeDatabase", "Nome database", "txtNomeDatabase", 660, 4000, 50);

    FrameBox2 = dsp::Riquadro(QStringLiteral("FrameBox2"), QStringLiteral("Gestione Privacy"), fraDatiAzienda, 120, 3060,
                              9360, 840);
    txtNomeUtenteDB = dsp::Testo(QStringLiteral("txtNomeUtenteDB"), FrameBox2, 1700, 320, 2200, 20);
    dsp::Etichetta(QStringLiteral("lblNomeUtenteDB"), QStringLiteral("User database"), FrameBox2, 240, 320);
    dsp::Etichetta(QStringLiteral("lblPasswordDB"), QStringLiteral("Password database"), FrameBox2, 4200, 320);
    txtPasswordDB = dsp::Testo(QStringLiteral("txtPasswordDB"), FrameBox2, 6200, 320, 2200, 20);
    txtPasswordDB->setEchoMode(QLineEdit::Password);

    // Room for both frames one above the other: 9600 wide plus 120 on each side is 9840, and 4680
    // + 4020 + 120 is 8820. The twips are divided by the grid's ratio because Qt wants pixels.
    superficie->setMinimumSize(int(9840 / FlexGrid::TwipsPerPixel()), int(8820 / FlexGrid::TwipsPerPixel()));
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    // Its letter is the user's key: the shared set-up of the band above takes it away.
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuDuplicaAzienda"), QStringLiteral("&Duplica azienda"),
                             {QKeySequence(QStringLiteral("Alt+D"))});
}

void frmGestioneAziende::collegaCampi() {
    FormEvents* fe = FormEvents::install(this);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        // A click on the bar need not take the focus from the field being edited, so its
        // validation is run by hand first. Without it Ok could read a company code not yet trimmed
        // and upper-cased. A refused value stops every command, Esci included.
        if (!fe->ValidateActiveControl()) return;
        if (t->Name() == QLatin1String("mnuOk")) Ok();
        else if (t->Name() == QLatin1String("mnuEsci")) close();
        else if (t->Name() == QLatin1String("mnuDuplicaAzienda")) DuplicaAziendaJet();
    });
    // Return (13) is swallowed while the active company is merely displayed, by setting the key to
    // 0; otherwise the shared handler would receive it although Ok is disabled.
    fe->onFormKeyPress([this](int& k) {
        if (k == 13 && m_soloVisualizza) {
            k = 0;
            return;
        }
        mfc::KeyPressFormOk(this, k);
    });
    // Fires on a real change of position alone. Code that sets a position which may already be
    // current therefore calls tipoDB itself afterwards.
    connect(cmbTipoDB, &QComboBox::currentIndexChanged, this, [this] { tipoDB(); });
    connect(cmdNuovaAzienda, &QPushButton::clicked, this, [this] { NuovaAzienda(); });
    connect(cmdApriAzienda, &QPushButton::clicked, this, [this] { ApriAzienda(); });
    connect(cmdAnnullaAzienda, &QPushButton::clicked, this, [this] { AnnullaAzienda(); });
    connect(cmdTabelleStandard, &QPushButton::clicked, this, [this] { TabelleStandard(); });
    // The title is set to the list caption so that Ok takes its list branch and opens the selected
    // company.
    connect(grdAziende, &QAbstractItemView::doubleClicked, this, [this] {
        setWindowTitle(kCaptionLista);
        Ok();
    });
    connect(cmdArchiviSpec, &QPushButton::clicked, this, [this] {
        // A cancelled choice returns an empty string and leaves the folder as it was.
        const QString scelta = SfogliaCartelle(this, QStringLiteral("&Selezionare la directory con gli archivi azienda:"),
                                               txtArchiviSpecifici->text());
        if (!scelta.isEmpty()) txtArchiviSpecifici->setText(scelta);
    });
    connect(cmdScegliModello, &QPushButton::clicked, this, [this] {
        const QString scelta = ScegliFile(this, QStringLiteral("Scelta degli archivi modello per la nuova azienda"),
                                          QStringLiteral("File archivi Tolmex (*.mdb)"));
        if (!scelta.isEmpty()) txtAzModello->setText(scelta);
    });
    fe->onKeyPress(txtCodAzienda, [this](int& k) { mfc::KeyPressAlfanumerico(txtCodAzienda, k); });
    // Accepts any text and just normalises it, so " ab1" becomes "AB1". Length and presence are
    // checked by Verifica_campi_obbligatori when the company is created.
    fe->onValidate(txtCodAzienda, [this](bool& Cancel) {
        Cancel = false;
        txtCodAzienda->setText(txtCodAzienda->text().trimmed().toUpper());
    });
    // An empty hint still gives the field its highlight but leaves the status bar as it is.
    const std::pair<QWidget*, const char*> suggerimenti[] = {
        {txtCodAzienda, "Indicare il codice da attribuire all'azienda"},
        {txtNodoID, "Indicare il nodo identificativo da attribuire all'azienda"},
        {txtArchiviComuni, "Indicare la directory che contiene gli archivi comuni del programma."},
        {txtArchiviSpecifici, "Indicare la directory che contiene gli archivi dell'azienda."},
        {cmdArchiviSpec, "Selezionare la directory degli archivi specifici dell'azienda."},
        {cmdScegliModello, "Selezionare il file MDB da utilizzare come modello per creare la nuova azienda."},
        {txtNomeUtenteDB, ""}, {txtPasswordDB, ""}, {txtNomeServer, ""}, {txtNomeDatabase, ""}};
    for (const auto& [c, testo] : suggerimenti) {
        const QString t = QString::fromUtf8(testo);
        // The list mixes fields and buttons; the highlight and its removal apply to line edits
        // alone, so both are tied to this test.
        const bool campo = qobject_cast<QLineEdit*>(c) != nullptr;
        fe->onGotFocus(c, [this, c, t, campo] {
            if (campo) mrc::EvidenziaCampoBis(c);
            if (!t.isEmpty()) MsgBar(t);
        });
        if (campo) fe->onLostFocus(c, [c] { mrc::RipristinaCampo(c); });
    }
}

void frmGestioneAziende::MsgBar(const QString& testo, int pausa) { stbStato->MsgBar(testo, pausa); }

// An empty title means the window's current one, so the message carries the name of the mode the
// user is in.
void frmGestioneAziende::avvisa(const QString& testo, const QString& titolo) {
    Beep();
    MsgBox(testo, vbExclamation, titolo.isEmpty() ? windowTitle() : titolo);
}

// Row 0 holds the headings, so companies start at row 1 and a grid with Rows() equal to 1 is an
// empty list. Column 0 must stay the code: selection, deletion, copying and opening read it from
// there.
void frmGestioneAziende::ImpostaGriglia() {
    QFont f(QStringLiteral("Calibri"));
    f.setPointSize(11);
    grdAziende->setFont(f);
    grdAziende->setCols(2);
    grdAziende->setFixedCols(0);
    grdAziende->setRows(1);
    grdAziende->setTextMatrix(0, 0, QStringLiteral("Codice"));
    grdAziende->setTextMatrix(0, 1, QStringLiteral("Descrizione"));
    grdAziende->setColWidth(0, 800);
    grdAziende->setColWidth(1, 6500);
    grdAziende->setColAlignment(0, FlexGrid::flexAlignLeftCenter);
    grdAziende->setColAlignment(1, FlexGrid::flexAlignLeftCenter);
    grdAziende->setSelectionModeSetting(FlexGrid::flexSelectionByRow);
    grdAziende->setEditable(false);
}

// Gives the first selected company row, or -1. The heading row is skipped, so a result of 1 or
// more can be used directly with TextMatrix.
int frmGestioneAziende::GetIndiceAziendaSelezionata() const {
    for (int r : grdAziende->SelectedRows())
        if (r >= 1) return r;
    return -1;
}

// Any position other than 1 counts as a file database, even -1 from an empty combo box. The user
// name is overwritten at each call, so a caller with a name of its own has to set it afterwards,
// as ApriAzienda does.
void frmGestioneAziende::tipoDB() {
    const bool jet = cmbTipoDB->currentIndex() != 1;
    txtNomeUtenteDB->setReadOnly(jet);
    txtNomeUtenteDB->setText(jet ? QStringLiteral("Admin") : QStringLiteral("sa"));
    fraJet->setVisible(jet);
    fraSQL->setVisible(!jet);
}

// Fills the type list and then the grid, from the parameter files in the company folder. A company
// that cannot be read still gets a row, with the reason as its description, so the user can select
// and correct or delete it.
void frmGestioneAziende::Init_Controlli() {
    // Clearing and filling the combo box would emit currentIndexChanged in between; with signals
    // blocked, tipoDB runs once, below, on the final position.
    cmbTipoDB->blockSignals(true);
    cmbTipoDB->clear();
    // The two kinds of this build; the position is what the parameter file stores.
    cmbTipoDB->addItems({QStringLiteral("Database su file (SQLite)"), QStringLiteral("Server PostgreSQL")});
    cmbTipoDB->setCurrentIndex(0);
    cmbTipoDB->blockSignals(false);
    tipoDB();
    fraDatiAzienda->setEnabled(false);
    QString cartella = CartellaDAzi();
    // The folder may not exist before the first company is registered; creating it makes the scan
    // find an empty list.
    if (!QFileInfo(cartella).isDir()) mcr::CreaCartella(cartella);
    grdAziende->Clear();
    std::vector<QStringList> righe;
    // An error outside the opening of a single database ends the scan. The rows are gathered in
    // righe and added after the block, so they reach the grid in that case too.
    try {
        // QDir matches name filters without regard to case by default, so files ending in .INI are
        // found as well. Sorting by name puts the list in order of code.
        QStringList files = QDir(cartella).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
        if (files.size() > 5000) files = files.mid(0, 5000);
        for (const QString& nome : files) {
            // The file name starts with the code: ab1PARAM.INI gives AB1. Upper case matters
            // because the active company is compared in upper case further down.
            const QString codice = nome.left(3).toUpper();
            const QString file = cartella + QLatin1Char('/') + nome;
            const Parametri p = Leggi(file);
            if (p.vuoto) {
                avvisa(QStringLiteral("Attenzione - il file ") + file + QStringLiteral(" non e' valido"));
                continue;
            }
            // The three tests run from the outside in: folder, archive file, then the database
            // itself. Each needs the one before it, and the first that fails supplies the
            // description. A type other than "0" or "1" adds no row.
            if (p.tipo == QLatin1String("0")) {
                const QString dir = Percorso(p.cartella), archivio = Database(p.cartella, codice);
                QString descrizione;
                if (!mcr::EsisteCartella(Variant(dir))) {
                    avvisa(QStringLiteral("Impossibile trovare o accedere alla directory: ") + dir);
                    descrizione = QStringLiteral("Path azienda non disponibile");
                } else if (!mcr::EsisteFile(archivio)) {
                    // A registration left by a deletion stopped half-way, or an archive
                    // removed by hand: offered for deletion (No keeps the row).
                    Beep();
                    if (MsgBox(QStringLiteral("Impossibile trovare o accedere al file archivi: ") + archivio +
                                   QStringLiteral("\r\n\r\nL'archivio dell'azienda ") + codice +
                                   QStringLiteral(" non esiste. Si desidera eliminare la registrazione dell'azienda?"),
                               vbYesNo + vbExclamation + vbDefaultButton2, windowTitle()) == vbYes &&
                        servizioFile().EliminaRegistrazioneSenzaArchivio(codice))
                        continue;
                    descrizione = QStringLiteral("Archivi assenti o non disponibili");
                } else {
                    // Stands unless a company name is read, so it remains both for an empty name
                    // and for a database that could not be opened.
                    descrizione = QStringLiteral("Azienda non installata");
                    // A connection of the scan's own: the program's stays open on
                    // the active company for the whole time the window is up.
                    try {
                        // A file the program cannot write is read as it is on disk: a
                        // read-only connection would leave its log and index beside it.
                        objAnagraficaAzienda->cn = db::CausaSolaLettura(archivio).isEmpty()
                                                       ? db::Connection::OpenFile(archivio, p.password)
                                                       : db::Connection::OpenFileWithoutLog(archivio, p.password);
                        const QString r = vb::AsText(objAnagraficaAzienda->GetRagioneSocialeAzienda()).trimmed();
                        if (!r.isEmpty()) descrizione = r;
                        objAnagraficaAzienda->cn->Close();
                    } catch (const RuntimeError& e) {
                        // The error may come from the opening, when cn is still null, or from the
                        // query, when it is open and the Close above was skipped. Both cases are
                        // told apart here before the warning.
                        if (objAnagraficaAzienda->cn && objAnagraficaAzienda->cn->IsOpen()) objAnagraficaAzienda->cn->Close();
                        avvisa(QStringLiteral("Impossibile aprire il database ") + archivio + QStringLiteral(": ") +
                               e.Description());
                    }
                    // Dropped after each company, so the next opening that fails cannot leave the
                    // handler looking at the previous company's connection.
                    objAnagraficaAzienda->cn.reset();
                }
                righe.push_back({codice, descrizione});
            } else if (p.tipo == QLatin1String("1")) {
                righe.push_back({codice, QStringLiteral("Azienda su database SQL Server")});
            }
        }
    } catch (const RuntimeError&) {
        // The rows read so far stay.
    }
    grdAziende->AppendRows(righe);
    if (grdAziende->Rows() > 1) {
        // The active company is selected if it is in the list, otherwise the first row. Ok thus
        // has a selection to work on as soon as a list with entries appears.
        int riga = 1;
        for (int r = 1; r < grdAziende->Rows(); ++r)
            if (grdAziende->TextMatrix(r, 0) == mrc::CodiceAziendaAttiva.toUpper()) {
                riga = r;
                break;
            }
        grdAziende->Select(riga, 0, riga, 1);
        grdAziende->setTopRow(riga == 1 ? 1 : riga);
    }
}

// Turns the list into the data sheet for creation or change. The title given here decides what Ok
// will do. Nothing in this class shows the list again: leaving the sheet means closing the window,
// and RiapriGestione builds a new one.
void frmGestioneAziende::mostraDati(const QString& caption) {
    fraDatiAzienda->setEnabled(true);
    setWindowTitle(caption);
    fraAziende->hide();
    // The data frame moves up to where the hidden list was, 100 twips lower, converted to pixels.
    fraDatiAzienda->move(fraAziende->x(), fraAziende->y() + int(100 / FlexGrid::TwipsPerPixel()));
    // A copy starts from a selected row, and the list is no longer visible.
    acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuDuplicaAzienda"))->setVisible(false);
    acbControlli->RecalcLayout();
}

// Prepares the sheet with defaults that the user can change before Ok; nothing is written to disk
// here.
void frmGestioneAziende::NuovaAzienda() {
    mostraDati(kCaptionCreazione);
    const QString prototipo = Prototipo();
    // The prototype is proposed as the model only when its file exists; otherwise the field is not
    // touched and the user can pick one.
    if (mcr::EsisteFile(prototipo)) txtAzModello->setText(prototipo);
    txtArchiviSpecifici->setText(mrc::PathApplicazione() + QStringLiteral("/ARCHIVI/"));
    cmbTipoDB->setCurrentIndex(0);
    // Needed because position 0 is normally current already, in which case the line above emits no
    // signal.
    tipoDB();
    txtNodoID->setText(mcr::GetNomeComputer());
    txtNomeUtenteDB->setText(QStringLiteral("Admin"));
    txtPasswordDB->clear();
    txtNomeServer->clear();
    txtNomeDatabase->clear();
    cmbTipoDB->setFocus();
}

// Tells the user when nothing is selected and returns an empty string, so callers need only stop,
// without a message of their own.
QString frmGestioneAziende::codiceSelezionato() {
    const int riga = GetIndiceAziendaSelezionata();
    if (riga < 0) {
        avvisa(QStringLiteral("Nessuna azienda selezionata."));
        return QString();
    }
    return grdAziende->TextMatrix(riga, 0);
}

void frmGestioneAziende::ApriAzienda() {
    const QString codice = codiceSelezionato();
    if (codice.isEmpty()) return;
    // The active company may be looked at but not changed. Fields become read-only so their text
    // can still be selected, other controls are disabled, and m_soloVisualizza closes the routes
    // to Ok that bypass the disabled tool, such as the Return key.
    if (codice == mrc::CodiceAziendaAttiva.toUpper()) {
        avvisa(QStringLiteral("Impossibile modificare l'azienda attiva."));
        for (QWidget* c : std::initializer_list<QWidget*>{cmbTipoDB, txtCodAzienda, txtNodoID, cmdScegliModello,
                                                          cmdArchiviSpec, txtArchiviSpecifici, txtPasswordDB,
                                                          txtNomeServer, txtNomeDatabase}) {
            if (auto* t = qobject_cast<QLineEdit*>(c)) t->setReadOnly(true);
            else c->setEnabled(false);
        }
        acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))->setEnabled(false);
        m_soloVisualizza = true;
    }
    mostraDati(kCaptionModifica);
    // The code identifies the parameter file of the company, so it stays fixed while the other
    // data are edited.
    txtCodAzienda->setReadOnly(true);
    const Parametri p = Leggi(FileParametri(codice));
    // The stored type is the position in the combo box: "1" selects the second entry.
    cmbTipoDB->setCurrentIndex(int(mcr::ConvertiInCurrency(Variant(p.tipo)).toDouble()));
    tipoDB();
    txtCodAzienda->setText(codice);
    txtNodoID->setText(p.nodo.isEmpty() ? mcr::GetNomeComputer() : p.nodo);
    txtArchiviComuni->setText(p.comuni);
    txtArchiviSpecifici->setText(p.cartella);
    txtNomeServer->setText(p.server);
    txtNomeDatabase->setText(p.database);
    // Set after tipoDB, which has just written the default name. With none in the file the default
    // for the type is used: sa at position 1, Admin otherwise.
    txtNomeUtenteDB->setText(!p.utente.isEmpty() ? p.utente
                             : cmbTipoDB->currentIndex() == 1 ? QStringLiteral("sa") : QStringLiteral("Admin"));
    txtPasswordDB->setText(p.password);
    // Kept apart from the field so that ModificaAziendaJet can hand the service both the old
    // password and the one now typed.
    m_passwordCaricata = p.password;
}

// Deletes the selected company after two confirmations. The active one is refused first, since the
// program holds its database open.
void frmGestioneAziende::AnnullaAzienda() {
    const QString codice = codiceSelezionato();
    if (codice.isEmpty()) return;
    // Taken now because the deletion needs the row as well as the code; the modal questions keep
    // the user from changing the selection meanwhile.
    const int riga = GetIndiceAziendaSelezionata();
    if (codice == mrc::CodiceAziendaAttiva.toUpper()) {
        avvisa(QStringLiteral("Impossibile eliminare l'azienda attiva!"));
        return;
    }
    Beep();
    // Irreversible: Enter on either question keeps the company.
    if (MsgBox(QStringLiteral("Confermi l'annullamento dell'azienda ") + codice, vbYesNo + vbQuestion + vbDefaultButton2,
               QStringLiteral("Annullamento azienda (Operazione irreversibile)")) != vbYes)
        return;
    if (MsgBox(QStringLiteral("Attenzione con questa operazione si cancellano tutti dati dell'azienda ") + codice +
                   QStringLiteral("\r\n\r\nDesiderate procedere?"),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Annullamento azienda")) != vbYes)
        return;
    // Not removed from the list when another workstation kept the company busy.
    if (servizioFile().EliminaAzienda(codice)) grdAziende->RemoveItem(riga);
}

void frmGestioneAziende::TabelleStandard() {
    // Declared outside the inner block so that the window outlives clessidra, whose scope ends
    // before exec. It thus covers the building of the window and not the time the user spends in
    // it.
    std::unique_ptr<frmCaricaTabelleStandard> w;
    {
        Clessidra clessidra;
        w = std::make_unique<frmCaricaTabelleStandard>(this);
    }
    w->exec();
}

// Called back by the service during a creation, for the new database and not the active one. If
// that file cannot be opened the window is dropped unseen; otherwise it appears with its first
// five boxes, 0 to 4, ticked.
void frmGestioneAziende::caricaTabelleStandard(const QString& database, const QString& password) {
    std::unique_ptr<frmCaricaTabelleStandard> w;
    {
        Clessidra clessidra;
        w = std::make_unique<frmCaricaTabelleStandard>(this);
        if (!w->ApriAziendaFile(database, password)) return;
        for (int i = 0; i <= 4; ++i) w->chkElaborazione[size_t(i)]->setChecked(true);
    }
    w->exec();
}

// Reports the first failing field and puts the focus on it. The helper manca returns false itself,
// so each check can end with a single return.
bool frmGestioneAziende::Verifica_campi_obbligatori() {
    auto manca = [this](QLineEdit* c, const QString& testo, const QString& titolo) {
        Beep();
        MsgBox(testo, vbExclamation, titolo);
        c->setFocus();
        return false;
    };
    const QString codice = txtCodAzienda->text().trimmed();
    if (codice.isEmpty())
        return manca(txtCodAzienda,
                     QStringLiteral("Indicare il 'codice azienda' di tre caratteri (di solito l'iniziale della "
                                    "denominazione o ragione sociale dell'azienda)."),
                     windowTitle() + QStringLiteral(" - Campo obbligatorio"));
    // "AB" is refused here.
    if (codice.size() < 3)
        return manca(txtCodAzienda, QStringLiteral("Il codice azienda deve essere composto da 3 caratteri."), windowTitle());
    if (txtArchiviSpecifici->text().trimmed().isEmpty())
        return manca(txtArchiviSpecifici, QStringLiteral("Il percorso archivi azienda e' un campo obbligatorio."),
                     windowTitle());
    if (txtNodoID->text().trimmed().isEmpty())
        return manca(txtNodoID, QStringLiteral("Il Nodo ID e' un campo obbligatorio"), windowTitle());
    return true;
}

// Carries out the command that belongs to the current mode. On refused or unfinished data it
// returns with the window open and the input intact.
void frmGestioneAziende::Ok() {
    const QString caption = windowTitle();
    if (caption == kCaptionCreazione) {
        const QString codice = txtCodAzienda->text().trimmed().toUpper();
        // An existing parameter file means the code is taken. An empty code skips this test so
        // that the check of required fields can report it properly.
        if (!codice.isEmpty() && QFileInfo::exists(FileParametri(codice))) {
            avvisa(QStringLiteral("Azienda ") + codice + QStringLiteral(" gia' codificata"));
            return;
        }
        if (!Verifica_campi_obbligatori()) return;
        Beep();
        if (MsgBox(QStringLiteral("Confermi i dati di creazione?"), vbYesNo + vbQuestion, caption) != vbYes) return;
        const bool creata = cmbTipoDB->currentIndex() == 1 ? CreaNuovaAziendaSql() : CreaNuovaAziendaJet();
        // Nothing registered: the window stays in creation mode with its data.
        if (!creata) return;
        CambiaAzienda(codice, true);
    } else if (caption == kCaptionModifica) {
        if (m_soloVisualizza) return;
        if (cmbTipoDB->currentIndex() == 1) ModificaAziendaSql();
        else ModificaAziendaJet();
        // Raised before accept so that closing does not lead to the question about an empty list.
        m_chiusuraConfermata = true;
        accept();
    } else if (caption == kCaptionLista) {
        const int riga = GetIndiceAziendaSelezionata();
        if (riga < 0) {
            avvisa(QStringLiteral("Devi selezionare un'azienda."), QStringLiteral("ravo - ") + caption);
            return;
        }
        CambiaAzienda(grdAziende->TextMatrix(riga, 0), false);
    }
}

// Repeats until two equal, non-empty entries are given. Cancelling either prompt returns false and
// leaves the argument untouched; a mismatch starts again from the first entry, since either one
// may hold the typing error.
bool frmGestioneAziende::ChiediPasswordSupervisore(QString& password) {
    const QString titolo = QStringLiteral("Password del Supervisore");
    for (;;) {
        const PasswordPromptAnswer prima =
            ui().PasswordPrompt(titolo, QStringLiteral("Password dell'utente Supervisore della nuova azienda:"), QString());
        if (prima.kind != PasswordPromptAnswer::Ok) return false;
        if (prima.password.isEmpty()) {
            Beep();
            MsgBox(QStringLiteral("La password del Supervisore non può essere vuota."), vbExclamation, titolo);
            continue;
        }
        const PasswordPromptAnswer conferma =
            ui().PasswordPrompt(titolo, QStringLiteral("Ripetere la password del Supervisore:"), QString());
        if (conferma.kind != PasswordPromptAnswer::Ok) return false;
        if (conferma.password == prima.password) {
            password = prima.password;
            return true;
        }
        Beep();
        MsgBox(QStringLiteral("Le due password non coincidono."), vbExclamation, titolo);
    }
}

// Makes a fresh service for each operation, so that its title is that of the current mode and a
// callback set for one operation does not linger for the next.
clsAziendeFile frmGestioneAziende::servizioFile() {
    clsAziendeFile servizio(windowTitle());
    servizio.MsgBar = Barra(this);
    servizio.SuFileSystemDiRete = SuFileSystemDiRete;
    return servizio;
}

bool frmGestioneAziende::CreaNuovaAziendaJet() {
    clsAziendeFile servizio = servizioFile();
    // These two callbacks belong to creation alone, which asks for the supervisor's password and
    // offers the standard tables. They capture the window and are used while this method is still
    // running.
    servizio.ChiediPasswordSupervisore = [this](QString& password) { return ChiediPasswordSupervisore(password); };
    servizio.CaricaTabelleStandard = [this](const QString& database, const QString& password) {
        caricaTabelleStandard(database, password);
    };
    // dati goes both ways: the service may change folder, common archives and password in it.
    clsAziendeFile::NuovaAzienda dati{registrazione(), txtAzModello->text()};
    const bool creata = servizio.CreaNuovaAziendaJet(dati);
    // Copied back even when the creation failed, because the window then stays open and should
    // show the values the service worked with.
    txtArchiviSpecifici->setText(dati.cartella);
    txtArchiviComuni->setText(dati.archiviComuni);
    txtPasswordDB->setText(dati.password);
    return creata;
}

// Copies the selected company under a new code and then opens the copy. The source may be any row,
// the active company included, as far as this method is concerned.
void frmGestioneAziende::DuplicaAziendaJet() {
    const int riga = GetIndiceAziendaSelezionata();
    if (riga < 0) {
        avvisa(QStringLiteral("Selezionare l'azienda da duplicare."));
        return;
    }
    const QString sorgente = grdAziende->TextMatrix(riga, 0).toUpper();
    // Trimmed and upper-cased like the code in the data sheet, so " ab2" becomes "AB2". An empty
    // answer means cancelled.
    const QString nuovo = ChiediCodiceDuplicato(this, sorgente).trimmed().toUpper();
    if (nuovo.isEmpty()) return;
    if (servizioFile().DuplicaAziendaJet(sorgente, nuovo)) CambiaAzienda(nuovo, true);
}

// Filled by position, and all eight members come from text fields: two swapped entries would still
// compile and store, say, the server as the database. Keep the order of
// clsAziendeFile::Registrazione.
clsAziendeFile::Registrazione frmGestioneAziende::registrazione() const {
    return {txtCodAzienda->text(),  txtArchiviComuni->text(), txtArchiviSpecifici->text(), txtNodoID->text(),
            txtNomeUtenteDB->text(), txtPasswordDB->text(),   txtNomeServer->text(),       txtNomeDatabase->text()};
}

bool frmGestioneAziende::CreaNuovaAziendaSql() { return servizioFile().CreaNuovaAziendaSql(registrazione()); }

// The extra callback lets the service ask whether to go on when the archive is absent; anything
// but yes counts as a no.
void frmGestioneAziende::ModificaAziendaJet() {
    clsAziendeFile servizio = servizioFile();
    servizio.ConfermaModificaSenzaArchivio = [this](const QString& domanda) {
        Beep();
        return MsgBox(domanda, vbYesNo + vbQuestion, windowTitle()) == vbYes;
    };
    servizio.ModificaAziendaJet(registrazione(), m_passwordCaricata);
}

void frmGestioneAziende::ModificaAziendaSql() { servizioFile().ModificaAziendaSql(registrazione()); }

// Makes codice the active company and opens it. The code must be stored before LeggiAziendaAttiva
// runs, and NodoID and TipoDatabase are used only after it. With dopoCreazione set, a failed
// opening closes this window and starts a new one.
void frmGestioneAziende::CambiaAzienda(const QString& codice, bool dopoCreazione) {
    mrc::CodiceAziendaAttiva = codice;
    mcr::StoreAziendaAttiva(Variant(codice));
    MsgBar(QStringLiteral("Attendere prego, connessione al database in corso ..."));
    // Only -1 counts as success. A missing function is treated like a failed reading.
    if (!aperture.LeggiAziendaAttiva || aperture.LeggiAziendaAttiva() != -1) {
        avvisa(QStringLiteral("Errore durante la lettura dei parametri dell'azienda attiva,\r\n"
                              "controllare i file 'PathApplicazione + \\AZIATTI.INI'  e di \r\n"
                              "'PathApplicazione + \\D_AZI\\???PARAM.INI'."));
        if (aperture.TerminaProgramma) aperture.TerminaProgramma();
        return;
    }
    mrc::clientID = mrc::NodoID;
    bool aperta = true;
    // The type picks one of two opening functions; a function that was not supplied counts as a
    // failed opening.
    if (mrc::TipoDatabase == QLatin1String("0"))
        aperta = aperture.ApriAziendaJet && aperture.ApriAziendaJet(this);
    else if (mrc::TipoDatabase == QLatin1String("1"))
        aperta = aperture.ApriAziendaSqlServer && aperture.ApriAziendaSqlServer();
    // Checked before the result, because once the program is ending neither messages nor windows
    // should follow.
    if (aperture.ProgrammaTerminato && aperture.ProgrammaTerminato()) return;
    if (!aperta) {
        MsgBar(QString());
        // After a creation the list in this window is out of date, so a new window reads the
        // folder again and shows the new company. When the company came from the list, the window
        // simply stays open for another choice.
        if (dopoCreazione) {
            m_chiusuraConfermata = true;
            reject();
            RiapriGestione();
        }
        return;
    }
    // Adapts the main window to the company just opened. Frame, bar, tools and bands are each
    // tested for null, so a missing one is skipped and the others are still updated.
    if (MainFrame* m = mainFrame()) {
        ActiveBar* bar = m->acbControlli();
        if (bar && (mrc::TipoDatabase == QLatin1String("0") || mrc::TipoDatabase == QLatin1String("1"))) {
            const bool jet = mrc::TipoDatabase == QLatin1String("0");
            // Copies and archive maintenance apply to file databases: the tools appear for type
            // "0" and disappear for "1". The copies tool sits in two bands and has to be switched
            // in both.
            for (auto [banda, tool] : {std::pair{"popServizi", "mnuGestioneCopie"}, std::pair{"tlbStandard", "mnuGestioneCopie"},
                                       std::pair{"popServizi", "mnuManutenzioneArchivi"}})
                if (ActiveBarTool* t = bar->Tool(QLatin1String(banda), QLatin1String(tool))) t->setVisible(jet);
        }
        if (bar) {
            if (ActiveBarTool* t = bar->Tool(QStringLiteral("staBarraStato"), QStringLiteral("lblAzienda")))
                t->setCaption(codice);
            for (const char* b : {"mnuMenu", "tlbStandard", "tlbAvvioVeloce"})
                if (ActiveBarBand* band = bar->Band(QLatin1String(b))) band->setVisible(true);
            // Comes after the changes of caption and visibility, so that the layout is computed
            // once on their final state.
            bar->RecalcLayout();
        }
    }
    m_chiusuraConfermata = true;
    accept();
}

// Closing is free once confirmed or when at least one company is listed, that is when the grid has
// more than its heading row. Otherwise the user has to agree to leave without a company.
bool frmGestioneAziende::puoChiudere() {
    if (m_chiusuraConfermata || grdAziende->Rows() > 1) return true;
    Beep();
    return MsgBox(QStringLiteral("Attenzione per il corretto funzionamento del programma occorre almeno un'azienda.\r\n"
                                 "Si desidera uscire comunque da gestione aziende?"),
                  vbYesNo + vbQuestion, windowTitle()) == vbYes;
}

// Serves the window's close button and the Esci command, which calls close().
void frmGestioneAziende::closeEvent(QCloseEvent* e) {
    if (!puoChiudere()) {
        e->ignore();
        return;
    }
    // QDialog::closeEvent calls reject while the dialog is visible, and reject asks puoChiudere
    // again. With the flag already set the second call passes without repeating the question.
    m_chiusuraConfermata = true;
    QDialog::closeEvent(e);
}

// Escape arrives here directly, without a close event, so the check is needed in this method too.
// The flag is set after it for any further step of the closing.
void frmGestioneAziende::reject() {
    if (!puoChiudere()) return;
    m_chiusuraConfermata = true;
    QDialog::reject();
}

} // namespace ravo::client
