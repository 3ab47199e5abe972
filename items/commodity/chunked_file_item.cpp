#include "items/commodity/chunked_file_item.h"

#include "items/commodity/table_steps.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

namespace scalink {

void AppendLE32(TMyBytes& Data, uint32_t Value)
{
    for (int shift = 0; shift < 32; shift += 8) Data.push_back(static_cast<uint8_t>(Value >> shift));
}

uint32_t ReadLE32(const TMyBytes& Data, size_t Offset)
{
    return Data[Offset] | Data[Offset + 1] << 8 | Data[Offset + 2] << 16 |
           static_cast<uint32_t>(Data[Offset + 3]) << 24;
}

ChunkedFileItem::ChunkedFileItem(TSDKTaskContext* SttpProtocol, uint16_t DownCmd, uint16_t DelCmd)
    : TSDKSttpCustomItem(SttpProtocol), FDownCmd(DownCmd), FDelCmd(DelCmd)
{
}

void ChunkedFileItem::PrepareTransfer()
{
    const TSKDExecParams& params = ExecParams();
    if (params.ProcType != ptDown) {
        FTotal = 1;
        return;
    }
    // A missing file leaves nothing to send (FTotal 0); an empty one is announced with size 0.
    if (!params.FileStream) return;
    const int64_t size = params.FileStream->Size();
    if (size > std::numeric_limits<int32_t>::max() - kFileChunkSize) {
        throw std::length_error("the file is too large for a 32-bit size");
    }
    FTotalLength = static_cast<int32_t>(size);
    FTotal = (FTotalLength + kFileChunkSize - 1) / kFileChunkSize + 1;
    params.FileStream->SetPosition(0);
}

void ChunkedFileItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Any file, sent byte for byte in chunks of 1024 bytes; not a table.";
}

TSDKSttpSendResult ChunkedFileItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (Index >= FTotal || Index < 0) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    TMyBytes payload;
    AppendLE32(payload, static_cast<uint32_t>(Index));
    if (Index == 0) {
        AppendLE32(payload, static_cast<uint32_t>(FTotalLength));
    } else {
        // Read anew for every request, so that a chunk asked for again is the same chunk.
        const int64_t offset = int64_t{kFileChunkSize} * (Index - 1);
        const int64_t length = std::min<int64_t>(kFileChunkSize, FTotalLength - offset);
        TStream* stream = ExecParams().FileStream;
        stream->SetPosition(offset);
        payload.resize(4 + static_cast<size_t>(length));
        stream->ReadBuffer(payload.data() + 4, length);
    }
    Data = Package(FDownCmd, static_cast<uint16_t>(Index), payload);
    return srContinue;
}

TSDKSttpRecvCheck ChunkedFileItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    const auto total = static_cast<uint32_t>(FTotal);
    if (Data.size() <= 12 || TSttpProtocol::GetHeadInfo(Data).CMD != kCmdSuccess) {
        DoCommonProgress(Data, index, total);
        return rcStop;
    }
    return ConfirmEcho(Index, Data);
}

TSDKSttpRecvCheck ChunkedFileItem::ConfirmEcho(int32_t Index, const TMyBytes& Data,
                                               const std::function<void(const TMyBytes& Payload)>& OnConfirmed)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    const auto total = static_cast<uint32_t>(FTotal);
    const int32_t length = AnswerDataLength(Data);
    if (length <= 3) {
        DoProgress(SDK_ERR_SHORT_DATA, index, total);
        return rcStop;
    }
    TMyBytes payload = TSttpProtocol::GetData(Data);
    if (ReadLE32(payload, 0) == static_cast<uint32_t>(Index)) {
        payload.resize(static_cast<size_t>(length));
        if (OnConfirmed) OnConfirmed(payload);
        return ConfirmPacket(*this, index);
    }
    return RetryOtherPacket(*this, index);
}

TSDKSttpSendResult ChunkedFileItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(FDelCmd, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck ChunkedFileItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmDeleteAnswer(*this, Index, Data);
}

}  // namespace scalink
