// The annual lists' progressives; see clsAllegati.h.
#include "telematics/clsAllegati.h"

namespace ravo {

bool clsAllegati::AzzeraProgressiviAllegati() {
    cn->Execute(QStringLiteral("DELETE FROM [Allegati] WHERE [IndTipoRecord] IN ('AL', 'A2')"));
    return true;
}

} // namespace ravo
