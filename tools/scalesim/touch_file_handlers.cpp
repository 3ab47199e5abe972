// The scale side of the touch-screen parameter file (0x4007 down, 0x5007 up, data kind 12291) and
// hotkey file (0x4008, 0x5008, kind 12292). Packet 0 carries the size (big-endian), packets 1 to n
// the 1024-byte chunks, packet n + 1 the MD5 text; the file is kept when the MD5 matches and refused
// with reason 10 otherwise. An upload is answered in the same order.
#include "items/device/boot_flash_items.h"
#include "items/device/touch_file_item.h"
#include "support/md5_digest.h"
#include "tools/scalesim/table_handler_kit.h"

#include <algorithm>

namespace scalink::sim {
namespace {

constexpr uint32_t kKeyFile = 0;
// The transfer in progress is kept under the negative kind: the file so far and packet 0.
constexpr uint32_t kKeyIncoming = 0;
constexpr uint32_t kKeyIncomingSize = 1;
constexpr uint32_t kMaxFileBytes = 64u << 20;  // keeps a stray size from taking the emulator's memory

size_t Chunks(size_t size) { return (size + kTouchFileChunk - 1) / kTouchFileChunk; }

TSimHandler TouchFileDownload(int32_t kind)
{
    return [kind](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        TSimRecordStore& store = scale.Store();
        const uint16_t index = request.Head.Param;
        if (index == 0) {
            if (request.Data.size() != 4 || ReadBE32(request.Data, 0) > kMaxFileBytes) return {scale.Error(request, 1)};
            store.Put(-kind, kKeyIncoming, {});
            store.Put(-kind, kKeyIncomingSize, request.Data);
            return {scale.Success(request)};
        }
        const auto announced = store.Get(-kind, kKeyIncomingSize);
        if (!announced) return {scale.Error(request, 1)};
        const size_t size = ReadBE32(*announced, 0);
        TMyBytes file = store.Get(-kind, kKeyIncoming).value_or(TMyBytes{});
        if (index == Chunks(size) + 1) {
            const std::string md5 = Md5Hex(file.data(), file.size());
            if (file.size() != size || TMyBytes(md5.begin(), md5.end()) != request.Data) return {scale.Error(request, 10)};
            store.Put(kind, kKeyFile, std::move(file));
            return {scale.Success(request)};
        }
        const size_t offset = size_t{index - 1u} * kTouchFileChunk;
        if (index > Chunks(size) || offset + request.Data.size() > size) return {scale.Error(request, 1)};
        if (file.size() < offset + request.Data.size()) file.resize(offset + request.Data.size(), 0);
        std::copy(request.Data.begin(), request.Data.end(), file.begin() + static_cast<ptrdiff_t>(offset));
        store.Put(-kind, kKeyIncoming, std::move(file));
        return {scale.Success(request)};
    };
}

TSimHandler TouchFileUpload(int32_t kind, uint16_t cmd)
{
    return [kind, cmd](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        const TMyBytes file = scale.Store().Get(kind, kKeyFile).value_or(TMyBytes{});
        const size_t index = request.Head.Param;
        if (index == 0) {
            const auto size = static_cast<uint32_t>(file.size());
            return {scale.Reply(request, cmd, {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)})};
        }
        if (index == Chunks(file.size()) + 1) {
            const std::string md5 = Md5Hex(file.data(), file.size());
            return {scale.Reply(request, cmd, TMyBytes(md5.begin(), md5.end()))};
        }
        if (index > Chunks(file.size())) return {scale.Error(request, 1)};
        const size_t offset = (index - 1) * kTouchFileChunk;
        const size_t length = std::min<size_t>(kTouchFileChunk, file.size() - offset);
        return {scale.Reply(request, cmd,
                            TMyBytes(file.begin() + static_cast<ptrdiff_t>(offset),
                                     file.begin() + static_cast<ptrdiff_t>(offset + length)))};
    };
}

}  // namespace

// The boot system and flash erase files arrive the same way under one command; the scale keeps
// whichever came last as data kind 4101.
SCALESIM_HANDLER(kCmdBootFlash, TouchFileDownload(4101));
SCALESIM_HANDLER(kCmdTouchParamDown, TouchFileDownload(12291));
SCALESIM_HANDLER(kCmdTouchParamUp, TouchFileUpload(12291, kCmdTouchParamUp));
SCALESIM_HANDLER(kCmdTouchHotkeyDown, TouchFileDownload(12292));
SCALESIM_HANDLER(kCmdTouchHotkeyUp, TouchFileUpload(12292, kCmdTouchHotkeyUp));

}  // namespace scalink::sim
