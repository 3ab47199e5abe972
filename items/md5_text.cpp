/*
 * Computes MD5 digests as lower-case hex text for a byte range, a byte vector, a whole stream or a
 * file. The vector and file forms forward to the other overloads, and the stream form feeds the
 * digest block by block.
 */
#include "items/md5_text.h"

#include "support/md5_digest.h"
#include "support/stream.h"

namespace scalink {

std::string Md5Text(const uint8_t* Data, size_t Size)
{
    return Md5Hex(Data, Size);
}

std::string Md5Text(const TMyBytes& Data)
{
    return Md5Text(Data.data(), Data.size());
}

std::string Md5Text(TStream& Stream)
{
    // Unlike Md5Hex(TStream&), this leaves the position at the end.
    TMd5Digest md5;
    // Rewinds first, so the digest covers the whole stream whatever position the caller left it
    // at.
    Stream.SetPosition(0);
    TMyBytes block(65536);
    for (;;) {
        const int64_t got = Stream.Read(block.data(), static_cast<int64_t>(block.size()));
        if (got <= 0) break;
        md5.Update(block.data(), static_cast<size_t>(got));
    }
    return md5.HexDigest();
}

std::string Md5TextOfFile(const std::filesystem::path& FileName)
{
    TFileStream file(FileName, TFileStream::fmOpenRead);
    return Md5Text(file);
}

}  // namespace scalink
