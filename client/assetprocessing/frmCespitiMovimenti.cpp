// The fixed-asset movement window: header, rows and the save of a movement.
#include "frmCespitiMovimenti.h"
#include "frmCespitiMovimentiRiga.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/cWaitForMDI.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "fields/TestoMultiriga.h"
#include "fields/RigheGriglia.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/SchedeCampi.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
using Disposizione::Riquadro;

namespace {

// Edits one fixed-asset movement: a header, a grid of asset rows and notes, stored as one header
// record plus numbered row records. The constructor builds the controls, connects their events and
// prepares the grid, in that order. CaricaRecord fills the controls from the archive and
// Salva_Record reads them back, so the grid text itself is the working copy of the rows. Rows are
// added or changed in a child dialog opened by apriRiga, after which Aggiorna_Totali sums the grid
// again. DatiModificati records pending changes, and the enabled state of the movement number
// tells key entry from data entry. An empty date box holds the mask text below, not an empty
// string.
const QString kDataVuota = QStringLiteral("__/__/____");

// Creates a control of the given class, names it and places it with the common field height of
// 315. The parent owns the control, as is usual in Qt.
template <class T> T* Controllo(const QString& nome, QWidget* parent, int left, int top, int width) {
    auto* c = new T(parent);
    c->setObjectName(nome);
    FormAnagrafica::Posiziona(c, left, top, width, 315);
    return c;
}

// Empty text passes, since no character fails the test. The callers rely on that: validaValuta
// handles the empty code separately, after this test.
bool SoloCifre(const QString& t) {
    for (const QChar ch : t)
        if (!ch.isDigit()) return false;
    return true;
}

// A date box's text as a date, Null when it is none.
Variant DataDi(const TextBoxDate* box) { return mcr::FormattaData(Variant(box->Text())); }

} // namespace

frmCespitiMovimenti::frmCespitiMovimenti(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmCespitiMovimenti"), QStringLiteral("Movimenti cespiti"), parent),
      m_movimenti(std::make_unique<clsCespitiMovimenti>()), m_causali(std::make_unique<clsCausaliCespiti>()),
      m_cespiti(std::make_unique<clsCespiti>()), m_cliFor(std::make_unique<clsClientiFornitori>()),
      m_valute(std::make_unique<clsValute>()) {
    // The five archives work on one connection, so their reads and writes share the same session
    // and can fall in the same transaction.
    const db::ConnectionPtr cn = Connessione();
    m_movimenti->cn = cn;
    m_causali->cn = cn;
    m_cespiti->cn = cn;
    m_cliFor->cn = cn;
    m_valute->cn = cn;
    domandaCancellazione = QStringLiteral("Sei sicuro di procedere all'eliminazione?");
    annullaSpostaProsegue = true;
    // Builds the widgets first: the lines below disable them, order them and connect them through
    // pointers that are set in here.
    costruisci();

    // The tools of the openers: hidden as designed, shown by the window that waits.
    ActiveBarBand* banda = Strumento(QStringLiteral("mnuNuovo"))->band();
    banda->addTool(QStringLiteral("mnuSalvaRitorna"), QStringLiteral("Salva e ritorna alla prima nota"))->setVisible(false);
    banda->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("Chiudi"))->setVisible(false);
    // Added after the standard keys were given: the save-and-return gets its own.
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuSalvaRitorna"),
                             QStringLiteral("&Salva e ritorna alla prima nota"), {QKeySequence(QStringLiteral("Ctrl+S"))});
    Strumento(QStringLiteral("mnuGuidaInLinea"))->setVisible(false);
    Strumento(QStringLiteral("mnuCancella"))->setDescription(QStringLiteral("&Cancella il record"));
    Strumento(QStringLiteral("mnuCancella"))->setToolTipText(QStringLiteral("&Cancella il record"));

    // Designed read-only: descriptions, registration, counterpart (until the causal
    // allows one), rate (until a currency is chosen) and the amount strip.
    for (QWidget* c : std::initializer_list<QWidget*>{txtDesCausale, txtNumReg, txtRagioneSociale, txtDesValuta,
                                                      txtSimValuta, txtCliFor, txtCambio, txtImponibileDoc,
                                                      txtTotaleValFisc, txtTotaleValCiv})
        c->setEnabled(false);
    Inizializza(txtNumeroMovimento, txtDataMovimento, lblCod, QStringLiteral(" Indicare il numero di movimento"),
                QStringLiteral(" Data di creazione del movimento"));
    QWidget* ordine[] = {txtNumeroMovimento, txtDataMovimento, txtDataCompetenza, txtCodCausale, txtDataDoc,
                         txtNumeroDoc, txtSerieDoc, cmbTipo, txtCliFor, txtCodValuta, txtCambio, tabSchede,
                         vsRighe, cmdIns, cmdVar, cmdCanc, txtNote};
    // setTabOrder links just two controls, so the chain is made pair by pair, from first to last.
    // The 17 controls above give 16 links; a new field has to be put in the array at its place.
    for (std::size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    // Outside the main window (no frame to fit) the whole surface shows.
    resize(mrc::TwipInPixel(11430 + 300), mrc::TwipInPixel(7320 + 1200));
    collegaCampi();
    Init_Controlli();
    Init_Griglie();
    Aggiorna_Totali();
    // Cleared last, so that nothing done while building the window counts as a change by the user.
    DatiModificati = false;
}

frmCespitiMovimenti::~frmCespitiMovimenti() {
    // A row dialog can still be open when this window goes. It keeps a pointer back to its parent,
    // which has to be cut before the parent's memory is released.
    if (m_riga) m_riga->objFormPadre = nullptr;
}

// The row dialog now open, or null when there is none: apriRiga clears the pointer once the dialog
// is done.
frmCespitiMovimentiRiga* frmCespitiMovimenti::rigaAperta() const { return m_riga; }

