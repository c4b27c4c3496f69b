// The posting causals dialog; see frmCespitiContabilizzaParametri.h.
#include "assetprocessing/frmCespitiContabilizzaParametri.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "journal/clsCausaliContabili.h"
#include "runtime/VbRuntime.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// Lets the user confirm or change two journal causal codes, and hands them over in causaleAmmOrd
// and causaleAmmAnt when the dialog is accepted. The constructor builds two equal rows and fills
// them through Carica_Riferimenti. A code that is typed, loaded or picked from the list goes
// through valida, which looks up its description. Elabora copies the codes and sets premutoOk just
// when both fields are filled. Lista turns a null or empty choice into an empty string.
std::function<QString(const QString&)> frmCespitiContabilizzaParametri::Lista = [](const QString& filtro) {
    Variant testo(filtro);
    const Variant scelta = FormAnagrafica::ListeF4().F4_CausaliContabili(testo, Variant(qint32(1)));
    return scelta.isNull() || scelta.isEmpty() ? QString() : vb::AsText(scelta);
};

namespace {
const QString kCaption = QStringLiteral("Parametri generazione prima nota");
}

frmCespitiContabilizzaParametri::frmCespitiContabilizzaParametri(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCespitiContabilizzaParametri"), kCaption, Comando::Elabora, parent),
      m_causali(std::make_unique<clsCausaliContabili>()), m_riferimenti(std::make_unique<clsTabRiferimenti>()) {
    // Both archives share the company connection, which has to be set before Carica_Riferimenti
    // reads through them at the end of this constructor.
    m_causali->cn = m_riferimenti->cn = mrc::ConnessioneAziendaAttiva();
    setModal(true);
    GroupBox* fraCausali = dsp::Riquadro(QStringLiteral("fraCausali"), QStringLiteral("Causali contabili"), superficie(),
                                         120, 60, 7440, 1140);
    const char* const caption[2] = {"Ammortamento ordinario", "Ammortamento anticipato"};
    // Index 0 is the ordinary causal and index 1 the accelerated one, in the arrays as in the
    // stored references. The rows stand at 300 and 300 + 420 = 720.
    for (int i = 0; i < 2; ++i) {
        const int top = 300 + i * 420;
        lblCausale[size_t(i)] = dsp::Etichetta(QStringLiteral("lblCausale(%1)").arg(i), QString::fromUtf8(caption[i]),
                                               fraCausali, 240, top);
        dsp::Collegamento(lblCausale[size_t(i)]);
        QLineEdit* c = txtCodCausale[size_t(i)] =
            dsp::Testo(QStringLiteral("txtCodCausale(%1)").arg(i), fraCausali, 2700, top, 495, 2);
        txtDesCausale[size_t(i)] = dsp::Testo(QStringLiteral("txtDesCausale(%1)").arg(i), fraCausali, 3255, top, 3990, 0);
        mfc::DisabilitaControllo(txtDesCausale[size_t(i)]);
        Suggerimento(c, QString::fromUtf8(caption[i]));
        FormEvents* ev = eventi();
        ev->onKeyDown(c, [this, i](int& KeyCode, int Shift) {
            if (KeyCode != vbkey::vbKeyF4 || (Shift & vbkey::vbShiftMask)) return;
            KeyCode = 0;
            apriLista(i);
        });
        ev->onClick(lblCausale[size_t(i)], [this, i] { apriLista(i); });
        ev->onValidate(c, [this, i](bool& Cancel) { valida(i, Cancel); });
    }
    DimensioneSuperficie(7680, 1320);
    Inizializza(txtCodCausale[0]);
    // The result is not used: without the references the user gets the message and the dialog
    // still opens, with both codes left for typing.
    Carica_Riferimenti();
}

frmCespitiContabilizzaParametri::~frmCespitiContabilizzaParametri() = default;

bool frmCespitiContabilizzaParametri::Carica_Riferimenti() {
    RiferimentiAmmortamenti r;
    if (!m_riferimenti->GetRiferimentiAmmortamenti(r)) {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio Riferimenti Azienda."), vbExclamation, kCaption);
        return false;
    }
    txtCodCausale[0]->setText(r.CausConAmmOrd);
    txtCodCausale[1]->setText(r.CausConAmmAnt);
    // Setting the text from code does not leave the field, so the check is run by hand here to
    // fill the descriptions. Its Cancel is dropped, so a refused code does not make the load fail.
    for (int i = 0; i < 2; ++i) {
        bool Cancel = false;
        valida(i, Cancel);
    }
    return true;
}

// Looks the trimmed code up in the causals. The lookup reports a refusal through Cancel, and a
// null or empty description blanks the text beside the code.
void frmCespitiContabilizzaParametri::valida(int i, bool& Cancel) {
    Cancel = false;
    QLineEdit* c = txtCodCausale[size_t(i)];
    ControlloCampo controllo(c);
    const Variant d = m_causali->GetDescrizioneCausale(Variant(c->text().trimmed()), &Cancel, &controllo);
    txtDesCausale[size_t(i)]->setText(d.isNull() || d.isEmpty() ? QString() : vb::AsText(d));
    const QString maiuscolo = c->text().toUpper();
    if (maiuscolo != c->text()) c->setText(maiuscolo);
}

void frmCespitiContabilizzaParametri::apriLista(int i) {
    QLineEdit* c = txtCodCausale[size_t(i)];
    // The flag is up just while the list is open and has to come down on both ways out, also when
    // Lista throws. Other checks read it: validaValuta of the movement window returns at once
    // while it is set.
    mfc::RicercaF4InCorso = true;
    QString scelta;
    try {
        scelta = Lista(c->text());
    } catch (...) {
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    c->setText(scelta);
    bool Cancel = false;
    valida(i, Cancel);
    mrc::EvidenziaCampo(c);
    mfc::ImpostaFocus(c);
}

bool frmCespitiContabilizzaParametri::Verifica_campi_obbligatori() {
    for (QLineEdit* c : txtCodCausale) {
        // The text is trimmed first, so a code made of blanks counts as missing. The first empty
        // field gets the focus and ends the check.
        if (!c->text().trimmed().isEmpty()) continue;
        Beep();
        MsgBox(QStringLiteral("Campo obbligatorio."), vbExclamation, kCaption);
        mfc::ImpostaFocus(c);
        return false;
    }
    return true;
}

void frmCespitiContabilizzaParametri::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    causaleAmmOrd = txtCodCausale[0]->text().trimmed();
    causaleAmmAnt = txtCodCausale[1]->text().trimmed();
    // Codes and flag are set before accept, because the caller reads them once the dialog has
    // closed and closeEvent tests premutoOk.
    premutoOk = true;
    accept();
}

void frmCespitiContabilizzaParametri::closeEvent(QCloseEvent* e) {
    // The close box checks the field being left first, as leaving it would.
    if (e->spontaneous() && !premutoOk && !eventi()->ValidateActiveControl()) {
        // Ignoring the event keeps the dialog open on the refused field. A close requested by the
        // program is not spontaneous and skips this check.
        e->ignore();
        return;
    }
    FinestraElaborazione::closeEvent(e);
}

} // namespace ravo::client
