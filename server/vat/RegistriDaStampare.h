// The VAT registers whose lines of a period are not all printed final. A final
// settlement reads the progressives the final register prints keep, so a register
// not yet printed would be left out of it and its lines would count in the next
// period: the settlement is refused while any is named here, and a final register
// print of a period already settled is told first.
#pragma once
#include "db/Connection.h"
#include <QDate>
#include <QString>
#include <vector>

namespace ravo::registriDaStampare {

struct Registro {
    QString tipo, numero; // TipoRegistroIva, NumRegistroIva
};

// The registers (sales, purchases, receipts with separation or apportionment,
// suspended VAT) with lines from da to a that no final print has marked, each
// chosen by the date its print chooses it by (haulier "1": the VAT date for all).
// With tipo (and numero) only that register is looked at.
std::vector<Registro> ConRigheNonStampate(const db::ConnectionPtr& cn, const QDate& da, const QDate& a,
                                          const QString& autotrasportatori, const QString& tipo = QString(),
                                          const QString& numero = QString());

// "Registro IVA acquisti n. 1".
QString Nome(const Registro& r);

// The last day a final settlement covered; invalid when none.
QDate UltimaLiquidazioneDefinitiva(const db::ConnectionPtr& cn);

} // namespace ravo::registriDaStampare
