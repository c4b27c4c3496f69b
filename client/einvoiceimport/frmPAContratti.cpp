/*
 * A record window for one contract row at a time: it builds the controls, loads a row into them,
 * checks them and hands them to clsPAContratti, which does the reading, saving and deleting. The
 * FormAnagrafica base supplies the window logic, and the overrides here fill in the steps specific
 * to contracts. The two lists are tied to the database by position, so loading and saving both
 * depend on the order of the entries. The base's RecordNuovo state decides whether a save names an
 * existing row or treats the code as new.
 */
#include "frmPAContratti.h"
#include "fields/TestoMultiriga.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "registry/Anagrafica.h"
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

const QString kCaption = QStringLiteral("Contratti pubblica amministrazione");
// Nothing answers F3 in the key, so the hint does not offer it.
const QString kHintCodice =
    QStringLiteral(" CAMPO OBBL. - Digitare il codice attribuito al contratto (Premere F4 per la lista dei codici)");
const QString kHintDescrizione = QStringLiteral(" CAMPO OBBLIGATORIO - Digitare la descrizione del contratto.");

// The stored value of each list is its position.
const char* const kStati[] = {"Attivo", "Annullato", "Scaduto", "Evaso"};
// A convention is stored as 2, an order as 0. Inserting or reordering entries in either list would
// change the meaning of rows already saved, so a new entry belongs at the end.
const char* const kTipi[] = {"Ordine di acquisto", "Contratto", "Convenzione"};

// The frame is owned by its Qt parent, so no caller deletes it. An empty caption is not set at
// all, which is how Frame1 is made.
GroupBox* riquadro(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width,
                   int height) {
    auto* g = new GroupBox(padre);
    g->setObjectName(nome);
    if (!caption.isEmpty()) g->SetCaption(caption);
    FormAnagrafica::Posiziona(g, left, top, width, height);
    return g;
}

// A stored position outside the list reads as its first entry, never as no entry.
void posizione(QComboBox* lista, const Variant& valore) {
    // Null and empty are tested before the conversion and read as 0. With the four states, a
    // stored 3 selects "Evaso", while 4 or -1 falls back to "Attivo". The list must already be
    // filled, since the upper bound is its current count.
    const qint32 n = valore.isNull() || valore.isEmpty() ? 0 : mcr::ConvertiInLong(valore);
    lista->setCurrentIndex(n >= 0 && n < lista->count() ? n : 0);
}

} // namespace

