/*
 * Converts between UTF-16 and VISCII with its two added signs, using one ordered list of character
 * and byte pairs. TVisciiMaps turns that list, once, into a byte lookup per UTF-16 unit and a
 * character lookup per byte. The encoder and decoder read these through Maps, and VisciiTable
 * hands out the list itself. Encoding writes one byte per UTF-16 unit and decoding one unit per
 * byte, so lengths match both ways.
 */
#include "items/viscii_code_page.h"

#include <array>
#include <memory>

namespace scalink {

namespace {

// Order matters: the lookups take the first pair for each character and for each byte, and
// VisciiTable exposes the pairs in this order. No pair uses byte 0, which lets 0 mark an absent
// entry in ToByte.
constexpr TVisciiPair kVisciiPairs[] = {
    // 0x80..0xFF
    {u'\u1EA0', 0x80},
    {u'\u1EAE', 0x81},
    {u'\u1EB0', 0x82},
    {u'\u1EB6', 0x83},
    {u'\u1EA4', 0x84},
    {u'\u1EA6', 0x85},
    {u'\u1EA8', 0x86},
    {u'\u1EAC', 0x87},
    {u'\u1EBC', 0x88},
    {u'\u1EB8', 0x89},
    {u'\u1EBE', 0x8A},
    {u'\u1EC0', 0x8B},
    {u'\u1EC2', 0x8C},
    {u'\u1EC4', 0x8D},
    {u'\u1EC6', 0x8E},
    {u'\u1ED0', 0x8F},
    {u'\u1ED2', 0x90},
    {u'\u1ED4', 0x91},
    {u'\u1ED6', 0x92},
    {u'\u1ED8', 0x93},
    {u'\u1EE2', 0x94},
    {u'\u1EDA', 0x95},
    {u'\u1EDC', 0x96},
    {u'\u1EDE', 0x97},
    {u'\u1ECA', 0x98},
    {u'\u1ECE', 0x99},
    {u'\u1ECC', 0x9A},
    {u'\u1EC8', 0x9B},
    {u'\u1EE6', 0x9C},
    {u'\u0168', 0x9D},
    {u'\u1EE4', 0x9E},
    {u'\u1EF2', 0x9F},
    {u'\u00D5', 0xA0},
    {u'\u1EAF', 0xA1},
    {u'\u1EB1', 0xA2},
    {u'\u1EB7', 0xA3},
    {u'\u1EA5', 0xA4},
    {u'\u1EA7', 0xA5},
    {u'\u1EA9', 0xA6},
    {u'\u1EAD', 0xA7},
    {u'\u1EBD', 0xA8},
    {u'\u1EB9', 0xA9},
    {u'\u1EBF', 0xAA},
    {u'\u1EC1', 0xAB},
    {u'\u1EC3', 0xAC},
    {u'\u1EC5', 0xAD},
    {u'\u1EC7', 0xAE},
    {u'\u1ED1', 0xAF},
    {u'\u1ED3', 0xB0},
    {u'\u1ED5', 0xB1},
    {u'\u1ED7', 0xB2},
    {u'\u1EE0', 0xB3},
    {u'\u01A0', 0xB4},
    {u'\u1ED9', 0xB5},
    {u'\u1EDD', 0xB6},
    {u'\u1EDF', 0xB7},
    {u'\u1ECB', 0xB8},
    {u'\u1EF0', 0xB9},
    {u'\u1EE8', 0xBA},
    {u'\u1EEA', 0xBB},
    {u'\u1EEC', 0xBC},
    {u'\u01A1', 0xBD},
    {u'\u1EDB', 0xBE},
    {u'\u01AF', 0xBF},
    {u'\u00C0', 0xC0},
    {u'\u00C1', 0xC1},
    {u'\u00C2', 0xC2},
    {u'\u00C3', 0xC3},
    {u'\u1EA2', 0xC4},
    {u'\u0102', 0xC5},
    {u'\u1EB3', 0xC6},
    {u'\u1EB5', 0xC7},
    {u'\u00C8', 0xC8},
    {u'\u00C9', 0xC9},
    {u'\u00CA', 0xCA},
    {u'\u1EBA', 0xCB},
    {u'\u00CC', 0xCC},
    {u'\u00CD', 0xCD},
    {u'\u0128', 0xCE},
    {u'\u1EF3', 0xCF},
    {u'\u0110', 0xD0},
    {u'\u1EE9', 0xD1},
    {u'\u00D2', 0xD2},
    {u'\u00D3', 0xD3},
    {u'\u00D4', 0xD4},
    {u'\u1EA1', 0xD5},
    {u'\u1EF7', 0xD6},
    {u'\u1EEB', 0xD7},
    {u'\u1EED', 0xD8},
    {u'\u00D9', 0xD9},
    {u'\u00DA', 0xDA},
    {u'\u1EF9', 0xDB},
    {u'\u1EF5', 0xDC},
    {u'\u00DD', 0xDD},
    {u'\u1EE1', 0xDE},
    {u'\u01B0', 0xDF},
    {u'\u00E0', 0xE0},
    {u'\u00E1', 0xE1},
    {u'\u00E2', 0xE2},
    {u'\u00E3', 0xE3},
    {u'\u1EA3', 0xE4},
    {u'\u0103', 0xE5},
    {u'\u1EEF', 0xE6},
    {u'\u1EAB', 0xE7},
    {u'\u00E8', 0xE8},
    {u'\u00E9', 0xE9},
    {u'\u00EA', 0xEA},
    {u'\u1EBB', 0xEB},
    {u'\u00EC', 0xEC},
    {u'\u00ED', 0xED},
    {u'\u0129', 0xEE},
    {u'\u1EC9', 0xEF},
    {u'\u0111', 0xF0},
    {u'\u1EF1', 0xF1},
    {u'\u00F2', 0xF2},
    {u'\u00F3', 0xF3},
    {u'\u00F4', 0xF4},
    {u'\u00F5', 0xF5},
    {u'\u1ECF', 0xF6},
    {u'\u1ECD', 0xF7},
    {u'\u1EE5', 0xF8},
    {u'\u00F9', 0xF9},
    {u'\u00FA', 0xFA},
    {u'\u0169', 0xFB},
    {u'\u1EE7', 0xFC},
    {u'\u00FD', 0xFD},
    {u'\u1EE3', 0xFE},
    {u'\u1EEE', 0xFF},
    // the six capitals VISCII keeps in the control range
    {u'\u1EB2', 0x02},
    {u'\u1EB4', 0x05},
    {u'\u1EAA', 0x06},
    {u'\u1EF6', 0x14},
    {u'\u1EF8', 0x19},
    {u'\u1EF4', 0x1E},
    // the library's additions: degree sign and degree Celsius
    {u'\u00B0', 0x1D},
    {u'\u2103', 0x1C},
};

// Lookups built once from the ordered table; the first pair of a character or byte wins.
struct TVisciiMaps {
    // Indexed by any UTF-16 unit, so a lookup never goes out of range.
    std::array<uint8_t, 0x10000> ToByte{};  // 0: not in the table
    std::array<char16_t, 256> ToChar{};

