// The journal-entry window's totals and balance indicators.
#include "frmPrimaNota.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

void frmPrimaNota::Aggiorna_Totali() {
    cur_TotaleDare = cur_TotaleAvere = cur_QuadraturaIvaDare = cur_QuadraturaIvaAvere = Currency();
    txtTotali[0]->setText(QStringLiteral("0"));
    txtTotali[1]->setText(QStringLiteral("0"));
    lblQuadratura->setVisible(false);
}

} // namespace ravo::client
