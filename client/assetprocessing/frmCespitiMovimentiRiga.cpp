// The row dialog of the fixed-asset movement window.
#include "frmCespitiMovimentiRiga.h"
#include "frmCespitiMovimenti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/BarraRecord.h"
#include "fields/CampoCodice.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "fields/TestoMultiriga.h"
#include "fields/RigheGriglia.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QCloseEvent>
#include <QShowEvent>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {
const QString kBanda = QStringLiteral("tlbStandard");
// Serves as the window title and as the title of each message box here; closeEvent appends its own
// suffix to it.
const QString kCaption = QStringLiteral("Riga movimento cespite");
} // namespace

// Builds the dialog in dependent steps: frame and toolbar, then the fields, then their start
// state, and last the event hooks, which need the finished controls. A field added here also needs
// its place in the tab order, in statoCampi or the Change hooks so that closing notices edits, and
// in the cell list of consegnaRiga.
frmCespitiMovimentiRiga::frmCespitiMovimentiRiga(QWidget* parent)
    : QWidget(parent), m_cespiti(std::make_unique<clsCespiti>()), m_causali(std::make_unique<clsCausaliCespiti>()) {
    setObjectName(QStringLiteral("frmCespitiMovimentiRiga"));
    setWindowTitle(kCaption);
    // Both lookup objects share the active company's connection. It is set before any handler can
    // run, because validaCodice and RefreshFieldDeducibilitaParziale query through them.
    m_cespiti->cn = mrc::ConnessioneAziendaAttiva();
    m_causali->cn = m_cespiti->cn;

    const Cornice cornice = CreaCornice(this, 1);
    stbStato = cornice.stbStato;
    QWidget* s = cornice.superficie;
    acbControlli = new ActiveBar(this);
    ActiveBarBand* banda = acbControlli->addBand(kBanda, QStringLiteral("Standard"), BandType::Toolbar);
    banda->addTool(QStringLiteral("mnuOk"), QStringLiteral("&Salva"), QStringLiteral("Salva"));
    ActiveBarTool* annulla = banda->addTool(QStringLiteral("mnuAnnulla"), QStringLiteral("Chiudi"), QStringLiteral("Esci"));
    annulla->setDescription(QStringLiteral("Chiude il form"));
    acbControlli->attach(static_cast<QWidget*>(this));
    // Tools are told apart by name: the strings passed to addTool above must stay equal to those
    // compared in toolClick, or a button does nothing.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { toolClick(t->Name()); });

    using FA = FormAnagrafica;
    FA::Etichetta(QStringLiteral("lblRiga"), QStringLiteral("Riga"), s, 120, 120);
    txtRiga = FA::CampoTesto(QStringLiteral("txtRiga"), s, 13, 2280, 120, 735);

    fraRiga = new GroupBox(s);
    fraRiga->setObjectName(QStringLiteral("fraRiga"));
    FA::Posiziona(fraRiga, 120, 540, 8655, 2835);
    lblCodiceCespite = FA::Etichetta(QStringLiteral("lblCodiceCespite"), QStringLiteral("Codice cespite"), fraRiga, 120, 240);
    txtCodiceCespite = FA::CampoTesto(QStringLiteral("txtCodiceCespite"), fraRiga, 23, 2160, 240, 1815);
    txtDesCespite = FA::CampoTesto(QStringLiteral("txtDesCespite"), fraRiga, 255, 4020, 240, 4515);
    FA::Etichetta(QStringLiteral("lblImportoMovimentoFisc"), QStringLiteral("Importo movim. fiscale"), fraRiga, 120, 660);
    txtImportoMovimentoFisc = new ValutaBox(fraRiga);
    txtImportoMovimentoFisc->setObjectName(QStringLiteral("txtImportoMovimentoFisc"));
    FA::Posiziona(txtImportoMovimentoFisc, 2160, 660, 1815, 315);
    lblImportoMovimentoFiscDed = FA::Etichetta(QStringLiteral("lblImportoMovimentoFiscDed"),
                                               QStringLiteral("Importo movim. fisc. deduc."), fraRiga, 4200, 660);
    txtImportoMovimentoFiscDed = new ValutaBox(fraRiga);
    txtImportoMovimentoFiscDed->setObjectName(QStringLiteral("txtImportoMovimentoFiscDed"));
    FA::Posiziona(txtImportoMovimentoFiscDed, 6840, 660, 1695, 315);
    FA::Etichetta(QStringLiteral("lblImportoMovimentoCiv"), QStringLiteral("Importo movim. civilist."), fraRiga, 120, 1080);
    txtImportoMovimentoCiv = new ValutaBox(fraRiga);
    txtImportoMovimentoCiv->setObjectName(QStringLiteral("txtImportoMovimentoCiv"));
    FA::Posiziona(txtImportoMovimentoCiv, 2160, 1080, 1815, 315);
    FA::Etichetta(QStringLiteral("lblDescrizioneSupplem"), QStringLiteral("Descrizione supplem."), fraRiga, 120, 1500);
    txtDescrizioneSupplem = new QPlainTextEdit(fraRiga);
    txtDescrizioneSupplem->setObjectName(QStringLiteral("txtDescrizioneSupplem"));
    // QPlainTextEdit has no maximum length of its own as QLineEdit has, so the 255-character limit
    // is attached from outside.
    LimitaDigitazione(txtDescrizioneSupplem, 255);
    FA::Posiziona(txtDescrizioneSupplem, 2160, 1500, 6375, 1215);

    fraDeducibilita = new GroupBox(s);
    fraDeducibilita->setObjectName(QStringLiteral("fraDeducibilita"));
    fraDeducibilita->SetCaption(QStringLiteral("Parametri deducibilità fiscale cespite"));
    FA::Posiziona(fraDeducibilita, 120, 3480, 8655, 795);
    FA::Etichetta(QStringLiteral("lblPercDeducFisc"), QStringLiteral("% Deduc. fisc."), fraDeducibilita, 120, 360);
    txtPercDeducFisc = FA::CampoTesto(QStringLiteral("txtPercDeducFisc"), fraDeducibilita, 6, 2160, 360, 855);
    FA::Etichetta(QStringLiteral("lblLimiteAmmortizzFisc"), QStringLiteral("Limite ammortizzabile"), fraDeducibilita,
                  4200, 360);
    txtLimiteAmmortizzFisc = new ValutaBox(fraDeducibilita);
    txtLimiteAmmortizzFisc->setObjectName(QStringLiteral("txtLimiteAmmortizzFisc"));
    FA::Posiziona(txtLimiteAmmortizzFisc, 6840, 360, 1695, 315);
    // Sizes are in twips and must enclose both boxes: the lower one ends at 3480 + 795 = 4275 and
    // both reach 120 + 8655 = 8775 across, which leaves a margin of 125 on each side. Moving or
    // enlarging a box means changing these figures too.
    s->resize(mrc::TwipInPixel(8900), mrc::TwipInPixel(4400));

    // The chain holds just the fields the user can enter. The deductible amount is part of it
    // although it starts disabled, since RefreshFieldDeducibilitaParziale can enable it later; Qt
    // skips a disabled widget when tabbing.
    setTabOrder(txtCodiceCespite, txtImportoMovimentoFisc);
    setTabOrder(txtImportoMovimentoFisc, txtImportoMovimentoFiscDed);
    setTabOrder(txtImportoMovimentoFiscDed, txtImportoMovimentoCiv);
    setTabOrder(txtImportoMovimentoCiv, txtDescrizioneSupplem);

    mrc::PosizionaAreaClient(this, cornice.vsSfondo, acbControlli);
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    // Designed read-only: the row number, the description and the asset's parameters.
    for (QWidget* c : std::initializer_list<QWidget*>{txtRiga, txtDesCespite, txtImportoMovimentoFiscDed,
                                                      lblImportoMovimentoFiscDed, txtPercDeducFisc,
                                                      txtLimiteAmmortizzFisc})
        c->setEnabled(false);
    mfc::InizializzaControlliForm(this, 315, Variant(qint32(mrc::Decimali_importi)));

    m_eventi = FormEvents::install(this);
    m_eventi->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
    m_eventi->onGotFocus(txtCodiceCespite, [this] {
        MsgBar(QStringLiteral(" Codice cespite (F4 = Lista) (F3 = Nuovo cespite o modifica cespite)"));
        mrc::EvidenziaCampo(txtCodiceCespite);
    });
    m_eventi->onLostFocus(txtCodiceCespite, [this] { mrc::RipristinaCampo(txtCodiceCespite); });
    m_eventi->onValidate(txtCodiceCespite, [this](bool& Cancel) { validaCodice(Cancel); });
    // Only the bare keys count: with Shift, Ctrl or Alt held the handler leaves the key alone.
    // KeyCode is passed by reference and zeroed before the list or window opens, which marks the
    // key as used up.
    m_eventi->onKeyDown(txtCodiceCespite, [this](int& KeyCode, int Shift) {
        if (Shift != 0) return;
        if (KeyCode == vbkey::vbKeyF4) {
            KeyCode = 0;
            f4Codice();
        } else if (KeyCode == vbkey::vbKeyF3) {
            KeyCode = 0;
            f3Codice();
        }
    });
    // A click on the label is the mouse's way to the F4 list, and is refused while the code field
    // is disabled.
    m_eventi->onClick(lblCodiceCespite, [this] {
        if (txtCodiceCespite->isEnabled()) f4Codice();
    });
    // An amount's Change is what was typed or proposed in it: the box raises none for the
    // same amount shown again as the focus leaves it.
    for (ValutaBox* b : {txtImportoMovimentoFisc, txtImportoMovimentoFiscDed, txtImportoMovimentoCiv})
        connect(b, &CampoComposto::Change, this, [this] {
            // Amounts filled in before the first show are the row's starting values, not edits, so
            // they must not raise the flag that makes closeEvent ask.
            if (!m_primaVisualizzazione) m_importiCambiati = true;
        });
    m_eventi->onGotFocus(txtImportoMovimentoFisc, [this] {
        MsgBar(QStringLiteral("Indicare l'importo dell'operazione per il metodo di calcolo fiscale"));
    });
    // Entering the box is what triggers the proposal: by then the fiscal amount, which comes
    // before it in the tab order, has normally been typed.
    m_eventi->onGotFocus(txtImportoMovimentoFiscDed, [this] {
        MsgBar(QStringLiteral("Indicare l'importo deducibile dell'operazione per il metodo di calcolo fiscale"));
        ProponiImportoDeducibile();
    });
    m_eventi->onGotFocus(txtImportoMovimentoCiv, [this] {
        MsgBar(QStringLiteral("Indicare l'importo dell'operazione per il metodo di calcolo civilistico"));
    });
    m_eventi->onGotFocus(txtDescrizioneSupplem, [this] {
        MsgBar(QStringLiteral(" Descrizione supplementare dell'operazione"));
        mrc::EvidenziaCampo(txtDescrizioneSupplem);
    });
    m_eventi->onLostFocus(txtDescrizioneSupplem, [this] { mrc::RipristinaCampo(txtDescrizioneSupplem); });
    resize(mrc::TwipInPixel(9100), mrc::TwipInPixel(5700));
}

