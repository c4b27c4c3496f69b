#include "VbRuntime.h"
#include "RuntimeDetail.h"
#include <QHash>
#include <QList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ravo::vb {

using namespace ravo::detail;

namespace {

[[noreturn]] void badArgument() { raise(err::InvalidProcedureCall); }

// Text of a value for the string functions: Null raises 94, Empty is "".
QString text(const Variant& v) { return v.toString(); }

// ---------------------------------------------------------------------------
// Exact decimal form of a number: the value is 0.d1d2d3... * 10^intLen, digits
// without leading or trailing zeros ("" is zero).
struct Dec {
    bool neg = false;
    std::string digits;
    int intLen = 0;

    bool isZero() const { return digits.empty(); }

    void trim() {
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        digits.erase(0, lead);
        intLen -= int(lead);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) { intLen = 0; neg = false; }
    }

    // Keeps n decimals; halves away from zero, or to even when asked.
    void round(int n, bool halfEven = false) {
        const long keep = long(intLen) + n;
        if (keep >= long(digits.size())) return;
        if (keep < 0) { digits.clear(); trim(); return; }
        const char next = digits[size_t(keep)];
        bool up = next >= '5';
        if (halfEven && next == '5' && size_t(keep) + 1 == digits.size())
            up = keep > 0 && ((digits[size_t(keep) - 1] - '0') & 1);
        digits.resize(size_t(keep));
        if (up) {
            long i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[size_t(i)] == '9') digits[size_t(i)] = '0';
                else { ++digits[size_t(i)]; break; }
            }
            if (i < 0) { digits.insert(digits.begin(), '1'); ++intLen; }
        }
        trim();
    }

    std::string intDigits() const {
        if (intLen <= 0) return {};
        std::string s = digits.substr(0, size_t(std::min<long>(intLen, long(digits.size()))));
        s.append(size_t(std::max<long>(0, long(intLen) - long(digits.size()))), '0');
        return s;
    }
    std::string fracDigits(int n) const {
        std::string s;
        s.reserve(size_t(std::max(n, 0)));
        for (int k = 0; k < n; ++k) {
            const long p = long(intLen) + k;
            s += (p >= 0 && p < long(digits.size())) ? digits[size_t(p)] : '0';
        }
        return s;
    }
    // Plain C text, for converting back to double.
    std::string cText() const {
        if (isZero()) return "0";
        std::string s = neg ? "-0." : "0.";
        s += digits;
        s += 'E' + std::to_string(intLen);
        return s;
    }
};

// From plain C notation ("-1234.5E3").
Dec decFromCText(const std::string& t) {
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
    d.digits = std::to_string(v);
    if (d.neg) d.digits.erase(0, 1);
    d.intLen = int(d.digits.size());
    d.trim();
    return d;
}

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

// ---------------------------------------------------------------------------
// Masks

const char* const kMonths[] = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio",
                               "agosto", "settembre", "ottobre", "novembre", "dicembre"};
const char* const kDays[] = {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"};

int sundayBased(const QDate& d) { return d.dayOfWeek() % 7 + 1; }   // Sunday 1 .. Saturday 7

int checkFirstDay(int fdw) {
    if (fdw < 0 || fdw > 7) badArgument();
    return fdw == vbUseSystemDayOfWeek ? vbMonday : fdw;
}

int weekdayOf(const QDate& d, int fdw) { return (sundayBased(d) - checkFirstDay(fdw) + 7) % 7 + 1; }

QDate week1Start(int year, int fdw, int fwy) {
    const QDate j(year, 1, 1);
    const int o = weekdayOf(j, fdw) - 1;
    switch (fwy) {
    case vbFirstJan1: return j.addDays(-o);
    case vbFirstFourDays: return o <= 3 ? j.addDays(-o) : j.addDays(7 - o);
    default: return o == 0 ? j : j.addDays(7 - o);
    }
}

int weekOfYear(const QDate& d, int fdw, int fwy) {
    if (fwy < 0 || fwy > 3) badArgument();
    if (fwy == vbUseSystem) fwy = vbFirstFourDays;
    QDate start = week1Start(d.year(), fdw, fwy);
    if (fwy != vbFirstJan1) {
        if (d < start) start = week1Start(d.year() - 1, fdw, fwy);
        else if (const QDate next = week1Start(d.year() + 1, fdw, fwy); d >= next) start = next;
    }
    return int(start.daysTo(d) / 7) + 1;
}

struct Token {
    enum Kind { Lit, D0, DHash, Point, Comma, Percent, Exp };
    Kind kind;
    QString text;   // literal text, or the exponent letter and sign
};

// Splits a mask into sections at ";" outside quotes and escapes.
QList<QString> splitSections(const QString& mask) {
    QList<QString> out;
    QString cur;
    bool quote = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'"') quote = !quote;
        if (!quote && c == u'\\' && i + 1 < mask.size()) { cur += c; cur += mask[++i]; continue; }
        if (!quote && c == u';') { out.append(cur); cur.clear(); continue; }
        cur += c;
    }
    out.append(cur);
    return out;
}

enum class MaskKind { Number, Date, Text, Literal };

MaskKind classify(const QString& section) {
    bool quote = false, date = false, textPh = false, caseOnly = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') { quote = !quote; continue; }
        if (quote) continue;
        if (c == u'\\') { ++i; continue; }
        if (c == u'0' || c == u'#') return MaskKind::Number;
        if (c == u'@' || c == u'&') textPh = true;
        if (c == u'<' || c == u'>' || c == u'!') caseOnly = true;
        switch (c.toLower().unicode()) {
        case u'd': case u'm': case u'y': case u'h': case u'n': case u's': case u'w': case u'q':
        case u'c': case u't':
            date = true;
            break;
        default: break;
        }
    }
    if (textPh) return MaskKind::Text;
    if (date) return MaskKind::Date;
    if (caseOnly) return MaskKind::Text;
    return MaskKind::Literal;
}

