// Reading the cells of a label definition file: integers, decimals, lenient booleans, millimetres.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace scalink {

// A whole decimal number that fits 32 bits, as the record codecs read one; otherwise Default.
int32_t ParseLabelInteger(const std::u16string& Text, int32_t Default);

// A decimal number written with the process's decimal separator (blanks around it allowed).
std::optional<double> TryParseLabelDecimal(const std::u16string& Text);
double ParseLabelDecimal(const std::u16string& Text, double Default);

// true/false in any letter case, or a number (non-zero = true); anything else is false.
bool ParseLabelBoolean(const std::u16string& Text);

// Millimetres times 8, rounded with halves to even. Positions of elements are kept within
// +-kMaxElementDots so that sums of a position and a size never overflow and stay drawable.
constexpr int32_t kDotsPerMillimetre = 8;
constexpr int32_t kMaxElementDots = 1 << 21;
int32_t MillimetresToDots(double Millimetres);
int32_t MillimetresTextToDots(const std::u16string& Text, double Default);

}  // namespace scalink
