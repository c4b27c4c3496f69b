#include "Variant.h"
#include "RuntimeDetail.h"
#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>

namespace ravo {

namespace detail {

// Every branch throws, so callers end a path with it and write no return after it.
void raise(long number) {
    switch (number) {
    case err::InvalidProcedureCall:
        throw RuntimeError(number, QStringLiteral("Invalid procedure call or argument"));
    case err::Overflow: throw RuntimeError(number, QStringLiteral("Overflow"));
    case err::TypeMismatch: throw RuntimeError(number, QStringLiteral("Type mismatch"));
    case err::InvalidUseOfNull: throw RuntimeError(number, QStringLiteral("Invalid use of Null"));
    default: throw RuntimeError(number, QStringLiteral("Runtime error %1").arg(number));
    }
}

namespace {
// Only space and tab count as blanks around a number; a line break makes the text no number at
// all.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// "&H..." / "&O..." as the language reads them: up to 4 hex digits is a 16-bit
// value, up to 8 a 32-bit one (so &HFFFF is -1).
bool readRadix(QStringView t, std::string& out) {
    if (t.size() < 2 || t[0] != u'&') return false;
    // With no letter after the ampersand the digits are octal: "&17" is 15.
    int base = 8;
    qsizetype i = 1;
    if (t[1] == u'H' || t[1] == u'h') { base = 16; i = 2; }
    else if (t[1] == u'O' || t[1] == u'o') { base = 8; i = 2; }
    quint64 v = 0;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const int d = t[i].isDigit() ? t[i].digitValue()
                      : (base == 16 && t[i].toLower() >= u'a' && t[i].toLower() <= u'f')
                          ? t[i].toLower().unicode() - u'a' + 10 : -1;
        if (d < 0 || d >= base) return false;
        if (v > 0xFFFFFFFFull) return false;   // beyond 32 bits already: no wrap-around to a small value
        v = v * base + quint64(d);
        ++digits;
    }
    if (digits == 0) return false;
    qint64 s;
    // For hex the count of digits decides the width, not the value: "&HFFFF" is -1, but "&H0FFFF"
    // has five digits and is 65535. Octal goes by value, so "&O177777" is -1 with or without
    // leading zeros.
    if (v <= 0xFFFF && (base == 16 ? digits <= 4 : v <= 0177777)) s = qint16(quint16(v));
    else if (v <= 0xFFFFFFFFull) s = qint32(quint32(v));
    else return false;
    out = std::to_string(s);
    return true;
}
} // namespace

// Rewrites Italian number text in the form parseCDouble reads: "1.234,56" becomes "1234.56" and
// "1,5D3" becomes "1.5E3". A dot counts only after a digit and before the comma, and its place is
// not checked, so "1.5" gives "15". On false, `out` may hold a partial result and must not be
// used.
bool normaliseNumberText(QStringView text, std::string& out) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    const QStringView t = text.mid(b, e - b);
    out.clear();
    if (t.isEmpty()) return false;
    if (t[0] == u'&') return readRadix(t, out);
    qsizetype i = 0;
    if (t[i] == u'-' || t[i] == u'+') { if (t[i] == u'-') out += '-'; ++i; }
    bool intDigits = false, fracDigits = false, comma = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            out += char(c.unicode());
            (comma ? fracDigits : intDigits) = true;
        } else if (c == u'.' && !comma && intDigits) {
            // thousands separator: dropped
        } else if (c == u',' && !comma) {
            comma = true;
            out += '.';
        } else {
            break;
        }
    }
    if (!intDigits && !fracDigits) return false;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        std::string ex = "E";
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) { ex += char(t[i].unicode()); ++i; }
        bool expDigits = false;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) { ex += char(t[i].unicode()); expDigits = true; }
        // An exponent letter must be followed by at least one digit: "5E" and "5E-" are refused.
        if (!expDigits) return false;
        out += ex;
    }
    // Whatever stopped the scan early, a second comma or a letter for instance, leaves characters
    // over and the text is refused as a whole.
    return i == t.size();
}