QList<Token> tokenizeNumber(const QString& s) {
    QList<Token> t;
    bool point = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            const qsizetype e = s.indexOf(u'"', i + 1);
            const qsizetype end = e < 0 ? s.size() : e;
            t.append(Token{Token::Lit, s.mid(i + 1, end - i - 1)});
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < s.size()) t.append(Token{Token::Lit, QString(s[++i])});
        } else if (c == u'0') t.append(Token{Token::D0, {}});
        else if (c == u'#') t.append(Token{Token::DHash, {}});
        else if (c == u'.' && !point) { point = true; t.append(Token{Token::Point, {}}); }
        else if (c == u',') t.append(Token{Token::Comma, {}});
        else if (c == u'%') t.append(Token{Token::Percent, QStringLiteral("%")});
        else if ((c == u'E' || c == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            t.append(Token{Token::Exp, QString(s[i]) + s[i + 1]});
            ++i;
        } else t.append(Token{Token::Lit, QString(c)});
    }
    return t;
}

bool isDigitTok(const Token& t) { return t.kind == Token::D0 || t.kind == Token::DHash; }

// One numeric section, analysed once and kept in the mask cache.
struct NumLayout {
    bool placeholders = false;
    QString prefix, suffix;            // the whole text when there are no placeholders
    QList<Token> intItems, decItems;   // placeholders and the literals among them
    bool grouping = false, literalsInside = false, point = false, exp = false, expPlus = false;
    int scaling = 0, minInt = 0, decCount = 0, minDec = 0, percents = 0, intPh = 1, expDigits = 0;
    QChar expChar;
};

NumLayout compileNumber(const QString& section) {
    NumLayout L;
    const QList<Token> toks = tokenizeNumber(section);
    qsizetype first = -1, last = -1, pointAt = -1, expAt = -1;
    for (qsizetype i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (isDigitTok(t) || t.kind == Token::Point || t.kind == Token::Comma) {
            if (first < 0 && t.kind != Token::Comma) first = i;
            if (first >= 0) last = i;
        }
        if (t.kind == Token::Point && pointAt < 0) pointAt = i;
        if (t.kind == Token::Exp && expAt < 0 && first >= 0) expAt = i;
        if (t.kind == Token::Percent) ++L.percents;
    }
    if (first < 0) {
        for (const Token& t : toks) L.prefix += t.text;
        return L;
    }
    L.placeholders = true;
    const qsizetype intEnd = pointAt >= 0 ? pointAt : (expAt >= 0 ? expAt : last + 1);
    const qsizetype decEnd = expAt >= 0 ? expAt : last + 1;
    // Exponent digits sit after the exponent token and belong to it.
    if (expAt >= 0) {
        qsizetype expEnd = expAt + 1;
        while (expEnd < toks.size() && isDigitTok(toks[expEnd])) {
            if (toks[expEnd].kind == Token::D0) ++L.expDigits;
            ++expEnd;
        }
        last = std::max(last, expEnd - 1);
        L.exp = true;
        L.expChar = toks[expAt].text[0];
        L.expPlus = toks[expAt].text[1] == u'+';
    }
    for (qsizetype i = 0; i < first; ++i) L.prefix += toks[i].text;
    for (qsizetype i = last + 1; i < toks.size(); ++i) L.suffix += toks[i].text;

    // Integer part: commas among the placeholders group, commas after the last one scale.
    qsizetype lastIntDigit = -1;
    for (qsizetype i = first; i < intEnd; ++i) if (isDigitTok(toks[i])) lastIntDigit = i;
    bool seenZero = false;
    int intPh = 0;
    for (qsizetype i = first; i < intEnd; ++i) {
        const Token& t = toks[i];
        if (t.kind == Token::Comma) {
            if (i > lastIntDigit) ++L.scaling;
            else L.grouping = true;
            continue;
        }
        if (t.kind == Token::D0) seenZero = true;
        if (isDigitTok(t)) { ++intPh; if (seenZero) ++L.minInt; }
        else L.literalsInside = true;
        L.intItems.append(t);
    }
    L.intPh = std::max(intPh, 1);
    if (pointAt >= 0) {
        L.point = true;
        for (qsizetype i = pointAt + 1; i < decEnd; ++i) {
            const Token& t = toks[i];
            if (t.kind == Token::Comma) continue;
            if (isDigitTok(t)) { ++L.decCount; if (t.kind == Token::D0) L.minDec = L.decCount; }
            L.decItems.append(t);
        }
    }
    return L;
}

