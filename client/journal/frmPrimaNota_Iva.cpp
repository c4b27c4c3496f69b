// The journal-entry window's VAT rows: the frame's state.
#include "controls/FlexGrid.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "inputs/ValutaBox.h"
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;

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

} // namespace ravo::client
