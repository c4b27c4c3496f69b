// What the file writer's sections read of a lookup's row and how they write counts.
#pragma once
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include "runtime/VbRuntime.h"
#include <QDateTime>
#include <QString>

namespace ravo::lettura_riga {

inline bool Numerico(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return false;
    if (v.isString() && vb::Trim(v).isEmpty()) return false;
    return vb::IsNumeric(v);
}
inline QString Zeri(qint64 n, int cifre) { return QStringLiteral("%1").arg(n, cifre, 10, QLatin1Char('0')); }
// A column through GetValoreCampo: Null becomes def, text comes trimmed.
inline Variant Campo(db::Recordset& T, const char* nome, const Variant& def) {
    return modComuniRavo::GetValoreCampo(T.Fields(QString::fromLatin1(nome)), def);
}
inline bool Vero(const Variant& v) {
    if (v.type() == Variant::Type::Boolean) return v.toBool();
    return Numerico(v) && modComuniRavo::ConvertiInDouble(v) != 0;
}
// A date of a warning line as dd/mm/yyyy; anything else as it stands.
inline QString Giorno(const Variant& v) {
    return v.isNull() || v.isEmpty() || !vb::IsDate(v) ? vb::AsText(v)
                                                        : vb::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace ravo::lettura_riga