void frmCespitiMovimenti::costruisci() {
    QWidget* s = superficie();
    fraTestata = Riquadro(QStringLiteral("fraTestata"), QStringLiteral("Dati di testata"), s, 120, 60, 11055, 1215);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Numero mov."), fraTestata, 120, 300);
    txtNumeroMovimento = CampoTesto(QStringLiteral("txtNumeroMovimento"), fraTestata, 9, 1440, 300, 1095);
    Etichetta(QStringLiteral("lblDataMovimento"), QStringLiteral("Data mov."), fraTestata, 2760, 300);
    txtDataMovimento = Controllo<TextBoxDate>(QStringLiteral("txtDataMovimento"), fraTestata, 3600, 300, 1575);
    Etichetta(QStringLiteral("lblDataCompetenza"), QStringLiteral("Data comp."), fraTestata, 5400, 300);
    txtDataCompetenza = Controllo<TextBoxDate>(QStringLiteral("txtDataCompetenza"), fraTestata, 6300, 300, 1575);
    Etichetta(QStringLiteral("lblNumReg"), QStringLiteral("Num. reg."), fraTestata, 8160, 300);
    txtNumReg = CampoTesto(QStringLiteral("txtNumReg"), fraTestata, 5, 9000, 300, 855);
    lblCodCausale = Etichetta(QStringLiteral("lblCodCausale"), QStringLiteral("Causale mov."), fraTestata, 120, 720);
    txtCodCausale = CampoTesto(QStringLiteral("txtCodCausale"), fraTestata, 4, 1440, 720, 615);
    txtDesCausale = CampoTesto(QStringLiteral("txtDesCausale"), fraTestata, 40, 2160, 720, 5715);

    fraDatiDoc = Riquadro(QStringLiteral("fraDatiDoc"), QStringLiteral("Estremi documento"), s, 120, 1380, 11055, 1635);
    Etichetta(QStringLiteral("lblDataDoc"), QStringLiteral("Data docum."), fraDatiDoc, 120, 300);
    txtDataDoc = Controllo<TextBoxDate>(QStringLiteral("txtDataDoc"), fraDatiDoc, 1440, 300, 1575);
    Etichetta(QStringLiteral("lblNumeroDoc"), QStringLiteral("Numero / serie docum."), fraDatiDoc, 3240, 300);
    txtNumeroDoc = CampoTesto(QStringLiteral("txtNumeroDoc"), fraDatiDoc, 6, 5040, 300, 855);
    txtSerieDoc = CampoTesto(QStringLiteral("txtSerieDoc"), fraDatiDoc, 6, 6000, 300, 855);
    Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Controparte"), fraDatiDoc, 120, 720);
    cmbTipo = Controllo<QComboBox>(QStringLiteral("cmbTipo"), fraDatiDoc, 1440, 720, 1575);
    txtCliFor = CampoTesto(QStringLiteral("txtCliFor"), fraDatiDoc, 6, 3120, 720, 855);
    txtRagioneSociale = CampoTesto(QStringLiteral("txtRagioneSociale"), fraDatiDoc, 40, 4080, 720, 5715);
    lblValuta = Etichetta(QStringLiteral("lblValuta"), QStringLiteral("Valuta"), fraDatiDoc, 120, 1140);
    txtCodValuta = CampoTesto(QStringLiteral("txtCodValuta"), fraDatiDoc, 2, 1440, 1140, 495);
    txtDesValuta = CampoTesto(QStringLiteral("txtDesValuta"), fraDatiDoc, 40, 2040, 1140, 3495);
    txtSimValuta = CampoTesto(QStringLiteral("txtSimValuta"), fraDatiDoc, 30, 5640, 1140, 855);
    Etichetta(QStringLiteral("lblCambio"), QStringLiteral("Cambio"), fraDatiDoc, 6720, 1140);
    txtCambio = Controllo<CambioBox>(QStringLiteral("txtCambio"), fraDatiDoc, 7440, 1140, 1815);

    // Pages that Tab runs through as one surface, each also by Alt and its letter.
    tabSchede = new SchedeCampi(s);
    Posiziona(tabSchede, 120, 3120, 11055, 3615);
    auto* righe = new QWidget;
    righe->setObjectName(QStringLiteral("tabRighe"));
    vsRighe = new FlexGrid(righe);
    vsRighe->setObjectName(QStringLiteral("vsRighe"));
    Posiziona(vsRighe, 60, 60, 10875, 2615);
    const RigheGriglia::Pulsanti p = RigheGriglia::CreaPulsanti(righe);
    cmdIns = p.cmdIns;
    cmdVar = p.cmdVar;
    cmdCanc = p.cmdCanc;
    Posiziona(cmdIns, 60, 2760, 495, 375);
    Posiziona(cmdVar, 600, 2760, 495, 375);
    Posiziona(cmdCanc, 1140, 2760, 495, 375);
    tabSchede->addTab(righe, QStringLiteral("Ri&ghe"));
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("tabNote"));
    txtNote = new QPlainTextEdit(note);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    // QPlainTextEdit has no maximum length of its own, so the limit of 255 characters on the notes
    // is attached from outside.
    LimitaDigitazione(txtNote, 255);
    QFont fisso(QStringLiteral("Courier New"));
    // The hint makes Qt choose another fixed-pitch font where Courier New is not installed, so
    // columns typed in the notes stay aligned.
    fisso.setStyleHint(QFont::TypeWriter);
    txtNote->setFont(fisso);
    Posiziona(txtNote, 60, 60, 10755, 2905);
    tabSchede->addTab(note, QStringLiteral("N&ote"));

    lblImponibileDoc = Etichetta(QStringLiteral("lblImponibileDoc"), QStringLiteral("Imp. doc."), s, 120, 6840);
    txtImponibileDoc = Controllo<ValutaBox>(QStringLiteral("txtImponibileDoc"), s, 1080, 6840, 1815);
    Etichetta(QStringLiteral("lblTotaleValFisc"), QStringLiteral("Totale valore fiscale"), s, 3120, 6840);
    txtTotaleValFisc = Controllo<ValutaBox>(QStringLiteral("txtTotaleValFisc"), s, 4920, 6840, 1815);
    Etichetta(QStringLiteral("lblTotaleValCiv"), QStringLiteral("Totale valore civilistico"), s, 6960, 6840);
    txtTotaleValCiv = Controllo<ValutaBox>(QStringLiteral("txtTotaleValCiv"), s, 9360, 6840, 1815);
    // The document amount starts hidden, and its state steers more than the layout: AggiungiRiga
    // proposes the remaining amounts just when the box has been shown.
    lblImponibileDoc->setVisible(false);
    txtImponibileDoc->setVisible(false);
    DimensioneSuperficie(11430, 7320);
}

