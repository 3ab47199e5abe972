#include "label/image_data.h"

#include "label/label_row_error.h"
#include "support/my_types.h"

#include <zlib.h>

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
        bytes[i] = (hi < 0 || lo < 0) ? 0 : static_cast<uint8_t>(hi * 16 + lo);
    }
    return bytes;
}

TMyBytes Inflate(const TMyBytes& Compressed)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw ELabelRowError("image data: zlib unavailable");
    TMyBytes out;
    zs.next_in = const_cast<Bytef*>(Compressed.data());
    zs.avail_in = static_cast<uInt>(Compressed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (out.size() > kMaxImageDataBytes) {
            inflateEnd(&zs);
            throw ELabelRowError("image data: picture larger than a label");
        }
        const size_t chunk = std::min<size_t>(64 * 1024, kMaxImageDataBytes + 1 - out.size());
        const size_t before = out.size();
        out.resize(before + chunk);
        zs.next_out = out.data() + before;
        zs.avail_out = static_cast<uInt>(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(before + chunk - zs.avail_out);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // input ended before the stream did
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) throw ELabelRowError("image data: not a complete zlib stream");
    if (out.size() > kMaxImageDataBytes) throw ELabelRowError("image data: picture larger than a label");
    return out;
}

int64_t LittleEndian32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

}  // namespace

bool DecodeImageData(const std::u16string& HexText, TBitmap& Picture)
{
    if (HexText.empty() || HexText.size() % 2 != 0) return false;
    const TMyBytes data = Inflate(HexToBytes(HexText));
    if (data.size() < 8) throw ELabelRowError("image data: picture header cut short");
    const int64_t width = LittleEndian32(data.data()), height = LittleEndian32(data.data() + 4);
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        width * height > kMaxBitmapPixels)
        throw ELabelRowError("image data: picture larger than a label");
    if (width == 0 || height == 0) return false;

    TBitmap picture(static_cast<int32_t>(width), static_cast<int32_t>(height));
    const uint32_t black = ColorToPixel(clBlack);
    const size_t bits = (data.size() - 8) * 8;  // missing bits stay white
    picture.BeginDirectAccess();
    for (int64_t y = 0; y < height; ++y) {
        uint32_t* row = picture.ScanLine(static_cast<int32_t>(y));
        for (int64_t x = 0; x < width; ++x) {
            const size_t bit = static_cast<size_t>(y * width + x);
            if (bit >= bits) break;
            if (data[8 + bit / 8] & (0x80 >> (bit % 8))) row[x] = black;
        }
    }
    picture.EndDirectAccess();
    Picture = std::move(picture);
    return true;
}

}  // namespace scalink
