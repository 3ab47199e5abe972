/*
 * Sends the font files listed in an INI file to the scale, followed by a closing packet with the
 * code page. The constructor reads the INI, checks every listed file and sums their sizes.
 * Down_GetSendData then walks the files chunk by chunk through FFileIndex and FOffset, while
 * Down_SetRecvData reads each reply and skips the rest of any file the scale declines. FProgress
 * counts bytes until the closing packet sets it to kAllSent, which is how both methods tell that
 * the package is finished.
 */
#include "label/font_item.h"

#include "items/code_page.h"
#include "items/file_chunks.h"
#include "items/item_columns.h"
#include "items/task_context.h"
#include "protocol/sttp_frame.h"
#include "support/ini_entries.h"
#include "support/stream.h"


#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace scalink {
namespace {

// The INI file's entries in file order, from the task's loaded file in any of the encodings an
// import file may have (read as UTF-8 for the parser).
std::vector<TIniEntry> ReadIniEntries(TStream* Stream, int32_t CodePage)
{
    if (!Stream) return {};
    Stream->SetPosition(0);
    TMyBytes bytes = Stream->ReadRest();
    size_t skip = 0;
    if (CodePage == kCodePageUTF8 && bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB &&
        bytes[2] == 0xBF)
        skip = 3;
    // For UTF-16 the first two bytes are always dropped as the byte-order mark.
    if ((CodePage == kCodePageUTF16LE || CodePage == kCodePageUTF16BE) && bytes.size() >= 2) skip = 2;
    const std::u16string text = DecodeText(bytes.data() + skip, bytes.size() - skip, CodePage);
    const TMyBytes utf8 = EncodeText(text, kCodePageUTF8);
    return ParseIniText(std::string(utf8.begin(), utf8.end()));
}

std::u16string Utf16(const std::string& Text)
{
    return DecodeText(reinterpret_cast<const uint8_t*>(Text.data()), Text.size(), kCodePageUTF8);
}

// A whole number as the INI values are read: decimal or 0x-prefixed hexadecimal, else Default.
int32_t IntegerOr(const std::string& Text, int Base, int32_t Default)
{
    if (Text.empty()) return Default;
    errno = 0;
    char* end = nullptr;
    // With Base 0, strtoll reads a leading 0 as octal and 0x as hexadecimal. Leading white space
    // is accepted; trailing text is not.
    const long long value = std::strtoll(Text.c_str(), &end, Base);
    // Values up to 0xFFFFFFFF pass and come back through uint32_t, so 0xFFFFFFFF gives -1.
    // Overflowing or out-of-range text gives Default.
    if (errno != 0 || *end != '\0' || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<uint32_t>::max())
        return Default;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Font files are named inside the "Files" folder; a name that would reach outside it is none.
bool PlainFileName(const std::u16string& Name)
{
    // Any slash or backslash is refused, so no name can reach a subfolder or a path elsewhere.
    return !Name.empty() && Name != u"." && Name != u".." &&
           Name.find_first_of(u"/\\") == std::u16string::npos;
}

}  // namespace

TSDKSttpFontItem::TSDKSttpFontItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    FData.assign(kFontChunkSize, 0);
    const TSKDExecParams& params = ExecParams();
    const std::string language = std::to_string(DeviceInfo().ALanguage);
    for (const TIniEntry& entry : ReadIniEntries(params.FileStream, params.FileCodePage)) {
        // A later CodePage entry for the same language overrides an earlier one. File entries keep
        // file order, duplicates included.
        if (SameIniName(entry.Section, "CodePage") && entry.Key == language) {
            FCodePage = IntegerOr(entry.Value, 0, 0);
        } else if (entry.Section == language) {
            // Keys are hexadecimal, so D550 gives 0xD550; a key that does not parse becomes
            // command 0.
            FCMDs.push_back(IntegerOr(entry.Key, 16, 0));
            FFiles.push_back(Utf16(entry.Value));
        }
    }
    FFolder = std::filesystem::path(params.FileName).parent_path() / "Files";
    int64_t total = 0;
    for (const std::u16string& name : FFiles) {
        const std::filesystem::path path = FFolder / std::filesystem::path(name);
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        // Any failure throws with the path: a size that cannot be read, a name that is not plain,
        // or a path that is not a regular file.
        if (!PlainFileName(name) || error || !std::filesystem::is_regular_file(path, error)) {
            throw std::runtime_error("Font File [" + path.string() + "] Not Found!");
        }
        FSizes.push_back(static_cast<int64_t>(size));
        total += static_cast<int64_t>(size);
        // Keeping the total below kAllSent means no byte count can be mistaken for the finished
        // marker.
        if (total >= kAllSent) throw std::length_error("the font files are too large for a 32-bit total");
    }
    FTotal = static_cast<int32_t>(total);
}