void frmCespitiMovimenti::collegaCampi() {
    FormEvents* ev = eventi();
    // Focus highlight and status text; the dirty flag is set below, field by field.
    const auto campo = [this, ev](QWidget* c, const QString& hint, bool evidenzia = true) {
        // The control, the hint and the flag are captured by value because the handler runs long
        // after this method has returned.
        ev->onGotFocus(c, [this, c, hint, evidenzia] {
            if (evidenzia) mrc::EvidenziaCampo(c);
            MsgBar(hint);
        });
        if (evidenzia) ev->onLostFocus(c, [c] { mrc::RipristinaCampo(c); });
    };
    // Qt sends textChanged also when the program sets a text, so loading or clearing the fields
    // raises the flag too. ModoChiaveImpostato and DescrizioneAttivata put it down again.
    const auto modifica = [this] { DatiModificati = true; };
    for (QLineEdit* e : {txtCodCausale, txtCodValuta, txtNumeroDoc, txtSerieDoc})
        connect(e, &QLineEdit::textChanged, this, modifica);
    connect(txtNote, &QPlainTextEdit::textChanged, this, modifica);
    connect(txtCambio, &CampoComposto::Change, this, modifica);
    // A key that edits a date marks the movement changed; a window's command key (with
    // Control or Alt) or a move of the caret does not.
    const auto modificaData = [](int KeyCode, int Shift) {
        if (Shift & (vbkey::vbCtrlMask | vbkey::vbAltMask)) return false;
        // By the key numbers: Delete (46) and a digit (48 to 57) return true and mark a change.
        // The range from Page Up (33) to Down (40) also covers End, Home and the arrows, which
        // just move the caret.
        return !(KeyCode == vbkey::vbKeyTab || KeyCode == vbkey::vbKeyReturn || KeyCode == vbkey::vbKeyEscape ||
                 (KeyCode >= 16 && KeyCode <= 18) ||   // Shift, Control, Alt alone
                 (KeyCode >= vbkey::vbKeyPageUp && KeyCode <= vbkey::vbKeyDown) ||
                 (KeyCode >= vbkey::vbKeyF1 && KeyCode <= vbkey::vbKeyF12));
    };
    ev->onKeyDown(txtDataDoc, [this, modificaData](int& KeyCode, int Shift) {
        if (modificaData(KeyCode, Shift)) DatiModificati = true;
    });
    ev->onKeyDown(txtDataMovimento, [this, modificaData](int& KeyCode, int Shift) {
        // For the movement date the key counts just while the window's Tag reads DATI. The
        // document date above has no such condition.
        if (property("Tag").toString() == QLatin1String("DATI") && modificaData(KeyCode, Shift)) DatiModificati = true;
    });
    const auto controlloData = [ev](TextBoxDate* box) {
        ev->onValidate(box, [box](bool& Cancel) {
            mrc::RipristinaCampo(box);
            // NormalizzaData works on the inner text field and answers whether the date is
            // acceptable. A false answer becomes Cancel, which refuses the field.
            Cancel = !mrc::NormalizzaData(box->txtData());
        });
    };
    controlloData(txtDataMovimento);
    controlloData(txtDataDoc);
    controlloData(txtDataCompetenza);

    ev->onKeyPress(txtNumeroMovimento, [this](int& k) { mfc::KeyPressSoloCifre(txtNumeroMovimento, k); });

    ev->onGotFocus(txtDataCompetenza, [this] {
        mrc::EvidenziaCampo(txtDataCompetenza);
        MsgBar(QStringLiteral(" Digitare la di competenza per la registrazione"));
        // An empty competence date is proposed on entry: the movement date if there is one, else
        // today. With a movement of 15/03/2024 the field becomes 15/03/2024. A date already
        // present is left alone, so coming back to the field does not undo the user's choice.
        if (txtDataCompetenza->Text() == kDataVuota) {
            const QString mov = txtDataMovimento->Text();
            txtDataCompetenza->SetText(mov != kDataVuota ? mov : QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        }
    });
    ev->onLostFocus(txtDataCompetenza, [this] { mrc::RipristinaCampo(txtDataCompetenza); });

    campo(txtCodCausale, QStringLiteral(" Codice causale (F4 = Lista) (F3 = Esegue programma)"));
    ev->onKeyDown(txtCodCausale, [this](int& KeyCode, int Shift) {
        // Shift+F4 and other keys pass through untouched. For a plain F4 the key code is zeroed
        // before the list opens, so the key is not handled a second time.
        if (KeyCode != vbkey::vbKeyF4 || (Shift & vbkey::vbShiftMask)) return;
        KeyCode = 0;
        f4Causale();
    });
    ev->onClick(lblCodCausale, [this] {
        // The label stays clickable while its field is disabled, so the field's state is tested
        // here. Otherwise a click could change a code that is closed to typing.
        if (txtCodCausale->isEnabled()) f4Causale();
    });
    ev->onValidate(txtCodCausale, [this](bool& Cancel) { validaCausale(Cancel); });

    campo(txtDataDoc, QStringLiteral(" Data del documento"));
    campo(txtNumeroDoc, QStringLiteral(" Numero del documento"));
    ev->onKeyPress(txtNumeroDoc, [this](int& k) { mfc::KeyPressSoloCifre(txtNumeroDoc, k); });
    campo(txtSerieDoc, QStringLiteral(" Serie del documento"));
    ev->onValidate(txtSerieDoc, [this](bool& Cancel) {
        Cancel = false;
        // The series is kept in upper case: a/b becomes A/B on leaving the field. Cancel stays
        // false, so the series is never refused here.
        if (!txtSerieDoc->text().isEmpty()) txtSerieDoc->setText(txtSerieDoc->text().toUpper());
    });
    campo(cmbTipo, QStringLiteral(" Indicare il tipo di controparte"), false);

    campo(txtCliFor, QStringLiteral("Indicare il codice o la descrizione della controparte (F4 = Lista, F3 = Nuovo)"));
    ev->onKeyDown(txtCliFor, [this](int& KeyCode, int Shift) {
        if (Shift & vbkey::vbShiftMask) return;
        if (KeyCode == vbkey::vbKeyF4) {
            KeyCode = 0;
            // The list is searched by kind of counterpart, so it does not open when the kind is
            // none. F3 has no such test here because f3CliFor makes it after formatting the code.
            if (cmbTipo->currentIndex() != 0) f4CliFor();
        } else if (KeyCode == vbkey::vbKeyF3) {
            KeyCode = 0;
            f3CliFor();
        }
    });
    ev->onValidate(txtCliFor, [this](bool& Cancel) { validaCliFor(Cancel); });

    ev->onGotFocus(txtCodValuta, [this] {
        mrc::EvidenziaCampo(txtCodValuta);
        MsgBar(QStringLiteral(" Valuta (F4 = Lista) (F3 = Esegue programma)."));
        // Remembers the code the field held on entry. validaValuta compares with it to tell a real
        // change of currency from a mere pass through the field.
        m_valutaEntrata = txtCodValuta->text().trimmed();
    });
    ev->onLostFocus(txtCodValuta, [this] { mrc::RipristinaCampo(txtCodValuta); });
    ev->onKeyDown(txtCodValuta, [this](int& KeyCode, int Shift) {
        if (KeyCode != vbkey::vbKeyF4 || (Shift & vbkey::vbShiftMask)) return;
        KeyCode = 0;
        f4Valuta();
    });
    ev->onClick(lblValuta, [this] {
        if (txtCodValuta->isEnabled()) f4Valuta();
    });
    ev->onValidate(txtCodValuta, [this](bool& Cancel) { validaValuta(Cancel); });

    campo(txtCambio, QStringLiteral("Indicare il cambio"), false);
    campo(txtNote, QStringLiteral("Indicare eventuali note aggiuntive da associare alla registrazione"));
    campo(cmdIns, QStringLiteral(" Premere per aggiungere una nuova riga"), false);
    campo(cmdVar, QStringLiteral(" Premere per modificare la riga selezionata"), false);
    campo(cmdCanc, QStringLiteral(" Premere per cancellare la riga selezionata"), false);
    connect(cmdIns, &QPushButton::clicked, this, [this] { AggiungiRiga(); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { ModificaRiga(); });
    connect(cmdCanc, &QPushButton::clicked, this, [this] { CancellaRiga(); });
    connect(vsRighe, &FlexGrid::GridDblClick, this, [this] { ModificaRiga(); });
    // Makes Enter on the grid act as a double click, so that the keyboard reaches ModificaRiga
    // too.
    vsRighe->setInvioComeDoppioClic(true);
}

void frmCespitiMovimenti::Init_Controlli() {
    cmbTipo->clear();
    // The order is a contract: codiceTipo maps index 1 to C and index 2 to F, and the causal and
    // the load set the kind by these same numbers. A new entry can go just at the end without
    // touching them.
    cmbTipo->addItems({QStringLiteral("Nessuna"), QStringLiteral("Cliente"), QStringLiteral("Fornitore")});
    cmbTipo->setCurrentIndex(0);
    // The rows page comes first, whatever page was current.
    tabSchede->setCurrentIndex(0);
}

// ---- Grid and totals ----

void frmCespitiMovimenti::Init_Griglie() {
    using RigheGriglia::Colonna;
    constexpr int sx = FlexGrid::flexAlignLeftCenter, dx = FlexGrid::flexAlignRightCenter;
    // The column positions are used as plain numbers elsewhere: 0 asset code, 1 description, 2
    // fiscal amount, 3 deductible fiscal amount, 4 civil amount, 5 additional text. Moving a
    // column means changing the totals, ModificaRiga, CaricaRecord and Salva_Record together.
    RigheGriglia::ImpostaGriglia(vsRighe,
                                 {Colonna{QStringLiteral("Cod.cespite"), 1500, sx},
                                  Colonna{QStringLiteral("Descrizione"), 2350, sx},
                                  Colonna{QStringLiteral("Imp.mov.fisc."), 1300, dx},
                                  Colonna{QStringLiteral("Imp.mov.fisc.ded."), 1300, dx},
                                  Colonna{QStringLiteral("Imp.mov.civ."), 1300, dx},
                                  Colonna{QStringLiteral("Descriz. supplem."), 2700, sx}},
                                 QFont(QStringLiteral("Liberation Sans Narrow")));
    Formatta_Colonne_Valuta_Griglie(mrc::Decimali_importi);
}

void frmCespitiMovimenti::Formatta_Colonne_Valuta_Griglie(int decimali) {
    QString formato = QStringLiteral("###,###,###,###,##0");
    // With 2 decimals the mask ends in ##0.00. With 0 the point is left out too, so whole amounts
    // do not show a trailing separator.
    if (decimali > 0) formato += QLatin1Char('.') + QString(decimali, QLatin1Char('0'));
    for (int c = 2; c <= 4; ++c) vsRighe->setColFormat(c, formato);
}

// Sets the amount boxes and the grid's amount columns together, so that the totals and the rows
// they sum show the same number of decimals.
void frmCespitiMovimenti::decimaliImporti(int decimali) {
    for (ValutaBox* b : {txtImponibileDoc, txtTotaleValFisc, txtTotaleValCiv}) b->SetDecimali(decimali);
    Formatta_Colonne_Valuta_Griglie(decimali);
}

void frmCespitiMovimenti::Aggiorna_Totali() {
    double fiscale = 0, civile = 0;
    // Row 0 is the heading, so the data starts at 1 and a grid with just the heading gives totals
    // of zero. Rows of 100 and 50 in column 2 give a fiscal total of 150. Column 3 has no total.
    for (int r = 1; r < vsRighe->Rows(); ++r) {
        fiscale += mcr::ConvertiInDouble(Variant(vsRighe->TextMatrix(r, 2)));
        civile += mcr::ConvertiInDouble(Variant(vsRighe->TextMatrix(r, 4)));
    }
    // The currency code decides how the totals are formatted, so a change of currency has to be
    // followed by this method even if no row changed.
    const Variant valuta(txtCodValuta->text());
    txtTotaleValFisc->SetText(vb::AsText(m_valute->FormatValuta(Variant(fiscale), valuta)));
    txtTotaleValCiv->SetText(vb::AsText(m_valute->FormatValuta(Variant(civile), valuta)));
}

// ---- Rows ----

void frmCespitiMovimenti::apriRiga(int riga) {
    frmCespitiMovimentiRiga* d = m_riga;
    mrc::MostraFiglio(d);
    // Disabled while the row dialog is open, so that the grid and the header cannot be changed
    // under it.
    setEnabled(false);
    cWaitForMDI attesa;
    attesa.setChildForm(d, this);
    // Both ends of the link are cut: the dialog loses its pointer to this window, and then
    // rigaAperta and the destructor find no dialog. The order matters, since the first step still
    // needs m_riga.
    if (m_riga) m_riga->objFormPadre = nullptr;
    m_riga = nullptr;
    // Row 0 stands for an insertion, and the focus goes back to the insert button, ready for the
    // next row. After a change it returns to the grid.
    if (riga == 0) mfc::ImpostaFocus(cmdIns);
    else vsRighe->setFocus();
    Aggiorna_Totali();
}

void frmCespitiMovimenti::AggiungiRiga() {
    // The movement counts as changed as soon as a new row is asked for, however the dialog ends.
    DatiModificati = true;
    {
        // The inner block destroys this object before apriRiga, so it covers the preparation of
        // the dialog and not the time the user spends in it.
        Clessidra c;
        m_riga = new frmCespitiMovimentiRiga;
        m_riga->objFormPadre = this;
        // isHidden tells whether the box itself was hidden. isVisible would also be false while
        // the window around it is not shown.
        if (!txtImponibileDoc->isHidden()) {
            // The part of the document not yet given to rows.
            double fiscale = 0, civile = 0;
            for (int r = 1; r < vsRighe->Rows(); ++r) {
                fiscale += mcr::ConvertiInDouble(Variant(vsRighe->TextMatrix(r, 2)));
                civile += mcr::ConvertiInDouble(Variant(vsRighe->TextMatrix(r, 4)));
            }
            // Fiscal and civil remainders are separate because the rows can differ. For a document
            // of 1000 with rows adding up to 600 fiscal and 500 civil, the new row is proposed
            // with 400 and 500. Rows beyond the document give a negative proposal.
            const double documento = mcr::ConvertiInDouble(Variant(txtImponibileDoc->Text()));
            m_riga->txtImportoMovimentoFisc->SetText(mcr::FormattaImporto(Variant(documento - fiscale)));
            m_riga->txtImportoMovimentoCiv->SetText(mcr::FormattaImporto(Variant(documento - civile)));
        }
        m_riga->RefreshFieldDeducibilitaParziale();
    }
    apriRiga(0);
}

void frmCespitiMovimenti::ModificaRiga() {
    // Zero means that no data row is selected, as row 0 is the heading. The test comes before the
    // flag is raised, so a request without a row leaves the movement unchanged.
    const int r = RigheGriglia::RigaCorrente(vsRighe);
    if (r == 0) {
        Beep();
        MsgBox(QStringLiteral("Attenzione selezionare la riga da modificare."), vbExclamation, windowTitle());
        return;
    }
    DatiModificati = true;
    {
        Clessidra c;
        m_riga = new frmCespitiMovimentiRiga;
        m_riga->objFormPadre = this;
        const QString valuta = txtCodValuta->text().trimmed();
        // Turns the grid text into a number and formats it for the movement's currency. Without a
        // currency code an empty Variant is passed in place of an empty string.
        const auto importo = [&](int col) {
            return mcr::FormattaImporto(Variant(mcr::ConvertiInDouble(Variant(vsRighe->TextMatrix(r, col)))),
                                        valuta.isEmpty() ? Variant() : Variant(valuta), Variant(false));
        };
        // The dialog gets the grid row number, which AggiungiRiga leaves unset for a new row.
        m_riga->txtRiga->setText(QString::number(r));
        m_riga->txtCodiceCespite->setText(vsRighe->TextMatrix(r, 0));
        // The description is read again from the asset archive, not copied from column 1 of the
        // grid.
        m_riga->txtDesCespite->setText(vb::AsText(m_cespiti->GetDescrizioneCespite(Variant(vsRighe->TextMatrix(r, 0)))));
        m_riga->txtImportoMovimentoFisc->SetText(importo(2));
        m_riga->txtImportoMovimentoCiv->SetText(importo(4));
        m_riga->txtImportoMovimentoFiscDed->SetText(importo(3));
        m_riga->RefreshFieldDeducibilitaParziale();
        m_riga->txtDescrizioneSupplem->setPlainText(vsRighe->TextMatrix(r, 5));
    }
    apriRiga(r);
}

void frmCespitiMovimenti::CancellaRiga() {
    DatiModificati = true;
    RigheGriglia::RimuoviRiga(vsRighe);
    // The totals are computed from the grid, so they have to be refreshed after the row has gone.
    Aggiorna_Totali();
}

// ---- Fields ----

void frmCespitiMovimenti::SincronizeLayoutControlsToParametriCausaleCespiti(const QString& codiceCausale) {
    Variant descrizione, tipo;
    // Both values come back through the arguments; just the type is used here, the description
    // being filled in by validaCausale.
    m_causali->GetParametriCausale(Variant(codiceCausale), descrizione, tipo);
    // The causal's type fixes the counterpart: 1, 3, 6 and 8 take a supplier (index 2), 2 takes a
    // customer (index 1), and the rest take none. In that last case code and name are emptied as
    // well, so that no counterpart is saved with a causal that has none.
    switch (mcr::ConvertiInLong(tipo)) {
    case 1: case 3: case 6: case 8:
        cmbTipo->setCurrentIndex(2);
        mfc::AbilitaControllo(txtCliFor);
        break;
    case 2:
        cmbTipo->setCurrentIndex(1);
        mfc::AbilitaControllo(txtCliFor);
        break;
    default:
        cmbTipo->setCurrentIndex(0);
        mfc::DisabilitaControllo(txtCliFor, true);
        txtCliFor->clear();
        txtRagioneSociale->clear();
        break;
    }
}

void frmCespitiMovimenti::validaCausale(bool& Cancel) {
    Cancel = false;
    // The code is trimmed and put in upper case before the lookup, so " ab1 " is searched and
    // shown as AB1. The field is rewritten just when the text differs, which avoids a needless
    // textChanged.
    const QString codice = txtCodCausale->text().trimmed().toUpper();
    if (codice != txtCodCausale->text()) txtCodCausale->setText(codice);
    ControlloCampo campo(txtCodCausale);
    txtDesCausale->setText(vb::AsText(m_causali->GetDescrizione(Variant(codice), &Cancel, &campo)));
    // A refused causal leaves the counterpart fields as they were; they follow the causal just
    // once it is accepted.
    if (Cancel) return;
    SincronizeLayoutControlsToParametriCausaleCespiti(codice);
}

void frmCespitiMovimenti::f4Causale() {
    mrc::RipristinaCampo(txtCodCausale);
    // The text is copied before the list opens, and the list's answer then replaces the field's
    // content.
    const QString testo = txtCodCausale->text();
    txtCodCausale->setText(ApriListaF4([&](clsF4Ravo& f4) { return f4.F4_CausaliCespiti(Variant(testo), Variant(qint16(1))); }));
    bool Cancel = false;
    // Setting the text from code runs no field check, so the choice is checked by hand: this fills
    // the description and adjusts the counterpart. The local Cancel is dropped because the focus
    // goes back to the field anyway.
    validaCausale(Cancel);
    mrc::EvidenziaCampo(txtCodCausale);
    mfc::ImpostaFocus(txtCodCausale);
}

// The letter stored with the movement and passed to the counterpart list and lookup: C for a
// customer, F for a supplier, a null string for none. Callers test it with isEmpty.
QString frmCespitiMovimenti::codiceTipo() const {
    return cmbTipo->currentIndex() == 1 ? QStringLiteral("C") : cmbTipo->currentIndex() == 2 ? QStringLiteral("F") : QString();
}

void frmCespitiMovimenti::f4CliFor() {
    mrc::RipristinaCampo(txtCliFor);
    const QString testo = txtCliFor->text();
    // The kind is read once, before the list opens, and limits the list to customers or suppliers.
    const QString tipo = codiceTipo();
    txtCliFor->setText(ApriListaF4([&](clsF4Ravo& f4) {
        return f4.F4_ClientiFornitori(Variant(tipo), Variant(testo), Variant(), Variant(qint16(1)));
    }));
    bool Cancel = false;
    // Checks the chosen code and fills in the name. validaCliFor calls this method in turn for
    // text that is not a number, so a numeric choice ends the exchange.
    validaCliFor(Cancel);
    mrc::EvidenziaCampo(txtCliFor);
    mfc::ImpostaFocus(txtCliFor);
}

void frmCespitiMovimenti::f3CliFor() {
    const QString codice = mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text()));
    txtCliFor->setText(codice);
    const QString tipo = codiceTipo();
    // The code has already been formatted in the field at this point. Without a kind there is no
    // telling which register to open, so nothing more happens.
    if (tipo.isEmpty()) return;
    mrc::ApriFinestraCollegata(QStringLiteral("frmClientiFornitori"), this, txtCliFor, codice, tipo);
}

