// Format and FormatNumber: the masks of the language (numbers, dates, text), each
// compiled once into a layout and cached, then rendered.
#include "VbRuntime_Interno.h"
#include "RuntimeDetail.h"
#include <QHash>
#include <QList>
#include <algorithm>
#include <cmath>
#include <string>

namespace ravo::vb {

using namespace ravo::detail;
using namespace ravo::vb::interno;

namespace {


// One element of a numeric mask. Digit, point and comma tokens have an empty text, so joining the
// texts of a range of tokens yields just its literals; compileNumber builds the prefix and suffix
// that way. Percent keeps its "%" because the sign is also printed.
struct Token {
    enum Kind { Lit, D0, DHash, Point, Comma, Percent, Exp };
    Kind kind;
    QString text;   // literal text, or the exponent letter and sign
};

// Splits a mask into sections at ";" outside quotes and escapes.
QList<QString> splitSections(const QString& mask) {
    // Quotes and backslashes stay in the sections, because the later steps interpret them again.
    // The result has at least one section, possibly empty, so callers may read sections[0] without
    // a check.
    QList<QString> out;
    QString cur;
    bool quote = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'"') quote = !quote;
        // The escaped character is copied together with its backslash, so "\;" does not split and
        // an escaped quote does not open a quoted run. Inside quotes a backslash is an ordinary
        // character.
        if (!quote && c == u'\\' && i + 1 < mask.size()) { cur += c; cur += mask[++i]; continue; }
        if (!quote && c == u';') { out.append(cur); cur.clear(); continue; }
        cur += c;
    }
    out.append(cur);
    return out;
}

// Decides how Format reads the value: Number and Date try to convert it, Text works on its string,
// and for Literal, which has no placeholder, the type of the value decides.
enum class MaskKind { Number, Date, Text, Literal };

// Quoted and escaped characters do not count. A digit placeholder wins at once over letters before
// or after it, so in "0 km" the "m" is no month. Otherwise "@" and "&" come before date letters,
// and date letters before "<", ">" and "!", which alone make a text mask.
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

// An unclosed quote takes the rest of the section as literal. Only the first "." is the decimal
// point, later ones are literals, and an "E" counts as an exponent only with a sign right after
// it.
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
    // literalsInside is set only by literals between the integer placeholders, and it selects the
    // slower filling from the right in renderNumber.
    bool grouping = false, literalsInside = false, point = false, exp = false, expPlus = false;
    // For "#,##0.00" these are intPh 4, minInt 1, decCount 2 and minDec 2, with grouping set. The
    // minimums are the digits written even when they are zeros.
    int scaling = 0, minInt = 0, decCount = 0, minDec = 0, percents = 0, intPh = 1, expDigits = 0;
    QChar expChar;
};

