/*
 * Asks for the code of a new company to be made from an existing one; it collects and checks the
 * answer and duplicates nothing itself. The source code is not filled in here, so the owner must
 * put it into txtCodAzienda before Elabora compares the two. On confirmation Elabora leaves the
 * result in CodiceNuovaAzienda and premutoOk for the owner to read.
 */
#include "frmDuplicazioneAzienda.h"
#include "client/administration/CorniceDialogo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

frmDuplicazioneAzienda::frmDuplicazioneAzienda(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDuplicazioneAzienda"));
    setWindowTitle(QStringLiteral("Duplicazione azienda"));
    setModal(true);
    const CorniceDialogo cornice =
        CreaCorniceDialogo(this, acbControlli, {{"mnuElabora", "Ela&bora"}, {"mnuEsci", "&Esci"}});
    QWidget* superficie = cornice.superficie;
    dsp::Etichetta(QStringLiteral("lblCodAzienda"), QStringLiteral("Codice azienda di partenza"), superficie, 240, 240);
    txtCodAzienda = dsp::Testo(QStringLiteral("txtCodAzienda"), superficie, 2700, 240, 700, 3);
    txtCodAzienda->setReadOnly(true);
    dsp::Etichetta(QStringLiteral("lblCodNuovaAzienda"), QStringLiteral("Codice nuova azienda"), superficie, 240, 660);
    txtCodNuovaAzienda = dsp::Testo(QStringLiteral("txtCodNuovaAzienda"), superficie, 2700, 660, 700, 3);
    superficie->setMinimumSize(int(4200 / FlexGrid::TwipsPerPixel()), int(1140 / FlexGrid::TwipsPerPixel()));
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::CentraForm(this);

    FormEvents* fe = FormEvents::install(this);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        try {
            if (t->Name() == QLatin1String("mnuElabora")) {
                // A toolbar click need not take the focus from the field, so its validation is run
                // explicitly; if that fails, Elabora is not called.
                if (fe->ValidateActiveControl()) Elabora();
            } else if (t->Name() == QLatin1String("mnuEsci")) {
                premutoOk = false;
                close();
            }
        } catch (const RuntimeError&) {
        }
    });
    fe->onFormKeyPress([this](int& k) { mfc::KeyPressFormElabora(this, k); });
    fe->onKeyPress(txtCodNuovaAzienda, [this](int& k) { mfc::KeyPressAlfanumerico(txtCodNuovaAzienda, k); });
    // Never holds the focus back: it only tidies the text, turning " ab1" into "AB1", and leaves
    // the refusals to Elabora.
    fe->onValidate(txtCodNuovaAzienda, [this](bool& Cancel) {
        Cancel = false;
        txtCodNuovaAzienda->setText(txtCodNuovaAzienda->text().trimmed().toUpper());
    });
    fe->onGotFocus(txtCodNuovaAzienda, [this] { mrc::EvidenziaCampoBis(txtCodNuovaAzienda); });
    fe->onLostFocus(txtCodNuovaAzienda, [this] { mrc::RipristinaCampo(txtCodNuovaAzienda); });
    // The dialog opens on the one field the user types into: the code of the copy.
    txtCodNuovaAzienda->setFocus(Qt::OtherFocusReason);
}

// Shared ending of each failed check: the dialog stays open with the cursor back in the new code.
// It returns void, which lets Elabora write "return rifiuta(...)".
void frmDuplicazioneAzienda::rifiuta(const QString& testo, const QString& titolo) {
    Beep();
    MsgBox(testo, vbExclamation, titolo);
    txtCodNuovaAzienda->setFocus();
}

// Normalises the text again, so the checks do not depend on the field's validation having run.
// With source "ABC", the entry " abc " is refused as equal, and "AB" as too short because its
// length is 2. The comparison comes first, so two empty codes are reported as equal and not as
// missing.
void frmDuplicazioneAzienda::Elabora() {
    const QString nuovo = txtCodNuovaAzienda->text().trimmed().toUpper();
    if (nuovo == txtCodAzienda->text().trimmed().toUpper())
        return rifiuta(QStringLiteral("Indicare un codice azienda diverso dal codice azienda da duplicare."), windowTitle());
    if (nuovo.isEmpty())
        return rifiuta(QStringLiteral("Indicare il codice azienda di tre caratteri (di solito i tre caratteri iniziali della "
                                      "denominazione o ragione sociale dell'azienda)."),
                       windowTitle() + QStringLiteral(" - Campo obbligatorio"));
    if (nuovo.size() < 3)
        return rifiuta(QStringLiteral("Il codice azienda deve essere composto di 3 caratteri."), windowTitle());
    Beep();
    if (MsgBox(QStringLiteral("Confermi i dati di creazione?"), vbYesNo + vbQuestion, windowTitle()) != vbYes) return;
    // Both results are stored before accept, so they are in place when a modal exec returns to the
    // owner.
    CodiceNuovaAzienda = nuovo;
    premutoOk = true;
    accept();
}

} // namespace ravo::client
