#include "Currency.h"
#include "RuntimeError.h"
#include <charconv>
#include <cmath>
#include <string>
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
// amount x num / den in units of 10^(4 - decimals), half away from zero, back in
// ten-thousandths.
std::int64_t mulDivRoundAway(std::int64_t amount, i128 num, i128 den, int decimals) {
    if (den == 0) throw RuntimeError(err::DivisionByZero, QStringLiteral("Division by zero"));
    if (decimals < 0 || decimals > 4) throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call"));
    i128 unit = 1;
    for (int k = decimals; k < 4; ++k) unit *= 10;
    const bool neg = ((amount < 0) != (num < 0)) != (den < 0);
    const u128 a = amount < 0 ? u128(-i128(amount)) : u128(amount);
    const u128 n = num < 0 ? u128(-num) : u128(num);
    const u128 d = (den < 0 ? u128(-den) : u128(den)) * u128(unit);
    // A product that would leave 128 bits can only be an overflow of the result.
    if (n != 0 && a > std::numeric_limits<u128>::max() / n) overflow();
    const u128 p = a * n;
    u128 q = p / d;
    if ((p % d) >= d - (p % d)) ++q;
    const u128 r = q * u128(unit);
    const u128 limit = neg ? u128(std::numeric_limits<std::int64_t>::max()) + 1 : u128(std::numeric_limits<std::int64_t>::max());
    if (q > limit || r > limit) overflow();
    return neg ? std::int64_t(-i128(r)) : std::int64_t(r);
}

// A finite double as mantissa x 10^-scale, from its shortest text.
void decimalOf(double v, i128& mantissa, i128& scale) {
    if (!std::isfinite(v)) overflow();
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string t(buf, r.ptr);
    const auto e = t.find('e');
    bool neg = false;
    int frac = 0;
    bool point = false;
    i128 m = 0;
    for (size_t k = 0; k < e; ++k) {
        if (t[k] == '-') neg = true;
        else if (t[k] == '.') point = true;
        else { m = m * 10 + (t[k] - '0'); if (point) ++frac; }
    }
    int exp = std::stoi(t.substr(e + 1)) - frac;
    // Keep the scale within what 128 bits carry; such tiny rates round to nothing anyway.
    while (exp < -30 && m != 0) { m /= 10; ++exp; }
    if (exp < -30) exp = 0;
    if (exp > 20) overflow();
    i128 s = 1;
    for (; exp < 0; ++exp) s *= 10;
    for (; exp > 0; --exp) m *= 10;
    mantissa = neg ? -m : m;
    scale = s;
}
} // namespace

Currency Currency::timesRate(double factor, int decimals) const {
    i128 m, s;
    decimalOf(factor, m, s);
    return fromRaw(mulDivRoundAway(m_raw, m, s, decimals));
}
Currency Currency::timesRate(Currency factor, int decimals) const {
    return fromRaw(mulDivRoundAway(m_raw, factor.m_raw, Scale, decimals));
}
Currency Currency::percent(double percent, int decimals) const {
    i128 m, s;
    decimalOf(percent, m, s);
    return fromRaw(mulDivRoundAway(m_raw, m, s * 100, decimals));
}
Currency Currency::percent(Currency percent, int decimals) const {
    return fromRaw(mulDivRoundAway(m_raw, percent.m_raw, i128(Scale) * 100, decimals));
}
Currency Currency::timesRatio(std::int64_t num, std::int64_t den, int decimals) const {
    return fromRaw(mulDivRoundAway(m_raw, num, den, decimals));
}

ExactAmount ExactAmount::timesRatio(i128 num, i128 den) const {
    if (den == 0) throw RuntimeError(err::DivisionByZero, QStringLiteral("Division by zero"));
    if (den < 0) { num = -num; den = -den; }
    // Split so that no product leaves 128 bits: v = q * den + r.
    const i128 q = m_v / den, r = m_v % den;
    return fromValue(q * num + r * num / den);
}

Currency ExactAmount::round(int decimals) const {
    if (decimals < 0 || decimals > 4) throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call"));
    i128 unit = Unit / Currency::Scale;
    for (int k = decimals; k < 4; ++k) unit *= 10;
    const i128 a = m_v < 0 ? -m_v : m_v;
    i128 q = a / unit;
    if (2 * (a % unit) >= unit) ++q;
    for (int k = decimals; k < 4; ++k) q *= 10;
    if (q > std::numeric_limits<std::int64_t>::max()) overflow();
    return Currency::fromRaw(std::int64_t(m_v < 0 ? -q : q));
}

Currency Currency::fromDouble(double v) {
    if (!std::isfinite(v)) overflow();
    const double scaled = v * Scale;
    if (scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18) overflow();
    // One rule for every double that becomes an amount: the shortest text that reads
    // back as the same double, rounded half to even at the fourth decimal. So 0.00005
    // (stored as 0.0000500000000000000024) rounds as written, and no digit is rounded
    // twice. A double within 1e-7 of a four-decimal value gives that value whichever
    // way it is read (halves are 5e-5 away), without the text.
    if (std::fabs(v) < 1e11) {
        const double r = std::nearbyint(scaled);
        if (std::fabs(scaled - r) < 1e-3) return fromRaw(std::int64_t(r));
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return fromDecimalText(QString::fromLatin1(buf, r.ptr - buf));
}

Currency Currency::fromDecimalText(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) { neg = t[i] == '-'; ++i; }
    // The value is 0.d1d2d3... * 10^pointPos, with the significant digits kept as
    // text: any length of input is read without overflowing an integer.
    std::string digits;
    long pointPos = 0;
    bool anyDigit = false, point = false;
    long exp = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (digits.empty() && c == u'0') { if (point) --pointPos; }
            else { digits += char(c.unicode()); if (!point) ++pointPos; }
        } else if (c == '.' && !point) {
            point = true;
        } else if ((c == 'e' || c == 'E') && anyDigit) {
            qsizetype k = i + 1;
            bool expNeg = false;
            if (k < t.size() && (t[k] == '-' || t[k] == '+')) { expNeg = t[k] == '-'; ++k; }
            if (k == t.size()) throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            for (; k < t.size(); ++k) {
                if (t[k] < u'0' || t[k] > u'9') throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
                exp = std::min(exp * 10 + (t[k].unicode() - u'0'), 1000000L);
            }
            if (expNeg) exp = -exp;
            i = t.size();
            break;
        } else {
            throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
        }
    }
    if (!anyDigit) throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
    if (digits.empty()) return Currency();
    // Digits of the count of ten-thousandths before the rounding digit.
    const long whole = pointPos + exp + 4;
    if (whole > 19) overflow();
    if (whole < 0) return Currency();
    u128 q = 0;
    for (long k = 0; k < whole; ++k) q = q * 10 + u128(size_t(k) < digits.size() ? digits[size_t(k)] - '0' : 0);
    // Halves to even: a 5 rounds up only with a non-zero digit after it or an odd digit before.
    if (size_t(whole) < digits.size()) {
        const int next = digits[size_t(whole)] - '0';
        bool sticky = false;
        for (size_t k = size_t(whole) + 1; k < digits.size() && !sticky; ++k) sticky = digits[k] != '0';
        if (next > 5 || (next == 5 && (sticky || (q & 1)))) ++q;
    }
    const u128 limit = neg ? u128(std::numeric_limits<std::int64_t>::max()) + 1 : u128(std::numeric_limits<std::int64_t>::max());
    if (q > limit) overflow();
    return fromRaw(neg ? std::int64_t(-i128(q)) : std::int64_t(q));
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
