#include "items/device/config_item.h"

#include "items/commodity/table_steps.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>
#include <limits>

namespace scalink {
namespace {

void AppendLE32(TMyBytes& Data, uint32_t Value)
{
    for (int i = 0; i < 4; ++i) Data.push_back(static_cast<uint8_t>(Value >> (8 * i)));
}

uint32_t ReadLE32(const TMyBytes& Data, size_t Offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Data[Offset + i]) << (8 * i);
    return value;
}

// The data part of an answer, never more than arrived.
TMyBytes AnswerPayload(const TMyBytes& Answer)
{
    TMyBytes data = TSttpProtocol::GetData(Answer);
    data.resize(static_cast<size_t>(AnswerDataLength(Answer)));
    return data;
}

// The size goes to the scale as a signed 32-bit number, with room left for the last piece's offset.
constexpr int64_t kMaxFileSize = std::numeric_limits<int32_t>::max() - kConfigDownPiece;

int32_t PieceCount(int64_t Size, int64_t Piece) { return static_cast<int32_t>((Size + Piece - 1) / Piece); }

}  // namespace

TSDKSttpConfigItem::TSDKSttpConfigItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    FTotal = 1;
    if (ExecParams().ProcType != ptDown) return;
    TStream* file = ExecParams().FileStream;
    if (!file || file->Size() > kMaxFileSize) return;
    FTotalLength = static_cast<int32_t>(file->Size());
    FTotal = PieceCount(FTotalLength, kConfigDownPiece) + 1;
    file->SetPosition(0);
}

TSDKSttpSendResult TSDKSttpConfigItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), total);
        return srExit;
    }
    TStream* file = ExecParams().FileStream;
    if (Index == 0) {
        // An empty configuration would replace the scale's: a missing or empty file sends nothing.
        if (!file || file->Size() == 0) {
            DoProgress(SDK_ERR_IMPORT_EMPTY, 0, total);
            return srExit;
        }
        if (file->Size() > kMaxFileSize) {
            DoProgress(SDK_ERR_FILE_TOO_LARGE, 0, total);
            return srExit;
        }
    }
    TMyBytes payload;
    AppendLE32(payload, static_cast<uint32_t>(Index));
    if (Index == 0) {
        AppendLE32(payload, static_cast<uint32_t>(FTotalLength));
    } else {
        const int64_t offset = int64_t{Index - 1} * kConfigDownPiece;
        const auto count = static_cast<size_t>(std::min<int64_t>(kConfigDownPiece, FTotalLength - offset));
        payload.resize(4 + count);
        file->SetPosition(offset);
        file->ReadBuffer(payload.data() + 4, static_cast<int64_t>(count));
    }
    Data = Package(kCmdConfigDown, static_cast<uint16_t>(Index), payload);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpConfigItem::JudgeEcho(int32_t Index, const TMyBytes& Payload)
{
    const uint32_t reportIndex = static_cast<uint32_t>(Index) + 1;
    const auto total = static_cast<uint32_t>(FTotal);
    if (Payload.size() <= 3) {
        DoProgress(SDK_ERR_SHORT_DATA, reportIndex, total);
        return rcStop;
    }
    if (ReadLE32(Payload, 0) == static_cast<uint32_t>(Index)) return rcContinue;
    if (FParamCount > FParamCountOut) {
        DoProgress(SDK_ERR_PARAM_MISMATCH, reportIndex, total);
        return rcStop;
    }
    ++FParamCount;
    return rcRetry;
}

TSDKSttpRecvCheck TSDKSttpConfigItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const uint32_t reportIndex = static_cast<uint32_t>(Index) + 1;
    if (Data.size() < 13 || TSttpProtocol::GetHeadInfo(Data).CMD != kCmdSuccess) {
        DoCommonProgress(Data, reportIndex, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    const TSDKSttpRecvCheck verdict = JudgeEcho(Index, AnswerPayload(Data));
    if (verdict != rcContinue) return verdict;
    DoProgress(SDK_PROGRESS, reportIndex, static_cast<uint32_t>(FTotal));
    FParamCount = 0;
    return rcContinue;
}

TSDKSttpSendResult TSDKSttpConfigItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    TMyBytes request;
    AppendLE32(request, static_cast<uint32_t>(Index));
    if (Index == 0) AppendLE32(request, kConfigDownPiece);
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
    const TMyBytes payload = AnswerPayload(Data);
    TStream* file = ExecParams().FileStream;
    if (Index == 0) {
        if (payload.size() < 8) {
            DoProgress(SDK_ERR_SHORT_DATA, reportIndex, static_cast<uint32_t>(FTotal));
            return rcStop;
        }
        const uint32_t size = ReadLE32(payload, 4);
        FTotalLength = static_cast<int32_t>(std::min<uint32_t>(size, std::numeric_limits<int32_t>::max()));
        FTotal = PieceCount(FTotalLength, kConfigUpPiece) + 1;
        // The file is the scale's bytes alone: the byte-order mark written when it was created goes,
        // even when the scale's file is shorter than the mark.
        file->SetPosition(0);
        file->SetSize(0);
        FWritten = 0;
        return rcContinue;
    }
    const TSDKSttpRecvCheck verdict = JudgeEcho(Index, payload);
    if (verdict != rcContinue) return verdict;
    // A last piece padded beyond the announced size does not belong to the file.
    const auto take = static_cast<size_t>(std::clamp<int64_t>(FTotalLength - FWritten, 0, int64_t(payload.size()) - 4));
    file->WriteBuffer(payload.data() + 4, static_cast<int64_t>(take));
    FWritten += static_cast<int64_t>(take);
    DoProgress(SDK_PROGRESS, reportIndex, static_cast<uint32_t>(FTotal));
    FParamCount = 0;
    return rcContinue;
}

TSDKSttpSendResult TSDKSttpConfigItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(kCmdConfigDel, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpConfigItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmDeleteAnswer(*this, Index, Data);
}

}  // namespace scalink