void frmCespitiMovimenti::validaCliFor(bool& Cancel) {
    Cancel = false;
    const QString testo = txtCliFor->text().trimmed();
    if (!SoloCifre(testo)) {
        // A name typed in the code field: the list searches it.
        if (cmbTipo->currentIndex() != 0) f4CliFor();
        // Cancel stays false: f4CliFor has already run the check on the chosen code. With no kind
        // selected the text is accepted without a search.
        return;
    }
    const QString codice = mcr::FormattaCodiceAnagrafico(Variant(testo));
    if (codice != txtCliFor->text()) txtCliFor->setText(codice);
    // Without a kind there is no register to look in, so the code is formatted and left at that.
    if (cmbTipo->currentIndex() == 0) return;
    ControlloCampo campo(txtCliFor);
    txtRagioneSociale->setText(
        vb::AsText(m_cliFor->GetRagioneSocialeCliFor(Variant(codiceTipo()), Variant(codice), Variant(), &Cancel, &campo)));
}

// Unlike the lists of the causal and the counterpart, this one does not check the choice itself.
// The focus returns to the field, and validaValuta runs when it is left.
void frmCespitiMovimenti::f4Valuta() {
    mrc::RipristinaCampo(txtCodValuta);
    const QString testo = txtCodValuta->text();
    txtCodValuta->setText(ApriListaF4([&](clsF4Ravo& f4) { return f4.F4_Valute(Variant(testo), Variant(qint16(1))); }));
    mrc::EvidenziaCampo(txtCodValuta);
    mfc::ImpostaFocus(txtCodValuta);
}

