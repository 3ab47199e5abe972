/*
 * Builds label test input and reads back painted pictures. Input flows from column names and
 * values to a header and a row, from pixel bytes to the zlib-compressed hex text of an ImageData
 * cell, and from rows to UTF-8 file text. The checks scan a TBitmap row by row, either for exact
 * black or for any non-white ink.
 */
#include "label_test_support.h"

#include "label/text_utf8.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace scalink::test {

// Columns follow the map's sorted key order, and each cell sits at the same index as its column
// name.
LabelRowFixture::LabelRowFixture(const std::map<std::u16string, std::u16string>& Values)
{
    TMyStrings columns;
    for (const auto& [name, value] : Values) {
        columns.push_back(name);
        Cells.push_back(value);
    }
    Header = TLabelHeader(columns);
}

std::u16string ToHex(const TMyBytes& Bytes)
{
    static const char16_t* digits = u"0123456789ABCDEF";
    std::u16string hex;
    for (uint8_t b : Bytes) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

TMyBytes Compress(const TMyBytes& Raw)
{
    // compressBound gives the worst-case output size. compress2 at level 9 then sets size to the
    // bytes actually written, and the vector is trimmed to that.
    uLongf size = compressBound(static_cast<uLong>(Raw.size()));
    TMyBytes out(size);
    if (compress2(out.data(), &size, Raw.data(), static_cast<uLong>(Raw.size()), 9) != Z_OK)
        throw std::runtime_error("compress2");
    out.resize(size);
    return out;
}

// Width then height are each written as four little-endian bytes, followed by the pixel bytes. For
// example, width 2 starts 02 00 00 00.
std::u16string ImageDataHex(int32_t Width, int32_t Height, const TMyBytes& Bits)
{
    TMyBytes raw;
    for (int32_t v : {Width, Height})
        for (int i = 0; i < 4; ++i) raw.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    raw.insert(raw.end(), Bits.begin(), Bits.end());
    return ToHex(Compress(raw));
}

bool IsBlack(const TBitmap& Picture, int32_t X, int32_t Y)
{
    return Picture.Pixel(X, Y) == clBlack;
}

std::vector<TPoint> BlackPixels(const TBitmap& Picture)
{
    std::vector<TPoint> pixels;
    for (int32_t y = 0; y < Picture.Height(); ++y)
        for (int32_t x = 0; x < Picture.Width(); ++x)
            if (IsBlack(Picture, x, y)) pixels.push_back(TPoint{x, y});
    return pixels;
}

TRect InkBox(const TBitmap& Picture)
{
    // The box starts inverted so the first ink pixel sets all four sides. Any colour other than
    // white counts as ink here, while BlackPixels counts only exact black.
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    bool any = false;
    for (int32_t y = 0; y < Picture.Height(); ++y)
        for (int32_t x = 0; x < Picture.Width(); ++x)
            if (Picture.Pixel(x, y) != clWhite) {
                any = true;
                box = TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                            std::max(box.Bottom, y + 1)};
            }
    // With no ink at all, the result is the all-zero TRect rather than the inverted start box.
    return any ? box : TRect{};
}

std::string LabelFileText(const std::vector<std::u16string>& Lines)
{
    std::string text = "\xEF\xBB\xBF";
    for (const auto& line : Lines) text += LabelTextToUtf8(line) + "\r\n";
    return text;
}

}  // namespace scalink::test
