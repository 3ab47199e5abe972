/*
 * Sends the product images listed in an import file, each only when the scale asks for it, and
 * deletes them all with one request. Each row runs as one Index through two modes. In mode 0,
 * ReadRowImage fills the name, MD5 and size fields and the ask is sent. An answer of 1 switches to
 * mode 1, where the same Index repeats while sendPerImgIndex counts the header chunk and then the
 * data chunks. After the last chunk, mode returns to 0 and the next row follows.
 */
#include "label/img_md5_item.h"

#include "items/answer_rules.h"
#include "items/code_page.h"
#include "items/field_codec_names.h"
#include "items/file_chunks.h"
#include "items/item_columns.h"
#include "items/md5_text.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <filesystem>

namespace scalink {
namespace {

constexpr size_t kMaxNameBytes = 255;  // its length goes in one byte

// Registers the codec name "path" with its description; DescribeColumns names it for the first
// column.
const TSDKCodecNameRegistrar kPathName(nullptr, nullptr, "path",
                                       "the path of a file, in the import file's text; the file itself is read");

}  // namespace

TSDKSttpImgMD5Item::TSDKSttpImgMD5Item(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    switch (ExecParams().ProcType) {
        case ptDown:
            IndexImportLines();
            break;
        case ptDel:
            // A delete is one request.
            FTotal = 1;
            break;
        default:
            break;  // nothing to do: the first step ends the task
    }
}

void TSDKSttpImgMD5Item::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "A header line (any names), then one image per line; only the first column is read.";
    Columns.Columns.push_back({"(first column)", -1, 0, "path", "",
                               "the image file; its name without folder (in the scale's code page, at most 255 "
                               "bytes) and its MD5 are sent, the image only when the scale does not hold it"});
    TSDKSttpCustomItem::DescribeColumns(Columns);
}

bool TSDKSttpImgMD5Item::ReadRowImage(int32_t Param)
{
    // Every failure reports the unreadable file at progress Param + 1 and returns false, so the
    // caller only has to exit.
    const auto report = [&] {
        DoProgress(SDK_ERR_FILE_UNREADABLE, static_cast<uint32_t>(Param) + 1, static_cast<uint32_t>(FTotal));
        return false;
    };
    const TSKDExecParams& params = ExecParams();
    const TMyStrings cells = ReadImportValues(params.FileStream, params.FileCodePage, Param);
    if (cells.empty()) return report();
    FImagePath = cells[0];
    // Both separators are accepted; a path without one is its own name.
    const size_t slash = FImagePath.find_last_of(u"/\\");
    const std::u16string name = slash == std::u16string::npos ? FImagePath : FImagePath.substr(slash + 1);
    getFileNamedata = EncodeText(name, DeviceCodePage());
    getFileNameLen = static_cast<int32_t>(getFileNamedata.size());
    std::error_code error;
    const std::filesystem::path path(FImagePath);
    const auto size = std::filesystem::file_size(path, error);
    // The size limit keeps the image size within int32_t with room for one more chunk.
    if (error || getFileNameLen == 0 || getFileNamedata.size() > kMaxNameBytes ||
        size > static_cast<uintmax_t>(INT32_MAX - kImgMD5ChunkSize))
        return report();
    try {
        const std::string md5 = Md5TextOfFile(path);
        getMD5data.assign(md5.begin(), md5.end());
    } catch (const EStreamError&) {
        return report();
    }
    getMD5Len = static_cast<int32_t>(getMD5data.size());
    perImgSize = static_cast<int32_t>(size);
    perImgPackageNumer = static_cast<int32_t>(ChunkCount(perImgSize, kImgMD5ChunkSize));
    sendPerImgIndex = 0;
    return true;
}

TMyBytes TSDKSttpImgMD5Item::NameAndMd5() const
{
    TMyBytes data;
    data.reserve(2 + getFileNamedata.size() + getMD5data.size());
    // The casts keep the low 8 bits; ReadRowImage holds the name to 255 bytes.
    data.push_back(static_cast<uint8_t>(getFileNameLen));
    data.insert(data.end(), getFileNamedata.begin(), getFileNamedata.end());
    data.push_back(static_cast<uint8_t>(getMD5Len));
    data.insert(data.end(), getMD5data.begin(), getMD5data.end());
    return data;
}

