/*
 * Pins down how a Variant holds, converts and compares values in a VB-style runtime with Italian
 * text conventions. Tables of inputs go through conversions such as CLng, CDbl, CCur, CDate and
 * CStr, and either the result or the code from errorOf is checked; a code of 0 means that nothing
 * was thrown. IsNumeric and IsDate are tested beside the conversion they predict, so that the two
 * can't drift apart. The last two tests push seeded random text through the same functions to
 * check such agreements beyond the fixed tables. The tests share no state and can run in any
 * order.
 */
#include "runtime/Variant.h"
#include "runtime/VbRuntime.h"
#include "RuntimeTestUtil.h"
#include <gtest/gtest.h>
#include "support/QtPrinters.h"
#include <cmath>
#include <functional>
#include <random>

using ravo::Currency;
using ravo::Variant;
using namespace ravo::vb;
using namespace runtimetest;

TEST(Variant, NullEmptyAndEmptyTextAreThreeThings) {
    const Variant empty, null = Variant::null(), blank("");
    EXPECT_EQ(empty.type(), Variant::Type::Empty);
    EXPECT_EQ(null.type(), Variant::Type::Null);
    EXPECT_EQ(blank.type(), Variant::Type::String);
    // Equality is not transitive here: Empty equals both "" and 0, yet "" does not equal 0. Null
    // equals nothing, itself included, so only IsNull or the type can detect it.
    EXPECT_TRUE(empty == blank);
    EXPECT_TRUE(empty == Variant(0));
    EXPECT_FALSE(blank == Variant(0));
    EXPECT_FALSE(null == null);
    EXPECT_FALSE(null == empty);
    EXPECT_EQ(CStr(empty), "");
    EXPECT_EQ(CDbl(empty), 0);
    EXPECT_EQ(CLng(empty), 0);
    // The results are discarded because only the error code matters. Null must raise
    // InvalidUseOfNull in text functions as well as in conversions; AsText below is the exception
    // and turns it into "".
    for (auto f : std::initializer_list<std::function<void()>>{
             [&] { CStr(null); }, [&] { CLng(null); }, [&] { CInt(null); }, [&] { CDbl(null); },
             [&] { CCur(null); }, [&] { CBool(null); }, [&] { CDate(null); }, [&] { CSng(null); },
             [&] { Val(null); }, [&] { Mid(null, 1); }, [&] { Len(null); }, [&] { Trim(null); }})
        EXPECT_EQ(errorOf(f), ravo::err::InvalidUseOfNull);
    EXPECT_EQ(AsText(null), "");
    EXPECT_EQ(AsText(Variant(1.5)), "1,5");
    // Nz hands back its second argument only for Null, and that argument may itself be Null. A
    // plain 0 is a value and stays "0".
    EXPECT_TRUE(IsNull(Nz(null, Variant::null())));
    EXPECT_EQ(CStr(Nz(null, "x")), "x");
    EXPECT_EQ(CStr(Nz(Variant(0), "x")), "0");
}

