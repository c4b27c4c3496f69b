/*
 * Builds the part of a registry window that the common registry and the agents share, with
 * m_varianti choosing where they differ. CreaCampi makes the controls and ConfiguraCampi then
 * connects them, so they must run in that order. CaricaDatiAnagrafici copies a record to the
 * screen, and ValoriDatiAnagrafici gathers the screen back into the data to be saved once
 * Verifica_campi_obbligatori has agreed. Between the two, the form remembers the stored web
 * password next to the one shown. Edits are tracked in DatiModificati, mostly by handlers that
 * react to the user and not to values set by code.
 */
#include "FormSoggetto.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "core/SegretiAzienda.h"
#include "fields/CampoCodice.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CommandBrowse.h"
#include "inputs/CommandMappe.h"
#include "inputs/CommandPhone.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "registry/clsLocalita.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QStyle>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// Used both as the column to read and as the name handed to SegretiAzienda::Leggi, so a change
// here affects both.
const QString kPasswordWeb = QStringLiteral("Password Web");
// The empty state of the date mask; Azzera_Campi writes it because the date box shows separators
// even without a date.
const QString kDataVuota = QStringLiteral("__/__/____");

// The names go through fromUtf8 because several columns have accented letters, such as Località; a
// Latin-1 reading would look for a column that does not exist.
QString testo(db::Recordset& T, const char* colonna) {
    return vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QString::fromUtf8(colonna)), QString()));
}

// The value is judged by its text: "0", "False" and an empty text count as not set, and anything
// else as set. So -1 and 1 both tick the box.
bool flag(db::Recordset& T, const char* colonna) {
    const Variant v = mcr::GetValoreCampo(T.Fields(QString::fromUtf8(colonna)), Variant(false));
    // A stored True reads -1 or 1 alike.
    return vb::AsText(v) != QLatin1String("0") && vb::AsText(v) != QLatin1String("False") && !vb::AsText(v).isEmpty();
}

// Every text field passes through here on its way to the save data, so all of them get the same
// string conversion.
Variant testoCampo(const QLineEdit* e) { return Variant(mcr::ConvertiInStringa(Variant(e->text()))); }

} // namespace

// The three helper objects are created here and given the form's own connection, so what they read
// comes from the same company as the record.
FormSoggetto::FormSoggetto(const QString& nome, const QString& caption, const Varianti& varianti, QWidget* parent)
    : FormAnagrafica(nome, caption, parent), m_nazioni(std::make_unique<clsNazioni>()),
      m_azienda(std::make_unique<clsAnagraficaAzienda>()),
      m_riferimenti(std::make_unique<clsRiferimentiStandard>()), m_varianti(varianti) {
    const db::ConnectionPtr cn = Connessione();
    m_nazioni->cn = cn;
    m_azienda->cn = cn;
    m_riferimenti->cn = cn;
    // This must match the object name that CreaCampi gives to the button, since the control is
    // referred to by name.
    secondoControlloChiave = QStringLiteral("cmdGenera");
    // Clearing counts as an edit: typing a code after Nuovo and closing asks.
    pulituraSegnaModifiche = true;
}

// Defined here and not in the header, so that the unique_ptr members are destroyed at a point
// where their classes can be complete.
FormSoggetto::~FormSoggetto() = default;

