/*
 * Runs a window that edits one record, from wiring its fields and toolbar through loading, change
 * tracking and saving to closing. In a window with a key, focus drives the work: the key taking
 * the focus sets key entry, and the description taking it while the key is still enabled tests the
 * code and loads it through Localizza_Record. Toolbar clicks arrive in toolClick, and the
 * commands, like the closing question, store through salva. DatiModificati decides whether leaving
 * asks first, and m_recordNuovo whether a save must refuse a code stored meanwhile. ImpostaChiave2
 * and BarraOkAnnulla set state that Inizializza reads, so they must be called before it.
 */
#include "FormAnagrafica.h"
#include "ConfermaSovrascritturaRecord.h"
#include "BarraRecord.h"
#include "FormEvents.h"
#include "LunghezzaMassima.h"
#include "clsF4Ravo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "core/modRavoServer.h"
#include "modFormattazioneCampi.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"
#include "runtime/RuntimeError.h"
#include "db/DbError.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QScreen>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

namespace {

const QString kBanda = QStringLiteral("tlbStandard");
const QString kErroreScrittura = QStringLiteral("Errore durante la scrittura del record.");

} // namespace

// Builds the frame, the bar and the event hooks only. The key and description pointers stay null
// until Inizializza, and in a keyless window they stay null for good, so code shared by both
// variants must test m_senzaChiave or the pointer first.
FormAnagrafica::FormAnagrafica(const QString& nome, const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(caption) {
    setObjectName(nome);
    setWindowTitle(caption);
    setProperty("Tag", QString());
    const Cornice cornice = CreaCornice(this, 1);
    vsSfondo = cornice.vsSfondo;
    m_superficie = cornice.superficie;
    m_superficie->installEventFilter(this);
    stbStato = cornice.stbStato;
    costruisciBarra();
    m_eventi = FormEvents::install(this);
    // The members are read at each key press, not when the handler is installed. That is why the
    // key fields may be set later, and why letturaFallita can switch Enter off just by clearing
    // invioSalva. With invioSalva False only Esc (27) is handled here, and k = 0 marks it as
    // consumed.
    m_eventi->onFormKeyPress([this](int& k) {
        if (!m_senzaChiave) mfc::KeyPressFormNuovo(this, m_chiave1 ? m_chiave1 : m_chiave, k, false);
        else if (invioSalva) mfc::KeyPressFormSalva(this, k);
        else if (k == 27) {
            mfc::ScaricaForm(this);
            k = 0;
        }
    });
}

FormAnagrafica::~FormAnagrafica() = default;

void FormAnagrafica::costruisciBarra() {
    acbControlli = BarraStandardRecord(this);
    acbControlli->attach(static_cast<QWidget*>(this));
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { toolClick(t->Name()); });
}

void FormAnagrafica::Inizializza(QLineEdit* chiave, QLineEdit* descrizione, QLabel* etichettaChiave,
                                 const QString& hintChiave, const QString& hintDescrizione) {
    // The cast selects the QWidget overload; without it this call would resolve to this same
    // function and recurse without end.
    Inizializza(chiave, static_cast<QWidget*>(descrizione), etichettaChiave, hintChiave, hintDescrizione);
}