TEST(Variant, WholeNumberConversionsRoundHalvesToEven) {
    // A tie goes to the even neighbour whatever type holds it: 2.5, "2,5" and Currency 2.5 all
    // give 2, while 2.5000001 is no tie and gives 3. The text " 1.234,5 " is 1234.5 and so gives
    // 1234. The lowest Long is written as -2147483647 - 1 because 2147483648 alone does not fit a
    // 32-bit int.
    struct { Variant in; qint32 out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.5000001, 3},
        {Variant("2,5"), 2}, {Variant("3,5"), 4}, {Variant("-2,5"), -2}, {Variant(" 1.234,5 "), 1234},
        {Variant(cur("2.5")), 2}, {Variant(cur("-3.5")), -4}, {Variant(cur("0.5001")), 1},
        {Variant(true), -1}, {Variant(false), 0}, {Variant(float(6.5f)), 6},
        {Variant(-2147483648.5), -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ(CLng(c.in), c.out) << CStr(c.in).toStdString();
    struct { Variant in; qint16 out; } halves[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {Variant(cur("0.5")), 0}, {Variant(cur("1.5")), 2},
        {Variant(cur("2.5")), 2}, {Variant(cur("-2.5")), -2}, {Variant("-2,5"), -2}, {Variant(float(-1.5f)), -2}};
    for (const auto& c : halves) EXPECT_EQ(CInt(c.in), c.out) << CStr(c.in).toStdString();
    // The range is checked after rounding, not before. 32766.5 goes to the even 32766 and -32768.5
    // to -32768, which both fit; 32767.5 goes to 32768 and overflows.
    EXPECT_EQ(CInt(Variant(32766.5)), 32766);
    EXPECT_EQ(CInt(Variant(-32768.5)), -32768);
    for (const Variant& v : {Variant(32767.5), Variant(40000), Variant("1E10"), Variant(cur("32767.6"))})
        EXPECT_EQ(errorOf([&] { CInt(v); }), ravo::err::Overflow) << CStr(v).toStdString();
    // 2147483647.5 rounds to the even 2147483648, one above the largest Long.
    for (const Variant& v : {Variant(2147483647.5), Variant(1e300), Variant(Currency::max())})
        EXPECT_EQ(errorOf([&] { CLng(v); }), ravo::err::Overflow);
    // The whole text must be one number, so trailing letters or a second comma are a type
    // mismatch, not a shortened value. The text "" fails too, although Empty converts to 0.
    for (const char* bad : {"12,5abc", "abc", "", "1,2,3", "--1", "1 2"})
        EXPECT_EQ(errorOf([&] { CLng(Variant(bad)); }), ravo::err::TypeMismatch) << bad;
}

TEST(Variant, TextIsReadWithItalianSeparators) {
    // Points are dropped as group separators without checking the group width, so "1.5" reads as
    // 15. Hexadecimal that fits four digits is a signed 16-bit value: &HFFFF is 65535 - 65536 =
    // -1, while &H10000 needs more bits and stays 65536.
    struct { const char* in; double out; } cases[] = {
        {"1.234,56", 1234.56}, {"1234,56", 1234.56}, {"-0,5", -0.5}, {"+7", 7}, {",5", 0.5},
        {"1.5", 15}, {"1.000.000", 1e6}, {" 12 ", 12}, {"\t12", 12}, {"1,5E3", 1500}, {"-1,5e-2", -0.015},
        {"&H1F", 31}, {"&HFFFF", -1}, {"&H10000", 65536}, {"&O17", 15}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CDbl(Variant(c.in)), c.out) << c.in;
        EXPECT_TRUE(IsNumeric(Variant(c.in))) << c.in;
    }
    // A point is refused where it can't be a group separator: at the start (".5") or after the
    // comma ("1.234,5.6"). The hexadecimal limit is 32 bits, which &H100000000 exceeds by one bit.
    // The two longer literals do not even fit 64 bits, so digits that silently wrapped would show
    // up here as a value.
    for (const char* bad : {"", " ", "abc", "12,5abc", "1,2,3", ".5", "1e", "-", "1.234,5.6", "12-", "€ 5",
                            "&H100000000", "&H10000000000000000", "&O40000000000000000000000"}) {
        EXPECT_EQ(errorOf([&] { CDbl(Variant(bad)); }), ravo::err::TypeMismatch) << bad;
        EXPECT_FALSE(IsNumeric(Variant(bad))) << bad;
    }
    // Beyond the double range with or without an exponent: an overflow, never 0.
    const QString zeros(399, u'0');
    // Size has to be judged from digits and exponent together. "0,5", 399 zeros and E400 make
    // 5E399, and "0,", 399 zeros and 1E800 make 1E400; both lie above the double limit of about
    // 1.8E308, though the part before the exponent is below 1.
    for (const QString& big : {QStringLiteral("1E400"), QStringLiteral("5") + zeros, QStringLiteral("-5") + zeros,
                               QStringLiteral("5") + zeros + QStringLiteral(",25"), QStringLiteral("0,5") + zeros + QStringLiteral("E400"),
                               QStringLiteral("0,") + zeros + QStringLiteral("1E800")}) {
        EXPECT_EQ(errorOf([&] { CDbl(Variant(big)); }), ravo::err::Overflow) << big.left(12).toStdString();
        // IsNumeric answers whether the text has the form of a number, so it stays true where CDbl
        // raises Overflow.
        EXPECT_TRUE(IsNumeric(Variant(big))) << "a number, only too large";
        // Val reads the same digits with a point.
        EXPECT_EQ(errorOf([&] { Val(Variant(QString(big).replace(u',', u'.'))); }), ravo::err::Overflow) << big.left(12).toStdString();
    }
    // ... and one that only looks large reads as its value; a tiny one is 0.
    struct { QString in; double out; } edges[] = {
        {QStringLiteral("5") + zeros + QStringLiteral("E-100"), 5e299}, {QStringLiteral("0,") + zeros + QStringLiteral("5E400"), 5},
        {QStringLiteral("0,") + zeros + zeros + QStringLiteral("5"), 0}, {QStringLiteral("1E-400"), 0},
        {QStringLiteral("000") + zeros + QStringLiteral("7"), 7}};
    // Neither the length nor the exponent alone decides. A 5 with 399 zeros is 5E399, and E-100
    // brings it back to 5E299; 5E-400 times 1E400 is 5. Leading zeros add no size, so 402 of them
    // before a 7 still give 7.
    for (const auto& c : edges) EXPECT_DOUBLE_EQ(CDbl(Variant(c.in)), c.out) << c.in.right(12).toStdString();
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_FALSE(IsNumeric(Variant::null()));
    // A date is not numeric even though CDbl accepts one and returns its serial number.
    EXPECT_FALSE(IsNumeric(Variant(at(2024, 3, 5))));
}

