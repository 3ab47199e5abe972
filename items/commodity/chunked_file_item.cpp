/*
 * Sends a file to the scale in numbered packets and deletes it with one request. PrepareTransfer
 * must run before the transfer: it sets FTotalLength and FTotal from the task's stream.
 * Down_GetSendData then rebuilds each packet from the stream on request. Down_SetRecvData passes
 * success answers to ConfirmEcho, which checks the chunk number the scale echoes. FSizePacket
 * decides whether packet 0 announces the size, and that shifts every chunk offset by one packet.
 */
#include "items/commodity/chunked_file_item.h"

#include "items/answer_rules.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <functional>

namespace scalink {

ChunkedFileItem::ChunkedFileItem(TSDKTaskContext* SttpProtocol, uint16_t DownCmd, uint16_t DelCmd, bool SizePacket)
    : TSDKSttpCustomItem(SttpProtocol), FDownCmd(DownCmd), FDelCmd(DelCmd), FSizePacket(SizePacket)
{
}

// FTotal counts packets. For example, a 2500-byte file with the size packet has three chunks
// (1024, 1024 and 452 bytes) plus packet 0, so FTotal is 4.
void ChunkedFileItem::PrepareTransfer()
{
    const TSKDExecParams& params = ExecParams();
    if (params.ProcType != ptDown) {
        FTotal = 1;
        return;
    }
    // A missing file leaves nothing to send (FTotal 0); an empty one is announced with size 0.
    if (!params.FileStream) return;
    FTotalLength = TransferFileSize(*params.FileStream);
    FTotal = static_cast<int32_t>(ChunkCount(FTotalLength, kFileChunkSize)) + (FSizePacket ? 1 : 0);
    // The stream is left at its start once it has been measured.
    params.FileStream->SetPosition(0);
}

void ChunkedFileItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Any file, sent byte for byte in chunks of 1024 bytes; not a table.";
}

TSDKSttpSendResult ChunkedFileItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    TStream* stream = ExecParams().FileStream;
    // An index outside 0 to FTotal - 1, or a missing stream, ends the transfer and reports
    // FDataIndex of FTotal as done.
    if (Index >= FTotal || Index < 0 || !stream) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    TMyBytes payload;
    payload.reserve(4 + kFileChunkSize);
    // Every payload starts with its own packet index as a little-endian 32-bit number, which the
    // scale echoes back.
    AppendLE32(payload, static_cast<uint32_t>(Index));
    if (FSizePacket && Index == 0) {
        AppendLE32(payload, static_cast<uint32_t>(FTotalLength));
    } else {
        // Read anew for every request, so that a chunk asked for again is the same chunk.
        const int32_t chunk = FSizePacket ? Index - 1 : Index;
        // With the size packet, Index 3 reads chunk 2, which starts at byte 2048 of the file.
        AppendStreamBytes(payload, *stream, int64_t{kFileChunkSize} * chunk, kFileChunkSize);
    }
    // The header carries Index cut to 16 bits as the packet number.
    Data = Package(FDownCmd, static_cast<uint16_t>(Index), payload);
    return srContinue;
}

TSDKSttpRecvCheck ChunkedFileItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    const auto total = static_cast<uint32_t>(FTotal);
    // An answer of 12 bytes or fewer, or one whose command is not success, stops the download and
    // reports Index + 1 of FTotal.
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
    // The length comes from the answer itself; the data must be at least four bytes long to hold
    // the echoed index.
    const int32_t length = AnswerDataLength(Data);
    if (length <= 3) {
        DoProgress(SDK_ERR_SHORT_DATA, index, total);
        return rcStop;
    }
    TMyBytes payload = TSttpProtocol::GetData(Data);
    if (ReadLE32(payload, 0) == static_cast<uint32_t>(Index)) {
        // The payload is cut to the stated data length before OnConfirmed sees it.
        payload.resize(static_cast<size_t>(length));
        if (OnConfirmed) OnConfirmed(payload);
        return ConfirmPacket(*this, index);
    }
    // An echo of another packet number is handled by the shared retry rule instead of stopping at
    // once.
    return RetryOtherPacket(*this, index);
}

TSDKSttpSendResult ChunkedFileItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Delete carries no data, only the command and the packet number.
    Data = Package(FDelCmd, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck ChunkedFileItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmDeleteAnswer(*this, Index, Data);
}

}  // namespace scalink
