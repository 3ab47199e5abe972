/*
 * Turns an element's ImageData text into a picture. Hex pairs become bytes, and the bytes are
 * inflated as zlib within a size limit. The inflated data holds a little-endian width and height
 * followed by one bit per pixel, and set bits become black pixels on a new picture of that size.
 * Every failure after the text checks throws ELabelRowError.
 */
#include "label/image_data.h"

#include "label/label_row_error.h"
#include "label/zlib_stream.h"
#include "support/my_types.h"

#include <algorithm>
#include <utility>

namespace scalink {

namespace {

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

TMyBytes HexToBytes(const std::u16string& Text)
{
    TMyBytes bytes(Text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int hi = HexDigit(Text[2 * i]), lo = HexDigit(Text[2 * i + 1]);
        // A pair with a non-hex character becomes 0 rather than failing.
        bytes[i] = (hi < 0 || lo < 0) ? 0 : static_cast<uint8_t>(hi * 16 + lo);
    }
    return bytes;
}

TMyBytes Inflate(const TMyBytes& Compressed)
{
    TMyBytes out;
    switch (InflateZlib(Compressed.data(), Compressed.size(), kMaxImageDataBytes, out)) {
        case TInflateResult::irOk: return out;
        case TInflateResult::irTooLarge: throw ELabelRowError("image data: picture larger than a label");
        default: throw ELabelRowError("image data: not a complete zlib stream");
    }
}

int64_t LittleEndian32(const uint8_t* p)
{
    // The value is read as signed, so FF FF FF FF gives -1, which the size check refuses.
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

}  // namespace

TBitmap BitsToPicture(const uint8_t* Bits, size_t Count, int32_t Width, int32_t Height)
{
    TBitmap picture(Width, Height);
    const size_t bits = Count * 8;
    const uint32_t black = ColorToPixel(clBlack);
    size_t bit = 0;
    for (int32_t y = 0; y < picture.Height() && bit < bits; ++y) {
        uint32_t* row = picture.ScanLine(y);
        for (int32_t x = 0; x < picture.Width() && bit < bits; ++x, ++bit)
            if (Bits[bit / 8] & (0x80 >> (bit % 8))) row[x] = black;
    }
    return picture;
}

bool DecodeImageData(const std::u16string& HexText, TBitmap& Picture)
{
    // Empty or odd-length text means no picture, and no exception is thrown.
    if (HexText.empty() || HexText.size() % 2 != 0) return false;
    const TMyBytes data = Inflate(HexToBytes(HexText));
    if (data.size() < 8) throw ELabelRowError("image data: picture header cut short");
    const int64_t width = LittleEndian32(data.data()), height = LittleEndian32(data.data() + 4);
    // Each side fits in 32 bits, so their product in int64 cannot overflow.
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        width * height > kMaxBitmapPixels)
        throw ELabelRowError("image data: picture larger than a label");
    if (width == 0 || height == 0) return false;

    Picture = BitsToPicture(data.data() + 8, data.size() - 8, static_cast<int32_t>(width),
                            static_cast<int32_t>(height));
    return true;
}

}  // namespace scalink
