// The language's built-in functions, with the Italian settings built in
// (decimal ",", thousands ".", dates "dd/mm/yyyy", week from Monday when the
// system setting is asked for). The process locale is never read.
//
// Conventions:
// - Arguments are Variants, so fields, numbers and text can be passed as they come.
// - Functions that return a typed value (QString, int, double, ...) behave like the
//   language assigning the result to a typed variable: a Null argument raises 94
//   (InvalidUseOfNull); Empty counts as 0 or "". Use AsText(v) (the language's
//   `v & ""`) or Nz(v, ...) where a Null is expected.
// - Date values are QDateTime with Qt::UTC spec, read as a plain calendar value;
//   day 0 of the language's serial numbers is 30/12/1899.
// - Errors are RuntimeError: 5 invalid argument, 6 overflow, 13 type mismatch, 94 Null.
#pragma once
#include "Currency.h"
#include "RuntimeError.h"
#include "Variant.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ravo::vb {

// Comparison modes of InStr, InStrRev, Replace, Split.
constexpr int vbBinaryCompare = 0;
constexpr int vbTextCompare = 1;
// First day of the week (Weekday, DatePart, DateDiff): 0 = system setting (Monday here).
constexpr int vbUseSystemDayOfWeek = 0;
constexpr int vbSunday = 1, vbMonday = 2, vbTuesday = 3, vbWednesday = 4, vbThursday = 5,
              vbFriday = 6, vbSaturday = 7;
// First week of the year (DatePart "ww"): 0 = system setting (first four-day week here).
constexpr int vbUseSystem = 0, vbFirstJan1 = 1, vbFirstFourDays = 2, vbFirstFullWeek = 3;

// ---- Conversions (strict, same rules as Variant::toXxx) ----
bool CBool(const Variant& v);
qint16 CInt(const Variant& v);         // halves to even
qint32 CLng(const Variant& v);         // halves to even
float CSng(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v);       // four decimals, halves to even
QDateTime CDate(const Variant& v);     // text day first: "05/03/2024" is 5 March 2024
QString CStr(const Variant& v);        // 1,5  "True"  "05/03/2024 10:30:00"
Variant CVar(const Variant& v);

// Leading number of a text with "." as decimal point, blanks/tabs/line feeds skipped;
// "&H1F" / "&O17" read as hex / octal. Never raises on text ("abc" is 0); Null raises 94.
double Val(const Variant& v);

bool IsDate(const Variant& v);
bool IsNumeric(const Variant& v);
bool IsNull(const Variant& v);
bool IsEmpty(const Variant& v);

// The language's `v & ""`: Null and Empty give "", anything else CStr.
QString AsText(const Variant& v);
// The same without the blanks and line ends around it.
QString AsTrimmedText(const Variant& v);
// Nz: the value, or valueIfNull when it is Null or Empty.
Variant Nz(const Variant& v, const Variant& valueIfNull = Variant(""));

// ---- Format ----
// Numeric masks ("#,##0.00", "000000", "0.00%", sections split by ";"), date masks
// ("dd/mm/yyyy", "yyyymmdd", "hh:mm:ss", "mmmm", ...), text masks ("@", ">", "<") and the
// named formats ("General Number", "Currency", "Fixed", "Standard", "Percent",
// "General Date", "Short Date", "Long Date", "Short Time", "Medium Time", "Long Time",
// "Yes/No", "True/False", "On/Off"). Numbers are rounded half away from zero.
// Text that is not a number passes a numeric mask unchanged; Null and "" give ""
// (unless a fourth section is given for Null).
QString Format(const Variant& v, const QString& mask = QString());
QString FormatNumber(const Variant& v, int decimals = -1, bool groupDigits = true);

// ---- Dates ----
QDateTime DateAdd(const QString& interval, double number, const Variant& date);
qint64 DateDiff(const QString& interval, const Variant& date1, const Variant& date2,
                int firstDayOfWeek = vbSunday, int firstWeekOfYear = vbFirstJan1);
