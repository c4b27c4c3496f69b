// CampoCodice: see the header.
#include "CampoCodice.h"
#include "modFormattazioneCampi.h"
#include "controls/modRavoClientFinestre.h"
#include "runtime/VbRuntime.h"
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;

namespace {

struct Impostazione {
    RicercaF4 ricerca;
    FormEvents::ValidateHandler verifica;
    OpzioniCampoCodice opzioni;
};

const char* kImpostazione = "_ravoCampoCodice";

// Settings of each code field, by its address. The static inside the function is built at first
// use.
QHash<const QWidget*, Impostazione>& impostazioni() {
    static QHash<const QWidget*, Impostazione> h;
    return h;
}

// RicercaF4InCorso stays true only while the list is open, whatever happens in it.
struct RicercaInCorso {
    RicercaInCorso() { mfc::RicercaF4InCorso = true; }
    ~RicercaInCorso() { mfc::RicercaF4InCorso = false; }
};

} // namespace

void ImpostaCampoCodice(QWidget* campo, RicercaF4 ricerca, FormEvents::ValidateHandler verifica,
                        const OpzioniCampoCodice& opzioni, std::function<void()> f3) {
    FormEvents* fe = FormEvents::of(campo);
    if (!fe || !campo) return;
    // The property marks a field already set up, so a second call replaces its settings without
    // connecting the clean-up again.
    if (!campo->property(kImpostazione).isValid()) {
        campo->setProperty(kImpostazione, true);
        // A later widget could be given the same address and would find the settings of the dead
        // one.
        QObject::connect(campo, &QObject::destroyed, [campo] { impostazioni().remove(campo); });
    }
    impostazioni().insert(campo, {std::move(ricerca), verifica, opzioni});
    fe->onKeyDown(campo, [campo, f3, opzioni](int& KeyCode, int Shift) {
        if (KeyCode == vbkey::vbKeyF4 && (Shift == 0 || opzioni.f4ConModificatori)) {
            KeyCode = 0;
            EseguiF4(campo);
        } else if (KeyCode == vbkey::vbKeyF3 && Shift == 0 && f3) {
            KeyCode = 0;
            f3();
        }
    });
    fe->onValidate(campo, [campo, verifica](bool& Cancel) {
        // Opening the list takes the focus from the field, which would check a code still being
        // chosen.
        if (mfc::RicercaF4InCorso) return;
        if (mfc::ContieneNonCifre(mfc::Testo(campo))) {
            // A name typed in a code field: the list filtered by it, nothing else.
            EseguiF4(campo);
            return;
        }
        if (verifica) verifica(Cancel);
    });
}

void EseguiF4(QWidget* campo) {
    const auto it = impostazioni().constFind(campo);
    if (it == impostazioni().constEnd()) return;
    // A copy, not a reference: the field may be destroyed while its list is open, and its entry
    // goes with it.
    const Impostazione imp = it.value();
    QPointer<QWidget> guardia(campo);
    modRavoClient::RipristinaCampo(campo);
    Variant scelta;
    {
        RicercaInCorso inCorso;
        scelta = imp.ricerca(mfc::Testo(campo));
    }
    // The list or the check may have closed the window; the field is touched again only if it
    // still exists.
    if (!guardia) return;
    mfc::ImpostaTesto(campo, vb::AsText(scelta));   // an unset result empties the field
    // The result of this check is not used: the focus moves on as set in the options, even when
    // the code is refused.
    if (imp.opzioni.verificaDopoF4 && imp.verifica) {
        bool cancel = false;
        imp.verifica(cancel);
        if (!guardia) return;
    }
    modRavoClient::EvidenziaCampo(campo);
    mfc::ImpostaFocus(imp.opzioni.focusDopoF4 ? imp.opzioni.focusDopoF4 : campo);
}

} // namespace ravo::client
