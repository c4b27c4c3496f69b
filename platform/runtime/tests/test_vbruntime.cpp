/*
 * Checks the VB-style functions for formatting, number reading, rounding, dates and text against
 * tables of expected results. Format cases run through checkFormats, while the other tests loop
 * over local tables or state single calls, with errorOf turning an expected failure into its error
 * code. Dates are built with at and mostly compared as text through str, which leaves out a
 * midnight time and the day-zero date. The rounding rules differ on purpose between functions:
 * Format takes halves away from zero, Round takes them to the even digit. One test sends random
 * amounts through Format and CStr and back through CCur.
 */
#include "runtime/VbRuntime.h"
#include "RuntimeTestUtil.h"
#include <gtest/gtest.h>
#include "support/QtPrinters.h"
#include <array>
#include <functional>
#include <random>

using ravo::Currency;
using ravo::Variant;
using namespace ravo::vb;
using namespace runtimetest;

namespace {

// The mask and the expected text are UTF-8 bytes and must be decoded as such, since some contain €
// or accented letters.
struct FormatCase { Variant value; const char* mask; const char* out; };

// EXPECT lets the remaining cases run after a failure. The message uses AsText because CStr raises
// an error on the Null values in these tables.
void checkFormats(std::initializer_list<FormatCase> cases) {
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.out))
            << "value " << AsText(c.value).toStdString() << " mask " << c.mask;
}

} // namespace

// Halves are decided on the decimal form of the number, not on its binary value: 2.675 is stored
// slightly below 2.675 and 1.005 slightly below 1.005, yet they give 2,68 and 1,01. Round gives
// 1.0 for the same 1.005, so the two can't replace each other.
TEST(Format, AmountMasksWriteItalianSeparatorsAndRoundHalvesAwayFromZero) {
    // In the mask the comma groups and the point marks decimals, and the output swaps them for the
    // Italian signs. A comma at the end of the digits divides by a thousand, so 1500000 shows as
    // 1.500. Sections split by semicolons serve positive, negative, zero and Null values in that
    // order, and a negative section replaces the minus sign, as in (5). A value that rounds to
    // zero loses its sign: -0.001 gives 0,00.
    checkFormats({
        {1234.5, "###,###,###,###,##0.00", "1.234,50"},
        {Variant(cur("1234567.5")), "###,###,###,##0", "1.234.568"},
        {0.5, "0", "1"}, {1.5, "0", "2"}, {2.5, "0", "3"}, {-2.5, "0", "-3"}, {-0.5, "#,##0", "-1"},
        {Variant(cur("0.5")), "0", "1"}, {Variant(cur("1.5")), "0", "2"}, {Variant(cur("2.5")), "0", "3"},
        {Variant(cur("-2.5")), "#,##0", "-3"}, {Variant(cur("0.125")), "0.00", "0,13"}, {Variant("2,5"), "0", "3"},
        {Variant(float(2.5f)), "0", "3"}, {Variant(qint16(-3)), "0.00", "-3,00"},
        {0.125, "0.00", "0,13"}, {-0.125, "0.00", "-0,13"}, {2.675, "0.00", "2,68"}, {1.005, "0.00", "1,01"},
        {Variant(cur("0.005")), "0.00", "0,01"}, {Variant(cur("-1234.5")), "#,##0.00", "-1.234,50"},
        {12345678, "#,##0", "12.345.678"}, {1234567890123.45, "##,###,###,##0.00", "1.234.567.890.123,45"},
        {999.995, "#,##0.00", "1.000,00"}, {0, "#,##0.00", "0,00"}, {-0.001, "0.00", "0,00"},
        {Variant(Currency::max()), "###,###,###,###,##0.0000", "922.337.203.685.477,5807"},
        {Variant(Currency::max()), "#,##0.00", "922.337.203.685.477,58"},
        {Variant(Currency::min()), "#,##0.0000", "-922.337.203.685.477,5808"},
        {Variant(cur("1234.5")), "###,###,###,###,##0.0000", "1.234,5000"},
        {1234.5, "0.0#", "1234,5"}, {1234.567, "0.0#", "1234,57"}, {0.5, "#.00", ",50"},
        {0.5, "0%", "50%"}, {0.1234, "0.00%", "12,34%"}, {1500000, "#,##0,", "1.500"},
        {12345, "0.00E+00", "1,23E+04"}, {0.00012, "0.0E-00", "1,2E-04"},
        {-5, "0;(0)", "(5)"}, {5, "0;(0)", "5"}, {0, "0;(0);\"zero\"", "zero"}, {Variant::null(), "0;0;0;\"nulla\"", "nulla"},
        {1234.5, "\"€ \"#,##0.00", "€ 1.234,50"}, {7, "0 \\p\\z", "7 pz"}, {Variant(true), "0", "-1"},
        {1234.5, "Standard", "1.234,50"}, {1234.5, "Fixed", "1234,50"}, {0.5, "Percent", "50,00%"},
        {-1234.5, "Currency", "-€ 1.234,50"}, {1, "Yes/No", "Sì"}, {0, "True/False", "Falso"},
        {1.5, "", "1,5"}, {Variant(cur("2.5")), "", "2,5"},
    });
}

