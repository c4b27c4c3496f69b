/*
 * Keeps the table that maps the external codes of one customer or supplier to internal
 * sub-accounts. Work has two phases: the user first fixes the key (type, code, table), then
 * EntrataDati() locks it and the rows are edited in the grid through frmTrascodifica. Whether
 * cmbTipo is enabled tells the phases apart, and the row commands do nothing while it is. On its
 * own the window loads the stored rows and Nuovo() replaces them all; opened by
 * RichiamaPerImport() it starts from the caller's codes and Ritorno() writes just those.
 */
#include "frmTrascodifiche.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "fields/RigheGriglia.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "frmTrascodifica.h"
#include "inputs/GroupBox.h"
#include "journal/clsPianoConti.h"
#include "registry/Anagrafica.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsTrascodifiche.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace rg = RigheGriglia;

namespace {

void Posiziona(QWidget* c, int left, int top, int width, int height) {
    c->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    c->resize(mrc::TwipInPixel(width), mrc::TwipInPixel(height));
}

// The label is in no layout, so it must take its size from its caption here or part of the text
// could be cut off.
QLabel* Etichetta(const QString& nome, const QString& caption, QWidget* parent, int left, int top) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(nome);
    l->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    l->adjustSize();
    return l;
}

// Where the grid starts on the surface, and the surface's designed size (twips).
constexpr int kGrigliaTop = 1500, kLarghezza = 6615, kAltezza = 4800;

} // namespace

