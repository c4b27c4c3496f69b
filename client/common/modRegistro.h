// modRegistro: values that the old system read from the machine registry are
// per-user settings of the application "Ravo" here (QSettings). A registry path
// "SOFTWARE\Clients\Mail" is the group "SOFTWARE/Clients/Mail"; the key's default
// value (an empty value name) is the entry "Default".
#pragma once
#include "runtime/Variant.h"
#include <QString>

class QSettings;

namespace ravo::client::modRegistro {

constexpr qint32 ERROR_FILE_NOT_FOUND = 2;

// The value as text: a text as stored, a number as its decimal text; "" when the
// key or value does not exist or has another type (a list, binary data).
QString LeggiValoreHKLM(const QString& percorso, const QString& nomeValore);

// 0 when the value was read into `valore`; ERROR_FILE_NOT_FOUND when there is no
// such value; -1 for a value of another type (`valore` unchanged in both failures).
// `chiave` is a settings object already positioned on the key's group.
qint32 LeggiValoreChiave(QSettings& chiave, const QString& nomeValore, Variant& valore);

} // namespace ravo::client::modRegistro