void frmCespitiMovimenti::validaValuta(bool& Cancel) {
    Cancel = false;
    // While an F4 list is open the field can lose the focus to it. Checking then could open a
    // second list over the first.
    if (mfc::RicercaF4InCorso) return;
    const QString testo = txtCodValuta->text().trimmed();
    if (!SoloCifre(testo)) {
        f4Valuta();
        Cancel = true;   // the chosen code is checked when the field is left again
        return;
    }
    // No currency means company currency: rate 1, closed to typing, and the company's number of
    // decimals. The totals are formatted again because the decimals may have changed.
    if (testo.isEmpty()) {
        txtDesValuta->clear();
        txtSimValuta->clear();
        txtCambio->SetText(mcr::FormattaCambio(Variant(1)));
        mfc::DisabilitaControllo(txtCambio, false);
        decimaliImporti(mrc::Decimali_importi);
        Aggiorna_Totali();
        return;
    }
    const QString codice = mcr::FormattaCodiceValuta(Variant(testo));
    if (codice != txtCodValuta->text()) txtCodValuta->setText(codice);
    Variant descrizione, simbolo, cambio, decimali;
    // The rate is asked for at the document date, so that date should be filled before the
    // currency. Salva_Record stores the same date as the date of the rate.
    if (m_valute->GetParametriValuta(Variant(codice), Variant(txtDataDoc->Text()), descrizione, simbolo, cambio, decimali)) {
        // Leaving the field with the code it had on entry changes nothing, so a rate corrected by
        // hand survives. For example, entering and leaving on 02 keeps the typed rate, while going
        // from 02 to 03 loads the rate of 03.
        if (codice == m_valutaEntrata) return;
        txtDesValuta->setText(vb::AsText(descrizione));
        txtSimValuta->setText(vb::AsText(simbolo));
        txtCambio->SetText(mcr::FormattaCambio(cambio));
        mfc::AbilitaControllo(txtCambio);
        decimaliImporti(mcr::ConvertiInLong(decimali));
        Aggiorna_Totali();
        // The accepted code becomes the new reference, so a second check without a new entry into
        // the field does not overwrite the rate.
        m_valutaEntrata = codice;
        return;
    }
    Beep();
    MsgBox(QStringLiteral("Codice valuta non in archivio."), vbExclamation,
           windowTitle() + QStringLiteral(" - Codice valuta"));
    // An unknown code holds the focus here and puts the amounts back to the company's decimals,
    // since no currency is there to supply them.
    Cancel = true;
    mfc::AbilitaControllo(txtCodValuta);
    mrc::EvidenziaCampo(txtCodValuta);
    decimaliImporti(mrc::Decimali_importi);
    Aggiorna_Totali();
}

