// Stored forms of amounts: decimal text as the engines give it back, and the one rule
// by which a double becomes an amount, whichever way it comes (CCur, a write through a
// recordset, a REAL read back from the file).
#include "db/Values.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::db;

namespace {

TEST(DbValues, DecimalTextOfTheEngines) {
    struct Case {
        const char* text;
        bool ok;
        qint64 raw;
    };
    const Case cases[] = {{"0", true, 0},           {"-12.5", true, -125000},      {"+3", true, 30000},
                          {"1.", true, 10000},      {".5", true, 5000},            {"-.5", true, -5000},
                          {"0.00005", true, 0},     {"0.00015", true, 2},          {"0.000050001", true, 1},
                          {"922337203685477.5807", true, INT64_MAX},               {"922337203685477.5808", false, 0},
                          {".", false, 0},          {"-.", false, 0},              {"+.", false, 0},
                          {"", false, 0},           {"-", false, 0},               {"1e5", false, 0},
                          {"1.2.3", false, 0},      {" 1", false, 0},              {"1.23456x", false, 0}};
    for (const Case& c : cases) {
        qint64 raw = -1;
        const bool ok = values::parseDecimal(c.text, int(strlen(c.text)), raw);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok && c.ok) {
            EXPECT_EQ(raw, c.raw) << c.text;
        }
    }
}

TEST(DbValues, OneRuleFromDoubleToAmount) {
    struct Case {
        double value;
        const char* amount;
    };
    // The shortest text of the double, rounded half to even at the fourth decimal:
    // 16 and 17 significant digits are not first cut to 15 (0.12354999999999998 once gave
    // 0.1236 one way and 0.1235 another).
    const Case cases[] = {{0.12354999999999998, "0.1235"}, {1.0001499999999999, "1.0001"}, {12345.678949999992, "12345.6789"},
                          {0.00005, "0"},                  {0.00015, "0.0002"},          {-1.00005, "-1"},
                          {0.1 + 0.2, "0.3"},              {2.5, "2.5"},                 {-0.33333333333333331, "-0.3333"},
                          {123456789012.3456, "123456789012.3456"},                      {99999999999.99995, "100000000000"},
                          {1e-300, "0"}};
    for (const Case& c : cases) {
        const QString expected = QString::fromLatin1(c.amount);
        EXPECT_EQ(Currency::fromDouble(c.value).toDecimalText(), expected) << c.amount;
        EXPECT_EQ(Variant(c.value).toCurrency().toDecimalText(), expected) << c.amount;
        EXPECT_EQ(values::currencyFromStoredDouble(c.value).toDecimalText(), expected) << c.amount;
        const Variant written = values::coerceForColumn(Variant(c.value), LogicalType::Currency, 0, QStringLiteral("Importo"));
        ASSERT_EQ(written.type(), Variant::Type::Currency);
        EXPECT_EQ(written.get<Currency>()->toDecimalText(), expected) << c.amount;
    }
}

} // namespace
