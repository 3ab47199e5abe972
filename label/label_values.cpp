#include "label/label_values.h"

#include "label/label_geometry.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>

namespace scalink {

namespace {

// Only ASCII can spell a number; anything else makes the text no number.
std::optional<std::string> ToAscii(const std::u16string& Text)
{
    std::string out;
    out.reserve(Text.size());
    for (char16_t c : Text) {
        if (c >= 0x80) return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || (c >= '\n' && c <= '\r'); }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char DecimalSeparator()
{
    const lconv* conv = std::localeconv();
    if (conv && conv->decimal_point && conv->decimal_point[0] && !conv->decimal_point[1])
        return conv->decimal_point[0];
    return '.';
}

}  // namespace

std::optional<int32_t> TryParseLabelInteger(const std::u16string& Text)
{
    auto ascii = ToAscii(Text);
    if (!ascii) return std::nullopt;
    std::string_view s = *ascii;
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return std::nullopt;
    int64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (ec != std::errc() || end != s.data() + s.size() || magnitude < 0) return std::nullopt;
    int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t ParseLabelInteger(const std::u16string& Text, int32_t Default)
{
    return TryParseLabelInteger(Text).value_or(Default);
}

std::optional<double> TryParseLabelDecimal(const std::u16string& Text)
{
    auto ascii = ToAscii(Text);
    if (!ascii) return std::nullopt;
    std::string s(Trimmed(*ascii));
    const char separator = DecimalSeparator();
    if (separator != '.') {
        // A '.' is no decimal point where the process writes another one.
        if (s.find('.') != std::string::npos) return std::nullopt;
        std::replace(s.begin(), s.end(), separator, '.');
    }
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty() || v.front() == '+') return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double ParseLabelDecimal(const std::u16string& Text, double Default)
{
    return TryParseLabelDecimal(Text).value_or(Default);
}

bool ParseLabelBoolean(const std::u16string& Text)
{
    auto ascii = ToAscii(Text);
    if (ascii) {
        std::string lower(Trimmed(*ascii));
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
        if (lower == "true") return true;
        if (lower == "false") return false;
    }
    auto number = TryParseLabelDecimal(Text);
    return number && *number != 0.0;
}

std::u16string FormatLabelDecimal(double Value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value);
    if (ec != std::errc()) return u"0";
    std::u16string out;
    const char separator = DecimalSeparator();
    for (const char* p = buffer; p != end; ++p) out.push_back(static_cast<char16_t>(*p == '.' ? separator : *p));
    return out;
}

int32_t MillimetresToDots(double Millimetres)
{
    double dots = std::clamp(Millimetres * kDotsPerMillimetre, -static_cast<double>(kMaxElementDots),
                             static_cast<double>(kMaxElementDots));
    return RoundHalfEven(dots);
}

int32_t MillimetresTextToDots(const std::u16string& Text, double Default)
{
    return MillimetresToDots(ParseLabelDecimal(Text, Default));
}

}  // namespace scalink