frmPAContratti::frmPAContratti(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmPAContratti"), kCaption, parent),
      m_contratti(std::make_unique<clsPAContratti>()) {
    // The data object works on the form's own connection, so it is assigned before any load, save
    // or lookup can use it.
    m_contratti->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    QWidget* s = superficie();
    using Disposizione::Lista;

    // ---- Code, state, description, kind, document ----
    Frame1 = riquadro(QStringLiteral("Frame1"), QString(), s, 120, 60, 8895, 1935);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice contratto"), Frame1, 120, 240);
    txtCodice = CampoTesto(QStringLiteral("txtCodice"), Frame1, 9, 1800, 240, 1335);
    Etichetta(QStringLiteral("lblStato"), QStringLiteral("Stato"), Frame1, 5160, 240);
    cmbStato = Lista(QStringLiteral("cmbStato"), Frame1, 6120, 240, 2535);
    Etichetta(QStringLiteral("lblDes"), QStringLiteral("Descrizione"), Frame1, 120, 660);
    txtDescrizione = CampoTesto(QStringLiteral("txtDescrizione"), Frame1, 255, 1800, 660, 6855);
    Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Tipo doc."), Frame1, 120, 1080);
    cmbTipo = Lista(QStringLiteral("cmbTipo"), Frame1, 1800, 1080, 2535);
    Etichetta(QStringLiteral("lblNumeroDoc"), QStringLiteral("Numero doc."), Frame1, 120, 1500);
    txtNumeroDoc = CampoTesto(QStringLiteral("txtNumeroDoc"), Frame1, 20, 1800, 1500, 2535);
    Etichetta(QStringLiteral("lblDataDoc"), QStringLiteral("Data doc."), Frame1, 5160, 1500);
    txtDataDoc = new TextBoxDate(Frame1);
    txtDataDoc->setObjectName(QStringLiteral("txtDataDoc"));
    Posiziona(txtDataDoc, 6120, 1500, 1575, 315);

    // ---- References ----
    fraRiferimenti = riquadro(QStringLiteral("fraRiferimenti"), QStringLiteral("Riferimenti"), s, 120, 2100, 8895, 1275);
    Etichetta(QStringLiteral("lblCommessa"), QStringLiteral("Comm./Convenz."), fraRiferimenti, 120, 360);
    txtCommessa = CampoTesto(QStringLiteral("txtCommessa"), fraRiferimenti, 100, 1800, 360, 6855);
    Etichetta(QStringLiteral("lblCUP"), QStringLiteral("Codice CUP"), fraRiferimenti, 120, 780);
    txtCUP = CampoTesto(QStringLiteral("txtCUP"), fraRiferimenti, 15, 1800, 780, 2535);
    Etichetta(QStringLiteral("lblCIG"), QStringLiteral("Codice CIG"), fraRiferimenti, 5160, 780);
    txtCIG = CampoTesto(QStringLiteral("txtCIG"), fraRiferimenti, 15, 6120, 780, 2535);

    // ---- Notes ----
    fraNote = riquadro(QStringLiteral("fraNote"), QStringLiteral("Note"), s, 120, 3480, 8895, 1395);
    txtNote = new QPlainTextEdit(fraNote);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setFont(QFont(QStringLiteral("Courier New")));
    Posiziona(txtNote, 120, 300, 8655, 975);
    // QPlainTextEdit has no maximum length property like QLineEdit's, so the limit on the notes is
    // installed separately.
    LimitaDigitazione(txtNote, 255);
    DimensioneSuperficie(9135, 4995);

    // The lists are filled before any record can be loaded, because posizione checks a stored
    // value against the number of entries.
    CaricaCombo();
    // Qt's default tab order follows creation, which would go from the code to the state. This
    // chain puts the description second and then runs down to the notes.
    setTabOrder(txtCodice, txtDescrizione);
    setTabOrder(txtDescrizione, cmbStato);
    setTabOrder(cmbStato, cmbTipo);
    setTabOrder(cmbTipo, txtNumeroDoc);
    setTabOrder(txtNumeroDoc, txtDataDoc);
    setTabOrder(txtDataDoc, txtCommessa);
    setTabOrder(txtCommessa, txtCUP);
    setTabOrder(txtCUP, txtCIG);
    setTabOrder(txtCIG, txtNote);

    // The control members are plain pointers with no initial value, so this call and the
    // registrations below must stay after the creation of all the controls they receive.
    Inizializza(txtCodice, txtDescrizione, lblCod, kHintCodice, kHintDescrizione);
    CampoDati(cmbStato, QStringLiteral(" Indicare lo stato in cui si trova il contratto"), false);
    CampoDati(cmbTipo, QStringLiteral(" Selezionare il tipo di contratto"), false);
    CampoDati(txtNumeroDoc, QStringLiteral(" Digitare il numero del documento di riferimento"));
    CampoDati(txtDataDoc, QStringLiteral(" Digitare la data del documento"));
    CampoDati(txtCommessa, QStringLiteral(" Digitare il codice di commessa o di convenzione"));
    CampoDati(txtCUP, QStringLiteral(" Indicare il codice CUP (Codice Unico Progetto)"));
    CampoDati(txtCIG, QStringLiteral(" Inserire il CIG (Codice Identificativo Gara)"));
    CampoDati(txtNote, QStringLiteral(" Note relative al contratto."));
    connect(txtDataDoc, &CampoComposto::Change, this, [this] { DatiModificati = true; });
    // textChanged also fires when code sets the text, as CaricaRecord and Azzera_Campi do. The
    // focus test keeps such a change from marking the record as modified while the user is in
    // another field.
    connect(txtNote, &QPlainTextEdit::textChanged, this, [this] {
        if (txtNote->hasFocus()) DatiModificati = true;
    });
    // The key is passed by reference, so the digit filter can alter it before the box receives it.
    eventi()->onKeyPress(txtCodice, [this](int& k) { mfc::KeyPressSoloCifre(txtCodice, k); });
    // A date typed in part is refused here, not stored as no date.
    eventi()->onValidate(txtDataDoc, [this](bool& Cancel) { mfc::ValidateData(txtDataDoc, Cancel); });
}

frmPAContratti::~frmPAContratti() = default;

// Clearing first lets the method run again without duplicate entries. Adding in array order makes
// each combo index equal to the stored value.
void frmPAContratti::CaricaCombo() {
    cmbStato->clear();
    for (const char* t : kStati) cmbStato->addItem(QString::fromUtf8(t));
    cmbStato->setCurrentIndex(0);
    cmbTipo->clear();
    for (const char* t : kTipi) cmbTipo->addItem(QString::fromUtf8(t));
    cmbTipo->setCurrentIndex(0);
}

// Cancel stays false, so this step never holds the user in the key; an empty code is caught later
// by Verifica_campi_obbligatori. The text is written back only if it differs, because setText
// moves the cursor and drops the undo history.
void frmPAContratti::ValidaChiave(bool& Cancel) {
    Cancel = false;
    const QString codice = txtCodice->text().trimmed().toUpper();
    if (codice != txtCodice->text()) txtCodice->setText(codice);
}

// If no row is found it returns false before touching a field, so the window keeps what it was
// showing. The code box itself is not rewritten.
bool frmPAContratti::CaricaRecord(const QString& codice) {
    db::Recordset T;
    if (!m_contratti->LocalizzaRecord(T, Variant(codice), clientID(), hWnd())) return false;
    const auto testo = [&T](const char* colonna) {
        return vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QString::fromUtf8(colonna)), QString()));
    };
    txtDescrizione->setText(testo("Descrizione"));
    posizione(cmbTipo, T.Fields(QStringLiteral("IndTipo")).Value());
    posizione(cmbStato, T.Fields(QStringLiteral("IndStato")).Value());
    txtNumeroDoc->setText(testo("Numero"));
    txtDataDoc->SetText(mcr::DataPerMaschera(mcr::GetValoreCampo(T.Fields(QStringLiteral("Data")), Variant())));
    txtCommessa->setText(testo("Commessa"));
    txtCUP->setText(testo("CUP"));
    txtCIG->setText(testo("CIG"));
    txtNote->setPlainText(testo("Note"));
    return true;
}

