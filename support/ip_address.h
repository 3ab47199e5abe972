// Device addresses: a 32-bit integer with the first octet in the most significant byte.
#pragma once

#include <cstdint>
#include <string>

namespace scalink {

// "%d.%d.%d.%d" of bits 31-24, 23-16, 15-8 and 7-0.
std::u16string AddrToText(uint32_t addr);
std::string AddrToText8(uint32_t addr);

// Exactly four dot-separated decimal parts, each 0..255; anything else gives 0.
uint32_t TextToAddr(const std::u16string& text);
uint32_t TextToAddr(const std::string& text);

}  // namespace scalink
