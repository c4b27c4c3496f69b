// What the runtime's files share: the exact decimal form of a number that Format
// and Round work on, and the calendar rules of the week and day functions.
// Internal to platform/runtime.
#pragma once
#include "VbRuntime.h"
#include <QDate>
#include <string>

namespace ravo::vb::interno {

[[noreturn]] void badArgument();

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

Dec decFromCText(const std::string& t);
Dec decFromDouble(double v, int significant);
Dec decFromInt(qint64 v);
Dec decFromCurrency(Currency c);
// The decimal value of a numeric Variant (text read with the Italian separators);
// false when the value is no number.
bool toDec(const Variant& v, Dec& out);
double decToDouble(const Dec& d);

extern const char* const kMonths[12];
extern const char* const kDays[7];
int sundayBased(const QDate& d);   // Sunday 1 .. Saturday 7
int checkFirstDay(int fdw);
int weekdayOf(const QDate& d, int fdw);
int weekOfYear(const QDate& d, int fdw, int fwy);

} // namespace ravo::vb::interno
