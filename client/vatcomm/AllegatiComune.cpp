/*
 * Holds the steps shared by the annual-list windows: proposing the year, checking the rows per
 * page, rebuilding the totals and reporting a failed run. The functions keep no state of their own
 * and work on the controls and objects passed in. RicostruisciTotaliAllegati lets errors through
 * to its caller, which can hand them to SegnalaErroreAllegati.
 */
#include "client/vatcomm/AllegatiComune.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/Currency.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "telematics/BloccoAllegati.h"
#include "telematics/clsAllagatiCliFor.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"
#include <QComboBox>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;

const QString kChiaveAnnoAllegati = QStringLiteral("Allegati clienti/fornitori anno corrente");

void ProponiAnnoAllegati(QComboBox* cmbAnno, clsRiferimentiStandard& riferimenti) {
    try {
        const QString anno =
            vb::AsText(riferimenti.GetRiferimentoStandard(Variant(kChiaveAnnoAllegati), Variant(QString()))).trimmed();
        // No stored year and a year missing from the list both end as -1, which leaves the
        // selection alone.
        const int i = anno.isEmpty() ? -1 : cmbAnno->findText(anno);
        if (i >= 0) cmbAnno->setCurrentIndex(i);
    } catch (...) {
        // An unreadable setting leaves the year as filled.
    }
}

QString RighePaginaPredefinite() {
    // Zero or a negative setting also gives 108.
    return QString::number(mcr::RighePaginaStampa > 0 ? mcr::RighePaginaStampa : 108);
}

bool RighePaginaAccettabili(QLineEdit* txtRighePagina, const QString& caption) {
    if (mcr::ConvertiInCurrency(Variant(txtRighePagina->text())) >= Currency(12)) return true;
    Beep();
    MsgBox(QStringLiteral("Il numero di righe per pagina deve essere almeno 12."), vbExclamation, caption);
    modFormattazioneCampi::ImpostaFocus(txtRighePagina);
    return false;
}

void RicostruisciTotaliAllegati(clsAllagatiCliFor& allegati, const Variant& anno, int hWnd,
                                const std::function<void()>& uscita) {
    // The order matters: the old totals are cleared, the new ones made, and uscita runs last but
    // still inside the transaction, so an exception from the output also undoes the rebuild. An
    // empty uscita rebuilds the totals only.
    InTransazioneAnnoAllegati(allegati.cn, anno, [&] {
        allegati.AzzeraDatiAllegatiTotaliAnno(anno);
        bool cancel = false;
        allegati.MakeAllegatiCliFor(anno, modRavoClient::clientID, hWnd, cancel);
        if (uscita) uscita();
    });
}

void SegnalaErroreAllegati(const std::exception& e, const QString& caption) {
    // The pointer is reset first because MsgBox waits for the user.
    mcr::MousePointerDefault();
    Beep();
    MsgBox(TestoErrore(e, QStringLiteral(" ")), vbExclamation, caption);
}

} // namespace ravo::client
