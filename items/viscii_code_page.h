// Code page 12581258: Vietnamese VISCII (RFC 1456) with the degree and Celsius signs added.
#pragma once

#include "support/my_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scalink {

struct TVisciiPair {
    char16_t Char;
    uint8_t Byte;
};

// The 136 pairs in search order: the 128 upper-half letters, the six in the control range, then
// U+00B0 and U+2103.
const TVisciiPair* VisciiTable(size_t& Count);

// One byte per UTF-16 unit; units below U+0080 stay, units not in the table become a space.
void VisciiEncodeAppend(std::u16string_view Text, TMyBytes& Out);
// Bytes in the table become the table's character, all other bytes the character of the same value.
std::u16string VisciiDecode(const uint8_t* Data, size_t Len);

}  // namespace scalink
