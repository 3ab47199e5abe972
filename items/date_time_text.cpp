#include "items/date_time_text.h"

#include <cstdio>
#include <optional>

namespace scalink {
namespace {

// Reads minDigits..maxDigits decimal digits at pos.
std::optional<int> ReadNumber(std::u16string_view text, size_t& pos, size_t minDigits, size_t maxDigits)
{
    int value = 0;
    size_t count = 0;
    while (pos < text.size() && count < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos] - u'0');
        ++pos;
        ++count;
    }
    if (count < minDigits) return std::nullopt;
    return value;
}

bool Expect(std::u16string_view text, size_t& pos, char16_t c)
{
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

std::optional<TDateTimeParts> Parse(std::u16string_view text)
{
    TDateTimeParts value;
    size_t pos = 0;
    auto year = ReadNumber(text, pos, 4, 4);
    if (!year || pos >= text.size()) return std::nullopt;
    const char16_t dateSeparator = text[pos];
    if (dateSeparator != u'-' && dateSeparator != u'/') return std::nullopt;
    ++pos;
    auto month = ReadNumber(text, pos, 1, 2);
    if (!month || !Expect(text, pos, dateSeparator)) return std::nullopt;
    auto day = ReadNumber(text, pos, 1, 2);
    if (!day) return std::nullopt;
    value.Year = *year;
    value.Month = *month;
    value.Day = *day;
    value.Hour = value.Minute = value.Second = 0;
    if (pos == text.size()) return value;

    if (text[pos] == u'T') {
        ++pos;
    } else {
        if (text[pos] != u' ') return std::nullopt;
        while (pos < text.size() && text[pos] == u' ') ++pos;
    }
    auto hour = ReadNumber(text, pos, 1, 2);
    if (!hour || !Expect(text, pos, u':')) return std::nullopt;
    auto minute = ReadNumber(text, pos, 1, 2);
    if (!minute) return std::nullopt;
    value.Hour = *hour;
    value.Minute = *minute;
    if (pos < text.size()) {
        if (!Expect(text, pos, u':')) return std::nullopt;
        auto second = ReadNumber(text, pos, 1, 2);
        if (!second || pos != text.size()) return std::nullopt;
        value.Second = *second;
    }
    return value;
}

}  // namespace

bool IsValidDateTime(const TDateTimeParts& value)
{
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (value.Year < 1 || value.Year > 9999 || value.Month < 1 || value.Month > 12) return false;
    const bool leap = (value.Year % 4 == 0 && value.Year % 100 != 0) || value.Year % 400 == 0;
    const int days = kDaysInMonth[value.Month - 1] + (value.Month == 2 && leap ? 1 : 0);
    return value.Day >= 1 && value.Day <= days && value.Hour >= 0 && value.Hour <= 23 && value.Minute >= 0 &&
           value.Minute <= 59 && value.Second >= 0 && value.Second <= 59;
}

TDateTimeParts ParseDateTimeText(std::u16string_view text)
{
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    const std::optional<TDateTimeParts> value = Parse(text);
    if (!value || !IsValidDateTime(*value)) return TDateTimeParts{};
    return *value;
}

std::u16string FormatDateTimeText(const TDateTimeParts& value)
{
    const TDateTimeParts shown = IsValidDateTime(value) ? value : TDateTimeParts{};
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", shown.Year, shown.Month, shown.Day,
                  shown.Hour, shown.Minute, shown.Second);
    return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

}  // namespace scalink
