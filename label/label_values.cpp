/*
 * Converts cell text into the numbers the renderer uses. Integers go through TryParseInt32,
 * decimals through ParseDecimalText and are then rebuilt as text for std::from_chars, and
 * millimetres are scaled to dots, clamped and rounded half to even.
 */
#include "label/label_values.h"

#include "items/decimal_text.h"
#include "items/sys_data.h"
#include "label/label_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace scalink {

int32_t ParseLabelInteger(const std::u16string& Text, int32_t Default)
{
    int32_t value = 0;
    return TryParseInt32(Text, value) ? value : Default;
}

std::optional<double> TryParseLabelDecimal(const std::u16string& Text)
{
    const auto decimal = ParseDecimalText(Text, DefaultDecimalSeparator());
    if (!decimal) return std::nullopt;
    // digits e exponent, read back as the nearest double
    std::string spelled = decimal->Negative ? "-" : "";
    // With a comma as the separator, "1,25" gives Digits 125 and Exponent -2, spelled "125e-2",
    // which reads back as 1.25.
    spelled += std::to_string(decimal->Digits);
    spelled += 'e';
    spelled += std::to_string(decimal->Exponent);
    double value = 0;
    const auto [end, ec] = std::from_chars(spelled.data(), spelled.data() + spelled.size(), value);
    // An underflow with a negative exponent counts as zero; an overflow fails.
    if (ec == std::errc::result_out_of_range && decimal->Exponent < 0) return 0.0;
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double ParseLabelDecimal(const std::u16string& Text, double Default)
{
    return TryParseLabelDecimal(Text).value_or(Default);
}

bool ParseLabelBoolean(const std::u16string& Text)
{
    std::u16string lower = Text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; });
    if (lower == u"true") return true;
    if (lower == u"false") return false;
    // The original text is parsed, so "0.0" is false and "2" is true.
    const auto number = TryParseLabelDecimal(Text);
    return number && *number != 0.0;
}

int32_t MillimetresToDots(double Millimetres)
{
    const double limit = kMaxElementDots;
    // The clamp to plus or minus 2^21 comes before rounding. 2.5625 mm x 8 = 20.5 rounds to 20.
    return RoundHalfEven(std::clamp(Millimetres * kDotsPerMillimetre, -limit, limit));
}

int32_t MillimetresTextToDots(const std::u16string& Text, double Default)
{
    return MillimetresToDots(ParseLabelDecimal(Text, Default));
}

}  // namespace scalink
