// Values: conversions between Variants and the engines' stored forms, shared by
// both engines and the recordset. Internal to the layer.
#pragma once
#include "db/Catalog.h"
#include "db/DbError.h"
#include "runtime/Variant.h"
#include <QDateTime>

namespace ravo::db::values {

// More numbers of the layer (the callers' numbers are in DbError.h).
constexpr long NoCurrentRecord = 3021;
constexpr long NotUpdatable = 3251;
constexpr long FieldTooSmall = 3163;
constexpr long ItemNotFound = 3265;
constexpr long RowChanged = 3197;
constexpr long NotADatabase = 3343;
constexpr long AlreadyExists = 3204;

[[noreturn]] void raise(long number, const QString& text, const QString& state = {},
                        CausaErrore causa = CausaErrore::Nessuna);
// PostgreSQL text cannot hold NUL: such a value is refused, never cut at the NUL. The
// message names the column the statement gives the value to (placeholder `index`,
// 0-based), or the value's place when the text does not say; a NUL written into the
// statement's own text (index -1) names neither.
[[noreturn]] void raiseNulText(const QString& sql = {}, int index = -1);

// "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" when the time is not midnight.
QString dateToSql(const QDateTime& d);
// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" (also with "T"); false otherwise.
bool parseSqlDate(const char* p, int n, QDateTime& out);
// Reads "-123.4567" exactly into ten-thousandths, rounding further decimals half to
// even; false when the text is no plain decimal or too large.
bool parseDecimal(const char* p, int n, qint64& raw);
// A stored double read back as an amount, by the rule of Currency::fromDouble (the
// shortest text of the double, rounded half to even at the fourth decimal).
Currency currencyFromStoredDouble(double v);
// The value converted to what a column of that type stores; Null and Empty give Null.
// Raises the runtime's conversion errors (13, 6) and 3163 for text longer than size.
Variant coerceForColumn(const Variant& v, LogicalType type, int size, const QString& column);
// The type code a computed column gets from its first value.
int adoTypeOfValue(const Variant& v);
// Integer column value as the Variant of its logical type.
Variant fromInteger(qint64 i, LogicalType t);

} // namespace ravo::db::values