// Returns true with an infinity in `out` when the number is too large, so a caller must test for a
// finite value after a success. False means only that the text is not a number.
bool parseCDouble(const std::string& text, double& out) {
    const char* p = text.data();
    const char* end = p + text.size();
    // std::from_chars accepts a leading minus but not a leading plus.
    if (p != end && *p == '+') ++p;
    const auto r = std::from_chars(p, end, out, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Tiny values underflow to zero; huge ones are an overflow for the caller.
        // Which one it is depends on where the first significant digit stands
        // after the exponent, not on the exponent alone ("5" and 399 zeros).
        const char* q = p;
        if (q != end && *q == '-') ++q;
        // The value lies from 10^(magnitude-1) up to 10^magnitude. "0.001E400" counts two zeros
        // after the point, giving -2, and the exponent makes it 398: an overflow. "1E-400" gives 1
        // - 400 = -399: an underflow.
        qint64 magnitude = 0;   // decimal position of the first significant digit
        bool point = false, significant = false;
        for (; q != end && *q != 'E' && *q != 'e'; ++q) {
            if (*q == '.') { point = true; continue; }
            if (!significant && *q == '0') { if (point) --magnitude; continue; }
            significant = true;
            if (!point) ++magnitude;
        }
        if (q != end) {
            ++q;
            const bool negative = q != end && *q == '-';
            if (q != end && (*q == '-' || *q == '+')) ++q;
            qint64 exponent = 0;
            // The exponent is capped at 2^40 at each digit, so a very long one cannot overflow the
            // 64-bit sum.
            for (; q != end; ++q) exponent = std::min<qint64>(exponent * 10 + (*q - '0'), qint64(1) << 40);
            magnitude += negative ? -exponent : exponent;
        }
        out = significant && magnitude > 0 ? (text[0] == '-' ? -HUGE_VAL : HUGE_VAL) : 0.0;
        return r.ptr == end;
    }
    return r.ec == std::errc() && r.ptr == end;
}

// Two-digit years turn at 30: 29 is 2029, 30 is 1930. From 100 up the year is taken as written.
int expandYear(int y) { return y < 30 ? 2000 + y : (y < 100 ? 1900 + y : y); }

// Each date is held as UTC so that no clock change can shift or invalidate a time of day; the
// fields are plain wall-clock values, not a moment in a time zone.
QDateTime makeDate(const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); }

namespace {
// Day zero of the serial numbers, and also the mark of a bare time: parseDateText gives this date
// to a time without one, and dateText leaves it out.
const QDate kEpoch(1899, 12, 30);

// Takes plain ASCII digits only, with no sign. The callers ask for nine digits at most, which
// keeps the sum within an int.
bool readUInt(QStringView s, int maxDigits, int& v) {
    if (s.isEmpty() || s.size() > maxDigits) return false;
    v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    return true;
}

// Reads day/month/year, year-month-day when the first part has four digits, or day/month of the
// current year. The first separator found must serve throughout: in "1/2-2024" the second part is
// "2-2024", which is no number.
bool parseDatePart(QStringView s, QDate& d) {
    QChar sep;
    for (QChar c : s)
        if (c == u'/' || c == u'-' || c == u'.') { sep = c; break; }
    if (sep.isNull()) return false;
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) { parts.append(s.mid(start, i - start)); start = i + 1; }
    }
    int a, b, c;
    if (parts.size() == 3) {
        if (!readUInt(parts[0], 4, a) || !readUInt(parts[1], 2, b) || !readUInt(parts[2], 4, c)) return false;
        if (parts[0].size() == 4) {                       // year first (ISO)
            if (parts[2].size() > 2) return false;
            d = QDate(a, b, c);
        } else {
            if (parts[0].size() > 2) return false;
            d = QDate(parts[2].size() <= 2 ? expandYear(c) : c, b, a);
        }
    } else if (parts.size() == 2 && sep != u'.') {
        if (!readUInt(parts[0], 2, a) || !readUInt(parts[1], 2, b)) return false;
        d = QDate(QDate::currentDate().year(), b, a);      // day and month of this year
    } else {
        return false;
    }
    // An impossible day such as 31/02 is refused here, as is a year below 100 written with four
    // digits ("0050").
    return d.isValid() && d.year() >= 100 && d.year() <= 9999;
}

