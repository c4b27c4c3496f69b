// The confirmation dialog of the reconciliation of advances; see frmRiconciliazioneAcconti.h.
#include "payments/frmRiconciliazioneAcconti.h"
#include "payments/ImpaginaElabora.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/CampoCodice.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
// Names under which the choices are stored. Loading and saving share them; changing a text would
// cut the dialog off from the values already saved.
const QString kForza = QStringLiteral("Forza chiusura riconciliazione acconti");
const QString kCausale = QStringLiteral("Causale standard abbuoni");
const QString kAttivi = QStringLiteral("S/Conto standard abbuoni attivi");
const QString kPassivi = QStringLiteral("S/Conto standard abbuoni passivi");
constexpr quint32 kColoreDescrizione = 0xFBE7DB;

// Uses the application's list object when there is one, otherwise a private one created at the
// first call. The choice is made at each call, so an objF4 set later is picked up.
clsF4Ravo& liste() {
    static clsF4Ravo propria;
    return mrc::objF4 ? *mrc::objF4 : propria;
}
} // namespace

// The order of the steps counts: the data objects get their connection before anything is looked
// up, the controls exist before the events attach to them, and the stored choices are loaded last
// because loading fills the fields and runs their checks.
frmRiconciliazioneAcconti::frmRiconciliazioneAcconti(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRiconciliazioneAcconti"));
    setWindowTitle(QStringLiteral("Riconciliazione anticipi"));
    setModal(true);
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objPianoConti = std::make_unique<clsPianoConti>();
    objRiferimentiStandard = std::make_unique<clsRiferimentiStandard>();
    objCausaliContabili = std::make_unique<clsCausaliContabili>();
    // All three objects share the connection of the active company.
    objPianoConti->cn = objRiferimentiStandard->cn = objCausaliContabili->cn = cn;

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&Ok"), QStringLiteral("Conferma"));
    b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("&Chiudi"), QStringLiteral("Chiude senza riconciliare"));

    auto* gruppo = new GroupBox(this);
    gruppo->setObjectName(QStringLiteral("fraRiconciliazione"));
    gruppo->setFixedSize(mrc::TwipInPixel(7800), mrc::TwipInPixel(1800));
    chkForzaChiusura = dsp::Casella(
        QStringLiteral("chkForzaChiusura"),
        QStringLiteral("Forza la chiusura della partita con registrazione automatica di un abbuono"), gruppo, 120, 180, 7500);
    QLabel* lblCausale = dsp::Etichetta(QStringLiteral("lblCausale(0)"), QStringLiteral("Causale abbuoni"), gruppo, 120, 600);
    txtCodCausale = dsp::Testo(QStringLiteral("txtCodCausale(0)"), gruppo, 1800, 600, 700, 2);
    txtDesCausale = dsp::Testo(QStringLiteral("txtDesCausale(0)"), gruppo, 2560, 600, 5100, 0);
    QLabel* lblSottoconto[2];
    // Static because the focus handlers below read it without capturing it, long after the
    // constructor has returned.
    static const char* const didascalie[2] = {"Abbuoni attivi", "Abbuoni passivi"};
    // Index 0 is the active and 1 the passive account, in the labels, the fields, the stored
    // settings and the results alike. The rows sit at 1000 and 1400.
    for (int i = 0; i < 2; ++i) {
        const int top = 1000 + i * 400;
        lblSottoconto[i] = dsp::Etichetta(QStringLiteral("lblSottoconto(%1)").arg(i), QString::fromLatin1(didascalie[i]),
                                          gruppo, 120, top);
        txtCodSottoconto[i] = dsp::Testo(QStringLiteral("txtCodSottoconto(%1)").arg(i), gruppo, 1800, top, 1000, 7);
        txtDesSottoconto[i] = dsp::Testo(QStringLiteral("txtDesSottoconto(%1)").arg(i), gruppo, 2860, top, 4800, 0);
    }
    // Disabled because their text comes only from the lookups in verificaCausale and
    // verificaSottoconto.
    for (QLineEdit* d : {txtDesCausale, txtDesSottoconto[0], txtDesSottoconto[1]}) {
        d->setEnabled(false);
        QPalette p = d->palette();
        p.setColor(QPalette::Base, FlexGrid::ColoreVB(kColoreDescrizione));
        d->setPalette(p);
    }
    for (QLabel* l : {lblCausale, lblSottoconto[0], lblSottoconto[1]}) dsp::Collegamento(l);

    // MsgBar dereferences stbStato, so this must be set before the first focus message and the
    // call that ends the constructor.
    stbStato = ImpaginaElabora(this, gruppo, acbControlli);

    m_eventi = FormEvents::install(this);
    // The causal: codes hold letters, so only F4 and the label open its list.
    const auto listaCausali = [this] {
        mrc::RipristinaCampo(txtCodCausale);
        // Raised only while the list is open, and lowered before the chosen code is checked.
        mfc::RicercaF4InCorso = true;
        const Variant v = liste().F4_CausaliContabili(Variant(txtCodCausale->text()), Variant(qint16(1)));
        mfc::RicercaF4InCorso = false;
        // An empty or Null answer keeps the code already in the field.
        if (!v.isEmpty() && !v.isNull()) txtCodCausale->setText(vb::AsText(v));
        // The outcome of the check is not needed here, as the focus goes back to the field in any
        // case.
        bool Cancel = false;
        verificaCausale(Cancel);
        txtCodCausale->setFocus();
        mrc::EvidenziaCampo(txtCodCausale);
    };
    // The handler holds its own copy of listaCausali, which is a local of the constructor.
    // Shift+F4 is let through.
    m_eventi->onKeyDown(txtCodCausale, [listaCausali](int& KeyCode, int Shift) {
        if (KeyCode != vbkey::vbKeyF4 || (Shift & vbkey::vbShiftMask)) return;
        // Zeroed before the list opens, so that the key counts as handled.
        KeyCode = 0;
        listaCausali();
    });
    m_eventi->onClick(lblCausale, listaCausali);
    m_eventi->onValidate(txtCodCausale, [this](bool& Cancel) { verificaCausale(Cancel); });
    m_eventi->onGotFocus(txtCodCausale, [this] {
        mrc::EvidenziaCampo(txtCodCausale);
        MsgBar(QStringLiteral("Causale abbuoni"));
    });
    m_eventi->onLostFocus(txtCodCausale, [this] { mrc::RipristinaCampo(txtCodCausale); });
    for (int i = 0; i < 2; ++i) {
        QLineEdit* campo = txtCodSottoconto[i];
        // The account fields take their F4 handling from ImpostaCampoCodice and supply only the
        // list and the check. A chosen code passes through RimuoviPunti first; an empty or Null
        // answer is handed back as it is.
        ImpostaCampoCodice(
            campo,
            [](const QString& t) -> Variant {
                Variant codice(t);
                const Variant v = liste().F4_PianoDeiConti(codice, Variant(qint16(1)));
                return v.isEmpty() || v.isNull() ? v : Variant(mcr::RimuoviPunti(vb::AsText(v)));
            },
            [this, i](bool& Cancel) { verificaSottoconto(i, Cancel); });
        // campo and i are captured by value, since both change or end with the loop.
        m_eventi->onGotFocus(campo, [this, campo, i] {
            mrc::EvidenziaCampo(campo);
            MsgBar(QString::fromLatin1(didascalie[i]));
        });
        m_eventi->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
        m_eventi->onClick(lblSottoconto[i], [campo] { EseguiF4(campo); });
    }
    m_eventi->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuOk")) {
            // The field that still has the focus is validated first, so a code just typed is
            // checked before Ok() reads it. Closing needs no such check.
            if (m_eventi->ValidateActiveControl()) Ok();
        } else if (t->Name() == QLatin1String("mnuChiudi")) {
            Esci();
        }
    });

    CaricaImpostazioni();
    MsgBar(QString());
}