TEST(Format, CodeMasksPadAndNeverCut) {
    // Zeros in the mask set a minimum width: 7 becomes 000007, but 1234 under 000 keeps its four
    // digits. The sign is not counted, so -7 gives -007. Text that reads as a number is formatted
    // as one, and other text such as 12abc comes back unchanged. A number too large for a double
    // also returns as its own text, while one too small is formatted as zero.
    checkFormats({
        {7, "000000", "000007"}, {Variant("7"), "000000", "000007"}, {Variant("000007"), "000000", "000007"},
        {1234, "000", "1234"}, {0, "000", "000"}, {-7, "000", "-007"}, {7.5, "000", "008"},
        {Variant("12abc"), "000000", "12abc"}, {Variant("abc"), "#,##0.00", "abc"}, {Variant(""), "000", ""},
        {Variant(), "0.00", ""}, {Variant::null(), "000", ""}, {Variant("1.234,5"), "#,##0.00", "1.234,50"},
        {Variant(" 12 "), "00000", "00012"}, {Variant("1E999999999"), "0", "1E999999999"},
        {Variant("1E-999999999"), "0.00", "0,00"},
    });
}

TEST(Format, DateMasks) {
    const Variant d(at(2024, 3, 5, 10, 7, 9));
    // The letters mm mean minutes right after an hour and the month elsewhere; nn means minutes in
    // either place. A colon in the mask is written as a point. The mask y gives the day of the
    // year: 31 + 29 + 5 = 65. Text that is a valid date is formatted as one, but 31/02/2024 comes
    // back as it was, and a number is taken as a serial number.
    checkFormats({
        {d, "dd/mm/yyyy", "05/03/2024"}, {d, "mm/dd/yyyy", "03/05/2024"}, {d, "yyyymmdd", "20240305"},
        {d, "hh:mm:ss", "10.07.09"}, {d, "hh:nn", "10.07"}, {d, "dd/mm/yy", "05/03/24"}, {d, "mmmm", "marzo"},
        {d, "yyyy", "2024"}, {d, "d/m/yyyy", "5/3/2024"}, {d, "DD/MM/YYYY", "05/03/2024"}, {d, "mmm", "mar"},
        {d, "dddd d mmmm yyyy", "martedì 5 marzo 2024"}, {d, "ddd", "mar"}, {d, "q", "1"}, {d, "y", "65"},
        {d, "Short Date", "05/03/2024"}, {d, "Long Time", "10.07.09"}, {d, "ddddd", "05/03/2024"},
        {d, "\"Pag\" yyyy", "Pag 2024"}, {Variant(at(2024, 3, 5, 22, 5)), "h:mm AM/PM", "10.05 PM"},
        {Variant(at(2024, 3, 5, 0, 5)), "h:nn am/pm", "12.05 am"}, {Variant(QDate(2024, 2, 29)), "dd/mm/yyyy", "29/02/2024"},
        {Variant("05/03/2024"), "yyyymmdd", "20240305"}, {Variant("5/3/24"), "dd/mm/yyyy", "05/03/2024"},
        {Variant("31/02/2024"), "dd/mm/yyyy", "31/02/2024"}, {Variant("abc"), "dd/mm/yyyy", "abc"},
        {Variant(36526), "dd/mm/yyyy", "01/01/2000"}, {Variant::null(), "dd/mm/yyyy", ""}, {Variant(""), "dd/mm/yyyy", ""},
        {Variant(at(2024, 3, 5)), "", "05/03/2024"},
    });
}

TEST(Format, TextMasks) {
    // The @ places are filled from the right, with blanks in front, and a leading ! fills from the
    // left instead. Text longer than the mask is kept whole.
    checkFormats({{Variant("abc"), ">", "ABC"}, {Variant("AbC"), "<", "abc"}, {Variant("12"), "@@@@", "  12"},
                  {Variant("12"), "!@@@@", "12  "}, {Variant("123456"), "@@@", "123456"}});
}