// Writes a number with one section; the caller decides whether a "-" is due.
QString renderNumber(Dec value, const NumLayout& L, bool autoMinus) {
    if (!L.placeholders) {
        const bool minus = autoMinus && value.neg && !value.isZero();
        return minus ? u'-' + L.prefix : L.prefix;
    }
    value.intLen += 2 * L.percents - 3 * L.scaling;
    QString expText;
    if (L.exp) {
        int e = 0;
        if (!value.isZero()) {
            e = value.intLen - L.intPh;
            value.intLen = L.intPh;
            value.round(L.decCount);
            if (value.intLen > L.intPh) { ++e; value.intLen = L.intPh; }
        }
        QString num = QString::number(std::abs(e));
        if (num.size() < L.expDigits) num.prepend(QString(L.expDigits - num.size(), u'0'));
        expText = L.expChar;
        if (e < 0) expText += u'-';
        else if (L.expPlus) expText += u'+';
        expText += num;
    } else {
        value.round(L.decCount);
    }

    std::string digits = value.intDigits();
    if (int(digits.size()) < L.minInt) digits.insert(0, size_t(L.minInt) - digits.size(), '0');
    QString out;
    out.reserve(int(digits.size()) * 4 / 3 + L.decCount + L.prefix.size() + L.suffix.size() + 4);
    if (autoMinus && value.neg && !value.isZero()) out += u'-';
    out += L.prefix;
    if (!L.literalsInside) {
        const qsizetype n = qsizetype(digits.size());
        const qsizetype head = (L.grouping && n > 3) ? (n % 3 == 0 ? 3 : n % 3) : n;
        for (qsizetype i = 0; i < n; ++i) {
            if (i >= head && (i - head) % 3 == 0) out += u'.';
            out += QLatin1Char(digits[size_t(i)]);
        }
    } else {
        // Fill the placeholders from the right; extra digits go to the leftmost one.
        qsizetype leftmost = -1;
        for (qsizetype i = 0; i < L.intItems.size(); ++i) if (isDigitTok(L.intItems[i])) { leftmost = i; break; }
        QString intOut;
        long remaining = long(digits.size());
        for (qsizetype i = L.intItems.size() - 1; i >= 0; --i) {
            const Token& t = L.intItems[i];
            if (!isDigitTok(t)) { intOut.prepend(t.text); continue; }
            if (i == leftmost) {
                intOut.prepend(QString::fromLatin1(digits.data(), remaining));
                remaining = 0;
            } else if (remaining > 0) {
                intOut.prepend(QLatin1Char(digits[size_t(--remaining)]));
            }
        }
        out += intOut;
    }
    if (L.point) {
        out += u',';
        std::string f = value.fracDigits(L.decCount);
        while (int(f.size()) > L.minDec && f.back() == '0') f.pop_back();
        size_t k = 0;
        for (const Token& t : L.decItems) {
            if (isDigitTok(t)) { if (k < f.size()) out += QLatin1Char(f[k++]); }
            else out += t.text;
        }
    }
    out += expText;
    out += L.suffix;
    return out;
}

QString renderSections(const Dec& value, const QList<NumLayout>& s) {
    if (value.neg && !value.isZero() && s.size() >= 2 && (s[1].placeholders || !s[1].prefix.isEmpty())) {
        Dec a = value;
        a.neg = false;
        return renderNumber(a, s[1], false);
    }
    if (value.isZero() && s.size() >= 3 && (s[2].placeholders || !s[2].prefix.isEmpty()))
        return renderNumber(value, s[2], false);
    return renderNumber(value, s[0], true);
}

// A date section, analysed once.
struct DTok {
    enum Kind { Lit, Day, Month, Minute, Year, Hour, Second, Weekday, Quarter, LongTime, General, AmPm };
    Kind kind;
    int n = 0;      // letters in the run
    QString text;   // literal, or the AM/PM marker as written
};
struct DateLayout {
    QList<DTok> toks;
    bool ampm = false;
};

DateLayout compileDate(const QString& s) {
    DateLayout L;
    QList<DTok>& toks = L.toks;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype e = s.indexOf(u'"', i + 1);
            const qsizetype end = e < 0 ? s.size() : e;
            toks.append({DTok::Lit, 0, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == u'\\') {
            if (i + 1 < s.size()) toks.append({DTok::Lit, 0, QString(s[i + 1])});
            i += 2;
        } else if (s.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            toks.append({DTok::AmPm, 5, s.mid(i, 5)}); L.ampm = true; i += 5;
        } else if (s.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
            toks.append({DTok::AmPm, 3, s.mid(i, 3)}); L.ampm = true; i += 3;
        } else if (s.mid(i, 4).compare(u"AMPM", Qt::CaseInsensitive) == 0) {
            toks.append({DTok::AmPm, 5, QStringLiteral("AM/PM")}); L.ampm = true; i += 4;
        } else if (QStringView(u"dmyhnswqt").contains(lc)) {
            qsizetype j = i;
            while (j < s.size() && s[j].toLower() == lc) ++j;
            const int n = int(j - i);
            DTok::Kind k = DTok::Lit;
            switch (lc.unicode()) {
            case u'd': k = DTok::Day; break;
            case u'm': k = DTok::Month; break;
            case u'y': k = DTok::Year; break;
            case u'h': k = DTok::Hour; break;
            case u'n': k = DTok::Minute; break;
            case u's': k = DTok::Second; break;
            case u'w': k = DTok::Weekday; break;
            case u'q': k = DTok::Quarter; break;
            default: k = n >= 5 ? DTok::LongTime : DTok::Lit; break;
            }
            toks.append({k, n, k == DTok::Lit ? s.mid(i, n) : QString()});
            i = j;
        } else if (lc == u'c') {
            toks.append({DTok::General, 1, {}}); ++i;
        } else if (c == u':') {
            // ":" stands for the system's time separator, "." in the Italian settings.
            toks.append({DTok::Lit, 0, QStringLiteral(".")}); ++i;
        } else {
            toks.append({DTok::Lit, 0, QString(c)}); ++i;
        }
    }
    // "m" right after an hour or right before a second is a minute.
    for (qsizetype i = 0; i < toks.size(); ++i) {
        if (toks[i].kind != DTok::Month || toks[i].n > 2) continue;
        bool minute = false;
        for (qsizetype k = i - 1; k >= 0; --k)
            if (toks[k].kind != DTok::Lit) { minute = toks[k].kind == DTok::Hour; break; }
        for (qsizetype k = i + 1; !minute && k < toks.size(); ++k)
            if (toks[k].kind != DTok::Lit) { minute = toks[k].kind == DTok::Second; break; }
        if (minute) toks[i].kind = DTok::Minute;
    }
    return L;
}

void appendNumber(QString& out, int v, int width) {
    if (width == 2 && v < 10) out += u'0';
    out += QString::number(v);
}

QString renderDate(const QDateTime& dt, const DateLayout& L);

const DateLayout& fixedLayout(int which) {
    static const DateLayout shortDate = compileDate(QStringLiteral("dd/mm/yyyy"));
    static const DateLayout longDate = compileDate(QStringLiteral("dddd d mmmm yyyy"));
    static const DateLayout longTime = compileDate(QStringLiteral("h:nn:ss")); // "H.mm.ss"
    return which == 0 ? shortDate : (which == 1 ? longDate : longTime);
}