// Creates the controls inside their frames, which own them through Qt's parent relation. The
// object names are more than labels: ConfiguraCampi uses them as keys to find the hints, so
// renaming a control loses its hint.
void FormSoggetto::CreaCampi() {
    QWidget* s = superficie();
    auto frame = [s](const char* nome, int l, int t, int w, int h) {
        auto* f = new GroupBox(s);
        f->setObjectName(QString::fromUtf8(nome));
        Posiziona(f, l, t, w, h);
        return f;
    };
    auto pulsanteTelefono = [](QWidget* f, const char* nome, int l, int t) {
        auto* p = new CommandPhone(f);
        p->setObjectName(QString::fromUtf8(nome));
        Posiziona(p, l, t, 375, 315);
        return p;
    };
    // setAlignment replaces the whole alignment, so the vertical centring has to be stated again
    // along with the right side.
    auto destra = [](std::initializer_list<QLineEdit*> campi) {
        for (QLineEdit* e : campi) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };

    // ---- Key frame ----
    fraChiave = frame("fraChiave", 120, 60, 8040, 3660);
    // f is the frame that receives the controls that follow, and it is pointed at the next frame
    // at the start of each block. A line moved to another block changes its parent, and its
    // coordinates then count from that frame.
    QWidget* f = fraChiave;
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice"), f, 120, 240);
    txtCodiceAnagrafico = CampoTesto(QStringLiteral("txtCodiceAnagrafico"), f, 6, 1500, 240, 855);
    cmdGenera = new QPushButton(f);
    cmdGenera->setObjectName(QStringLiteral("cmdGenera"));
    cmdGenera->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    cmdGenera->setToolTip(QStringLiteral("Genera un nuovo codice"));
    Posiziona(cmdGenera, 2400, 240, 375, 315);
    Etichetta(QStringLiteral("lblUltimoCodice"), QStringLiteral("Ultimo codice"), f, 3000, 240);
    txtUltimoCodice = CampoTesto(QStringLiteral("txtUltimoCodice"), f, 6, 4200, 240, 855);
    lblDes = Etichetta(QStringLiteral("lblDes"), QStringLiteral("Rag. sociale"), f, 120, 660);
    txtRagioneSociale = CampoTesto(QStringLiteral("txtRagioneSociale"), f, 40, 1500, 660, 5400);
    txtRagioneSociale2 = CampoTesto(QStringLiteral("txtRagioneSociale2"), f, 40, 1500, 1080, 5400);
    Etichetta(QStringLiteral("lblPI"), QStringLiteral("Partita IVA"), f, 120, 1500);
    txtPI = CampoTesto(QStringLiteral("txtPI"), f, 16, 1500, 1500, 2000);
    Etichetta(QStringLiteral("lblCF"), QStringLiteral("Codice fiscale"), f, 3700, 1500);
    txtCF = CampoTesto(QStringLiteral("txtCF"), f, 16, 4900, 1500, 2000);
    Etichetta(QStringLiteral("lblIndirizzo"), QStringLiteral("Indirizzo"), f, 120, 1920);
    txtIndirizzo = CampoTesto(QStringLiteral("txtIndirizzo"), f, 30, 1500, 1920, 5400);
    Etichetta(QStringLiteral("lblCap"), QStringLiteral("C.A.P."), f, 120, 2340);
    txtCap = CampoTesto(QStringLiteral("txtCap"), f, 5, 1500, 2340, 700);
    lblLocalità = Etichetta(QStringLiteral("lblLocalità"), QStringLiteral("Località"), f, 2300, 2340);
    txtLocalità = CampoTesto(QStringLiteral("txtLocalità"), f, 30, 3100, 2340, 3000);
    Etichetta(QStringLiteral("lblProvincia"), QStringLiteral("Provincia"), f, 6200, 2340);
    txtProvincia = CampoTesto(QStringLiteral("txtProvincia"), f, 2, 7100, 2340, 450);
    lblNazione = Etichetta(QStringLiteral("lblNazione"), QStringLiteral("Nazione"), f, 120, 2760);
    txtCodiceNazione = CampoTesto(QStringLiteral("txtCodiceNazione"), f, 3, 1500, 2760, 600);
    txtDescrizioneNazione = CampoTesto(QStringLiteral("txtDescrizioneNazione"), f, 20, 2160, 2760, 3000);
    mapStandard = new CommandMappe(f);
    mapStandard->setObjectName(QStringLiteral("mapStandard"));
    Posiziona(mapStandard, 5300, 2760, 375, 315);
    Etichetta(QStringLiteral("lblLibero1"), QStringLiteral("Libero"), f, 120, 3180);
    txtLibero1 = CampoTesto(QStringLiteral("txtLibero1"), f, 50, 1500, 3180, 4600);
    chkObsoleto = new QCheckBox(QStringLiteral("Obsoleto"), f);
    chkObsoleto->setObjectName(QStringLiteral("chkObsoleto"));
    Posiziona(chkObsoleto, 6300, 3180);

    // ---- Contacts ----
    Frame1 = frame("Frame1", 8280, 60, 7200, 5460);
    f = Frame1;
    Etichetta(QStringLiteral("lblTelefono"), QStringLiteral("Telefono"), f, 120, 240);
    txtTelefono = CampoTesto(QStringLiteral("txtTelefono"), f, 20, 1700, 240, 1900);
    phoTelefono = pulsanteTelefono(f, "phoTelefono", 3640, 240);
    txtTelefono2 = CampoTesto(QStringLiteral("txtTelefono2"), f, 20, 4100, 240, 1900);
    phoTelefono2 = pulsanteTelefono(f, "phoTelefono2", 6040, 240);
    Etichetta(QStringLiteral("lblFax"), QStringLiteral("Fax"), f, 120, 660);
    txtFax = CampoTesto(QStringLiteral("txtFax"), f, 20, 1700, 660, 1900);
    phoFax = pulsanteTelefono(f, "phoFax", 3640, 660);
    txtFax2 = CampoTesto(QStringLiteral("txtFax2"), f, 20, 4100, 660, 1900);
    phoFax2 = pulsanteTelefono(f, "phoFax2", 6040, 660);
    Etichetta(QStringLiteral("lblCellulare"), QStringLiteral("Telefono cellulare"), f, 120, 1080);
    txtCellulare = CampoTesto(QStringLiteral("txtCellulare"), f, 20, 1700, 1080, 1900);
    phoCellulare = pulsanteTelefono(f, "phoCellulare", 3640, 1080);
    txtCellulare2 = CampoTesto(QStringLiteral("txtCellulare2"), f, 20, 4100, 1080, 1900);
    phoCellulare2 = pulsanteTelefono(f, "phoCellulare2", 6040, 1080);
    destra({txtTelefono, txtTelefono2, txtFax, txtFax2, txtCellulare, txtCellulare2});
    Etichetta(QStringLiteral("lblContatto"), QStringLiteral("Contatto"), f, 120, 1500);
    txtContatto = CampoTesto(QStringLiteral("txtContatto"), f, 35, 1700, 1500, 4300);
    Etichetta(QStringLiteral("lblEmail"), QStringLiteral("E-mail"), f, 120, 1920);
    // The number before the coordinates depends on the variant here: 255 for the common registry
    // and 50 for the agents. PEC follows the same rule, while the web address has 255 and 80.
    txtEmail = CampoTesto(QStringLiteral("txtEmail"), f, m_varianti.comuni ? 255 : 50, 1700, 1920, 4300);
    cmdEmail = new QPushButton(f);
    cmdEmail->setObjectName(QStringLiteral("cmdEmail"));
    cmdEmail->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    Posiziona(cmdEmail, 6040, 1920, 375, 315);
    Etichetta(QStringLiteral("lblPEC"), QStringLiteral("PEC"), f, 120, 2340);
    txtPEC = CampoTesto(QStringLiteral("txtPEC"), f, m_varianti.comuni ? 255 : 50, 1700, 2340, 4300);
    Etichetta(QStringLiteral("lblWeb"), QStringLiteral("Sito WEB"), f, 120, 2760);
    txtWeb = CampoTesto(QStringLiteral("txtWeb"), f, m_varianti.comuni ? 255 : 80, 1700, 2760, 4300);
    broSitoWeb = new CommandBrowse(f);
    broSitoWeb->setObjectName(QStringLiteral("broSitoWeb"));
    Posiziona(broSitoWeb, 6040, 2760, 375, 315);
    Etichetta(QStringLiteral("lblUtenteWeb"), QStringLiteral("Utente WEB"), f, 120, 3180);
    txtUtenteWeb = CampoTesto(QStringLiteral("txtUtenteWeb"), f, 40, 1700, 3180, 3000);
    Etichetta(QStringLiteral("lblPasswordWeb"), QStringLiteral("Password WEB"), f, 120, 3600);
    txtPasswordWeb = CampoTesto(QStringLiteral("txtPasswordWeb"), f, 40, 1700, 3600, 3000);
    // The echo mode hides the characters on screen only; text() still returns them, which the
    // comparison in ValoriDatiAnagrafici relies on.
    txtPasswordWeb->setEchoMode(QLineEdit::Password);
    Etichetta(QStringLiteral("lblCodiceSelezione"), QStringLiteral("Codice statistico"), f, 120, 4020);
    txtCodiceSelezione = CampoTesto(QStringLiteral("txtCodiceSelezione"), f, 4, 1700, 4020, 700);
    chkRichiestaDati = new QCheckBox(QStringLiteral("Richiesta tratt. dati pers."), f);
    chkRichiestaDati->setObjectName(QStringLiteral("chkRichiestaDati"));
    Posiziona(chkRichiestaDati, 120, 4500);
    chkAutorizzazioneDati = new QCheckBox(QStringLiteral("Autorizzaz. tratt. dati pers."), f);
    chkAutorizzazioneDati->setObjectName(QStringLiteral("chkAutorizzazioneDati"));
    Posiziona(chkAutorizzazioneDati, 3600, 4500);

    // ---- Natural person ----
    FrameBox1 = frame("FrameBox1", 120, 3780, 8040, 2280);
    f = FrameBox1;
    chkPersonaFisica = new QCheckBox(QStringLiteral("Persona Fisica"), f);
    chkPersonaFisica->setObjectName(QStringLiteral("chkPersonaFisica"));
    Posiziona(chkPersonaFisica, 120, 200);
    Etichetta(QStringLiteral("lblCognome"), QStringLiteral("Cognome"), f, 120, 560);
    txtCognome = CampoTesto(QStringLiteral("txtCognome"), f, 25, 1500, 560, 2600);
    Etichetta(QStringLiteral("lblNome"), QStringLiteral("Nome"), f, 4200, 560);
    txtNome = CampoTesto(QStringLiteral("txtNome"), f, 25, 4900, 560, 2600);
    lblSesso = Etichetta(QStringLiteral("lblSesso"), QStringLiteral("Sesso"), f, 120, 980);
    optM = new QRadioButton(QStringLiteral("M"), f);
    optM->setObjectName(QStringLiteral("optM"));
    Posiziona(optM, 1500, 980);
    // Qt makes radio buttons with the same parent exclusive, so optM and optF must stay in one
    // frame for a choice of one to clear the other.
    optF = new QRadioButton(QStringLiteral("F"), f);
    optF->setObjectName(QStringLiteral("optF"));
    Posiziona(optF, 2200, 980);
    Etichetta(QStringLiteral("lblDataNascita"), QStringLiteral("Data di nascita"), f, 3400, 980);
    txtDataNascita = new TextBoxDate(f);
    txtDataNascita->setObjectName(QStringLiteral("txtDataNascita"));
    Posiziona(txtDataNascita, 4900, 980, 1600, 315);
    Etichetta(QStringLiteral("lblLocalitaNascita"), QStringLiteral("Località di nascita"), f, 120, 1400);
    txtLocalitàNascita = CampoTesto(QStringLiteral("txtLocalitàNascita"), f, 30, 1500, 1400, 3600);
    Etichetta(QStringLiteral("lblProvinciaNascita"), QStringLiteral("Provincia"), f, 5300, 1400);
    txtProvinciaNascita = CampoTesto(QStringLiteral("txtProvinciaNascita"), f, 2, 6200, 1400, 450);
    lblNazioneNascita = Etichetta(QStringLiteral("lblNazioneNascita"), QStringLiteral("Nazione di nascita"), f, 120, 1820);
    txtCodiceNazioneNascita = CampoTesto(QStringLiteral("txtCodiceNazioneNascita"), f, 3, 1680, 1820, 480);
    txtDescrizioneNazioneNascita = CampoTesto(QStringLiteral("txtDescrizioneNazioneNascita"), f, 20, 2220, 1820, 1780);
    lblNazioneDomicilio = Etichetta(QStringLiteral("lblNazioneDomicilio"), QStringLiteral("Nazione domicilio"), f, 4080, 1820);
    txtCodiceNazioneDomicilio = CampoTesto(QStringLiteral("txtCodiceNazioneDomicilio"), f, 3, 5640, 1820, 480);
    txtDescrizioneNazioneDomicilio = CampoTesto(QStringLiteral("txtDescrizioneNazioneDomicilio"), f, 20, 6180, 1820, 1780);
    // The tooltip tells the user that these labels can be clicked; EtichettaLista gives them that
    // behaviour later.
    for (QLabel* l : {lblNazioneNascita, lblNazioneDomicilio})
        l->setToolTip(QStringLiteral("Cliccare per lista nazioni (per una visualizzazione completa pulire il campo codice)"));

    // ---- Notes ----
    Frame6 = frame("Frame6", 120, 6180, 8040, 1200);
    Etichetta(QStringLiteral("lblNote"), QStringLiteral("Note"), Frame6, 120, 160);
    txtNote = new QPlainTextEdit(Frame6);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    Posiziona(txtNote, 1500, 160, 6400, 950);

    // Display only.
    for (QLineEdit* e : {txtUltimoCodice, txtDescrizioneNazione, txtDescrizioneNazioneNascita,
                         txtDescrizioneNazioneDomicilio})
        mfc::DisabilitaCampo(e);
    // The starting values are set before ConfiguraCampi connects the box, so this tick does not
    // yet run RegolaPersonaFisica.
    chkPersonaFisica->setChecked(true);
    optM->setChecked(true);
}