frmTrascodifiche::frmTrascodifiche(QWidget* parent)
    : QDialog(parent), m_trascodifiche(std::make_unique<clsTrascodifiche>()),
      m_pianoConti(std::make_unique<clsPianoConti>()), m_cliFor(std::make_unique<clsClientiFornitori>()) {
    setObjectName(QStringLiteral("frmTrascodifiche"));
    setWindowTitle(QStringLiteral("Tabelle trascodifica codici clienti/fornitori"));
    setModal(true);
    // The three helpers share one connection, so the mappings, the account descriptions and the
    // counterparty names come from the same company database.
    m_trascodifiche->cn = mrc::ConnessioneAziendaAttiva();
    m_pianoConti->cn = m_trascodifiche->cn;
    m_cliFor->cn = m_trascodifiche->cn;

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_superficie = new QWidget(this);
    m_superficie->setMinimumSize(mrc::TwipInPixel(kLarghezza), mrc::TwipInPixel(kAltezza));
    lay->addWidget(m_superficie, 1);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel();
    lay->addWidget(stbStato);

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuNuovo"), QStringLiteral("Sa&lva"), QStringLiteral("Salva i dati"));
    b->addTool(QStringLiteral("mnuPulisci"), QStringLiteral("Pulisci"), QStringLiteral("Pulisci"));
    // Shown only in call mode, where setModalitaRichiamata() swaps it with the other three tools.
    b->addTool(QStringLiteral("mnuRitorno"), QStringLiteral("Salva e prosegui"), QStringLiteral("Salva e prosegui"))
        ->setVisible(false);
    b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("Chiudi"), QStringLiteral("Esci dalla maschera"));
    acbControlli->attach(static_cast<QWidget*>(this));
    // The tools' keys as every window has them (the save also by the letter of its caption):
    // without them the table is saved and the window closed only with the mouse.
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuNuovo"), QStringLiteral("Sa&lva"),
                             {QKeySequence(QStringLiteral("Ctrl+N")), QKeySequence(QStringLiteral("Alt+L"))});
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        const QString n = t->Name();
        if (n == QLatin1String("mnuNuovo")) Nuovo();
        else if (n == QLatin1String("mnuPulisci")) Pulisci();
        else if (n == QLatin1String("mnuRitorno")) Ritorno();
        else if (n == QLatin1String("mnuChiudi")) Chiudi();
    });

    GroupBox1 = new GroupBox(m_superficie);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Posiziona(GroupBox1, 60, 60, 6495, 915);
    lblTipo = Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Controp."), GroupBox1, 120, 180);
    cmbTipo = new QComboBox(GroupBox1);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    Posiziona(cmbTipo, 960, 135, 1215, 315);
    txtCliFor = new QLineEdit(GroupBox1);
    txtCliFor->setObjectName(QStringLiteral("txtCliFor"));
    ImpostaMaxLength(txtCliFor, 6);
    Posiziona(txtCliFor, 2235, 135, 795, 315);
    txtRagioneSociale = new QLineEdit(GroupBox1);
    txtRagioneSociale->setObjectName(QStringLiteral("txtRagioneSociale"));
    ImpostaMaxLength(txtRagioneSociale, 40);
    Posiziona(txtRagioneSociale, 3090, 135, 3285, 315);
    lblTipoArchivio = Etichetta(QStringLiteral("lblTipoArchivio"), QStringLiteral("Tabella"), GroupBox1, 120, 510);
    cmbTipoArchivio = new QComboBox(GroupBox1);
    cmbTipoArchivio->setObjectName(QStringLiteral("cmbTipoArchivio"));
    Posiziona(cmbTipoArchivio, 960, 450, 2070, 315);

    const rg::Pulsanti p = rg::CreaPulsanti(m_superficie);
    cmdIns = p.cmdIns;
    cmdVar = p.cmdVar;
    cmdCanc = p.cmdCanc;
    // Each button is 615 wide and the step is 660, so they start at 60, 720 and 1380 with gaps of
    // 45 twips.
    int left = 60;
    for (QPushButton* pulsante : {cmdIns, cmdVar, cmdCanc}) {
        Posiziona(pulsante, left, 1065, 615, 315);
        left += 660;
    }
    vsElenco = new FlexGrid(m_superficie);
    vsElenco->setObjectName(QStringLiteral("vsElenco"));
    // With the designed size this gives a grid 6495 wide and 3240 high, with a margin of 60 at the
    // sides and the bottom. DimensionaGriglia() repeats the same margins when the window is
    // resized, so change them together.
    Posiziona(vsElenco, 60, kGrigliaTop, kLarghezza - 120, kAltezza - kGrigliaTop - 60);

    QWidget* ordine[] = {cmbTipo, txtCliFor, txtRagioneSociale, cmbTipoArchivio, cmdIns, cmdVar, cmdCanc, vsElenco};
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    mfc::DisabilitaControllo(txtRagioneSociale);

    m_eventi = FormEvents::install(this);
    // Coming back to the type combo means starting a new key, so the window returns to key entry.
    // In call mode the key must not change, and the focus moves on instead.
    m_eventi->onGotFocus(cmbTipo, [this] {
        if (m_richiamata) {
            // The caller fixed the key: straight to the rows.
            cmdIns->setFocus();
            return;
        }
        ModoChiave();
    });
    m_eventi->onGotFocus(txtCliFor, [this] {
        mrc::EvidenziaCampo(txtCliFor);
        MsgBar(QStringLiteral(" Introdurre codice o descrizione cliente fornitore (F4 = Lista)"));
    });
    m_eventi->onLostFocus(txtCliFor, [this] { mrc::RipristinaCampo(txtCliFor); });
    // Passing true tells the list not to take the focus back by itself: during validation Cancel
    // alone decides whether the user stays.
    m_eventi->onValidate(txtCliFor, [this](bool& Cancel) { ValidaCliFor(Cancel, true); });
    m_eventi->onKeyDown(txtCliFor, [this](int& KeyCode, int Shift) {
        if (KeyCode != vbkey::vbKeyF4 || (Shift & vbkey::vbShiftMask)) return;
        KeyCode = 0;
        ListaCliFor(txtCliFor->text(), false);
    });
    // Reaching the insert button is what ends key entry. With cmbTipo still enabled, a
    // counterparty code that converts to zero sends the user back to the field; any other code
    // locks the key and loads the rows. Once the key is locked, only the hint is shown.
    m_eventi->onGotFocus(cmdIns, [this] {
        if (cmbTipo->isEnabled()) {
            if (mcr::ConvertiInCurrency(Variant(txtCliFor->text())).isZero()) {
                Beep();
                MsgBox(QStringLiteral("Campo obbligatorio"), vbExclamation, windowTitle());
                mfc::ImpostaFocus(txtCliFor);
                return;
            }
            EntrataDati();
        }
        MsgBar(QStringLiteral("Premere per aggiungere una riga nella tabella"));
    });
    m_eventi->onGotFocus(cmdVar, [this] { MsgBar(QStringLiteral("Premere per modificare la riga selezionata nella tabella")); });
    m_eventi->onGotFocus(cmdCanc, [this] { MsgBar(QStringLiteral("Premere per eliminare la riga selezionata nella tabella")); });
    connect(cmdIns, &QPushButton::clicked, this, [this] { Inserisci_Riga(); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { Modifica_Riga(); });
    connect(vsElenco, &FlexGrid::GridDblClick, this, [this] { Modifica_Riga(); });
    vsElenco->setInvioComeDoppioClic(true);
    connect(cmdCanc, &QPushButton::clicked, this, [this] { Elimina_Riga(); });

    mfc::InizializzaControlliForm(this);
    Init_Controlli();
    Init_Griglie();
    MsgBar(QString());
}