// ---- Record hooks ----

bool frmCespitiMovimenti::CaricaRecord(const QString& codice) {
    // The grid's cell stays where the user was (the focus may be in it), as far as the
    // movement shown has that row.
    const int riga = vsRighe->currentRow(), colonna = vsRighe->currentColumn();
    // Keeps just the heading, so the rows of the movement shown before disappear even when the new
    // number is not found.
    vsRighe->setRows(1);
    db::Recordset T;
    const bool trovato = m_movimenti->LocalizzaRecord(T, Variant(codice), clientID(), hWnd());
    if (trovato) {
        // Reads a field with a replacement for null: an empty string unless the caller gives
        // another value, such as an empty Variant for dates or 1 for the rate.
        const auto valore = [&](const char* colonna, const Variant& def = Variant(QString())) {
            return mcr::GetValoreCampo(T.Fields(QString::fromLatin1(colonna)), def);
        };
        // An empty date becomes the mask text, because the date boxes and the tests on them use
        // that text for no date.
        const auto data = [&](const char* colonna) {
            const QString d = mcr::DataPerMaschera(valore(colonna, Variant()));
            return d.isEmpty() ? kDataVuota : d;
        };
        txtDataMovimento->SetText(data("DataMovimento"));
        txtDataCompetenza->SetText(data("DataCompetenza"));
        txtCodCausale->setText(vb::AsText(valore("CausaleCespiti")).trimmed());
        // Has to come before the counterpart is written: for a causal without one it empties the
        // code and name fields, and would wipe out what was just loaded.
        SincronizeLayoutControlsToParametriCausaleCespiti(txtCodCausale->text());
        const QString ind = vb::AsText(valore("IndClienteFornitore")).trimmed();
        cmbTipo->setCurrentIndex(ind == QLatin1String("F") ? 2 : ind == QLatin1String("C") ? 1 : 0);
        txtCliFor->setText(vb::AsText(valore("CodClienteFornitore")).trimmed());
        txtSerieDoc->setText(vb::AsText(valore("SerieDocumento")).trimmed());
        // The default is a null-like Variant, so that a missing number and a stored 0 both show as
        // an empty field and not as 0.
        const Variant numeroDoc = valore("NumeroDocumento", Variant());
        txtNumeroDoc->setText(numeroDoc.isNull() || mcr::ConvertiInLong(numeroDoc) == 0 ? QString()
                                                                                        : vb::AsText(numeroDoc));
        txtDataDoc->SetText(data("DataDocumento"));
        const QString valuta = vb::AsText(valore("CodiceValuta")).trimmed();
        txtCodValuta->setText(valuta);
        // Description and symbol are read directly instead of through validaValuta, which would
        // replace the rate stored with the movement by the one in the currency archive.
        txtDesValuta->setText(vb::AsText(m_valute->GetDescrizioneValuta(Variant(valuta))));
        txtSimValuta->setText(vb::AsText(m_valute->GetSimboloValuta(Variant(valuta))));
        txtCambio->SetText(mcr::FormattaCambio(valore("Cambio", Variant(1))));
        // A rate stored as 0 is shown as 1, the value the window also uses when there is no
        // currency.
        if (mcr::ConvertiInDouble(Variant(txtCambio->Text())) == 0) txtCambio->SetText(mcr::FormattaCambio(Variant(1)));
        const int decimali = mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant(valuta)));
        for (ValutaBox* b : {txtImponibileDoc, txtTotaleValFisc, txtTotaleValCiv}) b->SetDecimali(decimali);
        txtNumReg->setText(vb::AsText(valore("NumeroRegistrazione")).trimmed());
        txtNote->setPlainText(vb::AsText(valore("Note")));
        // As when the fields are left: descriptions, and the counterpart kind of the causal.
        bool Cancel = false;
        // The Cancel values are dropped: a code that the archive refuses does not stop the
        // movement from being shown.
        validaCausale(Cancel);
        Cancel = false;
        validaCliFor(Cancel);
    } else {
        // Without a stored header the counterpart fields still have to match the causal now in the
        // field.
        SincronizeLayoutControlsToParametriCausaleCespiti(txtCodCausale->text());
    }
    db::Recordset R;
    // The rows are looked up on their own, whether or not the header was found.
    if (m_movimenti->LocalizzaRecordRighe(R, Variant(codice))) {
        std::vector<QStringList> righe;
        for (; !R.Eof(); R.MoveNext()) {
            const auto testo = [&](const char* c) {
                return vb::AsText(mcr::GetValoreCampo(R.Fields(QString::fromLatin1(c)), Variant(QString()))).trimmed();
            };
            // Amounts go into the grid as text, a null one as 0; the column format takes care of
            // how they look.
            const auto importo = [&](const char* c) {
                return mcr::ConvertiInStringa(mcr::GetValoreCampo(R.Fields(QString::fromLatin1(c)), Variant(0)));
            };
            const QString cespite = testo("CodiceCespite");
            // The values follow the grid's column order. The asset description is looked up by
            // code for display and is not taken from the row record.
            righe.push_back({cespite, vb::AsText(m_cespiti->GetDescrizioneCespite(Variant(cespite))),
                             importo("ImportoMovimentoFisc"), importo("ImportoMovimentoFiscDed"),
                             importo("ImportoMovimentoCiv"), testo("DescrizioneSupplem")});
        }
        // The rows are collected first and handed to the grid in one call, not one at a time while
        // the recordset is read.
        vsRighe->AppendRows(righe);
    }
    // The former cell is restored just if it still exists. Coming from row 5 to a movement with
    // two rows leaves the current cell to the grid.
    if (riga >= 0 && riga < vsRighe->model()->rowCount()) vsRighe->setCurrentCell(riga, colonna);
    Aggiorna_Totali();
    return trovato;
}