// Every amount survives a trip through its display text and back.
TEST(Format, AmountTextReadsBackToTheSameAmount) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Shifting by 0 to 59 bits spreads the amounts from the full 64-bit range down to a few
        // units of 0.0001. Without it nearly all of them would have 14 or 15 digits before the
        // comma.
        const Currency c = Currency::fromRaw(std::int64_t(rng()) >> (rng() % 60));
        // Four fixed decimals show each unit of a Currency, so formatting rounds nothing away: a
        // raw value of 12345 is written as 1,2345.
        const QString t = Format(Variant(c), QStringLiteral("###,###,###,###,##0.0000"));
        ASSERT_EQ(CCur(Variant(t)), c) << t.toStdString();
        // CStr writes no group separators, so this checks the way back from the plain form as
        // well.
        ASSERT_EQ(CCur(Variant(CStr(Variant(c)))), c);
    }
}

TEST(Val, ReadsTheLeadingNumberWithAPoint) {
    // Val skips blanks, tabs and line ends even between digits and stops at the first character it
    // can't use. A comma stops it, so "1.234,56" gives 1.234 where CDbl reads 1234.56. An exponent
    // without digits is ignored, and text with no number gives 0 instead of an error. A Variant
    // that already holds a number must not pass through its comma text, or 2.5 would come out as
    // 2.
    struct { Variant in; double out; } cases[] = {
        {Variant("12,5abc"), 12}, {Variant("  1 2.5x"), 12.5}, {Variant("abc"), 0}, {Variant(""), 0},
        {Variant("-3.5"), -3.5}, {Variant(" - 3"), -3}, {Variant("\t1\n2"), 12}, {Variant("12.5.3"), 12.5},
        {Variant("1e3"), 1000}, {Variant("1.5D2"), 150}, {Variant("2e"), 2}, {Variant("&H1F"), 31},
        {Variant("&HFFFF"), -1}, {Variant("&O17x"), 15}, {Variant("1\r2"), 1}, {Variant("1.234,56"), 1.234},
        {Variant(), 0}, {Variant(2.5), 2.5}, {Variant(cur("1234.5")), 1234.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.in), c.out) << AsText(c.in).toStdString();
    EXPECT_EQ(errorOf([] { Val(Variant::null()); }), ravo::err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { Val(Variant("1e999")); }), ravo::err::Overflow);
}

