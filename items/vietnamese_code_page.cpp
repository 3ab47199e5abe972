#include "items/vietnamese_code_page.h"

#include <unicode/ucnv.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <array>
#include <utility>

namespace scalink {

namespace {

// The characters of bytes 0x80..0xFF, sorted, for the reverse look-up. A single-byte table: what
// decodes from a byte is exactly what encodes back to it.
class TVietnameseTable {
public:
    explicit TVietnameseTable(UConverter* conv)
    {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            char16_t ch[2] = {};
            UErrorCode status = U_ZERO_ERROR;
            ucnv_reset(conv);
            const int32_t n = ucnv_toUChars(conv, ch, 2, &byte, 1, &status);
            if (U_SUCCESS(status) && n == 1 && ch[0] != 0xFFFD && ch[0] != 0x1A)
                FEntries[FCount++] = {ch[0], static_cast<uint8_t>(b)};
        }
        ucnv_reset(conv);
        std::sort(FEntries.begin(), FEntries.begin() + FCount);
    }

    // The byte of ch, or 0 when the table does not hold it.
    uint8_t ByteOf(char16_t ch) const
    {
        if (ch < 0x80) return static_cast<uint8_t>(ch);
        const auto end = FEntries.begin() + FCount;
        const auto it = std::lower_bound(FEntries.begin(), end, std::pair<char16_t, uint8_t>{ch, 0});
        return it != end && it->first == ch ? it->second : 0;
    }

private:
    std::array<std::pair<char16_t, uint8_t>, 128> FEntries{};
    size_t FCount = 0;
};

bool IsToneMark(char16_t ch)
{
    return ch == 0x0300 || ch == 0x0301 || ch == 0x0303 || ch == 0x0309 || ch == 0x0323;
}

std::u16string Normalize(const UNormalizer2* form, std::u16string_view text)
{
    std::u16string out(text.size() * 3 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = unorm2_normalize(form, text.data(), static_cast<int32_t>(text.size()), out.data(),
                                       static_cast<int32_t>(out.size()), &status);
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(static_cast<size_t>(n));
    return out;
}

bool IsAscii(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t ch) { return ch < 0x80; });
}

// One character the table does not hold: its base letter (composed with every mark but the tone)
// and its tone mark, when the table holds both; nothing otherwise.
bool AppendSplit(const TVietnameseTable& table, const UNormalizer2* nfc, const UNormalizer2* nfd, char16_t ch,
                 TMyBytes& out)
{
    const std::u16string parts = Normalize(nfd, std::u16string_view(&ch, 1));
    std::u16string rest;
    char16_t tone = 0;
    for (const char16_t part : parts) {
        if (IsToneMark(part) && tone == 0) {
            tone = part;
        } else {
            rest.push_back(part);
        }
    }
    if (tone == 0) return false;
    const std::u16string base = Normalize(nfc, rest);
    if (base.size() != 1) return false;
    const uint8_t baseByte = table.ByteOf(base[0]), toneByte = table.ByteOf(tone);
    if (baseByte == 0 || toneByte == 0) return false;
    out.push_back(baseByte);
    out.push_back(toneByte);
    return true;
}

}  // namespace

void VietnameseEncodeAppend(UConverter* Conv, std::u16string_view Text, TMyBytes& Out)
{
    static const TVietnameseTable table(Conv);
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status)) return;
    // Decomposed input (a letter followed by its marks) is composed first, so that every letter is
    // judged whole.
    const std::u16string text = IsAscii(Text) ? std::u16string(Text) : Normalize(nfc, Text);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (const uint8_t b = table.ByteOf(ch); b != 0 || ch == 0) {
            Out.push_back(b);
            continue;
        }
        // A character outside the Basic Multilingual Plane is one "?", as the converter writes it.
        if ((ch & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) ++i;
        if (!AppendSplit(table, nfc, nfd, ch, Out)) Out.push_back('?');
    }
}

std::u16string VietnameseDecode(UConverter* Conv, const uint8_t* Data, size_t Len)
{
    std::u16string text(Len, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(Conv, text.data(), static_cast<int32_t>(text.size()),
                                    reinterpret_cast<const char*>(Data), static_cast<int32_t>(Len), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
    text.resize(static_cast<size_t>(std::max(n, 0)));
    if (IsAscii(text)) return text;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    return U_FAILURE(status) ? text : Normalize(nfc, text);
}

}  // namespace scalink
