#include "sdk/host_stream.h"

#include <algorithm>

namespace scalink {
namespace {

// The bytes offered per Write: well inside its 32-bit count, and small enough for a host that
// copies each piece.
constexpr size_t kWritePiece = size_t{1} << 20;

}  // namespace

bool IsUsableHostStream(const TSDKHostStream* Stream)
{
    return Stream != nullptr && Stream->Clear != nullptr && Stream->Write != nullptr;
}

bool LoadHostStream(const TSDKHostStream& Stream, const TMyBytes& Data)
{
    Stream.Clear(Stream.Context);
    for (size_t offset = 0; offset < Data.size();) {
        const size_t piece = std::min(kWritePiece, Data.size() - offset);
        const int32_t count = static_cast<int32_t>(piece);
        if (Stream.Write(Stream.Context, Data.data() + offset, count) != count) return false;
        offset += piece;
    }
    return true;
}

}  // namespace scalink
