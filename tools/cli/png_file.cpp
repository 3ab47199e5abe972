/*
 * Writes a 1-bit grey PNG without an image library. WriteBlackWhitePng packs the pixels into rows,
 * each preceded by a filter byte. StoredZlib wraps those rows in a zlib stream of uncompressed
 * deflate blocks and appends the Adler-32. PutChunk frames the IHDR, IDAT and IEND chunks, each
 * with a big-endian length and a CRC-32 over its type and data. Nothing is compressed, so the file
 * grows with the pixel count: about width/8 + 1 bytes per row, plus 5 bytes for every 65535 bytes
 * of rows.
 */
#include "png_file.h"

#include <array>
#include <fstream>
#include <string>

namespace scalink::cli {

namespace {

// Computes the reflected CRC-32 with polynomial 0xEDB88320, the one PNG uses. The table is built
// once, on the first call. Because the value is inverted before and after, passing an earlier
// result as crc continues that checksum.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& png, const char (&type)[5], const std::vector<uint8_t>& data)
{
    PutBigEndian(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, which is why it starts at start.
    PutBigEndian(png, Crc32(png.data() + start, png.size() - start));
}

// The zlib stream of raw: stored blocks of at most 65535 bytes, then the Adler-32 of raw.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw)
{
    // These are the zlib header bytes: deflate with a 32 KiB window. 0x7801 is 30721, which is 31
    // × 991, so it meets zlib's multiple-of-31 check.
    std::vector<uint8_t> out{0x78, 0x01};
    size_t offset = 0;
    // A do-while loop is used so that empty raw data still produces one final stored block with a
    // length of 0.
    do {
        const size_t count = std::min<size_t>(raw.size() - offset, 65535);
        const bool last = offset + count == raw.size();
        // The header byte sets BFINAL on the last block only, with block type 00 (stored). LEN and
        // its complement NLEN follow, little-endian.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(count));
        out.push_back(static_cast<uint8_t>(count >> 8));
        out.push_back(static_cast<uint8_t>(~count));
        out.push_back(static_cast<uint8_t>(~count >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + count));
        offset += count;
    } while (offset < raw.size());
    // The Adler-32 is kept modulo 65521 and written big-endian after the last block.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

// blackPixels is indexed as y * width + x, so it must hold width * height bytes.
bool WriteBlackWhitePng(const std::filesystem::path& file, uint32_t width, uint32_t height,
                        const std::vector<uint8_t>& blackPixels)
{
    // Grey at one bit per pixel: 1 is white, so black pixels are the zero bits.
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const size_t rowStart = raw.size();
        // Each row starts all white. The padding bits after the last pixel stay 1.
        raw.resize(rowStart + rowBytes, 0xFF);
        // Clears the pixel's bit, most significant bit first. For x = 10, that is byte 1 with mask
        // 0x80 >> 2 = 0x20.
        for (uint32_t x = 0; x < width; ++x)
            if (blackPixels[static_cast<size_t>(y) * width + x]) raw[rowStart + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
    }
    std::vector<uint8_t> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // bit depth 1, grey, deflate, no filter, no interlace
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    // The file is truncated on open. The result is false if opening or writing failed, because the
    // stream state carries through to flush.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace scalink::cli
