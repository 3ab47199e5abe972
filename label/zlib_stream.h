// One zlib stream (RFC 1950) made from or turned back into bytes, with a bound on what inflating may
// produce, so that a few bytes from a file or a scale cannot claim gigabytes.
#pragma once

#include "support/my_types.h"

#include <cstddef>
#include <cstdint>

namespace scalink {

enum class TInflateResult : uint8_t {
    irOk,        // one complete stream, Out holds what it inflates to
    irTooLarge,  // it inflates to more than MaxBytes
    irBroken     // not a zlib stream, corrupt, or cut short
};

// Inflates the stream at the start of Data; bytes after its end are ignored. Out grows only with
// what the stream really yields.
TInflateResult InflateZlib(const uint8_t* Data, size_t Size, size_t MaxBytes, TMyBytes& Out);

// The whole of Data as one complete zlib stream at the given level (9: the smallest).
TMyBytes DeflateZlib(const uint8_t* Data, size_t Size, int Level);

}  // namespace scalink
