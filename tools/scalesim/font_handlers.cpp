// The scale side of font packages: each font file arrives under its own command in 512-byte chunks
// (Param counting them from 0) and is kept under that command; the closing packet's code page is
// kept beside them. A real scale knows its own font commands; the emulator takes 0x40A0..0x40BF.
#include "tools/scalesim/file_transfer_kit.h"

#include "items/file_chunks.h"

#include <algorithm>

namespace scalink::sim {
namespace {

constexpr int32_t kKindFont = 4096;
constexpr uint32_t kCodePageKey = 0;  // no font command is 0
constexpr size_t kFontChunk = 512;
constexpr uint16_t kFirstFontCmd = 0x40A0;
constexpr uint16_t kLastFontCmd = 0x40BF;

std::vector<TMyBytes> HandleFontChunk(TSimScale& scale, const TSimRequest& request)
{
    const uint64_t offset = uint64_t{request.Head.Param} * kFontChunk;
    bool placed = false;
    scale.Store().Modify(kKindFont, request.Head.CMD, [&](TMyBytes& file) {
        if (offset == 0) file.clear();
        // A chunk follows the file so far, or replaces one sent before.
        if (offset <= file.size() && request.Data.size() <= kFontChunk) {
            file.resize(std::max<size_t>(file.size(), offset + request.Data.size()));
            std::copy(request.Data.begin(), request.Data.end(),
                      file.begin() + static_cast<ptrdiff_t>(offset));
            placed = true;
        }
        return true;
    });
    if (!placed) return {scale.Error(request, kReasonFileChunk)};
    return {scale.Success(request)};
}

std::vector<TMyBytes> HandleFontCodePage(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.size() != 4) return {scale.Error(request, kReasonFileChunk)};
    scale.Store().Put(kKindFont, kCodePageKey, request.Data);
    return {scale.Success(request)};
}

struct TFontCommands {
    TFontCommands()
    {
        for (uint32_t cmd = kFirstFontCmd; cmd <= kLastFontCmd; ++cmd)
            TSimHandlerTable::Global().Register(static_cast<uint16_t>(cmd), HandleFontChunk);
    }
};
const TFontCommands kFontCommands;

}  // namespace

SCALESIM_HANDLER(0xD550, HandleFontCodePage);

}  // namespace scalink::sim