void FormAnagrafica::Inizializza(QLineEdit* chiave, QWidget* descrizione, QLabel* etichettaChiave,
                                 const QString& hintChiave, const QString& hintDescrizione) {
    m_chiave = chiave;
    m_descrizione = descrizione;
    m_etichetta = etichettaChiave;
    m_hintChiave = hintChiave;
    m_hintDescrizione = hintDescrizione;
    mrc::PosizionaAreaClient(this, vsSfondo, acbControlli);
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    // Placed after ImpostaScorciatoieTastiera so that the clearing has the last word on the
    // shortcuts. mnuOk is in the band because BarraOkAnnulla, which sets this flag, added it.
    if (m_okAnnulla) {
        // The shared shortcuts of the hidden tools would still fire.
        for (ActiveBarTool* t : Strumento(QStringLiteral("mnuOk"))->band()->Tools())
            if (!t->Visible()) t->setShortCuts({});
    }
    DatiModificati = false;
    mfc::InizializzaControlliForm(this, 315, decimaliAmmontari());
    // With the next line this chains first part, code, description, so Tab from the code reaches
    // the description, whose focus triggers the load.
    if (m_chiave1) setTabOrder(m_chiave1, m_chiave);
    setTabOrder(m_chiave, m_descrizione);
    if (m_chiave1) m_eventi->onGotFocus(m_chiave1, [this] { chiave1GotFocus(); });

    m_eventi->onGotFocus(m_chiave, [this] { chiaveGotFocus(); });
    m_eventi->onLostFocus(m_chiave, [this] { mrc::RipristinaCampo(m_chiave); });
    m_eventi->onValidate(m_chiave, [this](bool& Cancel) { ValidaChiave(Cancel); });
    // Keys other than F4 go to TastoChiave. When f4ConModificatori is False, F4 with a modifier
    // leaves with KeyCode untouched; otherwise KeyCode is zeroed before the list opens.
    m_eventi->onKeyDown(m_chiave, [this](int& KeyCode, int Shift) {
        if (KeyCode != vbkey::vbKeyF4) return TastoChiave(KeyCode, Shift);
        if (!f4ConModificatori && Shift != 0) return;
        KeyCode = 0;
        eseguiF4();
    });
    // The label opens the list only while the key is enabled. Once a record is loaded the key is
    // disabled, and a click must not replace the code under the data on screen.
    if (m_etichetta)
        m_eventi->onClick(m_etichetta, [this] {
            if (m_chiave->isEnabled()) eseguiF4();
        });
    m_eventi->onGotFocus(m_descrizione, [this] { descrizioneGotFocus(); });
    m_eventi->onLostFocus(m_descrizione, [this] { mrc::RipristinaCampo(m_descrizione); });
    // textEdited fires for typing but not for setText, so filling the description during a load
    // does not count as a change. A second field of another class gets no connection here.
    if (auto* testo = qobject_cast<QLineEdit*>(m_descrizione))
        connect(testo, &QLineEdit::textEdited, this, [this] { DatiModificati = true; });
}

QLineEdit* FormAnagrafica::campoDescrizione() const { return qobject_cast<QLineEdit*>(m_descrizione); }

void FormAnagrafica::InizializzaSenzaChiave(QWidget* primoCampo) {
    m_senzaChiave = true;
    m_primoCampo = primoCampo;
    // Only the saving and closing tools: the key's tools stay out of reach.
    ActiveBarBand* b = Strumento(QStringLiteral("mnuNuovo"))->band();
    // Runs before the new tools are added, so that it hides the standard ones only. Code that
    // tests a tool's state must expect both flags to be off.
    for (ActiveBarTool* t : b->Tools()) {
        t->setVisible(false);
        t->setEnabled(false);
    }
    b->addTool(QStringLiteral("mnuSalva"), QStringLiteral("Sa&lva"), QStringLiteral("Salva i dati"))
        ->setDescription(QStringLiteral("Salva i dati"));
    if (strumentoChiudi)
        b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("&Chiudi"), QStringLiteral("Chiude il form"))
            ->setDescription(QStringLiteral("Chiude il form"));
    else
        b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Esci dalla maschera"))
            ->setDescription(QStringLiteral("Chiude il form"));
    if (guidaDisabilitata) {
        // No manual here: the tool is shown for its place in the band only.
        ActiveBarTool* g = Strumento(QStringLiteral("mnuGuidaInLinea"));
        // Must follow the loop above, which hid this tool with the rest.
        g->setVisible(true);
        g->setEnabled(false);
    }
    mrc::PosizionaAreaClient(this, vsSfondo, acbControlli);
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    DatiModificati = false;
    mfc::InizializzaControlliForm(this, 315, decimaliAmmontari());
}

// Only records the control and its hint. Inizializza later finds m_chiave1 set and adds it to the
// tab order and hooks its focus; set afterwards, it would get neither.
void FormAnagrafica::ImpostaChiave2(QWidget* chiave1, const QString& hintChiave1) {
    m_chiave1 = chiave1;
    m_hintChiave1 = hintChiave1;
}

Variant FormAnagrafica::decimaliAmmontari() const {
    // Zero is a real setting, not a missing one: 0 gives amounts without decimals, 3 gives three,
    // and only a negative value falls back to Decimali_importi.
    return Variant(qint32(decimaliValutaBox >= 0 ? decimaliValutaBox : mrc::Decimali_importi));
}

// The signals chosen fire on user action and not on setText, setCurrentIndex or setChecked, so
// CaricaRecord and Azzera_Campi can fill these fields without marking the record as changed.
// Replacing one with a signal such as textChanged would make every load look like an edit.
void FormAnagrafica::CampoDati(QWidget* campo, const QString& hint, bool evidenzia) {
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        connect(e, &QLineEdit::textEdited, this, [this] { DatiModificati = true; });
    else if (auto* c = qobject_cast<QComboBox*>(campo))
        connect(c, &QComboBox::activated, this, [this] { DatiModificati = true; });
    else if (auto* k = qobject_cast<QCheckBox*>(campo))
        connect(k, &QCheckBox::clicked, this, [this] { DatiModificati = true; });
    m_eventi->onGotFocus(campo, [this, campo, hint, evidenzia] {
        if (evidenzia) mrc::EvidenziaCampo(campo);
        // A null hint leaves the status line as it was.
        if (!hint.isNull()) MsgBar(hint);
    });
    if (evidenzia) m_eventi->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
}