// Connects the controls made by CreaCampi to edit tracking, hints, checks and lists. The hash
// holds the hint texts by object name. The handlers that need it later capture it by value,
// because the caller's hash may be gone by the time they run.
void FormSoggetto::ConfiguraCampi(const QHash<QString, QString>& h) {
    // Captures the hash by reference, which is fine because this helper is used during the call
    // alone. A name without an entry gives a null string, a difference that CampoPercentuale
    // checks.
    auto hint = [&h](QWidget* w) { return h.value(w->objectName()); };
    FormEvents* fe = eventi();

    for (QLineEdit* e : {txtRagioneSociale2, txtPI, txtCF, txtLibero1, txtIndirizzo, txtCap, txtLocalità, txtTelefono,
                         txtTelefono2, txtFax, txtFax2, txtCellulare, txtCellulare2, txtContatto, txtEmail, txtPEC,
                         txtWeb, txtUtenteWeb, txtPasswordWeb, txtCognome, txtNome, txtLocalitàNascita})
        CampoDati(e, hint(e));
    for (QLineEdit* e : {txtProvincia, txtProvinciaNascita, txtCodiceSelezione}) CampoMaiuscolo(e, hint(e));
    CampoNazione(txtCodiceNazione, txtDescrizioneNazione, lblNazione, hint(txtCodiceNazione));
    CampoNazione(txtCodiceNazioneNascita, txtDescrizioneNazioneNascita, lblNazioneNascita,
                 hint(txtCodiceNazioneNascita));
    CampoNazione(txtCodiceNazioneDomicilio, txtDescrizioneNazioneDomicilio, lblNazioneDomicilio,
                 hint(txtCodiceNazioneDomicilio));
    for (QCheckBox* c : {chkObsoleto, chkRichiestaDati, chkAutorizzazioneDati, chkPersonaFisica})
        CampoDati(c, hint(c), false);
    for (QRadioButton* o : {optM, optF}) {
        // clicked is emitted for the user's action and not for setChecked, so showing a record
        // does not mark it as edited.
        connect(o, &QRadioButton::clicked, this, [this] { DatiModificati = true; });
        fe->onGotFocus(o, [this, o, h] { if (h.contains(o->objectName())) MsgBar(h.value(o->objectName())); });
    }
    connect(txtNote, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged is also emitted when code fills the notes. The focus check lets loading and
        // clearing pass without marking an edit or cutting a stored text.
        if (!txtNote->hasFocus()) return;
        DatiModificati = true;
        // 255 characters at most, for what the user types or pastes only.
        const QString t = txtNote->toPlainText();
        if (t.size() <= 255) return;
        // setPlainText would emit textChanged again and re-enter this handler. A pasted text of
        // 300 characters keeps its first 255; when the notes are already full, a character typed
        // at the start pushes the last one out. The cursor is moved because setPlainText sends it
        // back to the beginning.
        QSignalBlocker blocco(txtNote);
        txtNote->setPlainText(t.left(255));
        txtNote->moveCursor(QTextCursor::End);
    });
    fe->onGotFocus(txtNote, [this, h] {
        mrc::EvidenziaCampo(txtNote);
        MsgBar(h.value(QStringLiteral("txtNote")));
    });
    fe->onLostFocus(txtNote, [this] { mrc::RipristinaCampo(txtNote); });
    // The notes need Enter for themselves: the window's Enter does not run there.
    fe->onFormKeyPress([this](int& k) {
        // The agent window keeps the active control in view at every key.
        if (!m_varianti.comuni) mfc::ScorriAControlloForm(this);
        if (k == 13 && txtNote->hasFocus()) return;
        mfc::KeyPressFormNuovo(this, txtCodiceAnagrafico, k, false);
    });

    // The birth date.
    connect(txtDataNascita, &CampoComposto::Change, this, [this] {
        // The date box is a composite, so the focus sits on a widget inside it and hasFocus on the
        // box itself would not do. Dates set by code while the focus is elsewhere leave the mark
        // alone.
        if (txtDataNascita->isAncestorOf(QApplication::focusWidget())) DatiModificati = true;
    });
    fe->onGotFocus(txtDataNascita, [this, h] {
        mrc::EvidenziaCampo(txtDataNascita);
        MsgBar(h.value(QStringLiteral("txtDataNascita")));
    });
    fe->onLostFocus(txtDataNascita, [this] { mrc::RipristinaCampo(txtDataNascita); });
    fe->onValidate(txtDataNascita, [this](bool& Cancel) { mfc::ValidateData(txtDataNascita, Cancel); });

    // Digits only in the postcode (and in the agents' code).
    fe->onKeyPress(txtCap, [this](int& k) { mfc::KeyPressSoloCifre(txtCap, k); });
    if (!m_varianti.comuni)
        fe->onKeyPress(txtCodiceAnagrafico, [this](int& k) { mfc::KeyPressSoloCifre(txtCodiceAnagrafico, k); });

    // The town list fills town, province and postcode.
    fe->onKeyDown(txtLocalità, [this](int& KeyCode, int Shift) {
        // A combination such as Shift+F4 is left to others. Setting the code to zero then marks
        // the key as used, so that it is not handled a second time.
        if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
        KeyCode = 0;
        f4Localita();
    });
    EtichettaLista(lblLocalità, txtLocalità);

    // The natural-person switch runs on every change of the box's value.
    connect(chkPersonaFisica, &QCheckBox::stateChanged, this, [this] { RegolaPersonaFisica(); });

    // Buttons bound to their fields.
    const std::pair<CommandPhone*, QLineEdit*> telefoni[] = {
        {phoTelefono, txtTelefono}, {phoTelefono2, txtTelefono2}, {phoFax, txtFax},
        {phoFax2, txtFax2},         {phoCellulare, txtCellulare}, {phoCellulare2, txtCellulare2}};
    // The buttons are given the boxes and not their texts, so a number edited later is still
    // within their reach. Both pointers are captured by value, since the array is gone when the
    // focus handler runs.
    for (auto [p, box] : telefoni) {
        p->setTextboxTelefono(box);
        fe->onGotFocus(p, [this, p, box] {
            p->setTextboxTelefono(box);
            MsgBar(QStringLiteral("Premere per chiamare con skype o tramite combinatore telefonico."));
        });
    }
    legatoMappa();
    // Binding again at each focus reads the company's address once more, so a change made since
    // the window was opened is picked up.
    fe->onGotFocus(mapStandard, [this] { legatoMappa(); });
    broSitoWeb->setTextboxIndirizzo(txtWeb);
    broSitoWeb->setTextboxChiave1(txtCodiceAnagrafico);
    broSitoWeb->setNomeScript(m_varianti.nomeScript);
    broSitoWeb->setTextboxUser(txtUtenteWeb);
    broSitoWeb->setTextboxPassword(txtPasswordWeb);
    // The button borrows this object; ownership stays with the form's m_riferimenti.
    broSitoWeb->setobjRiferimentiStandard(m_riferimenti.get());
    fe->onGotFocus(broSitoWeb, [this] { MsgBar(QStringLiteral("Premere per aprire il browser all'indirizzo specificato.")); });
    fe->onGotFocus(cmdEmail, [this] {
        MsgBar(QStringLiteral("Premere per inviare un messaggio di posta elettronica all'indirizzo email specificato."));
    });
    connect(cmdEmail, &QPushButton::clicked, this, [this] { mcr::ApriEmail(this, txtEmail->text()); });
    connect(cmdGenera, &QPushButton::clicked, this, [this] { generaCodice(); });

    // Fills the box that generaCodice counts from, so it has to happen before the user can ask for
    // a new code.
    AggiornaUltimoCodice();
}