QString renderDate(const QDateTime& dt, const DateLayout& L) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    out.reserve(L.toks.size() * 3);
    for (const DTok& k : L.toks) {
        const int n = k.n;
        switch (k.kind) {
        case DTok::Lit: out += k.text; break;
        case DTok::Day:
            if (n <= 2) appendNumber(out, d.day(), n);
            else if (n == 3) out += QString::fromUtf8(kDays[sundayBased(d) - 1]).left(3);
            else if (n == 4) out += QString::fromUtf8(kDays[sundayBased(d) - 1]);
            else out += renderDate(dt, fixedLayout(n == 5 ? 0 : 1));
            break;
        case DTok::Month:
            if (n <= 2) appendNumber(out, d.month(), n);
            else if (n == 3) out += QString::fromUtf8(kMonths[d.month() - 1]).left(3);
            else out += QString::fromUtf8(kMonths[d.month() - 1]);
            break;
        case DTok::Minute: appendNumber(out, t.minute(), std::min(n, 2)); break;
        case DTok::Second: appendNumber(out, t.second(), std::min(n, 2)); break;
        case DTok::Year:
            if (n == 1) out += QString::number(d.dayOfYear());
            else if (n <= 3) { appendNumber(out, d.year() % 100, 2); if (n == 3) out += QString::number(d.dayOfYear()); }
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case DTok::Hour: {
            int h = t.hour();
            if (L.ampm) { h %= 12; if (h == 0) h = 12; }
            appendNumber(out, h, std::min(n, 2));
            break;
        }
        case DTok::Weekday:
            out += QString::number(n == 1 ? sundayBased(d) : weekOfYear(d, vbSunday, vbFirstJan1));
            break;
        case DTok::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case DTok::LongTime: out += renderDate(dt, fixedLayout(2)); break;
        case DTok::General: out += dateText(dt); break;
        case DTok::AmPm: {
            // The marker in the case written in the mask.
            const bool pm = t.hour() >= 12;
            out += n == 5 ? (pm ? k.text.mid(3, 2) : k.text.left(2)) : (pm ? k.text.mid(2, 1) : k.text.left(1));
            break;
        }
        }
    }
    return out;
}

QString formatText(const QString& value, const QString& s) {
    QString v = value;
    bool leftToRight = false;
    int placeholders = 0;
    for (QChar c : s) {
        if (c == u'<') v = v.toLower();
        else if (c == u'>') v = v.toUpper();
        else if (c == u'!') leftToRight = true;
        else if (c == u'@' || c == u'&') ++placeholders;
    }
    if (placeholders == 0) {
        QString out;
        for (QChar c : s) if (c != u'<' && c != u'>' && c != u'!') out += c;
        return out + v;
    }
    // Placeholders take characters from the right (or from the left with "!");
    // characters left over go to the first placeholder (or the last one).
    QList<QString> fill(placeholders);
    const qsizetype extra = v.size() - placeholders;
    if (leftToRight) {
        for (int k = 0; k < placeholders; ++k) fill[k] = k < v.size() ? QString(v[k]) : QString();
        if (extra > 0) fill[placeholders - 1] += v.mid(placeholders);
    } else {
        for (int k = placeholders - 1, j = int(v.size()) - 1; k >= 0; --k, --j)
            fill[k] = j >= 0 ? QString(v[j]) : QString();
        if (extra > 0) fill[0] = v.left(extra + 1);
    }
    QString out;
    int k = 0;
    for (QChar c : s) {
        if (c == u'<' || c == u'>' || c == u'!') continue;
        if (c == u'@' || c == u'&') {
            const QString& f = fill[k++];
            out += f.isEmpty() && c == u'@' ? QStringLiteral(" ") : f;
        } else {
            out += c;
        }
    }
    return out;
}

// A mask analysed once per thread; prints format the same few masks many times.
struct CompiledMask {
    enum Named { NotNamed, GeneralNumber, YesNo, TrueFalse, OnOff } named = NotNamed;
    QString redirect;           // a named format that stands for a mask
    MaskKind kind = MaskKind::Literal;
    QList<QString> sections;
    QList<NumLayout> num;       // per section, for numeric and literal masks
    DateLayout date;
};

CompiledMask compileMask(const QString& mask) {
    CompiledMask c;
    const QString m = mask.trimmed().toLower();
    static const struct { const char16_t* name; const char16_t* mask; } redirects[] = {
        {u"currency", u"\"€ \"#,##0.00;-\"€ \"#,##0.00"}, {u"fixed", u"0.00"}, {u"standard", u"#,##0.00"},
        {u"percent", u"0.00%"}, {u"scientific", u"0.00E+00"}, {u"general date", u"c"},
        {u"long date", u"dddd d mmmm yyyy"}, {u"medium date", u"dd-mmm-yy"}, {u"short date", u"dd/mm/yyyy"},
        {u"long time", u"h:nn:ss"}, {u"medium time", u"hh:nn AM/PM"}, {u"short time", u"hh:nn"}};
    for (const auto& r : redirects)
        if (m == QStringView(r.name)) { c.redirect = QString::fromUtf16(r.mask); return c; }
    if (m == u"general number") { c.named = CompiledMask::GeneralNumber; return c; }
    if (m == u"yes/no") { c.named = CompiledMask::YesNo; return c; }
    if (m == u"true/false") { c.named = CompiledMask::TrueFalse; return c; }
    if (m == u"on/off") { c.named = CompiledMask::OnOff; return c; }
    c.sections = splitSections(mask);
    c.kind = classify(c.sections[0]);
    if (c.kind == MaskKind::Number || c.kind == MaskKind::Literal)
        for (const QString& s : c.sections) c.num.append(compileNumber(s));
    if (c.kind == MaskKind::Date) c.date = compileDate(c.sections[0]);
    return c;
}