frmCespitiMovimentiRiga::~frmCespitiMovimentiRiga() = default;

// The focus handlers of the fields come through here, so the scroll to the active control follows
// the focus as it moves. A pause is passed on as -1, the old Basic value for True.
void frmCespitiMovimentiRiga::MsgBar(const QString& testo, bool pausa) {
    mfc::ScorriAControlloAttivo();
    stbStato->MsgBar(testo, pausa ? -1 : 0);
}

// Placement, first focus and the reference copy happen once. The flag drops before anything else,
// so a later show, for instance after hiding, neither moves the window nor replaces the copy that
// edits are measured against.
void frmCespitiMovimentiRiga::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    // Its whole surface in view, as every child window opens.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (sub->mdiArea()) mrc::MostraSuperficieIntera(sub, sub->mdiArea()->viewport()->size());
    } else if (isWindow()) {
        mrc::MostraSuperficieIntera(static_cast<QWidget*>(this));
    }
    mfc::CentraForm(this);
    m_eventi->FocusDaCodice(txtCodiceCespite);
    // Taken last, so that whatever the fields hold once the dialog is ready counts as unchanged.
    m_statoAperto = statoCampi();
}

// Joins the two text fields for comparison. The NUL between them keeps the border visible: "AB"
// with "C" differs from "A" with "BC". The amounts are left out because m_importiCambiati tracks
// them.
QString frmCespitiMovimentiRiga::statoCampi() const {
    return QStringList{txtCodiceCespite->text(), txtDescrizioneSupplem->toPlainText()}.join(QChar(0));
}

