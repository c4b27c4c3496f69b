/*
 * Checks money arithmetic on amounts counted in ten-thousandths, from parsing text to chains of
 * percentages. Tables pair an input with the expected text, so most checks go in through
 * fromDecimalText and come out through toDecimalText, which makes sign and trailing zeros part of
 * the comparison. Two rounding rules are pinned side by side: conversion from text or double sends
 * halves to the even ten-thousandth, while percent, timesRate, timesRatio and ExactAmount's round
 * send them away from zero. The tests share no state and can run in any order.
 */
#include "runtime/Currency.h"
#include "runtime/RuntimeError.h"
#include <gtest/gtest.h>
#include <random>
#include "support/QtPrinters.h"

using ravo::Currency;

TEST(Currency, FromTextAndBackRoundsHalvesToEvenAtTheFifthDecimal) {
    // 0.00015 is 1.5 ten-thousandths and goes up to 2, while 0.00025 is 2.5 and goes down to 2, so
    // both read 0.0002. A non-zero digit far past the fifth decimal still breaks the tie, as in
    // 0.00005 followed by zeros and a 1. A negative amount that rounds to zero loses its minus
    // sign.
    struct { const char* in; const char* out; } cases[] = {
        {"0", "0"}, {"1234.5", "1234.5"}, {"-0.25", "-0.25"}, {"0.00005", "0"}, {"0.00015", "0.0002"},
        {"0.00025", "0.0002"}, {"-0.00015", "-0.0002"}, {"12.34565", "12.3456"}, {"12.345651", "12.3457"},
        {"922337203685477.5807", "922337203685477.5807"}, {"-922337203685477.5808", "-922337203685477.5808"},
        {"1e3", "1000"}, {"+7", "7"}, {"1.5E-3", "0.0015"}, {"1E-40", "0"}, {"0.000050000000000000000000001", "0.0001"},
        {"-0.00005", "0"}, {"000000000000000000000000012.5", "12.5"}, {"123456789012345678901234567E-20", "1234567.8901"},
        {"0.123456789012345678901234567890123456789", "0.1235"}, {"9223372036854775807E-4", "922337203685477.5807"},
        {"-922337203685477.58085", "-922337203685477.5808"}};
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDecimalText(c.in).toDecimalText(), QString(c.out)) << c.in;
}

TEST(Currency, BadTextAndOverflowRaise) {
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "-"}) {
        // FAIL returns from the test, so the first bad text that is accepted ends it and the later
        // ones are not tried.
        try { Currency::fromDecimalText(bad); FAIL() << bad; }
        catch (const ravo::RuntimeError& e) { EXPECT_EQ(e.Number(), ravo::err::TypeMismatch) << bad; }
    }
    // Out of range is an overflow, however long the text (no integer of the reader may wrap).
    for (const char* big : {"922337203685477.5808", "922337203685477.58075", "1E40", "-922337203685477.58086",
                            "1234567890123456789012345.123456789012345678901234567", "1E999999999999"}) {
        // The limits are not symmetric. 922337203685477.58075 is a tie whose even neighbour ends
        // in 5808, one step past the maximum, so it overflows; the same even neighbour on the
        // negative side is the minimum itself, and only -922337203685477.58086 goes beyond it.
        try { Currency::fromDecimalText(big); FAIL() << big; }
        catch (const ravo::RuntimeError& e) { EXPECT_EQ(e.Number(), ravo::err::Overflow) << big; }
    }
    // An exponent needs digits after its sign and a number before it, with nothing trailing and no
    // space inside.
    for (const char* bad : {"1e", "1e+", "1e5x", "e5", "1 e5"}) {
        try { Currency::fromDecimalText(bad); FAIL() << bad; }
        catch (const ravo::RuntimeError& e) { EXPECT_EQ(e.Number(), ravo::err::TypeMismatch) << bad; }
    }
    EXPECT_THROW(Currency::max() + Currency::fromRaw(1), ravo::RuntimeError);
    // The minimum is one ten-thousandth larger in magnitude than the maximum, so it has no
    // positive counterpart.
    EXPECT_THROW(-Currency::min(), ravo::RuntimeError);
    EXPECT_THROW(Currency::fromDouble(1e300), ravo::RuntimeError);
}

TEST(Currency, ArithmeticIsExact) {
    Currency sum;
    for (int i = 0; i < 1000000; ++i) sum += Currency::fromRaw(100); // 0.01 a million times
    EXPECT_EQ(sum, Currency(10000));
    // The second factor is rounded on reading, 1.00015 to 1.0002, and 1.5 times that is exactly
    // 1.5003. Multiplying the unrounded text would give 1.500225 and so 1.5002.
    EXPECT_EQ((Currency::fromDecimalText("1.5") * Currency::fromDecimalText("1.00015")).toDecimalText(), "1.5003");
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).toDecimalText(), "0.3");
    EXPECT_EQ(Currency::fromDouble(2.5).toDecimalText(), "2.5");
    // The tie rule holds for doubles too: 10000.5 ten-thousandths goes to the even 10000.
    EXPECT_EQ(Currency::fromDouble(-1.00005).toDecimalText(), "-1");
    EXPECT_DOUBLE_EQ(Currency(1) / Currency(4), 0.25);
}

