/*
 * Lets the user enter or change a single mapping, and holds the result for the window that opened
 * the dialog. The opener fills the key widgets before exec(), and LetteraTipo() and the duplicate
 * check read the key back from them. The internal code goes through ValidaCodiceInterno() and
 * ListaConti(), which call each other: letters lead to the list, digits to the description lookup.
 * SalvaDati() then builds the row and raises premutoOk, the flag the opener tests.
 */
#include "frmTrascodifica.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "frmTrascodifiche.h"
#include "inputs/GroupBox.h"
#include "journal/clsPianoConti.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsTrascodifiche.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

frmTrascodifica::frmTrascodifica(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmTrascodifica"), QStringLiteral("Trascodifica"), QStringLiteral("mnuChiudi"), parent),
      m_trascodifiche(std::make_unique<clsTrascodifiche>()), m_pianoConti(std::make_unique<clsPianoConti>()) {
    m_trascodifiche->cn = mrc::ConnessioneAziendaAttiva();
    m_pianoConti->cn = m_trascodifiche->cn;
    // The closing tool and Esc leave at once: an unknown code typed in the
    // internal code must not keep the user in the dialog.
    chiusuraSenzaValidazione = true;
    txtRigo->hide();

    QWidget* s = superficie();
    GroupBox1 = new GroupBox(s);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Posiziona(GroupBox1, 120, 60, 6255, 495);
    lblCodiceEsterno = Etichetta(QStringLiteral("lblCodiceEsterno"), QStringLiteral("Codice controp."), GroupBox1, 120, 180);
    txtCodiceEsterno = CampoTesto(QStringLiteral("txtCodiceEsterno"), GroupBox1, 10, 1560, 135, 1275);

    GroupBox2 = new GroupBox(s);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Posiziona(GroupBox2, 120, 615, 6255, 1215);
    lblCodiceInterno = Etichetta(QStringLiteral("lblCodiceInterno"), QStringLiteral("Codice interno"), GroupBox2, 120, 180);
    txtCodiceInterno = CampoTesto(QStringLiteral("txtCodiceInterno"), GroupBox2, 7, 1560, 135, 915);
    txtDesCodiceInterno = CampoTesto(QStringLiteral("txtDesCodiceInterno"), GroupBox2, 30, 2520, 135, 3615);
    lblCliFor = Etichetta(QStringLiteral("lblCliFor"), QStringLiteral("Fornitore"), GroupBox2, 120, 510);
    txtCliFor = CampoTesto(QStringLiteral("txtCliFor"), GroupBox2, 6, 1560, 450, 915);
    lblNatura = Etichetta(QStringLiteral("lblNatura"), QStringLiteral("Tipo tabella"), GroupBox2, 120, 870);
    cmbTipoArchivio = new QComboBox(GroupBox2);
    cmbTipoArchivio->setObjectName(QStringLiteral("cmbTipoArchivio"));
    Posiziona(cmbTipoArchivio, 1560, 810, 1935, 315);
    DimensioneSuperficie(6495, 1890);

    QWidget* ordine[] = {txtCodiceEsterno, txtCodiceInterno, txtDesCodiceInterno, txtCliFor, cmbTipoArchivio};
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    // Context only: the opener sets the counterparty code and the table, and the account lookup
    // sets the description. The user types in the two code fields alone.
    for (QWidget* w : {static_cast<QWidget*>(txtDesCodiceInterno), static_cast<QWidget*>(txtCliFor),
                       static_cast<QWidget*>(cmbTipoArchivio)})
        mfc::DisabilitaControllo(w);

    Inizializza();
    Init_Controlli();
    Campo(txtCodiceEsterno, QStringLiteral("Digitare il codice esterno"));
    Campo(txtCodiceInterno, QStringLiteral(" Digitare il codice interno (Premere F4 per la lista dei codici)"));
    // Puts the code in capitals on leaving the field, so ab12 becomes AB12, and never holds the
    // user there. setText() runs only on a real change because it also moves the cursor.
    eventi()->onValidate(txtCodiceEsterno, [this](bool& Cancel) {
        Cancel = false;
        const QString maiuscolo = txtCodiceEsterno->text().toUpper();
        if (maiuscolo != txtCodiceEsterno->text()) txtCodiceEsterno->setText(maiuscolo);
    });
    eventi()->onValidate(txtCodiceInterno, [this](bool& Cancel) { ValidaCodiceInterno(Cancel); });
    eventi()->onKeyDown(txtCodiceInterno, [this](int& KeyCode, int Shift) {
        if (KeyCode != vbkey::vbKeyF4 || (Shift & vbkey::vbShiftMask)) return;
        KeyCode = 0;
        ListaConti();
    });
    eventi()->onClick(lblCodiceInterno, [this] {
        if (txtCodiceInterno->isEnabled()) ListaConti();
    });
}

// Defined here because unique_ptr needs the complete helper types to delete them, and the header
// only declares those classes.
frmTrascodifica::~frmTrascodifica() = default;

// The position in this combo is itself the table number used in the database key: Sottoconti is 0.
// The list window copies its own index into this combo, so both must keep the same entries in the
// same order.
void frmTrascodifica::Init_Controlli() {
    cmbTipoArchivio->clear();
    cmbTipoArchivio->addItem(QStringLiteral("Sottoconti"));
    cmbTipoArchivio->setCurrentIndex(0);
}

// The label doubles as data: the opener writes Cliente or Fornitore into it, and the first letter,
// C or F, is the counterparty type in the key.
QString frmTrascodifica::LetteraTipo() const { return lblCliFor->text().left(1).toUpper(); }

void frmTrascodifica::ListaConti(bool inValidazione) {
    mrc::RipristinaCampo(txtCodiceInterno);
    Variant testo(txtCodiceInterno->text());
    const Variant scelta = FormAnagrafica::ListeF4().F4_PianoDeiConti(testo, Variant(qint16(1)));
    // An empty or null choice keeps the typed text. Dots are removed because ContieneNonCifre()
    // would otherwise take the chosen code for a search text.
    if (!scelta.isEmpty() && !scelta.isNull()) txtCodiceInterno->setText(mcr::RimuoviPunti(vb::AsText(scelta)));
    bool Cancel = false;
    // A choice of digits only: the description; any letters left open the list again.
    if (!mfc::ContieneNonCifre(txtCodiceInterno->text())) ValidaCodiceInterno(Cancel);
    mrc::EvidenziaCampo(txtCodiceInterno);
    // During validation the focus is left alone, since the caller's Cancel decides whether the
    // user stays in the field.
    if (!inValidazione) mfc::ImpostaFocus(txtCodiceInterno);
}

void frmTrascodifica::ValidaCodiceInterno(bool& Cancel) {
    Cancel = false;
    if (mfc::ContieneNonCifre(txtCodiceInterno->text())) {
        // ListaConti() calls back here only when the field holds digits alone, so the two cannot
        // loop. That inner call has already filled in the description, hence the early return.
        ListaConti(true);
        // Letters left after the list (closed without a choice) are no code.
        Cancel = mfc::ContieneNonCifre(txtCodiceInterno->text());
        return;
    }
    ControlloCampo campo(txtCodiceInterno);
    // The lookup receives the address of Cancel, so it can refuse the code and keep the user in
    // the field; its result replaces the old description either way.
    txtDesCodiceInterno->setText(m_pianoConti->GetDescrizioneSottoconto(Variant(txtCodiceInterno->text()), &Cancel, &campo));
}

bool frmTrascodifica::Verifica_campi_obbligatori() {
    const auto rifiuta = [this](QWidget* campo, const QString& messaggio) {
        Beep();
        MsgBox(messaggio, vbExclamation, windowTitle());
        mfc::ImpostaFocus(campo);
        return false;
    };
    const QString esterno = txtCodiceEsterno->text().trimmed();
    // The external code is enabled only for a new row. When a row is modified it is locked, and
    // these checks are skipped: the row would otherwise be found in the grid as a duplicate of
    // itself.
    if (txtCodiceEsterno->isEnabled()) {
        if (esterno.isEmpty())
            return rifiuta(txtCodiceEsterno, QStringLiteral("Il codice esterno e' un campo obbligatorio."));
        // The grid is searched first because it may hold rows not yet saved; the database check
        // below finds stored mappings that the grid does not show.
        if (objFormPadre && objFormPadre->PresenteCodiceEsterno(esterno))
            return rifiuta(txtCodiceEsterno, QStringLiteral("Il codice esterno indicato e' già presente nella tabella."));
        if (m_trascodifiche->ExistsTrascodifica(Variant(LetteraTipo()), Variant(txtCliFor->text()),
                                                Variant(qint32(cmbTipoArchivio->currentIndex())), Variant(esterno)))
            return rifiuta(txtCodiceEsterno,
                           QStringLiteral("Il codice esterno indicato risulta già salvato nella tabella di trascodifica"));
    }
    if (txtCodiceInterno->text().trimmed().isEmpty())
        return rifiuta(txtCodiceInterno, QStringLiteral("Il codice interno e' un campo obbligatorio."));
    return true;
}

// The opener inserts CelleRiga, where a bar inside a description cannot split a cell as it would
// in the joined string. premutoOk is not reset anywhere, so each use needs a new dialog.
void frmTrascodifica::SalvaDati() {
    CelleRiga = {mcr::ConvertiInStringa(Variant(txtCodiceEsterno->text())),
                 mcr::ConvertiInStringa(Variant(txtCodiceInterno->text())),
                 mcr::ConvertiInStringa(Variant(txtDesCodiceInterno->text()))};
    StringaRigaGriglia = CelleRiga.join(QLatin1Char('|'));
    premutoOk = true;
    ui().SetHourglass(false);
}

void frmTrascodifica::Chiudi() { close(); }

} // namespace ravo::client
