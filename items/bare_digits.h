// The fast paths of the integer codecs: the bare digits that nearly every import value is, parsed,
// packed as BCD and stored big-endian, inline so that a row's encoding loop makes no call for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scalink {

// Text of 1 to MaxDigits (at most 19) bare decimal digits as a number; false for anything else (no
// digit, blanks, a sign, another character, more digits), which the full parser then reads.
inline bool ParseBareDigits(std::string_view Text, uint64_t& Value, size_t MaxDigits)
{
    if (Text.empty() || Text.size() > MaxDigits) return false;
    uint64_t value = 0;
    for (const char c : Text) {
        const unsigned digit = static_cast<unsigned>(c) - '0';
        if (digit > 9) return false;
        value = value * 10 + digit;
    }
    Value = value;
    return true;
}

// Bare decimal digits (1 to 18 of them, nothing else) packed straight into the field as
// TMySysData::SetBCDValue packs their number: leading zeros dropped, a number longer than the field
// keeps its leading digits, the bytes filled from the right two digits at a time. False, with
// nothing written, for any other text.
inline bool PackBCDDigits(std::string_view Text, uint8_t* Data, int32_t Size)
{
    if (Text.empty() || Text.size() > 18) return false;
    for (const char c : Text) {
        if (static_cast<unsigned>(c) - '0' > 9) return false;
    }
    size_t first = 0;
    while (first < Text.size() && Text[first] == '0') ++first;
    const char* digits = Text.data() + first;
    size_t count = Text.size() - first;
    if (count > size_t{2} * static_cast<size_t>(Size)) count = size_t{2} * static_cast<size_t>(Size);
    int32_t i = Size - 1;
    for (; count >= 2; --i, count -= 2) {
        Data[i] = static_cast<uint8_t>((digits[count - 2] - '0') << 4 | (digits[count - 1] - '0'));
    }
    if (count == 1) Data[i--] = static_cast<uint8_t>(digits[0] - '0');
    for (; i >= 0; --i) Data[i] = 0;
    return true;
}

// 1 to 9 bare digits as the big-endian integer of a 1-, 2- or 4-byte field (the number's low bytes),
// as TMySysData::SetBIN stores them. False, with nothing written, for any other text or size.
inline bool PutBINDigits(std::string_view Text, uint8_t* Data, int32_t Size)
{
    uint64_t value;
    if ((Size != 1 && Size != 2 && Size != 4) || !ParseBareDigits(Text, value, 9)) return false;
    if (Size == 4) {
        Data[0] = static_cast<uint8_t>(value >> 24);
        Data[1] = static_cast<uint8_t>(value >> 16);
    }
    if (Size >= 2) Data[Size - 2] = static_cast<uint8_t>(value >> 8);
    Data[Size - 1] = static_cast<uint8_t>(value);
    return true;
}

}  // namespace scalink
