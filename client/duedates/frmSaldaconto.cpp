// The open-item settlement window; see frmSaldaconto.h.
#include "client/duedates/frmSaldaconto.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Recordset.h"
#include "client/duedates/DisposizioneScadenze.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "journal/clsPianoConti.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;
namespace sc = disposizioneScadenze;

namespace {

// Lists the open due dates of a customer or supplier and lets the user mark what each one is being
// paid. The filters feed CaricaPartiteAperte, which refills the grid; a double click or the settle
// button then writes an amount in the paid column and has the counter-entry amount updated. A row
// counts as chosen when that column is not zero, so the grid itself holds the selection and
// reloading it clears the marks. Codes are checked on leaving a field, and each F4 list ends by
// running the same check on the chosen code. The field handlers need m_eventi, so it is installed
// before they are attached.
constexpr int kLarghezza = 9350;   // the window's 9600 twips less 250, as the due-date window

QString Data(const Variant& v) {
    // A value that is not a date, null included, gives an empty cell. The time of day is dropped
    // and the pattern is fixed: 5 March 2024 becomes 05/03/2024.
    return vb::IsDate(v) ? vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Holds the shared search flag for the length of a scope, so it is cleared on every way out. The
// exit checks return at once while it is set; otherwise the focus moving to the list would check a
// half-typed code. The destructor writes false and does not restore an earlier value, so two of
// these must not be nested.
struct RicercaInCorso {
    RicercaInCorso() { mfc::RicercaF4InCorso = true; }
    ~RicercaInCorso() { mfc::RicercaF4InCorso = false; }
};

struct ColonnaGriglia {
    const char* titolo;
    int larghezza;
    int allineamento;
};
// One entry for each grid column, in column order. The colDaPagare and colPagato indexes and the
// cells built in CaricaPartiteAperte rely on the same order, and Init_Griglie reads kColonne
// entries, so a new column has to be added in all these places.
const ColonnaGriglia kGriglia[] = {
    {"I", 200, FlexGrid::flexAlignLeftCenter},
    {"Codice", 600, FlexGrid::flexAlignCenterCenter},
    {"Ragione sociale", 1100, FlexGrid::flexAlignLeftCenter},
    {"N.doc.", 550, FlexGrid::flexAlignRightCenter},
    {"S", 550, FlexGrid::flexAlignLeftCenter},
    {"Data doc.", 800, FlexGrid::flexAlignCenterCenter},
    {"Rata", 400, FlexGrid::flexAlignCenterCenter},
    {"Tipo pagamento", 1100, FlexGrid::flexAlignLeftCenter},
    {"Data scad.", 800, FlexGrid::flexAlignCenterCenter},
    {"Imp. da pag.", 1200, FlexGrid::flexAlignRightCenter},
    {"Imp. pagato", 1200, FlexGrid::flexAlignRightCenter},
    {"Flag sosp.", 800, FlexGrid::flexAlignCenterCenter},
    {"Descrizione", 1500, FlexGrid::flexAlignLeftCenter},
    {"Progressivo", 1500, FlexGrid::flexAlignLeftCenter},
    {"Val.", 800, FlexGrid::flexAlignCenterCenter},
    {"Cambio", 800, FlexGrid::flexAlignCenterCenter},
};

// The button has an icon and no caption, so the tooltip is its only text. It belongs to the parent
// widget, and the caller places it.
QPushButton* Pulsante(const char* nome, QStyle::StandardPixmap figura, const QString& suggerimento, QWidget* padre) {
    auto* b = new QPushButton(padre);
    b->setObjectName(QString::fromLatin1(nome));
    b->setIcon(padre->style()->standardIcon(figura));
    b->setToolTip(suggerimento);
    return b;
}

} // namespace

frmSaldaconto::frmSaldaconto(QWidget* parent)
    : QWidget(parent), objSaldaconto(std::make_unique<clsSaldaconto>()),
      objClientiFornitori(std::make_unique<clsClientiFornitori>()), objBanche(std::make_unique<clsBanche>()),
      objScadenze(std::make_unique<clsScadenze>()), objPianoConti(std::make_unique<clsPianoConti>()),
      objParametriAzienda(std::make_unique<clsParametriAzienda>()) {
    setObjectName(QStringLiteral("frmSaldaconto"));
    setWindowTitle(QStringLiteral("Saldaconto"));
    // The connection is read once and shared by the six service objects. It is set before any
    // control exists, so no check or lookup can run without it.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objSaldaconto->cn = objClientiFornitori->cn = objBanche->cn = objScadenze->cn = objPianoConti->cn =
        objParametriAzienda->cn = cn;

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuElabora"), QStringLiteral("&Genera prima nota"), QStringLiteral("Elabora"))
        ->setDescription(QStringLiteral("Salva i dati"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Esci"))
        ->setDescription(QStringLiteral("Chiude il form"));
    // The controls must exist before the calls that follow, which work on the whole window and its
    // fields.
    creaControlli();
    acbControlli->attach(static_cast<QWidget*>(this));
    m_eventi = FormEvents::install(this);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuElabora")) {
            // A toolbar click need not take the focus from the field being typed in, so that
            // field's check is forced first. When it refuses, nothing is generated.
            if (m_eventi->ValidateActiveControl()) Elabora();
        } else if (t->Name() == QLatin1String("mnuEsci")) {
            // No check is needed here: closeEvent runs it, and so covers the window's own close
            // button as well.
            close();
        } else if (QWidget* attivo = m_eventi->activeControl()) {
            mfc::EvidenziaControllo(attivo);
        }
    });
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    // Its caption underlines the G: Alt+G generates the entry as Ctrl+R does.
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuElabora"), QStringLiteral("&Genera prima nota"),
                             {QKeySequence(QStringLiteral("Ctrl+R")), QKeySequence(QStringLiteral("Alt+G"))});
    mfc::InizializzaControlliForm(this, 315, Variant(qint32(mrc::Decimali_importi)));
    // After the general set-up, so that the disabled fields and the hidden label are the state the
    // window opens with.
    Init_Controlli();
    // Handlers come last: filling the controls with their starting values triggers none of them.
    collegaEventi();
    MsgBar(QString());
}