ActiveBarTool* FormAnagrafica::Strumento(const QString& nome) const { return acbControlli->Tool(kBanda, nome); }

void FormAnagrafica::BarraOkAnnulla() {
    // Besides the shortcut clearing in Inizializza, this flag makes modoChiave switch mnuOk off
    // and Localizza_Record switch it on.
    m_okAnnulla = true;
    ActiveBarBand* b = acbControlli->Band(kBanda);
    for (ActiveBarTool* t : b->Tools()) {
        t->setVisible(false);
        t->setEnabled(false);
    }
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&Salva"), QStringLiteral("Salva"));
    b->addTool(QStringLiteral("mnuAnnulla"), QStringLiteral("Chiudi"), QStringLiteral("Chiude il form"))
        ->setToolTipText(QStringLiteral("Chiude il form"));
}

QWidget* FormAnagrafica::linkCampoCodice() { return m_chiave; }
QWidget* FormAnagrafica::linkCampoDescrizione() { return m_descrizione; }

Variant FormAnagrafica::clientID() const { return mrc::clientID; }
qint32 FormAnagrafica::hWnd() { return mrc::HandleFinestra(this); }

// Stops at the first empty field, so the user gets one message at a time. Text made only of spaces
// counts as empty, and an empty list of fields passes.
bool FormAnagrafica::VerificaObbligatori(std::initializer_list<Obbligatorio> campi) {
    for (const Obbligatorio& o : campi) {
        if (!o.campo->text().trimmed().isEmpty()) continue;
        Beep();
        // The bare "Campo obbligatorio." says which field it is about.
        MsgBox(o.messaggio == QLatin1String("Campo obbligatorio.") ? mfc::CampoObbligatorio(o.campo) : o.messaggio,
               vbExclamation, windowTitle());
        mfc::ImpostaFocus(o.campo);
        return false;
    }
    return true;
}

clsF4Ravo& FormAnagrafica::ListeF4() {
    // One object shared by every window and kept until the program ends. It is constructed on the
    // first call even when mrc::objF4 exists, and mrc::objF4 is tested again at each call.
    static clsF4Ravo propria;
    return mrc::objF4 ? *mrc::objF4 : propria;
}

db::ConnectionPtr FormAnagrafica::Connessione() { return mrc::ConnessioneAziendaAttiva(); }

bool FormAnagrafica::EsisteInTabella(const QString& tabella, const QString& colonnaChiave, const QString& codice) {
    // Table and column become part of the condition's text, while the code travels apart as a
    // Variant. For "Nazioni" and "Codice Nazione" the column reads [Nazioni].[Codice Nazione].
    // Passing both names to a single arg call keeps a % inside the first from being taken as a
    // placeholder.
    const registry::Chiave chiave =
        registry::Chiave().Uguale(QStringLiteral("[%1].[%2]").arg(tabella, colonnaChiave), Variant(codice));
    return registry::Esiste(Connessione(), tabella, chiave, colonnaChiave, nullptr);
}

QWidget* FormAnagrafica::CampoChiaveVuota() const { return m_chiave; }

bool FormAnagrafica::ChiaveVuota() const { return m_chiave->text().trimmed().isEmpty(); }

void FormAnagrafica::DimensioneSuperficie(int larghezzaTwips, int altezzaTwips) {
    m_superficie->resize(mrc::TwipInPixel(larghezzaTwips), mrc::TwipInPixel(altezzaTwips));
}

QLineEdit* FormAnagrafica::CampoTesto(const QString& nome, QWidget* parent, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    ImpostaMaxLength(e, maxLength);
    return e;
}

QLabel* FormAnagrafica::Etichetta(const QString& nome, const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(nome);
    return l;
}

QLineEdit* FormAnagrafica::CampoTesto(const QString& nome, QWidget* parent, int maxLength, int left, int top,
                                      int width) {
    QLineEdit* e = CampoTesto(nome, parent, maxLength);
    Posiziona(e, left, top, width, 315);
    return e;
}

QLabel* FormAnagrafica::Etichetta(const QString& nome, const QString& caption, QWidget* parent, int left, int top) {
    QLabel* l = Etichetta(nome, caption, parent);
    // The offset lowers the label to the text of the field beside it: for a row at 600 the field
    // starts at 600 and its label at 645.
    Posiziona(l, left, top + 45);
    return l;
}

