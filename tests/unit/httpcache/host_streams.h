// Test helpers for the HTTP caches: a host stream over a growing buffer that counts its calls, and
// texts written in each encoding an input file may have.
#pragma once

#include "support/my_types.h"

#include <scalink/scalink.h>

#include <cstdint>
#include <string>

namespace scalink::test {

struct VectorHostStream {
    TMyBytes Data;
    int Clears = 0;
    int Writes = 0;
    // A Write takes at most this many bytes (-1: all).
    int32_t TakeAtMost = -1;
    TSDKHostStream Stream{this, &Clear, &Write};

    static void SDK_CALL Clear(void* context)
    {
        auto* self = static_cast<VectorHostStream*>(context);
        ++self->Clears;
        self->Data.clear();
    }
    static int32_t SDK_CALL Write(void* context, const void* data, int32_t count)
    {
        auto* self = static_cast<VectorHostStream*>(context);
        ++self->Writes;
        const int32_t taken = self->TakeAtMost >= 0 && count > self->TakeAtMost ? self->TakeAtMost : count;
        const auto* bytes = static_cast<const uint8_t*>(data);
        self->Data.insert(self->Data.end(), bytes, bytes + taken);
        return taken;
    }
    bool Untouched() const { return Clears == 0 && Writes == 0; }
};

// UTF-8 text as the bytes of a file in one of the encodings an import file may have (NoMark: the
// system's code page).
enum class TextForm { Utf8Bom, Utf16LE, Utf16BE, NoMark };
std::string EncodeForm(const std::string& utf8, TextForm form);
// UTF-8 text after a round trip through the system's code page ("?" for what it lacks).
std::string AsSystemCodePageHolds(const std::string& utf8);

}  // namespace scalink::test