// Defined here because unique_ptr needs the complete helper types to delete them, and this is
// where their headers are included.
frmTrascodifiche::~frmTrascodifiche() = default;

// Turning the mode on changes the tools as well as the flag, while turning it off resets only the
// flag. The flag also stops EntrataDati() from loading stored rows and makes Elimina_Riga() delete
// from the database at once.
void frmTrascodifiche::setModalitaRichiamata(bool on) {
    m_richiamata = on;
    if (!on) return;
    for (const char* nome : {"mnuNuovo", "mnuPulisci", "mnuChiudi"})
        acbControlli->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(nome))->setVisible(false);
    acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuRitorno"))->setVisible(true);
}

// Both the order and the text of these entries matter. RichiamaPerImport() picks Fornitore by
// index 1, LetteraTipo() takes the first letter of the text, and the index of cmbTipoArchivio is
// stored as the table number.
void frmTrascodifiche::Init_Controlli() {
    cmbTipo->clear();
    cmbTipo->addItems({QStringLiteral("Cliente"), QStringLiteral("Fornitore")});
    cmbTipo->setCurrentIndex(0);
    cmbTipoArchivio->clear();
    cmbTipoArchivio->addItem(QStringLiteral("Sottoconti"));
    cmbTipoArchivio->setCurrentIndex(0);
}

void frmTrascodifiche::Init_Griglie() {
    rg::ImpostaGriglia(vsElenco,
                       {{QStringLiteral("Cod.Controp."), 1200, FlexGrid::flexAlignCenterCenter},
                        {QStringLiteral("Cod.Interno"), 1200, FlexGrid::flexAlignCenterCenter},
                        {QStringLiteral("Descrizione"), 3500, FlexGrid::flexAlignLeftCenter}},
                       QFont(QStringLiteral("Liberation Sans Narrow"), 8));
}

void frmTrascodifiche::MsgBar(const QString& testo, bool pausa) { stbStato->MsgBar(testo, pausa ? -1 : 0); }

// Cliente gives C and Fornitore gives F, the type letter used in each database key here. A new
// caption for an entry would therefore change which rows are found.
QString frmTrascodifiche::LetteraTipo() const { return cmbTipo->currentText().left(1); }