// An amount that went through a double (a REAL column, a computation) comes back to the
// same ten-thousandths while the double can still tell them apart (below about 4.5e11).
TEST(Currency, AmountsThroughADoubleComeBackExactly) {
    // The last two amounts lie above that bound and survive because they have only one decimal.
    // Doubles near 900000000000000 are 0.125 apart, so .1 is stored as .125; scaling the stored
    // value directly would return .125 instead of .1.
    struct { const char* in; const char* out; } cases[] = {
        {"123456789012.3456", "123456789012.3456"}, {"-412345678901.2345", "-412345678901.2345"},
        {"99999999999.9999", "99999999999.9999"}, {"100000000000.0001", "100000000000.0001"},
        {"-922337203685477.5", "-922337203685477.5"}, {"900000000000000.1", "900000000000000.1"}};
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(Currency::fromDecimalText(c.in).toDouble()).toDecimalText(), QString(c.out)) << c.in;
    // The fixed seed gives the same amounts on each run, so a failure can be repeated.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 100000; ++i) {
        // The cast comes before the subtraction, which keeps the arithmetic signed. The result
        // stays within 225 billion either way, where neighbouring doubles are at most about
        // 0.00003 apart, finer than a ten-thousandth.
        const Currency c = Currency::fromRaw(std::int64_t(rng() % 4500000000000000ULL) - 2250000000000000LL);
        ASSERT_EQ(Currency::fromDouble(c.toDouble()), c) << c.toDecimalText().toStdString();
    }
}

// An amount times a rate: the exact product, rounded once half away from zero. Every
// case below whose product ends in 495 (or a run of 9s after a 4) used to gain a cent
// through the four-decimal step.
TEST(Currency, AmountTimesRateIsRoundedOnceHalfAwayFromZero) {
    // With a four-decimal step, 48.5 at 66.67 % would go from 32.33495 to 32.3350 and then to
    // 32.34. The 1.005 and 2.5 rows tell the tie rule apart from half to even, which would give 1
    // and 2.
    struct { const char* importo; double perc; int decimali; const char* atteso; } casi[] = {
        {"48.5", 66.67, 2, "32.33"},     // 32.33495
        {"-48.5", 66.67, 2, "-32.33"},
        {"50.03", 33.33, 2, "16.67"},    // 16.674999
        {"1000.5", 33.33, 2, "333.47"},  // 333.46665
        {"7.5", 66.67, 2, "5"},          // 5.00025
        {"3.9596", 12.5, 2, "0.49"},     // 0.49495
        {"100.04", 12.5, 2, "12.51"},    // 12.505
        {"0.04", 12.5, 2, "0.01"},       // 0.005
        {"12.005", 12.5, 2, "1.5"},      // 1.500625
        {"49.5", 0.01, 2, "0"},          // 0.00495
        {"50", 0.01, 2, "0.01"},         // 0.005
        {"0.495", 100, 2, "0.5"},
        {"1.005", 100, 2, "1.01"},
        {"-1.005", 100, 2, "-1.01"},
        {"0.005", 66.67, 2, "0"},
        {"2.5", 100, 0, "3"},
        {"-2.5", 100, 0, "-3"},
        {"10.5", 12.5, 4, "1.3125"},
        {"0.495", 0.01, 4, "0"},         // 0.0000495
        {"0", 66.67, 2, "0"},
        {"922337203685477", 100, 2, "922337203685477"},
    };
    for (const auto& c : casi) {
        const Currency a = Currency::fromDecimalText(c.importo);
        SCOPED_TRACE(std::string(c.importo) + " x " + std::to_string(c.perc) + "%");
        EXPECT_EQ(a.percent(c.perc, c.decimali).toDecimalText(), QString(c.atteso));
        // The same rate as an amount of four decimals, and as a factor.
        EXPECT_EQ(a.percent(Currency::fromDouble(c.perc), c.decimali).toDecimalText(), QString(c.atteso));
        // The division by 100 happens in double and may disturb the last bits of the factor, yet
        // exact ties must survive it: 50 times 0.0001 is 0.005 and still has to give 0.01.
        EXPECT_EQ(a.timesRate(c.perc / 100, c.decimali).toDecimalText(), QString(c.atteso));
    }
}

