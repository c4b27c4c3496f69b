// Internal helpers shared by Variant.cpp and VbRuntime.cpp (not for other folders).
#pragma once
#include "RuntimeError.h"
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <string>

namespace ravo::detail {

[[noreturn]] void raise(long number);

// Reads a text written with the Italian separators ("1.234,56", "-12", "1,5E3",
// "&H1F") into plain C notation ("1234.56", "-12", "1.5E3"); false when the text
// is no number. Hex/octal come back as decimal digits.
bool normaliseNumberText(QStringView text, std::string& out);
// Plain C notation to double, independent of any locale; false when malformed.
bool parseCDouble(const std::string& text, double& out);

// Day-first date/time text ("05/03/2024", "5-3-24 10:30", "2024-03-05 10:30:00",
// "10:30"); false when it is no valid date.
bool parseDateText(QStringView text, QDateTime& out);

// A calendar value as a QDateTime with Qt::UTC spec.
QDateTime makeDate(const QDate& d, const QTime& t = QTime(0, 0));
double dateToSerial(const QDateTime& d);
// Throws Overflow (6) outside the years 100-9999.
QDateTime serialToDate(double serial);

// Two-digit years: 0-29 are 2000-2029, 30-99 are 1930-1999.
int expandYear(int y);

// CStr of a double with the given significant digits and "," as decimal point.
QString doubleText(double v, int significant);
QString dateText(const QDateTime& d);

} // namespace ravo::detail
