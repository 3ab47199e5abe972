/*
 * Turns decimal text into an exact sign, 64-bit digit count and power-of-ten exponent, scales such
 * a value by an integer multiple, and writes scaled integers back as text. ParseDecimal serves
 * both the UTF-16 and the byte entry points. ScaleDecimal takes its TDecimalText and uses 64-bit
 * arithmetic when product and divisor fit, TUint128 otherwise, with RoundedQuotient as the one
 * rounding rule for both. ScalePlainDecimal works on the characters alone and never rounds.
 * FormatScaledDecimal places the separator by counting digits when the multiple is a power of ten,
 * and divides in double otherwise.
 */
#include "items/decimal_text.h"

#include "support/uint128.h"

#include <clocale>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace scalink {
namespace {

// The products below reach 2^127: 128 bits, unsigned (the sign is kept apart).
using uint128 = TUint128;

// The largest Digits that can still be multiplied by ten within 64 bits; once Digits is past it,
// further digits are dropped.
constexpr uint64_t kMaxDigitsBeforeFull = std::numeric_limits<uint64_t>::max() / 10;

// quotient = magnitude / divisor, rounded by the remainder (Inexact: digits dropped beyond it).
template <class T>
T RoundedQuotient(T magnitude, T divisor, bool inexact, TRounding rounding)
{
    // The remainder is weighed against its distance to the next multiple: more than half rounds
    // up, and an exact half also rounds up when Inexact says nonzero digits were dropped past it.
    // Only a true tie consults the rule: with divisor 1000, 267500 is 267 remainder 500, and
    // HalfEven goes to 268 because 267 is odd, while 266500 stays at 266.
    const T quotient = magnitude / divisor;
    const T remainder = magnitude % divisor;
    const T toNext = divisor - remainder;
    bool roundUp = remainder > toNext || (remainder == toNext && inexact);
    if (remainder == toNext && !inexact) {
        roundUp = rounding == TRounding::HalfAwayFromZero || (quotient % 2) != 0;
    }
    return quotient + (roundUp ? 1 : 0);
}

// Every unit at or below the space, so tabs, line breaks and NUL too, is cut from both ends; an
// inner blank stays and makes the parse fail.
template <class CharT>
std::basic_string_view<CharT> TrimBlanks(std::basic_string_view<CharT> text)
{
    // As char16_t, a byte above 0x7F is no blank.
    while (!text.empty() && static_cast<char16_t>(text.front()) <= u' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<char16_t>(text.back()) <= u' ') text.remove_suffix(1);
    return text;
}

template <class CharT>
bool IsDigit(CharT c)
{
    return c >= '0' && c <= '9';
}

uint128 Pow10(int exponent)
{
    uint128 result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

// 10^k for the k with multiple == 10^k, or -1 when multiple is no power of ten.
int PowerOfTen(int64_t multiple)
{
    // Strips trailing zeros while counting them: 1000 gives 3 and 1 gives 0, while 250 stops at 25
    // and 0 or a negative value never reaches 1, all giving -1.
    int k = 0;
    while (multiple > 1 && multiple % 10 == 0) {
        multiple /= 10;
        ++k;
    }
    return multiple == 1 ? k : -1;
}

std::u16string Widen(const std::string& narrow) { return std::u16string(narrow.begin(), narrow.end()); }

// Text of char16_t units or of plain-ASCII bytes: the rules are the same for both.
template <class CharT>
std::optional<TDecimalText> ParseDecimal(std::basic_string_view<CharT> text, char16_t separator)
{
    text = TrimBlanks(text);
    TDecimalText result;
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        result.Negative = text[pos] == '-';
        ++pos;
    }
    bool anyDigit = false;
    bool afterSeparator = false;
    int64_t exponent = 0;
    for (; pos < text.size(); ++pos) {
        const CharT c = text[pos];
        if (IsDigit(c)) {
            anyDigit = true;
            const unsigned digit = c - '0';
            if (result.Digits <= kMaxDigitsBeforeFull) {
                result.Digits = result.Digits * 10 + digit;
                if (afterSeparator) --exponent;
            } else {
                // No room for the digit: drop it, keeping its weight in the exponent.
                if (digit != 0) result.Inexact = true;
                // A digit dropped before the separator still multiplies the value by ten, so
                // twenty nines keep nineteen as Digits with exponent 1 and Inexact set; a digit
                // dropped after the separator only loses precision.
                if (!afterSeparator) ++exponent;
            }
        } else if (static_cast<char16_t>(c) == separator && !afterSeparator) {
            afterSeparator = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != 'e' && text[pos] != 'E') return std::nullopt;
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        if (pos == text.size()) return std::nullopt;
        int64_t written = 0;
        for (; pos < text.size(); ++pos) {
            if (!IsDigit(text[pos])) return std::nullopt;
            // Exponent digits past 100000 are still checked but no longer added, so written cannot
            // overflow; with nonzero digits such an exponent already throws or scales to zero.
            if (written < 100000) written = written * 10 + (text[pos] - '0');
        }
        exponent += negativeExponent ? -written : written;
    }
    // Zero keeps exponent 0 whatever was written, so '0e-5' and '0.000' parse the same as '0'.
    if (result.Digits == 0) exponent = 0;
    if (exponent < std::numeric_limits<int32_t>::min() / 2) exponent = std::numeric_limits<int32_t>::min() / 2;
    if (exponent > std::numeric_limits<int32_t>::max() / 2) exponent = std::numeric_limits<int32_t>::max() / 2;
    result.Exponent = static_cast<int32_t>(exponent);
    return result;
}

}  // namespace

char16_t DefaultDecimalSeparator()
{
    // Only the first byte of the locale's decimal_point is used; an empty one falls back to '.'.
    const lconv* conv = std::localeconv();
    if (conv && conv->decimal_point && conv->decimal_point[0] > 0) {
        return static_cast<char16_t>(static_cast<unsigned char>(conv->decimal_point[0]));
    }
    return u'.';
}

std::optional<TDecimalText> ParseDecimalText(std::u16string_view text, char16_t separator)
{
    return ParseDecimal(text, separator);
}

std::optional<TDecimalText> ParseDecimalText(std::string_view text, char16_t separator)
{
    return ParseDecimal(text, separator);
}

bool ScalePlainDecimal(std::string_view text, char16_t separator, int64_t multiple, char (&digits)[18],
                       size_t& count)
{
    // Places becomes k when multiple is 10^k for k up to 9; a negative multiple, cast to a huge
    // unsigned value, matches none.
    size_t places = 0;
    while (places <= 9 && static_cast<uint64_t>(multiple) != kDecimalPowers[places]) ++places;
    if (places > 9 || text.empty() || separator > 0x7F) return false;
    const size_t dot = text.find(static_cast<char>(separator));
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // A missing whole part ('.5'), too many decimals or more than 18 digits in all is refused; 18
    // digits stay below 10^18 and so within int64.
    if (whole.empty() || fraction.size() > places || whole.size() + places > sizeof digits) return false;
    // The units are the digits of both parts with the fraction filled up to the multiple's places
    // (copied by hand: a few bytes each).
    count = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            // The unsigned subtraction wraps for units below '0', so one test refuses signs,
            // blanks, exponents and a second separator.
            if (static_cast<unsigned>(c) - '0' > 9) return false;
            digits[count++] = c;
        }
    }
    while (count < whole.size() + places) digits[count++] = '0';
    // '12.5' with multiple 1000 copies '125' and pads it to '12500', count 5; '5.' with 100 gives
    // '500'.
    return true;
}