// A time is written with ":" or with the Italian time separator ".".
bool parseTimePart(QStringView s, int ampm, QTime& t) {
    const QChar sep = s.contains(u':') ? QChar(u':') : QChar(u'.');
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) { parts.append(s.mid(start, i - start)); start = i + 1; }
    if (parts.size() < 2 || parts.size() > 3) return false;
    int h, m, sec = 0, ms = 0;
    if (!readUInt(parts[0], 2, h) || !readUInt(parts[1], 2, m)) return false;
    if (parts.size() == 3) {
        // Seconds may carry a fraction, as database texts write them ("10:30:00.250").
        QStringView secs = parts[2];
        // A dot marks a fraction only when colons separate the parts; in a dotted time it is
        // already the separator.
        if (const qsizetype dot = sep == u':' ? secs.indexOf(u'.') : -1; dot >= 0) {
            QStringView frac = secs.mid(dot + 1);
            int f;
            if (!readUInt(frac, 9, f)) return false;
            readUInt(frac.left(3), 3, ms);   // milliseconds: the first three digits
            // Short fractions are scaled up to milliseconds: ".5" gives 5 * 100 = 500 and ".25"
            // gives 25 * 10 = 250. Digits past the third are dropped without rounding.
            ms *= frac.size() >= 3 ? 1 : (frac.size() == 2 ? 10 : 100);
            secs = secs.left(dot);
        }
        if (!readUInt(secs, 2, sec)) return false;
    }
    if (ampm) {
        if (h < 1 || h > 12) return false;
        // The remainder sends 12 to 0 before the afternoon's 12 hours are added: 12 AM is hour 0,
        // 12 PM is hour 12.
        h = (h % 12) + (ampm == 2 ? 12 : 0);
    }
    if (h > 23 || m > 59 || sec > 59) return false;
    t = QTime(h, m, sec, ms);
    return true;
}
// "10.30.00" after a date, or alone when it is no date ("00.00.00", "10.30"),
// is a time written with the Italian time separator.
bool isDottedTime(QStringView tk, bool afterDate) {
    for (QChar c : tk)
        if (c != u'.' && (c < u'0' || c > u'9')) return false;
    if (afterDate) return true;
    // Alone it needs hours, minutes and seconds, so that "1.5" stays a number.
    // Three parts that make a time are one ("10.05.23" is how CStr writes
    // 10:05:23); the others may still be a date ("05.03.2024", "31.12.99").
    if (tk.count(u'.') != 2) return false;
    QTime t;
    QDate d;
    // "31.12.99" fails as a time (hour 31) and reads as a date, so it is left to the date.
    // "99.99.99" is neither; it is called a time here and then refused by parseTimePart.
    return parseTimePart(tk, 0, t) || !parseDatePart(tk, d);
}
} // namespace

// Accepts a date, a time, or a date followed by a time, with AM or PM last. `out` is written only
// on success. A missing date becomes the epoch day and a missing time becomes midnight.
bool parseDateText(QStringView text, QDateTime& out) {
    QList<QStringView> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i].isSpace() || text[i] == u'T')) {
            // "T" separates date and time in ISO texts only: a digit on both sides.
            if (text[i] == u'T' && (i == 0 || !text[i - 1].isDigit() || i + 1 == text.size() || !text[i + 1].isDigit()))
                return false;
            ++i;
        }
        const qsizetype b = i;
        while (i < text.size() && !text[i].isSpace() && !(text[i] == u'T' && i > b)) ++i;
        if (i > b) tokens.append(text.mid(b, i - b));
    }
    if (tokens.isEmpty() || tokens.size() > 3) return false;
    QStringView datePart, timePart;
    int ampm = 0;
    for (QStringView tk : tokens) {
        if (tk.compare(u"AM", Qt::CaseInsensitive) == 0 || tk.compare(u"PM", Qt::CaseInsensitive) == 0) {
            // AM or PM needs a time before it, and may appear once.
            if (ampm || timePart.isNull()) return false;
            ampm = tk[0].toUpper() == u'A' ? 1 : 2;
        } else if (tk.contains(u':') || (tk.contains(u'.') && isDottedTime(tk, !datePart.isNull()))) {
            if (!timePart.isNull() || ampm) return false;
            timePart = tk;
        } else {
            // The date must come before the time: "10:30 05/03/2024" is refused.
            if (!datePart.isNull() || !timePart.isNull()) return false;
            datePart = tk;
        }
    }
    QDate d = kEpoch;
    QTime t(0, 0);
    if (!datePart.isNull() && !parseDatePart(datePart, d)) return false;
    if (!timePart.isNull() && !parseTimePart(timePart, ampm, t)) return false;
    out = makeDate(d, t);
    return true;
}

