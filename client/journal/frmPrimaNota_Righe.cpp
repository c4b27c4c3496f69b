// The journal-entry window's accounting rows: the row as vsMovimenti holds it,
// the customer/supplier kind of an account and the entry's customer or supplier.
#include "controls/FlexGrid.h"
#include "frmPrimaNota.h"

namespace ravo::client {

QString frmPrimaNota::GetIndClienteFornitoreFast(const QString& sottoconto) const {
    if (sottoconto.isEmpty()) return QString();
    // The ten groups are in memory: the totals call this for every row.
    const QString gruppo = sottoconto.left(4);
    for (int i = 1; i <= 5; ++i)
        if (gruppo == arr_GruppiContiClienti[i]) return QStringLiteral("C");
    for (int i = 1; i <= 5; ++i)
        if (gruppo == arr_GruppiContiFornitori[i]) return QStringLiteral("F");
    return QString();
}

void frmPrimaNota::GetCliForRegistrazione(QString& IndClienteFornitore, QString& CodiceCliFor) const {
    IndClienteFornitore.clear();
    CodiceCliFor.clear();
    for (int r = 1; r < vsMovimenti->Rows(); ++r) {
        CodiceCliFor = vsMovimenti->TextMatrix(r, 3);
        IndClienteFornitore = vsMovimenti->TextMatrix(r, 7);
        if (!CodiceCliFor.isEmpty()) break;
    }
}

} // namespace ravo::client
