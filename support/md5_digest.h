// MD5 digests (RFC 1321) as 32 lower-case hexadecimal digits: the check value that closes file
// transfers with a scale.
#pragma once

#include "support/stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace scalink {

class TMd5Digest {
public:
    TMd5Digest();
    ~TMd5Digest();
    TMd5Digest(const TMd5Digest&) = delete;
    TMd5Digest& operator=(const TMd5Digest&) = delete;

    void Update(const uint8_t* Data, size_t Length);
    // The digest of everything given so far; the object then starts afresh.
    std::string HexDigest();

private:
    // The 16 digest bytes; the state starts afresh. One implementation per platform.
    void Finish(uint8_t (&Digest)[16]);

    struct TState;
    std::unique_ptr<TState> FState;
};

std::string Md5Hex(const uint8_t* Data, size_t Length);
// The digest of a whole stream, read from its start; the stream's position is kept.
std::string Md5Hex(TStream& Stream);

}  // namespace scalink
