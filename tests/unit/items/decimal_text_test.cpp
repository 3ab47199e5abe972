/*
 * Checks decimal text parsing, scaling to an integer multiple with two rounding rules, and
 * formatting back to text. Parsing uses the caller's decimal separator and reports a missing
 * number as an empty optional. Scaling throws std::out_of_range when the result cannot be held.
 * The price cases only hold if the text's exact decimal value is kept: 2.675 times 100 must come
 * out as exactly 267.5, a tie.
 */
#include "items/decimal_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace scalink {
namespace {

// Returns -999 when the text is not a number, a value no case expects, so a parse failure shows up
// as a mismatch rather than a crash.
int64_t Scale(const char16_t* text, int64_t multiple, TRounding rounding)
{
    const auto value = ParseDecimalText(text, u'.');
    if (!value) return -999;
    return ScaleDecimal(*value, multiple, rounding);
}

// Half-to-even examples: 0.125 x 100 = 12.5 gives 12, while 0.375 x 100 = 37.5 gives 38. Likewise
// 12.5 x 1 gives 12 and 13.5 x 1 gives 14. Exponents, a leading sign, and a missing integer or
// fraction part are all accepted.
TEST(DecimalText, PricesRoundHalfToEven)
{
    struct Case {
        const char16_t* text;
        int64_t multiple;
        int64_t expected;
    };
    const Case cases[] = {
        {u"12.34", 100, 1234},   {u"0.125", 100, 12},      {u"0.375", 100, 38},   {u"2.675", 100, 268},
        {u"2.665", 100, 266},    {u"0.135", 100, 14},      {u"12.5", 1, 12},      {u"13.5", 1, 14},
        {u"3", 100, 300},        {u" 7.5 ", 100, 750},     {u"+1.005", 100, 100}, {u".5", 100, 50},
        {u"5.", 100, 500},       {u"1.5e2", 100, 15000},   {u"125E-3", 100, 12},  {u"-0.125", 100, -12},
        {u"0.0049999", 100, 0},  {u"999999999999", 1, 999999999999},
        // more digits than fit: the dropped tail still decides a near tie
        {u"0.125000000000000000000001", 100, 13}, {u"0.1250000000000000000000", 100, 12},
        {u"1e-60", 100, 0},
    };
    // The two long 0.125 cases differ only past the digits that are stored: a 1 in the tail lifts
    // 12.5 above the tie to 13, while trailing zeros keep it at 12.
    for (const Case& c : cases) {
        EXPECT_EQ(Scale(c.text, c.multiple, TRounding::HalfEven), c.expected)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
}

// Half away from zero rounds the tie 0.125 x 100 = 12.5 up to 13 and -12.5 down to -13. A value
// that is not a tie, such as 6.004 x 100 = 600.4, still rounds to the nearest, 600.
TEST(DecimalText, TaxRatesRoundHalfAwayFromZero)
{
    EXPECT_EQ(Scale(u"13", 100, TRounding::HalfAwayFromZero), 1300);
    EXPECT_EQ(Scale(u"0.125", 100, TRounding::HalfAwayFromZero), 13);
    EXPECT_EQ(Scale(u"0.145", 100, TRounding::HalfAwayFromZero), 15);
    EXPECT_EQ(Scale(u"-0.125", 100, TRounding::HalfAwayFromZero), -13);
    EXPECT_EQ(Scale(u"6.004", 100, TRounding::HalfAwayFromZero), 600);
}

TEST(DecimalText, NoNumber)
{
    for (const char16_t* text : {u"", u"  ", u"abc", u"1.2.3", u"12,5", u"0x10", u"1e", u"1e+", u"--1", u"+",
                                 u".", u"1 2", u"inf", u"nan", u"12.5x"}) {
        EXPECT_FALSE(ParseDecimalText(text, u'.').has_value())
            << std::string(text, text + std::char_traits<char16_t>::length(text));
    }
    // another separator
    const auto comma = ParseDecimalText(u"12,5", u',');
    // With ',' passed as the separator, "12,5" is 12.5, which scales to 1250; the same text fails
    // with '.'.
    ASSERT_TRUE(comma);
    EXPECT_EQ(ScaleDecimal(*comma, 100, TRounding::HalfEven), 1250);
}

// Too large a result throws rather than being clamped. A zero mantissa gives 0 however large its
// exponent.
TEST(DecimalText, OutOfRangeThrows)
{
    EXPECT_THROW(Scale(u"1e30", 100, TRounding::HalfEven), std::out_of_range);
    EXPECT_THROW(Scale(u"99999999999999999999999", 1, TRounding::HalfEven), std::out_of_range);
    EXPECT_EQ(Scale(u"0e999999999", 100, TRounding::HalfEven), 0);
}

// The scaled formatter drops trailing zeros and a bare point, so 1250/100 prints "12.5" and
// 300/100 prints "3". A multiple that is not a power of ten, as in 10/3, prints 14 decimals. The
// hundredths formatter always keeps two decimals.
TEST(DecimalText, Formatting)
{
    EXPECT_EQ(FormatScaledDecimal(1234, 100, u'.'), u"12.34");
    EXPECT_EQ(FormatScaledDecimal(1250, 100, u'.'), u"12.5");
    EXPECT_EQ(FormatScaledDecimal(300, 100, u'.'), u"3");
    EXPECT_EQ(FormatScaledDecimal(5, 100, u'.'), u"0.05");
    EXPECT_EQ(FormatScaledDecimal(0, 100, u'.'), u"0");
    EXPECT_EQ(FormatScaledDecimal(999999999999, 1, u'.'), u"999999999999");
    EXPECT_EQ(FormatScaledDecimal(999999999999, 1000000000, u','), u"999,999999999");
    EXPECT_EQ(FormatScaledDecimal(10, 3, u'.'), u"3.33333333333333");
    EXPECT_EQ(FormatHundredths(1300, u'.'), u"13.00");
    EXPECT_EQ(FormatHundredths(5, u'.'), u"0.05");
    EXPECT_EQ(FormatHundredths(65535, u'.'), u"655.35");
}

}  // namespace
}  // namespace scalink
