/*
 * Adds exact-count reads and writes, rest-of-stream reads and block copies on top of each stream's
 * own Read, Write and Seek.
 */
#include "support/stream.h"

#include <algorithm>

namespace scalink {

void TStream::ReadBuffer(void* Buffer, int64_t Count)
{
    if (Count > 0 && Read(Buffer, Count) != Count) throw EStreamError("stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count)
{
    if (Count > 0 && Write(Buffer, Count) != Count) throw EStreamError("stream write error");
}

TMyBytes TStream::ReadRest()
{
    const int64_t rest = std::max<int64_t>(0, Size() - Position());
    TMyBytes data(static_cast<size_t>(rest));
    // Shrinks the vector to the number of bytes Read actually delivered.
    data.resize(static_cast<size_t>(Read(data.data(), rest)));
    return data;
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count)
{
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    constexpr int64_t kBlock = 64 * 1024;
    // The buffer is at most 64 KiB: copying 200000 bytes moves three blocks of 65536, then one of
    // 3392. A negative Count copies nothing.
    TMyBytes buffer(static_cast<size_t>(std::min(std::max<int64_t>(Count, 0), kBlock)));
    int64_t copied = 0;
    while (copied < Count) {
        const int64_t n = std::min(kBlock, Count - copied);
        Source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        copied += n;
    }
    return copied;
}

}  // namespace scalink
