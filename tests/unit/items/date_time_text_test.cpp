/*
 * Checks the text-to-date parser against the forms it accepts and the ones it rejects, and checks
 * that its formatter writes text the parser reads back. Dash, slash and "T" separators, one- or
 * two-digit parts, optional seconds and surrounding spaces all parse. Anything else, impossible
 * calendar dates included, yields the fixed value 1899-12-30 00:00:00 rather than an error. The
 * formatter always writes the full dash form with seconds and a four-digit year.
 */
#include "items/date_time_text.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

TEST(DateTimeText, AcceptedForms)
{
    struct Case {
        const char16_t* text;
        TDateTimeParts expected;
    };
    const Case cases[] = {
        {u"2024-03-05 14:30", {2024, 3, 5, 14, 30, 0}},
        {u"2024-03-05 14:30:59", {2024, 3, 5, 14, 30, 59}},
        {u"2024/03/05 14:30", {2024, 3, 5, 14, 30, 0}},
        {u"2024/3/5 4:05:06", {2024, 3, 5, 4, 5, 6}},
        {u"2024-03-05", {2024, 3, 5, 0, 0, 0}},
        {u"2024/12/31", {2024, 12, 31, 0, 0, 0}},
        {u"2024-02-29T23:59", {2024, 2, 29, 23, 59, 0}},
        {u"  2000-02-29   08:00  ", {2000, 2, 29, 8, 0, 0}},
        {u"0001-01-01 00:00:00", {1, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDateTimeText(c.text), c.expected)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
}

// The calendar is checked, not just the ranges: 2023-02-29 and 1900-02-29 fail because those years
// are not leap years, while 2000-02-29 is accepted above. Partial times such as "12:" and extra
// fractions such as ".5" also fail.
TEST(DateTimeText, AnythingElseIsTheZeroDateTime)
{
    const TDateTimeParts zero{1899, 12, 30, 0, 0, 0};
    for (const char16_t* text :
         {u"", u"   ", u"yesterday", u"2024-13-01", u"2023-02-29", u"1900-02-29", u"2024-04-31",
          u"2024-03-05 24:00", u"2024-03-05 12:60", u"2024-03-05 12:00:60", u"2024-03/05", u"24-03-05",
          u"2024-03-05 12", u"2024-03-05 12:", u"2024-03-05 12:00:", u"2024-03-05x", u"0000-01-01",
          u"20240305", u"2024-003-05", u"2024-03-05 12:00:00.5", u"05.03.2024"}) {
        EXPECT_EQ(ParseDateTimeText(text), zero) << std::string(text, text + std::char_traits<char16_t>::length(text));
    }
}

TEST(DateTimeText, ExportFormatReadsBack)
{
    const TDateTimeParts value{2024, 3, 5, 14, 30, 1};
    EXPECT_EQ(FormatDateTimeText(value), u"2024-03-05 14:30:01");
    EXPECT_EQ(ParseDateTimeText(FormatDateTimeText(value)), value);
    EXPECT_EQ(FormatDateTimeText(TDateTimeParts{}), u"1899-12-30 00:00:00");
    // A part set with year, month and day zero formats as the zero date even with a nonzero
    // second, so the formatter does not just print the fields it is given.
    EXPECT_EQ(FormatDateTimeText(TDateTimeParts{0, 0, 0, 0, 0, 1}), u"1899-12-30 00:00:00");
    // A year below 1000 is padded to four digits, which keeps the text in a form the parser
    // accepts.
    EXPECT_EQ(FormatDateTimeText(TDateTimeParts{999, 1, 2, 3, 4, 5}), u"0999-01-02 03:04:05");
}

}  // namespace
}  // namespace scalink
