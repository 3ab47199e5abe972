/*
 * Turns MD5 digests into lowercase hexadecimal text, for a memory buffer or for a whole stream.
 */
#include "support/md5_digest.h"

namespace scalink {

std::string TMd5Digest::HexDigest()
{
    uint8_t digest[16];
    Finish(digest);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    // Each byte gives two characters, high nibble first, so 16 bytes become 32 characters.
    for (const uint8_t byte : digest) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

std::string Md5Hex(const uint8_t* Data, size_t Length)
{
    TMd5Digest digest;
    digest.Update(Data, Length);
    return digest.HexDigest();
}

std::string Md5Hex(TStream& Stream)
{
    // The stream is hashed from its start whatever its position, and that position is restored
    // afterwards.
    const int64_t position = Stream.Position();
    TMd5Digest digest;
    uint8_t block[64 * 1024];
    Stream.SetPosition(0);
    // Reads 64 KiB blocks until Read returns zero or less.
    for (int64_t got; (got = Stream.Read(block, sizeof block)) > 0;)
        digest.Update(block, static_cast<size_t>(got));
    Stream.SetPosition(position);
    return digest.HexDigest();
}

}  // namespace scalink