TSDKSttpSendResult TSDKSttpImgMD5Item::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Past the last row the task ends successfully.
    if (Index >= FTotal || Index < 0) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    const auto row = static_cast<uint16_t>(Index);
    if (mode == 0) {
        // ReadRowImage has already reported its failure.
        if (!ReadRowImage(Index)) return srExit;
        Data = Package(kCmdImgMD5Ask, row, NameAndMd5());
        return srContinue;
    }
    TMyBytes payload;
    AppendLE32(payload, static_cast<uint32_t>(sendPerImgIndex));
    if (sendPerImgIndex == 0) {
        // The image is read once, when its sending starts (it may have changed since the ask).
        try {
            FImageStream->LoadFromFile(std::filesystem::path(FImagePath));
        } catch (const EStreamError&) {
            DoProgress(SDK_ERR_FILE_UNREADABLE, static_cast<uint32_t>(Index) + 1,
                       static_cast<uint32_t>(FTotal));
            return srExit;
        }
        // The size is taken again from the loaded stream, limited as in ReadRowImage but clamped
        // rather than refused, and the chunks are recounted from it.
        perImgSize =
            static_cast<int32_t>(std::min<int64_t>(FImageStream->Size(), INT32_MAX - kImgMD5ChunkSize));
        perImgPackageNumer = static_cast<int32_t>(ChunkCount(perImgSize, kImgMD5ChunkSize));
        AppendLE32(payload, static_cast<uint32_t>(perImgSize));
        const TMyBytes nameAndMd5 = NameAndMd5();
        payload.insert(payload.end(), nameAndMd5.begin(), nameAndMd5.end());
    } else {
        // Chunk k holds the bytes from (k - 1) * 1020; the last one what remains.
        const int64_t offset = int64_t{sendPerImgIndex - 1} * kImgMD5ChunkSize;
        // Example: with perImgSize 2500 and perImgPackageNumer 3, chunks 1 and 2 carry 1020 bytes
        // each from offsets 0 and 1020, and chunk 3 carries 2500 - 2040 = 460.
        const int64_t length = sendPerImgIndex >= perImgPackageNumer ? perImgSize - offset : kImgMD5ChunkSize;
        AppendStreamBytes(payload, *FImageStream, offset, length);
    }
    Data = Package(kCmdImgMD5Send, row, payload);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpImgMD5Item::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    const auto total = static_cast<uint32_t>(FTotal);
    if (Data.size() <= 12 || TSttpProtocol::GetHeadInfo(Data).CMD != kCmdSuccess) {
        DoCommonProgress(Data, index, total);
        return rcStop;
    }
    if (mode == 1) {
        // Chunks run from 0 (the header) to perImgPackageNumer, so the one whose number reaches
        // perImgPackageNumer is the last; with no data chunks the header itself is the last.
        const bool last = sendPerImgIndex >= perImgPackageNumer;
        ++sendPerImgIndex;
        // rcContinuePackage keeps the same Index, so Down_GetSendData sends the next chunk of this
        // image.
        if (!last) return rcContinuePackage;
        DoProgress(SDK_PROGRESS, index, total);
        mode = 0;
        // The loaded image is dropped once it is sent, before the next row.
        FImageStream->Clear();
        return rcContinue;
    }
    // The answer to an ask is one byte: 1 when the scale wants the image. Without it nothing can be
    // told, and nothing is taken for granted.
    if (AnswerDataLength(Data) < 1) {
        DoProgress(SDK_ERR_SHORT_DATA, index, total);
        return rcStop;
    }
    if (Data[kSttpHeaderSize] == 1) {
        // ReadRowImage set sendPerImgIndex to 0, so the repeated Index starts with the header
        // chunk.
        mode = 1;
        return rcContinuePackage;
    }
    // Any other value skips the image and goes on to the next row.
    DoProgress(SDK_PROGRESS, index, total);
    return rcContinue;
}

TSDKSttpSendResult TSDKSttpImgMD5Item::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    // No data: the request alone deletes every image.
    Data = Package(kCmdImgMD5Delete, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpImgMD5Item::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmDeleteAnswer(*this, Index, Data);
}

}  // namespace scalink