bool frmCespitiMovimenti::Verifica_campi_obbligatori() {
    // Returns false after the message, so each test below can report, move the focus and leave in
    // a single statement.
    const auto rifiuta = [this](QWidget* campo, const QString& messaggio) {
        Beep();
        MsgBox(messaggio, vbExclamation, windowTitle());
        mfc::ImpostaFocus(campo);
        return false;
    };
    if (txtNumeroMovimento->text().isEmpty())
        return rifiuta(txtNumeroMovimento, QStringLiteral("Il numero movimento e' un campo obbligatorio."));
    if (txtDataMovimento->Text() == kDataVuota)
        return rifiuta(txtDataMovimento, QStringLiteral("La data movimento e' un campo obbligatorio."));
    if (txtDataCompetenza->Text() == kDataVuota)
        return rifiuta(txtDataCompetenza, QStringLiteral("La data competenza e' un campo obbligatorio."));
    if (txtCodCausale->text().isEmpty())
        return rifiuta(txtCodCausale, QStringLiteral("Il codice della causale e' un campo obbligatorio."));
    // The tests stop at the first missing field, so the user sees one message at a time. A
    // movement without rows passes.
    return true;
}

bool frmCespitiMovimenti::Salva_Record(bool& Cancel) {
    const qint32 numero = mcr::ConvertiInLong(Variant(txtNumeroMovimento->text()));
    const Variant dataDoc = DataDi(txtDataDoc);
    DatiMovimentoCespiti d;
    d.NumeroMovimento = Variant(numero);
    d.DataMovimento = DataDi(txtDataMovimento);
    d.DataCompetenza = DataDi(txtDataCompetenza);
    d.CausaleCespiti = Variant(txtCodCausale->text());
    d.IndClienteFornitore = Variant(codiceTipo());
    d.CodClienteFornitore = Variant(txtCliFor->text());
    // The document year is derived from its date and not typed: 15/03/2024 gives 2024, and no date
    // gives 0. The null test has to come first, as there is no year to take from a null.
    d.AnnoDocumento = Variant(qint32(dataDoc.isNull() ? 0 : vb::DateValue(dataDoc).date().year()));
    d.SerieDocumento = Variant(txtSerieDoc->text());
    d.NumeroDocumento = Variant(txtNumeroDoc->text());
    d.DataDocumento = dataDoc;
    d.CodiceValuta = Variant(txtCodValuta->text());
    d.Cambio = Variant(txtCambio->Text());
    // The rate belongs to the document date, for which validaValuta looked it up.
    d.DataCambio = dataDoc;
    d.numeroRegistrazione = Variant(txtNumReg->text());
    d.Note = Variant(txtNote->toPlainText());
    // Read once, before anything is written, so that the check below and the header save agree on
    // whether the movement is new.
    const bool nuovo = RecordNuovo();
    // The ownership question before anything is written; then header, row
    // deletion and rows all or nothing.
    std::vector<RigaRegistrata> verificate;
    // A new movement has no stored header whose ownership could be checked, so the list stays
    // empty. For an existing one the header row stands for the whole movement.
    if (!nuovo)
        verificate.push_back({QStringLiteral("CespitiMovimentiTestate"), QStringLiteral("[NumeroMovimento] = ?"),
                              {Variant(numero)}});
    return SalvaRigheVerificate(
        verificate,
        [&](bool& annulla) {
            if (!m_movimenti->SalvaRecord(d, clientID(), hWnd(), annulla, true, nuovo)) return false;
            // The stored rows are deleted and written again from the grid, so rows removed there
            // vanish. The row number is the grid position: after the second of three rows is
            // removed, the other two are stored as 1 and 2.
            m_movimenti->CancellaRecordRighe(Variant(numero));
            for (int r = 1; r < vsRighe->Rows(); ++r) {
                DatiRigaMovimentoCespiti riga;
                riga.NumeroMovimento = Variant(numero);
                riga.numeroRiga = Variant(qint32(r));
                // Column 1, the asset's description, is not stored: CaricaRecord looks it up again
                // from the code.
                riga.codiceCespite = Variant(vsRighe->TextMatrix(r, 0).trimmed());
                riga.ImportoMovimentoFisc = Variant(mcr::ConvertiInDouble(Variant(vsRighe->TextMatrix(r, 2))));
                riga.ImportoMovimentoFiscDed = Variant(mcr::ConvertiInDouble(Variant(vsRighe->TextMatrix(r, 3))));
                riga.ImportoMovimentoCiv = Variant(mcr::ConvertiInDouble(Variant(vsRighe->TextMatrix(r, 4))));
                riga.DescrizioneSupplem = Variant(vsRighe->TextMatrix(r, 5).trimmed());
                // A row that fails ends the work with false at once, and the rows after it are not
                // tried.
                if (!m_movimenti->SalvaRecordRighe(riga, clientID(), hWnd(), annulla, true, true)) return false;
            }
            return true;
        },
        Cancel);
}

