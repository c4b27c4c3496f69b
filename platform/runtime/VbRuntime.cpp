/*
 * Carries out the language's built-in functions on Variant values: conversions, date arithmetic,
 * text handling and rounding, with Italian month and day names. Arguments become a QString, a
 * QDateTime or a number through Variant's strict conversions, so Null and unreadable text raise
 * their errors there, and the rest of the work is done on plain Qt values. Range and mode
 * arguments are checked here and raise InvalidProcedureCall through badArgument. Date functions
 * map a code to an Interval, and week numbers rest on weekdayOf and week1Start. Text positions
 * count from 1 outside and from 0 inside. Apart from constant tables nothing is kept between
 * calls, so no order of calls is needed.
 */
#include "VbRuntime.h"
#include "VbRuntime_Interno.h"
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

namespace interno {

// Must not return to its caller: several functions that yield a value end with this call and have
// no return after it.
void badArgument() { raise(err::InvalidProcedureCall); }

const char* const kMonths[12] = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio",
                               "agosto", "settembre", "ottobre", "novembre", "dicembre"};
// Starts at Sunday because WeekdayName computes its index with 0 as Sunday. The names are UTF-8,
// so they must be read with fromUtf8.
const char* const kDays[7] = {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"};

// Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday's 7 into 0 before 1 is added.
int sundayBased(const QDate& d) { return d.dayOfWeek() % 7 + 1; }   // Sunday 1 .. Saturday 7

// Accepts 0 to 7. The system setting is taken as Monday whatever the machine's locale, so results
// do not vary between computers.
int checkFirstDay(int fdw) {
    if (fdw < 0 || fdw > 7) badArgument();
    return fdw == vbUseSystemDayOfWeek ? vbMonday : fdw;
}

// Position of the day in a week that begins on fdw, from 1 to 7. Adding 7 keeps the remainder from
// going negative: a Sunday with Monday (2) first gives (1 - 2 + 7) % 7 + 1 = 7.
int weekdayOf(const QDate& d, int fdw) { return (sundayBased(d) - checkFirstDay(fdw) + 7) % 7 + 1; }

// First day of week 1 of the year, which may lie in the previous December. Here o is how many days
// 1 January stands after the start of its week, 0 to 6.
QDate week1Start(int year, int fdw, int fwy) {
    const QDate j(year, 1, 1);
    const int o = weekdayOf(j, fdw) - 1;
    switch (fwy) {
    case vbFirstJan1: return j.addDays(-o);
    // The week holding 1 January has 7 - o days in the new year, so o <= 3 means at least four of
    // them and that week counts as week 1. Otherwise week 1 is the following one.
    case vbFirstFourDays: return o <= 3 ? j.addDays(-o) : j.addDays(7 - o);
    // First full week: 1 January itself if it opens a week, else the next week start.
    default: return o == 0 ? j : j.addDays(7 - o);
    }
}

// Week number of a date, counted in whole weeks from the start of the week 1 that governs it. That
// week 1 may belong to the year before or after. With Monday first and the four-day rule, 1
// January 2021 precedes 4 January, so it counts from 30 December 2019: 368 / 7 + 1 = 53.
int weekOfYear(const QDate& d, int fdw, int fwy) {
    if (fwy < 0 || fwy > 3) badArgument();
    if (fwy == vbUseSystem) fwy = vbFirstFourDays;
    QDate start = week1Start(d.year(), fdw, fwy);
    // Under the 1 January rule week 1 always contains that day, so no date falls before it and
    // late December keeps the high number of its own year. The other rules can push a date into a
    // neighbouring year: 31 December 2024 is in week 1 of 2025 with Monday first and four days.
    if (fwy != vbFirstJan1) {
        if (d < start) start = week1Start(d.year() - 1, fdw, fwy);
        else if (const QDate next = week1Start(d.year() + 1, fdw, fwy); d >= next) start = next;
    }
    return int(start.daysTo(d) / 7) + 1;
}

} // namespace interno

using namespace ravo::vb::interno;

