// Import text files through every registered data type: the line index, the row split and the
// item's field codecs. The first bytes pick the data type, the way in (a download task whose scale
// confirms every packet, or the stream mode of the data and HTTP caches) and the code pages; the
// rest is the file, taken as it is or, so that the fuzzer reaches every codec at once, made into
// rows under a header of the item's own column names with as many cells as the header has. Items
// added to the registry are covered without a change here.
#include "fuzz_task.h"
#include "items/code_page.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace scalink;

namespace {

constexpr int kMaxStreamPackets = 4096;

void StreamMode(const TSDKSttpCustomItemClass& cls, TMyBytes file)
{
    // The host's stream outlives the item that reads it.
    TMemoryStream stream;
    std::unique_ptr<TSDKSttpCustomItem> item;
    std::filesystem::path path;
    try {
        if (cls.CreateFromStream) {
            stream.Bytes() = std::move(file);
            item = cls.CreateFromStream(&stream);
        } else if (cls.CreateFromFile) {
            // The file-name form reads a real file; a per-process name keeps parallel jobs apart.
            path = std::filesystem::temp_directory_path() / ("scalink_fuzz_" + std::to_string(getpid()) + ".txt");
            TMemoryStream(std::move(file)).SaveToFile(path);
            item = cls.CreateFromFile(path.u16string());
        }
        if (item) {
            for (int32_t index = 0; index < kMaxStreamPackets; ++index) {
                TMyBytes data;
                if (item->Stream_GetSendData(index, data) == srExit) break;
            }
        }
    } catch (...) {
        // The cache exports' result 0.
    }
}

// The import column names of the data type's field table.
std::vector<std::u16string> ColumnNames(int32_t DataType, uint16_t Version, int32_t CodePage)
{
    fuzz::TFuzzTask probe(ptDown, DataType, 101, Version, CodePage);
    std::vector<std::u16string> names;
    if (const auto item = probe.CreateItem()) {
        for (const TSDKRAMFieldInfo& field : item->FFields)
            if (field.ImportName != kFieldNameNil && field.ImportName != kFieldNameReserve)
                names.push_back(field.ImportName);
    }
    return names;
}

// A header of some of the columns (by the mask bits) and one row per line of the body, its cells
// split at TAB and padded or cut to the header's count, encoded in the file's code page.
TMyBytes ComposeFile(const std::vector<std::u16string>& names, uint32_t mask, const TMyBytes& body,
                     int32_t codePage, bool byteOrderMark)
{
    std::u16string text;
    size_t columns = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names.size() > 32 || mask & (1u << i)) {
            text += (columns++ ? u"\t" : u"") + names[i];
        }
    }
    text += u"\r\n";
    const std::u16string decoded = DecodeText(body, 65001);
    size_t start = 0;
    while (start <= decoded.size()) {
        size_t end = decoded.find(u'\n', start);
        if (end == std::u16string::npos) end = decoded.size();
        const std::u16string line = decoded.substr(start, end - start);
        size_t cell = 0, at = 0;
        for (; cell < columns; ++cell) {
            if (cell) text += u'\t';
            const size_t tab = at <= line.size() ? line.find(u'\t', at) : std::u16string::npos;
            if (at <= line.size()) text += line.substr(at, tab == std::u16string::npos ? tab : tab - at);
            at = tab == std::u16string::npos ? line.size() + 1 : tab + 1;
        }
        text += u"\r\n";
        start = end + 1;
    }
    const int32_t encoding = codePage == 1200 || codePage == 1201 ? codePage : 65001;
    TMyBytes bytes;
    if (byteOrderMark) bytes = EncodeText(u"\uFEFF", encoding);
    EncodeTextAppend(text, encoding, bytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::TFuzzInput in(data, size);
    const TSDKItemRegistration* entry = fuzz::PickItem(in);
    if (!entry) return 0;
    const uint8_t mode = in.Byte();
    const int32_t deviceCodePage = fuzz::PickCodePage(in);
    const int32_t fileCodePage = fuzz::PickCodePage(in);
    const uint16_t version = in.Word();
    TMyBytes file;
    if (mode & 2) {
        const uint32_t mask = static_cast<uint32_t>(in.Word()) << 16 | in.Word();
        file = ComposeFile(ColumnNames(entry->DataType, version, deviceCodePage), mask, in.Rest(), fileCodePage,
                           mode & 4);
    } else {
        file = in.Rest();
    }

    if (mode & 1) {
        StreamMode(entry->Class, std::move(file));
        return 0;
    }
    fuzz::TFuzzTask task(ptDown, entry->DataType, 101, version, deviceCodePage);
    task.SetImportFile(std::move(file), fileCodePage);
    if (auto item = task.CreateItem()) {
        // The scale confirms every packet it is sent.
        const auto confirm = [&](const TMyBytes& request) {
            return TSttpProtocol::Package(kSttpSign, item->FDeviceNo, kCmdSuccess,
                                          TSttpProtocol::GetHeadInfo(request).Param, 0, {});
        };
        task.RunSteps(*item, confirm, [] { return false; }, kMaxStreamPackets);
    }
    return 0;
}