TEST(Numbers, RoundIsHalfToEvenIntAndFixDiffer) {
    // Ties are judged on the decimal form and go to the even digit: 0.125 gives 0.12 and 0.135
    // gives 0.14. For 1.005 the choice is between 1.00 and 1.01, and the even one is 1.00.
    struct { Variant in; int decimals; double out; } cases[] = {
        {0.5, 0, 0}, {1.5, 0, 2}, {2.5, 0, 2}, {-2.5, 0, -2}, {3.5, 0, 4}, {0.125, 2, 0.12}, {0.135, 2, 0.14},
        {1.005, 2, 1.0}, {2.5000001, 0, 3}, {Variant("2,5"), 0, 2}, {1234.5678, 2, 1234.57}, {-0.0001, 2, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Round(c.in, c.decimals), c.out) << AsText(c.in).toStdString();
    // Currency arguments give a Currency result, so large amounts lose no digits in a double.
    EXPECT_EQ(Round(cur("2.5")), Currency(2));
    EXPECT_EQ(Round(cur("-2.5")), Currency(-2));
    EXPECT_EQ(Round(cur("0.125"), 2), cur("0.12"));
    EXPECT_EQ(Round(cur("0.135"), 2), cur("0.14"));
    EXPECT_EQ(Round(Currency::max(), 2), cur("922337203685477.58"));
    // Rounding the extremes to whole units leaves the range of Currency.
    EXPECT_EQ(errorOf([] { Round(Currency::max()); }), ravo::err::Overflow);
    // The minimum ends in ,5808, and at three decimals it would become ,581, below the lowest
    // amount. Int fails on the next line because it rounds down to -922337203685478.
    EXPECT_EQ(errorOf([] { Round(Currency::min(), 3); }), ravo::err::Overflow);
    EXPECT_EQ(errorOf([] { Int(Currency::min()); }), ravo::err::Overflow);
    // Int of the maximum and Fix of the minimum both move towards zero and so stay in range,
    // unlike the calls above.
    EXPECT_EQ(Int(Currency::max()), cur("922337203685477"));
    EXPECT_EQ(Fix(Currency::min()), cur("-922337203685477"));
    EXPECT_EQ(Round(Currency::min(), 4), Currency::min());
    EXPECT_EQ(errorOf([] { Round(Variant(1.5), -1); }), ravo::err::InvalidProcedureCall);
    // Int goes down to the next whole number and Fix cuts the decimals, so they differ only for
    // negative values with a fraction.
    EXPECT_EQ(Int(Variant(-2.5)), -3);
    EXPECT_EQ(Fix(Variant(-2.5)), -2);
    EXPECT_EQ(Int(Variant(2.5)), 2);
    EXPECT_EQ(Int(cur("-2.5")), Currency(-3));
    EXPECT_EQ(Fix(cur("-2.5")), Currency(-2));
    EXPECT_EQ(Abs(Variant(-3)), 3);
    EXPECT_EQ(Abs(cur("-1.5")), cur("1.5"));
    // The lowest amount has no positive counterpart, because the range reaches one unit further
    // below zero than above.
    EXPECT_EQ(errorOf([] { Abs(Currency::min()); }), ravo::err::Overflow);
    EXPECT_EQ(Sgn(Variant(-0.1)), -1);
    EXPECT_EQ(Sgn(Variant(0)), 0);
    EXPECT_EQ(Sgn(Variant(cur("0.0001"))), 1);
    // Str leaves a blank in the place of the sign for positive numbers and writes a decimal point,
    // while CStr writes a comma and no blank.
    EXPECT_EQ(Str(Variant(12)), " 12");
    EXPECT_EQ(Str(Variant(-1.5)), "-1.5");
    EXPECT_EQ(Str(Variant(cur("0.5"))), " 0.5");
    EXPECT_EQ(Hex(Variant(255)), "FF");
    // The width of a negative value follows the type it is held in: -1 has eight digits as a Long
    // and four as a 16-bit integer.
    EXPECT_EQ(Hex(Variant(-1)), "FFFFFFFF");
    EXPECT_EQ(Hex(Variant(qint16(-1))), "FFFF");
    // A fraction is first rounded half to even, so 2.5 is written as 2.
    EXPECT_EQ(Hex(Variant(2.5)), "2");
    EXPECT_EQ(Oct(Variant(8)), "10");
}

TEST(Dates, DateAddClampsToMonthEnd) {
    // Months, quarters and years keep the day where they can and otherwise take the last day of
    // the target month: 30/11/2023 plus a quarter is 29/02/2024. The intervals d, y and w all add
    // single days, and only ww adds weeks. The count is cut, not rounded, so 1.9 days add one. The
    // interval name ignores case.
    struct { const char* iv; double n; QDateTime from; const char* out; } cases[] = {
        {"m", 1, at(2024, 1, 31), "29/02/2024"}, {"m", 1, at(2023, 1, 31), "28/02/2023"},
        {"m", -1, at(2024, 3, 31), "29/02/2024"}, {"M", 13, at(2024, 1, 15), "15/02/2025"},
        {"yyyy", 1, at(2024, 2, 29), "28/02/2025"}, {"q", 1, at(2023, 11, 30), "29/02/2024"},
        {"d", -1, at(2024, 3, 1), "29/02/2024"}, {"y", 366, at(2024, 1, 1), "01/01/2025"},
        {"w", 1, at(2024, 1, 1), "02/01/2024"}, {"ww", 2, at(2024, 1, 1), "15/01/2024"},
        {"h", 25, at(2024, 3, 5, 10), "06/03/2024 11.00.00"}, {"n", -61, at(2024, 1, 1, 0, 30), "31/12/2023 23.29.00"},
        {"s", 86400, at(2024, 2, 28, 12), "29/02/2024 12.00.00"}, {"d", 1.9, at(2024, 1, 1), "02/01/2024"},
        {"m", 0, at(2024, 1, 31, 8), "31/01/2024 8.00.00"}};
    for (const auto& c : cases) EXPECT_EQ(str(DateAdd(c.iv, c.n, Variant(c.from))), c.out) << c.iv << " " << c.n;
    EXPECT_EQ(str(DateAdd("m", 1, Variant("31/01/2024"))), "29/02/2024");
    EXPECT_EQ(errorOf([] { DateAdd("x", 1, Variant(at(2024, 1, 1))); }), ravo::err::InvalidProcedureCall);
    // A result past the year 9999 is reported as an invalid call, not as the Overflow that
    // FromSerial raises.
    EXPECT_EQ(errorOf([] { DateAdd("yyyy", 8000, Variant(at(2024, 1, 1))); }), ravo::err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { DateAdd("d", 1, Variant("31/02/2024")); }), ravo::err::TypeMismatch);
    EXPECT_EQ(errorOf([] { DateAdd("d", 1, Variant::null()); }), ravo::err::InvalidUseOfNull);
}