// Asks only if the dialog has been shown, the row has not been handed over, and an amount or a
// text has changed. No closes and drops the edits; Cancel keeps the window. Yes first validates
// the active field and then delivers the row, and a failure of either ignores the event, so the
// window stays open with its data.
void frmCespitiMovimentiRiga::closeEvent(QCloseEvent* e) {
    if (!premutoOk && !m_primaVisualizzazione && (m_importiCambiati || statoCampi() != m_statoAperto)) {
        Beep();
        const MsgBoxResult r =
            MsgBox(QStringLiteral("Vuoi mantenere le modifiche?"), vbYesNoCancel + vbQuestion,
                   kCaption + QStringLiteral(" - Dati modificati"));
        // Kept: the row goes back as Salva hands it; a refused field or row keeps the window.
        if (r == vbCancel || (r == vbYes && (!m_eventi->ValidateActiveControl() || !consegnaRiga()))) {
            e->ignore();
            return;
        }
    }
    QWidget::closeEvent(e);
}

// The movement kind comes from the causal code in the parent window, read anew at each call;
// without a parent the code is empty. Kinds 11 to 14, both ends included, load the asset's limit
// and percentage and open the deductible amount: 11 and 14 enable it, 10 and 15 disable it.
void frmCespitiMovimentiRiga::RefreshFieldDeducibilitaParziale() {
    const QString causale = objFormPadre ? objFormPadre->txtCodCausale->text() : QString();
    const qint16 tipo = m_causali->GetTipoMovimentazione(Variant(causale));
    if (tipo >= 11 && tipo <= 14) {
        const Variant codice(txtCodiceCespite->text());
        txtLimiteAmmortizzFisc->SetText(mcr::FormattaImporto(Variant(m_cespiti->GetLimiteAmmortizzFisc(codice))));
        txtPercDeducFisc->setText(mcr::FormattaNumero(Variant(m_cespiti->GetPercDeducFisc(codice)), Variant(qint16(2))));
        mfc::AbilitaControllo(txtImportoMovimentoFiscDed);
        mfc::AbilitaControllo(lblImportoMovimentoFiscDed);
    } else {
        mfc::DisabilitaControllo(txtImportoMovimentoFiscDed, false);
        mfc::DisabilitaControllo(lblImportoMovimentoFiscDed, false);
    }
}

