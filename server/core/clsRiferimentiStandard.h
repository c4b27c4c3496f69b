// clsRiferimentiStandard: the settings store of the company, named values with a
// short value and a long (memo) value, each read with a default given by the caller.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"

namespace ravo {

class clsRiferimentiStandard {
public:
    db::ConnectionPtr cn;

    // The stored short value trimmed, or the default ("" when left out) for a name
    // never stored or a Null value.
    Variant GetRiferimentoStandard(const Variant& NomeRiferimento, const Variant& Default = Variant());
    Variant GetRiferimentoStandardMemo(const Variant& NomeRiferimento, const Variant& Default = Variant());
    // Stores the value's text form (Null stays Null) in one statement that adds the
    // name when it is new: writers of the same new name at once never collide.
    bool SetRiferimentoStandard(const Variant& NomeRiferimento, const Variant& ValoreRiferimento);
    bool SetRiferimentoStandardMemo(const Variant& NomeRiferimento, const Variant& ValoreRiferimento);
    // A counter kept as text that only grows: the stored value, read as a whole
    // number (text that is none counts 0), becomes Numero when smaller; a missing
    // name is stored with Numero. One statement raises it, so two workstations never
    // lower each other's value. True when the stored value changed.
    bool AlzaRiferimentoNumerico(const Variant& NomeRiferimento, qint64 Numero);

private:
    Variant leggi(const QString& colonna, const Variant& nome, const Variant& def);
    bool scrivi(const QString& colonna, const Variant& nome, const Variant& valore);
};

} // namespace ravo
