/*
 * Uploads a zip of product images into the export file and checks it against the MD5 the scale
 * reports; download and delete come from ChunkedFileItem. Request 0 answers the size. The middle
 * requests answer the file's chunks, which are appended in order. The last request answers the MD5
 * text, which is compared with the MD5 of what was written.
 */
#include "label/img_zip_file_item.h"

#include "items/answer_rules.h"
#include "items/code_page.h"
#include "items/file_chunks.h"
#include "items/md5_text.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>

namespace scalink {
namespace {

// Lowers only A to Z; it is applied to the scale's MD5 text before the comparison.
std::u16string LowerAscii(std::u16string Text)
{
    for (char16_t& c : Text) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return Text;
}

}  // namespace

TSDKSttpSendResult TSDKSttpImgZipFileItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    return UploadStep(Index, Data, kCmdZipUp);
}

TSDKSttpRecvCheck TSDKSttpImgZipFileItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    if (Data.size() <= 12) {
        DoCommonProgress(Data, index, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Data);
    if (head.CMD != kCmdZipUp) {
        // A wrong command reports progress at FDataIndex, not at this request's number.
        DoCommonProgress(Data, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    // An answer to another request (a late one to an earlier packet among them) is waited past.
    if (head.Param != static_cast<uint16_t>(Index)) return RetryOtherPacket(*this, index);
    const int32_t length = AnswerDataLength(Data);
    TStream& file = *ExecParams().FileStream;
    if (Index == 0) {
        if (length < 4) {
            DoProgress(SDK_ERR_SHORT_DATA, index, static_cast<uint32_t>(FTotal));
            return rcStop;
        }
        // Unlike the image map's size, this one is big-endian.
        const uint32_t size = ReadBE32(Data, kSttpHeaderSize);
        FTotalLength = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX - 2 * kFileChunkSize));
        // Two requests more than the chunks: request 0 for the size and the last one for the MD5.
        FTotal = static_cast<int32_t>(ChunkCount(FTotalLength, kFileChunkSize)) + 2;
        // The file holds exactly the zip: no byte-order mark, whatever code page came with its name.
        file.SetSize(0);
        file.SetPosition(0);
        FParamCount = 0;
        return rcContinue;
    }
    if (Index == FTotal - 1) return CheckWrittenFile(Index, Data);
    // Each chunk is appended whole at the end of the file, not cut to the announced size.
    file.Seek(0, TSeekOrigin::soEnd);
    if (length > 0) file.WriteBuffer(Data.data() + kSttpHeaderSize, length);
    DoProgress(SDK_PROGRESS, index, static_cast<uint32_t>(FTotal));
    FParamCount = 0;
    return rcContinue;
}

TSDKSttpRecvCheck TSDKSttpImgZipFileItem::CheckWrittenFile(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    const int32_t length = AnswerDataLength(Data);
    const std::u16string text =
        DecodeText(Data.data() + kSttpHeaderSize, static_cast<size_t>(std::max(length, 0)), DeviceCodePage());
    const std::string md5 = Md5Text(*ExecParams().FileStream);
    if (LowerAscii(text) != std::u16string(md5.begin(), md5.end())) {
        DoProgress(SDK_ERR_FILE_CHECK, index, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    DoProgress(SDK_PROGRESS, index, static_cast<uint32_t>(FTotal));
    FParamCount = 0;
    return rcContinue;
}

}  // namespace scalink