void FormAnagrafica::Posiziona(QWidget* controllo, int left, int top, int width, int height) {
    controllo->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    // A width or height of 0 takes that dimension from the size hint, which depends on caption and
    // font, so set those before calling this. The two are independent: a fixed width may go with a
    // natural height.
    const QSize s = controllo->sizeHint();
    controllo->resize(width > 0 ? mrc::TwipInPixel(width) : s.width(),
                      height > 0 ? mrc::TwipInPixel(height) : s.height());
}

// ---- Status line ----

void FormAnagrafica::MsgBar(const QString& testo, bool pausa) {
    mfc::ScorriAControlloAttivo();
    stbStato->MsgBar(testo, pausa ? -1 : 0);
}

// ---- Modes ----

void FormAnagrafica::attivaStrumenti(bool cancella, bool nuovo, bool ripristina) {
    AttivaStrumentiRecord(acbControlli, cancella, nuovo, ripristina);
}

QString FormAnagrafica::nomeModoDescrizione() const {
    return nomeDescrizione.isEmpty() ? m_descrizione->objectName() : nomeDescrizione;
}

// Picks the routine by the shape of the key: two parts, code plus a second control, or code alone.
// A first part takes precedence, so secondoControlloChiave is ignored when m_chiave1 is set. It
// can run twice in a row, from tornaAllaChiave and from the focus event, so ModoChiaveImpostato
// overrides must bear repetition.
void FormAnagrafica::modoChiave() {
    if (m_chiave1)
        mfc::ImpostaModoChiave2(m_chiave1->objectName(), m_chiave->objectName(), nomeModoDescrizione(), this);
    else if (!secondoControlloChiave.isEmpty())
        mfc::ImpostaModoChiave2(m_chiave->objectName(), secondoControlloChiave, nomeModoDescrizione(), this);
    else
        mfc::ImpostaModoChiave(m_chiave->objectName(), nomeModoDescrizione(), this);
    attivaStrumenti(false, false, false);
    if (m_okAnnulla) Strumento(QStringLiteral("mnuOk"))->setEnabled(false);
    // Kept last so that a window's own tool settings are not overwritten by the lines above.
    ModoChiaveImpostato();
}

// The choice of case must match modoChiave, or controls disabled by one would not be restored by
// the other. The tools are left to the callers and to Localizza_Record.
void FormAnagrafica::modoDati() {
    if (m_chiave1)
        mfc::ImpostaModoDati2(m_chiave1->objectName(), m_chiave->objectName(), nomeModoDescrizione(), this);
    else if (!secondoControlloChiave.isEmpty())
        mfc::ImpostaModoDati2(m_chiave->objectName(), secondoControlloChiave, nomeModoDescrizione(), this);
    else
        mfc::ImpostaModoDati(m_chiave->objectName(), nomeModoDescrizione(), this);
}

// Two-part key: the first part, not the code, puts the window into key entry.
void FormAnagrafica::chiave1GotFocus() {
    modoChiave();
    // Enabled after modoChiave so that the user can move to a record from key entry, before typing
    // a code.
    acbControlli->Tool(kBanda, QStringLiteral("mnuPrecedente"))->setEnabled(true);
    acbControlli->Tool(kBanda, QStringLiteral("mnuSuccessivo"))->setEnabled(true);
    MsgBar(m_hintChiave1);
}

// The order of the tests matters: a linked window's first show wins over all, then a two-part key,
// then DeviaFocusChiave, which is therefore not asked for two-part keys. Only the plain case at
// the end sets key entry.
void FormAnagrafica::chiaveGotFocus() {
    if (LINK_FORMPADRE && LINK_FIRSTSHOW) {
        // A linked window's first activation goes on to the description, which loads the code.
        mrc::FocusPrimoShowLink(this);
        m_eventi->FocusDaCodice(m_descrizione);
        return;
    }
    // Key entry was already set when the first part took the focus, so here the code only gets its
    // highlight and hint.
    if (m_chiave1) {
        MsgBar(m_hintChiave);
        mrc::EvidenziaCampo(m_chiave);
        return;
    }
    if (DeviaFocusChiave()) {
        m_eventi->FocusDaCodice(m_descrizione);
        return;
    }
    modoChiave();
    mrc::EvidenziaCampo(m_chiave);
    MsgBar(m_hintChiave);
}

