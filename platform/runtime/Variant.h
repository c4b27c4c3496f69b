// Variant: the dynamic value that fields, settings and service arguments carry.
// Empty (never assigned), Null (no value) and "" are three different things.
#pragma once
#include "Currency.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

namespace ravo {

class Variant {
public:
    // The language's VarType codes.
    enum class Type : int {
        Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5,
        Currency = 6, Date = 7, String = 8, Boolean = 11
    };

    Variant() = default;                        // Empty
    static Variant null() { Variant v; v.m_v = NullTag{}; return v; }
    Variant(bool b) : m_v(b) {}
    Variant(qint16 i) : m_v(i) {}
    Variant(int i) : m_v(qint32(i)) {}          // Long
    Variant(qint64 i);                          // Long when it fits, else Double
    Variant(long i) : Variant(qint64(i)) {}     // std::int64_t, ptrdiff_t on this platform
    Variant(float f) : m_v(f) {}
    Variant(double d) : m_v(d) {}
    Variant(Currency c) : m_v(c) {}
    // Dates carry no time zone: store them with Qt::UTC as a plain calendar value
    // (the fields are kept whatever the spec given). An invalid date or QDateTime is Null.
    Variant(const QDateTime& dt);
    Variant(const QDate& d);
    Variant(const QString& s) : m_v(s) {}
    Variant(QString&& s) noexcept : m_v(std::move(s)) {}   // takes the text without touching its reference count
    Variant(const char* s) : m_v(QString::fromUtf8(s)) {}

    Type type() const { return Type(kTypes[m_v.index()]); }
    bool isEmpty() const { return m_v.index() == 0; }
    bool isNull() const { return m_v.index() == 1; }
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }
    bool isNumber() const;                     // Integer..Currency or Boolean

    // Strict conversions with the language's rules (CBool, CInt, CLng, CSng, CDbl,
    // CCur, CDate, CStr): text is read with the Italian separators; Null raises 94,
    // a bad text 13, an out-of-range value 6. Rounding to whole numbers is half to even.
    bool toBool() const;
    qint16 toInteger() const;
    qint32 toLong() const;
    float toSingle() const;
    double toDouble() const;
    Currency toCurrency() const;
    QDateTime toDate() const;
    // Text form as CStr writes it with the Italian settings: 1,5; "True"/"False";
    // dates "dd/mm/yyyy", with " hh:mm:ss" when the time is not midnight.
    // Empty gives ""; Null raises 94.
    QString toString() const;

    // Access to the stored alternative, for the layer's own fast paths.
    template <class T> const T* get() const { return std::get_if<T>(&m_v); }

    // Language comparison of two values (=, <>, <, ...): numbers numerically, text
    // with text (binary compare), Empty as 0 or "". Null compares as unequal to anything
    // here (callers test IsNull first, as the language forces them to).
    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }

private:
    struct EmptyTag { bool operator==(const EmptyTag&) const = default; };
    struct NullTag { bool operator==(const NullTag&) const = default; };
    using Storage = std::variant<EmptyTag, NullTag, bool, qint16, qint32, float, double,
                                 Currency, QDateTime, QString>;
    static constexpr int kTypes[] = {0, 1, 11, 2, 3, 4, 5, 6, 7, 8};
    Storage m_v;
};

} // namespace ravo