// Defined here because the service classes are complete in this file; a unique_ptr cannot delete a
// type that is only declared.
frmSaldaconto::~frmSaldaconto() = default;

void frmSaldaconto::creaControlli() {
    const Cornice cornice = CreaCornice(this, 1, true);
    stbStato = cornice.stbStato;
    QWidget* s = cornice.superficie;

    // The filters.
    Frame1 = dsp::Riquadro(QStringLiteral("Frame1"), QStringLiteral("Selezione"), s, 0, 0, kLarghezza, 1540);
    int y = 260;
    cmbTipo = dsp::Lista(QStringLiteral("cmbTipo"), Frame1, 120, y, 1300);
    txtCliFor = sc::Testo("txtCliFor", Frame1, 1480, y, 900, 6);
    txtRagioneSociale = sc::Testo("txtRagioneSociale", Frame1, 2440, y, 2560, 40);
    sc::Etichetta("lblDataScadenza(0)", QStringLiteral("Da data scadenza"), Frame1, 5150, y);
    txtDataScadenza[0] = sc::Data("txtDataScadenza(0)", Frame1, 6500, y);
    y += 400;
    lblBancadappoggio = sc::Etichetta("lblBancadappoggio", QStringLiteral("Banca di app."), Frame1, 120, y);
    txtCodiceBanca = sc::Testo("txtCodiceBanca", Frame1, 1480, y, 800, 5);
    txtDescrizioneBanca = sc::Testo("txtDescrizioneBanca", Frame1, 2340, y, 1500, 0);
    txtCodiceAgenzia = sc::Testo("txtCodiceAgenzia", Frame1, 3900, y, 800, 5);
    txtDescrizioneAgenzia = sc::Testo("txtDescrizioneAgenzia", Frame1, 4760, y, 1600, 0);
    // Placed on the third row, y + 400 = 1060, although the code is still at the second, 660.
    // There the agency description runs from 4760 to 6360 and covers the place at 5150.
    sc::Etichetta("lblDataScadenza(1)", QStringLiteral("A data scadenza"), Frame1, 5150, y + 400);
    txtDataScadenza[1] = sc::Data("txtDataScadenza(1)", Frame1, 6500, y + 400);
    y += 400;
    lblDataDoc = sc::Etichetta("lblDataDoc", QStringLiteral("Data doc."), Frame1, 120, y);
    txtDataDoc = sc::Data("txtDataDoc", Frame1, 1480, y);
    lblNumeroDoc = sc::Etichetta("lblNumeroDoc", QStringLiteral("N. Doc."), Frame1, 3060, y);
    txtNumeroDoc = sc::Testo("txtNumeroDoc", Frame1, 3720, y, 620, 6);
    txtNumeroDoc->setAlignment(Qt::AlignRight);
    sc::Etichetta("lblSerieDoc", QStringLiteral("/"), Frame1, 4380, y);
    txtSerieDoc = sc::Testo("txtSerieDoc", Frame1, 4500, y, 580, 6);
    cmdFiltriAvanzati = Pulsante("cmdFiltriAvanzati", QStyle::SP_FileDialogDetailedView, QStringLiteral("Filtri avanzati"), Frame1);
    dsp::Posiziona(cmdFiltriAvanzati, 8150, y - 20, 420, 360);
    cmdCarica = Pulsante("cmdCarica", QStyle::SP_BrowserReload, QStringLiteral("Carica le partite aperte"), Frame1);
    dsp::Posiziona(cmdCarica, 8630, y - 20, 420, 360);

    vsScadenze = new FlexGrid(s);
    vsScadenze->setObjectName(QStringLiteral("vsScadenze"));
    // A floor for the height: the grid takes the window's spare space, and this keeps some rows in
    // view when the window is small.
    vsScadenze->setMinimumHeight(mrc::TwipInPixel(2600));

    // A strip of fixed height between the list and the counter-entry, holding what is applied to
    // the selected row: the button, the amount and a description.
    auto* scelta = new QWidget(s);
    scelta->setObjectName(QStringLiteral("picScelta"));
    scelta->setFixedHeight(mrc::TwipInPixel(460));
    cmdPagaScadenza = Pulsante("cmdPagaScadenza", QStyle::SP_DialogApplyButton,
                               QStringLiteral("Salda la scadenza selezionata"), scelta);
    dsp::Posiziona(cmdPagaScadenza, 120, 40, 420, 360);
    sc::Etichetta("lblImportoPagato", QStringLiteral("Importo da saldare"), scelta, 660, 60);
    txtImportoPagato = new ValutaBox(scelta);
    txtImportoPagato->setObjectName(QStringLiteral("txtImportoPagato"));
    dsp::Posiziona(txtImportoPagato, 2200, 60, 1500);
    sc::Etichetta("lblDescrizione(0)", QStringLiteral("Descrizione"), scelta, 3900, 60);
    txtDescrizione[0] = sc::Testo("txtDescrizione(0)", scelta, 5000, 60, 2600, 20);

    // The counter-entry.
    Frame3 = dsp::Riquadro(QStringLiteral("Frame3"), QStringLiteral("Contropartita registrazione"), s, 0, 0, kLarghezza, 1140);
    y = 260;
    lblSottoconto = sc::Etichetta("lblSottoconto", QStringLiteral("Sottoconto"), Frame3, 120, y);
    txtSottoconto = sc::Testo("txtSottoconto", Frame3, 1160, y, 900, 7);
    txtDesSottoconto = sc::Testo("txtDesSottoconto", Frame3, 2120, y, 2400, 0);
    lblCliForCon = sc::Etichetta("lblCliForCon", QStringLiteral("Cli/For"), Frame3, 4650, y);
    txtCliForCon = sc::Testo("txtCliForCon", Frame3, 5500, y, 800, 6);
    // Fills the row up to a margin of 120: 9350 - 6480 = 2870 wide from 6360, ending at 9230.
    txtRagSociale = sc::Testo("txtRagSociale", Frame3, 6360, y, kLarghezza - 6480, 30);
    y += 400;
    sc::Etichetta("lblCausale", QStringLiteral("Causale"), Frame3, 120, y);
    txtCausale = sc::Testo("txtCausale", Frame3, 1160, y, 700, 6);
    txtDareAvere = sc::Testo("txtDareAvere", Frame3, 1920, y, 800, 30);
    sc::Etichetta("lblImporto", QStringLiteral("Importo"), Frame3, 2900, y);
    txtImporto = new ValutaBox(Frame3);
    txtImporto->setObjectName(QStringLiteral("txtImporto"));
    dsp::Posiziona(txtImporto, 3700, y, 1500);
    sc::Etichetta("lblDescrizione(1)", QStringLiteral("Descrizione"), Frame3, 5350, y);
    txtDescrizione[1] = sc::Testo("txtDescrizione(1)", Frame3, 6360, y, 2600, 20);

    auto* v = new QVBoxLayout(s);
    v->setContentsMargins(mrc::TwipInPixel(60), mrc::TwipInPixel(60), mrc::TwipInPixel(60), mrc::TwipInPixel(60));
    v->setSpacing(mrc::TwipInPixel(60));
    // The fields inside do not move when a frame is resized, so a narrower or lower frame would
    // cut them off. The width may grow; the height is fixed.
    for (GroupBox* f : {Frame1, Frame3}) f->setMinimumWidth(mrc::TwipInPixel(kLarghezza));
    Frame1->setFixedHeight(mrc::TwipInPixel(1540));
    Frame3->setFixedHeight(mrc::TwipInPixel(1140));
    v->addWidget(Frame1);
    // The only item with a stretch factor, so extra height goes to the list.
    v->addWidget(vsScadenze, 1);
    v->addWidget(scelta);
    v->addWidget(Frame3);

    // Shown only. The names and descriptions among them are written by the checks on their codes,
    // and typing over one would separate it from its code.
    for (QWidget* c : std::initializer_list<QWidget*>{txtRagioneSociale, txtDescrizioneBanca, txtDescrizioneAgenzia,
                                                      txtDesSottoconto, txtRagSociale, txtCausale, txtDareAvere,
                                                      txtImporto})
        mfc::DisabilitaControllo(c);
}

