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

// Years 1 to 9999, real calendar days (leap years included), 00:00:00 to 23:59:59.
bool IsValidDateTime(const TDateTimeParts& value);

// The parsed value, or the zero date-time.
TDateTimeParts ParseDateTimeText(std::u16string_view text);
// The same for text in single bytes (plain ASCII).
TDateTimeParts ParseDateTimeText(std::string_view text);

// "YYYY-MM-DD HH:MM:SS"; an invalid value is written as the zero date-time.
std::u16string FormatDateTimeText(const TDateTimeParts& value);

}  // namespace scalink