// The first pass finds where the placeholders begin and end, and where the point and the exponent
// are. The prefix, integer, decimal and suffix parts are then cut from the token list at those
// positions.
NumLayout compileNumber(const QString& section) {
    NumLayout L;
    const QList<Token> toks = tokenizeNumber(section);
    qsizetype first = -1, last = -1, pointAt = -1, expAt = -1;
    for (qsizetype i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (isDigitTok(t) || t.kind == Token::Point || t.kind == Token::Comma) {
            // A comma cannot open the number, but one after the first placeholder extends it, so
            // that trailing commas are seen as scaling and not as part of the suffix.
            if (first < 0 && t.kind != Token::Comma) first = i;
            if (first >= 0) last = i;
        }
        if (t.kind == Token::Point && pointAt < 0) pointAt = i;
        // Before any placeholder an "E+" is plain text and stays in the prefix.
        if (t.kind == Token::Exp && expAt < 0 && first >= 0) expAt = i;
        if (t.kind == Token::Percent) ++L.percents;
    }
    // With no placeholder the whole text goes into prefix, which renderNumber returns as it is.
    // renderSections also uses an empty prefix to recognise an empty section.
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
        // Needed when no digits follow the exponent, as in "0E+": last would stop at the "0" and
        // the "E+" would be printed again with the suffix.
        last = std::max(last, expEnd - 1);
        L.exp = true;
        L.expChar = toks[expAt].text[0];
        L.expPlus = toks[expAt].text[1] == u'+';
    }
    for (qsizetype i = 0; i < first; ++i) L.prefix += toks[i].text;
    for (qsizetype i = last + 1; i < toks.size(); ++i) L.suffix += toks[i].text;

    // Integer part: commas among the placeholders group, commas after the last one scale.
    qsizetype lastIntDigit = -1;
    // In "#,##0," the first comma lies before the last digit placeholder and groups, the final one
    // lies after it and divides by 1000, so 1234567 prints as "1.235".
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
        // From the first "0" onwards "#" placeholders count as mandatory too: "0##" has minInt 3
        // and prints 5 as "005".
        if (isDigitTok(t)) { ++intPh; if (seenZero) ++L.minInt; }
        else L.literalsInside = true;
        L.intItems.append(t);
    }
    // The exponent form needs a digit before the decimal comma, so ".00E+00" counts as one integer
    // placeholder.
    L.intPh = std::max(intPh, 1);
    if (pointAt >= 0) {
        L.point = true;
        for (qsizetype i = pointAt + 1; i < decEnd; ++i) {
            const Token& t = toks[i];
            if (t.kind == Token::Comma) continue;
            // minDec is the position of the last "0", not the number of zeros: "0.#0" has minDec
            // 2, "0.0#" has 1.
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
    // Percent signs and scaling commas only move the decimal point, so no precision is lost. This
    // must come before rounding: 0.125 with "0%" becomes 12.5 first and then prints as "13%".
    value.intLen += 2 * L.percents - 3 * L.scaling;
    QString expText;
    if (L.exp) {
        int e = 0;
        if (!value.isZero()) {
            // The point is moved so that intPh digits stand before it, and e records the move:
            // 12345 with "0.00E+00" has intLen 5, so e is 4 and the result is "1,23E+04". Zero has
            // no leading digit to align and keeps exponent 0.
            e = value.intLen - L.intPh;
            value.intLen = L.intPh;
            value.round(L.decCount);
            // Rounding can carry into a new digit: 999.9 with "0.00E+00" is 9.999 with e 2, rounds
            // to 10.00, and is brought back to 1.00 with e 3.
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
    // The sign is tested after rounding, so -0.001 with "0.00" prints "0,00" without a minus. It
    // goes before the prefix, not next to the digits.
    if (autoMinus && value.neg && !value.isZero()) out += u'-';
    out += L.prefix;
    if (!L.literalsInside) {
        const qsizetype n = qsizetype(digits.size());
        // head is the length of the first group: 7 digits give 1, so the dots fall before indexes
        // 1 and 4, as in "1.234.567". Without grouping head equals n and no dot is written.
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
        // With "00-00" the number 12345 puts 5 and 4 after the dash and 3 before it, and the
        // leftmost placeholder takes the remaining "12", giving "123-45". Placeholders left
        // without a digit write nothing, since the mandatory zeros were added to digits above.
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
        // A point in the mask is written even when no decimals remain: 5 with "#.##" gives "5,".
        out += u',';
        // The value is already rounded to decCount places. Trailing zeros are dropped down to
        // minDec, so "0.0#" prints 1.5 as "1,5" and 1.25 as "1,25".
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

// The sections stand for positive, negative and zero values, chosen from the value before
// rounding. The negative section gets the absolute value and must write its own sign: -5 with
// "0;(0)" prints "(5)". An empty section falls back to the first one, where the minus is added
// automatically.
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
// ampm belongs to the whole layout because the hour is usually written before the marker is
// reached, and it must already be known then whether to use the 12-hour clock.
struct DateLayout {
    QList<DTok> toks;
    bool ampm = false;
};

// The markers are tested before the single letters; otherwise the "M" of "AM/PM" would be read as
// a month. An unclosed quote or a final backslash moves i past the end, which simply stops the
// loop.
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
            // A run of the same letter, in either case, forms one token, and renderDate picks the
            // form from its length.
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
            // Fewer than five "t" are no time format and are kept as text.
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
        // Only "m" and "mm" can be minutes. The nearest token that is no literal decides: in
        // "dd/mm/yyyy hh:mm" the first "mm" lies between day and year and stays a month, the
        // second follows the hour and becomes a minute.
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

// Layouts for the long runs of "d" and "t", compiled on first use. None of them contains such a
// run itself, so renderDate calls itself only one level deep.
const DateLayout& fixedLayout(int which) {
    static const DateLayout shortDate = compileDate(QStringLiteral("dd/mm/yyyy"));
    static const DateLayout longDate = compileDate(QStringLiteral("dddd d mmmm yyyy"));
    static const DateLayout longTime = compileDate(QStringLiteral("h:nn:ss")); // "H.mm.ss"
    return which == 0 ? shortDate : (which == 1 ? longDate : longTime);
}

// Needs a valid date, because the weekday and the month are used as indexes into the name tables.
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
            // For 5 March 2024 "y" gives 65, the day of the year, "yy" gives 24, "yyy" gives both
            // as 2465 and "yyyy" gives 2024.
            if (n == 1) out += QString::number(d.dayOfYear());
            else if (n <= 3) { appendNumber(out, d.year() % 100, 2); if (n == 3) out += QString::number(d.dayOfYear()); }
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case DTok::Hour: {
            int h = t.hour();
            // On the 12-hour clock 0 and 12 both print as 12, and 13 prints as 1.
            if (L.ampm) { h %= 12; if (h == 0) h = 12; }
            appendNumber(out, h, std::min(n, 2));
            break;
        }
        case DTok::Weekday:
            // A single "w" is the day of the week, a longer run the week of the year, with the
            // same defaults as DatePart: weeks from Sunday, the first one containing 1 January.
            out += QString::number(n == 1 ? sundayBased(d) : weekOfYear(d, vbSunday, vbFirstJan1));
            break;
        case DTok::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case DTok::LongTime: out += renderDate(dt, fixedLayout(2)); break;
        case DTok::General: out += dateText(dt); break;
        case DTok::AmPm: {
            // The marker in the case written in the mask.
            const bool pm = t.hour() >= 12;
            // n is the length of the marker and tells the two shapes apart: "am/pm" is cut into
            // "am" and "pm", "A/P" into "A" and "P".
            out += n == 5 ? (pm ? k.text.mid(3, 2) : k.text.left(2)) : (pm ? k.text.mid(2, 1) : k.text.left(1));
            break;
        }
        }
    }
    return out;
}

// The signs "<", ">" and "!" act on the whole value wherever they stand in the mask, so a first
// pass applies them and counts the placeholders before anything is written.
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
    // A mask such as ">" has nothing to fill: the value follows whatever literals there are, so
    // "ab" gives "AB".
    if (placeholders == 0) {
        QString out;
        for (QChar c : s) if (c != u'<' && c != u'>' && c != u'!') out += c;
        return out + v;
    }
    // Placeholders take characters from the right (or from the left with "!");
    // characters left over go to the first placeholder (or the last one).
    QList<QString> fill(placeholders);
    // With "12345" and "@@-@@" there are 4 placeholders and extra is 1. From the right the first
    // placeholder takes "12" and the result is "123-45"; with "!" in front the last one takes "45"
    // and the result is "12-345".
    const qsizetype extra = v.size() - placeholders;
    if (leftToRight) {
        for (int k = 0; k < placeholders; ++k) fill[k] = k < v.size() ? QString(v[k]) : QString();
        if (extra > 0) fill[placeholders - 1] += v.mid(placeholders);
    } else {
        for (int k = placeholders - 1, j = int(v.size()) - 1; k >= 0; --k, --j)
            fill[k] = j >= 0 ? QString(v[j]) : QString();
        // Replaces the single character the loop put there; it is the last of these extra + 1
        // characters, so nothing is lost or doubled.
        if (extra > 0) fill[0] = v.left(extra + 1);
    }
    QString out;
    int k = 0;
    for (QChar c : s) {
        if (c == u'<' || c == u'>' || c == u'!') continue;
        if (c == u'@' || c == u'&') {
            const QString& f = fill[k++];
            // A missing character leaves a blank for "@" and nothing for "&": "abc" with "@@@@@"
            // gets two leading blanks, with "&&&&&" none.
            out += f.isEmpty() && c == u'@' ? QStringLiteral(" ") : f;
        } else {
            out += c;
        }
    }
    return out;
}

// A mask analysed once per thread; prints format the same few masks many times.
struct CompiledMask {
    // The order of YesNo, TrueFalse and OnOff must match the rows of the words table in Format,
    // which is indexed by their distance from YesNo.
    enum Named { NotNamed, GeneralNumber, YesNo, TrueFalse, OnOff } named = NotNamed;
    QString redirect;           // a named format that stands for a mask
    MaskKind kind = MaskKind::Literal;
    QList<QString> sections;
    QList<NumLayout> num;       // per section, for numeric and literal masks
    DateLayout date;
};

// Named formats are recognised first, without regard to case or surrounding blanks, since their
// letters would otherwise be read as date placeholders. Any other mask is compiled as written,
// because its blanks are printed and the case of an AM/PM marker counts.
CompiledMask compileMask(const QString& mask) {
    CompiledMask c;
    const QString m = mask.trimmed().toLower();
    // No target is itself a name in the table, so Format restarts only once. "currency" has a
    // negative section of its own that puts the minus before the symbol: -1234.5 prints as "-€
    // 1.234,50".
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
    // The first section sets the kind for the whole mask. For date and text masks the later
    // sections have no effect.
    c.kind = classify(c.sections[0]);
    // A first section of pure text can be followed by numeric ones: with "ok" in quotes and then
    // ";-0", the number -3 prints as "-3". Literal masks are therefore compiled as numbers too.
    if (c.kind == MaskKind::Number || c.kind == MaskKind::Literal)
        for (const QString& s : c.sections) c.num.append(compileNumber(s));
    if (c.kind == MaskKind::Date) c.date = compileDate(c.sections[0]);
    return c;
}

// The reference is valid until the next call.
const CompiledMask& compiled(const QString& mask) {
    // One cache per thread, so no lock is needed.
    thread_local QHash<QString, CompiledMask> cache;
    const auto it = cache.constFind(mask);
    if (it != cache.constEnd()) return *it;
    // Keeps the cache bounded when masks are built at run time. Clearing it, like an insert that
    // makes the table grow, invalidates references returned earlier.
    if (cache.size() >= 256) cache.clear();
    return *cache.insert(mask, compileMask(mask));
}

} // namespace