int DatePart(const QString& interval, const Variant& date,
             int firstDayOfWeek = vbSunday, int firstWeekOfYear = vbFirstJan1);
// Out-of-range months and days roll over: month 13 is January of the next year,
// day 0 the last day of the previous month. Two-digit years follow CDate.
QDateTime DateSerial(int year, int month, int day);
QDateTime TimeSerial(int hour, int minute, int second);
QDateTime DateValue(const Variant& v);  // date part only
QDateTime TimeValue(const Variant& v);  // time part only (on 30/12/1899)
int Weekday(const Variant& date, int firstDayOfWeek = vbSunday);
int Year(const Variant& date);
int Month(const Variant& date);
int Day(const Variant& date);
int Hour(const Variant& date);
int Minute(const Variant& date);
int Second(const Variant& date);
QString MonthName(int month, bool abbreviate = false);              // "gennaio"
QString WeekdayName(int weekday, bool abbreviate = false, int firstDayOfWeek = vbSunday); // "lunedì"
QDateTime Now();
QDateTime Date();   // today at midnight
QDateTime Time();   // now, time part only
// Serial numbers of the language (day 0 = 30/12/1899, fraction = time of day).
double ToSerial(const QDateTime& d);
QDateTime FromSerial(double serial);

// ---- Text (1-based positions) ----
QString Mid(const Variant& s, qint64 start);                  // start < 1 raises 5
QString Mid(const Variant& s, qint64 start, qint64 length);   // length < 0 raises 5
QString Left(const Variant& s, qint64 length);
QString Right(const Variant& s, qint64 length);
// 0 when not found; start beyond the end gives 0; empty search gives start.
qint64 InStr(const Variant& s1, const Variant& s2);
qint64 InStr(qint64 start, const Variant& s1, const Variant& s2, int compare = vbBinaryCompare);
qint64 InStrRev(const Variant& s, const Variant& find, qint64 start = -1, int compare = vbBinaryCompare);
QString Trim(const Variant& s);     // blanks only, as the language
QString LTrim(const Variant& s);
QString RTrim(const Variant& s);
QString UCase(const Variant& s);
QString LCase(const Variant& s);
qint64 Len(const Variant& s);       // length of CStr of the value
QString Space(qint64 n);
QString String(qint64 n, const Variant& ch);   // a character code or the first character of a text
QString Replace(const Variant& expression, const Variant& find, const Variant& replaceWith,
                qint64 start = 1, qint64 count = -1, int compare = vbBinaryCompare);
QStringList Split(const Variant& expression, const QString& delimiter = QStringLiteral(" "),
                  qint64 limit = -1, int compare = vbBinaryCompare);
QString Join(const QStringList& list, const QString& delimiter = QStringLiteral(" "));
QString StrReverse(const Variant& s);
int StrComp(const Variant& s1, const Variant& s2, int compare = vbBinaryCompare);
QString Chr(int code);      // 0..255 in Windows-1252 (128 is "€"), above as a UTF-16 unit; else 5
int Asc(const Variant& s);  // "" raises 5
QString Str(const Variant& v);  // "." decimal, a leading blank for non-negatives
QString Hex(const Variant& v);  // of CLng-rounded value; negatives as 32-bit two's complement
QString Oct(const Variant& v);

// ---- Numbers ----
// Half to even on the written decimal value (Round(2.5) = 2, Round(0.125, 2) = 0.12).
double Round(const Variant& v, int decimals = 0);
Currency Round(Currency c, int decimals = 0);
double Int(const Variant& v);   // toward minus infinity: Int(-2.5) = -3
double Fix(const Variant& v);   // toward zero: Fix(-2.5) = -2
Currency Int(Currency c);
Currency Fix(Currency c);
double Abs(const Variant& v);
Currency Abs(Currency c);
int Sgn(const Variant& v);

} // namespace ravo::vb