// ---- Field kinds ----

void FormSoggetto::CampoMaiuscolo(QLineEdit* campo, const QString& hint) {
    // Adds upper-casing to an ordinary data field at a moment that depends on the variant: during
    // validation for the common registry, when the focus leaves for the agents. In both, the text
    // on screen may still be in lower case while the user is typing.
    CampoDati(campo, hint);
    if (m_varianti.comuni) {
        eventi()->onValidate(campo, [campo](bool& Cancel) {
            // This check changes the text and does not refuse it, so the user can always leave the
            // field.
            Cancel = false;
            campo->setText(campo->text().toUpper());
        });
    } else {
        eventi()->onLostFocus(campo, [campo] {
            campo->setText(campo->text().toUpper());
            mrc::RipristinaCampo(campo);
        });
    }
}

void FormSoggetto::CampoNazione(QLineEdit* codice, QLineEdit* descrizione, QLabel* etichetta, const QString& hint) {
    (void)descrizione;
    // A nation code gets the edit tracking and hint of a data field, then its list with F4, its
    // check, and the linked window with F3. The handlers capture the code box, so one set of
    // methods serves the three nations.
    CampoDati(codice, hint);
    ImpostaCampoCodice(
        codice, [](const QString& t) { return ListeF4().F4_Nazioni(Variant(t), Variant(qint16(1))); },
        [this, codice](bool& Cancel) { VerificaNazione(codice, Cancel); }, {}, [this, codice] { f3Nazione(codice); });
    // A nation code holds letters: its check never turns into a search.
    eventi()->onValidate(codice, [this, codice](bool& Cancel) { VerificaNazione(codice, Cancel); });
    // The label opens the same list as F4, for those who use the mouse.
    EtichettaLista(etichetta, codice);
}