TEST(Variant, CurrencyFromTextIsExactUpToTheLargestAmount) {
    // Currency keeps four decimals, and a tie in the fifth goes to the even digit: -0,00005 is
    // half a unit of 0.0001 and becomes 0, while 0,00015 is one and a half units and becomes
    // 0.0002. The largest amounts have 19 digits, more than a double can hold, so text can't pass
    // through a double on its way to Currency.
    struct { const char* in; const char* out; } cases[] = {
        {"1.234,56", "1234.56"}, {"0,1", "0.1"}, {"-0,00005", "0"}, {"0,00015", "0.0002"},
        {"922.337.203.685.477,5807", "922337203685477.5807"},
        {"-922337203685477,5808", "-922337203685477.5808"}, {"12345678901234,5678", "12345678901234.5678"}};
    for (const auto& c : cases) EXPECT_EQ(CCur(Variant(c.in)).toDecimalText(), c.out) << c.in;
    // The negative side reaches one unit of 0.0001 further than the positive side:
    // -922337203685477,5808 is accepted above, and the same amount without the sign overflows.
    EXPECT_EQ(errorOf([] { CCur(Variant("922337203685477,5808")); }), ravo::err::Overflow);
    EXPECT_EQ(errorOf([] { CCur(Variant(1e20)); }), ravo::err::Overflow);
    EXPECT_EQ(errorOf([] { CCur(Variant("12,5abc")); }), ravo::err::TypeMismatch);
    // A number too large is an overflow and a tiny one is zero, as CDbl reads them.
    EXPECT_EQ(errorOf([] { CCur(Variant("1E40")); }), ravo::err::Overflow);
    // The integer part has 25 digits and the fraction 21, so the amount must be found too large
    // without first fitting the digits into an integer type.
    EXPECT_EQ(errorOf([] { CCur(Variant("1.234.567.890.123.456.789.012.345,123456789012345678901")); }), ravo::err::Overflow);
    EXPECT_EQ(CCur(Variant("1E-40")), Currency());
    EXPECT_EQ(CCur(Variant("-1,5E-3")), cur("-0.0015"));
    // Near 1.2E11 neighbouring doubles are about 0.000015 apart, well below half a unit of 0.0001,
    // so rounding finds the original amount again.
    EXPECT_EQ(CCur(Variant(cur("123456789012.3456").toDouble())), cur("123456789012.3456"));
    EXPECT_EQ(CCur(Variant(true)), Currency(-1));
    EXPECT_EQ(CCur(Variant(0.1 + 0.2)), cur("0.3"));
}

