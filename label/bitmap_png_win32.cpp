// PNG by our own small writer on zlib (no cairo on Windows): 8-bit RGB, every row unfiltered.
#include "label/bitmap.h"

#include "support/c_file.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace scalink {

namespace {

// Appends Value as four bytes, most significant first, which is how PNG stores every length, size
// and checksum.
void PutBigEndian(std::vector<uint8_t>& Out, uint32_t Value)
{
    for (int shift = 24; shift >= 0; shift -= 8) Out.push_back(static_cast<uint8_t>(Value >> shift));
}

// Appends one chunk: the length of Data, the four-letter type, Data, then a CRC-32. Type is a
// literal of four letters plus its terminator, so only the first four bytes are copied.
void PutChunk(std::vector<uint8_t>& Out, const char (&Type)[5], const std::vector<uint8_t>& Data)
{
    PutBigEndian(Out, static_cast<uint32_t>(Data.size()));
    const size_t typeAt = Out.size();
    Out.insert(Out.end(), Type, Type + 4);
    Out.insert(Out.end(), Data.begin(), Data.end());
    // The checksum starts from 0 and covers the type and the data but not the length, which is why
    // typeAt is noted before the type is added.
    const uLong crc = crc32(0L, Out.data() + typeAt, static_cast<uInt>(Out.size() - typeAt));
    PutBigEndian(Out, static_cast<uint32_t>(crc));
}

}  // namespace

bool TBitmap::SaveToPng(const std::filesystem::path& FileName) const
{
    // An empty picture writes no file at all.
    if (Empty()) return false;
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(FWidth));
    PutBigEndian(header, static_cast<uint32_t>(FHeight));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace

    std::vector<uint8_t> rows;
    // Each row is one filter byte plus three bytes per pixel; a picture 100 wide needs 301 bytes
    // per row.
    rows.reserve(static_cast<size_t>(FHeight) * (static_cast<size_t>(FWidth) * 3 + 1));
    for (int32_t y = 0; y < FHeight; ++y) {
        rows.push_back(0);  // filter type: none
        const uint32_t* row = ScanLine(y);
        for (int32_t x = 0; x < FWidth; ++x) {
            // Pixels are 0x00RRGGBB, so shifts of 16, 8 and 0 give red, green and blue in PNG's
            // order, and the unused top byte is dropped.
            rows.push_back(static_cast<uint8_t>(row[x] >> 16));
            rows.push_back(static_cast<uint8_t>(row[x] >> 8));
            rows.push_back(static_cast<uint8_t>(row[x]));
        }
    }
    // compressBound is zlib's worst-case output size, so compress2 has room for any input;
    // packedSize then comes back as the size actually used.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    packed.resize(packedSize);

    // The fixed eight-byte PNG signature that comes before the chunks.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    // The file is closed by fclose when this goes out of scope, on every return path; a failed
    // open gives null and false.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenCFile(FileName, "wb"), &std::fclose);
    if (!file) return false;
    // True only when every byte is written and flushed.
    return std::fwrite(png.data(), 1, png.size(), file.get()) == png.size() && std::fflush(file.get()) == 0;
}

}  // namespace scalink