// Fills the deductible amount only while the box is enabled and holds zero, so a figure already
// there is never overwritten, whereas a zero is proposed again at the next entry. A percentage of
// 0 counts as no percentage: with a fiscal amount of 1000 the proposal is the full 1000. Any other
// percentage goes through PercentualeImporto.
void frmCespitiMovimentiRiga::ProponiImportoDeducibile() {
    if (!txtImportoMovimentoFiscDed->isEnabled()) return;
    if (mcr::ConvertiInDouble(Variant(txtImportoMovimentoFiscDed->Text())) != 0) return;
    const double p = mcr::ConvertiInDouble(Variant(txtPercDeducFisc->text()));
    const Currency a = mcr::ConvertiInCurrency(Variant(txtImportoMovimentoFisc->Text()));
    txtImportoMovimentoFiscDed->SetText(mcr::FormattaImporto(Variant(p != 0 ? mcr::PercentualeImporto(a, p) : a)));
}

// Runs when the field is validated and again after a choice from the F4 list. The text is
// rewritten only if formatting changed it. The description lookup receives Cancel and can refuse
// the code through it; the deductibility fields are refreshed in either case, so they follow the
// code now in the field.
void frmCespitiMovimentiRiga::validaCodice(bool& Cancel) {
    Cancel = false;
    const QString codice = mcr::FormattaCodiceCespite(Variant(txtCodiceCespite->text()));
    if (codice != txtCodiceCespite->text()) txtCodiceCespite->setText(codice);
    ControlloCampo campo(txtCodiceCespite);
    txtDesCespite->setText(vb::AsText(m_cespiti->GetDescrizioneCespite(Variant(codice), &Cancel, &campo)));
    RefreshFieldDeducibilitaParziale();
}

void frmCespitiMovimentiRiga::f4Codice() {
    mrc::RipristinaCampo(txtCodiceCespite);
    const QString testo = txtCodiceCespite->text();
    Variant scelta;
    {
        // The other windows' checks stand aside while the list is open.
        mfc::RicercaF4InCorso = true;
        // The destructor lowers the flag on every way out of the block, an exception included. It
        // is down again before validaCodice runs below.
        struct Fine { ~Fine() { mfc::RicercaF4InCorso = false; } } fine;
        scelta = FormAnagrafica::ListeF4().F4_Cespiti(Variant(testo), Variant(qint16(1)));
    }
    // A null or empty choice becomes an empty code, which then passes through the same validation
    // as a chosen one.
    txtCodiceCespite->setText(scelta.isNull() || scelta.isEmpty() ? QString() : vb::AsText(scelta));
    bool Cancel = false;
    validaCodice(Cancel);
    mrc::EvidenziaCampo(txtCodiceCespite);
    mfc::ImpostaFocus(txtCodiceCespite);
}

