// The scale side of the zip file of product images: taken in numbered 1024-byte chunks from chunk
// 0 (there is no size header, so the file grows as chunks arrive), handed back as its size, its
// chunks and its MD5, and deleted.
#include "tools/scalesim/file_transfer_kit.h"

#include "items/file_chunks.h"
#include "items/md5_text.h"

#include <algorithm>
#include <cstring>

namespace scalink::sim {
namespace {

constexpr int32_t kKindZip = 12288;
constexpr uint16_t kCmdZipUp = 0x5001;

std::vector<TMyBytes> HandleZipDown(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.size() < 4) return {scale.Error(request, kReasonFileChunk)};
    const uint32_t number = scalink::ReadLE32(request.Data);
    const uint64_t offset = uint64_t{number} * kFileChunkSize;
    const size_t length = request.Data.size() - 4;
    bool placed = false;
    scale.Store().Modify(kKindZip, 0, [&](TMyBytes& file) {
        if (number == 0) file.clear();
        // A chunk goes where its number says, right after the file so far or over a chunk sent before.
        if (offset <= file.size() && offset + length <= kSimMaxFileBytes) {
            file.resize(std::max<size_t>(file.size(), offset + length));
            std::copy(request.Data.begin() + 4, request.Data.end(),
                      file.begin() + static_cast<ptrdiff_t>(offset));
            placed = true;
        }
        return true;
    });
    if (!placed) return {scale.Error(request, kReasonFileChunk)};
    return {EchoChunk(scale, request, number)};
}

// Param 0: the size (4 bytes, big-endian); 1 .. n: chunk Param - 1; n + 1: the MD5 text.
std::vector<TMyBytes> HandleZipUp(TSimScale& scale, const TSimRequest& request)
{
    const uint16_t param = request.Head.Param;
    TMyBytes data;
    bool known = true;
    const TMyBytes none;
    const auto answer = [&](const TMyBytes& file) {
        const auto chunks =
            static_cast<uint64_t>(ChunkCount(static_cast<int64_t>(file.size()), kFileChunkSize));
        if (param == 0) {
            scalink::AppendBE32(data, static_cast<uint32_t>(file.size()));
        } else if (param <= chunks) {
            const size_t offset = size_t{param - 1u} * kFileChunkSize;
            const size_t length = std::min<size_t>(kFileChunkSize, file.size() - offset);
            data.assign(file.begin() + static_cast<ptrdiff_t>(offset),
                        file.begin() + static_cast<ptrdiff_t>(offset + length));
        } else if (param == chunks + 1) {
            const std::string md5 = Md5Text(file);
            data.assign(md5.begin(), md5.end());
        } else {
            known = false;
        }
    };
    // No zip held answers as an empty one.
    if (!ViewHeldFile(scale, kKindZip, answer)) answer(none);
    if (!known) return {scale.Error(request, kReasonFileChunk)};
    return {scale.Reply(request, kCmdZipUp, data)};
}

}  // namespace

SCALESIM_HANDLER(0x4001, HandleZipDown);
SCALESIM_HANDLER(0x5001, HandleZipUp);
SCALESIM_HANDLER(0x9001, ForgetFiles({kKindZip}));

}  // namespace scalink::sim