// The reference is valid until the next call.
const CompiledMask& compiled(const QString& mask) {
    thread_local QHash<QString, CompiledMask> cache;
    const auto it = cache.constFind(mask);
    if (it != cache.constEnd()) return *it;
    if (cache.size() >= 256) cache.clear();
    return *cache.insert(mask, compileMask(mask));
}

} // namespace

// ---------------------------------------------------------------------------
// Conversions

bool CBool(const Variant& v) { return v.toBool(); }
qint16 CInt(const Variant& v) { return v.toInteger(); }
qint32 CLng(const Variant& v) { return v.toLong(); }
float CSng(const Variant& v) { return v.toSingle(); }
double CDbl(const Variant& v) { return v.toDouble(); }
Currency CCur(const Variant& v) { return v.toCurrency(); }
QDateTime CDate(const Variant& v) { return v.toDate(); }
QString CStr(const Variant& v) { return v.toString(); }
Variant CVar(const Variant& v) { return v; }

double Val(const Variant& v) {
    if (v.isNull()) raise(err::InvalidUseOfNull);
    if (v.isEmpty()) return 0;
    if (!v.isString() && !v.isDate()) return v.toDouble();
    const QString s = v.toString();
    std::string n;
    qsizetype i = 0;
    auto skip = [&] { while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n')) ++i; };
    skip();
    if (i + 1 < s.size() && s[i] == u'&') {
        // &H / &O: hex or octal digits up to the first other character.
        const bool hex = s[i + 1] == u'H' || s[i + 1] == u'h';
        const bool oct = s[i + 1] == u'O' || s[i + 1] == u'o';
        if (hex || oct) {
            QString digits = QStringLiteral("&") + s[i + 1];
            for (i += 2; i < s.size(); ++i) {
                skip();
                if (i >= s.size()) break;
                const QChar c = s[i].toLower();
                if ((c >= u'0' && c <= (hex ? u'9' : u'7')) || (hex && c >= u'a' && c <= u'f')) digits += c;
                else break;
            }
            double r = 0;
            if (normaliseNumberText(digits, n) && parseCDouble(n, r)) return r;
            return 0;
        }
    }
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) { if (s[i] == u'-') n += '-'; ++i; }
    bool point = false, digits = false;
    for (; ; ++i) {
        skip();
        if (i >= s.size()) break;
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') { n += char(c.unicode()); digits = true; }
        else if (c == u'.' && !point) { n += '.'; point = true; }
        else break;
    }
    if (!digits) return 0;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        std::string ex = "E";
        ++i;
        skip();
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) { ex += char(s[i].unicode()); ++i; }
        bool expDigits = false;
        for (; ; ++i) {
            skip();
            if (i >= s.size() || s[i] < u'0' || s[i] > u'9') break;
            ex += char(s[i].unicode());
            expDigits = true;
        }
        if (expDigits) n += ex;
    }
    double r = 0;
    parseCDouble(n, r);
    if (!std::isfinite(r)) raise(err::Overflow);
    return r;
}

bool IsDate(const Variant& v) {
    if (v.isDate()) return true;
    if (!v.isString()) return false;
    QDateTime d;
    return parseDateText(*v.get<QString>(), d);
}

bool IsNumeric(const Variant& v) {
    if (v.isEmpty() || v.isNumber()) return true;
    if (!v.isString()) return false;
    std::string n;
    return normaliseNumberText(*v.get<QString>(), n);
}

bool IsNull(const Variant& v) { return v.isNull(); }
bool IsEmpty(const Variant& v) { return v.isEmpty(); }

QString AsText(const Variant& v) { return v.isNull() ? QString() : v.toString(); }

Variant Nz(const Variant& v, const Variant& valueIfNull) {
    return v.isNull() || v.isEmpty() ? valueIfNull : v;
}

// ---------------------------------------------------------------------------
// Format

QString Format(const Variant& v, const QString& mask) {
    if (v.isEmpty()) return QString();
    if (const auto* s = v.get<QString>(); s && s->isEmpty()) return QString();
    if (mask.isEmpty()) return v.isNull() ? QString() : v.toString();
    const CompiledMask& c = compiled(mask);
    if (v.isNull()) {
        if (c.num.size() >= 4) return renderNumber({}, c.num[3], false);
        return QString();
    }
    if (!c.redirect.isEmpty()) {
        const QString target = c.redirect;   // the cache may change under the next call
        return Format(v, target);
    }
    Dec d;
    switch (c.named) {
    case CompiledMask::NotNamed: break;
    case CompiledMask::GeneralNumber:
        if (v.isDate() || !toDec(v, d)) return v.toString();
        return doubleText(decToDouble(d), 15);
    case CompiledMask::YesNo: case CompiledMask::TrueFalse: case CompiledMask::OnOff: {
        if (!toDec(v, d)) return v.toString();
        static const char* const words[][2] = {{"No", "Sì"}, {"Falso", "Vero"}, {"Off", "On"}};
        return QString::fromUtf8(words[int(c.named) - int(CompiledMask::YesNo)][d.isZero() ? 0 : 1]);
    }
    }
    switch (c.kind) {
    case MaskKind::Number:
        if (!toDec(v, d)) return v.toString();   // text that is no number passes unchanged
        return renderSections(d, c.num);
    case MaskKind::Date: {
        QDateTime dt;
        if (const auto* p = v.get<QDateTime>()) dt = *p;
        else if (v.isString() && parseDateText(*v.get<QString>(), dt)) {}
        else {
            if (!toDec(v, d)) return v.toString();
            const double serial = decToDouble(d);
            if (serial <= -657435.0 || serial >= 2958466.0) return v.toString();
            dt = serialToDate(serial);
        }
        return renderDate(dt, c.date);
    }
    case MaskKind::Text:
        return formatText(v.toString(), c.sections[0]);
    case MaskKind::Literal:
        if (!v.isString() && toDec(v, d)) return renderSections(d, c.num);
        return formatText(v.toString(), c.sections[0]);
    }
    return v.toString();
}

