/*
 * Decodes a PNG file into 0xRRGGBB pixels with zlib alone. ReadPng checks the signature and walks
 * the chunks, taking size and colour type from IHDR and joining every IDAT payload. It then
 * inflates them into a buffer that holds a filter byte before each row, and Unfilter undoes the
 * filters, using Paeth for filter 4. Finally each pixel is packed and alpha is dropped. Any read,
 * format or size problem gives nullopt.
 */
#include "support/png_reader.h"

#include "support/temp_dir.h"

#include <zlib.h>

#include <cstdlib>
#include <string>

namespace scalink::test {

namespace {

// The caller must make sure that At+3 is inside Bytes.
uint32_t BigEndian32(const std::string& Bytes, size_t At)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(Bytes[At])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(Bytes[At + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(Bytes[At + 2])) << 8 | static_cast<uint8_t>(Bytes[At + 3]);
}

// a is the byte to the left, b the byte above and c the byte above-left. The result is whichever
// is nearest to a+b-c, with a winning ties, then b.
uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the per-row filters in place; false for an unknown filter.
bool Unfilter(std::vector<uint8_t>& Data, size_t RowBytes, size_t Rows, size_t PixelBytes)
{
    for (size_t y = 0; y < Rows; ++y) {
        uint8_t* row = Data.data() + y * (RowBytes + 1);
        // Each stored row is one filter byte and RowBytes of data, so the row above starts
        // RowBytes+1 back, after its filter byte. The first row uses zeros for it.
        const uint8_t* above = y > 0 ? row - (RowBytes + 1) + 1 : nullptr;
        const uint8_t filter = row[0];
        uint8_t* cur = row + 1;
        for (size_t i = 0; i < RowBytes; ++i) {
            const int a = i >= PixelBytes ? cur[i - PixelBytes] : 0, b = above ? above[i] : 0;
            const int c = above && i >= PixelBytes ? above[i - PixelBytes] : 0;
            switch (filter) {
                case 0: break;
                case 1: cur[i] = static_cast<uint8_t>(cur[i] + a); break;
                case 2: cur[i] = static_cast<uint8_t>(cur[i] + b); break;
                // The sum is taken in int, so 255+255 is halved to 255 and does not wrap first.
                case 3: cur[i] = static_cast<uint8_t>(cur[i] + (a + b) / 2); break;
                case 4: cur[i] = static_cast<uint8_t>(cur[i] + Paeth(a, b, c)); break;
                default: return false;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<TPngImage> ReadPng(const std::filesystem::path& File)
{
    std::string bytes;
    try {
        bytes = ReadFileBytes(File);
    } catch (...) {
        return std::nullopt;
    }
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    TPngImage image;
    size_t pixelBytes = 0;
    std::string compressed;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = BigEndian32(bytes, at);
        // A chunk is 4 length bytes, 4 type bytes, the data and a 4-byte CRC, which is not
        // checked. A length running past the end rejects the file.
        if (length > bytes.size() - at - 12) return std::nullopt;
        const std::string type = bytes.substr(at + 4, 4);
        const size_t data = at + 8;
        if (type == "IHDR" && length >= 13) {
            image.Width = static_cast<int32_t>(BigEndian32(bytes, data));
            image.Height = static_cast<int32_t>(BigEndian32(bytes, data + 4));
            const uint8_t depth = static_cast<uint8_t>(bytes[data + 8]), colour = static_cast<uint8_t>(bytes[data + 9]);
            // Grey (0) has 1 byte per pixel, RGB (2) has 3 and RGBA (6) has 4. Other colour types
            // leave 0 and are rejected, as is any interlace method byte other than 0.
            pixelBytes = colour == 0 ? 1 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
            if (depth != 8 || pixelBytes == 0 || bytes[data + 12] != 0) return std::nullopt;
            // Width times height is computed in 64 bits, so it cannot overflow before being
            // compared with the 1<<26 pixel cap.
            if (image.Width <= 0 || image.Height <= 0 || int64_t{image.Width} * image.Height > (1 << 26))
                return std::nullopt;
        } else if (type == "IDAT") {
            compressed.append(bytes, data, length);
        } else if (type == "IEND") {
            break;
        }
        at = data + length + 4;
    }
    // A file that had no acceptable IHDR ends here.
    if (pixelBytes == 0) return std::nullopt;
    const size_t rowBytes = static_cast<size_t>(image.Width) * pixelBytes;
    std::vector<uint8_t> raw((rowBytes + 1) * static_cast<size_t>(image.Height));
    uLongf size = static_cast<uLongf>(raw.size());
    // The inflated data must fill raw exactly, so image data that is too short or too long fails.
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        size != raw.size() || !Unfilter(raw, rowBytes, static_cast<size_t>(image.Height), pixelBytes))
        return std::nullopt;
    image.Pixels.reserve(static_cast<size_t>(image.Width) * image.Height);
    for (int32_t y = 0; y < image.Height; ++y) {
        const uint8_t* row = raw.data() + static_cast<size_t>(y) * (rowBytes + 1) + 1;
        for (int32_t x = 0; x < image.Width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * pixelBytes;
            // Grey g becomes 0xgggggg through the multiply by 0x010101. RGB and RGBA take their
            // first three bytes.
            image.Pixels.push_back(pixelBytes == 1 ? uint32_t{p[0]} * 0x010101u
                                                   : uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
        }
    }
    return image;
}

}  // namespace scalink::test