void frmCespitiMovimenti::Azzera_Campi() {
    txtNumeroMovimento->clear();
    // Dates are emptied with the mask text, because the tests for a missing date compare with it
    // and not with an empty string.
    for (TextBoxDate* d : {txtDataMovimento, txtDataCompetenza, txtDataDoc}) d->SetText(kDataVuota);
    for (QLineEdit* e : {txtCodCausale, txtDesCausale, txtNumReg, txtNumeroDoc, txtSerieDoc, txtCliFor,
                         txtRagioneSociale, txtCodValuta, txtDesValuta, txtSimValuta})
        e->clear();
    txtNote->clear();
    cmbTipo->setCurrentIndex(0);
    mfc::DisabilitaControllo(txtCliFor, false);
    txtCambio->SetText(mcr::FormattaCambio(Variant(1)));
    // The decimals of the last currency are dropped before the totals are computed, so that the
    // zeros show in the company's format.
    decimaliImporti(mrc::Decimali_importi);
    vsRighe->setRows(1);
    Aggiorna_Totali();
}

void frmCespitiMovimenti::CancellaRecord(const QString& codice) {
    bool Cancel = false;
    // Header and rows are deleted in the same transaction, so a failure between the two calls does
    // not leave rows without a header.
    SalvaInTransazione(
        [&](bool&) {
            m_movimenti->CancellaRecord(Variant(codice));
            m_movimenti->CancellaRecordRighe(Variant(codice));
            return true;
        },
        Cancel);
}

bool frmCespitiMovimenti::RecordVicino(QString& codice, bool successivo) {
    // In key entry the proposal is no movement: the search starts from the ends.
    if (txtNumeroMovimento->isEnabled()) codice.clear();
    return RecordVicinoDi(*m_movimenti, codice, successivo);
}

bool frmCespitiMovimenti::EsisteCodice(const QString& codice) { return m_movimenti->ExistMovimento(Variant(codice)); }

// A reload makes sense just for a number already in the archive; a new movement has no stored
// values to go back to.
bool frmCespitiMovimenti::RipristinaRicarica() {
    return m_movimenti->ExistMovimento(Variant(txtNumeroMovimento->text()));
}

Variant frmCespitiMovimenti::ListaF4(const QString& testo) {
    return Variant(ListeF4().F4_CespitiMovimenti(testo));
}

// The movement number is enabled in key entry and disabled in data entry, so its state serves as
// the test of the mode. RecordVicino uses it the same way.
bool frmCespitiMovimenti::DeviaFocusChiave() {
    // An opener loaded a movement before showing the window: it stays in data entry.
    return !txtNumeroMovimento->isEnabled();
}

void frmCespitiMovimenti::ModoChiaveImpostato() {
    // Proposes the highest stored number plus one: after 41 the field shows 42. A number already
    // in the field is kept. This reserves nothing, so another user can be shown the same number.
    if (txtNumeroMovimento->text().isEmpty())
        txtNumeroMovimento->setText(QString::number(m_movimenti->GetMaxDiNumeroMovimento() + 1));
    // The flag counts only in data entry.
    DatiModificati = false;
}

// Proposes today as the movement date when there is none. The flag goes down after that, so the
// proposed date alone does not count as a change by the user.
void frmCespitiMovimenti::DescrizioneAttivata() {
    if (txtDataMovimento->Text() == kDataVuota)
        txtDataMovimento->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    DatiModificati = false;
}

// Data entry begins when the focus reaches the movement date, the first field after the number.
void frmCespitiMovimenti::txtDataMovimento_GotFocus() { EntraDescrizione(); }

void frmCespitiMovimenti::CodiceGiaUtilizzato() {
    // The highest number is read again from the archive, since other movements may have been saved
    // after the first proposal.
    txtNumeroMovimento->setText(QString::number(m_movimenti->GetMaxDiNumeroMovimento() + 1));
}

void frmCespitiMovimenti::RecordSalvato() {}

// Saves and then closes the window. A missing field or a save that does not succeed returns early,
// so the window stays open with what was typed.
void frmCespitiMovimenti::SalvaRitorna() {
    if (!Verifica_campi_obbligatori()) return;
    {
        Clessidra c;
        if (!salva()) return;
    }
    // Cleared before the window is unloaded, so that it closes with no change marked as pending.
    DatiModificati = false;
    mfc::ScaricaForm(this);
}

void frmCespitiMovimenti::StrumentoFinestra(const QString& nome) {
    if (nome == QLatin1String("mnuSalvaRitorna")) {
        // Choosing a tool need not take the focus out of a field, so the field in use is checked
        // first. If it is refused, nothing is saved. Closing skips this check.
        if (eventi()->ValidateActiveControl()) SalvaRitorna();
    } else if (nome == QLatin1String("mnuChiudi")) {
        mfc::ScaricaForm(this);
    }
}

} // namespace ravo::client