QString FormatNumber(const Variant& v, int decimals, bool groupDigits) {
    if (decimals < -1 || decimals > 99) badArgument();
    if (decimals == -1) decimals = 2;
    QString mask = groupDigits ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0) mask += u'.' + QString(decimals, u'0');
    Dec d;
    if (v.isNull()) raise(err::InvalidUseOfNull);
    if (!toDec(v, d)) raise(err::TypeMismatch);
    return renderSections(d, compiled(mask).num);
}

// ---------------------------------------------------------------------------
// Dates

namespace {
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval interval(const QString& code) {
    const QString c = code.trimmed().toLower();
    if (c == u"yyyy") return Interval::Year;
    if (c == u"q") return Interval::Quarter;
    if (c == u"m") return Interval::Month;
    if (c == u"y") return Interval::DayOfYear;
    if (c == u"d") return Interval::Day;
    if (c == u"w") return Interval::Weekday;
    if (c == u"ww") return Interval::Week;
    if (c == u"h") return Interval::Hour;
    if (c == u"n") return Interval::Minute;
    if (c == u"s") return Interval::Second;
    badArgument();
}

QDateTime checkedDate(const QDate& d, const QTime& t) {
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) badArgument();
    return makeDate(d, t);
}

qint64 absSeconds(const QDateTime& d) {
    return QDate(1899, 12, 30).daysTo(d.date()) * 86400 + d.time().msecsSinceStartOfDay() / 1000;
}

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
} // namespace

QDateTime DateAdd(const QString& code, double number, const Variant& date) {
    const Interval iv = interval(code);
    const QDateTime d = CDate(date);
    if (!std::isfinite(number) || std::fabs(number) > 1e10) badArgument();
    const qint64 n = qint64(std::trunc(number));
    switch (iv) {
    case Interval::Year:
        if (std::llabs(n) > 10000) badArgument();
        return checkedDate(d.date().addYears(int(n)), d.time());
    case Interval::Quarter:
    case Interval::Month: {
        const qint64 months = iv == Interval::Quarter ? n * 3 : n;
        if (std::llabs(months) > 120000) badArgument();
        return checkedDate(d.date().addMonths(int(months)), d.time());
    }
    case Interval::DayOfYear: case Interval::Day: case Interval::Weekday:
        if (std::llabs(n) > 4000000) badArgument();
        return checkedDate(d.date().addDays(n), d.time());
    case Interval::Week:
        if (std::llabs(n) > 600000) badArgument();
        return checkedDate(d.date().addDays(n * 7), d.time());
    case Interval::Hour: case Interval::Minute: case Interval::Second: {
        const qint64 unit = iv == Interval::Hour ? 3600 : (iv == Interval::Minute ? 60 : 1);
        if (std::llabs(n) > 400000000000LL / unit) badArgument();
        const qint64 secs = absSeconds(d) + n * unit;
        const qint64 days = floorDiv(secs, 86400);
        return checkedDate(QDate(1899, 12, 30).addDays(days),
                           QTime(0, 0).addSecs(int(secs - days * 86400)).addMSecs(d.time().msec()));
    }
    }
    badArgument();
}

qint64 DateDiff(const QString& code, const Variant& date1, const Variant& date2, int firstDayOfWeek,
                int firstWeekOfYear) {
    const Interval iv = interval(code);
    const QDateTime a = CDate(date1), b = CDate(date2);
    if (firstWeekOfYear < 0 || firstWeekOfYear > 3) badArgument();
    const QDate da = a.date(), db = b.date();
    switch (iv) {
    case Interval::Year: return db.year() - da.year();
    case Interval::Quarter:
        return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    case Interval::Month: return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    case Interval::DayOfYear: case Interval::Day: return da.daysTo(db);
    case Interval::Weekday: return da.daysTo(db) / 7;
    case Interval::Week: {
        const QDate wa = da.addDays(-(weekdayOf(da, firstDayOfWeek) - 1));
        const QDate wb = db.addDays(-(weekdayOf(db, firstDayOfWeek) - 1));
        return wa.daysTo(wb) / 7;
    }
    case Interval::Hour: return floorDiv(absSeconds(b), 3600) - floorDiv(absSeconds(a), 3600);
    case Interval::Minute: return floorDiv(absSeconds(b), 60) - floorDiv(absSeconds(a), 60);
    case Interval::Second: return absSeconds(b) - absSeconds(a);
    }
    badArgument();
}

int DatePart(const QString& code, const Variant& date, int firstDayOfWeek, int firstWeekOfYear) {
    const Interval iv = interval(code);
    const QDateTime d = CDate(date);
    const QDate dd = d.date();
    switch (iv) {
    case Interval::Year: return dd.year();
    case Interval::Quarter: return (dd.month() - 1) / 3 + 1;
    case Interval::Month: return dd.month();
    case Interval::DayOfYear: return dd.dayOfYear();
    case Interval::Day: return dd.day();
    case Interval::Weekday: return weekdayOf(dd, firstDayOfWeek);
    case Interval::Week: return weekOfYear(dd, firstDayOfWeek, firstWeekOfYear);
    case Interval::Hour: return d.time().hour();
    case Interval::Minute: return d.time().minute();
    case Interval::Second: return d.time().second();
    }
    badArgument();
}

