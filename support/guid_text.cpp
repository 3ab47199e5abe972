/*
 * Builds the text from four 32-bit words of std::random_device, eight hex digits each, lowest
 * nibble first.
 */
#include "support/guid_text.h"

#include <random>

namespace scalink {

std::string NewGuidText()
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::random_device source;
    std::string text;
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = source();
        for (int i = 0; i < 8; ++i, bits >>= 4) text.push_back(kDigits[bits & 0xF]);
    }
    return text;
}

}  // namespace scalink
