// The scale side of the files sent as a size header and numbered 1024-byte chunks: the four TrueType
// slots, logo, advertisement picture and video, auto-mode form and image map, each kept as a file of
// its data kind; and the image map's upload in 1020-byte pieces.
#include "tools/scalesim/file_transfer_kit.h"

#include "items/file_chunks.h"

#include <algorithm>

namespace scalink::sim {
namespace {

constexpr int32_t kKindTTF1 = 35, kKindTTF2 = 36, kKindTTF3 = 37, kKindTTF4 = 38;
constexpr int32_t kKindImageMap = 40;
constexpr int32_t kKindLogo = 4103, kKindADImage = 4104, kKindADVideo = 4105, kKindAutoModeForm = 4106;
// The hotkey file arrives with the first TrueType slot's command: the scale keeps it under both.
constexpr int32_t kKindHotkeyFile = 12293;
// The text file shares the TrueType slots' delete command: the scale forgets all five at once.
constexpr int32_t kKindText = SDK_DT_TEXT;
constexpr size_t kMapPiece = 1020;

// Packet 0 answers the map's size after the number 0; packet i answers i and the map's bytes from
// (i - 1) * 1020, 1020 of them or what remains.
std::vector<TMyBytes> HandleImageMapUp(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.size() < 4) return {scale.Error(request, kReasonFileChunk)};
    const uint32_t number = scalink::ReadLE32(request.Data);
    TMyBytes data;
    scalink::AppendLE32(data, number);
    bool known = true;
    const TMyBytes none;
    const auto answer = [&](const TMyBytes& map) {
        if (number == 0) {
            scalink::AppendLE32(data, static_cast<uint32_t>(map.size()));
            return;
        }
        const uint64_t offset = uint64_t{number - 1u} * kMapPiece;
        if (offset >= map.size()) {
            known = false;
            return;
        }
        const size_t length = std::min<size_t>(kMapPiece, map.size() - offset);
        data.insert(data.end(), map.begin() + static_cast<ptrdiff_t>(offset),
                    map.begin() + static_cast<ptrdiff_t>(offset + length));
    };
    if (!ViewHeldFile(scale, kKindImageMap, answer)) answer(none);
    if (!known) return {scale.Error(request, kReasonFileChunk)};
    return {scale.Reply(request, 0x6537, data)};
}

}  // namespace

SCALESIM_HANDLER(0x4015, HeaderChunksHandler({kKindTTF1, kKindHotkeyFile}));
SCALESIM_HANDLER(0x4016, HeaderChunksHandler({kKindTTF2}));
SCALESIM_HANDLER(0x4017, HeaderChunksHandler({kKindTTF3}));
SCALESIM_HANDLER(0x4013, HeaderChunksHandler({kKindTTF4}));
SCALESIM_HANDLER(0x4014, ForgetFiles({kKindTTF1, kKindTTF2, kKindTTF3, kKindTTF4, kKindText}));
SCALESIM_HANDLER(0x400C, HeaderChunksHandler({kKindLogo}));
SCALESIM_HANDLER(0x400D, ForgetFiles({kKindLogo}));
SCALESIM_HANDLER(0x400E, HeaderChunksHandler({kKindADImage}));
SCALESIM_HANDLER(0x400F, ForgetFiles({kKindADImage}));
SCALESIM_HANDLER(0x4010, HeaderChunksHandler({kKindADVideo}));
SCALESIM_HANDLER(0x4011, ForgetFiles({kKindADVideo}));
SCALESIM_HANDLER(0x4018, HeaderChunksHandler({kKindAutoModeForm}));
SCALESIM_HANDLER(0x4019, ForgetFiles({kKindAutoModeForm}));
SCALESIM_HANDLER(0x401A, HeaderChunksHandler({kKindImageMap}));
SCALESIM_HANDLER(0x401B, ForgetFiles({kKindImageMap}));
SCALESIM_HANDLER(0x6537, HandleImageMapUp);

}  // namespace scalink::sim