void frmSaldaconto::Init_Controlli() {
    // Emptied first, so that a second call would not list the two kinds twice.
    cmbTipo->clear();
    cmbTipo->addItems({QStringLiteral("Cliente"), QStringLiteral("Fornitore")});
    cmbTipo->setCurrentIndex(0);
    // The advanced filters wait for their button; the counter-entry party for its account.
    for (QWidget* c : std::initializer_list<QWidget*>{lblBancadappoggio, txtCodiceBanca, txtCodiceAgenzia, lblDataDoc,
                                                      txtDataDoc, lblNumeroDoc, txtNumeroDoc, txtSerieDoc, cmdCarica,
                                                      txtCliForCon})
        mfc::DisabilitaControllo(c);
    // The label stays hidden until sottocontoCambiato finds that the account wants a party.
    lblCliForCon->setVisible(false);
    Init_Griglie();
}

void frmSaldaconto::Init_Griglie() {
    QFont f(QStringLiteral("Liberation Sans Narrow"), 8);
    f.setBold(false);
    vsScadenze->setFont(f);
    vsScadenze->setSelectionModeSetting(FlexGrid::flexSelectionListBox);
    vsScadenze->setCols(kColonne);
    vsScadenze->setFixedRows(1);
    // Only the heading row: the list starts empty, and data rows run from 1.
    vsScadenze->setRows(1);
    for (int c = 0; c < kColonne; ++c) {
        vsScadenze->setTextMatrix(0, c, QString::fromLatin1(kGriglia[c].titolo));
        vsScadenze->setColWidth(c, kGriglia[c].larghezza);
        vsScadenze->setColAlignment(c, kGriglia[c].allineamento);
    }
    // The two amount columns share one format, so an amount copied from one to the other by
    // alterna looks the same in both.
    vsScadenze->setColFormat(colDaPagare, QStringLiteral("###,###,##0.00"));
    vsScadenze->setColFormat(colPagato, QStringLiteral("###,###,##0.00"));
}