// The value counts, not the presence of text: "12/A" reads as 12 and passes, "A12" and "0" read as
// 0 and do not. "3000000000" exceeds 2147483647, so the conversion throws and the catch answers
// true.
bool frmPAContratti::NumeroDocumentoValorizzato(const QString& numero) {
    try {
        return mcr::ConvertiInLong(Variant(numero)) != 0;
    } catch (const RuntimeError&) {
        // Only a leading number beyond 32 bits gets here: it is a number, not 0.
        return true;
    }
}

// The checks run in order and stop at the first failure: required fields, then at least one
// reference, then the date.
bool frmPAContratti::Verifica_campi_obbligatori() {
    if (!VerificaObbligatori({
            {txtCodice, QStringLiteral("Il codice e' un campo obbligatorio.")},
            {txtDescrizione, QStringLiteral("La descrizione e' un campo obbligatorio.")},
        }))
        return false;
    // One of the four is enough, and blanks alone do not count. A document number without a
    // leading nonzero number needs one of the others beside it.
    const bool riferimento = !txtCIG->text().trimmed().isEmpty() || !txtCUP->text().trimmed().isEmpty() ||
                             !txtCommessa->text().trimmed().isEmpty() ||
                             NumeroDocumentoValorizzato(txtNumeroDoc->text());
    if (!riferimento) {
        Beep();
        MsgBox(QStringLiteral("Indicare almeno un riferimento fra Numero Documento, Commessa, Codice CUP, Codice CIG."),
               vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtCIG);
        return false;
    }
    // The box is checked when it is left; a save that did not pass there checks it here.
    bool Cancel = false;
    mfc::ValidateData(txtDataDoc, Cancel);
    return !Cancel;
}

bool frmPAContratti::Salva_Record(bool& Cancel) {
    const auto testo = [](const QString& t) { return Variant(t.trimmed()); };
    // The kind goes before the state, although the window shows the state first. Both are qint16
    // positions, so swapping them would still compile and would store each in the other's place.
    return m_contratti->SalvaRecord(testo(txtCodice->text()), testo(txtDescrizione->text()),
                                    Variant(qint16(cmbTipo->currentIndex())), Variant(qint16(cmbStato->currentIndex())),
                                    testo(txtNumeroDoc->text()), Variant(txtDataDoc->Text()),
                                    testo(txtCommessa->text()), testo(txtCUP->text()), testo(txtCIG->text()),
                                    testo(txtNote->toPlainText()), clientID(), hWnd(), Cancel, RecordNuovo());
}

std::vector<FormAnagrafica::RigaRegistrata> frmPAContratti::RigheSalvate() {
    // A new code only ever inserts: a row stored meanwhile is refused, never asked about.
    if (RecordNuovo()) return {};
    // The code is trimmed as in Salva_Record, so the key names the same row that the save writes.
    return {RigaDi(QStringLiteral("PA Contratti"),
                   registry::Chiave().Uguale(QStringLiteral("[PA Contratti].[Codice]"), Variant(txtCodice->text().trimmed())))};
}

// The lists return to entry 0 rather than to no selection, so a new contract starts as "Attivo"
// and "Ordine di acquisto".
void frmPAContratti::Azzera_Campi() {
    for (QLineEdit* e : {txtCodice, txtDescrizione, txtNumeroDoc, txtCommessa, txtCUP, txtCIG}) e->clear();
    txtNote->clear();
    cmbStato->setCurrentIndex(0);
    cmbTipo->setCurrentIndex(0);
    // The date box is emptied by writing its blank mask, with underscores in place of the digits.
    txtDataDoc->SetText(QStringLiteral("__/__/____"));
}

void frmPAContratti::CancellaRecord(const QString& codice) { m_contratti->CancellaRecord(Variant(codice)); }

// The code is passed by reference, so the neighbour found can be returned through it.
bool frmPAContratti::RecordVicino(QString& codice, bool successivo) {
    return RecordVicinoDi(*m_contratti, codice, successivo);
}

// The trim matches the one made on saving, so " 12 " is looked up as "12".
bool frmPAContratti::EsisteCodice(const QString& codice) {
    return m_contratti->ExistCodiceContratto(Variant(codice.trimmed()));
}

Variant frmPAContratti::ListaF4(const QString& testo) { return ListeF4().F4_PAContratti(Variant(testo)); }

} // namespace ravo::client