// An enabled key means that no record is loaded yet. Localizza_Record disables it, so coming back
// to the description later skips the whole block and does not reload over the user's edits.
void FormAnagrafica::descrizioneGotFocus() {
    if (m_chiave->isEnabled()) {
        // Comes before the tests so that they, and the load, see the normalised key.
        PreparaChiave();
        if (ChiaveVuota()) {
            Beep();
            mfc::ImpostaFocus(CampoChiaveVuota());
            return;
        }
        if (!ChiaveAccettata()) {
            mfc::ImpostaFocus(m_chiave);
            return;
        }
        modoDati();
        // Provisional: Localizza_Record sets the tools again once it knows whether the row exists.
        attivaStrumenti(true, true, true);
        // After a failed load letturaFallita has already put the window back in key entry and
        // moved the focus, so the description must not be highlighted.
        if (!Localizza_Record()) return;
    }
    mrc::EvidenziaCampo(m_descrizione);
    MsgBar(m_hintDescrizione);
    DescrizioneAttivata();
}

// True means that the read worked, not that a row was found. A code without a row gives True with
// m_recordNuovo set, mnuCancella off and the fields ready for a new record.
bool FormAnagrafica::Localizza_Record() {
    if (m_senzaChiave) {
        try {
            // Declared inside the try block so that it is destroyed before the handler shows its
            // message; the same holds for the keyed branch.
            Clessidra c;
            CaricaRecord(QString());
        } catch (const std::exception& e) {
            letturaFallita(e);
            return false;
        }
        DatiModificati = false;
        return true;
    }
    if (m_chiave1) mfc::DisabilitaControllo(m_chiave1);
    // This also marks the record as loaded for descrizioneGotFocus, which loads whenever it finds
    // the key enabled.
    mfc::DisabilitaControllo(m_chiave);
    bool trovato = false;
    try {
        Clessidra c;
        trovato = CaricaRecord(m_chiave->text());
    } catch (const std::exception& e) {
        letturaFallita(e);
        return false;
    }
    m_recordNuovo = !trovato;
    attivaStrumenti(trovato, true, true);
    if (m_okAnnulla) Strumento(QStringLiteral("mnuOk"))->setEnabled(true);
    // Reset after the load, because a window's own change signals may have set the flag while the
    // fields were filled.
    DatiModificati = false;
    return true;
}

// Nothing of a row that could not be read stays on screen, and no save may follow
// from it: with a key the window goes back to key entry, the code kept to try again;
// without one, nothing can be saved until the window is opened again.
void FormAnagrafica::letturaFallita(const std::exception& e) {
    // The key as keyed survives the clearing of the fields.
    auto* primaParte = qobject_cast<QComboBox*>(m_chiave1);
    // qobject_cast gives null both for a null m_chiave1 and for a control of another class, so
    // what follows restores a combo box, a line edit or neither.
    auto* primaTesto = qobject_cast<QLineEdit*>(m_chiave1);
    const int indice = primaParte ? primaParte->currentIndex() : -1;
    const QString prima = primaTesto ? primaTesto->text() : QString();
    const QString codice = m_chiave ? m_chiave->text() : QString();
    Azzera_Campi();
    if (primaParte) primaParte->setCurrentIndex(indice);
    if (primaTesto) primaTesto->setText(prima);
    if (m_chiave) m_chiave->setText(codice);
    // Must follow the clearing and restoring above, which can set the flag. With it False, closing
    // asks nothing and so cannot save the emptied fields.
    DatiModificati = false;
    m_recordNuovo = false;
    if (m_senzaChiave) {
        // Closes the ways to save one by one: editing the fields, the toolbar button and the Enter
        // key.
        m_superficie->setEnabled(false);
        if (ActiveBarTool* salva = Strumento(QStringLiteral("mnuSalva"))) salva->setEnabled(false);
        invioSalva = false;
    } else {
        if (m_chiave1) mfc::AbilitaControllo(m_chiave1);
        mfc::AbilitaControllo(m_chiave);
        modoChiave();
        if (m_okAnnulla) Strumento(QStringLiteral("mnuOk"))->setEnabled(false);
    }
    // Shown only when fields, flags and mode are settled, so events handled while the message is
    // open find a consistent window.
    avvisaLetturaFallita(e);
    if (!m_senzaChiave) mfc::ImpostaFocus(m_chiave);
}

void FormAnagrafica::avvisaLetturaFallita(const std::exception& e) {
    ui().SetHourglass(false);
    // A RuntimeError carries its own description; any other exception gives its what() text, read
    // as UTF-8.
    const auto* errore = dynamic_cast<const RuntimeError*>(&e);
    const QString causa = errore ? errore->Description() : QString::fromUtf8(e.what());
    Beep();
    MsgBox(QStringLiteral("Errore durante la lettura del record.") + QLatin1Char('\r') + causa, vbExclamation,
           windowTitle());
}

