// clsCodiciIva: the VAT-code service over [Codici Iva] (the members used so far).
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"

namespace ravo {

class clsCodiciIva {
public:
    db::ConnectionPtr cn;

    // The code without its one-character prefix "0", "8" or "9", as "000".
    QString GetCodiceIVAPuro(const Variant& CodiceIva);
    // True when the reduced code's [Flag Fatture Esenti] is "1".
    bool IsCodiceIVAEsente(const QString& CodiceIva);
    // The rate as Currency (0 when Null), or the whole number 0 when no row exists.
    Variant GetAliquotaIva(const Variant& CodiceIva);
};

} // namespace ravo
