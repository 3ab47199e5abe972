/*
 * Helpers for chunked transfers, with no shared state. They count chunks, write and read 32-bit
 * numbers in either byte order, bound a file's size, and copy part of a stream into a packet
 * buffer.
 */
#include "items/file_chunks.h"

#include "support/stream.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace scalink {

int64_t ChunkCount(int64_t Size, int64_t ChunkSize)
{
    if (Size <= 0 || ChunkSize <= 0) return 0;
    // Rounds up: 2500 bytes in 1024-byte chunks gives (2500 + 1023) / 1024 = 3.
    return (Size + ChunkSize - 1) / ChunkSize;
}

void AppendLE32(TMyBytes& Data, uint32_t Value)
{
    // 0x01020304 appends 04 03 02 01 here, and 01 02 03 04 in AppendBE32.
    for (int shift = 0; shift < 32; shift += 8) Data.push_back(static_cast<uint8_t>(Value >> shift));
}

void AppendBE32(TMyBytes& Data, uint32_t Value)
{
    for (int shift = 24; shift >= 0; shift -= 8) Data.push_back(static_cast<uint8_t>(Value >> shift));
}

uint32_t ReadLE32(const TMyBytes& Data, size_t Offset)
{
    // The first test keeps the subtraction from wrapping when Offset lies past the end.
    if (Offset > Data.size() || Data.size() - Offset < 4) return 0;
    const uint8_t* p = Data.data() + Offset;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint32_t ReadBE32(const TMyBytes& Data, size_t Offset)
{
    if (Offset > Data.size() || Data.size() - Offset < 4) return 0;
    const uint8_t* p = Data.data() + Offset;
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

int32_t TransferFileSize(const TStream& Stream)
{
    const int64_t size = Stream.Size();
    // The bound leaves kFileChunkSize of room below the int32 maximum, so adding one chunk to the
    // size cannot overflow.
    if (size < 0 || size > std::numeric_limits<int32_t>::max() - kFileChunkSize) {
        throw std::length_error("the file is too large for a 32-bit size");
    }
    return static_cast<int32_t>(size);
}

int64_t AppendStreamBytes(TMyBytes& Data, TStream& Stream, int64_t Offset, int64_t Count)
{
    // Clamped to between 0 and Count: an offset past the end or a negative Count reads nothing;
    // size 2500, offset 2048, Count 1024 gives 452.
    const int64_t available = std::clamp<int64_t>(Stream.Size() - Offset, 0, std::max<int64_t>(Count, 0));
    if (available == 0) return 0;
    const size_t start = Data.size();
    Data.resize(start + static_cast<size_t>(available));
    Stream.SetPosition(Offset);
    const int64_t got = Stream.Read(Data.data() + start, available);
    // The buffer is grown before the read and then cut back to what Read returned, so a short read
    // leaves no unfilled bytes; a negative result counts as 0.
    Data.resize(start + static_cast<size_t>(std::max<int64_t>(got, 0)));
    return std::max<int64_t>(got, 0);
}

}  // namespace scalink