// Opens the asset window on the formatted code, passing the code field along with it. The code is
// formatted here as well because pressing F3 does not leave the field, so its validation may not
// have run yet.
void frmCespitiMovimentiRiga::f3Codice() {
    const QString codice = mcr::FormattaCodiceCespite(Variant(txtCodiceCespite->text()));
    txtCodiceCespite->setText(codice);
    QWidget* w = nullptr;
    {
        Clessidra c;
        w = mrc::ApriFinestraCollegata(QStringLiteral("frmCespiti"), this, txtCodiceCespite, codice);
    }
    // Lines the asset window up with the movement window: same top and height, own left edge and
    // width. Inside an MDI area the frame to move is the parent widget; a window without a parent
    // is moved itself.
    if (w && objFormPadre) {
        QWidget* cornice = w->parentWidget() ? w->parentWidget() : w;
        const QWidget* padre = objFormPadre->parentWidget() ? objFormPadre->parentWidget() : objFormPadre.data();
        cornice->move(cornice->x(), padre->y());
        cornice->resize(cornice->width(), padre->height());
    }
}

// The last check before a row is delivered. Existence is looked up again because the callers
// validate only the active control, and the code may sit in a field that never had the focus.
// Amounts are not tested, so a row with zero amounts passes.
bool frmCespitiMovimentiRiga::Verifica_campi_obbligatori() {
    const auto rifiuta = [this](const QString& messaggio) {
        Beep();
        MsgBox(messaggio, vbExclamation, kCaption);
        mfc::ImpostaFocus(txtCodiceCespite);
        return false;
    };
    const QString codice = txtCodiceCespite->text().trimmed();
    if (codice.isEmpty()) return rifiuta(QStringLiteral("Il codice cespite è un campo obbligatorio."));
    if (!m_cespiti->ExistCodice(Variant(codice))) return rifiuta(QStringLiteral("Codice cespite inesistente."));
    return true;
}

// The window closes only after the row has been delivered; a refusal leaves it open with the focus
// on the code.
void frmCespitiMovimentiRiga::Ok() {
    if (!consegnaRiga()) return;
    mfc::ScaricaForm(this);
}

// Shared by the Salva button and by a Yes in closeEvent. Amounts are converted to numbers and
// formatted again with the movement's currency, so the grid gets one notation whatever the boxes
// show.
bool frmCespitiMovimentiRiga::consegnaRiga() {
    if (!Verifica_campi_obbligatori()) return false;
    const Variant valuta = objFormPadre ? Variant(objFormPadre->txtCodValuta->text()) : Variant();
    const auto importo = [&](const ValutaBox* b) {
        return mcr::FormattaImporto(Variant(mcr::ConvertiInDouble(Variant(b->Text()))), valuta, Variant(false));
    };
    // The position in this list decides the grid column: code, description, fiscal, deductible and
    // civil amount, extra description. A new or moved entry must match the columns of vsRighe.
    const QStringList celle{txtCodiceCespite->text(),         txtDesCespite->text(),
                            importo(txtImportoMovimentoFisc), importo(txtImportoMovimentoFiscDed),
                            importo(txtImportoMovimentoCiv),  txtDescrizioneSupplem->toPlainText()};
    if (objFormPadre) {
        // Cell by cell: a "|" typed in the extra description stays in its cell.
        const int riga = mcr::ConvertiInSingle(Variant(txtRiga->text())) != 0
                             ? mcr::ConvertiInLong(Variant(txtRiga->text()))
                             : 0;
        RigheGriglia::ScriviRiga(objFormPadre->vsRighe, riga, celle);
    }
    // Set only once the row is delivered: it tells closeEvent that nothing is left to ask about.
    premutoOk = true;
    return true;
}

// Makes no check of its own, because the question about changed data belongs to closeEvent, where
// closing by the window frame arrives too.
void frmCespitiMovimentiRiga::Chiudi() { mfc::ScaricaForm(this); }

void frmCespitiMovimentiRiga::toolClick(const QString& nome) {
    // A toolbar click need not take the focus from the field being edited, so that field is
    // validated explicitly first; if it refuses, Ok is not reached. Chiudi skips this, since the
    // edits may be about to be dropped.
    if (nome == QLatin1String("mnuOk")) {
        if (m_eventi->ValidateActiveControl()) Ok();
    } else if (nome == QLatin1String("mnuAnnulla")) {
        Chiudi();
    }
}

} // namespace ravo::client