// Sets up a percentage field: keys are filtered while typing, the value is checked on leaving, and
// the text gets its final form when the focus is lost. The key and focus helpers work on the box
// directly.
void FormSoggetto::CampoPercentuale(QLineEdit* campo, const QString& hint) {
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(campo, &QLineEdit::textEdited, this, [this] { DatiModificati = true; });
    FormEvents* fe = eventi();
    fe->onGotFocus(campo, [this, campo, hint] {
        // A null hint means that no hint was given, and the message bar keeps its text; an empty
        // hint that is present would clear it.
        if (!hint.isNull()) MsgBar(hint);
        mfc::EvidenziaCampo(campo);
    });
    fe->onKeyDown(campo, [campo](int& KeyCode, int) { mfc::KeyDownDecimale(campo, KeyCode); });
    fe->onKeyPress(campo, [this, campo](int& k) {
        mfc::KeyPressDecimale(campo, k);
        // A key that is zero after the filter does not count as an edit. For the others the mark
        // is set here too, because a change the filter makes by code would not emit textEdited.
        if (k != 0) DatiModificati = true;
    });
    fe->onValidate(campo, [campo](bool& Cancel) { mfc::ValidatePercentuale(campo, Cancel); });
    fe->onLostFocus(campo, [campo] { mfc::LostFocusPercentuale(campo); });
}

void FormSoggetto::EtichettaLista(QLabel* etichetta, QWidget* campo) {
    eventi()->onClick(etichetta, [etichetta, campo] {
        // Both are checked because the label may still be enabled while its field is not. Without
        // the check a click could change a field closed to editing, such as the nation of birth
        // when the person is not a natural one.
        if (etichetta->isEnabled() && campo->isEnabled()) EseguiF4(campo);
    });
}

// Checks a nation code and shows its description in the box that belongs to it. It serves
// validation, loading and clearing alike, so code and description stay in step whichever way the
// code was set.
void FormSoggetto::VerificaNazione(QLineEdit* codice, bool& Cancel) {
    Cancel = false;
    if (m_varianti.comuni) {
        const QString t = codice->text().trimmed().toUpper();
        // For the common registry " it " becomes "IT" before the lookup. The text is written back
        // only when it differs, which avoids needless change signals and keeps the cursor in
        // place.
        if (t != codice->text()) codice->setText(t);
    }
    // The description box is found from the code box. Whatever is not one of the first two is
    // taken as the domicile, so a fourth nation field would need a branch of its own.
    QLineEdit* descrizione = codice == txtCodiceNazione          ? txtDescrizioneNazione
                             : codice == txtCodiceNazioneNascita ? txtDescrizioneNazioneNascita
                                                                 : txtDescrizioneNazioneDomicilio;
    // The lookup gets the address of Cancel and this wrapper of the field, so it can refuse the
    // code and act on the box it came from.
    ControlloCampo controllo(codice);
    descrizione->setText(vb::AsText(m_nazioni->GetDescrizioneNazione(Variant(codice->text()), &Cancel, &controllo)));
}

// Refreshes the three descriptions after a load or a clear. The refusals end in a local variable,
// so an unknown code in an old record does not keep it from being shown.
void FormSoggetto::VerificaNazioni() {
    for (QLineEdit* e : {txtCodiceNazione, txtCodiceNazioneNascita, txtCodiceNazioneDomicilio}) {
        bool Cancel = false;
        VerificaNazione(e, Cancel);
    }
}

void FormSoggetto::f3Nazione(QLineEdit* codice) {
    // The code is brought to its standard form first, so the field and the linked window work with
    // the same text.
    codice->setText(mcr::FormattaCodiceNazione(Variant(codice->text())));
    ui().SetHourglass(true);
    mrc::ApriFinestraCollegata(QStringLiteral("frmNazioni"), this, codice, codice->text());
    ui().SetHourglass(false);
}

