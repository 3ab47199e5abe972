// The scale side of the hotkey table (210 keys of 4 or 8 bytes) and of the hotkey file sent in
// 1024-byte chunks.
#include "tools/scalesim/table_handler_kit.h"

namespace scalink::sim {
namespace {

constexpr int32_t kKindHotkey = 3;
constexpr int32_t kKindHotkeyFile = 12293;
constexpr size_t kKeys = 210;
constexpr size_t kHotkeyPacketBytes = 256;
constexpr size_t kFileChunk = 1024;
constexpr size_t kMaxFileBytes = 64u << 20;  // far beyond any hotkey file; keeps a stray number harmless

TSlotTableShape HotkeyShape(const TSimScale& scale)
{
    const size_t record = ScaleLFCodeDigits(scale) == 6 ? 4 : 8;
    return {kKindHotkey, record, kHotkeyPacketBytes / record, kKeys};
}

std::vector<TMyBytes> HandleHotkeyDown(TSimScale& scale, const TSimRequest& request)
{
    return SlotTableDownload(HotkeyShape(scale))(scale, request);
}

std::vector<TMyBytes> HandleHotkeyUp(TSimScale& scale, const TSimRequest& request)
{
    return SlotTableUpload(HotkeyShape(scale))(scale, request);
}

// Packet 0 announces the size and starts a new file; packet k carries chunk k. The answer echoes the
// packet number from the payload, little-endian.
std::vector<TMyBytes> HandleHotkeyFileDown(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.size() < 4) return {scale.Error(request, 1)};
    const uint32_t number = ReadLE32(request.Data, 0);
    if (number == 0) {
        scale.Store().Put(kKindHotkeyFile, 0, {});
    } else {
        TMyBytes file = scale.Store().Get(kKindHotkeyFile, 0).value_or(TMyBytes{});
        const size_t offset = (number - 1) * kFileChunk;
        const size_t length = request.Data.size() - 4;
        if (offset + length > kMaxFileBytes) return {scale.Error(request, 1)};
        if (file.size() < offset + length) file.resize(offset + length, 0);
        std::copy(request.Data.begin() + 4, request.Data.end(), file.begin() + static_cast<ptrdiff_t>(offset));
        scale.Store().Put(kKindHotkeyFile, 0, std::move(file));
    }
    TMyBytes echo;
    AppendLE32(echo, number);
    return {scale.Reply(request, kCmdSuccess, echo)};
}

}  // namespace

SCALESIM_HANDLER(0xD522, HandleHotkeyDown);
SCALESIM_HANDLER(0x6521, HandleHotkeyUp);
SCALESIM_HANDLER(0x4015, HandleHotkeyFileDown);
SCALESIM_HANDLER(0xA001, ClearTable(kKindHotkeyFile));

}  // namespace scalink::sim
