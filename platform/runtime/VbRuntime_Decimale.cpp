// The exact decimal form of a number: from the engine's values and text, and back.
#include "VbRuntime_Interno.h"
#include "RuntimeDetail.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ravo::vb::interno {

using namespace ravo::detail;


// From plain C notation ("-1234.5E3").
Dec decFromCText(const std::string& t) {
    // digits holds the digits without the point and intLen how many of them stand before it.
    // "-1234.5E3" gives neg, "12345" and 4, then the exponent raises intLen to 7, which reads
    // -1234500.
    Dec d;
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) { d.neg = t[i] == '-'; ++i; }
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') { d.digits += c; if (!point) ++d.intLen; }
        else if (c == '.') point = true;
        else if (c == 'E' || c == 'e') {
            // Callers pass finite doubles' texts, so the exponent is small; clamp anyway.
            long e = 0;
            bool neg = false;
            size_t k = i + 1;
            if (k < t.size() && (t[k] == '-' || t[k] == '+')) neg = t[k++] == '-';
            for (; k < t.size() && t[k] >= '0' && t[k] <= '9'; ++k) e = std::min(e * 10 + (t[k] - '0'), 100000L);
            d.intLen += int(neg ? -e : e);
            break;
        }
    }
    d.trim();
    return d;
}

// Keeps only the given number of significant digits, which drops binary noise: 0.1 + 0.2 with 15
// digits becomes exactly 0.3. Infinities and NaN raise Overflow, and through toDec too this is an
// error, not a false result.
Dec decFromDouble(double v, int significant) {
    if (!std::isfinite(v)) raise(err::Overflow);
    if (v == 0) return {};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    return decFromCText(std::string(buf, r.ptr));
}

Dec decFromInt(qint64 v) {
    Dec d;
    d.neg = v < 0;
    // The sign is cut from the text instead of negating v, which would overflow for the smallest
    // qint64.
    d.digits = std::to_string(v);
    if (d.neg) d.digits.erase(0, 1);
    d.intLen = int(d.digits.size());
    d.trim();
    return d;
}

// raw() counts ten-thousandths, hence the 4 taken from intLen: raw 12345 has intLen 1 and reads
// 1.2345, raw 5 has intLen -3 and reads 0.0005. The 128-bit step lets the smallest raw value be
// negated.
Dec decFromCurrency(Currency c) {
    Dec d;
    d.neg = c.raw() < 0;
    __extension__ unsigned __int128 a = d.neg ? (unsigned __int128)(-(__int128)c.raw()) : (unsigned __int128)c.raw();
    std::string s;
    do { s.insert(s.begin(), char('0' + int(a % 10))); a /= 10; } while (a);
    d.digits = s;
    d.intLen = int(s.size()) - 4;
    d.trim();
    return d;
}

// The decimal value of a numeric Variant (text read with the Italian separators);
// false when the value is no number.
bool toDec(const Variant& v, Dec& out) {
    if (const auto* c = v.get<Currency>()) { out = decFromCurrency(*c); return true; }
    if (const auto* d = v.get<double>()) { out = decFromDouble(*d, 15); return true; }
    if (const auto* f = v.get<float>()) { out = decFromDouble(*f, 7); return true; }
    if (const auto* i = v.get<qint32>()) { out = decFromInt(*i); return true; }
    if (const auto* i = v.get<qint16>()) { out = decFromInt(*i); return true; }
    if (const auto* b = v.get<bool>()) { out = decFromInt(*b ? -1 : 0); return true; }
    if (const auto* s = v.get<QString>()) {
        std::string n;
        double check;
        // The double serves only as a check. The digits come from the text, so a long number keeps
        // those a double would lose.
        if (!normaliseNumberText(*s, n) || !parseCDouble(n, check) || !std::isfinite(check)) return false;
        out = decFromCText(n);
        return true;
    }
    if (const auto* dt = v.get<QDateTime>()) { out = decFromDouble(dateToSerial(*dt), 15); return true; }
    return false;
}

double decToDouble(const Dec& d) {
    double r = 0;
    parseCDouble(d.cText(), r);
    return r;
}

} // namespace ravo::vb::interno
