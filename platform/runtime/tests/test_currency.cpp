#include "runtime/Currency.h"
#include "runtime/RuntimeError.h"
#include <gtest/gtest.h>
#include "support/QtPrinters.h"

using ravo::Currency;

TEST(Currency, FromTextAndBackRoundsHalvesToEvenAtTheFifthDecimal) {
    struct { const char* in; const char* out; } cases[] = {
        {"0", "0"}, {"1234.5", "1234.5"}, {"-0.25", "-0.25"}, {"0.00005", "0"}, {"0.00015", "0.0002"},
        {"0.00025", "0.0002"}, {"-0.00015", "-0.0002"}, {"12.34565", "12.3456"}, {"12.345651", "12.3457"},
        {"922337203685477.5807", "922337203685477.5807"}, {"-922337203685477.5808", "-922337203685477.5808"},
        {"1e3", "1000"}, {"+7", "7"}};
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDecimalText(c.in).toDecimalText(), QString(c.out)) << c.in;
}

TEST(Currency, BadTextAndOverflowRaise) {
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "-"}) {
        try { Currency::fromDecimalText(bad); FAIL() << bad; }
        catch (const ravo::RuntimeError& e) { EXPECT_EQ(e.Number(), ravo::err::TypeMismatch) << bad; }
    }
    EXPECT_THROW(Currency::fromDecimalText("922337203685477.5808"), ravo::RuntimeError);
    EXPECT_THROW(Currency::max() + Currency::fromRaw(1), ravo::RuntimeError);
    EXPECT_THROW(-Currency::min(), ravo::RuntimeError);
    EXPECT_THROW(Currency::fromDouble(1e300), ravo::RuntimeError);
}

TEST(Currency, ArithmeticIsExact) {
    Currency sum;
    for (int i = 0; i < 1000000; ++i) sum += Currency::fromRaw(100); // 0.01 a million times
    EXPECT_EQ(sum, Currency(10000));
    EXPECT_EQ((Currency::fromDecimalText("1.5") * Currency::fromDecimalText("1.00015")).toDecimalText(), "1.5003");
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).toDecimalText(), "0.3");
    EXPECT_EQ(Currency::fromDouble(2.5).toDecimalText(), "2.5");
    EXPECT_EQ(Currency::fromDouble(-1.00005).toDecimalText(), "-1");
    EXPECT_DOUBLE_EQ(Currency(1) / Currency(4), 0.25);
}