TEST(Dates, DateDiffCountsBoundaries) {
    // Most intervals count the boundaries crossed, so 10:59 to 11:01 is one hour. The exception is
    // w, which counts full spans of seven days: 1 to 14 January is 13 days and gives 1. The case
    // around 30/12/1899 covers the sign change of serial numbers: -1.958 and 0.042 differ by 2
    // days, though the times are 2 hours apart.
    struct { const char* iv; QDateTime a, b; qint64 out; } cases[] = {
        {"d", at(2023, 12, 31, 23), at(2024, 1, 1, 1), 1}, {"d", at(2024, 3, 1), at(2023, 3, 1), -366},
        {"yyyy", at(2023, 12, 31), at(2024, 1, 1), 1}, {"m", at(2024, 1, 31), at(2024, 2, 1), 1},
        {"m", at(2024, 2, 1), at(2024, 1, 31), -1}, {"q", at(2024, 3, 31), at(2024, 4, 1), 1},
        {"y", at(2024, 1, 1), at(2024, 12, 31), 365}, {"h", at(2024, 1, 1, 10, 59), at(2024, 1, 1, 11, 1), 1},
        {"n", at(2024, 1, 1, 10, 59, 59), at(2024, 1, 1, 11), 1}, {"s", at(2024, 1, 1), at(2024, 1, 2), 86400},
        {"h", at(1899, 12, 29, 23), at(1899, 12, 30, 1), 2}, {"w", at(2024, 1, 1), at(2024, 1, 14), 1},
        {"w", at(2024, 1, 14), at(2024, 1, 1), -1}, {"ww", at(2024, 1, 6), at(2024, 1, 7), 1},
        {"ww", at(2024, 1, 7), at(2024, 1, 13), 0}};
    for (const auto& c : cases) EXPECT_EQ(DateDiff(c.iv, Variant(c.a), Variant(c.b)), c.out) << c.iv;
    // With weeks starting on Monday, the step from Sunday 7 to Monday 8 January enters a new week.
    EXPECT_EQ(DateDiff("ww", Variant(at(2024, 1, 7)), Variant(at(2024, 1, 8)), vbMonday), 1);
    // Across year ends: boundaries crossed, not time elapsed.
    struct { const char* iv; QDateTime a, b; int fdw; qint64 out; } yearEnds[] = {
        {"yyyy", at(2024, 12, 31, 23, 59, 59), at(2025, 1, 1), vbSunday, 1},
        {"yyyy", at(2025, 1, 1), at(2024, 12, 31), vbSunday, -1}, {"yyyy", at(2024, 1, 1), at(2024, 12, 31), vbSunday, 0},
        {"m", at(2024, 12, 31), at(2025, 1, 1), vbSunday, 1}, {"m", at(2025, 1, 31), at(2024, 12, 1), vbSunday, -1},
        {"m", at(2023, 12, 1), at(2025, 1, 31), vbSunday, 13}, {"q", at(2024, 12, 31), at(2025, 1, 1), vbSunday, 1},
        {"ww", at(2023, 12, 31), at(2024, 1, 1), vbSunday, 0}, {"ww", at(2023, 12, 30), at(2024, 1, 1), vbSunday, 1},
        {"ww", at(2023, 12, 31), at(2024, 1, 1), vbMonday, 1}, {"ww", at(2024, 12, 28), at(2025, 1, 5), vbSunday, 2},
        {"ww", at(2024, 12, 28), at(2025, 1, 5), vbMonday, 1}, {"ww", at(2025, 1, 5), at(2024, 12, 28), vbSunday, -2},
        {"ww", at(2024, 12, 30), at(2025, 1, 5), vbUseSystemDayOfWeek, 0},
        {"w", at(2024, 12, 25), at(2025, 1, 1), vbSunday, 1}, {"w", at(2025, 1, 1), at(2024, 12, 25), vbSunday, -1},
        {"d", at(2024, 12, 31, 23), at(2025, 1, 1, 1), vbSunday, 1}};
    // For ww the first day of the week decides what is counted. From Saturday 28/12/2024 to Sunday
    // 05/01/2025 there are two Sundays, the 29th and the 5th, but only one Monday, the 30th. The
    // start date is not counted even if it is such a day, as with Sunday 31/12/2023.
    for (const auto& c : yearEnds)
        EXPECT_EQ(DateDiff(c.iv, Variant(c.a), Variant(c.b), c.fdw), c.out)
            << c.iv << " " << str(c.a).toStdString() << " " << str(c.b).toStdString() << " fdw " << c.fdw;
    EXPECT_EQ(errorOf([] { DateDiff("ww", Variant(at(2024, 1, 1)), Variant(at(2024, 1, 2)), 8); }),
              ravo::err::InvalidProcedureCall);
    EXPECT_EQ(DateDiff("d", Variant("28/02/2024"), Variant("01/03/2024")), 2);
}