void frmSaldaconto::MsgBar(const QString& testo, bool pausa) {
    // The hints arrive when a field gets the focus, so this is also where that field is scrolled
    // into view.
    mfc::ScorriAControlloAttivo();
    stbStato->MsgBar(testo, pausa ? -1 : 0);
}

// ---- Fields ----

void frmSaldaconto::collegaEventi() {
    FormEvents* ev = m_eventi;
    // The inner functions run long after this method has returned, so they hold the control and
    // the hint by value; a reference to a local would dangle.
    auto campo = [this, ev](QWidget* c, const QString& hint) {
        ev->onGotFocus(c, [this, c, hint] {
            mrc::EvidenziaCampo(c);
            MsgBar(hint);
        });
        ev->onLostFocus(c, [c] { mrc::RipristinaCampo(c); });
    };
    auto f4 = [ev](QWidget* c, std::function<void()> azione) {
        ev->onKeyDown(c, [azione](int& KeyCode, int Shift) {
            // Only F4 by itself opens the list: with Alt, Ctrl or Shift the key passes on, so
            // Alt+F4 keeps its usual meaning.
            if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
            // A zeroed key code marks the key as used, so it is not handled a second time.
            KeyCode = 0;
            azione();
        });
    };
    // For the bank, agency and document numbers. The party and account fields are left out on
    // purpose of this filter: letters there start a search by description.
    auto soloCifre = [ev](QWidget* c) { ev->onKeyPress(c, [c](int& k) { mfc::KeyPressSoloCifre(c, k); }); };
    auto collegamento = [ev](QLabel* l, std::function<void()> azione) {
        dsp::Collegamento(l);
        l->setCursor(Qt::PointingHandCursor);
        ev->onClick(l, [l, azione] {
            // A disabled label ignores the click. The bank label relies on this until the advanced
            // filters are opened.
            if (l->isEnabled()) azione();
        });
    };

    campo(txtCliFor, QStringLiteral(" Introdurre codice o descrizione cliente fornitore (F4 = Lista) (F3 = Esegue programma)"));
    f4(txtCliFor, [this] { f4CliFor(); });
    ev->onValidate(txtCliFor, [this](bool& Cancel) { validaCliFor(Cancel); });

    campo(txtCodiceBanca, QStringLiteral(" Codice Banca - F4 per lista codici."));
    campo(txtCodiceAgenzia, QStringLiteral(" Codice agenzia"));
    // Both fields open the same list, since an agency is chosen together with its bank.
    for (QLineEdit* c : {txtCodiceBanca, txtCodiceAgenzia}) {
        soloCifre(c);
        f4(c, [this] { f4Banca(); });
    }
    ev->onValidate(txtCodiceBanca, [this](bool& Cancel) { validaBanca(Cancel); });
    ev->onValidate(txtCodiceAgenzia, [this](bool& Cancel) { validaAgenzia(Cancel); });
    collegamento(lblBancadappoggio, [this] { f4Banca(); });

    campo(txtDataScadenza[0], QStringLiteral(" Data iniziale scadenze."));
    campo(txtDataScadenza[1], QStringLiteral(" Data finale scadenze."));
    campo(txtDataDoc, QStringLiteral(" Data del documento."));
    // Each handler captures its own box. An invalid date is refused on leaving the field, before
    // it can reach the query.
    for (TextBoxDate* d : {txtDataScadenza[0], txtDataScadenza[1], txtDataDoc})
        ev->onValidate(d, [d](bool& Cancel) { mfc::ValidateData(d, Cancel); });
    campo(txtNumeroDoc, QStringLiteral(" Numero del documento."));
    soloCifre(txtNumeroDoc);
    campo(txtSerieDoc, QStringLiteral(" Serie del documento."));
    // The series is put in capitals on leaving the field, so the filter is passed in that form.
    // This check refuses nothing.
    ev->onValidate(txtSerieDoc, [this](bool&) {
        if (!txtSerieDoc->text().isEmpty()) txtSerieDoc->setText(txtSerieDoc->text().toUpper());
    });
    for (QLineEdit* d : txtDescrizione) campo(d, QStringLiteral(" Introdurre descrizione contabile supplementare di riga"));

    campo(txtSottoconto, QStringLiteral(" Introdurre codice o descrizione conto da utilizzare come controparte nella "
                                        "registrazione (F4 = Lista)"));
    f4(txtSottoconto, [this] { f4Sottoconto(); });
    ev->onValidate(txtSottoconto, [this](bool& Cancel) { validaSottoconto(Cancel); });
    collegamento(lblSottoconto, [this] { f4Sottoconto(); });
    // Runs on every change of the text, including one made by code. An account picked from the F4
    // list therefore prepares the party field before validaSottoconto is called.
    connect(txtSottoconto, &QLineEdit::textChanged, this, [this] { sottocontoCambiato(); });

    campo(txtCliForCon, QStringLiteral("Indicare codice cliente/fornitore - F4 per lista"));
    f4(txtCliForCon, [this] { f4CliForCon(); });
    ev->onValidate(txtCliForCon, [this](bool& Cancel) { validaCliForCon(Cancel); });
    collegamento(lblCliForCon, [this] { f4CliForCon(); });

    ev->onFormKeyPress([this](int& k) { mfc::KeyPressFormElabora(this, k); });
    connect(cmdFiltriAvanzati, &QPushButton::clicked, this, [this] { cmdFiltriAvanzati_Click(); });
    // Reloads with the filters as they stand, where leaving the party field loads only when it
    // holds a code.
    connect(cmdCarica, &QPushButton::clicked, this, [this] { CaricaPartiteAperte(); });
    connect(cmdPagaScadenza, &QPushButton::clicked, this, [this] { cmdPagaScadenza_Click(); });
    // A double click settles or frees the whole row; the button below the grid also takes a part
    // payment.
    connect(vsScadenze, &FlexGrid::GridDblClick, this, [this] { ScegliRigaCorrente(); });
}