// Empty fields and the key ready for the next code.
void FormAnagrafica::tornaAllaChiave() {
    Azzera_Campi();
    // Follows Azzera_Campi, which may itself set the flag. With pulituraSegnaModifiche the value
    // it left is kept.
    if (!pulituraSegnaModifiche) DatiModificati = false;
    m_recordNuovo = false;
    if (m_chiave1) mfc::AbilitaControllo(m_chiave1);
    mfc::AbilitaControllo(m_chiave);
    // A two-part key starts again from its first part.
    mfc::ImpostaFocus(m_chiave1 ? m_chiave1 : m_chiave);
    // Key entry also when the window is not the active one (no focus event then).
    modoChiave();
}

QString FormAnagrafica::ApriListaF4(const std::function<Variant(clsF4Ravo&)>& lista) {
    Variant scelta;
    // Shared by all windows, so it must be reset on the error path too; left True, it would keep
    // their checks suspended after the list is gone.
    mfc::RicercaF4InCorso = true;
    try {
        scelta = lista(ListeF4());
    } catch (...) {
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    return scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta);
}

void FormAnagrafica::eseguiF4() {
    mrc::RipristinaCampo(m_chiave);
    // The typed text is read and passed to ListaF4 before setText replaces it. A list closed
    // without a choice leaves the key empty.
    m_chiave->setText(ApriListaF4([this](clsF4Ravo&) { return ListaF4(m_chiave->text()); }));
    // Moving the focus on is what loads the chosen code. After an empty choice descrizioneGotFocus
    // finds the key empty and sends the focus back to it.
    mfc::ImpostaFocus(m_descrizione);
}

// ---- Saving ----

bool FormAnagrafica::salva() {
    // A code without a row at load time is guarded twice, by EsisteCodice before the write and by
    // the DuplicateKey error during it; both end in codicePreso. A record that was loaded from a
    // row skips both. Other errors leave the lambda for SalvaConAvviso to deal with.
    const bool scritto = SalvaConAvviso(this, [this](bool& Cancel) {
        const auto codicePreso = [&] {
            // Stored meanwhile by another window or workstation: never written over.
            ui().SetHourglass(false);
            Beep();
            MsgBox(QStringLiteral("Codice già utilizzato."), vbExclamation, windowTitle());
            Cancel = true;
            CodiceGiaUtilizzato();
            return false;
        };
        // The test on m_recordNuovo must come first: it stays False in a keyless window, where
        // m_chiave is null.
        if (m_recordNuovo && EsisteCodice(m_chiave->text())) return codicePreso();
        try {
            return SalvaRecordFinestra(Cancel);
        } catch (const RuntimeError& e) {
            // Taken between the test and the insert: the insert-only write refused it.
            if (m_recordNuovo && e.Number() == db::dberr::DuplicateKey) return codicePreso();
            throw;
        }
    }, kErroreScrittura);
    if (!scritto) return false;
    // The row exists from here on; left True, the next save of the same record would be refused as
    // a code already taken. DatiModificati is not touched, so each caller clears it.
    m_recordNuovo = false;
    RecordSalvato();
    return true;
}

// True lets the caller go on. Without changes it is True at once; No gives True without saving;
// Cancel gives annullaProsegue; Yes gives True only if validation (when asked for), the mandatory
// fields and salva all succeed.
bool FormAnagrafica::chiediMantieniModifiche(const QString& domanda, bool validaCampo, bool titoloSemplice,
                                             bool annullaProsegue) {
    if (!DatiModificati) return true;
    // Edits without a key value cannot be stored, so there is nothing to ask about. The
    // m_senzaChiave test keeps the null m_chiave of a keyless window from being read.
    if (!m_senzaChiave && !mfc::CampoValorizzato(Variant(m_chiave->text()))) return true;
    Beep();
    const MsgBoxResult r = MsgBox(domanda, vbYesNoCancel + vbQuestion,
                                  titoloSemplice ? windowTitle() : windowTitle() + QStringLiteral(" - Dati modificati"));
    if (r == vbCancel) return annullaProsegue;
    if (r != vbYes) return true;
    if (validaCampo && !m_eventi->ValidateActiveControl()) return false;
    if (!Verifica_campi_obbligatori()) return false;
    return salva();
}

// ---- Commands ----

void FormAnagrafica::Nuovo() {
    if (!Verifica_campi_obbligatori()) return;
    Clessidra c;
    if (!salva()) return;
    tornaAllaChiave();
}

void FormAnagrafica::Pulisci() {
    if (!chiediMantieniModifiche(QStringLiteral("Vuoi mantenere le modifiche?"), true)) return;
    Clessidra c;
    tornaAllaChiave();
}