TEST(Dates, DatePartWeekdayAndSerial) {
    const Variant tue(at(2024, 3, 5, 10, 7, 9));
    // 5 March 2024 is a Tuesday: third when the week starts on Sunday, which is the default, and
    // second when it starts on Monday.
    EXPECT_EQ(Weekday(tue), 3);
    EXPECT_EQ(Weekday(tue, vbMonday), 2);
    EXPECT_EQ(Weekday(tue, vbUseSystemDayOfWeek), 2);
    EXPECT_EQ(Weekday(Variant(at(2024, 3, 3)), vbMonday), 7);
    EXPECT_EQ(Weekday(Variant(at(2024, 3, 3))), 1);
    EXPECT_EQ(errorOf([&] { Weekday(tue, 8); }), ravo::err::InvalidProcedureCall);
    // Sunday 3 March 2024 under every first day of the week (0: the Monday of the Italian setting).
    const int sunday[8] = {7, 1, 7, 6, 5, 4, 3, 2};
    for (int fdw = 0; fdw <= 7; ++fdw) {
        EXPECT_EQ(Weekday(Variant(at(2024, 3, 3)), fdw), sunday[fdw]) << fdw;
        EXPECT_EQ(DatePart("w", Variant(at(2024, 3, 3)), fdw), sunday[fdw]) << fdw;
        // If Sunday has position p, the next week begins 8 - p days later. With Monday first, p is
        // 7 and the date is 4 March, a Monday, which must have position 1.
        EXPECT_EQ(Weekday(Variant(at(2024, 3, 3 + 7 - sunday[fdw] + 1)), fdw), 1) << fdw;   // its first day
    }
    EXPECT_EQ(errorOf([&] { Weekday(tue, -1); }), ravo::err::InvalidProcedureCall);
    // The last argument picks week one: 1 takes the week holding 1 January, 2 the first with at
    // least four days in the year, and 3 the first full week. Days at the edge can belong to the
    // neighbouring year, so 31/12/2024 is in week 1 and 01/01/2021 in week 53. With 0 and 0,
    // 15/06/2023 is in week 24; weeks from Monday counted by rule 1 would give 25.
    struct { const char* iv; QDateTime d; int fdw, fwy, out; } cases[] = {
        {"yyyy", at(2024, 3, 5), 1, 1, 2024}, {"q", at(2024, 8, 15), 1, 1, 3}, {"m", at(2024, 8, 15), 1, 1, 8},
        {"y", at(2024, 12, 31), 1, 1, 366}, {"d", at(2024, 8, 15), 1, 1, 15}, {"w", at(2024, 3, 5), 1, 1, 3},
        {"ww", at(2024, 1, 1), 1, 1, 1}, {"ww", at(2024, 1, 7), 1, 1, 2}, {"ww", at(2024, 12, 31), 2, 2, 1},
        {"ww", at(2021, 1, 1), 2, 2, 53}, {"ww", at(2021, 1, 4), 2, 2, 1}, {"ww", at(2024, 1, 1), 2, 3, 1},
        {"ww", at(2023, 1, 1), 2, 3, 52}, {"ww", at(2023, 6, 15), 0, 0, 24},
        {"h", at(2024, 1, 1, 13, 4, 5), 1, 1, 13}, {"n", at(2024, 1, 1, 13, 4, 5), 1, 1, 4}, {"s", at(2024, 1, 1, 13, 4, 5), 1, 1, 5}};
    for (const auto& c : cases) EXPECT_EQ(DatePart(c.iv, Variant(c.d), c.fdw, c.fwy), c.out) << c.iv << " " << str(c.d).toStdString();
    EXPECT_EQ(Year(tue), 2024);
    EXPECT_EQ(Month(tue), 3);
    EXPECT_EQ(Day(tue), 5);
    EXPECT_EQ(Hour(tue), 10);
    EXPECT_EQ(Minute(tue), 7);
    EXPECT_EQ(Second(tue), 9);
    EXPECT_EQ(Day(Variant("29/02/2024")), 29);
    EXPECT_EQ(MonthName(1), "gennaio");
    EXPECT_EQ(MonthName(12, true), "dic");
    // The number is a position in the week, not a fixed day, so Monday is 2 by default and 1 when
    // the week starts on Monday.
    EXPECT_EQ(WeekdayName(2), QString::fromUtf8("lunedì"));
    EXPECT_EQ(WeekdayName(1, false, vbMonday), QString::fromUtf8("lunedì"));
    EXPECT_EQ(str(DateValue(tue)), "05/03/2024");
    // A time alone sits on day zero, 30/12/1899, which is why its text shows no date.
    EXPECT_EQ(str(TimeValue(tue)), "10.07.09");
    EXPECT_EQ(Date().time(), QTime(0, 0));
    // The UTC label matches the one a Variant gives its dates, so the fields are not shifted when
    // the two meet.
    EXPECT_EQ(Now().timeSpec(), Qt::UTC);
}