// Before the epoch the day count is negative but the time of day still grows away from zero:
// 29/12/1899 6:00 is -1 - 0.25 = -1.25.
double dateToSerial(const QDateTime& dt) {
    const qint64 days = kEpoch.daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

QDateTime serialToDate(double serial) {
    // 1/1/100 0:00 .. 31/12/9999 23:59:59; before the epoch the fraction still
    // counts forwards from midnight, so 1/1/100 10:30 is -657434.4375.
    if (!std::isfinite(serial) || serial <= -657435.0 || serial >= 2958466.0) raise(err::Overflow);
    qint64 days = qint64(std::trunc(serial));
    // The sign of the fraction is dropped, to mirror dateToSerial: -1.25 gives day -1 and 0.25 *
    // 86400 = 21600 seconds, 6:00. Times come back to the whole second, so milliseconds do not
    // survive a trip through a serial.
    qint64 secs = std::llround(std::fabs(serial - double(days)) * 86400.0);
    if (secs >= 86400) {
        // Rounding to the second never carries past the first or last day.
        if (days == -657434 || days == 2958465) secs = 86399;
        else { secs = 0; days += serial < 0 ? -1 : 1; }
    }
    const QDate d = kEpoch.addDays(days);
    return makeDate(d, QTime(0, 0).addSecs(int(secs)));
}

QString doubleText(double v, int significant) {
    // An infinite or undefined value has no text: "0" would let it compare as zero.
    if (!std::isfinite(v)) raise(err::Overflow);
    // Also catches negative zero, which would otherwise print as "-0".
    if (v == 0) return QStringLiteral("0");
    char buf[64];
    // General format drops trailing zeros and turns to an exponent when the number needs more
    // digits than `significant`: with 15, 0.1 + 0.2 prints "0,3" and 1e15 prints "1E+15".
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, significant);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    for (QChar& c : s) {
        if (c == u'.') c = u',';
        else if (c == u'e') c = u'E';
    }
    return s;
}

QString dateText(const QDateTime& d) {
    const QTime t = d.time();
    // The forced Italian time format "H.mm.ss".
    const QString time = QStringLiteral("%1.%2.%3")
                             .arg(t.hour())
                             .arg(t.minute(), 2, 10, QLatin1Char('0'))
                             .arg(t.second(), 2, 10, QLatin1Char('0'));
    // The epoch day is never printed, so that day at midnight reads "0.00.00". parseDateText reads
    // such a time back to the same day.
    if (d.date() == kEpoch) return time;               // a time of day alone
    const QDate dd = d.date();
    QString s = QStringLiteral("%1/%2/%3")
                    .arg(dd.day(), 2, 10, QLatin1Char('0'))
                    .arg(dd.month(), 2, 10, QLatin1Char('0'))
                    .arg(dd.year(), 4, 10, QLatin1Char('0'));
    // Midnight is left out, so a whole day prints as the date alone.
    if (t.msecsSinceStartOfDay() != 0) s += u' ' + time;
    return s;
}

} // namespace detail

using namespace detail;

// A whole number outside 32 bits is kept as a double, which is exact only up to 2^53.
Variant::Variant(qint64 i) {
    if (i >= std::numeric_limits<qint32>::min() && i <= std::numeric_limits<qint32>::max()) m_v = qint32(i);
    else m_v = double(i);
}

// An invalid date becomes Null. A date in another time zone keeps its day and hour as shown and is
// only relabelled as UTC: 10:30 local stays 10:30.
Variant::Variant(const QDateTime& dt) {
    if (!dt.isValid()) m_v = NullTag{};
    else if (dt.timeSpec() == Qt::UTC) m_v = dt;
    else m_v = makeDate(dt.date(), dt.time());
}

Variant::Variant(const QDate& d) {
    if (!d.isValid()) m_v = NullTag{};
    else m_v = makeDate(d);
}