TEST(Currency, AmountTimesRatioAndItsLimits) {
    // The sign may sit on the amount, the numerator or the denominator with the same result. In
    // the last row half of 0.0001 is a tie at the fourth decimal and goes up, where half to even
    // would give 0.
    struct { const char* importo; std::int64_t num, den; int decimali; const char* atteso; } casi[] = {
        {"1000", 200, 366, 2, "546.45"},   // 546.448...
        {"1.01", 1, 2, 2, "0.51"},         // 0.505
        {"-1.01", 1, 2, 2, "-0.51"},
        {"1.01", -1, 2, 2, "-0.51"},
        {"1.01", 1, -2, 2, "-0.51"},
        {"100", 1, 3, 2, "33.33"},
        {"200", 1, 3, 0, "67"},
        {"0.0001", 1, 2, 4, "0.0001"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Currency::fromDecimalText(c.importo).timesRatio(c.num, c.den, c.decimali).toDecimalText(),
                  QString(c.atteso)) << c.importo << " x " << c.num << "/" << c.den;
    EXPECT_THROW(Currency::max().timesRatio(2, 1, 2), ravo::RuntimeError);
    EXPECT_THROW(Currency::max().percent(200.0, 2), ravo::RuntimeError);
    EXPECT_THROW(Currency(1).timesRatio(1, 0, 2), ravo::RuntimeError);
    EXPECT_THROW(Currency(1).percent(std::numeric_limits<double>::infinity(), 2), ravo::RuntimeError);
    // An amount holds four decimals, so asking for a fifth is refused.
    EXPECT_THROW(Currency(1).percent(10.0, 5), ravo::RuntimeError);
    // The largest amount at 100 % stays itself to the last cent.
    EXPECT_EQ(Currency::fromDecimalText("922337203685477.58").percent(100.0, 2).toDecimalText(), "922337203685477.58");
}

// A chain of steps rounded once at its end: a cascade of discounts, VAT taken out
// of a gross amount, a share of a total; each against the same chain done on
// doubles and rounded at the end, where that differs.
TEST(ExactAmount, ChainsRoundedOnceAtTheEnd) {
    using ravo::ExactAmount;
    const auto C = [](const char* t) { return Currency::fromDecimalText(t); };
    // The chain in valore is worked out while the table is being built; decimali is applied only
    // in the loop below, which is the single rounding.
    struct Caso {
        const char* nome;
        ExactAmount valore;
        int decimali;
        const char* atteso;
    };
    // Taking 2.4 % VAT out of 3.20 leaves 3.2 / 1.024 = 3.125, and the difference is exactly
    // 0.075, which gives 0.08. A value a hair below that would give 0.07, so the intermediate
    // steps must not lose anything.
    const Caso casi[] = {
        {"discount 33.33 of 48.50", ExactAmount(C("48.5")).lessPercent(C("33.33")), 2, "32.33"},   // 32.33495
        {"discounts 10 then 5 then 2", ExactAmount(C("1000")).lessPercent(C("10")).lessPercent(C("5")).lessPercent(C("2")),
         2, "837.9"},
        {"discounts 50, 50, 50 of 0.04", ExactAmount(C("0.04")).lessPercent(C("50")).lessPercent(C("50")).lessPercent(C("50")),
         2, "0.01"},   // 0.005
        {"negative: a credit note", ExactAmount(C("-48.5")).lessPercent(C("33.33")), 2, "-32.33"},
        {"VAT 2.4 out of 3.20", ExactAmount(C("3.2")) - ExactAmount(C("3.2")).withoutVat(C("2.4")), 2, "0.08"},   // 0.075
        {"taxable out of 122 at 22", ExactAmount(C("122")).withoutVat(C("22")), 2, "100"},
        {"taxable out of 10 at 22", ExactAmount(C("10")).withoutVat(C("22")), 2, "8.2"},   // 8.1967
        {"a third of 100.01 to four decimals", ExactAmount(C("100.01")).timesRatio(1, 3), 4, "33.3367"},
        {"share 1/2 of 0.01", ExactAmount(C("0.01")).timesRatio(1, 2), 2, "0.01"},
        {"share -1/2 of 0.01", ExactAmount(C("0.01")).timesRatio(-1, 2), 2, "-0.01"},
        {"percent after percent", ExactAmount(C("48.5")).percent(66.67).percent(C("100")), 2, "32.33"},
        {"sum of two halves", ExactAmount(C("0.01")).timesRatio(1, 2) + ExactAmount(C("0.02")).timesRatio(1, 2), 2,
         "0.02"},   // 0.015
        {"the largest amount whole", ExactAmount(C("922337203685477.58")).percent(100.0), 2, "922337203685477.58"},
    };
    for (const Caso& c : casi) EXPECT_EQ(c.valore.round(c.decimali).toDecimalText(), QString(c.atteso)) << c.nome;
    EXPECT_THROW(ExactAmount(Currency(1)).timesRatio(1, 0), ravo::RuntimeError);
    // The doubled maximum has to raise by the time it is rounded back to an amount; the check does
    // not say which step of the chain does it.
    EXPECT_THROW(ExactAmount(Currency::max()).timesRatio(2, 1).round(2), ravo::RuntimeError);
    EXPECT_THROW(ExactAmount(Currency(1)).round(5), ravo::RuntimeError);
    // A zero numerator is valid and gives an exact zero, unlike the zero denominator above.
    EXPECT_TRUE(ExactAmount(C("3")).timesRatio(0, 7).isZero());
}
