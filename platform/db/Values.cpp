// Values: stored forms of dates, amounts and flags, identical for both engines.
#include "db/Values.h"
#include "db/AdoType.h"
#include "db/SqlText.h"
#include <cmath>
#include <limits>

namespace ravo::db::values {

void raise(long number, const QString& text, const QString& state, CausaErrore causa) {
    // A file the engine does not take for a database, however it was found, is damaged.
    if (number == NotADatabase && causa == CausaErrore::Nessuna) causa = CausaErrore::Danneggiato;
    throw DbError(number, text, state, causa);
}

// index is the 0-based placeholder, or negative when the text is not tied to one. The message
// names the column if the statement shows it, otherwise the 1-based position: index 4 reads "n.
// 5".
void raiseNulText(const QString& sql, int index) {
    const QString colonna = index >= 0 ? sqltext::columnOfPlaceholder(sql, index) : QString();
    const QString cosa = !colonna.isEmpty() ? QStringLiteral("Il testo del campo \"%1\"").arg(colonna)
                         : index >= 0       ? QStringLiteral("Il testo del valore n. %1 dell'istruzione").arg(index + 1)
                                            : QStringLiteral("Un testo dell'istruzione");
    raise(dberr::Generic, cosa + QStringLiteral(" contiene il carattere NUL (codice 0), che il server del database non "
                                                "può registrare: togliere il carattere dal valore."));
}

QString dateToSql(const QDateTime& d) {
    const QDate dd = d.date();
    const QTime t = d.time();
    char buf[32];
    // A time of midnight is left out, so a plain date is stored as "2024-03-05" and the same day
    // at half past nine as "2024-03-05 09:30:00". Milliseconds are not written.
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", dd.year(), dd.month(), dd.day());
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", dd.year(), dd.month(), dd.day(), t.hour(),
                      t.minute(), t.second());
    return QString::fromLatin1(buf);
}

namespace {
// Reads exactly n bytes, so the caller must have checked the length first. After a false return v
// may hold a partial number.
inline bool digits(const char* p, int n, int& v) {
    v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (p[i] - '0');
    }
    return true;
}
} // namespace

// Accepts "YYYY-MM-DD", alone or followed by a space or "T" and "HH:MM" or "HH:MM:SS". On false,
// out is left untouched, and the result is always in UTC.
bool parseSqlDate(const char* p, int n, QDateTime& out) {
    int y, m, d, hh = 0, mm = 0, ss = 0;
    // The length test must come first: it is what makes reading p[4] to p[9] legal for a short
    // text.
    if (n < 10 || p[4] != '-' || p[7] != '-' || !digits(p, 4, y) || !digits(p + 5, 2, m) || !digits(p + 8, 2, d))
        return false;
    if (n > 10) {
        if ((p[10] != ' ' && p[10] != 'T') || n < 16 || p[13] != ':' || !digits(p + 11, 2, hh) || !digits(p + 14, 2, mm))
            return false;
        if (n >= 19) {
            if (p[16] != ':' || !digits(p + 17, 2, ss)) return false;
            // Fractions of a second are dropped: the callers' dates count whole seconds.
            if (n > 19 && p[19] != '.' && p[19] != '+' && p[19] != 'Z') return false;
        } else if (n != 16) {
            return false;
        }
    }
    // Requiring y >= 1 also keeps yy at 0 or more below, so the plain integer division by 400 is
    // right without a case for negative years.
    if (m < 1 || m > 12 || d < 1 || y < 1 || hh > 23 || mm > 59 || ss > 59) return false;
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > monthDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
    // Days since 1970-01-01 of the proleptic Gregorian calendar (H. Hinnant's days_from_civil):
    // this runs for every date cell of a query, QDate's own path is slower.
    const int yy = y - (m <= 2 ? 1 : 0);
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const qint64 days = qint64(era) * 146097 + doe - 719468;
    out = QDateTime::fromMSecsSinceEpoch((days * 86400 + hh * 3600 + mm * 60 + ss) * 1000, Qt::UTC);
    return true;
}

