/*
 * Parses and formats date-time text. ParseDateTime first tries the fixed "YYYY-MM-DD HH:MM:SS"
 * export form by position. Only if the text does not have that shape does it trim blanks and run
 * the general parser. The general parser accepts '-' or '/' dates, a 'T' or spaces before the
 * time, and optional seconds. Every path ends in IsValidDateTime, and any failure gives a
 * value-initialised TDateTimeParts instead of an error. The same templates serve char16_t and char
 * text.
 */
#include "items/date_time_text.h"

#include <cstdio>
#include <optional>

namespace scalink {
namespace {

// Reads minDigits..maxDigits decimal digits at pos.
template <class CharT>
std::optional<int> ReadNumber(std::basic_string_view<CharT> text, size_t& pos, size_t minDigits, size_t maxDigits)
{
    // Reads greedily up to maxDigits; pos advances even when too few digits make the result fail.
    int value = 0;
    size_t count = 0;
    while (pos < text.size() && count < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    if (count < minDigits) return std::nullopt;
    return value;
}

template <class CharT>
bool Expect(std::basic_string_view<CharT> text, size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// Text of char16_t units or of plain-ASCII bytes: the rules are the same for both.
template <class CharT>
std::optional<TDateTimeParts> Parse(std::basic_string_view<CharT> text)
{
    TDateTimeParts value;
    size_t pos = 0;
    // The year needs exactly four digits, and something must follow it.
    auto year = ReadNumber(text, pos, 4, 4);
    if (!year || pos >= text.size()) return std::nullopt;
    const CharT dateSeparator = text[pos];
    if (dateSeparator != '-' && dateSeparator != '/') return std::nullopt;
    ++pos;
    auto month = ReadNumber(text, pos, 1, 2);
    // The separator after the month must match the first one, so mixing '-' and '/' is rejected.
    if (!month || !Expect(text, pos, static_cast<char>(dateSeparator))) return std::nullopt;
    auto day = ReadNumber(text, pos, 1, 2);
    if (!day) return std::nullopt;
    value.Year = *year;
    value.Month = *month;
    value.Day = *day;
    value.Hour = value.Minute = value.Second = 0;
    // A date with no time gets midnight.
    if (pos == text.size()) return value;

    // A 'T' is taken alone, with no spaces after it; otherwise one or more spaces are needed.
    if (text[pos] == 'T') {
        ++pos;
    } else {
        if (text[pos] != ' ') return std::nullopt;
        while (pos < text.size() && text[pos] == ' ') ++pos;
    }
    auto hour = ReadNumber(text, pos, 1, 2);
    // Hour and minute are required once a time starts.
    if (!hour || !Expect(text, pos, ':')) return std::nullopt;
    auto minute = ReadNumber(text, pos, 1, 2);
    if (!minute) return std::nullopt;
    value.Hour = *hour;
    value.Minute = *minute;
    // Seconds are optional, but once ':' follows, they must end the text exactly.
    if (pos < text.size()) {
        if (!Expect(text, pos, ':')) return std::nullopt;
        auto second = ReadNumber(text, pos, 1, 2);
        if (!second || pos != text.size()) return std::nullopt;
        value.Second = *second;
    }
    return value;
}

}  // namespace

// "YYYY-MM-DD HH:MM:SS" read at its fixed places, or nothing when text is not exactly that shape.
template <class CharT>
std::optional<TDateTimeParts> ParseFullForm(std::basic_string_view<CharT> text)
{
    // Shape is checked first, so each index read in pair lies inside the 19 characters.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    bool digits = true;
    const auto pair = [&](size_t at) {
        // Unsigned subtraction makes characters below '0' wrap to large values, so the same <= 9
        // test rejects characters on both sides of the digits.
        const unsigned high = static_cast<unsigned>(text[at]) - '0', low = static_cast<unsigned>(text[at + 1]) - '0';
        digits = digits && high <= 9 && low <= 9;
        return static_cast<int>(high * 10 + low);
    };
    // The year is two pairs: digits 1,2 then 3,4 give 12 * 100 + 34 = 1234.
    const TDateTimeParts value{pair(0) * 100 + pair(2), pair(5), pair(8), pair(11), pair(14), pair(17)};
    if (!digits) return std::nullopt;
    return value;
}

template <class CharT>
TDateTimeParts ParseDateTime(std::basic_string_view<CharT> text)
{
    // The form every export writes, taken without the general parser.
    if (const std::optional<TDateTimeParts> value = ParseFullForm(text)) {
        // Text of the exact shape with impossible values gives zeroed parts and is not retried
        // with the general parser.
        return IsValidDateTime(*value) ? *value : TDateTimeParts{};
    }
    // As char16_t, a byte above 0x7F is no blank.
    while (!text.empty() && static_cast<char16_t>(text.front()) <= u' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<char16_t>(text.back()) <= u' ') text.remove_suffix(1);
    // Only text without the fixed shape reaches here, such as a date alone or single-digit fields.
    const std::optional<TDateTimeParts> value = Parse(text);
    if (!value || !IsValidDateTime(*value)) return TDateTimeParts{};
    return *value;
}

TDateTimeParts ParseDateTimeText(std::u16string_view text) { return ParseDateTime(text); }
TDateTimeParts ParseDateTimeText(std::string_view text) { return ParseDateTime(text); }

std::u16string FormatDateTimeText(const TDateTimeParts& value)
{
    // Invalid input is written as the value-initialised parts, so the output keeps the fixed
    // shape.
    const TDateTimeParts shown = IsValidDateTime(value) ? value : TDateTimeParts{};
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", shown.Year, shown.Month, shown.Day,
                  shown.Hour, shown.Minute, shown.Second);
    return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

}  // namespace scalink