void frmSaldaconto::validaCliFor(bool& Cancel) {
    Cancel = false;
    // A list is open and has taken the focus: the text may be half typed, and f4CliFor checks the
    // chosen code itself.
    if (mfc::RicercaF4InCorso) return;
    // Text that is not all digits is taken as a name to search. f4CliFor writes the choice and
    // calls this method again, so the rest of this pass is skipped.
    if (mfc::ContieneNonCifre(txtCliFor->text())) {
        f4CliFor();
        return;
    }
    // Brought to the standard form first, so that the name lookup and the list's filter use the
    // same code.
    txtCliFor->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text())));
    ControlloCampo c(txtCliFor);
    // The kind is the first letter of the list's text, "C" for Cliente and "F" for Fornitore. The
    // lookup sets Cancel, which decides whether the focus may leave the field.
    txtRagioneSociale->setText(vb::AsText(objClientiFornitori->GetRagioneSocialeCliFor(
        Variant(cmbTipo->currentText().left(1)), Variant(txtCliFor->text()), Variant(), &Cancel, &c)));
    // An unknown code lists nothing, but it lists.
    if (!txtCliFor->text().isEmpty()) CaricaPartiteAperte();
}

void frmSaldaconto::validaBanca(bool& Cancel) { campiBanca().UscitaBanca(Cancel); }

void frmSaldaconto::validaAgenzia(bool& Cancel) { campiBanca().UscitaAgenzia(Cancel); }