TEST(Variant, BooleansReadAndWriteAsTheLanguage) {
    // Anything other than zero is true, and the test is made on the unrounded value: 0.0001 and
    // "0,5" would turn false if they were rounded to whole numbers first. Text may be a truth
    // word, in English or Italian, or a number in Italian form.
    struct { Variant in; bool out; } cases[] = {
        {-1, true}, {1, true}, {0, false}, {0.0001, true}, {Variant("True"), true}, {Variant("false"), false},
        {Variant("Vero"), true}, {Variant("0"), false}, {Variant("-1"), true}, {Variant("0,5"), true},
        {Variant(), false}, {Variant(cur("0.0001")), true}};
    for (const auto& c : cases) EXPECT_EQ(CBool(c.in), c.out) << CStr(c.in).toStdString();
    EXPECT_EQ(errorOf([] { CBool(Variant("forse")); }), ravo::err::TypeMismatch);
    EXPECT_EQ(CStr(Variant(true)), "True");
    EXPECT_EQ(CStr(Variant(false)), "False");
    EXPECT_EQ(CLng(Variant(true)), -1);
    // CBool reduces 7 to plain True, so the original number does not show in the text.
    EXPECT_EQ(CStr(Variant(CBool(Variant(7)))), "True");
}

TEST(Variant, TextFormOfNumbersAndDates) {
    // 0.1 + 0.2 prints as "0,3" because the digits beyond double precision's reliable ones are
    // rounded off. Plain digits give way to an exponent at 1E+15 and between 0,0001 and 1E-05. A
    // date at midnight prints without its time, and a time on 30/12/1899, day zero of the serial
    // numbers, prints without its date.
    struct { Variant in; const char* out; } cases[] = {
        {1.5, "1,5"}, {-0.5, "-0,5"}, {0.1 + 0.2, "0,3"}, {1234567.25, "1234567,25"}, {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"}, {0.0001, "0,0001"}, {0.00001, "1E-05"}, {-0.0, "0"},
        {Variant(float(1.1f)), "1,1"}, {Variant(qint16(-7)), "-7"}, {Variant(qint64(5000000000LL)), "5000000000"},
        {Variant(cur("1234.5")), "1234,5"}, {Variant(Currency::min()), "-922337203685477,5808"},
        {Variant(at(2024, 3, 5)), "05/03/2024"}, {Variant(at(2024, 3, 5, 10, 30)), "05/03/2024 10.30.00"},
        {Variant(at(1899, 12, 30, 8, 5, 1)), "8.05.01"}, {Variant(QDate(2024, 2, 29)), "29/02/2024"}};
    for (const auto& c : cases) EXPECT_EQ(CStr(c.in), QString::fromUtf8(c.out));
    // An infinite or undefined value has no text: "0" would compare as zero.
    for (double bad : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        EXPECT_EQ(errorOf([&] { CStr(Variant(bad)); }), ravo::err::Overflow) << bad;
        EXPECT_EQ(errorOf([&] { Str(Variant(bad)); }), ravo::err::Overflow) << bad;
        // Narrowing to float keeps infinity and NaN, so a Variant made from a float needs the same
        // refusal.
        EXPECT_EQ(errorOf([&] { CStr(Variant(float(bad))); }), ravo::err::Overflow) << bad;
        EXPECT_EQ(errorOf([&] { Format(Variant(bad), "#,##0.00"); }), ravo::err::Overflow) << bad;
    }
    // A 64-bit integer chooses its type by value: 5000000000 does not fit 32 bits and becomes a
    // Double, while 7 stays a Long.
    EXPECT_EQ(Variant(qint64(5000000000LL)).type(), Variant::Type::Double);
    EXPECT_EQ(Variant(qint64(7)).type(), Variant::Type::Long);
    // On some platforms std::int64_t and std::ptrdiff_t are different C++ types from qint64, even
    // at the same width, so they are tried separately.
    EXPECT_EQ(Variant(std::int64_t(7)).type(), Variant::Type::Long);
    EXPECT_EQ(Variant(std::ptrdiff_t(-3)).type(), Variant::Type::Long);
    // A date given in local time keeps its calendar fields.
    const Variant local(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::LocalTime));
    // The fields are relabelled as UTC, not converted. In Italy clocks jump from 2.00 to 3.00 on
    // this night, so 2.30 has no local instant and only survives as bare fields.
    EXPECT_EQ(local.get<QDateTime>()->timeSpec(), Qt::UTC);
    EXPECT_EQ(CStr(local), "31/03/2024 2.30.00");
    EXPECT_TRUE(Variant(QDate()).isNull());
}

