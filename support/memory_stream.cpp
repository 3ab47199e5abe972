/*
 * Keeps the stream's bytes in one vector, with a read/write position that may lie past the end.
 * Reads there return nothing, and a write there first grows the vector with zeros. The load
 * methods replace the whole content and rewind; the save methods write all of it, whatever the
 * position.
 */
#include "support/stream.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace scalink {

int64_t TMemoryStream::Read(void* Buffer, int64_t Count)
{
    // Bytes left after the position, capped by Count and never negative: with size 10, position 7
    // and Count 5 this gives 3. A position past the end or a negative Count gives 0.
    const int64_t n = std::clamp<int64_t>(Size() - FPosition, 0, std::max<int64_t>(Count, 0));
    if (n > 0) std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0) return 0;
    const int64_t end = FPosition + Count;
    // Resize value-initialises the new bytes, so a position past the end leaves zeros between the
    // old end and the written bytes.
    if (end > Size()) FData.resize(static_cast<size_t>(end));
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    // soEnd counts from the current size: Seek(-4, soEnd) on 10 bytes gives 6.
    const int64_t base = Origin == TSeekOrigin::soBeginning ? 0
                         : Origin == TSeekOrigin::soCurrent ? FPosition
                                                            : Size();
    // Past the end is allowed, as for files: the next write fills the gap with zeros.
    FPosition = std::max<int64_t>(0, base + Offset);
    return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize)
{
    FData.resize(static_cast<size_t>(std::max<int64_t>(NewSize, 0)));
    FPosition = std::min(FPosition, Size());
}

void TMemoryStream::LoadFromFile(const std::filesystem::path& FileName)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in) throw EStreamError("cannot open " + FileName.string());
    // Read in large blocks: import files run to megabytes.
    TMyBytes data;
    std::error_code sizeError;
    const auto expected = std::filesystem::file_size(FileName, sizeError);
    if (!sizeError) data.reserve(static_cast<size_t>(expected));
    uint8_t block[65536];
    auto* chars = reinterpret_cast<char*>(block);
    while (in.read(chars, sizeof block) || in.gcount() > 0) data.insert(data.end(), block, block + in.gcount());
    // The last short read sets failbit and eofbit, which end the loop normally; only badbit means
    // a read error.
    if (in.bad()) throw EStreamError("cannot read " + FileName.string());
    FData = std::move(data);
    FPosition = 0;
}

void TMemoryStream::SaveToFile(const std::filesystem::path& FileName) const
{
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(FData.data()), static_cast<std::streamsize>(FData.size()));
    out.close();
    if (!out) throw EStreamError("cannot write " + FileName.string());
}

void TMemoryStream::LoadFromStream(TStream& Source)
{
    Source.SetPosition(0);
    FData.assign(static_cast<size_t>(Source.Size()), 0);
    Source.ReadBuffer(FData.data(), Size());
    FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& Dest) const
{
    Dest.WriteBuffer(FData.data(), Size());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

}  // namespace scalink
