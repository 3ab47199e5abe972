/*
 * Keeps whole files in the record store, each as the single record under key 0 of its kind, and
 * serves them back in numbered chunks. ScaleFile and SetScaleFile read and replace that record,
 * and FilePart cuts the slice that an upload handler appends after its header. The archive is read
 * in 2048-byte chunks whose number (from 1) comes in the request data. FileWithMd5Upload steps by
 * the request's Param through the size, 1024-byte chunks and a closing MD5. Both answer error
 * reason 1 for a part past the end.
 */
#include "tools/scalesim/scale_file_handlers.h"

#include "support/md5_digest.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"
#include "tools/scalesim/table_handler_kit.h"

#include <algorithm>

namespace scalink::sim {

TMyBytes ScaleFile(TSimScale& scale, int32_t kind)
{
    // A missing record reads as an empty file, so an upload of a file never sent reports size 0.
    return scale.Store().Get(kind, 0).value_or(TMyBytes{});
}

void SetScaleFile(TSimScale& scale, int32_t kind, TMyBytes content)
{
    scale.Store().Put(kind, 0, std::move(content));
}

TMyBytes FilePart(const TMyBytes& file, size_t offset, size_t size, bool pad)
{
    TMyBytes part;
    // An offset at or past the end gives an empty part (all zeros when pad). Otherwise the slice
    // is cut at the file's end: a 3000-byte file at offset 2048, size 2048, gives 952 bytes, or
    // 2048 with pad.
    if (offset < file.size())
        part.assign(file.begin() + static_cast<ptrdiff_t>(offset),
                    file.begin() + static_cast<ptrdiff_t>(std::min(file.size(), offset + size)));
    if (pad) part.resize(size, 0);
    return part;
}

namespace {

constexpr uint8_t kReasonNoSuchPart = 1;
constexpr size_t kArchiveChunk = 2048;
constexpr size_t kFileChunk = 1024;

std::vector<TMyBytes> HandleArchiveLength(TSimScale& scale, const TSimRequest& request)
{
    TMyBytes data;
    AppendBE32(data, static_cast<uint32_t>(ScaleFile(scale, kKindLogArchive).size()));
    return {scale.Reply(request, request.Head.CMD, data)};
}

// Chunk c (from 1) of the archive: its number, then 2048 bytes, the last chunk padded with zeros.
std::vector<TMyBytes> HandleArchiveChunk(TSimScale& scale, const TSimRequest& request)
{
    const TMyBytes file = ScaleFile(scale, kKindLogArchive);
    const uint32_t chunk = ReadBE32(request.Data, 0);
    // Rounds up: 4097 bytes make 3 chunks. An empty archive has 0 chunks, so every chunk number is
    // refused.
    const size_t chunks = (file.size() + kArchiveChunk - 1) / kArchiveChunk;
    if (request.Data.size() < 4 || chunk == 0 || chunk > chunks)
        return {scale.Error(request, kReasonNoSuchPart)};
    TMyBytes data;
    AppendBE32(data, chunk);
    // Chunk 3 of a 4097-byte archive starts at offset 4096 and carries 1 byte followed by 2047
    // zeros.
    const TMyBytes part = FilePart(file, (chunk - 1) * kArchiveChunk, kArchiveChunk, true);
    data.insert(data.end(), part.begin(), part.end());
    return {scale.Reply(request, request.Head.CMD, data)};
}

}  // namespace

TSimHandler FileWithMd5Upload(int32_t kind)
{
    return [kind](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        const TMyBytes file = ScaleFile(scale, kind);
        // For a 2500-byte file, chunks is 3: Param 1 to 3 give the chunks, 4 gives the MD5 and 5
        // or more an error. An empty file answers its MD5 at Param 1.
        const size_t chunks = (file.size() + kFileChunk - 1) / kFileChunk;
        const size_t step = request.Head.Param;
        TMyBytes data;
        if (step == 0) {
            AppendBE32(data, static_cast<uint32_t>(file.size()));
        } else if (step <= chunks) {
            // Not padded, so the last chunk is only as long as what remains.
            data = FilePart(file, (step - 1) * kFileChunk, kFileChunk, false);
        } else if (step == chunks + 1) {
            const std::string md5 = Md5Hex(file.data(), file.size());
            data.assign(md5.begin(), md5.end());
        } else {
            return {scale.Error(request, kReasonNoSuchPart)};
        }
        return {scale.Reply(request, request.Head.CMD, data)};
    };
}

SCALESIM_HANDLER(0x5005, HandleArchiveLength);
SCALESIM_HANDLER(0x5006, HandleArchiveChunk);
SCALESIM_HANDLER(0x65F2, FileWithMd5Upload(kKindDatabase));

}  // namespace scalink::sim
