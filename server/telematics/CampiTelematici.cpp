#include "telematics/CampiTelematici.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QDate>
#include <cmath>
#include <cstdio>

namespace ravo::campi_telematici {

namespace mcr = modComuniRavo;

std::optional<qint64> NumeroIntero(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !vb::IsNumeric(v)) return std::nullopt;
    if (v.isString() && vb::Trim(v).isEmpty()) return std::nullopt;
    const double d = mcr::ArrotondaAMultiplo(Variant(mcr::ConvertiInDouble(v)), Variant(1), 2).toDouble();
    return qint64(std::llround(d));
}

int Larghezza(const Variant& l) { return std::max<int>(0, vb::CLng(l)); }

Variant Testo(const Variant& stringa, const Variant& Lunghezza) {
    if (stringa.isNull()) throw RuntimeError(err::InvalidUseOfNull, QStringLiteral("Uso non valido di Null"));
    return Variant(mcr::AllineaASinistra(vb::AsText(stringa).toUpper(), Larghezza(Lunghezza)));
}

Variant Data(const Variant& stringa) {
    if (stringa.isNull() || stringa.isEmpty() || !vb::IsDate(stringa)) return Variant(QStringLiteral("00000000"));
    const QDate d = vb::CDate(stringa).date();
    if (d.year() < 1 || d.year() > 9999) return Variant(d.toString(QStringLiteral("ddMMyyyy")));
    char t[9];
    std::snprintf(t, sizeof t, "%02d%02d%04d", d.day(), d.month(), d.year());
    return Variant(QString::fromLatin1(t, 8));
}

Variant Intero(const Variant& stringa, const Variant& Lunghezza) {
    const int l = Larghezza(Lunghezza);
    const auto n = NumeroIntero(stringa);
    if (!n) return Variant(QString(l, QLatin1Char('0')));
    const QString cifre = QString::number(*n < 0 ? -*n : *n).rightJustified(l, QLatin1Char('0'));
    return Variant(*n < 0 ? QLatin1Char('-') + cifre : cifre);
}

} // namespace ravo::campi_telematici