// Judges the kind held, not the content: the text "12" is no number here, while a boolean is.
bool Variant::isNumber() const {
    switch (type()) {
    case Type::Integer: case Type::Long: case Type::Single: case Type::Double:
    case Type::Currency: case Type::Boolean: return true;
    default: return false;
    }
}

namespace {
// Tells the two failures apart: "abc" is a type mismatch, "1E400" is an overflow.
double textToDouble(const QString& s) {
    std::string n;
    double d;
    if (!normaliseNumberText(s, n) || !parseCDouble(n, d)) raise(err::TypeMismatch);
    if (!std::isfinite(d)) raise(err::Overflow);
    return d;
}

// A double rounded to a whole number half to even, range-checked.
template <class T> T roundToInt(double d) {
    // NaN needs its own test, because it would pass both range comparisons below.
    if (std::isnan(d)) raise(err::Overflow);
    const double r = std::nearbyint(d);   // default rounding mode: halves to even
    // The range is checked after rounding: for 16 bits 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and overflows.
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        raise(err::Overflow);
    return T(r);
}

// Rounds half to even on the scaled integer itself, with no double in between.
template <class T> T currencyToInt(Currency c) {
    std::int64_t q = c.raw() / Currency::Scale, r = c.raw() % Currency::Scale;
    if (r < 0) r = -r;
    // The division truncates toward zero, so the step goes away from zero: 2.5 keeps its even 2,
    // 3.5 moves from 3 to 4, and -3.5 from -3 to -4.
    if (r * 2 > Currency::Scale || (r * 2 == Currency::Scale && (q & 1))) q += c.raw() < 0 ? -1 : 1;
    if (q < std::numeric_limits<T>::min() || q > std::numeric_limits<T>::max()) raise(err::Overflow);
    return T(q);
}
} // namespace

bool Variant::toBool() const {
    // The case numbers here and in the other conversions are positions in the list of types m_v
    // can hold. Reordering that list means changing all these switches together.
    switch (m_v.index()) {
    case 0: return false;
    case 1: raise(err::InvalidUseOfNull);
    case 2: return std::get<bool>(m_v);
    case 3: return std::get<qint16>(m_v) != 0;
    case 4: return std::get<qint32>(m_v) != 0;
    case 5: return std::get<float>(m_v) != 0;
    case 6: return std::get<double>(m_v) != 0;
    case 7: return !std::get<Currency>(m_v).isZero();
    case 8: return dateToSerial(std::get<QDateTime>(m_v)) != 0;
    default: {
        const QString t = std::get<QString>(m_v).trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t.compare(u"Vero", Qt::CaseInsensitive) == 0) return true;
        if (t.compare(u"False", Qt::CaseInsensitive) == 0 || t.compare(u"Falso", Qt::CaseInsensitive) == 0) return false;
        return textToDouble(t) != 0;
    }
    }
}

qint16 Variant::toInteger() const {
    if (const auto* c = get<Currency>()) return currencyToInt<qint16>(*c);
    if (const auto* i = get<qint16>()) return *i;
    return roundToInt<qint16>(toDouble());
}

qint32 Variant::toLong() const {
    if (const auto* c = get<Currency>()) return currencyToInt<qint32>(*c);
    if (const auto* i = get<qint32>()) return *i;
    if (const auto* i = get<qint16>()) return *i;
    return roundToInt<qint32>(toDouble());
}

float Variant::toSingle() const {
    const double d = toDouble();
    // Checked before the cast, since converting a double beyond float's range is undefined in C++.
    if (std::fabs(d) > double(FLT_MAX)) raise(err::Overflow);
    return float(d);
}

double Variant::toDouble() const {
    switch (m_v.index()) {
    case 0: return 0;
    case 1: raise(err::InvalidUseOfNull);
    // True is -1 as a number, here and in toCurrency.
    case 2: return std::get<bool>(m_v) ? -1 : 0;
    case 3: return std::get<qint16>(m_v);
    case 4: return std::get<qint32>(m_v);
    case 5: return std::get<float>(m_v);
    case 6: return std::get<double>(m_v);
    case 7: return std::get<Currency>(m_v).toDouble();
    case 8: return dateToSerial(std::get<QDateTime>(m_v));
    default: return textToDouble(std::get<QString>(m_v));
    }
}