TEST(Dates, DateSerialNormalisesMonthsAndDays) {
    // Months and days outside their usual range roll over. Day 0 is the last day of the month
    // before, so month 14 and day -1 of 2024 mean February 2025 and then 30/01/2025. Years below
    // 100 follow the same split at 30 as dates read from text.
    struct { int y, m, d; const char* out; } cases[] = {
        {2024, 13, 1, "01/01/2025"}, {2024, 3, 0, "29/02/2024"}, {2023, 3, 0, "28/02/2023"}, {2024, 1, 0, "31/12/2023"},
        {2024, 0, 1, "01/12/2023"}, {2024, -1, 1, "01/11/2023"}, {2024, 2, 30, "01/03/2024"}, {2024, 14, -1, "30/01/2025"},
        {2024, 25, 1, "01/01/2026"}, {24, 3, 5, "05/03/2024"}, {29, 1, 1, "01/01/2029"}, {30, 1, 1, "01/01/1930"},
        {2024, 2, 29, "29/02/2024"}, {2024, 1, 366, "31/12/2024"},
        // the range holds for the date the day rolls to, not the month's year
        {9999, 21, -255, "20/12/9999"}, {10000, 1, 0, "31/12/9999"}, {101, -11, 1, "01/01/0100"}, {98, 1, 1, "01/01/1998"}};
    for (const auto& c : cases) EXPECT_EQ(str(DateSerial(c.y, c.m, c.d)), c.out) << c.y << "-" << c.m << "-" << c.d;
    // The extreme year and month would overflow a 32-bit int when combined into a count of months,
    // yet they must end in the ordinary error. The other rows miss the valid range by a single day
    // or year.
    for (auto outside : {std::array{10000, 1, 1}, std::array{100, 1, 0}, std::array{9999, 12, 32}, std::array{-2147483647, -2147483647, 1}})
        EXPECT_EQ(errorOf([&] { DateSerial(outside[0], outside[1], outside[2]); }), ravo::err::InvalidProcedureCall) << outside[0];
    EXPECT_EQ(str(TimeSerial(10, 30, 0)), "10.30.00");
    // 25 hours run over into the day after day zero, so the date becomes visible in the text.
    EXPECT_EQ(str(TimeSerial(25, 0, 0)), "31/12/1899 1.00.00");
    EXPECT_EQ(str(TimeSerial(0, 90, 0)), "1.30.00");
}