TSDKSttpFontItem::~TSDKSttpFontItem() = default;

void TSDKSttpFontItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "An INI file, not a table: section [N], N the scale's language number in decimal, lists the font "
                    "files in sending order as COMMAND=file name (COMMAND in hexadecimal); section [CodePage] gives "
                    "N=code page. The font files lie in the folder Files beside the INI file.";
}

TFileStream* TSDKSttpFontItem::OpenFile(int32_t FileIndex)
{
    if (FOpenIndex != FileIndex) {
        FOpenFile.reset();
        // The index is recorded before opening, so a failed open is remembered and later calls for
        // that index return null without retrying.
        FOpenIndex = FileIndex;
        try {
            FOpenFile = std::make_unique<TFileStream>(
                FFolder / std::filesystem::path(FFiles[static_cast<size_t>(FileIndex)]),
                TFileStream::fmOpenRead);
        } catch (const EStreamError&) {
            return nullptr;
        }
    }
    return FOpenFile.get();
}

TSDKSttpSendResult TSDKSttpFontItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (FFiles.empty()) {
        DoProgress(SDK_ERR_FONT_NO_FILES, 0, total);
        return srExit;
    }
    // Also when files shrank since the sizes were taken: past the last file the package is closed.
    if (FProgress < FTotal && FFileIndex < static_cast<int32_t>(FFiles.size())) {
        TFileStream* file = OpenFile(FFileIndex);
        if (!file) {
            DoProgress(SDK_ERR_FILE_UNREADABLE, static_cast<uint32_t>(FProgress), total);
            return srExit;
        }
        // The remaining length comes from the file's current size, not from FSizes.
        const int64_t left = std::max<int64_t>(file->Size() - FOffset, 0);
        const int32_t length = static_cast<int32_t>(std::min<int64_t>(left, kFontChunkSize));
        FData.resize(static_cast<size_t>(length));
        file->SetPosition(FOffset);
        if (length > 0 && file->Read(FData.data(), length) != length) {
            DoProgress(SDK_ERR_FILE_UNREADABLE, static_cast<uint32_t>(FProgress), total);
            return srExit;
        }
        const auto cmd = static_cast<uint16_t>(FCMDs[static_cast<size_t>(FFileIndex)]);
        // Param is the chunk number. A 1300-byte file goes as chunks 0, 1 and 2 of 512, 512 and
        // 276 bytes. A 1024-byte file ends at chunk 1, since left equals 512 there.
        Data = Package(cmd, static_cast<uint16_t>(FOffset / kFontChunkSize), FData);
        FSentFileIndex = FFileIndex;
        FSentLast = left <= kFontChunkSize;
        FProgress += length;
        if (FSentLast) {
            FOffset = 0;
            ++FFileIndex;
        } else {
            FOffset += kFontChunkSize;
        }
        return srContinue;
    }
    // A call after the closing packet has gone ends the task with the final count.
    if (FProgress == kAllSent) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), total);
        return srExit;
    }
    TMyBytes codePage;
    AppendLE32(codePage, static_cast<uint32_t>(FCodePage));
    Data = Package(kCmdFontCodePage, 0, codePage);
    // The marker is set once the packet is built, so the next call sees the closing packet as
    // sent.
    FProgress = kAllSent;
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpFontItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    // A reply of 12 bytes or fewer ends the exchange through the common handler.
    if (Data.size() <= 12) {
        DoCommonProgress(Data, static_cast<uint32_t>(Index) + 1, total);
        return rcStop;
    }
    // Once the closing packet is out, every longer reply is accepted without progress.
    if (FProgress == kAllSent) return rcContinue;
    if (TSttpProtocol::GetHeadInfo(Data).CMD == kCmdSuccess) {
        DoProgress(SDK_PROGRESS, static_cast<uint32_t>(FProgress), total);
        return rcContinue;
    }
    // The scale declines the file of the chunk just sent: what remains of that file is skipped. When
    // that chunk was its file's last, nothing remains and the next file is sent whole.
    if (FSentFileIndex >= 0 && !FSentLast) {
        // FOffset has already moved past the declined chunk. For a 1300-byte file declined at
        // chunk 0, FOffset is 512 and FProgress 512, so 788 is added, making 1300.
        const int64_t size = FSizes[static_cast<size_t>(FSentFileIndex)];
        FProgress =
            static_cast<int32_t>(std::min<int64_t>(FProgress + std::max<int64_t>(size - FOffset, 0), FTotal));
        FFileIndex = FSentFileIndex + 1;
        FOffset = 0;
    }
    // A decline is reported as progress only when it concerns the last file.
    if (FSentFileIndex == static_cast<int32_t>(FFiles.size()) - 1)
        DoProgress(SDK_PROGRESS, static_cast<uint32_t>(FProgress), total);
    return rcContinue;
}

}  // namespace scalink
