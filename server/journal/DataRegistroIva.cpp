/*
 * Picks the date column by trimmed, exact text: " 3 " with an empty switch gives DataCompetenza,
 * while "03" or an empty type gives DataCompetenzaIVA.
 */
#include "journal/DataRegistroIva.h"

namespace ravo::registroIva {

QString ColonnaData(const QString& tipoRegistro, const QString& autotrasportatori) {
    const QString tipo = tipoRegistro.trimmed();
    const bool corrispettivi = tipo == QLatin1String("3") || tipo == QLatin1String("4");
    return corrispettivi && autotrasportatori.trimmed() != QLatin1String("1") ? QStringLiteral("DataCompetenza")
                                                                               : QStringLiteral("DataCompetenzaIVA");
}

} // namespace ravo::registroIva