namespace {

// Text of a value for the string functions: Null raises 94, Empty is "".
QString text(const Variant& v) { return v.toString(); }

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

// Reads the number at the start of a text and ignores what follows, where CDbl is strict. The
// decimal mark is the point, so "1,5" gives 1. Blanks, tabs and line feeds are skipped even
// between digits: "1 234.5" gives 1234.5. Text with no leading number gives 0.
double Val(const Variant& v) {
    if (v.isNull()) raise(err::InvalidUseOfNull);
    if (v.isEmpty()) return 0;
    // Numbers skip the text route, because their text form has a decimal comma and 1.5 would be
    // cut to 1. A date does go through its text, so 31/12/2020 gives 31.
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
            // The prefix stays in front of the digits so that normaliseNumberText can tell the
            // base.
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
    // A lone sign or point is not a number. This must come before the exponent is read, so "E5"
    // gives 0.
    if (!digits) return 0;
    // D is accepted as an exponent letter and written as E for the parser: "1D3" becomes "1E3".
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
        // An exponent without digits is dropped, so "12e" or "12e+" reads as 12 rather than
        // failing.
        if (expDigits) n += ex;
    }
    double r = 0;
    parseCDouble(n, r);
    if (!std::isfinite(r)) raise(err::Overflow);
    return r;
}

// Only a date, or text that parses as one, qualifies. A plain number answers false.
bool IsDate(const Variant& v) {
    if (v.isDate()) return true;
    if (!v.isString()) return false;
    QDateTime d;
    return parseDateText(*v.get<QString>(), d);
}

// Empty counts as numeric, while Null and dates do not. Text is tested with the same
// normaliseNumberText that Val uses for its hex and octal forms.
bool IsNumeric(const Variant& v) {
    if (v.isEmpty() || v.isNumber()) return true;
    if (!v.isString()) return false;
    std::string n;
    return normaliseNumberText(*v.get<QString>(), n);
}

bool IsNull(const Variant& v) { return v.isNull(); }
bool IsEmpty(const Variant& v) { return v.isEmpty(); }

// Lets callers read a value that may be Null: it yields "" where CStr would raise an error.
QString AsText(const Variant& v) { return v.isNull() ? QString() : v.toString(); }
// trimmed() strips tabs and line breaks as well as spaces, unlike Trim below, which removes spaces
// only.
QString AsTrimmedText(const Variant& v) { return AsText(v).trimmed(); }

// Empty is replaced as well as Null; the text "" is a value and passes through.
Variant Nz(const Variant& v, const Variant& valueIfNull) {
    return v.isNull() || v.isEmpty() ? valueIfNull : v;
}


// ---------------------------------------------------------------------------
// Dates

namespace {
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// Reads an interval code, ignoring case and surrounding blanks. "m" is month and "n" is minute,
// "y" is day of the year and "yyyy" is year; an unknown code raises an error.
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

// Gate for computed dates: the result must be valid and in the years 100 to 9999. Qt's additions
// can leave that range, so results are checked after the arithmetic.
QDateTime checkedDate(const QDate& d, const QTime& t) {
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) badArgument();
    return makeDate(d, t);
}

// Whole seconds since midnight of 30 December 1899, negative before it. Milliseconds are dropped,
// so a caller that needs them must add them back.
qint64 absSeconds(const QDateTime& d) {
    return QDate(1899, 12, 30).daysTo(d.date()) * 86400 + d.time().msecsSinceStartOfDay() / 1000;
}

// Division that rounds towards minus infinity, for b above 0. C++ gives -1 / 60 = 0, which would
// put the second before the origin in the same minute as the one after it; this gives -1.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
} // namespace

QDateTime DateAdd(const QString& code, double number, const Variant& date) {
    const Interval iv = interval(code);
    const QDateTime d = CDate(date);
    // The bound must be tested before the cast, since converting NaN, infinity or a huge double to
    // an integer is undefined.
    if (!std::isfinite(number) || std::fabs(number) > 1e10) badArgument();
    const qint64 n = qint64(std::trunc(number));
    switch (iv) {
    case Interval::Year:
        // This limit and those below exceed the distance from year 100 to 9999, so they refuse
        // only steps that would leave the range anyway, and they keep the values within int where
        // Qt takes one.
        if (std::llabs(n) > 10000) badArgument();
        return checkedDate(d.date().addYears(int(n)), d.time());
    case Interval::Quarter:
    case Interval::Month: {
        const qint64 months = iv == Interval::Quarter ? n * 3 : n;
        if (std::llabs(months) > 120000) badArgument();
        // addMonths holds the day within the target month: 31 January plus one month is the last
        // day of February.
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
        // Flooring keeps the seconds left over between 0 and 86399 for dates before the origin
        // too: secs = -1 gives day -1 and 86399, that is 29 December 1899 at 23:59:59.
        const qint64 days = floorDiv(secs, 86400);
        // The milliseconds that absSeconds dropped are put back, so adding hours does not alter
        // them.
        return checkedDate(QDate(1899, 12, 30).addDays(days),
                           QTime(0, 0).addSecs(int(secs - days * 86400)).addMSecs(d.time().msec()));
    }
    }
    badArgument();
}