// Bundles the four bank fields with the lookup service, so that both checks and the F4 list share
// one set of rules. It is built anew at each call and owns nothing: the pointers belong to the
// window.
CampiBanca frmSaldaconto::campiBanca() const {
    return {txtCodiceBanca, txtDescrizioneBanca, txtCodiceAgenzia, txtDescrizioneAgenzia, objBanche.get()};
}

void frmSaldaconto::validaSottoconto(bool& Cancel) {
    Cancel = false;
    if (mfc::RicercaF4InCorso) return;
    // A description instead of a code opens the chart of accounts, and f4Sottoconto then repeats
    // this check on the account chosen.
    if (mfc::ContieneNonCifre(txtSottoconto->text())) {
        f4Sottoconto();
        return;
    }
    ControlloCampo c(txtSottoconto);
    txtDesSottoconto->setText(objPianoConti->GetDescrizioneSottoconto(Variant(txtSottoconto->text()), &Cancel, &c));
}

void frmSaldaconto::validaCliForCon(bool& Cancel) {
    Cancel = false;
    if (mfc::RicercaF4InCorso) return;
    if (mfc::ContieneNonCifre(txtCliForCon->text())) {
        f4CliForCon();
        return;
    }
    txtCliForCon->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliForCon->text())));
    ControlloCampo c(txtCliForCon);
    // The kind is read from the label, which sottocontoCambiato sets to "Cliente" or "Fornitore";
    // its first letter is data as well as caption. The account is passed too, so the party is
    // looked up against it.
    txtRagSociale->setText(vb::AsText(objClientiFornitori->GetRagioneSocialeCliFor(
        Variant(lblCliForCon->text().left(1)), Variant(txtCliForCon->text()), Variant(txtSottoconto->text()), &Cancel, &c)));
}

void frmSaldaconto::f4CliFor() {
    mrc::RipristinaCampo(txtCliFor);
    Variant scelta;
    {
        // The flag covers the list only. It has to be cleared before validaCliFor below, which
        // would otherwise return at once, leaving the name and the grid as they were.
        RicercaInCorso inCorso;
        scelta = FormAnagrafica::ListeF4().F4_ClientiFornitori(Variant(cmbTipo->currentText().left(1)),
                                                               Variant(txtCliFor->text()), Variant(QString()),
                                                               Variant(qint16(1)));
    }
    txtCliFor->setText(vb::AsText(scelta));
    // The check's refusal is not used here: the focus goes back to the field in any case, and is
    // checked again on leaving it.
    bool Cancel = false;
    validaCliFor(Cancel);
    mrc::EvidenziaCampo(txtCliFor);
    mfc::ImpostaFocus(txtCliFor);
}

void frmSaldaconto::f4Banca() { campiBanca().F4(); }

void frmSaldaconto::f4Sottoconto() {
    mrc::RipristinaCampo(txtSottoconto);
    Variant codice(txtSottoconto->text());
    const Variant scelta = FormAnagrafica::ListeF4().F4_PianoDeiConti(codice, Variant(qint16(1)));
    // RimuoviPunti comes before the check because the field holds digits only: a dotted code would
    // be taken for a description and open the list again.
    txtSottoconto->setText(mcr::RimuoviPunti(vb::AsText(scelta)));
    bool Cancel = false;
    validaSottoconto(Cancel);
    mrc::EvidenziaCampo(txtSottoconto);
    mfc::ImpostaFocus(txtSottoconto);
}

void frmSaldaconto::f4CliForCon() {
    mrc::RipristinaCampo(txtCliForCon);
    // The same list as for the main party, with the kind taken from the label and the account
    // passed as a further condition.
    const Variant scelta = FormAnagrafica::ListeF4().F4_ClientiFornitori(
        Variant(lblCliForCon->text().left(1)), Variant(txtCliForCon->text()), Variant(txtSottoconto->text()),
        Variant(qint16(1)));
    txtCliForCon->setText(vb::AsText(scelta));
    bool Cancel = false;
    validaCliForCon(Cancel);
    mrc::EvidenziaCampo(txtCliForCon);
    mfc::ImpostaFocus(txtCliForCon);
}

