// What the file writer's sections read of a lookup's row and how they write counts.
#pragma once
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include "runtime/VbRuntime.h"
#include "telematics/CampiTelematici.h"
#include <QDateTime>
#include <QHash>
#include <QString>

namespace ravo::lettura_riga {

inline bool Numerico(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return false;
    if (v.isString() && vb::Trim(v).isEmpty()) return false;
    return vb::IsNumeric(v);
}
// n with at least `cifre` digits, zeros on the left (a field code's row, a module number).
inline QString Zeri(qint64 n, int cifre) {
    if (n < 0 || cifre > 19) return QStringLiteral("%1").arg(n, cifre, 10, QLatin1Char('0'));
    char t[20];
    int i = 20;
    do {
        t[--i] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (20 - i < cifre) t[--i] = '0';
    return QString::fromLatin1(t + i, 20 - i);
}
// The column names as the lookups take them, made once for each literal (the text
// is compared too, so a pointer reused for another name is made again).
inline const QString& NomeColonna(const char* nome) {
    static thread_local QHash<const char*, QString> nomi;
    auto it = nomi.find(nome);
    if (it == nomi.end()) it = nomi.insert(nome, QString::fromLatin1(nome));
    else if (*it != QLatin1String(nome)) *it = QString::fromLatin1(nome);
    return *it;
}
// A column through GetValoreCampo: Null becomes def, text comes trimmed.
inline Variant Campo(db::Recordset& T, const char* nome, const Variant& def) {
    return modComuniRavo::GetValoreCampo(T.Fields(NomeColonna(nome)), def);
}
// A VAT number or tax code of a row as the file chooses, checks and writes it: the
// stored text cleaned as every tax file cleans it, so one of blanks only is none.
inline QString Numero(db::Recordset& T, const char* nome) {
    return campi_telematici::NumeroPulito(T.Fields(NomeColonna(nome)).Value());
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