TEST(Variant, DatesAreReadDayFirst) {
    // Two-digit years split at 30: 29 is 2029 and 30 is 1930. Three dotted parts are tried as a
    // time first, so "05.03.24" is 5.03.24, but "31.12.99" has no hour 31 and becomes a date.
    // Seconds may have a fraction, which CStr leaves out.
    struct { const char* in; const char* out; } good[] = {
        {"05/03/2024", "05/03/2024"}, {"5/3/2024", "05/03/2024"}, {"05-03-2024", "05/03/2024"},
        {"05.03.2024", "05/03/2024"}, {"29/02/2024", "29/02/2024"}, {"05/03/24", "05/03/2024"},
        {"05/03/00", "05/03/2000"}, {"05/03/29", "05/03/2029"}, {"05/03/30", "05/03/1930"},
        {"05/03/99", "05/03/1999"}, {"2024-03-05", "05/03/2024"}, {"2024-03-05 10:30:00", "05/03/2024 10.30.00"},
        {"2024-03-05T10:30:00", "05/03/2024 10.30.00"}, {"05/03/2024 10:30", "05/03/2024 10.30.00"},
        {" 05/03/2024 ", "05/03/2024"}, {"10:30", "10.30.00"}, {"05/03/2024 10:30 PM", "05/03/2024 22.30.00"},
        {"31/12/9999 23:59:59", "31/12/9999 23.59.59"}, {"2024-03-05 10:30:00.250", "05/03/2024 10.30.00"},
        // the Italian time separator
        {"05/03/2024 10.30.00", "05/03/2024 10.30.00"}, {"05/03/2024 9.05", "05/03/2024 9.05.00"}, {"00.00.00", "0.00.00"},
        // three dotted parts are a time when they make one, else a date
        {"10.05.23", "10.05.23"}, {"23.59.59", "23.59.59"}, {"31.12.99", "31/12/1999"}, {"05.03.24", "5.03.24"},
        {"01/01/0100 10:30", "01/01/0100 10.30.00"}};
    for (const auto& c : good) {
        EXPECT_TRUE(IsDate(Variant(c.in))) << c.in;
        EXPECT_EQ(CStr(Variant(CDate(Variant(c.in)))), c.out) << c.in;
    }
    // "10.30" alone could be a number and is refused, although "9.05" after a date is a time.
    // Impossible dates such as 31/02/2024 are not moved into the next month. A year written as
    // 0024 is taken literally, so the two-digit rule does not rescue it from lying before the year
    // 100.
    for (const char* bad : {"31/02/2024", "29/02/2023", "32/01/2024", "05/13/2024", "00/01/2024", "05/03/",
                            "05/03/__", "__/__/____", "", "abc", "12", "1.5", "05/03/2024 25:00", "05/03/2024 10:60", "10.30", "05/03/2024 10.61", "05/03/2024 10.30.00.5",
                            "2024-02-30", "05/03/2024/1", "05/03/2024 10:30 XX", "05 03 2024", "2024-03-05T", "T10:30",
                            "05/03/2024 T", "01/01/0024", "+5/03/2024", "05//2024"}) {
        EXPECT_FALSE(IsDate(Variant(bad))) << bad;
        EXPECT_EQ(errorOf([&] { CDate(Variant(bad)); }), ravo::err::TypeMismatch) << bad;
    }
    // The digits after the seconds are a decimal fraction, so .25 is 250 milliseconds, not 25.
    EXPECT_EQ(CDate(Variant("2024-03-05 10:30:00.25")).time(), QTime(10, 30, 0, 250));
    EXPECT_FALSE(IsDate(Variant("10:30:00.")));
    // Day and month alone take the current year.
    EXPECT_EQ(Year(Variant("05/03")), QDate::currentDate().year());
    // IsDate rejects a plain number although CDate accepts one as a serial number, so the two
    // agree on text but not on numbers.
    EXPECT_FALSE(IsDate(Variant(45000)));
    EXPECT_TRUE(IsDate(Variant(at(2024, 3, 5))));
    EXPECT_FALSE(IsDate(Variant::null()));
}