void FormSoggetto::f4Localita() {
    mrc::RipristinaCampo(txtLocalità);
    QString id;
    // This flag is shared by the whole program, so it has to be lowered on both ways out. The
    // catch does so and passes the exception on; otherwise the search would count as still running
    // after a failed list.
    mfc::RicercaF4InCorso = true;
    try {
        id = ListeF4().F4_Localita(Variant(txtLocalità->text()));
    } catch (...) {
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    const qint32 numero = mcr::ConvertiInLong(Variant(mcr::ConvertiInCurrency(Variant(id))));
    // Zero stands for no town chosen, and the three fields then keep what they had. Otherwise the
    // number identifies the town, whose name, province and postcode are written together so that
    // they agree.
    if (numero != 0) {
        Variant localita, provincia, cap;
        clsLocalita().GetDatiLocalità(numero, localita, provincia, cap);
        txtLocalità->setText(vb::AsText(localita));
        txtProvincia->setText(vb::AsText(provincia));
        txtCap->setText(vb::AsText(cap));
        // Values set by code are not noticed as the user's edits, so the mark is set by hand.
        DatiModificati = true;
    }
    // The highlight was taken off before the list opened; it is put back and the focus returned,
    // whether a town was chosen or not.
    mrc::EvidenziaCampo(txtLocalità);
    mfc::ImpostaFocus(txtLocalità);
}

// Binds the map button to the address boxes and gives it the company's own address as the starting
// point. ConfiguraCampi calls it once and again at each focus on the button.
void FormSoggetto::legatoMappa() {
    mapStandard->setTextboxIndirizzo(txtIndirizzo);
    mapStandard->setTextboxCap(txtCap);
    mapStandard->setTextboxLocalita(txtLocalità);
    mapStandard->setTextboxProvincia(txtProvincia);
    mapStandard->setTextboxDescrizioneNazione(txtDescrizioneNazione);
    Variant nome, indEs, capEs, locEs, provEs, indirizzo, cap, localita, provincia, cf, pi;
    try {
        m_azienda->GetDatiFiscaliAzienda(nome, indEs, capEs, locEs, provEs, indirizzo, cap, localita, provincia, cf, pi);
    } catch (const std::exception&) {
        // The boxes are already bound at this point, so if the company's data cannot be read the
        // button still has the destination; just the starting address is not updated.
        return;
    }
    // The receivers of the company's data are fixed-width.
    auto largo = [](const Variant& v, int n) { return vb::AsText(v).left(n).leftJustified(n, QLatin1Char(' ')); };
    mapStandard->setIndirizzoFrom(mrc::ComponiIndirizzo(largo(indirizzo, 25), largo(cap, 5), largo(localita, 25),
                                                        largo(provincia, 2), QString()));
}

// ---- Key ----

void FormSoggetto::ValidaChiave(bool& Cancel) {
    // The key is not refused at this point: it is brought into its standard form and accepted.
    // Whether the code exists is a separate question, answered by EsisteCodice.
    Cancel = false;
    PreparaChiave();
}

void FormSoggetto::PreparaChiave() {
    const QString codice = mcr::FormattaCodiceAnagrafico(Variant(txtCodiceAnagrafico->text()));
    // Writing the text back only when the form changed it spares a change signal for a code that
    // is already right.
    if (codice != txtCodiceAnagrafico->text()) txtCodiceAnagrafico->setText(codice);
}

Variant FormSoggetto::ListaF4(const QString& testo) {
    // The list takes this flag by address, so it needs a variable that lives through the call. The
    // archive it searches comes from the variant, which lets both registries share the method.
    bool conFiltri = true;
    return Variant(ListeF4().F4_Anagrafiche(testo, m_varianti.archivioF4, &conFiltri));
}

bool FormSoggetto::EsisteCodice(const QString& codice) {
    // Example: the last code reads 41 and a new record is proposed as 42, but another workstation
    // stores 42 first. The code is then found, the box is read again as 42, and the next proposal
    // is 43.
    const bool esiste = EsisteCodiceServizio(codice);
    // A new code stored meanwhile elsewhere: the next proposal must be read again.
    if (esiste && RecordNuovo()) AggiornaUltimoCodice();
    return esiste;
}

void FormSoggetto::AggiornaUltimoCodice() {
    const Variant massimo = GetMaxCodice();
    // An empty registry has no highest code; the box is then left blank.
    txtUltimoCodice->setText(massimo.isEmpty() || massimo.isNull() ? QString() : vb::AsText(massimo));
}

void FormSoggetto::generaCodice() {
    // Counts from the box on screen and not from the database: a last code of 41 gives 42,
    // formatted as a registry code. The number is a proposal and reserves nothing, which is why
    // EsisteCodice refreshes the box when it turns out to be taken.
    txtCodiceAnagrafico->setText(
        mcr::FormattaCodiceAnagrafico(Variant(mcr::ConvertiInDouble(Variant(txtUltimoCodice->text())) + 1)));
    mfc::ImpostaFocus(txtRagioneSociale);
}

// ---- Natural person ----

void FormSoggetto::RegolaPersonaFisica() {
    const Qt::CheckState s = chkPersonaFisica->checkState();
    // The third state means neither yes nor no, so the fields stay as they are.
    if (s == Qt::PartiallyChecked) return;
    // In key entry every data field stays read-only whatever the box says.
    if (mfc::TagForm(this) != QLatin1String("DATI")) return;
    const bool attivo = s == Qt::Checked;
    // The two nation labels are in the list because a click on them opens a search; they have to
    // close together with their code boxes.
    for (QWidget* c : std::initializer_list<QWidget*>{txtCognome, txtNome, txtLocalitàNascita, txtProvinciaNascita,
                                                      lblNazioneNascita, txtCodiceNazioneNascita, lblNazioneDomicilio,
                                                      txtCodiceNazioneDomicilio, txtDataNascita}) {
        if (attivo) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c, false);
    }
    // These have no text to protect from typing, so the plain enabled state is enough.
    for (QWidget* c : std::initializer_list<QWidget*>{lblSesso, optM, optF}) c->setEnabled(attivo);
}