// Counts the boundaries crossed from date1 to date2, not the time elapsed, and is negative when
// date2 is earlier. From 31 December 2023 to 1 January 2024 is one year; from 10:59 to 11:00 is
// one hour.
qint64 DateDiff(const QString& code, const Variant& date1, const Variant& date2, int firstDayOfWeek,
                int firstWeekOfYear) {
    const Interval iv = interval(code);
    const QDateTime a = CDate(date1), b = CDate(date2);
    if (firstWeekOfYear < 0 || firstWeekOfYear > 3) badArgument();
    const QDate da = a.date(), db = b.date();
    switch (iv) {
    case Interval::Year: return db.year() - da.year();
    case Interval::Quarter:
        // Quarters are numbered in one running series, year * 4 plus 0 to 3, so the difference is
        // right across years.
        return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    case Interval::Month: return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    case Interval::DayOfYear: case Interval::Day: return da.daysTo(db);
    // Whole spans of seven days, cut towards zero, unlike Week below, which counts week starts.
    case Interval::Weekday: return da.daysTo(db) / 7;
    case Interval::Week: {
        // Both dates go back to the start of their week, so the distance is an exact multiple of
        // 7. With Sunday first, Saturday 6 to Sunday 7 January 2024 gives 1, where Weekday gives
        // 0.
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

// The two week arguments matter only for the weekday and the week number; the other parts are read
// straight from the date.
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

// Months and days outside their usual range carry over: month 14 is February of the next year,
// month 0 is the previous December, day 0 is the last day of the month before. Years 0 to 99 are
// expanded first, so the carry works on the full year.
QDateTime DateSerial(int year, int month, int day) {
    if (year >= 0 && year < 100) year = expandYear(year);
    // Normalise the month into the year, then let the day roll over from the 1st.
    const qint64 m0 = qint64(month) - 1;
    const qint64 y = qint64(year) + floorDiv(m0, 12);
    // The remainder of the floored division is 0 to 11 even for negative months: month 0 has m0 =
    // -1, which takes one year off and leaves 11, December.
    const int m = int(m0 - floorDiv(m0, 12) * 12) + 1;
    // The range is checked once the day has rolled: (9999, 21, -255) is in it.
    // Whole 400-year cycles (146097 days each) keep the year QDate works on
    // away from the year 0 it does not have.
    const qint64 cycles = floorDiv(y - 2000, 400);
    // The year given to QDate is always between 2000 and 2399. For (9999, 21, -255), y is 10000
    // and m is 9, with 20 cycles: 1 September 2000 less 256 days is 20 December 1999, and the
    // cycles bring it to 20 December 9999.
    return checkedDate(QDate(int(y - cycles * 400), m, 1).addDays(qint64(day) - 1 + cycles * 146097), QTime(0, 0));
}

// Parts are not limited to their clock ranges, since only the total counts: (12, -30, 0) is 41400
// seconds, 11:30. The sum is 64-bit because hours times 3600 can exceed an int.
QDateTime TimeSerial(int hour, int minute, int second) {
    const qint64 secs = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    return serialToDate(double(secs) / 86400.0);
}

QDateTime DateValue(const Variant& v) { return makeDate(CDate(v).date()); }
// A time alone is stored on 30 December 1899, day zero of the serial count.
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

// The number counts from firstDayOfWeek, so it must be used with the same setting as the Weekday
// call it came from. With Monday (2) first, weekday 7 gives (6 + 2 - 1) % 7 = 0, domenica.
QString WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek) {
    if (weekday < 1 || weekday > 7) badArgument();
    const int sunday = (weekday - 1 + checkFirstDay(firstDayOfWeek) - 1) % 7;   // 0 = Sunday
    const QString n = QString::fromUtf8(kDays[sunday]);
    return abbreviate ? n.left(3) : n;
}

// Date and time come from one clock reading, so they cannot fall on different sides of midnight.
// Milliseconds are cut off to leave whole seconds.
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
    // A start past the end is not an error and gives "".
    return start > t.size() ? QString() : t.mid(start - 1);
}

QString Mid(const Variant& s, qint64 start, qint64 length) {
    if (start < 1 || length < 0) badArgument();
    const QString t = text(s);
    return start > t.size() ? QString() : t.mid(start - 1, length);
}

QString Left(const Variant& s, qint64 length) {
    // Refused here because QString::left would return the whole text for a negative length. A
    // length beyond the end gives the whole text.
    if (length < 0) badArgument();
    return text(s).left(length);
}

QString Right(const Variant& s, qint64 length) {
    if (length < 0) badArgument();
    return text(s).right(length);
}

qint64 InStr(const Variant& s1, const Variant& s2) { return InStr(1, s1, s2, vbBinaryCompare); }

// Returns a position counted from the beginning of s1, not from start, and 0 when nothing is
// found. Modes 1 and 2 both ignore case.
qint64 InStr(qint64 start, const Variant& s1, const Variant& s2, int compare) {
    if (start < 1 || compare < 0 || compare > 2) badArgument();
    const QString a = text(s1), b = text(s2);
    // Tested before the empty search text: an empty s1 gives 0 even when s2 is empty too, while an
    // empty s2 in a non-empty s1 is found at start.
    if (a.isEmpty() || start > a.size()) return 0;
    if (b.isEmpty()) return start;
    // indexOf gives -1 for no match, so adding 1 yields both the 1-based position and the 0 for
    // not found.
    return a.indexOf(b, start - 1, compare == vbBinaryCompare ? Qt::CaseSensitive : Qt::CaseInsensitive) + 1;
}

// Searches backwards; start is the last character a match may cover, and -1 means the end of the
// text. In "abcabc", looking for "bc" from 5 gives 2, because the later match ends at 6.
qint64 InStrRev(const Variant& s, const Variant& find, qint64 start, int compare) {
    if ((start < 1 && start != -1) || compare < 0 || compare > 2) badArgument();
    const QString a = text(s), b = text(find);
    if (start == -1) start = a.size();
    if (a.isEmpty() || start > a.size()) return 0;
    if (b.isEmpty()) return start;
    const qsizetype from = start - b.size();
    // A match longer than the allowed stretch cannot fit. A negative index must not reach
    // lastIndexOf, which would count it from the end of the text.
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

// Removes spaces only; tabs and line breaks stay. The second scan stops at b, so a text of spaces
// gives "".
QString Trim(const Variant& s) {
    const QString t = text(s);
    qsizetype b = 0, e = t.size();
    while (b < e && t[b] == u' ') ++b;
    while (e > b && t[e - 1] == u' ') --e;
    return (b == 0 && e == t.size()) ? t : t.mid(b, e - b);
}

QString UCase(const Variant& s) { return text(s).toUpper(); }
QString LCase(const Variant& s) { return text(s).toLower(); }
// Counts UTF-16 units of the text form, so a number is measured as written: 1.5 is "1,5", length
// 3.
qint64 Len(const Variant& s) { return text(s).size(); }

QString Space(qint64 n) {
    if (n < 0 || n > std::numeric_limits<int>::max()) badArgument();
    return QString(n, u' ');
}

// Repeats one character: the first of a text, or the one with the given numeric code.
QString String(qint64 n, const Variant& ch) {
    if (n < 0 || n > std::numeric_limits<int>::max()) badArgument();
    QChar c;
    if (ch.isString()) {
        const QString& s = *ch.get<QString>();
        if (s.isEmpty()) badArgument();
        c = s[0];
    } else {
        const qint32 code = CLng(ch);
        // Codes are brought into 0 to 255, negative ones included: 321 becomes 65 and -1 becomes
        // 255. Going through Chr applies the code page to 128-159.
        c = Chr(((code % 256) + 256) % 256)[0];
    }
    return QString(n, c);
}

QString Replace(const Variant& expression, const Variant& find, const Variant& replaceWith, qint64 start,
                qint64 count, int compare) {
    if (start < 1 || count < -1 || compare < 0 || compare > 2) badArgument();
    const QString e = text(expression), f = text(find), r = text(replaceWith);
    // Also covers an empty expression, since start is at least 1.
    if (start > e.size()) return QString();
    QString t = e.mid(start - 1);   // the result begins at start, as in the language
    if (f.isEmpty() || count == 0) return t;
    const Qt::CaseSensitivity cs = compare == vbBinaryCompare ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (count == -1) return t.replace(f, r, cs);
    QString out;
    qsizetype pos = 0;
    // The search runs over t while the result grows in out, so inserted text is never searched
    // again, even if it contains the search text. "aaa" with "a" to "b" and count 2 gives "bba".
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

// An empty text or a limit of 0 gives an empty list, not a list with one "". A separator at the
// end does yield a last empty piece: "a;" gives "a" and "".
QStringList Split(const Variant& expression, const QString& delimiter, qint64 limit, int compare) {
    if (limit < -1 || compare < 0 || compare > 2) badArgument();
    const QString e = text(expression);
    if (e.isEmpty() || limit == 0) return {};
    if (delimiter.isEmpty() || limit == 1) return {e};
    const Qt::CaseSensitivity cs = compare == vbBinaryCompare ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QStringList out;
    qsizetype pos = 0;
    // One place is kept for the remainder, which is appended unsplit: "a;b;c" with limit 2 gives
    // "a" and "b;c".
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

// Only the sign of Qt's result is kept, because callers may test for exactly -1, 0 or 1. Binary
// mode orders by character code, so "Z" comes before "a".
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

// Codes 128-159 go through the table; the others are used as Unicode values directly, up to
// 0xFFFF.
QString Chr(int code) {
    if (code < 0 || code > 0xFFFF) badArgument();
    if (code >= 128 && code < 160) return QString(QChar(kCp1252[code - 128]));
    return QString(QChar(char16_t(code)));
}

int Asc(const Variant& s) {
    const QString t = text(s);
    if (t.isEmpty()) badArgument();
    const char16_t c = t[0].unicode();
    // The table is searched first so that Asc undoes Chr for 0 to 255: 0x20AC gives 128.
    // Characters outside the table return their Unicode value, which may exceed 255.
    for (int k = 0; k < 32; ++k) if (kCp1252[k] == c) return 128 + k;
    return c;
}

// Writes a number with a decimal point whatever the Italian settings, and a leading space where a
// minus would stand: 1.5 gives " 1.5", -2 gives "-2". Dates keep their usual text without that
// space.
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
    // An Integer keeps its 16 bits: -1 gives FFFF, while the Long -1 gives FFFFFFFF. Other types
    // are converted to Long first, so values beyond its range raise an error.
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
    // The largest Currency shows the need: rounded to 0 decimals, 922337203685477 units become
    // 922337203685478, and times 10000 that no longer fits 64 bits.
    if (__builtin_mul_overflow(q, unit, &raw)) raise(err::Overflow);
    return Currency::fromRaw(raw);
}
} // namespace

double Round(const Variant& v, int decimals) {
    if (decimals < 0) badArgument();
    // Tested before toDec so that Null has its own error instead of a type mismatch.
    if (v.isNull()) raise(err::InvalidUseOfNull);
    Dec d;
    if (!toDec(v, d)) raise(err::TypeMismatch);
    d.round(decimals, true);
    return decToDouble(d);
}

// Rounds half to even in integer arithmetic on the raw ten-thousandths, with no detour through
// double. 2.125 to 2 decimals has q = 212 and r = 50 of 100, a tie on an even q, giving 2.12;
// 2.135 has q = 213 and gives 2.14.
Currency Round(Currency c, int decimals) {
    if (decimals < 0) badArgument();
    if (decimals >= 4) return c;
    std::int64_t unit = 1;
    for (int k = decimals; k < 4; ++k) unit *= 10;
    std::int64_t q = c.raw() / unit, r = c.raw() % unit;
    if (r < 0) r = -r;
    // The direction comes from the amount, not from q, which is 0 for small values: -0.6 to 0
    // decimals has q = 0 and must become -1.
    if (r * 2 > unit || (r * 2 == unit && (q & 1))) q += c.raw() < 0 ? -1 : 1;
    return scaledBack(q, unit);
}

// Int goes down and Fix goes towards zero: -1.5 gives -2 and -1.
double Int(const Variant& v) { return std::floor(v.toDouble()); }
double Fix(const Variant& v) { return std::trunc(v.toDouble()); }

Currency Int(Currency c) {
    std::int64_t q = c.raw() / Currency::Scale;
    // Integer division cuts towards zero, so a negative amount with a fraction needs one more step
    // down. That step can leave the range at the lowest amounts, hence scaledBack.
    if (c.raw() % Currency::Scale < 0) --q;
    return scaledBack(q, Currency::Scale);
}

// Cutting towards zero never enlarges the amount, so the product cannot overflow.
Currency Fix(Currency c) { return Currency::fromRaw(c.raw() / Currency::Scale * Currency::Scale); }

double Abs(const Variant& v) { return std::fabs(v.toDouble()); }
Currency Abs(Currency c) { return c.raw() < 0 ? -c : c; }

int Sgn(const Variant& v) {
    // Currency is judged on its raw integer, with no conversion to double.
    if (const auto* c = v.get<Currency>()) return c->raw() < 0 ? -1 : (c->raw() > 0 ? 1 : 0);
    const double d = v.toDouble();
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

} // namespace ravo::vb
