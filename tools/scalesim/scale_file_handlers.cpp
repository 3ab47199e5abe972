#include "tools/scalesim/scale_file_handlers.h"

#include "support/md5_digest.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"
#include "tools/scalesim/table_handler_kit.h"

#include <algorithm>

namespace scalink::sim {

TMyBytes ScaleFile(TSimScale& scale, int32_t kind)
{
    return scale.Store().Get(kind, 0).value_or(TMyBytes{});
}

void SetScaleFile(TSimScale& scale, int32_t kind, TMyBytes content)
{
    scale.Store().Put(kind, 0, std::move(content));
}

namespace {

constexpr uint8_t kReasonNoSuchPart = 1;
constexpr size_t kArchiveChunk = 2048;
constexpr size_t kDatabaseChunk = 1024;

void AppendBE32(TMyBytes& data, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<uint8_t>(value >> shift));
}

// Bytes [offset, offset + size) of file, cut at its end; padded with zeros to size when pad.
TMyBytes Slice(const TMyBytes& file, size_t offset, size_t size, bool pad)
{
    TMyBytes part;
    if (offset < file.size())
        part.assign(file.begin() + static_cast<ptrdiff_t>(offset),
                    file.begin() + static_cast<ptrdiff_t>(std::min(file.size(), offset + size)));
    if (pad) part.resize(size, 0);
    return part;
}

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
    const size_t chunks = (file.size() + kArchiveChunk - 1) / kArchiveChunk;
    if (request.Data.size() < 4 || chunk == 0 || chunk > chunks)
        return {scale.Error(request, kReasonNoSuchPart)};
    TMyBytes data;
    AppendBE32(data, chunk);
    const TMyBytes part = Slice(file, (chunk - 1) * kArchiveChunk, kArchiveChunk, true);
    data.insert(data.end(), part.begin(), part.end());
    return {scale.Reply(request, request.Head.CMD, data)};
}

// By Param: 0 the size, 1 .. n the 1024-byte chunks (the last one as long as the rest), n + 1 the
// file's MD5 as text.
std::vector<TMyBytes> HandleDatabase(TSimScale& scale, const TSimRequest& request)
{
    const TMyBytes file = ScaleFile(scale, kKindDatabase);
    const size_t chunks = (file.size() + kDatabaseChunk - 1) / kDatabaseChunk;
    const size_t step = request.Head.Param;
    TMyBytes data;
    if (step == 0) {
        AppendBE32(data, static_cast<uint32_t>(file.size()));
    } else if (step <= chunks) {
        data = Slice(file, (step - 1) * kDatabaseChunk, kDatabaseChunk, false);
    } else if (step == chunks + 1) {
        const std::string md5 = Md5Hex(file.data(), file.size());
        data.assign(md5.begin(), md5.end());
    } else {
        return {scale.Error(request, kReasonNoSuchPart)};
    }
    return {scale.Reply(request, request.Head.CMD, data)};
}

}  // namespace

SCALESIM_HANDLER(0x5005, HandleArchiveLength);
SCALESIM_HANDLER(0x5006, HandleArchiveChunk);
SCALESIM_HANDLER(0x65F2, HandleDatabase);

}  // namespace scalink::sim