QDateTime DateSerial(int year, int month, int day) {
    if (year >= 0 && year < 100) year = expandYear(year);
    // Normalise the month into the year, then let the day roll over from the 1st.
    const qint64 m0 = qint64(month) - 1;
    const qint64 y = qint64(year) + floorDiv(m0, 12);
    const int m = int(m0 - floorDiv(m0, 12) * 12) + 1;
    // The range is checked once the day has rolled: (9999, 21, -255) is in it.
    // Whole 400-year cycles (146097 days each) keep the year QDate works on
    // away from the year 0 it does not have.
    const qint64 cycles = floorDiv(y - 2000, 400);
    return checkedDate(QDate(int(y - cycles * 400), m, 1).addDays(qint64(day) - 1 + cycles * 146097), QTime(0, 0));
}

QDateTime TimeSerial(int hour, int minute, int second) {
    const qint64 secs = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    return serialToDate(double(secs) / 86400.0);
}

QDateTime DateValue(const Variant& v) { return makeDate(CDate(v).date()); }
QDateTime TimeValue(const Variant& v) { return makeDate(QDate(1899, 12, 30), CDate(v).time()); }

int Weekday(const Variant& date, int firstDayOfWeek) { return weekdayOf(CDate(date).date(), firstDayOfWeek); }
int Year(const Variant& date) { return CDate(date).date().year(); }
int Month(const Variant& date) { return CDate(date).date().month(); }
int Day(const Variant& date) { return CDate(date).date().day(); }
int Hour(const Variant& date) { return CDate(date).time().hour(); }
int Minute(const Variant& date) { return CDate(date).time().minute(); }
int Second(const Variant& date) { return CDate(date).time().second(); }

QString MonthName(int month, bool abbreviate) {
    if (month < 1 || month > 12) badArgument();
    const QString n = QString::fromUtf8(kMonths[month - 1]);
    return abbreviate ? n.left(3) : n;
}

QString WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek) {
    if (weekday < 1 || weekday > 7) badArgument();
    const int sunday = (weekday - 1 + checkFirstDay(firstDayOfWeek) - 1) % 7;   // 0 = Sunday
    const QString n = QString::fromUtf8(kDays[sunday]);
    return abbreviate ? n.left(3) : n;
}

QDateTime Now() {
    const QDateTime local = QDateTime::currentDateTime();
    const QTime t = local.time();
    return makeDate(local.date(), QTime(t.hour(), t.minute(), t.second()));
}
QDateTime Date() { return makeDate(QDate::currentDate()); }
QDateTime Time() { return makeDate(QDate(1899, 12, 30), Now().time()); }

double ToSerial(const QDateTime& d) { return dateToSerial(d); }
QDateTime FromSerial(double serial) { return serialToDate(serial); }

// ---------------------------------------------------------------------------
// Text

QString Mid(const Variant& s, qint64 start) {
    if (start < 1) badArgument();
    const QString t = text(s);
    return start > t.size() ? QString() : t.mid(start - 1);
}

QString Mid(const Variant& s, qint64 start, qint64 length) {
    if (start < 1 || length < 0) badArgument();
    const QString t = text(s);
    return start > t.size() ? QString() : t.mid(start - 1, length);
}

QString Left(const Variant& s, qint64 length) {
    if (length < 0) badArgument();
    return text(s).left(length);
}

QString Right(const Variant& s, qint64 length) {
    if (length < 0) badArgument();
    return text(s).right(length);
}

qint64 InStr(const Variant& s1, const Variant& s2) { return InStr(1, s1, s2, vbBinaryCompare); }

qint64 InStr(qint64 start, const Variant& s1, const Variant& s2, int compare) {
    if (start < 1 || compare < 0 || compare > 2) badArgument();
    const QString a = text(s1), b = text(s2);
    if (a.isEmpty() || start > a.size()) return 0;
    if (b.isEmpty()) return start;
    return a.indexOf(b, start - 1, compare == vbBinaryCompare ? Qt::CaseSensitive : Qt::CaseInsensitive) + 1;
}

qint64 InStrRev(const Variant& s, const Variant& find, qint64 start, int compare) {
    if ((start < 1 && start != -1) || compare < 0 || compare > 2) badArgument();
    const QString a = text(s), b = text(find);
    if (start == -1) start = a.size();
    if (a.isEmpty() || start > a.size()) return 0;
    if (b.isEmpty()) return start;
    const qsizetype from = start - b.size();
    if (from < 0) return 0;
    return a.lastIndexOf(b, from, compare == vbBinaryCompare ? Qt::CaseSensitive : Qt::CaseInsensitive) + 1;
}

QString LTrim(const Variant& s) {
    const QString t = text(s);
    qsizetype b = 0;
    while (b < t.size() && t[b] == u' ') ++b;
    return t.mid(b);
}

QString RTrim(const Variant& s) {
    const QString t = text(s);
    qsizetype e = t.size();
    while (e > 0 && t[e - 1] == u' ') --e;
    return t.left(e);
}

QString Trim(const Variant& s) {
    const QString t = text(s);
    qsizetype b = 0, e = t.size();
    while (b < e && t[b] == u' ') ++b;
    while (e > b && t[e - 1] == u' ') --e;
    return (b == 0 && e == t.size()) ? t : t.mid(b, e - b);
}

QString UCase(const Variant& s) { return text(s).toUpper(); }
QString LCase(const Variant& s) { return text(s).toLower(); }
qint64 Len(const Variant& s) { return text(s).size(); }

QString Space(qint64 n) {
    if (n < 0 || n > std::numeric_limits<int>::max()) badArgument();
    return QString(n, u' ');
}

QString String(qint64 n, const Variant& ch) {
    if (n < 0 || n > std::numeric_limits<int>::max()) badArgument();
    QChar c;
    if (ch.isString()) {
        const QString& s = *ch.get<QString>();
        if (s.isEmpty()) badArgument();
        c = s[0];
    } else {
        const qint32 code = CLng(ch);
        c = Chr(((code % 256) + 256) % 256)[0];
    }
    return QString(n, c);
}

