/*
 * Builds input bytes for the HTTP cache tests. It re-encodes UTF-8 text with a UTF-8 or UTF-16
 * byte-order mark, or in the system code page, and gives back the UTF-8 form of what survives a
 * round trip through that code page.
 */
#include "unit/httpcache/host_streams.h"

#include "items/code_page.h"
#include "items/utf8_codec.h"

namespace scalink::test {

std::string EncodeForm(const std::string& utf8, TextForm form)
{
    // The text is decoded once up front, but the UTF-8-with-mark case ignores it and prefixes the
    // original bytes.
    const std::u16string text =
        DecodeText(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), kCodePageUTF8);
    std::string out;
    switch (form) {
        case TextForm::Utf8Bom:
            return "\xEF\xBB\xBF" + utf8;
        case TextForm::NoMark: {
            const TMyBytes bytes = EncodeText(text, kCodePageSystem);
            return std::string(bytes.begin(), bytes.end());
        }
        case TextForm::Utf16LE:
            out = "\xFF\xFE";
            // After the FF FE mark each UTF-16 unit is written low byte first; the big-endian case
            // below swaps the two bytes.
            for (char16_t c : text) out += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
            return out;
        case TextForm::Utf16BE:
            out = "\xFE\xFF";
            for (char16_t c : text) out += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
            return out;
    }
    return out;
}

std::string AsSystemCodePageHolds(const std::string& utf8)
{
    const std::string bytes = EncodeForm(utf8, TextForm::NoMark);
    TMyBytes held;
    Utf8EncodeAppend(
        DecodeText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kCodePageSystem), held);
    return std::string(held.begin(), held.end());
}

}  // namespace scalink::test