Currency Variant::toCurrency() const {
    switch (m_v.index()) {
    case 0: return Currency();
    case 1: raise(err::InvalidUseOfNull);
    case 2: return Currency(std::get<bool>(m_v) ? -1 : 0);
    case 3: return Currency(int(std::get<qint16>(m_v)));
    case 4: return Currency(int(std::get<qint32>(m_v)));
    case 5: return Currency::fromDouble(std::get<float>(m_v));
    case 6: return Currency::fromDouble(std::get<double>(m_v));
    case 7: return std::get<Currency>(m_v);
    case 8: return Currency::fromDouble(dateToSerial(std::get<QDateTime>(m_v)));
    default: {
        // Text reaches Currency as decimal digits, without passing through a double and its
        // rounding.
        std::string n;
        if (!normaliseNumberText(std::get<QString>(m_v), n)) raise(err::TypeMismatch);
        return Currency::fromDecimalText(QString::fromLatin1(n.data(), qsizetype(n.size())));
    }
    }
}

QDateTime Variant::toDate() const {
    switch (m_v.index()) {
    case 1: raise(err::InvalidUseOfNull);
    case 8: return std::get<QDateTime>(m_v);
    case 9: {
        QDateTime d;
        if (parseDateText(std::get<QString>(m_v), d)) return d;
        raise(err::TypeMismatch);   // text must read as a date (IsDate); no serial numbers
    }
    // Empty counts as 0 and gives the epoch day at midnight; 1.5 gives 31/12/1899 12:00.
    default: return serialToDate(toDouble());
    }
}

QString Variant::toString() const {
    switch (m_v.index()) {
    case 0: return QString();
    case 1: raise(err::InvalidUseOfNull);
    case 2: return std::get<bool>(m_v) ? QStringLiteral("True") : QStringLiteral("False");
    case 3: return QString::number(std::get<qint16>(m_v));
    case 4: return QString::number(std::get<qint32>(m_v));
    // Seven digits hide the noise of widening a float: 0.1f is 0.10000000149 as a double and
    // prints "0,1".
    case 5: return doubleText(std::get<float>(m_v), 7);
    case 6: return doubleText(std::get<double>(m_v), 15);
    case 7: return std::get<Currency>(m_v).toDecimalText().replace(u'.', u',');
    case 8: return dateText(std::get<QDateTime>(m_v));
    default: return std::get<QString>(m_v);
    }
}

// Null equals nothing, not even another Null. The relation is not transitive: Empty equals both ""
// and 0, yet "" does not equal 0.
bool Variant::operator==(const Variant& o) const {
    if (isNull() || o.isNull()) return false;
    if (isEmpty() && o.isEmpty()) return true;
    // After this swap, if just one side is Empty it is `b`, so one test below covers both orders.
    const Variant& a = isEmpty() ? o : *this;   // Empty takes the other side's kind
    const Variant& b = isEmpty() ? *this : o;
    if (b.isEmpty()) {
        // Against text, Empty stands for "" and not for zero, so Empty does not equal "0".
        if (a.isString()) return a.get<QString>()->isEmpty();
        if (a.isDate()) return dateToSerial(*a.get<QDateTime>()) == 0;
        return a.toDouble() == 0;
    }
    if (a.isString() && b.isString()) return *a.get<QString>() == *b.get<QString>();
    if (a.isDate() && b.isDate()) return *a.get<QDateTime>() == *b.get<QDateTime>();
    if (a.isString() || b.isString()) {
        // Text against a number or date: equal only when the text reads as that value.
        const Variant& s = a.isString() ? a : b;
        // The other side's kind decides how the text is read. A boolean is compared as a number,
        // so "-1" equals True, while "True" fails to read and gives false.
        const Variant& n = a.isString() ? b : a;
        try {
            if (n.isDate()) return s.toDate() == *n.get<QDateTime>();
            if (const auto* c = n.get<Currency>()) return s.toCurrency() == *c;
            return s.toDouble() == n.toDouble();
        } catch (const RuntimeError&) {
            return false;
        }
    }
    // Two money values compare exactly; money against any other number is compared as doubles.
    if (const auto* ca = a.get<Currency>())
        if (const auto* cb = b.get<Currency>()) return *ca == *cb;
    return a.toDouble() == b.toDouble();
}

} // namespace ravo
