// Decimal numbers in import and export text, handled exactly in decimal so that a price such as
// 2.675 is the tie it looks like rather than the binary fraction just below it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scalink {

// 10^0 .. 10^19, every power of ten in 64 bits.
inline constexpr std::array<uint64_t, 20> kDecimalPowers = [] {
    std::array<uint64_t, 20> powers{};
    uint64_t power = 1;
    for (uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// The process's decimal separator (the C locale's '.' unless the process chose another locale).
char16_t DefaultDecimalSeparator();

// A parsed decimal: (-1)^Negative * Digits * 10^Exponent. Digits beyond the 19 that fit are
// dropped; Inexact records whether any of them was not zero, so that rounding still sees a value
// just above a tie as above it.
struct TDecimalText {
    bool Negative = false;
    uint64_t Digits = 0;
    int32_t Exponent = 0;
    bool Inexact = false;
};

// Optional surrounding spaces, an optional sign, digits with at most one Separator (".5" and "5."
// are numbers), an optional exponent "e[+-]digits". Anything else is no number.
std::optional<TDecimalText> ParseDecimalText(std::u16string_view text, char16_t separator);
// The same for text in single bytes (plain ASCII).
std::optional<TDecimalText> ParseDecimalText(std::string_view text, char16_t separator);

enum class TRounding { HalfEven, HalfAwayFromZero };

// The fast path of ScaleDecimal for plain ASCII text of the everyday form: digits, optionally the
// separator and no more digits after it than Multiple (a power of ten up to 10^9) has zeros, 18
// digits in all at most, counting those zeros. Such a value scales exactly, so no rounding rule
// applies: its product is written as decimal digits (leading zeros kept) into Digits, Count of them.
// False for any other text (a sign, blanks, an exponent, more decimals, longer numbers) or multiple.
bool ScalePlainDecimal(std::string_view text, char16_t separator, int64_t multiple, char (&digits)[18],
                       size_t& count);

// Value * Multiple rounded to an integer. Throws std::out_of_range when the result does not fit
// in 64 bits.
int64_t ScaleDecimal(const TDecimalText& value, int64_t multiple, TRounding rounding);

// Units / Multiple as the shortest decimal text (at most 15 significant digits): 1250 / 100 gives
// "12.5", 300 / 100 gives "3".
std::u16string FormatScaledDecimal(int64_t units, int64_t multiple, char16_t separator);

// Units / 100 with exactly two decimals ("0.00" format): 1300 gives "13.00".
std::u16string FormatHundredths(int64_t units, char16_t separator);

}  // namespace scalink
