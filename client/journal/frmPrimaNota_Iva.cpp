// The journal-entry window's VAT rows: the frame's state.
#include "controls/FlexGrid.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "common/modComuniRavo.h"
#include "inputs/ValutaBox.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;

void frmPrimaNota::DisabilitaCampiIva() {
    for (QWidget* c : std::initializer_list<QWidget*>{txtCodIva, txtImponibile, txtImposta, txtContoIndeducibile,
                                                      cmdInsIva, cmdVarIva, cmdCancIva})
        mfc::DisabilitaControllo(c, false);
    QPalette p = vsIVA->palette();
    p.setColor(QPalette::Text, FlexGrid::ColoreVB(0x808080));
    vsIVA->setPalette(p);
    vsIVA->setEnabled(false);
}

void frmPrimaNota::AbilitaCampiIva() {
    // The non-deductible account keeps its own state.
    for (QWidget* c : std::initializer_list<QWidget*>{txtCodIva, txtImponibile, txtImposta, cmdInsIva, cmdVarIva,
                                                      cmdCancIva})
        mfc::AbilitaControllo(c);
    QPalette p = vsIVA->palette();
    p.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    vsIVA->setPalette(p);
    vsIVA->setEnabled(true);
}

// The typed tax against the one the rate gives: shown, never corrected.
void frmPrimaNota::CalcolaDifferenzaIva() {
    const Currency differenza = objPrimaNota->GetDifferenzaIva(
        Variant(mcr::ConvertiInCurrency(Variant(txtImponibile->Text()))),
        Variant(mcr::ConvertiInCurrency(Variant(txtImposta->Text()))),
        Variant(mcr::ConvertiInDouble(Variant(txtAliquota->text()))));
    txtDifferenzaIva->setText(vb::AsText(objValute->FormatValuta(Variant(differenza), Variant(txtCodValuta->text()))));
}

} // namespace ravo::client
