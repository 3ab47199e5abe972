/*
 * Checks how dates are read from log file and folder names and when a date counts as expired
 * against a time built by test::At. A file name gives a date only when its underscore-separated
 * parts are numerous enough and the first three form a valid year from 2010, month and day;
 * leading spaces are ignored. A folder path is searched in both year_month[_day] and
 * year/month[/day] forms. A day that passes the range checks but does not exist in its month
 * throws TLogDateError instead of giving no date.
 */
#include "support/log_name_date.h"

#include <gtest/gtest.h>

#include "support/manual_log_clock.h"

namespace scalink {
namespace {

using namespace std::chrono;
using test::At;

TEST(LogNameDate, FileNames)
{
    struct Case {
        const char* name;
        std::optional<year_month_day> date;
    };
    const Case cases[] = {
        {"2026_12_01_10_00_00_000_x.log", 2026y / 12 / 1},
        {"2026_12_01_10_00_00_000.log", 2026y / 12 / 1},  // the program's own names: seven parts
        {"  2026_12_01_10_00_00_000.txt ", 2026y / 12 / 1},
        {"2026_12_01_10_00_00_000_0A1B.tar.log", 2026y / 12 / 1},
        {"2010_1_31_a_b_c", 2010y / 1 / 31},
        {"notes.log", std::nullopt},
        {"2026_12_01.log", std::nullopt},               // three parts
        {"2026_12_01_10_00.log", std::nullopt},         // five parts
        {"2009_12_01_10_00_00_000.log", std::nullopt},  // before 2010
        {"2026_13_01_10_00_00_000.log", std::nullopt},
        {"2026_12_00_10_00_00_000.log", std::nullopt},
        {"2026_12_32_10_00_00_000.log", std::nullopt},
        {"x026_12_01_10_00_00_000.log", std::nullopt},
        {"2026_-1_01_10_00_00_000.log", std::nullopt},
        {"_2026_12_01_10_00_00.log", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto date = FileNameDate(c.name);
        ASSERT_EQ(date.has_value(), c.date.has_value()) << c.name;
        if (date) {
            EXPECT_EQ(year_month_day{*date}, *c.date) << c.name;
        }
    }
}

// Day 30 of February and day 31 of November pass the range checks, so the error comes only when
// the date is built. This holds for file names and both folder forms. Day 0 in the slash form
// throws too, while day 00 in a file name just gives no date.
TEST(LogNameDate, ImpossibleDaysFailTheComputation)
{
    EXPECT_THROW(FileNameDate("2026_02_30_10_00_00_000.log"), TLogDateError);
    EXPECT_THROW(FileNameDate("2026_11_31_a_b_c.log"), TLogDateError);
    const TLogTime now = At(2026y / 12 / 20);
    EXPECT_THROW(FolderExpired("2026_02_30", now, 5), TLogDateError);
    EXPECT_THROW(FolderExpired("2026/02/30", now, 5), TLogDateError);
    EXPECT_THROW(FolderExpired("2026/02/0", now, 5), TLogDateError);
}

// A date expires only strictly after its midnight plus the given days. With 5 days from the 1st,
// midnight of the 6th is still kept and one millisecond later is expired.
TEST(LogNameDate, ExpiryCountsFromMidnightOfTheDate)
{
    const local_days date{2026y / 12 / 1};
    EXPECT_FALSE(DateExpired(date, At(2026y / 12 / 5, 23h), 5));
    EXPECT_FALSE(DateExpired(date, At(2026y / 12 / 6), 5));
    EXPECT_TRUE(DateExpired(date, At(2026y / 12 / 6, 1ms), 5));
    EXPECT_TRUE(DateExpired(date, At(2026y / 12 / 7), 5));
}

TEST(LogNameDate, Folders)
{
    struct Case {
        const char* path;
        TLogTime now;
        bool expired;
    };
    // A folder with a month but no day is dated by the month's last day. Years before 2001, years
    // beyond the next one and month 13 give no date, and an undated folder never expires. Both
    // forms are tried on the whole path, and an expired date from either one expires the folder.
    const Case cases[] = {
        {"2026_11", At(2026y / 12 / 5, 1ms), true},  // five days after 2026-11-30
        {"2026_11", At(2026y / 12 / 5), false},
        {"2026_11/libscalink/_Log", At(2026y / 12 / 6), true},
        {"2026_11_10", At(2026y / 11 / 16), true},
        {"2026_11_10", At(2026y / 11 / 15), false},
        {"_Log", At(2030y / 1 / 1), false},
        {"libscalink", At(2030y / 1 / 1), false},
        {"2026_11_10_09", At(2030y / 1 / 1), false},  // four parts
        {"2000_01", At(2030y / 1 / 1), false},        // year before 2001
        {"2028_01", At(2026y / 12 / 1), false},       // beyond next year: no date
        {"2026_13", At(2030y / 1 / 1), false},
        {"2026/11", At(2026y / 12 / 6), true},
        {"2026/11/10", At(2026y / 11 / 16), true},
        {"2026/11/10", At(2026y / 11 / 15), false},
        {"2026/11/logs", At(2026y / 12 / 6), true},  // no day number: the month's last day
        {"2026/13/01", At(2030y / 1 / 1), false},
        {"2026", At(2030y / 1 / 1), false},
        {"x/2026/11", At(2026y / 12 / 6), true},
        // The first form gives a date that has not expired; the second still can.
        {"2026/12/2026_10", At(2026y / 12 / 6), true},
        {"2025_10/2026/12", At(2026y / 12 / 6), true},
        {"2026_12/2025/10", At(2026y / 12 / 6), true},
    };
    // Every case uses a retention of 5 days.
    for (const Case& c : cases) EXPECT_EQ(FolderExpired(c.path, c.now, 5), c.expired) << c.path;
}

}  // namespace
}  // namespace scalink
