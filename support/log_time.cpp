/*
 * Produces local wall-clock time with millisecond precision and formats it. LocalNow converts the
 * system clock through the C library's local time. Split breaks a time back into calendar fields,
 * which the three text forms print through one snprintf call.
 */
#include "support/log_time.h"

#include "support/local_time.h"

#include <cstdio>
#include <ctime>

namespace scalink {

using namespace std::chrono;

namespace {

struct TimeParts {
    int Year, Month, Day, Hour, Minute, Second, Milli;
};

TimeParts Split(TLogTime Time)
{
    const auto day = floor<days>(Time);
    const year_month_day ymd{day};
    // hh_mm_ss of a millisecond duration gives subseconds in milliseconds, so Milli lies in
    // 0..999.
    const hh_mm_ss hms{Time - day};
    return {int(ymd.year()),
            int(unsigned(ymd.month())),
            int(unsigned(ymd.day())),
            int(hms.hours().count()),
            int(hms.minutes().count()),
            int(hms.seconds().count()),
            int(hms.subseconds().count())};
}

// Format takes the parts in the order year, month, day, hour, minute, second, millisecond and may
// stop early.
std::string FormatTime(TLogTime Time, const char* Format)
{
    const TimeParts p = Split(Time);
    // 48 bytes hold the longest format with four-digit fields.
    char text[48];
    std::snprintf(text, sizeof text, Format, p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.Milli);
    return text;
}

}  // namespace

TLogTime LocalNow()
{
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const std::time_t seconds = system_clock::to_time_t(now);
    const std::tm tm = LocalTimeOf(seconds);
    // tm_year counts from 1900 and tm_mon from 0: tm_year 126 with tm_mon 2 gives March 2026.
    const local_days day{year{tm.tm_year + 1900} / (tm.tm_mon + 1) / tm.tm_mday};
    // tm carries whole seconds only, so the milliseconds come from the system clock: 12.345 s
    // since the epoch leaves 345 ms.
    const auto millis = now.time_since_epoch() - floor<std::chrono::seconds>(now.time_since_epoch());
    return day + hours{tm.tm_hour} + minutes{tm.tm_min} + std::chrono::seconds{tm.tm_sec} + millis;
}

std::string FormatLogTimeStamp(TLogTime Time)
{
    return FormatTime(Time, "%04d_%02d_%02d %02d:%02d:%02d %03d");
}

std::string FormatLogFileTime(TLogTime Time)
{
    return FormatTime(Time, "%04d_%02d_%02d_%02d_%02d_%02d_%03d");
}

std::string FormatLogMonth(TLogTime Time)
{
    // Only year and month are printed; snprintf ignores the remaining arguments.
    return FormatTime(Time, "%04d_%02d");
}

}  // namespace scalink