int64_t ScaleDecimal(const TDecimalText& value, int64_t multiple, TRounding rounding)
{
    // Digits < 2^64 and |multiple| < 2^63 keep the product below 2^127.
    const bool negative = value.Negative != (multiple < 0);
    // The result's sign is the exclusive-or of both signs; negating in unsigned arithmetic gives
    // the magnitude even of the most negative multiple.
    const uint64_t absMultiple = multiple < 0 ? 0 - static_cast<uint64_t>(multiple) : multiple;
    // The everyday price or rate: the product fits 64 bits and the divisor is a power of ten below
    // 10^20, so the same rounding needs no 128-bit division.
    if (value.Exponent < 0 && value.Exponent >= -19 && absMultiple != 0 &&
        value.Digits <= std::numeric_limits<uint64_t>::max() / absMultiple) {
        // The absMultiple != 0 test keeps the fit check's division defined; a zero multiple takes
        // the general path, where its product is 0.
        const uint64_t magnitude = RoundedQuotient<uint64_t>(value.Digits * absMultiple,
                                                             kDecimalPowers[static_cast<size_t>(-value.Exponent)],
                                                             value.Inexact, rounding);
        if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            throw std::out_of_range("decimal value out of range");
        const auto result = static_cast<int64_t>(magnitude);
        return negative ? -result : result;
    }
    uint128 magnitude = uint128(value.Digits) * uint128(absMultiple);
    constexpr uint128 kLimit = uint128(static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
    if (value.Exponent >= 0) {
        // A zero product leaves the loop at once whatever the exponent; otherwise each step is
        // checked against the int64 limit.
        for (int32_t i = 0; i < value.Exponent && magnitude != 0; ++i) {
            magnitude *= 10;
            if (magnitude > kLimit) throw std::out_of_range("decimal value out of range");
        }
    } else if (-value.Exponent > 38) {
        // Pow10 reaches at most 10^38, the largest power of ten below 2^128.
        magnitude = 0;  // below 2^127 / 10^39, far under half a unit
    } else {
        magnitude = RoundedQuotient<uint128>(magnitude, Pow10(-value.Exponent), value.Inexact, rounding);
    }
    if (magnitude > kLimit) throw std::out_of_range("decimal value out of range");
    const auto result = static_cast<int64_t>(magnitude.Low());
    return negative ? -result : result;
}

std::u16string FormatScaledDecimal(int64_t units, int64_t multiple, char16_t separator)
{
    // A positive power of ten is written exactly by placing digits; any other multiple is divided
    // in double and printed with 15 significant digits.
    const int decimals = multiple > 0 ? PowerOfTen(multiple) : -1;
    if (decimals < 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", static_cast<double>(units) / static_cast<double>(multiple));
        std::u16string text = Widen(buf);
        for (char16_t& c : text) {
            if (c == u'.') c = separator;
        }
        return text;
    }
    const bool negative = units < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    std::string digits = std::to_string(magnitude);
    // Zeros go in front until at least one whole digit remains: 5 with decimals 3 becomes '0005',
    // written as '0.005'.
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // Trailing fraction zeros are dropped, and the separator with them when none are left: -1250
    // over 100 gives '-12.5'.
    std::u16string text = negative && magnitude != 0 ? u"-" : u"";
    text += Widen(whole);
    if (!fraction.empty()) {
        text += separator;
        text += Widen(fraction);
    }
    return text;
}

std::u16string FormatHundredths(int64_t units, char16_t separator)
{
    // The sign is written apart from the magnitude, so -5 gives '-0', then the separator and '05',
    // that is '-0.05'.
    const bool negative = units < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100));
    std::u16string text = Widen(buf);
    text += separator;
    std::snprintf(buf, sizeof buf, "%02llu", static_cast<unsigned long long>(magnitude % 100));
    text += Widen(buf);
    return text;
}

}  // namespace scalink