QString Replace(const Variant& expression, const Variant& find, const Variant& replaceWith, qint64 start,
                qint64 count, int compare) {
    if (start < 1 || count < -1 || compare < 0 || compare > 2) badArgument();
    const QString e = text(expression), f = text(find), r = text(replaceWith);
    if (start > e.size()) return QString();
    QString t = e.mid(start - 1);   // the result begins at start, as in the language
    if (f.isEmpty() || count == 0) return t;
    const Qt::CaseSensitivity cs = compare == vbBinaryCompare ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (count == -1) return t.replace(f, r, cs);
    QString out;
    qsizetype pos = 0;
    for (qint64 done = 0; done < count; ++done) {
        const qsizetype at = t.indexOf(f, pos, cs);
        if (at < 0) break;
        out += QStringView(t).mid(pos, at - pos);
        out += r;
        pos = at + f.size();
    }
    out += QStringView(t).mid(pos);
    return out;
}

QStringList Split(const Variant& expression, const QString& delimiter, qint64 limit, int compare) {
    if (limit < -1 || compare < 0 || compare > 2) badArgument();
    const QString e = text(expression);
    if (e.isEmpty() || limit == 0) return {};
    if (delimiter.isEmpty() || limit == 1) return {e};
    const Qt::CaseSensitivity cs = compare == vbBinaryCompare ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QStringList out;
    qsizetype pos = 0;
    while (limit == -1 || out.size() < limit - 1) {
        const qsizetype at = e.indexOf(delimiter, pos, cs);
        if (at < 0) break;
        out.append(e.mid(pos, at - pos));
        pos = at + delimiter.size();
    }
    out.append(e.mid(pos));
    return out;
}

QString Join(const QStringList& list, const QString& delimiter) { return list.join(delimiter); }

QString StrReverse(const Variant& s) {
    QString t = text(s);
    std::reverse(t.begin(), t.end());
    return t;
}

int StrComp(const Variant& s1, const Variant& s2, int compare) {
    if (compare < 0 || compare > 2) badArgument();
    const int c = text(s1).compare(text(s2), compare == vbBinaryCompare ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {
// Windows-1252 characters 128-159, the code page of the language's Chr and Asc.
const char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                              0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString Chr(int code) {
    if (code < 0 || code > 0xFFFF) badArgument();
    if (code >= 128 && code < 160) return QString(QChar(kCp1252[code - 128]));
    return QString(QChar(char16_t(code)));
}

int Asc(const Variant& s) {
    const QString t = text(s);
    if (t.isEmpty()) badArgument();
    const char16_t c = t[0].unicode();
    for (int k = 0; k < 32; ++k) if (kCp1252[k] == c) return 128 + k;
    return c;
}

QString Str(const Variant& v) {
    if (v.isNull()) raise(err::InvalidUseOfNull);
    if (v.isDate()) return v.toString();
    QString s;
    if (const auto* c = v.get<Currency>()) s = c->toDecimalText();
    else if (const auto* f = v.get<float>()) s = doubleText(*f, 7).replace(u',', u'.');
    else if (v.get<qint32>() || v.get<qint16>() || v.get<bool>()) s = QString::number(v.toLong());
    else s = doubleText(v.toDouble(), 15).replace(u',', u'.');
    return s.startsWith(u'-') ? s : u' ' + s;
}

QString Hex(const Variant& v) {
    if (v.isNull()) raise(err::InvalidUseOfNull);
    if (const auto* i = v.get<qint16>()) return QString::number(quint16(*i), 16).toUpper();
    return QString::number(quint32(CLng(v)), 16).toUpper();
}

QString Oct(const Variant& v) {
    if (v.isNull()) raise(err::InvalidUseOfNull);
    if (const auto* i = v.get<qint16>()) return QString::number(quint16(*i), 8);
    return QString::number(quint32(CLng(v)), 8);
}

// ---------------------------------------------------------------------------
// Numbers

namespace {
// A rounded count of units back to ten-thousandths: the largest amounts round
// beyond the range of Currency, which is an overflow.
Currency scaledBack(std::int64_t q, std::int64_t unit) {
    std::int64_t raw;
    if (__builtin_mul_overflow(q, unit, &raw)) raise(err::Overflow);
    return Currency::fromRaw(raw);
}
} // namespace

double Round(const Variant& v, int decimals) {
    if (decimals < 0) badArgument();
    if (v.isNull()) raise(err::InvalidUseOfNull);
    Dec d;
    if (!toDec(v, d)) raise(err::TypeMismatch);
    d.round(decimals, true);
    return decToDouble(d);
}

Currency Round(Currency c, int decimals) {
    if (decimals < 0) badArgument();
    if (decimals >= 4) return c;
    std::int64_t unit = 1;
    for (int k = decimals; k < 4; ++k) unit *= 10;
    std::int64_t q = c.raw() / unit, r = c.raw() % unit;
    if (r < 0) r = -r;
    if (r * 2 > unit || (r * 2 == unit && (q & 1))) q += c.raw() < 0 ? -1 : 1;
    return scaledBack(q, unit);
}

double Int(const Variant& v) { return std::floor(v.toDouble()); }
double Fix(const Variant& v) { return std::trunc(v.toDouble()); }

Currency Int(Currency c) {
    std::int64_t q = c.raw() / Currency::Scale;
    if (c.raw() % Currency::Scale < 0) --q;
    return scaledBack(q, Currency::Scale);
}

Currency Fix(Currency c) { return Currency::fromRaw(c.raw() / Currency::Scale * Currency::Scale); }

double Abs(const Variant& v) { return std::fabs(v.toDouble()); }
Currency Abs(Currency c) { return c.raw() < 0 ? -c : c; }

int Sgn(const Variant& v) {
    if (const auto* c = v.get<Currency>()) return c->raw() < 0 ? -1 : (c->raw() > 0 ? 1 : 0);
    const double d = v.toDouble();
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

} // namespace ravo::vb
