// Reading the cells of a label definition file: integers, decimals, lenient booleans, millimetres.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace scalink {

// A whole decimal number (optional leading blanks and sign; "$1F" and "0x1F" as hexadecimal), or
// nothing when the text is not one or does not fit 32 bits.
std::optional<int32_t> TryParseLabelInteger(const std::u16string& Text);
int32_t ParseLabelInteger(const std::u16string& Text, int32_t Default);

// A finite decimal number written with the process's decimal separator (blanks around it allowed).
std::optional<double> TryParseLabelDecimal(const std::u16string& Text);
double ParseLabelDecimal(const std::u16string& Text, double Default);

// true/false in any letter case, or a number (non-zero = true); anything else is false.
bool ParseLabelBoolean(const std::u16string& Text);

// The decimal written with the process's decimal separator in its shortest form (2.5, 3, 8191.875).
std::u16string FormatLabelDecimal(double Value);

// Millimetres times 8, rounded with halves to even. Positions of elements are kept within
// +-kMaxElementDots so that sums of a position and a size never overflow and stay drawable.
constexpr int32_t kDotsPerMillimetre = 8;
constexpr int32_t kMaxElementDots = 1 << 21;
int32_t MillimetresToDots(double Millimetres);
int32_t MillimetresTextToDots(const std::u16string& Text, double Default);

}  // namespace scalink
