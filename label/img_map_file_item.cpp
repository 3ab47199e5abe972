/*
 * Uploads the image map from the scale into the export file, while download and delete come from
 * ChunkedFileItem. Request 0 asks for the size. Each later request names a piece by number, and
 * each answer echoes that number before the piece's bytes. The size answer sets FTotalLength and
 * FTotal; FWritten then counts what was written, and the end step checks it against the announced
 * size.
 */
#include "label/img_map_file_item.h"

#include "items/answer_rules.h"
#include "items/file_chunks.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>

namespace scalink {
namespace {

// The size of one upload piece; the announced map size is divided by it to count the requests.
constexpr int32_t kMapPiece = 1020;

}  // namespace

TSDKSttpImgMapFileItem::TSDKSttpImgMapFileItem(TSDKTaskContext* SttpProtocol)
    : ChunkedFileItem(SttpProtocol, kCmdImgMapDown, kCmdImgMapDelete)
{
    PrepareTransfer();
}

TSDKSttpSendResult TSDKSttpImgMapFileItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (Index >= FTotal) {
        // Pieces shorter than 1020 bytes leave the map short of the size the scale announced.
        const bool complete = FWritten == FTotalLength;
        DoProgress(complete ? SDK_OK : SDK_ERR_SHORT_DATA, static_cast<uint32_t>(Index),
                   static_cast<uint32_t>(FTotal));
        return srExit;
    }
    TMyBytes request;
    AppendLE32(request, static_cast<uint32_t>(Index));
    // Only the size request carries a second word, the chunk size.
    if (Index == 0) AppendLE32(request, kFileChunkSize);
    Data = Package(kCmdImgMapUp, static_cast<uint16_t>(Index), request);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpImgMapFileItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    if (Data.size() <= 12 || TSttpProtocol::GetHeadInfo(Data).CMD != kCmdImgMapUp) {
        DoCommonProgress(Data, index, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    const int32_t length = AnswerDataLength(Data);
    TStream& file = *ExecParams().FileStream;
    if (Index == 0) {
        // The size sits in the second 32-bit word of the answer, so fewer than 8 bytes cannot hold
        // it.
        if (length < 8) {
            DoProgress(SDK_ERR_SHORT_DATA, index, static_cast<uint32_t>(FTotal));
            return rcStop;
        }
        const uint32_t size = ReadLE32(Data, kSttpHeaderSize + 4);
        FTotalLength = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX - kFileChunkSize));
        // One request more than the pieces, because request 0 only fetched the size.
        FTotal = static_cast<int32_t>(ChunkCount(FTotalLength, kMapPiece)) + 1;
        // The file holds exactly the map: the byte-order mark written when it was created goes.
        file.SetSize(0);
        file.SetPosition(0);
        FWritten = 0;
        return rcContinue;
    }
    if (length >= 4 && ReadLE32(Data, kSttpHeaderSize) == static_cast<uint32_t>(Index)) {
        // Never more than the announced size, whatever a piece carries.
        const int64_t take = std::min<int64_t>(length - 4, FTotalLength - FWritten);
        if (take > 0) file.WriteBuffer(Data.data() + kSttpHeaderSize + 4, take);
        FWritten += std::max<int64_t>(take, 0);
        DoProgress(SDK_PROGRESS, index, static_cast<uint32_t>(FTotal));
        FParamCount = 0;
        return rcContinue;
    }
    // An answer whose echoed number is not Index belongs to another request and is handed to
    // RetryOtherPacket.
    return RetryOtherPacket(*this, index);
}

}  // namespace scalink