void FormAnagrafica::Salva() {
    if (!Verifica_campi_obbligatori()) return;
    Clessidra c;
    // A refused or failed write keeps the flag: closing asks again.
    if (!salva()) return;
    // Cleared before the window may be unloaded, because closeEvent asks its question as long as
    // the flag is set.
    DatiModificati = false;
    if (salvaChiude) mfc::ScaricaForm(this);
}

bool FormAnagrafica::SalvaRigheVerificate(const std::vector<RigaRegistrata>& righe,
                                          const std::function<bool(bool&)>& scrittura, bool& Cancel) {
    Cancel = false;
    // The client:: prefix is needed, since the bare name would find this member function. Salvato
    // returns True; Rifiutato returns False with Cancel set; any other outcome returns False and
    // leaves Cancel as the routine set it.
    const EsitoSovrascrittura esito =
        client::SalvaRigheVerificate(Connessione(), righe, clientID(), hWnd(), [&] { return scrittura(Cancel); });
    if (esito == EsitoSovrascrittura::Rifiutato) Cancel = true;
    return esito == EsitoSovrascrittura::Salvato;
}

FormAnagrafica::RigaRegistrata FormAnagrafica::RigaDi(const QString& tabella, const registry::Chiave& chiave) {
    return {tabella, chiave.Condizione(), chiave.Parametri()};
}

bool FormAnagrafica::SalvaRecordFinestra(bool& Cancel) {
    const std::vector<RigaRegistrata> righe = RigheSalvate();
    if (righe.empty()) return Salva_Record(Cancel);
    return SalvaRigheVerificate(righe, [this](bool& c) { return Salva_Record(c); }, Cancel);
}