// Called by the row dialog to refuse duplicates among rows that may not be saved yet. Row 0 holds
// the headings, so the search starts at 1; case is ignored, so ab1 matches AB1.
bool frmTrascodifiche::PresenteCodiceEsterno(const QString& codice) const {
    for (int r = 1; r < vsElenco->Rows(); ++r)
        if (vsElenco->TextMatrix(r, 0).compare(codice, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList frmTrascodifiche::Celle(int riga) const {
    return {vsElenco->TextMatrix(riga, 0), vsElenco->TextMatrix(riga, 1), vsElenco->TextMatrix(riga, 2)};
}

// ---- Key entry ----

void frmTrascodifiche::ModoChiave() {
    // The grid's own state is noted and put back around the switch to key mode, which works on the
    // whole form, so the grid stays as enabled or disabled as it was.
    const bool grigliaAttiva = vsElenco->isEnabled();
    mfc::ImpostaModoChiave8({QStringLiteral("cmbTipo"), QStringLiteral("txtCliFor"), QStringLiteral("cmbTipoArchivio"),
                             QStringLiteral("lblTipo"), QStringLiteral("lblTipoArchivio"), QStringLiteral("cmdIns")},
                            QString(), this);
    vsElenco->setEnabled(grigliaAttiva);
    acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuPulisci"))->setEnabled(false);
    MsgBar(QStringLiteral(" Indicare il tipo di controparte"));
}

// Opens the search list with the given text and puts the choice in the field; an empty or null
// choice leaves what was typed. Validation follows only if the field now holds digits alone, which
// keeps this method and ValidaCliFor() from calling each other without end.
void frmTrascodifiche::ListaCliFor(const QString& ricerca, bool inValidazione) {
    mrc::RipristinaCampo(txtCliFor);
    const Variant scelta = FormAnagrafica::ListeF4().F4_ClientiFornitori(Variant(LetteraTipo()), Variant(ricerca),
                                                                          Variant(QString()), Variant(qint16(1)));
    if (!scelta.isEmpty() && !scelta.isNull()) txtCliFor->setText(vb::AsText(scelta));
    bool Cancel = false;
    if (!mfc::ContieneNonCifre(txtCliFor->text())) ValidaCliFor(Cancel, inValidazione);
    mrc::EvidenziaCampo(txtCliFor);
    if (!inValidazione) mfc::ImpostaFocus(txtCliFor);
}

// Text with anything but digits is taken as a search and handed to the list; digits are taken as a
// code and looked up. After a choice from the list, the inner call has already set the name, so
// this one returns at once.
void frmTrascodifiche::ValidaCliFor(bool& Cancel, bool inValidazione) {
    Cancel = false;
    if (mfc::ContieneNonCifre(txtCliFor->text())) {
        ListaCliFor(txtCliFor->text(), inValidazione);
        // A search closed without a choice leaves no code to keep.
        Cancel = mfc::ContieneNonCifre(txtCliFor->text());
        return;
    }
    // The formatted code is written back to the field because loading, saving and deleting all
    // read the key from there. Without this step the same counterparty could be sought under two
    // spellings.
    const QString codice = mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text()));
    if (codice != txtCliFor->text()) txtCliFor->setText(codice);
    ControlloCampo campo(txtCliFor);
    // The lookup gets the address of Cancel and can so refuse the code. It also depends on the
    // type letter: the same number may be one customer and a different supplier.
    txtRagioneSociale->setText(
        vb::AsText(m_cliFor->GetRagioneSocialeCliFor(Variant(LetteraTipo()), Variant(codice), Variant(), &Cancel, &campo)));
}

// ---- Data entry ----

void frmTrascodifiche::EntrataDati() {
    // Switches from key entry to the rows. The three key controls and their labels are handed over
    // by object name, so renaming a control means changing these strings too.
    mfc::ImpostaModoDati8({QStringLiteral("cmbTipo"), QStringLiteral("txtCliFor"), QStringLiteral("cmbTipoArchivio"),
                           QStringLiteral("lblTipo"), QStringLiteral("lblTipoArchivio")},
                          QStringLiteral("cmdIns"), this);
    acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuPulisci"))->setEnabled(true);
    mfc::AbilitaControllo(cmdVar);
    mfc::AbilitaControllo(cmdCanc);
    // In call mode the grid already holds the caller's codes, and loading would append the stored
    // rows after them.
    if (!m_richiamata) Carica_Griglia();
}

// Appends the stored rows of the current key and does not empty the grid first. It relies on a
// grid with headings only, as it is after construction or Azzera_Campi().
void frmTrascodifiche::Carica_Griglia() {
    Clessidra clessidra;
    db::Recordset T;
    if (!m_trascodifiche->LocalizzaTuttiRecord(T, Variant(LetteraTipo()), Variant(txtCliFor->text()),
                                               Variant(qint32(cmbTipoArchivio->currentIndex()))))
        return;
    std::vector<QStringList> righe;
    for (; !T.Eof(); T.MoveNext()) {
        const QString esterno = vb::AsText(mcr::GetValoreCampo(T.Fields(QStringLiteral("CodiceEsterno")), Variant(QString())));
        const QString interno = vb::AsText(mcr::GetValoreCampo(T.Fields(QStringLiteral("CodiceInterno")), Variant(QString())));
        // No message here: an empty, short or unknown code only shows no description.
        const QString descrizione =
            cmbTipoArchivio->currentIndex() == 0 ? m_pianoConti->GetDescrizioneSottoconto(Variant(interno)) : QString();
        righe.push_back({esterno, interno, descrizione});
    }
    vsElenco->AppendRows(righe);
}

// Builds a new dialog for each use, so premutoOk starts false. The type caption, the code and the
// table index are copied because the dialog builds its database key from its own widgets.
std::unique_ptr<frmTrascodifica> frmTrascodifiche::PreparaDialogo() {
    // The dialog has both a Qt parent and a unique_ptr. The pointer destroys it first, and Qt then
    // drops it from the parent's children, so it is deleted only once.
    auto d = std::make_unique<frmTrascodifica>(this);
    d->objFormPadre = this;
    if (cmbTipoArchivio->currentIndex() == 0) d->setWindowTitle(QStringLiteral("Trascodifica sottoconto"));
    d->lblCliFor->setText(cmbTipo->currentText());
    d->lblCliFor->adjustSize();
    d->txtCliFor->setText(txtCliFor->text());
    d->cmbTipoArchivio->setCurrentIndex(cmbTipoArchivio->currentIndex());
    return d;
}

void frmTrascodifiche::Inserisci_Riga() {
    // A click that the key check sent back to the code field adds nothing.
    if (cmbTipo->isEnabled()) return;
    const int colonna = vsElenco->Col();
    // Declared outside the block so that it outlives the wait cursor: Clessidra ends with the
    // block, before exec() hands control to the user.
    std::unique_ptr<frmTrascodifica> d;
    {
        Clessidra clessidra;
        d = PreparaDialogo();
    }
    d->exec();
    // Leaving the dialog without confirming keeps premutoOk false, and the grid is untouched.
    if (!d->premutoOk) return;
    // The new row becomes the current one, while the column returns to where the user was.
    const int riga = vsElenco->InsertRow(d->CelleRiga);
    vsElenco->setRow(riga);
    vsElenco->setCol(colonna);
}

void frmTrascodifiche::Modifica_Riga() {
    if (cmbTipo->isEnabled()) return;
    const int riga = rg::RigaCorrente(vsElenco);
    // Row 0 is the heading, so anything below 1 means there is no row to modify.
    if (riga < 1) {
        Beep();
        return;
    }
    const int colonna = vsElenco->Col();
    std::unique_ptr<frmTrascodifica> d;
    {
        Clessidra clessidra;
        d = PreparaDialogo();
        d->txtCodiceEsterno->setText(vsElenco->TextMatrix(riga, 0));
        d->txtCodiceInterno->setText(vsElenco->TextMatrix(riga, 1));
        d->txtDesCodiceInterno->setText(vsElenco->TextMatrix(riga, 2));
        // The external code identifies the mapping, so it is locked here. The disabled field also
        // tells the dialog to skip its duplicate checks, which would find this very row.
        mfc::DisabilitaControllo(d->txtCodiceEsterno);
    }
    d->exec();
    if (!d->premutoOk) return;
    // The row is replaced at its own position: with row 3 removed, the old row 4 moves up to 3,
    // and inserting at 3 pushes it down again.
    vsElenco->RemoveItem(riga);
    vsElenco->InsertRow(d->CelleRiga, riga);
    vsElenco->setRow(riga);
    vsElenco->setCol(colonna);
}

void frmTrascodifiche::Elimina_Riga() {
    if (cmbTipo->isEnabled()) return;
    const int riga = rg::RigaDaRimuovere(vsElenco);
    if (riga < 1) return;
    // In call mode the stored mapping goes at once: the grid is never saved over it.
    if (m_richiamata) {
        // The database comes first: if the deletion throws, the method returns and the row stays
        // in the grid. Outside call mode nothing is deleted here; the stored row goes when Nuovo()
        // replaces the whole set.
        try {
            Cancella_Record(vsElenco->TextMatrix(riga, 0));
        } catch (const std::exception&) {
            MsgBox(QStringLiteral("Errore durante la scrittura del record."), vbExclamation, windowTitle());
            return;
        }
    }
    vsElenco->RemoveItem(riga);
}

bool frmTrascodifiche::Cancella_Record(const QString& codiceEsterno) {
    return m_trascodifiche->CancellaRecord(Variant(LetteraTipo()), Variant(txtCliFor->text()),
                                           Variant(qint32(cmbTipoArchivio->currentIndex())), Variant(codiceEsterno));
}

// ---- Saving ----

bool frmTrascodifiche::Verifica_campi_obbligatori() {
    // The heading counts as a row, so an empty grid has Rows() equal to 1. Stopping here matters
    // to Nuovo(), which would otherwise erase all stored rows of the key and write none.
    if (vsElenco->Rows() > 1) return true;
    Beep();
    MsgBox(QStringLiteral("Non è stata inserita nessuna riga, impossibile proseguire con la memorizzazione."), vbExclamation,
           windowTitle());
    return false;
}

// Writes the grid under the current key. With clear, the stored rows of the key are deleted first
// and the grid becomes the whole set; without it, stored rows absent from the grid remain. If A, B
// and C are stored and the grid holds A and B, C disappears in the first case and stays in the
// second.
EsitoSovrascrittura frmTrascodifiche::Salva_Record(bool clear) {
    const Variant tipo(LetteraTipo()), codice(txtCliFor->text()), archivio(qint32(cmbTipoArchivio->currentIndex()));
    const Variant id = mrc::clientID;
    const qint32 h = mrc::HandleFinestra(this);
    // Without clear, the stored rows of the grid are checked under the lock; the
    // question is asked with no transaction open, once per row another window wrote.
    std::vector<RigaRegistrata> righe;
    if (!clear) {
        for (int r = 1; r < vsElenco->Rows(); ++r) {
            // These four columns must name the same record that SalvaRecord() writes below, or the
            // check would look at a different row from the one being saved.
            const registry::Chiave chiave =
                registry::Chiave()
                    .Uguale(QStringLiteral("[Trascodifiche].[IndClienteFornitore]"), tipo)
                    .Uguale(QStringLiteral("[Trascodifiche].[CodClienteFornitore]"), codice)
                    .Uguale(QStringLiteral("[Trascodifiche].[TipoArchivio]"), archivio)
                    .Uguale(QStringLiteral("[Trascodifiche].[CodiceEsterno]"), Variant(vsElenco->TextMatrix(r, 0)));
            righe.push_back({QStringLiteral("Trascodifiche"), chiave.Condizione(), chiave.Parametri()});
        }
    }
    try {
        // With clear the list of rows to check is empty. The deletion and the inserts share one
        // callback, and a single refused row makes it return false, so success is reported only
        // for the complete set.
        return SalvaRigheVerificate(m_trascodifiche->cn, righe, id, h, [&] {
            if (clear) m_trascodifiche->CancellaTuttiRecord(tipo, codice, archivio);
            for (int r = 1; r < vsElenco->Rows(); ++r) {
                bool Cancel = false;
                if (!m_trascodifiche->SalvaRecord(tipo, codice, archivio, Variant(vsElenco->TextMatrix(r, 0)),
                                                  Variant(vsElenco->TextMatrix(r, 1)), id, h, Cancel, true))
                    return false;
            }
            return true;
        });
    } catch (const std::exception&) {
        // Exceptions end here and become a result, so callers need only compare the outcome and
        // show their own message.
        return EsitoSovrascrittura::NonSalvato;
    }
}

void frmTrascodifiche::Nuovo() {
    // A toolbar click or a shortcut need not move the focus, so the field being edited may not
    // have been validated yet. It is checked first, before anything is read for saving.
    if (!m_eventi->ValidateActiveControl()) return;
    if (!Verifica_campi_obbligatori()) return;
    ui().SetHourglass(true);
    // Any result other than Salvato is reported as an error here, Rifiutato included; Ritorno()
    // treats a refusal differently.
    if (Salva_Record(true) != EsitoSovrascrittura::Salvato) {
        ui().SetHourglass(false);
        // The rows stay on screen: nothing was written, the user may try again.
        MsgBox(QStringLiteral("Errore durante la scrittura del record."), vbExclamation, windowTitle());
        return;
    }
    Azzera_Campi();
    // The combo is enabled before it gets the focus, since Qt gives none to a disabled widget. Key
    // mode then starts for the next counterparty.
    mfc::AbilitaControllo(cmbTipo);
    mfc::ImpostaFocus(cmbTipo);
    ModoChiave();
    ui().SetHourglass(false);
}

// Saves and closes in call mode. It has three outcomes: a refusal leaves the window open without a
// message, since the user has just answered the question; a failure shows the error and also
// stays; only a completed save reaches accept().
void frmTrascodifiche::Ritorno() {
    if (!m_eventi->ValidateActiveControl()) return;
    ui().SetHourglass(true);
    const EsitoSovrascrittura esito = Salva_Record(false);
    ui().SetHourglass(false);
    // Refused: nothing written, the rows stay on screen.
    if (esito == EsitoSovrascrittura::Rifiutato) return;
    if (esito != EsitoSovrascrittura::Salvato) {
        MsgBox(QStringLiteral("Errore durante la scrittura del record."), vbExclamation, windowTitle());
        return;
    }
    accept();
}

void frmTrascodifiche::Pulisci() {
    Beep();
    // Only an explicit Yes clears the window; the stored rows are not touched.
    if (MsgBox(QStringLiteral("Vuoi pulire la videata senza salvare?"), vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    Azzera_Campi();
    mfc::AbilitaControllo(cmbTipo);
    mfc::ImpostaFocus(cmbTipo);
    ModoChiave();
    ui().SetHourglass(false);
}

void frmTrascodifiche::Chiudi() { reject(); }

// Brings the window back to an empty key and an empty grid. Callers must then enable cmbTipo and
// enter key mode themselves.
void frmTrascodifiche::Azzera_Campi() {
    cmbTipo->setCurrentIndex(0);
    txtCliFor->clear();
    cmbTipoArchivio->setCurrentIndex(0);
    // One row is kept because it holds the headings; the next load appends below it.
    vsElenco->setRows(1);
    bool Cancel = false;
    // Validating the cleared code refreshes the name field, which would otherwise still show the
    // previous counterparty. The Cancel result is dropped because no one is leaving the field.
    ValidaCliFor(Cancel, true);
}

// ---- Call mode ----

void frmTrascodifiche::RichiamaPerImport(const QString& codiceFornitore, const QString& ragioneSociale,
                                         const QStringList& codici) {
    // Must come before EntrataDati(), which reads the flag to decide whether to load the stored
    // rows.
    setModalitaRichiamata(true);
    setWindowTitle(QStringLiteral("Tabella di trascodifica dei sottoconti del fornitore nei sottoconti interni"));
    cmbTipo->setCurrentIndex(1);
    txtCliFor->setText(codiceFornitore);
    cmbTipoArchivio->setCurrentIndex(0);
    // The name is taken from the caller as it is: setting the code from the program does not run
    // the field's validation, so no lookup fills it in.
    txtRagioneSociale->setText(ragioneSociale);
    std::vector<QStringList> righe;
    // Each code starts with a blank internal code and description, to be completed by modifying
    // the row.
    for (const QString& c : codici) righe.push_back({c, QString(), QString()});
    vsElenco->AppendRows(righe);
    // With no codes to map the window is not opened at all.
    if (righe.empty()) return;
    // Straight to the rows: the caller fixed the key.
    EntrataDati();
    exec();
}

// ---- Window ----

void frmTrascodifiche::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog receives this event each time it is shown. Sizing and centring run only the first
    // time, so a later show keeps the place and size the user gave it.
    if (m_centrata) return;
    m_centrata = true;
    adjustSize();
    mfc::CentraForm(this);
    cmbTipo->setFocus();
}

void frmTrascodifiche::closeEvent(QCloseEvent* e) {
    MsgBar(QString());
    QDialog::closeEvent(e);
}

void frmTrascodifiche::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    DimensionaGriglia();
}

void frmTrascodifiche::DimensionaGriglia() {
    // The grid follows the surface; a surface too small to hold it leaves it as it is.
    const int larghezza = m_superficie->width() - mrc::TwipInPixel(120);
    // The height loses the 1500 above the grid and a margin of 60 below it, so a surface 4800 high
    // leaves 3240. A zero or negative result would mean there is no room, and the old size stays.
    const int altezza = m_superficie->height() - mrc::TwipInPixel(kGrigliaTop + 60);
    if (larghezza <= 0 || altezza <= 0) return;
    vsElenco->resize(larghezza, altezza);
}

} // namespace ravo::client
