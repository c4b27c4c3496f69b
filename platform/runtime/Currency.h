// Currency: a 64-bit count of ten-thousandths, so amounts add and compare exactly.
#pragma once
#include <QString>
#include <compare>
#include <cstdint>

namespace ravo {

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // Whole units (Currency(12) is 12.0000).
    constexpr explicit Currency(int units) : m_raw(std::int64_t(units) * Scale) {}
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.m_raw = raw; return c; }
    // Rounds to four decimals, halves to even as the language's CCur does; throws Overflow.
    static Currency fromDouble(double v);
    // Reads "1234.5678" / "-0.5" with a point and no grouping (the form the databases give back);
    // more than four decimals are rounded half to even; any length is read. Throws
    // TypeMismatch on bad text, Overflow outside the range.
    static Currency fromDecimalText(const QString& text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Plain text with "." and no grouping, trailing zeros dropped: 1234.5, -0.25, 0.
    QString toDecimalText() const;

    static constexpr Currency max() { return fromRaw(INT64_MAX); }
    static constexpr Currency min() { return fromRaw(INT64_MIN); }

    // Arithmetic throws Overflow instead of wrapping.
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Product rounded to four decimals, halves to even.
    Currency operator*(Currency o) const;
    Currency operator*(double f) const;
    // The money operation: this amount times a rate, the exact product rounded once,
    // half away from zero, to `decimals` decimals (0 to 4), in integer arithmetic. A
    // double rate counts as the decimal it was written as (its shortest text), so
    // 66.67 is 66.67 and not its binary neighbour.
    Currency timesRate(double factor, int decimals) const;
    Currency timesRate(Currency factor, int decimals) const;
    // This amount times `percent` / 100.
    Currency percent(double percent, int decimals) const;
    Currency percent(Currency percent, int decimals) const;
    // This amount times num / den (a day count over the year's days, a share of n parts).
    Currency timesRatio(std::int64_t num, std::int64_t den, int decimals) const;
    // Division gives a double, as in the language.
    double operator/(Currency o) const;

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;
    constexpr bool isZero() const { return m_raw == 0; }

private:
    std::int64_t m_raw = 0;
};

// An amount while a chain of discounts, rates and shares is worked out before it is
// booked: 18 decimals in 128 bits. Each step cuts toward zero below the 18th
// decimal, which never carries a value across a half of a booked decimal, so the
// one rounding in round() is the rounding of the exact value.
class ExactAmount {
public:
    __extension__ typedef __int128 i128;
    static constexpr i128 Unit = i128(1000000000) * 1000000000;   // 10^18

    ExactAmount() = default;
    explicit ExactAmount(Currency c) : m_v(i128(c.raw()) * (Unit / Currency::Scale)) {}
    // Times num / den; throws DivisionByZero on a zero den.
    ExactAmount timesRatio(i128 num, i128 den) const;
    // Times percent / 100 (a rate with at most four decimals).
    ExactAmount percent(Currency percent) const { return timesRatio(percent.raw(), i128(Currency::Scale) * 100); }
    ExactAmount percent(double percent) const { return this->percent(Currency::fromDouble(percent)); }
    // Less percent %: the amount after a discount.
    ExactAmount lessPercent(Currency percent) const {
        return timesRatio(i128(Currency::Scale) * 100 - percent.raw(), i128(Currency::Scale) * 100);
    }
    // Out of an amount that includes VAT at percent: the part without it.
    ExactAmount withoutVat(Currency percent) const {
        return timesRatio(i128(Currency::Scale) * 100, i128(Currency::Scale) * 100 + percent.raw());
    }
    ExactAmount operator+(ExactAmount o) const { return fromValue(m_v + o.m_v); }
    ExactAmount operator-(ExactAmount o) const { return fromValue(m_v - o.m_v); }
    ExactAmount& operator+=(ExactAmount o) { m_v += o.m_v; return *this; }
    auto operator<=>(const ExactAmount&) const = default;
    bool isZero() const { return m_v == 0; }
    // Rounded once, half away from zero, to decimals (0 to 4); throws Overflow.
    Currency round(int decimals) const;

private:
    static ExactAmount fromValue(i128 v) { ExactAmount e; e.m_v = v; return e; }
    i128 m_v = 0;
};

} // namespace ravo
