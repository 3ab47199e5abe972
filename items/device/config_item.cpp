#include "items/device/config_item.h"

#include "items/commodity/table_steps.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>
#include <limits>

namespace scalink {
namespace {

constexpr int64_t kMaxFileSize = std::numeric_limits<int32_t>::max() - kFileChunkSize;

}  // namespace

TSDKSttpConfigItem::TSDKSttpConfigItem(TSDKTaskContext* SttpProtocol)
    : ChunkedFileItem(SttpProtocol, kCmdConfigDown, kCmdConfigDel)
{
    const TStream* file = ExecParams().FileStream;
    if (ExecParams().ProcType == ptDown) {
        // An empty configuration would replace the scale's: a missing or empty file sends nothing.
        FRefusal = !file || file->Size() == 0     ? SDK_ERR_IMPORT_EMPTY
                   : file->Size() > kMaxFileSize ? SDK_ERR_FILE_TOO_LARGE
                                                 : 0;
        if (FRefusal != 0) {
            FTotal = 1;
            return;
        }
    }
    PrepareTransfer();
}

TSDKSttpSendResult TSDKSttpConfigItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (FRefusal != 0) {
        DoProgress(FRefusal, 0, static_cast<uint32_t>(FTotal));
        return srExit;
    }
    return ChunkedFileItem::Down_GetSendData(Index, Data);
}

TSDKSttpSendResult TSDKSttpConfigItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    TMyBytes request;
    AppendLE32(request, static_cast<uint32_t>(Index));
    if (Index == 0) AppendLE32(request, kFileChunkSize);
    Data = Package(kCmdConfigUp, static_cast<uint16_t>(Index), request);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpConfigItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const uint32_t reportIndex = static_cast<uint32_t>(Index) + 1;
    if (Data.size() < 13 || TSttpProtocol::GetHeadInfo(Data).CMD != kCmdConfigUp) {
        DoCommonProgress(Data, reportIndex, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    TStream* file = ExecParams().FileStream;
    if (Index == 0) {
        if (AnswerDataLength(Data) < 8) {
            DoProgress(SDK_ERR_SHORT_DATA, reportIndex, static_cast<uint32_t>(FTotal));
            return rcStop;
        }
        const uint32_t size = ReadLE32(TSttpProtocol::GetData(Data), 4);
        FTotalLength = static_cast<int32_t>(std::min<int64_t>(size, kMaxFileSize));
        FTotal = (FTotalLength + kConfigUpPiece - 1) / kConfigUpPiece + 1;
        // The file is the scale's bytes alone: the byte-order mark written when it was created goes,
        // even when the scale's file is shorter than the mark.
        file->SetPosition(0);
        file->SetSize(0);
        FWritten = 0;
        return rcContinue;
    }
    return ConfirmEcho(Index, Data, [&](const TMyBytes& Payload) {
        // A last piece padded beyond the announced size does not belong to the file.
        const int64_t take = std::clamp<int64_t>(FTotalLength - FWritten, 0, static_cast<int64_t>(Payload.size()) - 4);
        file->WriteBuffer(Payload.data() + 4, take);
        FWritten += take;
    });
}

}  // namespace scalink
