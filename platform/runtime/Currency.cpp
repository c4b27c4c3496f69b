#include "Currency.h"
#include "RuntimeError.h"
#include <cmath>
#include <limits>

namespace ravo {

__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

namespace {
[[noreturn]] void overflow() { throw RuntimeError(err::Overflow, QStringLiteral("Overflow")); }

// Rounds a quotient of integers half to even.
std::int64_t divRoundEven(i128 num, i128 den) {
    if (den < 0) { num = -num; den = -den; }
    i128 q = num / den, r = num % den;
    if (r < 0) { r = -r; }
    const i128 twice = r * 2;
    if (twice > den || (twice == den && (q & 1))) q += (num < 0 ? -1 : 1);
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min()) overflow();
    return std::int64_t(q);
}
} // namespace

Currency Currency::fromDouble(double v) {
    if (!std::isfinite(v)) overflow();
    const double scaled = v * Scale;
    if (scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18) overflow();
    // nearbyint rounds half to even in the default rounding mode; go through the
    // shortest decimal text so that 0.00005 (stored as 0.0000500000000000000024)
    // rounds as the written value does.
    return fromDecimalText(QString::number(v, 'g', 17).contains('e')
                               ? QString::number(v, 'f', 10)
                               : QString::number(v, 'g', 15));
}

Currency Currency::fromDecimalText(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) { neg = t[i] == '-'; ++i; }
    i128 intPart = 0, frac = 0, fracDen = 1;
    bool digits = false, point = false;
    int exp = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            digits = true;
            if (!point) { intPart = intPart * 10 + c.digitValue(); if (intPart > (i128(1) << 100)) overflow(); }
            else if (fracDen < (i128(1) << 100)) { frac = frac * 10 + c.digitValue(); fracDen *= 10; }
        } else if (c == '.' && !point) {
            point = true;
        } else if ((c == 'e' || c == 'E') && digits) {
            bool ok = false;
            exp = t.mid(i + 1).toInt(&ok);
            if (!ok || exp > 30 || exp < -30) throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            break;
        } else {
            throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
        }
    }
    if (!digits) throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
    i128 num = intPart * fracDen + frac;
    i128 den = fracDen;
    num *= Scale;
    for (; exp > 0; --exp) num *= 10;
    for (; exp < 0; ++exp) den *= 10;
    if (neg) num = -num;
    return fromRaw(divRoundEven(num, den));
}

QString Currency::toDecimalText() const {
    const bool neg = m_raw < 0;
    const u128 a = neg ? (u128)(-(i128)m_raw) : (u128)m_raw;
    const auto ip = (unsigned long long)(a / Scale);
    auto fp = (unsigned)(a % Scale);
    QString s = QString::number(ip);
    if (fp) {
        QString f = QStringLiteral("%1").arg(fp, 4, 10, QLatin1Char('0'));
        while (f.endsWith('0')) f.chop(1);
        s += '.' + f;
    }
    return neg ? '-' + s : s;
}

Currency Currency::operator+(Currency o) const {
    std::int64_t r;
    if (__builtin_add_overflow(m_raw, o.m_raw, &r)) overflow();
    return fromRaw(r);
}
Currency Currency::operator-(Currency o) const {
    std::int64_t r;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r)) overflow();
    return fromRaw(r);
}
Currency Currency::operator-() const {
    if (m_raw == std::numeric_limits<std::int64_t>::min()) overflow();
    return fromRaw(-m_raw);
}
Currency Currency::operator*(Currency o) const { return fromRaw(divRoundEven(i128(m_raw) * o.m_raw, Scale)); }
Currency Currency::operator*(double f) const { return fromDouble(toDouble() * f); }
double Currency::operator/(Currency o) const {
    if (o.m_raw == 0) throw RuntimeError(err::DivisionByZero, QStringLiteral("Division by zero"));
    return double(m_raw) / double(o.m_raw);
}

} // namespace ravo
