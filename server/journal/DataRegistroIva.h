// The journal date by which a VAT register's final print picks the lines of its
// month. The print, the marking of what it printed and the check that a period is
// wholly printed read one rule, so a line is never printed in one month and marked
// or judged in another.
#pragma once
#include <QString>

namespace ravo::registroIva {

// "DataCompetenzaIVA" or "DataCompetenza" (bare column name): the VAT date for every
// register but the receipts (3, 4), which go by the competence date unless the
// haulier switch ("1") dates everything by the VAT date.
QString ColonnaData(const QString& tipoRegistro, const QString& autotrasportatori);

} // namespace ravo::registroIva