TEST(Variant, SerialNumbersOfDates) {
    EXPECT_EQ(ToSerial(at(2000, 1, 1)), 36526);
    EXPECT_EQ(ToSerial(at(1899, 12, 30, 12)), 0.5);
    // Before day zero the whole part counts backwards but the fraction still counts forwards from
    // midnight: -1.25 is one day back and then a quarter of a day on, 6.00 on 29/12/1899. Plain
    // arithmetic would give 18.00 on the 28th.
    EXPECT_EQ(ToSerial(at(1899, 12, 29, 6)), -1.25);
    EXPECT_EQ(CStr(Variant(FromSerial(-1.25))), "29/12/1899 6.00.00");
    EXPECT_EQ(CStr(Variant(CDate(Variant(36526.75)))), "01/01/2000 18.00.00");
    EXPECT_EQ(errorOf([] { CDate(Variant("36526")); }), ravo::err::TypeMismatch);
    EXPECT_EQ(CDbl(Variant(at(2024, 2, 29, 18))), ToSerial(at(2024, 2, 29)) + 0.75);
    EXPECT_EQ(errorOf([] { FromSerial(3e6); }), ravo::err::Overflow);
    EXPECT_EQ(errorOf([] { CDate(Variant(-1e6)); }), ravo::err::Overflow);
    // Every time of day survives the text and the serial number both ways, on
    // the first day, the last day and either side of the epoch.
    for (const QDateTime& d : {at(100, 1, 1, 10, 30), at(100, 1, 1, 23, 59, 59), at(100, 1, 1), at(9999, 12, 31, 23, 59, 59),
                               at(1899, 12, 29, 6), at(1899, 12, 30, 10, 5, 23), at(2024, 3, 5, 0, 0, 1)}) {
        EXPECT_EQ(CDate(Variant(CStr(Variant(d)))), d) << str(d).toStdString();
        // Most times have no exact double: 10.05.23 is 36323/86400 of a day. The way back must
        // therefore round to the time and not cut, or a second could be lost.
        EXPECT_EQ(CDate(Variant(CDbl(Variant(d)))), d) << str(d).toStdString();
    }
    // The fraction of the first and last day never rounds out of the range.
    EXPECT_EQ(FromSerial(2958465.9999999), at(9999, 12, 31, 23, 59, 59));
    EXPECT_EQ(FromSerial(-657434.9999999), at(100, 1, 1, 23, 59, 59));
    EXPECT_EQ(Format(Variant(2958465.9999999), "dd/mm/yyyy hh:nn:ss"), "31/12/9999 23.59.59");
    EXPECT_EQ(Format(Variant(CDate(Variant("01/01/0100 10:30"))), "dd/mm/yyyy hh:nn"), "01/01/0100 10.30");
    // The first day's times as serial numbers lie below -657434 (the fraction counts
    // forwards): they are still in range.
    EXPECT_EQ(Format(Variant(CDbl(Variant(at(100, 1, 1, 0, 0, 5)))), "dd/mm/yyyy hh:nn:ss"), "01/01/0100 00.00.05");
    EXPECT_EQ(Format(Variant(-657434.9999999), "dd/mm/yyyy hh:nn:ss"), "01/01/0100 23.59.59");
    // Format writes a number outside the date range as a plain number, whereas FromSerial raises
    // Overflow for the same value.
    EXPECT_EQ(Format(Variant(-657435.0), "dd/mm/yyyy"), "-657435");
    EXPECT_EQ(errorOf([] { FromSerial(-657435); }), ravo::err::Overflow);
    EXPECT_EQ(errorOf([] { FromSerial(2958466); }), ravo::err::Overflow);
}

TEST(Variant, ComparisonsFollowTheLanguage) {
    EXPECT_TRUE(Variant(1) == Variant(1.0));
    EXPECT_TRUE(Variant(cur("1.5")) == Variant(1.5));
    EXPECT_TRUE(Variant(qint16(-1)) == Variant(true));
    EXPECT_TRUE(Variant("1,5") == Variant(1.5));
    // Comparing text that is no number with a number gives false and raises nothing, unlike a
    // conversion of the same text.
    EXPECT_FALSE(Variant("abc") == Variant(0));
    EXPECT_FALSE(Variant("a") == Variant("A"));
    EXPECT_TRUE(Variant(at(2024, 3, 5)) == Variant(QDate(2024, 3, 5)));
    EXPECT_TRUE(Variant("05/03/2024") == Variant(QDate(2024, 3, 5)));
    EXPECT_TRUE(Variant(at(2024, 3, 5)) != Variant(at(2024, 3, 5, 0, 0, 1)));
}

