// The send progressive of a communication file, kept under a settings key:
// reserved before the file is written with an update that holds only while the
// stored value is still the one the window showed, so two workstations never send
// two files under one number; a file not kept gives its numbers back.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

// Stores `ultimo` under the key when it still holds primo - 1 (or nothing, for
// primo 1). `letto` receives the stored value, for the give-back. False when
// another workstation took the number meanwhile.
bool RiservaProgressivo(const db::ConnectionPtr& cn, const QString& chiave, qint32 primo, qint32 ultimo,
                        Variant& letto);
// Puts `letto` back while the key still holds `ultimo`.
void RestituisciProgressivo(const db::ConnectionPtr& cn, const QString& chiave, const Variant& letto, qint32 ultimo);

class clsRiferimentiStandard;

// The proposed name of a communication file: the company's ISO code and tax code
// (letters and digits only), the kind ("_DF_", "_LI_"), the progressive in five
// digits at least, ".xml".
QString NomeFileProposto(const db::ConnectionPtr& cn, const QString& tipo, qint32 progressivo);
// The change of the stored progressive: asked until a number is given; Cancel
// ends it. True when a number was stored.
bool ChiediProgressivo(clsRiferimentiStandard& riferimenti, const QString& chiave, const QString& caption);

} // namespace ravo