    TVisciiMaps()
    {
        // Bytes that no pair claims decode to the unit of the same value.
        for (int b = 0; b < 256; ++b) ToChar[b] = static_cast<char16_t>(b);
        std::array<bool, 256> byteSeen{};
        for (const auto& p : kVisciiPairs) {
            // Later duplicates of a character or byte are ignored, so an earlier pair wins in both
            // directions.
            if (ToByte[p.Char] == 0) ToByte[p.Char] = p.Byte;
            if (!byteSeen[p.Byte]) {
                byteSeen[p.Byte] = true;
                ToChar[p.Byte] = p.Char;
            }
        }
    }
};

const TVisciiMaps& Maps()
{
    // The maps take about 64 KiB on the heap and are built on the first call. The static's
    // initialisation runs once even with several threads.
    static const auto maps = std::make_unique<TVisciiMaps>();
    return *maps;
}

}  // namespace

const TVisciiPair* VisciiTable(size_t& Count)
{
    // Count receives the number of pairs, the added signs included.
    Count = std::size(kVisciiPairs);
    return kVisciiPairs;
}

void VisciiEncodeAppend(std::u16string_view Text, TMyBytes& Out)
{
    const auto& maps = Maps();
    const size_t base = Out.size();
    // Out grows by exactly one byte per unit up front and is filled in place.
    Out.resize(base + Text.size());
    uint8_t* dst = Out.data() + base;
    for (char16_t ch : Text) {
        // Units below 0x80 pass through without a lookup. A surrogate pair is two units, so it
        // becomes two spaces.
        if (ch < 0x80) {
            *dst++ = static_cast<uint8_t>(ch);
        } else {
            const uint8_t b = maps.ToByte[ch];
            *dst++ = b != 0 ? b : uint8_t{' '};
        }
    }
}

std::u16string VisciiDecode(const uint8_t* Data, size_t Len)
{
    const auto& maps = Maps();
    std::u16string text(Len, u'\0');
    // Every byte has an entry, so decoding never fails. For example, 0x41 stays U+0041.
    for (size_t i = 0; i < Len; ++i) text[i] = maps.ToChar[Data[i]];
    return text;
}

}  // namespace scalink