bool FormAnagrafica::SalvaInTransazione(const std::function<bool(bool&)>& scrittura, bool& Cancel) {
    const db::ConnectionPtr cn = Connessione();
    cn->BeginTrans();
    bool scritto = false;
    try {
        scritto = scrittura(Cancel);
    } catch (...) {
        // An error from the rollback is dropped so that the throw below passes on the first one,
        // which tells why the write failed.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
    if (scritto) cn->CommitTrans();
    else cn->RollbackTrans();
    return scritto;
}

void FormAnagrafica::Cancella() {
    Beep();
    if (!CancellazioneAmmessa()) return;
    if (MsgBox(domandaCancellazione, vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    Clessidra c;
    // If this throws, tornaAllaChiave is not reached and the record stays on screen.
    CancellaRecord(m_chiave->text());
    tornaAllaChiave();
}

void FormAnagrafica::Ripristina() {
    Beep();
    if (MsgBox(QStringLiteral("I dati sono stati modificati.") + QChar(13) + QStringLiteral("Vuoi ripristinare?"),
               vbYesNo + vbQuestion, QString()) != vbYes)
        return;
    // Decides between reading the row again over the edits and clearing the window. By default a
    // key "IT" reloads and a blank one clears.
    if (RipristinaRicarica()) {
        Localizza_Record();
        return;
    }
    Clessidra c;
    tornaAllaChiave();
}

bool FormAnagrafica::RipristinaRicarica() { return !m_chiave->text().trimmed().isEmpty(); }

void FormAnagrafica::Precedente() { sposta(false); }
void FormAnagrafica::Successivo() { sposta(true); }

void FormAnagrafica::sposta(bool successivo) {
    // Asked before the neighbour is looked up, since the move replaces every field. The focused
    // field is not validated here, unlike when closing.
    if (!chiediMantieniModifiche(QStringLiteral("Vuoi mantenere le modifiche?"), false, false, annullaSpostaProsegue))
        return;
    // Works on a copy: the key on screen changes only once a neighbour is found, so reaching the
    // end or a failed lookup leaves code and data matching.
    QString codice = m_chiave->text();
    bool trovato = false;
    try {
        trovato = RecordVicino(codice, successivo);
    } catch (const std::exception& e) {
        // The record on screen stays as it was read.
        avvisaLetturaFallita(e);
        return;
    }
    if (!trovato) {
        Beep();
        return;
    }
    m_chiave->setText(codice);
    // Needed because the move can start from key entry. The record is then loaded directly,
    // without waiting for the description to take the focus.
    modoDati();
    Localizza_Record();
}

void FormAnagrafica::Ritorno() {
    if (!Verifica_campi_obbligatori()) return;
    {
        // The inner block ends this object's life before the code is handed back to the opener.
        Clessidra c;
        // A code that was not stored is never handed back.
        if (!salva()) return;
    }
    DatiModificati = false;
    mrc::RestituisciValoreLink(this, m_chiave);
}

void FormAnagrafica::toolClick(const QString& nome) {
    // Both pointers turn null if the command destroys the window or the field, which the test at
    // the end relies on.
    QPointer<QWidget> attivo = m_eventi->activeControl();
    QPointer<FormAnagrafica> guardia(this);
    try {
        if (nome == QLatin1String("mnuPrecedente")) Precedente();
        else if (nome == QLatin1String("mnuSuccessivo")) Successivo();
        else if (nome == QLatin1String("mnuNuovo")) {
            // A field that fails its validation stops the command, so Nuovo cannot store a value
            // the field itself refuses.
            if (m_eventi->ValidateActiveControl()) Nuovo();
        } else if (nome == QLatin1String("mnuCancella")) Cancella();
        else if (nome == QLatin1String("mnuRipristina")) Ripristina();
        else if (nome == QLatin1String("mnuRitorno")) {
            Ritorno();
            // Leaves at once, as after the closing tools below, because the window may be on its
            // way out and there is no field to highlight again.
            return;
        } else if (m_senzaChiave && nome == QLatin1String("mnuSalva")) {
            if (m_eventi->ValidateActiveControl()) Salva();
        } else if (m_senzaChiave && (nome == QLatin1String("mnuEsci") || nome == QLatin1String("mnuChiudi"))) {
            mfc::ScaricaForm(this);
            return;
        } else if (nome != QLatin1String("mnuGuidaInLinea")) StrumentoFinestra(nome);
    } catch (const std::exception&) {
        // Not reported: the window stays as the action left it.
        ui().SetHourglass(false);
    }
    if (guardia && attivo && attivo->isEnabled()) mfc::EvidenziaControllo(attivo);
}

// ---- Window events ----

void FormAnagrafica::closeEvent(QCloseEvent* e) {
    // An error while saving counts as a refusal to close: the window stays open with its edits,
    // and no exception escapes into Qt's event handling.
    bool chiudi = false;
    try {
        chiudi = chiediMantieniModifiche(domandaChiusura, true, titoloChiusuraSemplice);
    } catch (const std::exception&) {
        ui().SetHourglass(false);
        chiudi = false;
    }
    if (!chiudi) {
        e->ignore();
        return;
    }
    e->accept();
    mrc::RiabilitaFormPadre(this);
}

void FormAnagrafica::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Show events come again whenever the window is shown anew; sizing and first focus must happen
    // once, or they would undo the user's own size and position.
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    // The key's hint, the first text of the status bar, shows whole where there is room.
    const QString primo = m_senzaChiave ? QString() : (m_chiave1 ? m_hintChiave1 : m_hintChiave);
    // Width in pixels of the hint plus a margin of 24; 0 means that no widening is wanted.
    const int serve = primo.isEmpty() ? 0 : stbStato->fontMetrics().horizontalAdvance(primo) + 24;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        mrc::DimensionaForm(this, adattaLarghezza, adattaAltezza);
        if (serve > stbStato->width() && sub->mdiArea()) {
            const int area = sub->mdiArea()->viewport()->width();
            // Runs after DimensionaForm, which may have changed the width. With 500 needed, a bar
            // of 420 and a window of 600, the target is 680; an area of 650 limits it to 650. A
            // window at x 100 would then end at 750, so the next line moves it to 0.
            sub->resize(std::min(sub->width() + serve - stbStato->width(), area), sub->height());
            if (sub->x() + sub->width() > area) sub->move(std::max(0, area - sub->width()), sub->y());
        }
    } else if (isWindow()) {
        // On its own (opened from an inquiry without the main window) it holds its surface too.
        mrc::MostraSuperficieIntera(static_cast<QWidget*>(this));
        if (serve > stbStato->width()) {
            const QScreen* schermo = screen();
            // Without a screen the limit is the present width, so the window does not grow.
            const int larghezza = schermo ? schermo->availableGeometry().width() - 16 : width();
            resize(std::min(width() + serve - stbStato->width(), larghezza), height());
        }
    }
    // This first focus starts the cycle: on a key field it leads to key entry, or straight to the
    // description in a linked window.
    if (m_senzaChiave) {
        if (m_primoCampo) m_eventi->FocusDaCodice(m_primoCampo);
    } else if (m_chiave1) m_eventi->FocusDaCodice(m_chiave1);
    else if (m_chiave) m_eventi->FocusDaCodice(m_chiave);
}

// The press is not consumed; it still goes to the base class. A keyless window has no
// m_descrizione, so nothing is forwarded there.
bool FormAnagrafica::eventFilter(QObject* o, QEvent* e) {
    // A press on the bare surface (or on a label or frame, which pass it on)
    // activates the surface: the description takes the focus.
    if (o == m_superficie && e->type() == QEvent::MouseButtonPress && sfondoInoltraFocus && m_descrizione)
        mfc::ImpostaFocus(m_descrizione);
    return QWidget::eventFilter(o, e);
}

} // namespace ravo::client
