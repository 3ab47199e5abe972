// Date-time values in import and export text.
//
// Accepted on import (surrounding blanks ignored; month, day, hour, minute and second may have one
// or two digits; the year has four):
//   YYYY-MM-DD            YYYY/MM/DD
//   YYYY-MM-DD HH:MM      YYYY/MM/DD HH:MM
//   YYYY-MM-DD HH:MM:SS   YYYY/MM/DD HH:MM:SS
// "T" may stand for the space between date and time. Written on export: "YYYY-MM-DD HH:MM:SS".
// Text in no accepted form, or naming no real date and time, is the zero date-time 1899-12-30 00:00.
#pragma once

#include <string>
#include <string_view>

namespace scalink {

struct TDateTimeParts {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    bool operator==(const TDateTimeParts&) const = default;
};

// Years 1 to 9999, real calendar days (leap years included), 00:00:00 to 23:59:59. Inline: the
// import of every date-time asks it.
inline bool IsValidDateTime(const TDateTimeParts& value)
{
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (value.Year < 1 || value.Year > 9999 || value.Month < 1 || value.Month > 12) return false;
    const bool leap = (value.Year % 4 == 0 && value.Year % 100 != 0) || value.Year % 400 == 0;
    const int days = kDaysInMonth[value.Month - 1] + (value.Month == 2 && leap ? 1 : 0);
    return value.Day >= 1 && value.Day <= days && value.Hour >= 0 && value.Hour <= 23 && value.Minute >= 0 &&
           value.Minute <= 59 && value.Second >= 0 && value.Second <= 59;
}

// The parsed value, or the zero date-time.
TDateTimeParts ParseDateTimeText(std::u16string_view text);
// The same for text in single bytes (plain ASCII).
TDateTimeParts ParseDateTimeText(std::string_view text);

// "YYYY-MM-DD HH:MM:SS"; an invalid value is written as the zero date-time.
std::u16string FormatDateTimeText(const TDateTimeParts& value);

}  // namespace scalink
