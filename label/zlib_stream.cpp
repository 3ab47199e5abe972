/*
 * Inflates one zlib stream into a byte vector that may grow to MaxBytes and no further. Input goes
 * to zlib in uInt-sized pieces and output space in 64 KiB pieces. Out is cleared on every result
 * but irOk. Deflating is a single compress2 call into a buffer sized by compressBound.
 */
#include "label/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace scalink {

TInflateResult InflateZlib(const uint8_t* Data, size_t Size, size_t MaxBytes, TMyBytes& Out)
{
    Out.clear();
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return TInflateResult::irBroken;
    constexpr size_t kChunk = 64 * 1024;
    const uint8_t* next = Data;
    size_t left = Size;
    int rc = Z_OK;
    // Z_STREAM_END or any zlib error ends the loop. Z_OK keeps it going.
    while (rc == Z_OK) {
        if (zs.avail_in == 0 && left > 0) {
            // avail_in is a uInt, so input longer than uInt can hold is fed in several pieces.
            const size_t feed = std::min<size_t>(left, std::numeric_limits<uInt>::max());
            zs.next_in = const_cast<Bytef*>(next);
            zs.avail_in = static_cast<uInt>(feed);
            next += feed;
            left -= feed;
        }
        // One byte more than allowed shows a stream that goes on beyond the bound.
        const size_t room = std::min(kChunk, MaxBytes + 1 - Out.size());
        // With MaxBytes 100, at most 101 bytes are ever offered. Reaching 101 proves the stream is
        // too large without inflating all of it.
        const size_t before = Out.size();
        Out.resize(before + room);
        zs.next_out = Out.data() + before;
        zs.avail_out = static_cast<uInt>(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        // The vector is shrunk back to what inflate actually wrote.
        Out.resize(before + room - zs.avail_out);
        if (Out.size() > MaxBytes) {
            inflateEnd(&zs);
            Out.clear();
            return TInflateResult::irTooLarge;
        }
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && left == 0) break;  // input ended before the stream did
    }
    inflateEnd(&zs);
    // A stream that ends in an error or is cut short leaves nothing in Out.
    if (rc != Z_STREAM_END) {
        Out.clear();
        return TInflateResult::irBroken;
    }
    return TInflateResult::irOk;
}

TMyBytes DeflateZlib(const uint8_t* Data, size_t Size, int Level)
{
    // Sizes above half the uLong range are refused, so the uLong cast and compressBound's added
    // margin cannot wrap.
    if (Size > std::numeric_limits<uLong>::max() / 2) throw std::length_error("too much data to compress");
    uLongf length = compressBound(static_cast<uLong>(Size));
    TMyBytes out(length);
    if (compress2(out.data(), &length, Data, static_cast<uLong>(Size), Level) != Z_OK)
        throw std::runtime_error("zlib could not compress the data");
    // compress2 set length to the real compressed size.
    out.resize(length);
    return out;
}

}  // namespace scalink