TEST(Text, PositionsAreOneBasedAndSafe) {
    // A start beyond the end gives an empty text and a length beyond the end is cut, but a start
    // of 0 or a negative length is an error. Numbers are taken by their text, so 12345 gives 23
    // from the second place.
    EXPECT_EQ(Mid("abc", 2), "bc");
    EXPECT_EQ(Mid("abc", 4), "");
    EXPECT_EQ(Mid("abc", 5, 2), "");
    EXPECT_EQ(Mid("abc", 2, 10), "bc");
    EXPECT_EQ(Mid("abc", 2, 0), "");
    EXPECT_EQ(Mid(Variant(12345), 2, 2), "23");
    EXPECT_EQ(Mid(Variant(), 1), "");
    EXPECT_EQ(errorOf([] { Mid("abc", 0); }), ravo::err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { Mid("abc", 1, -1); }), ravo::err::InvalidProcedureCall);
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 10), "abc");
    EXPECT_EQ(errorOf([] { Left("abc", -1); }), ravo::err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { Right("abc", -1); }), ravo::err::InvalidProcedureCall);

    EXPECT_EQ(InStr("abcabc", "c"), 3);
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr(7, "abcabc", "c"), 0);
    // An empty search text is found at the start position itself, 1 by default and 3 on the next
    // line.
    EXPECT_EQ(InStr("abc", ""), 1);
    EXPECT_EQ(InStr(3, "abc", ""), 3);
    EXPECT_EQ(InStr("", "a"), 0);
    EXPECT_EQ(InStr("abc", "x"), 0);
    EXPECT_EQ(InStr(1, "ABC", "b", vbTextCompare), 2);
    EXPECT_EQ(InStr(1, "ABC", "b"), 0);
    EXPECT_EQ(errorOf([] { InStr(0, "abc", "a"); }), ravo::err::InvalidProcedureCall);
    EXPECT_EQ(InStrRev("abcabc", "c"), 6);
    EXPECT_EQ(InStrRev("abcabc", "c", 5), 3);
    // The start limits where a match may end, not where it begins: "bc" occupies places 2 and 3,
    // so a start of 2 finds nothing and 3 finds it at 2. A start beyond the text gives 0 and is
    // not moved back to the end.
    EXPECT_EQ(InStrRev("abcabc", "bc", 2), 0);
    EXPECT_EQ(InStrRev("abcabc", "bc", 3), 2);
    EXPECT_EQ(InStrRev("abc", "x"), 0);
    EXPECT_EQ(InStrRev("abc", "a", 10), 0);
    EXPECT_EQ(errorOf([] { InStrRev("abc", "a", 0); }), ravo::err::InvalidProcedureCall);

    EXPECT_EQ(Trim("  a b  "), "a b");
    // Only blanks are removed here; tabs stay, although number conversions skip them.
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(LTrim("  a  "), "a  ");
    EXPECT_EQ(RTrim("  a  "), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(UCase(QString::fromUtf8("città")), QString::fromUtf8("CITTÀ"));
    EXPECT_EQ(LCase("ABC"), "abc");
    EXPECT_EQ(Len(Variant()), 0);
    // The length is that of the text form "1,5", not of the stored number.
    EXPECT_EQ(Len(Variant(1.5)), 3);
    EXPECT_EQ(Len("abc"), 3);
    EXPECT_EQ(Space(3), "   ");
    // Only the first character of the text is repeated, and a number is taken as a character code,
    // which is why an empty text is an error below.
    EXPECT_EQ(String(3, "xy"), "xxx");
    EXPECT_EQ(String(2, 65), "AA");
    EXPECT_EQ(String(0, "x"), "");
    EXPECT_EQ(errorOf([] { Space(-1); }), ravo::err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { String(2, ""); }), ravo::err::InvalidProcedureCall);
    EXPECT_EQ(StrReverse("abc"), "cba");
    // By default character codes are compared, and a (97) comes after B (66). A text comparison
    // ignores case and puts a before b.
    EXPECT_EQ(StrComp("a", "B"), 1);
    EXPECT_EQ(StrComp("a", "B", vbTextCompare), -1);
    EXPECT_EQ(StrComp("a", "A", vbTextCompare), 0);
}

TEST(Text, ReplaceSplitJoinChrAsc) {
    EXPECT_EQ(Replace("abcabc", "b", "X"), "aXcaXc");
    // The result begins at the start position, so the characters before it are dropped, not
    // copied: starting at 3 gives caXc.
    EXPECT_EQ(Replace("abcabc", "b", "X", 3), "caXc");
    EXPECT_EQ(Replace("abcabc", "b", "X", 1, 1), "aXcabc");
    EXPECT_EQ(Replace("abcabc", "B", "X"), "abcabc");
    EXPECT_EQ(Replace("abcabc", "B", "X", 1, -1, vbTextCompare), "aXcaXc");
    EXPECT_EQ(Replace("L'Aquila", "'", "''"), "L''Aquila");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", "x", 4), "");
    // Inserted text is not searched again, or replacing a with aa would not end.
    EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(errorOf([] { Replace("abc", "b", "x", 0); }), ravo::err::InvalidProcedureCall);

    // Empty fields between separators are kept, so positions stay reliable, but an empty text
    // gives a list with no fields at all. With a limit of 2 the last field holds the unsplit rest.
    EXPECT_EQ(Split("a;b;;c", ";"), (QStringList{"a", "b", "", "c"}));
    EXPECT_EQ(Split("", ";"), QStringList());
    EXPECT_EQ(Split("a;b;c", ";", 2), (QStringList{"a", "b;c"}));
    EXPECT_EQ(Split("abc", ""), QStringList{"abc"});
    EXPECT_EQ(Split("a b"), (QStringList{"a", "b"}));
    EXPECT_EQ(Split("aXbxc", "x", -1, vbTextCompare), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(Join({"a", "b", "c"}, ";"), "a;b;c");
    EXPECT_EQ(Join({}, ";"), "");

    EXPECT_EQ(Chr(65), "A");
    // Codes from 128 up follow the Windows-1252 table and not Unicode, where 128 is a control
    // character. Asc must use the same table so that it undoes Chr.
    EXPECT_EQ(Chr(128), QString::fromUtf8("€"));
    EXPECT_EQ(Chr(224), QString::fromUtf8("à"));
    EXPECT_EQ(Asc(QString::fromUtf8("€")), 128);
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(Asc(QString::fromUtf8("à")), 224);
    EXPECT_EQ(errorOf([] { Asc(""); }), ravo::err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { Chr(-1); }), ravo::err::InvalidProcedureCall);
}
