/*
 * Converts between UTF-8 and UTF-16 by hand. Encoding joins each surrogate pair into one code
 * point and writes 1 to 4 bytes. Decoding asks LeadOf how many continuation bytes a lead byte
 * takes and what range the first one must fall in. That range rules out overlong forms, surrogates
 * and values above U+10FFFF.
 */
#include "items/utf8_codec.h"

namespace scalink {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsLead(char16_t ch)
{
    return (ch & 0xFC00) == 0xD800;
}
bool IsTrail(char16_t ch)
{
    return (ch & 0xFC00) == 0xDC00;
}

// The range the byte after Lead must fall in for a well-formed sequence, and how many continuation
// bytes follow; 0 continuation bytes for a byte that starts no sequence.
struct TLead {
    int More;
    uint8_t Low, High;
};

// Bytes 0x80 to 0xC1 and 0xF5 to 0xFF, that is, continuation bytes and overlong or out-of-range
// leads, fall through to the last line.
TLead LeadOf(uint8_t Lead)
{
    if (Lead >= 0xC2 && Lead <= 0xDF) return {1, 0x80, 0xBF};
    if (Lead == 0xE0) return {2, 0xA0, 0xBF};
    if (Lead == 0xED) return {2, 0x80, 0x9F};  // no surrogates
    if (Lead >= 0xE1 && Lead <= 0xEF) return {2, 0x80, 0xBF};
    if (Lead == 0xF0) return {3, 0x90, 0xBF};
    if (Lead >= 0xF1 && Lead <= 0xF3) return {3, 0x80, 0xBF};
    if (Lead == 0xF4) return {3, 0x80, 0x8F};  // nothing above U+10FFFF
    return {0, 0, 0};
}

}  // namespace

void Utf8EncodeAppend(std::u16string_view Text, TMyBytes& Out)
{
    // Each UTF-16 unit yields at most 3 bytes, and a pair's 4 bytes come from 2 units, so this
    // reservation always suffices.
    Out.reserve(Out.size() + Text.size() * 3);
    for (size_t i = 0; i < Text.size(); ++i) {
        char32_t cp = Text[i];
        if (IsLead(Text[i]) && i + 1 < Text.size() && IsTrail(Text[i + 1])) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is
            // written as F0 9F 98 80.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (Text[i + 1] - 0xDC00);
            ++i;
        } else if (IsLead(Text[i]) || IsTrail(Text[i])) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            Out.push_back(static_cast<uint8_t>(cp));
        } else if (cp < 0x800) {
            Out.push_back(static_cast<uint8_t>(0xC0 | cp >> 6));
            Out.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            Out.push_back(static_cast<uint8_t>(0xE0 | cp >> 12));
            Out.push_back(static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F)));
            Out.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            Out.push_back(static_cast<uint8_t>(0xF0 | cp >> 18));
            Out.push_back(static_cast<uint8_t>(0x80 | (cp >> 12 & 0x3F)));
            Out.push_back(static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F)));
            Out.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
    }
}

// UTF-8 never has more UTF-16 units than bytes, so Out's Len units always have room.
void Utf8DecodeInto(const uint8_t* Data, size_t Len, std::u16string& Out)
{
    Out.resize(Len);
    char16_t* dst = Out.data();
    for (size_t i = 0; i < Len;) {
        const uint8_t lead = Data[i];
        if (lead < 0x80) {
            *dst++ = lead;
            ++i;
            continue;
        }
        const TLead shape = LeadOf(lead);
        // Keeps the lead's payload bits: 0x1F for 2-byte leads, 0x0F for 3-byte and 0x07 for
        // 4-byte. For example, E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        char32_t cp = lead & (0x7F >> (shape.More + 1));
        size_t at = i + 1;
        int taken = 0;
        for (; taken < shape.More && at < Len; ++taken, ++at) {
            // Only the first continuation byte gets the narrowed range; later ones take 0x80 to
            // 0xBF.
            const uint8_t low = taken == 0 ? shape.Low : 0x80, high = taken == 0 ? shape.High : 0xBF;
            if (Data[at] < low || Data[at] > high) break;
            cp = cp << 6 | (Data[at] & 0x3F);
        }
        // Resuming at the byte that failed makes each maximal ill-formed part one U+FFFD and lets
        // that byte start over. For example, E0 80 gives two U+FFFD, one per byte.
        i = at;
        if (shape.More == 0 || taken < shape.More) {
            *dst++ = kReplacement;
        } else if (cp >= 0x10000) {
            *dst++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            *dst++ = static_cast<char16_t>(cp);
        }
    }
    // Trims the unused tail of the Len units.
    Out.resize(static_cast<size_t>(dst - Out.data()));
}

}  // namespace scalink
