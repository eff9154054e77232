/*
 * Tests Decimal, a value kept as an int64 unscaled number plus a scale. It checks that parsing
 * text at a given scale rounds once, half to even, and that out-of-range or malformed text is
 * refused. It also checks rescaling both ways, comparison across scales and printing at the
 * extremes of the range.
 */
#include "data/Decimal.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    int scale;
    const char* expected;   // nullptr: refused
};

TEST(Decimal, ParsesAndRoundsHalfToEven)
{
    // The scale decides how far each text rounds, and a space between digits is accepted as a
    // group separator. A lone sign, a second point, a letter and empty text are refused.
    const ParseCase cases[] = {
        {"12,5", 1, "12.5"},
        {"  99.90 ", 4, "99.9000"},
        {"-0.00005", 4, "0.0000"},        // half to even: zero, printed without a sign
        {"0.00015", 4, "0.0002"},         // half to even: up to the even 2
        {"0.00025", 4, "0.0002"},         // half to even: down to the even 2
        {"2.00035", 4, "2.0004"},
        {"-2.00035", 4, "-2.0004"},
        {"1 234,5", 2, "1234.50"},
        {"+7", 0, "7"},
        {"922337203685477.5807", 4, "922337203685477.5807"},
        {"922337203685477.5808", 4, nullptr},   // one past INT64_MAX
        {"", 2, nullptr},
        {"12.3.4", 2, nullptr},
        {"12a", 2, nullptr},
        {"-", 2, nullptr},
    };
    for (const auto& c : cases) {
        const auto d = Decimal::parse(QString::fromUtf8(c.text), c.scale);
        if (!c.expected) {
            EXPECT_FALSE(d.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->toString().toStdString(), c.expected) << c.text;
    }
}

TEST(Decimal, RescaleAndCompare)
{
    // 1.2345 becomes 1.23 because the dropped 45 is below a half. 1.2355 drops 55, above a half,
    // and becomes 1.24.
    EXPECT_EQ(Decimal(12345, 4).rescaled(2).toString(), "1.23");   // 1.2345 -> 1.23 (4 is even... 45 -> down)
    EXPECT_EQ(Decimal(12355, 4).rescaled(2).toString(), "1.24");
    // -0.5 is a half and goes to the even 0, printed without a sign. -1.5 goes to the even -2.
    EXPECT_EQ(Decimal(-5, 1).rescaled(0).toString(), "0");
    EXPECT_EQ(Decimal(-15, 1).rescaled(0).toString(), "-2");
    EXPECT_EQ(Decimal(5, 0).rescaled(3).toString(), "5.000");
    // Equality compares values, not scales: 0.0001 equals 0.0001000.
    EXPECT_EQ(Decimal(1, 4), Decimal(1000, 7));
    EXPECT_TRUE(Decimal(-1, 2) < Decimal(0, 0));
    // Raising the scale by one multiplies the unscaled value by 10, which overflows int64 here and
    // throws std::overflow_error.
    EXPECT_THROW(Decimal(INT64_MAX / 10 + 1, 0).rescaled(1), std::overflow_error);
    EXPECT_EQ(Decimal(INT64_MIN, 4).toString(), "-922337203685477.5808");
}

} // namespace