// Asks whether the typed account stands for customers or suppliers. "C" or "F" shows the label and
// opens the party field; any other answer, as while the code is still incomplete, hides and locks
// them.
void frmSaldaconto::sottocontoCambiato() {
    const QString ind = vb::AsText(objParametriAzienda->GetIndClienteFornitore(Variant(txtSottoconto->text())));
    if (ind == QLatin1String("C") || ind == QLatin1String("F")) {
        lblCliForCon->setText(ind == QLatin1String("C") ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"));
        // The label has a fixed position and no layout, so it must be resized when its text
        // changes from "Cliente" to "Fornitore".
        lblCliForCon->adjustSize();
        lblCliForCon->setVisible(true);
        mfc::AbilitaControllo(lblCliForCon);
        mfc::AbilitaControllo(txtCliForCon);
    } else {
        lblCliForCon->setVisible(false);
        // The text is emptied as well as hidden, because the party check and its list read the
        // kind from it.
        lblCliForCon->clear();
        mfc::DisabilitaControllo(txtCliForCon, true);
        // The name goes with the party: it must not stay on view beside an account that has none.
        txtRagSociale->clear();
    }
}

void frmSaldaconto::cmdFiltriAvanzati_Click() {
    // Only opens the fields: it loads nothing, and a second click changes nothing. The reload
    // button is among them, so until then the list is loaded from the party field.
    for (QWidget* c : std::initializer_list<QWidget*>{lblBancadappoggio, txtCodiceBanca, txtCodiceAgenzia, lblDataDoc,
                                                      txtDataDoc, lblNumeroDoc, txtSerieDoc, txtNumeroDoc, cmdCarica})
        mfc::AbilitaControllo(c);
}

// ---- The list ----

void frmSaldaconto::CaricaPartiteAperte() {
    // Cut back to the heading before the query, so that a failed search leaves an empty list and
    // not the rows of the previous one.
    vsScadenze->setRows(1);
    Clessidra clessidra;
    auto filtro = [](const QString& t) { return Variant(t.trimmed()); };
    // An untouched box holds its mask, which is not empty text. Anything that is not a date is
    // passed as an empty filter, so the mask never reaches the query.
    auto data = [](const TextBoxDate* d) { return vb::IsDate(Variant(d->Text())) ? Variant(d->Text()) : Variant(QString()); };
    db::Recordset T;
    Variant tipo(cmbTipo->currentText().left(1));
    // On False the method ends here, with the list already emptied above.
    if (!objSaldaconto->LocalizzaScadenzeSaldaconto(T, tipo, filtro(txtCliFor->text()), filtro(txtCodiceBanca->text()),
                                                    filtro(txtCodiceAgenzia->text()), data(txtDataScadenza[0]),
                                                    data(txtDataScadenza[1]), filtro(txtNumeroDoc->text()),
                                                    filtro(txtSerieDoc->text()), data(txtDataDoc)))
        return;
    // The fields once; each row reads the current values.
    db::Field& fTipo = T.Fields(QStringLiteral("Tipo"));
    db::Field& fCodice = T.Fields(QStringLiteral("Codice Cliente"));
    db::Field& fNome = T.Fields(QStringLiteral("Ragione Sociale"));
    db::Field& fNumero = T.Fields(QStringLiteral("Numero Documento"));
    db::Field& fSerie = T.Fields(QStringLiteral("Serie"));
    db::Field& fDataDoc = T.Fields(QStringLiteral("Data Documento"));
    db::Field& fEffetto = T.Fields(QStringLiteral("Tipo di Effetto"));
    db::Field& fScadenza = T.Fields(QStringLiteral("Data Scadenza"));
    db::Field& fImporto = T.Fields(QStringLiteral("Importo Scadenza"));
    db::Field& fPagato = T.Fields(QStringLiteral("Importo Pagato"));
    db::Field& fSospeso = T.Fields(QStringLiteral("Sospeso"));
    db::Field& fDescrizione = T.Fields(QStringLiteral("Descrizione"));
    db::Field& fProgressivo = T.Fields(QStringLiteral("Numero Progressivo"));
    db::Field& fValuta = T.Fields(QStringLiteral("Codice Valuta"));
    db::Field& fCambio = T.Fields(QStringLiteral("Cambio"));
    // Formatted once and reused for every row of the paid column.
    const QString zero = mcr::FormattaImporto(Variant(Currency()));
    std::vector<QStringList> righe;
    // Counts the rows of the list: 1 on the first, one more on each that follows.
    int rata = 0;
    for (; !T.Eof(); T.MoveNext()) {
        // Only the first two characters are the payment code. They are padded to two in the cell
        // below, so the description always starts at the fourth character.
        const QString effetto = vb::AsText(fEffetto.Value()).trimmed().left(2);
        const Variant sospeso = fSospeso.Value();
        const QString cambio = vb::AsText(fCambio.Value());
        // The cells follow the column order of kGriglia. The amount to pay is what is left:
        // 1000.00 due with 400.00 already paid shows 600.00. The paid column starts at zero, since
        // it holds what is being settled now and not what was paid before. A missing suspended
        // flag counts as not suspended, being tested before CBool, and an empty rate is shown as
        // 1.
        righe.push_back({vb::AsText(fTipo.Value()).left(1),
                         vb::AsText(fCodice.Value()),
                         vb::AsText(fNome.Value()),
                         vb::AsText(fNumero.Value()),
                         vb::AsText(fSerie.Value()),
                         Data(fDataDoc.Value()),
                         QString::number(++rata),
                         effetto.leftJustified(2, QLatin1Char(' ')) + QLatin1Char(' ') +
                             clsScadenze::GetDesTipoPagamento(Variant(effetto)),
                         Data(fScadenza.Value()),
                         mcr::FormattaImporto(Variant(mcr::ConvertiInCurrency(fImporto.Value()) -
                                                      mcr::ConvertiInCurrency(fPagato.Value()))),
                         zero,
                         !sospeso.isNull() && !sospeso.isEmpty() && vb::CBool(sospeso) ? QStringLiteral("x") : QString(),
                         vb::AsText(fDescrizione.Value()),
                         vb::AsText(fProgressivo.Value()),
                         vb::AsText(fValuta.Value()),
                         cambio.isEmpty() ? QStringLiteral("1") : cambio});
    }
    // Added in one call after the loop, so the grid is not touched once for each record.
    vsScadenze->AppendRows(righe);
}

// Counts the rows with an amount in the paid column, whatever rows are highlighted. The test is
// for not zero, so a negative amount counts too, and row 0 is the heading.
int frmSaldaconto::NumeroScadenzeSelezionate() const {
    int n = 0;
    for (int r = 1; r < vsScadenze->Rows(); ++r)
        if (mcr::ConvertiInDouble(Variant(vsScadenze->TextMatrix(r, colPagato))) != 0) ++n;
    return n;
}

void frmSaldaconto::alterna(int riga) {
    if (mcr::ConvertiInDouble(Variant(vsScadenze->TextMatrix(riga, colPagato))) != 0)
        vsScadenze->setTextMatrix(riga, colPagato, mcr::FormattaImporto(Variant(Currency())));
    else
        vsScadenze->setTextMatrix(riga, colPagato, vsScadenze->TextMatrix(riga, colDaPagare));
}

void frmSaldaconto::ScegliRigaCorrente() {
    const int riga = vsScadenze->Row();
    // A double click on the heading, or with no current row, changes nothing.
    if (riga < 1 || riga >= vsScadenze->Rows()) return;
    alterna(riga);
    // Called after each change of the paid column, so that the counter-entry follows the rows.
    Aggiorna_Importo_Contropartita();
}

void frmSaldaconto::cmdPagaScadenza_Click() {
    // Works on the highlighted row and not on the current one, unlike the double click. With none
    // highlighted it only sounds the beep.
    const int riga = vsScadenze->FirstSelectedRow();
    if (riga < 0) {
        Beep();
        return;
    }
    if (riga < 1 || riga >= vsScadenze->Rows()) return;
    // A part payment is taken as typed, whatever its size or sign.
    if (mcr::ConvertiInDouble(Variant(txtImportoPagato->Text())) != 0) {
        vsScadenze->setTextMatrix(riga, colPagato, txtImportoPagato->Text());
        // Back to zero, so the amount is used once: without this the next click would write it on
        // another row instead of settling that one in full.
        txtImportoPagato->SetText(mcr::FormattaImporto(Variant(Currency())));
    } else {
        alterna(riga);
    }
    Aggiorna_Importo_Contropartita();
}

// ---- The window ----

void frmSaldaconto::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The size, the position and the first focus are set once. A window hidden and shown again
    // keeps what the user has arranged.
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    // Inside the MDI area the frame that can be moved is the sub-window around the form, so
    // geometry is read and set there; a window by itself stands for itself.
    auto cornice = [](QWidget* w) -> QWidget* {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        return sub ? static_cast<QWidget*>(sub) : w;
    };
    // Over the journal-entry window it replaces while open.
    if (Form_Padre) cornice(this)->setGeometry(cornice(Form_Padre)->geometry());
    else if (qobject_cast<QMdiSubWindow*>(parentWidget())) mrc::DimensionaForm(this, true, true);
    else
        resize(mrc::TwipInPixel(kLarghezza + 250), mrc::TwipInPixel(7600));
    // Opened by the journal, which hides itself and its focus with it: the keys go
    // to the party at once (the kind is the journal's, locked).
    m_eventi->FocusDaCodice(cmbTipo->isEnabled() ? static_cast<QWidget*>(cmbTipo) : txtCliFor);
}

void frmSaldaconto::closeEvent(QCloseEvent* e) {
    // The field being edited may refuse its value, and the window then stays open with the opener
    // still hidden.
    if (!m_eventi->ValidateActiveControl()) {
        e->ignore();
        return;
    }
    e->accept();
    if (Form_Padre) {
        // The sub-window is shown before the form inside it: a form made visible within a hidden
        // frame would stay out of sight.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(Form_Padre->parentWidget())) sub->setVisible(true);
        Form_Padre->setVisible(true);
    }
}

} // namespace ravo::client
