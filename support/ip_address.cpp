/*
 * Converts 32-bit device addresses to and from dotted decimal text, in narrow and UTF-16 forms.
 * The UTF-16 variants only widen or narrow each character and then call the narrow ones.
 */
#include "support/ip_address.h"

#include <cstdio>

namespace scalink {

std::string AddrToText8(uint32_t addr)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", (addr >> 24) & 0xFFu, (addr >> 16) & 0xFFu,
                  (addr >> 8) & 0xFFu, addr & 0xFFu);
    return buf;
}

std::u16string AddrToText(uint32_t addr)
{
    const std::string narrow = AddrToText8(addr);
    return std::u16string(narrow.begin(), narrow.end());
}

uint32_t TextToAddr(const std::string& text)
{
    uint32_t result = 0;
    int parts = 0;
    size_t pos = 0;
    while (true) {
        const size_t dot = text.find('.', pos);
        const size_t end = dot == std::string::npos ? text.size() : dot;
        // An empty part, as in "1..2" or "1.2.3.", makes the whole text give 0.
        if (end == pos) return 0;
        uint32_t value = 0;
        for (size_t i = pos; i < end; ++i) {
            if (text[i] < '0' || text[i] > '9') return 0;
            value = value * 10 + static_cast<uint32_t>(text[i] - '0');
            // Checked after each digit, so a long run of digits stops at once instead of
            // overflowing. Leading zeros pass: "010" reads as 10.
            if (value > 255) return 0;
        }
        result = (result << 8) | value;
        ++parts;
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    return parts == 4 ? result : 0;
}

uint32_t TextToAddr(const std::u16string& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text) {
        if (c > 0x7F) return 0;
        narrow.push_back(static_cast<char>(c));
    }
    return TextToAddr(narrow);
}

}  // namespace scalink