// ---------------------------------------------------------------------------
// Format

QString Format(const Variant& v, const QString& mask) {
    if (v.isEmpty()) return QString();
    if (const auto* s = v.get<QString>(); s && s->isEmpty()) return QString();
    if (mask.isEmpty()) return v.isNull() ? QString() : v.toString();
    const CompiledMask& c = compiled(mask);
    if (v.isNull()) {
        // num is filled only for numeric and literal masks, so a Null gives "" with date, text and
        // named formats.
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
        // Dates are tested first because toDec would turn them into their serial number.
        if (v.isDate() || !toDec(v, d)) return v.toString();
        return doubleText(decToDouble(d), 15);
    case CompiledMask::YesNo: case CompiledMask::TrueFalse: case CompiledMask::OnOff: {
        if (!toDec(v, d)) return v.toString();
        static const char* const words[][2] = {{"No", "Sì"}, {"Falso", "Vero"}, {"Off", "On"}};
        // Any number other than zero picks the second word, so True, which toDec reads as -1,
        // gives "Sì".
        return QString::fromUtf8(words[int(c.named) - int(CompiledMask::YesNo)][d.isZero() ? 0 : 1]);
    }
    }
    switch (c.kind) {
    case MaskKind::Number:
        if (!toDec(v, d)) return v.toString();   // text that is no number passes unchanged
        return renderSections(d, c.num);
    case MaskKind::Date: {
        QDateTime dt;
        // A date is used directly and text is tried as a date. Whatever is left is read as a
        // serial number: 45356.5 with "dd/mm/yyyy hh:mm" prints "05/03/2024 12.00".
        if (const auto* p = v.get<QDateTime>()) dt = *p;
        else if (v.isString() && parseDateText(*v.get<QString>(), dt)) {}
        else {
            if (!toDec(v, d)) return v.toString();
            const double serial = decToDouble(d);
            // Serials outside this range never reach serialToDate; the value is returned as plain
            // text.
            if (serial <= -657435.0 || serial >= 2958466.0) return v.toString();
            dt = serialToDate(serial);
        }
        return renderDate(dt, c.date);
    }
    case MaskKind::Text:
        return formatText(v.toString(), c.sections[0]);
    case MaskKind::Literal:
        // Text takes the other path even when it looks like a number, so only real numeric values,
        // Booleans and dates choose a section by sign.
        if (!v.isString() && toDec(v, d)) return renderSections(d, c.num);
        return formatText(v.toString(), c.sections[0]);
    }
    return v.toString();
}

// Builds an ordinary mask and shares the cache with Format, so rounding, sign and separators
// agree: -1234.5 with the defaults uses "#,##0.00" and gives "-1.234,50". A decimals of -1 stands
// for 2.
QString FormatNumber(const Variant& v, int decimals, bool groupDigits) {
    if (decimals < -1 || decimals > 99) badArgument();
    if (decimals == -1) decimals = 2;
    QString mask = groupDigits ? QStringLiteral("#,##0") : QStringLiteral("0");
    // No point is added for 0 decimals, since renderNumber would then write a trailing comma.
    if (decimals > 0) mask += u'.' + QString(decimals, u'0');
    Dec d;
    // Tested before the conversion so that a Null raises 94 and not the type mismatch.
    if (v.isNull()) raise(err::InvalidUseOfNull);
    if (!toDec(v, d)) raise(err::TypeMismatch);
    return renderSections(d, compiled(mask).num);
}

} // namespace ravo::vb