// ---- The registry block ----

void FormSoggetto::mostraPassword(const Variant& memorizzata) {
    m_passwordMemorizzata = memorizzata;
    m_passwordMostrata.clear();
    m_passwordLeggibile = true;
    try {
        const SegretiAzienda::Lettura l = SegretiAzienda::Leggi(memorizzata, kPasswordWeb);
        // An unreadable password is a normal outcome on a workstation without the key. An
        // exception from the reading is treated the same way, so the rest of the record can still
        // be shown.
        if (l.stato == SegretiAzienda::Stato::NonDisponibile) m_passwordLeggibile = false;
        else m_passwordMostrata = l.testo;
    } catch (const std::exception&) {
        m_passwordLeggibile = false;
    }
    txtPasswordWeb->setText(m_passwordMostrata);
    txtPasswordWeb->setPlaceholderText(m_passwordLeggibile ? QString()
                                                           : QStringLiteral("(non leggibile su questa postazione)"));
    // The box is closed when the password cannot be read. An empty box would otherwise invite
    // typing, and ValoriDatiAnagrafici would still send back the stored value.
    txtPasswordWeb->setReadOnly(!m_passwordLeggibile);
}

// Copies a record to the screen. Codes and texts go first, and the nation descriptions are looked
// up at the end, because they depend on the codes just written.
void FormSoggetto::CaricaDatiAnagrafici(db::Recordset& T) {
    struct Testo { QLineEdit* campo; const char* colonna; };
    // One row per box and column; a new text field needs a row here, a line in
    // ValoriDatiAnagrafici and a place in Azzera_Campi, or it would be shown but not saved, or
    // left over from the record before.
    const Testo testi[] = {
        {txtRagioneSociale, "Ragione Sociale"}, {txtRagioneSociale2, "Ragione Sociale 2"},
        {txtIndirizzo, "Indirizzo"},            {txtCap, "Cap"},
        {txtLocalità, "Località"},              {txtProvincia, "Provincia"},
        {txtTelefono, "Telefono"},              {txtFax, "Fax"},
        {txtCellulare, "Cellulare"},            {txtTelefono2, "Telefono2"},
        {txtFax2, "Fax2"},                      {txtCellulare2, "Cellulare2"},
        {txtPI, "Partita Iva"},                 {txtCodiceNazione, "Codice Nazione"},
        {txtCF, "Codice Fiscale"},              {txtCodiceSelezione, "Codice selezione"},
        {txtLibero1, "Libero1"},                {txtContatto, "Contatto"},
        {txtEmail, "E-mail"},                   {txtPEC, "PEC"},
        {txtWeb, "Sito Web"},                   {txtUtenteWeb, "User Web"},
        {txtCognome, "Cognome"},                {txtNome, "Nome"},
        {txtLocalitàNascita, "Località nascita"}, {txtProvinciaNascita, "Provincia nascita"},
        {txtCodiceNazioneNascita, "Nazione nascita"}, {txtCodiceNazioneDomicilio, "Nazione Domicilio"},
    };
    for (const Testo& t : testi) t.campo->setText(testo(T, t.colonna));
    txtNote->setPlainText(testo(T, "Note"));
    // If this changes the tick, RegolaPersonaFisica runs at once and opens or closes the personal
    // fields.
    chkPersonaFisica->setChecked(flag(T, "Persona Fisica"));
    chkRichiestaDati->setChecked(flag(T, "Richiesta trattamento dati"));
    chkAutorizzazioneDati->setChecked(flag(T, "Autorizzazione trattamento dati"));
    chkObsoleto->setChecked(flag(T, "Obsoleto"));
    // The stored date is turned into the text form that the masked box expects.
    txtDataNascita->SetText(mcr::DataPerMaschera(T.Fields(QStringLiteral("Data nascita")).Value()));
    const QString sesso = testo(T, "Sesso");
    if (sesso == QLatin1String("M")) optM->setChecked(true);
    else if (sesso == QLatin1String("F")) optF->setChecked(true);
    // The raw value is passed, without the text formatting of the other fields, because it may
    // have to go back to the database exactly as it was read.
    mostraPassword(T.Fields(kPasswordWeb).Value());
    VerificaNazioni();
}

