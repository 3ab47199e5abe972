#include "items/vietnamese_code_page.h"

#include "items/text_converter.h"
#include "items/unicode_normalize.h"

#include <algorithm>
#include <array>
#include <utility>

namespace scalink {

namespace {

// The characters of bytes 0x80..0xFF, sorted, for the reverse look-up. A single-byte table: what
// decodes from a byte is exactly what encodes back to it.
class TVietnameseTable {
public:
    explicit TVietnameseTable(TTextConverter* conv)
    {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const uint8_t byte = static_cast<uint8_t>(b);
            const std::u16string ch = ConverterDecode(conv, &byte, 1);
            if (ch.size() == 1 && ch[0] != 0xFFFD && ch[0] != 0x1A) FEntries[FCount++] = {ch[0], byte};
        }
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

bool IsAscii(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t ch) { return ch < 0x80; });
}

// One character the table does not hold: its base letter (composed with every mark but the tone)
// and its tone mark, when the table holds both; nothing otherwise.
bool AppendSplit(const TVietnameseTable& table, char16_t ch, TMyBytes& out)
{
    const std::u16string parts = NormalizeNfd(std::u16string_view(&ch, 1));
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
    const std::u16string base = NormalizeNfc(rest);
    if (base.size() != 1) return false;
    const uint8_t baseByte = table.ByteOf(base[0]), toneByte = table.ByteOf(tone);
    if (baseByte == 0 || toneByte == 0) return false;
    out.push_back(baseByte);
    out.push_back(toneByte);
    return true;
}

}  // namespace

void VietnameseEncodeAppend(TTextConverter* Converter, std::u16string_view Text, TMyBytes& Out)
{
    static const TVietnameseTable table(Converter);
    // Decomposed input (a letter followed by its marks) is composed first, so that every letter is
    // judged whole.
    const std::u16string text = IsAscii(Text) ? std::u16string(Text) : NormalizeNfc(Text);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (const uint8_t b = table.ByteOf(ch); b != 0 || ch == 0) {
            Out.push_back(b);
            continue;
        }
        // A character outside the Basic Multilingual Plane is one "?", as the converter writes it.
        if ((ch & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) ++i;
        if (!AppendSplit(table, ch, Out)) Out.push_back('?');
    }
}

std::u16string VietnameseDecode(TTextConverter* Converter, const uint8_t* Data, size_t Len)
{
    const std::u16string text = ConverterDecode(Converter, Data, Len);
    return IsAscii(text) ? text : NormalizeNfc(text);
}

}  // namespace scalink