// raw receives the amount in ten-thousandths, worked out on integers so that no binary fraction
// creeps in: "12.34567" gives 123457. raw is written only on success.
bool parseDecimal(const char* p, int n, qint64& raw) {
    int i = 0;
    bool neg = false;
    if (i < n && (p[i] == '-' || p[i] == '+')) { neg = p[i] == '-'; ++i; }
    __extension__ typedef __int128 i128;
    i128 v = 0;
    int intDigits = 0, frac = 0, fracDigits = 0;
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) {
        v = v * 10 + (p[i] - '0');
        // Leading zeros count towards the 19 digits too. With the four decimals added, the value
        // stays far inside 128 bits, so the range can be tested once at the end.
        if (++intDigits > 19) return false;
    }
    if (i < n && p[i] == '.') {
        ++i;
        for (; i < n && p[i] >= '0' && p[i] <= '9' && frac < 4; ++i, ++frac) v = v * 10 + (p[i] - '0');
        fracDigits = frac;
        // Missing decimals are filled with zeros to keep the scale: "1.5" is 15 here and becomes
        // 15000.
        for (; frac < 4; ++frac) v *= 10;
        if (i < n && p[i] >= '0' && p[i] <= '9') {
            // Round at the fifth decimal, half to even.
            const int next = p[i] - '0';
            bool rest = false;
            for (int j = i + 1; j < n; ++j) {
                if (p[j] < '0' || p[j] > '9') return false;
                if (p[j] != '0') rest = true;
            }
            // An exact half goes to the even neighbour: "0.00025" stays at 2 and "0.00035" goes
            // from 3 to 4, while "0.000251" rounds up to 3 because of the digit after the 5. The
            // sign is applied later, so negative amounts round alike.
            if (next > 5 || (next == 5 && (rest || (v & 1)))) ++v;
            fracDigits = 5;
            i = n;
        }
    } else {
        v *= 10000;
    }
    // Refuses trailing characters and texts with no digit, such as "-" or "."; "5." and ".5" both
    // pass.
    if (i != n || (intDigits == 0 && fracDigits == 0)) return false;
    if (neg) v = -v;
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min()) return false;
    raw = qint64(v);
    return true;
}

Currency currencyFromStoredDouble(double v) { return Currency::fromDouble(v); }

Variant fromInteger(qint64 i, LogicalType t) {
    switch (t) {
    case LogicalType::YesNo: return Variant(i != 0);
    case LogicalType::Byte:
    case LogicalType::Integer:
        // Values outside the 16-bit range keep their full width instead of being cut.
        if (i >= -32768 && i <= 32767) return Variant(qint16(i));
        return Variant(i);
    case LogicalType::Currency:
        // The limits are divided, not the value multiplied, so the test itself cannot overflow. An
        // integer too large for an amount comes back as a double.
        if (i > std::numeric_limits<qint64>::max() / Currency::Scale || i < std::numeric_limits<qint64>::min() / Currency::Scale)
            return Variant(double(i));
        return Variant(Currency::fromRaw(i * Currency::Scale));
    case LogicalType::Single: return Variant(float(i));
    case LogicalType::Double: return Variant(double(i));
    case LogicalType::Text:
    case LogicalType::Memo: return Variant(QString::number(i));
    default: return Variant(i);
    }
}

namespace {
Variant coerce(const Variant& v, LogicalType type, int size, const QString& column) {
    switch (type) {
    case LogicalType::Text:
    case LogicalType::Memo: {
        QString s = v.isString() ? *v.get<QString>() : v.toString();
        // Only Text has a length limit, counted in UTF-16 units; a size of 0 or less means none,
        // and Memo ignores it.
        if (type == LogicalType::Text && size > 0 && s.size() > size)
            raise(FieldTooSmall, QStringLiteral("The field '%1' is too small to accept the amount of data you attempted to add (at most %2 characters).")
                                     .arg(column).arg(size));
        return Variant(s);
    }
    case LogicalType::Byte: {
        const qint32 i = v.toLong();
        // The value is read as a Long first, so that 256 or -1 reaches this test and raises
        // Overflow.
        if (i < 0 || i > 255) throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));
        return Variant(qint16(i));
    }
    case LogicalType::Integer: return Variant(v.toInteger());
    case LogicalType::Long:
    case LogicalType::Counter: return Variant(int(v.toLong()));
    case LogicalType::BigInt: return Variant(v.toDouble());
    case LogicalType::Single: return Variant(v.toSingle());
    case LogicalType::Double: return Variant(v.toDouble());
    case LogicalType::Currency:
        // A double becomes an amount by the one rule of Currency::fromDouble, as in CCur.
        return Variant(v.toCurrency());
    case LogicalType::Date: return Variant(v.toDate());
    case LogicalType::YesNo: return Variant(v.toBool());
    case LogicalType::Unknown: break;
    }
    return v;
}
} // namespace

Variant coerceForColumn(const Variant& v, LogicalType type, int size, const QString& column) {
    // Null and Empty both become Null before any conversion, whatever the column's type.
    if (v.isNull() || v.isEmpty()) return Variant::null();
    try {
        return coerce(v, type, size, column);
    } catch (const RuntimeError& e) {
        // The conversion's own text does not say which field refused the value.
        if (e.Number() != err::TypeMismatch && e.Number() != err::Overflow) throw;
        throw RuntimeError(e.Number(), QStringLiteral("%1 (field '%2')").arg(e.Description(), column), e.Source());
    }
}

int adoTypeOfValue(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Boolean: return adBoolean;
    case Variant::Type::Integer: return adSmallInt;
    case Variant::Type::Long: return adInteger;
    case Variant::Type::Single: return adSingle;
    case Variant::Type::Double: return adDouble;
    case Variant::Type::Currency: return adCurrency;
    case Variant::Type::Date: return adDate;
    case Variant::Type::String: return adVarWChar;
    default: return adEmpty;
    }
}

} // namespace ravo::db::values
