// The scale side of the free-text files: each kept whole under its data type (key 0), received in
// 1024-byte chunks and, for the text file, read back in chunks of 1020 bytes; --dump writes each as
// file.txt of its folder.
#include "items/commodity/text_file_items.h"
#include "tools/scalesim/dump_writers.h"
#include "tools/scalesim/table_handler_kit.h"

#include <algorithm>

namespace scalink::sim {
namespace {

constexpr int32_t kKindCustomText = SDK_DT_CUSTOM_TEXT;
constexpr int32_t kKindCustomText2 = SDK_DT_CUSTOM_TEXT2;
constexpr int32_t kKindText = SDK_DT_TEXT;

// One command for both: a delete request carries no payload, a download packet its number.
std::vector<TMyBytes> HandleCustomText2(TSimScale& scale, const TSimRequest& request)
{
    static const TSimHandler download = ChunkedFileDownload(kKindCustomText2);
    static const TSimHandler clear = ClearTable(kKindCustomText2);
    return request.Data.empty() ? clear(scale, request) : download(scale, request);
}

// Request 0 gets the file's size at payload bytes 4-7; request q echoes q and carries the bytes
// from 1020 (q - 1).
std::vector<TMyBytes> HandleTextUp(TSimScale& scale, const TSimRequest& request)
{
    const TMyBytes file = scale.Store().Get(kKindText, 0).value_or(TMyBytes{});
    const uint32_t q = ReadLE32(request.Data, 0);
    TMyBytes payload;
    AppendLE32(payload, q);
    if (q == 0) {
        AppendLE32(payload, static_cast<uint32_t>(file.size()));
    } else {
        const size_t offset = std::min(file.size(), size_t{q - 1} * kTextUploadChunkSize);
        const size_t length = std::min<size_t>(kTextUploadChunkSize, file.size() - offset);
        payload.insert(payload.end(), file.begin() + static_cast<ptrdiff_t>(offset),
                       file.begin() + static_cast<ptrdiff_t>(offset + length));
    }
    return {scale.Reply(request, kCmdTextUp, payload)};
}

// --dump: the file as the scale keeps it.
void DumpTextFile(TSimScale&, const TSimRecordStore::TRecords& records, const std::filesystem::path& folder)
{
    for (const auto& [key, bytes] : records) WriteDumpFile(folder / "file.txt", bytes);
}

}  // namespace

SCALESIM_DUMP_WRITER(kKindCustomText, "custom-text", DumpTextFile);
SCALESIM_DUMP_WRITER(kKindCustomText2, "custom-text2", DumpTextFile);
SCALESIM_DUMP_WRITER(kKindText, "text", DumpTextFile);

SCALESIM_HANDLER(kCmdCustomTextDown, ChunkedFileDownload(kKindCustomText));
SCALESIM_HANDLER(kCmdCustomTextDelete, ClearTable(kKindCustomText));
SCALESIM_HANDLER(kCmdCustomText2, HandleCustomText2);
SCALESIM_HANDLER(kCmdTextDown, ChunkedFileDownload(kKindText));
// The text file's delete command is the TrueType slots' too: image_file_handlers.cpp answers it.
SCALESIM_HANDLER(kCmdTextUp, HandleTextUp);

}  // namespace scalink::sim
