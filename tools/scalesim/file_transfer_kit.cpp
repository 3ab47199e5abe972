/*
 * Keeps chunked file transfers in the scale's record store. A finished file sits under key 0 of
 * its kind. A file still arriving sits under key 0 of PendingKind(kind), a negative kind (4097
 * becomes -4098) that differs from every non-negative kind. A transfer starts with a zero-filled
 * buffer of the announced size, copies chunks into it at fixed offsets, and a commit copies the
 * buffer to each target kind. FirmwareFileHandler and HeaderChunksHandler build command handlers
 * from these steps for two packet layouts, and ForgetFiles drops both the held file and the one
 * still arriving.
 */
#include "tools/scalesim/file_transfer_kit.h"

#include "items/file_chunks.h"
#include "items/md5_text.h"

#include <algorithm>
#include <cstring>

namespace scalink::sim {
namespace {

constexpr uint32_t kFileKey = 0;

}  // namespace

std::optional<TMyBytes> HeldFile(TSimScale& scale, int32_t kind)
{
    return scale.Store().Get(kind, kFileKey);
}

void HoldFile(TSimScale& scale, int32_t kind, TMyBytes file)
{
    scale.Store().Put(kind, kFileKey, std::move(file));
}

void StartPendingFile(TSimScale& scale, int32_t kind, uint32_t size)
{
    scale.Store().Put(PendingKind(kind), kFileKey, TMyBytes(size, 0));
}

std::optional<size_t> PendingSize(TSimScale& scale, int32_t kind)
{
    std::optional<size_t> size;
    // View leaves size empty when no file is on its way, and the handlers turn that into a chunk
    // error.
    scale.Store().View(PendingKind(kind), kFileKey, [&](const TMyBytes& file) { size = file.size(); });
    return size;
}

bool ViewHeldFile(TSimScale& scale, int32_t kind, const std::function<void(const TMyBytes& file)>& look)
{
    return scale.Store().View(kind, kFileKey, look);
}

bool PutPendingChunk(TSimScale& scale, int32_t kind, uint64_t offset, const uint8_t* bytes, size_t length,
                     size_t chunkSize)
{
    bool placed = false;
    // With no file on its way, Modify is never reached.
    if (scale.Store().Count(PendingKind(kind)) == 0) return false;
    scale.Store().Modify(PendingKind(kind), kFileKey, [&](TMyBytes& file) {
        // A chunk must start inside the file and fill exactly up to the next chunk boundary or the
        // end: with a 2500-byte file and 1024-byte chunks, the chunk at offset 2048 must be 452
        // bytes long.
        if (offset < file.size() && length == std::min<uint64_t>(chunkSize, file.size() - offset)) {
            std::memcpy(file.data() + offset, bytes, length);
            placed = true;
        }
        return true;
    });
    return placed;
}

bool CommitPendingFile(TSimScale& scale, int32_t kind, const std::vector<int32_t>& into,
                       const std::string* expectedMd5)
{
    // The file stays on its way until the next one starts: a packet sent again after its answer was
    // lost is taken again, not refused.
    const std::optional<TMyBytes> file = scale.Store().Get(PendingKind(kind), kFileKey);
    if (!file) return false;
    // A digest mismatch leaves both the held file and the pending file as they were.
    if (expectedMd5 && Md5Text(*file) != *expectedMd5) return false;
    for (int32_t target : into) HoldFile(scale, target, *file);
    return true;
}

TMyBytes EchoChunk(const TSimScale& scale, const TSimRequest& request, uint32_t number)
{
    TMyBytes echo;
    scalink::AppendLE32(echo, number);
    return scale.Reply(request, kCmdSuccess, echo);
}

TSimHandler FirmwareFileHandler(int32_t kind, uint32_t minSize, uint32_t maxSize)
{
    return [=](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        const uint16_t param = request.Head.Param;
        if (param == 0) {
            // Param 0 announces the size, and anything other than four data bytes is refused
            // before the size is read.
            if (request.Data.size() != 4) return {scale.Error(request, kReasonFileChunk)};
            const uint32_t size = scalink::ReadBE32(request.Data);
            if (size < minSize || (maxSize > 0 && size > maxSize) || size > kSimMaxFileBytes)
                return {scale.Error(request, kReasonFileSize)};
            StartPendingFile(scale, kind, size);
            return {EchoChunk(scale, request, param)};
        }
        const auto size = PendingSize(scale, kind);
        if (!size) return {scale.Error(request, kReasonFileChunk)};
        const auto chunks = static_cast<uint64_t>(ChunkCount(static_cast<int64_t>(*size), kFileChunkSize));
        if (param <= chunks) {
            // param is at least 1 here, so with 1024-byte chunks Param 3 starts at byte 2048.
            const uint64_t offset = uint64_t{param - 1u} * kFileChunkSize;
            if (!PutPendingChunk(scale, kind, offset, request.Data.data(), request.Data.size(),
                                 kFileChunkSize))
                return {scale.Error(request, kReasonFileChunk)};
            return {EchoChunk(scale, request, param)};
        }
        // The packet after the last chunk carries the MD5 text, which must match the buffer before
        // it replaces the held file.
        if (param == chunks + 1) {
            const std::string md5(request.Data.begin(), request.Data.end());
            if (!CommitPendingFile(scale, kind, {kind}, &md5))
                return {scale.Error(request, kReasonFileCheck)};
            return {EchoChunk(scale, request, param)};
        }
        return {scale.Error(request, kReasonFileChunk)};
    };
}

TSimHandler HeaderChunksHandler(std::vector<int32_t> into)
{
    return [into](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        // into must hold at least one kind; the first one names the pending buffer.
        const int32_t kind = into.front();
        if (request.Data.size() < 4) return {scale.Error(request, kReasonFileChunk)};
        const uint32_t number = scalink::ReadLE32(request.Data);
        if (number == 0) {
            if (request.Data.size() != 8) return {scale.Error(request, kReasonFileChunk)};
            const uint32_t size = scalink::ReadLE32(request.Data, 4);
            if (size > kSimMaxFileBytes) return {scale.Error(request, kReasonFileSize)};
            StartPendingFile(scale, kind, size);
            // A zero-size file has no chunk to wait for, so it is committed at once.
            if (size == 0) CommitPendingFile(scale, kind, into);
            return {EchoChunk(scale, request, number)};
        }
        const auto size = PendingSize(scale, kind);
        if (!size) return {scale.Error(request, kReasonFileChunk)};
        const uint64_t offset = uint64_t{number - 1u} * kFileChunkSize;
        if (!PutPendingChunk(scale, kind, offset, request.Data.data() + 4, request.Data.size() - 4,
                             kFileChunkSize))
            return {scale.Error(request, kReasonFileChunk)};
        // No MD5 closes this layout; the chunk with the last number commits the file.
        if (static_cast<int64_t>(number) == ChunkCount(static_cast<int64_t>(*size), kFileChunkSize))
            CommitPendingFile(scale, kind, into);
        return {EchoChunk(scale, request, number)};
    };
}

TSimHandler ForgetFiles(std::vector<int32_t> kinds)
{
    return [kinds](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        for (int32_t kind : kinds) {
            scale.Store().Clear(kind);
            scale.Store().Clear(PendingKind(kind));
        }
        return {scale.Success(request)};
    };
}

}  // namespace scalink::sim