// Gathers the screen into the structure to be saved. It validates nothing itself, so
// Verifica_campi_obbligatori has to come first; being const, it can be called without changing the
// form.
void FormSoggetto::ValoriDatiAnagrafici(DatiAnagraficiSoggetto& d) const {
    d.Ragione_Sociale = testoCampo(txtRagioneSociale);
    d.Ragione_Sociale_2 = testoCampo(txtRagioneSociale2);
    d.Indirizzo = testoCampo(txtIndirizzo);
    d.Cap = testoCampo(txtCap);
    d.Località = testoCampo(txtLocalità);
    d.Provincia = testoCampo(txtProvincia);
    d.Telefono = testoCampo(txtTelefono);
    d.Fax = testoCampo(txtFax);
    d.Cellulare = testoCampo(txtCellulare);
    d.Telefono2 = testoCampo(txtTelefono2);
    d.Fax2 = testoCampo(txtFax2);
    d.Cellulare2 = testoCampo(txtCellulare2);
    d.Partita_IVA = testoCampo(txtPI);
    d.Codice_Nazione = testoCampo(txtCodiceNazione);
    d.Codice_Fiscale = testoCampo(txtCF);
    // A ticked box becomes the number 1 for the common registry and True for the agents, matching
    // the type each one expects. The Obsoleto box does not go through here and is sent as a
    // Boolean in both.
    auto spunta = [this](const QCheckBox* c) {
        // The common registry sends the check value, the agents a Boolean.
        return m_varianti.comuni ? Variant(qint16(c->isChecked() ? 1 : 0)) : Variant(c->isChecked());
    };
    d.Persona_Fisica = spunta(chkPersonaFisica);
    d.Richiesta_trattamento_dati = spunta(chkRichiestaDati);
    d.Autorizzazione_trattamento_dati = spunta(chkAutorizzazioneDati);
    d.Codice_selezione = testoCampo(txtCodiceSelezione);
    d.Libero1 = testoCampo(txtLibero1);
    d.Contatto = testoCampo(txtContatto);
    d.E_mail = testoCampo(txtEmail);
    d.PEC = testoCampo(txtPEC);
    d.Sito_Web = testoCampo(txtWeb);
    d.User_Web = testoCampo(txtUtenteWeb);
    // An unchanged password goes back in its stored protected form; without the
    // key here the stored value is kept.
    if (!m_passwordLeggibile || txtPasswordWeb->text() == m_passwordMostrata)
        d.Password_Web = m_passwordMemorizzata.isEmpty() ? Variant(QString()) : m_passwordMemorizzata;
    else
        d.Password_Web = Variant(txtPasswordWeb->text());
    // The personal fields are sent whatever the state of the Persona Fisica box, which itself goes
    // along as a separate value.
    d.Cognome = testoCampo(txtCognome);
    d.Nome = testoCampo(txtNome);
    d.Località_nascita = testoCampo(txtLocalitàNascita);
    d.Provincia_nascita = testoCampo(txtProvinciaNascita);
    d.Nazione_nascita = testoCampo(txtCodiceNazioneNascita);
    d.Nazione_domicilio = testoCampo(txtCodiceNazioneDomicilio);
    d.Data_nascita = mcr::FormattaData(Variant(txtDataNascita->Text()));
    // With neither button chosen the variants differ: the common registry saves an empty text and
    // the agents save F, since for them whatever is not M counts as F.
    if (optM->isChecked()) d.Sesso = Variant(QStringLiteral("M"));
    else if (optF->isChecked() || !m_varianti.comuni) d.Sesso = Variant(QStringLiteral("F"));
    else d.Sesso = Variant(QString());
    d.Note = Variant(mcr::ConvertiInStringa(Variant(txtNote->toPlainText())));
    d.Obsoleto = Variant(chkObsoleto->isChecked());
}

// Decides whether the record may be saved. Missing required fields stop it; a wrong tax number is
// a warning that the user may override. Returning false sends the user back to the form.
bool FormSoggetto::Verifica_campi_obbligatori() {
    if (!VerificaObbligatori({
            {txtCodiceAnagrafico, QStringLiteral("Il codice e' un campo obbligatorio.")},
            {txtRagioneSociale, QStringLiteral("La ragione sociale e' un campo obbligatorio.")},
            {txtCodiceNazione, QStringLiteral("La nazione e' un campo obbligatorio.")},
        })) {
        // Without a code the user must be able to type one, so the code box is opened again in
        // case it was closed for data entry.
        if (txtCodiceAnagrafico->text().trimmed().isEmpty()) mfc::AbilitaControllo(txtCodiceAnagrafico);
        return false;
    }
    // Area 0: Italy, and a code without a row.
    if (m_nazioni->GetAreaNazione(Variant(txtCodiceNazione->text())) != 0) return true;
    const QString correggi = QChar(13) + QStringLiteral("Vuoi correggere ?");
    if (!mcr::VerificaPartitaIva(txtPI->text().trimmed())) {
        Beep();
        // Yes puts the focus on the field and stops the save. No accepts the number as it stands
        // and goes on to the tax code, so one save can bring both questions.
        if (MsgBox(QStringLiteral("Partita IVA errata.") + correggi, vbYesNo + vbQuestion, windowTitle()) == vbYes) {
            mfc::ImpostaFocus(txtPI);
            return false;
        }
    }
    const QString cf = txtCF->text().trimmed();
    // An empty tax code is accepted without a question.
    if (cf.isEmpty()) return true;
    // Eleven characters is the length of an Italian VAT number, which companies also use as their
    // tax code. Such a value is checked by the VAT rule, and any other length, such as the 16
    // characters of a person's code, by the tax code rule.
    const bool comePartitaIva = cf.size() == 11;
    if (comePartitaIva ? mcr::VerificaPartitaIva(cf) : mcr::VerificaCodiceFiscale(cf)) return true;
    Beep();
    const QString messaggio = comePartitaIva ? QStringLiteral("Codice Fiscale/Partita IVA errato.")
                                             : QStringLiteral("Codice fiscale errato.");
    if (MsgBox(messaggio + correggi, vbYesNo + vbQuestion, windowTitle()) == vbYes) {
        mfc::ImpostaFocus(txtCF);
        return false;
    }
    // Reached when the user chose not to correct the tax code: the save goes on with it.
    return true;
}

// Brings the form to the state of a new, empty record. The password box is not in the list because
// clearing its text alone would leave the remembered value behind.
void FormSoggetto::Azzera_Campi() {
    for (QLineEdit* e : {txtCodiceAnagrafico, txtRagioneSociale, txtRagioneSociale2, txtPI, txtCF, txtLibero1,
                         txtIndirizzo, txtCap, txtLocalità, txtProvincia, txtCodiceNazione, txtTelefono, txtTelefono2,
                         txtFax, txtFax2, txtCellulare, txtCellulare2, txtContatto, txtEmail, txtPEC, txtWeb,
                         txtUtenteWeb, txtCodiceSelezione, txtCognome, txtNome, txtLocalitàNascita,
                         txtProvinciaNascita, txtCodiceNazioneNascita, txtCodiceNazioneDomicilio})
        e->clear();
    txtNote->clear();
    // Resets the box together with the remembered stored value; otherwise the password of the
    // record shown before could be saved with the next one.
    mostraPassword(Variant());
    // Unticking the first box also runs RegolaPersonaFisica if it was ticked, so the personal
    // fields follow.
    for (QCheckBox* c : {chkPersonaFisica, chkRichiestaDati, chkAutorizzazioneDati, chkObsoleto}) c->setChecked(false);
    txtDataNascita->SetText(kDataVuota);
    optM->setChecked(true);
    // The codes are empty now, so the descriptions of the previous record have to be replaced as
    // well.
    VerificaNazioni();
    // Clearing counts as an edit: the questions also need a code, which is now empty.
    DatiModificati = true;
    // The highest code may have grown with the record just saved, so it is read again before the
    // next proposal.
    AggiornaUltimoCodice();
}

} // namespace ravo::client