frmRiconciliazioneAcconti::~frmRiconciliazioneAcconti() = default;

// Reads the stored text as a number and rounds it: "1" is true, while "0" and "2" are false. An
// invalid QVariant is converted as an Empty value.
bool frmRiconciliazioneAcconti::ForzaChiusuraDaImpostazione(const QVariant& valore) {
    const Variant v = valore.isValid() ? Variant(valore.toString()) : Variant();
    return std::lround(double(mcr::ConvertiInSingle(v))) == 1;
}

// Fills the fields with the choices stored at the last closing and looks up their descriptions.
void frmRiconciliazioneAcconti::CaricaImpostazioni() {
    chkForzaChiusura->setChecked(
        ForzaChiusuraDaImpostazione(QVariant(vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(Variant(kForza))))));
    txtCodCausale->setText(vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(Variant(kCausale))));
    txtCodSottoconto[0]->setText(vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(Variant(kAttivi))));
    txtCodSottoconto[1]->setText(vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(Variant(kPassivi))));
    // The checks run here for the descriptions. Their Cancel is reset before each call, so one
    // result does not reach the next, and it is not read: a stored code that fails its check does
    // not keep the dialog from opening.
    bool Cancel = false;
    verificaCausale(Cancel);
    Cancel = false;
    verificaSottoconto(0, Cancel);
    Cancel = false;
    verificaSottoconto(1, Cancel);
}

