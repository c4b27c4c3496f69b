// The row editor of a fixed-asset list.
#include "client/assets/FormRigaCespiti.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include <QCloseEvent>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

// Edits one row in an application-modal window. The toolbar leads either to Ok, which checks,
// saves through salva(), confirms the code and closes, or to Chiudi, which closes without saving.
FormRigaCespiti::FormRigaCespiti(const QString& nome, const QString& caption, QWidget* parent)
    : FormAnagrafica(nome, caption, parent) {
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    f4ConModificatori = true;
}

void FormRigaCespiti::ImpostaBarra() {
    BarraOkAnnulla();
    mrc::ImpostaScorciatoieTastiera(acbControlli);
}

// A one-time request: the flag is used up by the call that answers true.
bool FormRigaCespiti::DeviaFocusChiave() {
    if (!FocusDescrizione) return false;
    FocusDescrizione = false;
    return true;
}

void FormRigaCespiti::StrumentoFinestra(const QString& nome) {
    if (nome == QLatin1String("mnuOk")) {
        // A click on the toolbar need not take the focus from the field being edited, so that
        // field is validated here first.
        if (eventi()->ValidateActiveControl()) Ok();
    } else if (nome == QLatin1String("mnuAnnulla")) {
        Chiudi();
    }
}

void FormRigaCespiti::Ok() {
    if (!Verifica_campi_obbligatori()) return;
    // Nothing is stored before the code was loaded (or found new).
    if (!Strumento(QStringLiteral("mnuOk"))->Enabled()) return;
    mcr::MousePointerClessidra();
    const bool salvato = salva();
    mcr::MousePointerDefault();
    // After a failed save the window stays open with its data.
    if (!salvato) return;
    premutoOk = true;
    CodiceConfermato(campoChiave()->text());
    // Reset before close(), so the closing finds no pending changes.
    DatiModificati = false;
    close();
}

void FormRigaCespiti::Chiudi() { close(); }

void FormRigaCespiti::showEvent(QShowEvent* e) {
    // Centred on the first showing only.
    if (m_primaVisualizzazione) {
        m_primaVisualizzazione = false;
        mfc::CentraForm(this);
    }
    FormAnagrafica::showEvent(e);
}

void FormRigaCespiti::closeEvent(QCloseEvent* e) {
    FormAnagrafica::closeEvent(e);
    if (e->isAccepted()) MsgBar(QString());
}

} // namespace ravo::client