// Random texts never crash a conversion: they give a value or a RuntimeError.
TEST(Variant, GarbageTextGivesAValueOrARuntimeError) {
    // The fixed seed and the direct use of rng() with a remainder give the same texts on each run,
    // so a failure can be repeated.
    std::mt19937 rng(12345);
    const QString alphabet = QStringLiteral("0123456789.,-+ /:&HEe\tabcT%#\"\\;@<>!");
    const QStringList masks = {"0.00", "#,##0", "dd/mm/yyyy", "000000", "@@@", "0;(0);\"z\"", "0.00E+00", "hh:mm"};
    for (int n = 0; n < 20000; ++n) {
        QString s;
        // Mostly short texts; every eighth one long enough for numbers beyond any integer type.
        const int len = int(n % 8 == 0 ? rng() % 60 : rng() % 12);
        for (int k = 0; k < len; ++k) s += alphabet[int(rng() % alphabet.size())];
        const Variant v(s);
        const bool numeric = IsNumeric(v), date = IsDate(v);
        // Both directions are checked: if CDbl returns, IsNumeric must have been true, and if it
        // throws on a numeric text, the error must be Overflow.
        try { CDbl(v); EXPECT_TRUE(numeric) << s.toStdString(); } catch (const ravo::RuntimeError& e) {
            EXPECT_TRUE(!numeric || e.Number() == ravo::err::Overflow) << s.toStdString();
        }
        EXPECT_EQ(errorOf([&] { CDate(v); }) == 0, date) << s.toStdString();
        // The random text is also used as the mask, for a number and for a date, because the mask
        // parser reads free text too.
        for (auto f : std::initializer_list<std::function<void()>>{
                 [&] { CCur(v); }, [&] { CLng(v); }, [&] { CDate(v); }, [&] { CBool(v); }, [&] { Val(v); },
                 [&] { Round(v, 2); }, [&] { Format(v, masks[n % masks.size()]); }, [&] { Format(v, s); },
                 [&] { Format(Variant(1234.5), s); }, [&] { Format(Variant(at(2024, 3, 5)), s); }})
            errorOf(f);   // a RuntimeError is fine; anything else escapes and fails the test
    }
}

// Numbers of any length and exponent: CCur gives the amount CDbl reads (to its
// precision), or an overflow exactly when the amount is out of the Currency range.
TEST(Variant, CurrencyAgreesWithDoubleOnLongNumbers) {
    std::mt19937 rng(2024);
    auto digits = [&](int n) { QString s; for (int k = 0; k < n; ++k) s += QChar(u'0' + int(rng() % 10)); return s; };
    for (int n = 0; n < 20000; ++n) {
        QString s = rng() % 2 ? QStringLiteral("-") : QString();
        s += digits(1 + int(rng() % 30));
        if (rng() % 2) s += u',' + digits(1 + int(rng() % 30));
        // The remainder is cast to int before 40 is subtracted, since rng() is unsigned and would
        // wrap below zero. Exponents run from -40 to 40.
        if (rng() % 3 == 0) s += QStringLiteral("E%1").arg(int(rng() % 81) - 40);
        const double d = CDbl(Variant(s));
        // The Currency limit lies between these two whole amounts, where doubles are 0.125 apart.
        // A double can't tell on which side such a text falls, so this band is skipped and only
        // clearly larger amounts must overflow.
        if (std::fabs(d) >= 922337203685477.0) {
            if (std::fabs(d) >= 922337203685478.0) {
                EXPECT_EQ(errorOf([&] { CCur(Variant(s)); }), ravo::err::Overflow) << s.toStdString();
            }
            continue;
        }
        Currency c;
        ASSERT_EQ(errorOf([&] { c = CCur(Variant(s)); }), 0) << s.toStdString();
        // The tolerance is half a Currency unit for rounding to four decimals plus a relative part
        // for the precision of the double.
        EXPECT_NEAR(c.toDouble(), d, 0.00005 + std::fabs(d) * 1e-15) << s.toStdString();
    }
}