// Shows the description of the typed causal; the lookup can set Cancel to hold the focus in the
// field. The code is turned to capitals only after the lookup, which therefore sees it as typed.
void frmRiconciliazioneAcconti::verificaCausale(bool& Cancel) {
    ControlloCampo c(txtCodCausale);
    txtDesCausale->setText(
        vb::AsText(objCausaliContabili->GetDescrizioneCausale(Variant(txtCodCausale->text()), &Cancel, &c)));
    txtCodCausale->setText(txtCodCausale->text().toUpper());
}

// The same for account `i`, whose text is left as typed.
void frmRiconciliazioneAcconti::verificaSottoconto(int i, bool& Cancel) {
    ControlloCampo c(txtCodSottoconto[i]);
    txtDesSottoconto[i]->setText(objPianoConti->GetDescrizioneSottoconto(Variant(txtCodSottoconto[i]->text()), &Cancel, &c));
}

// The codes are needed only for a write-off, so nothing is required while the box is unticked.
// Otherwise the first blank field, in screen order, gets a message and the focus; spaces alone
// count as blank. Whether a code exists is not tested here.
bool frmRiconciliazioneAcconti::Verifica_campi_obbligatori() {
    if (!chkForzaChiusura->isChecked()) return true;
    struct Obbligo {
        QLineEdit* campo;
        const char* messaggio;
    };
    const Obbligo obblighi[] = {{txtCodCausale, "Codice causale abbuoni obbligatoria."},
                                {txtCodSottoconto[0], "Sottoconto abbuoni attivi obbligatorio."},
                                {txtCodSottoconto[1], "Sottoconto abbuoni passivi obbligatorio."}};
    for (const Obbligo& o : obblighi) {
        if (!o.campo->text().trimmed().isEmpty()) continue;
        Beep();
        MsgBox(QString::fromUtf8(o.messaggio), vbExclamation, windowTitle());
        o.campo->setFocus();
        return false;
    }
    return true;
}

// Copies the choices into the public fields that the statement window reads once the dialog has
// closed. They must be set before accept(), which ends the modal loop. Nothing else in this class
// sets premutoOk, so it tells the caller apart from every other way out.
void frmRiconciliazioneAcconti::Ok() {
    if (!Verifica_campi_obbligatori()) return;
    ForzaChiusura = chkForzaChiusura->isChecked();
    CausaleAbbuoni = txtCodCausale->text().trimmed().toUpper();
    SottocontoAbbuoniAttivi = txtCodSottoconto[0]->text().trimmed();
    SottocontoAbbuoniPassivi = txtCodSottoconto[1]->text().trimmed();
    premutoOk = true;
    accept();
}

// Leaves premutoOk alone, so the caller stops, yet the choices are still stored through done().
void frmRiconciliazioneAcconti::Esci() { reject(); }

void frmRiconciliazioneAcconti::MsgBar(const QString& rsMsg, int rPauseFlag) { stbStato->MsgBar(rsMsg, rPauseFlag); }

// Writes the choices at most once per dialog object; the flag goes up before the first write, so a
// second call does nothing.
void frmRiconciliazioneAcconti::salvaImpostazioni() {
    if (m_salvato) return;
    m_salvato = true;
    // Stored as "1" or "0", the form ForzaChiusuraDaImpostazione reads back.
    objRiferimentiStandard->SetRiferimentoStandard(Variant(kForza),
                                                   Variant(chkForzaChiusura->isChecked() ? QStringLiteral("1")
                                                                                         : QStringLiteral("0")));
    objRiferimentiStandard->SetRiferimentoStandard(Variant(kCausale), Variant(txtCodCausale->text().trimmed().toUpper()));
    objRiferimentiStandard->SetRiferimentoStandard(Variant(kAttivi), Variant(txtCodSottoconto[0]->text().trimmed()));
    objRiferimentiStandard->SetRiferimentoStandard(Variant(kPassivi), Variant(txtCodSottoconto[1]->text().trimmed()));
}

// QDialog sends accept(), reject(), Escape and the window's close button through here, which makes
// it the one place for saving.
void frmRiconciliazioneAcconti::done(int r) {
    // Every way out stores the choices as the next defaults.
    salvaImpostazioni();
    QDialog::done(r);
}

// The base class places the dialog by its parent, so centring has to come after it to take effect.
void frmRiconciliazioneAcconti::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    mfc::CentraForm(this);
}

} // namespace ravo::client
