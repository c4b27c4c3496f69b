// The library-wide values of the open company (see modFWRavo.h).
#include "core/modFWRavo.h"

namespace ravo::modFWRavo {

// Keeps the company's values as plain globals, empty or zero until first written, beside a
// replaceable loader function that callers fetch and run themselves.
QString TipoDatabase;
QString Valuta_di_conto;
QString Simbolo_valuta_conto;
QString Descrizione_valuta_conto;
qint16 Decimali_importi = 0;
QString CodiceValuta_LIRE;
QString CodiceValuta_EURO;
double Cambio_fisso_LIRE_EURO = 0;
qint16 Decimali_Cambi = 0;
qint16 Decimali_quantita = 0;
qint16 Decimali_prezzi_valuta_conto = 0;

namespace {
// Built at the first call, so a registration made during another unit's static initialisation
// finds it ready.
CaricaParametriGlobaliFn& loader() {
    static CaricaParametriGlobaliFn fn;
    return fn;
}
} // namespace

void RegistraCaricaParametriGlobali(CaricaParametriGlobaliFn fn) { loader() = std::move(fn); }
const CaricaParametriGlobaliFn& CaricaParametriGlobali() { return loader(); }

} // namespace ravo::modFWRavo
