/*
 * Moves the RX4 hotkey file as raw bytes, and the RX4 program too through the protected
 * constructor. For a download, the constructor sizes the task's file stream once. Down_GetSendData
 * then reads package Index from the stream and frames it under FDownCmd, and ConfirmAnswer checks
 * each answer. An upload starts with a single step: the answer to step 0 gives the size and widens
 * FTotal to the chunks plus two. Middle answers are appended to the export file, and the last
 * answer is checked as the MD5.
 */
#include "items/device/rx4_hotkey_file_item.h"
#include "items/device/rx4_program_item.h"

#include "items/commodity/table_steps.h"
#include "items/device/export_file_bytes.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>

namespace scalink {

TSDKSttpSendResult Rx4ActionNotSupported(TSDKSttpCustomItem& Item)
{
    Item.DoProgress(SDK_ERR_EXCEPTION, 0, 0);
    return srExit;
}

bool Rx4UploadSize(TSDKSttpCustomItem& Item, const TMyBytes& Payload, size_t Length, uint32_t ReportIndex,
                   int32_t& Size)
{
    uint32_t size = 0;
    // ReportIndex is the step reported on failure; at that point FTotal is still the upload's
    // starting value of 1.
    if (!ReadLeadingNumber(Payload, Length, size)) {
        Item.DoProgress(SDK_ERR_SHORT_DATA, ReportIndex, static_cast<uint32_t>(Item.FTotal));
        return false;
    }
    // The size is capped so the signed value stays non-negative: an announced 0xFFFFFFFF gives
    // 2147483647, not -1.
    Size = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX));
    return true;
}

TSDKSttpRx4HotkeyFileItem::TSDKSttpRx4HotkeyFileItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpRx4HotkeyFileItem(SttpProtocol, kCmdRx4HotkeyFileDown)
{
}

TSDKSttpRx4HotkeyFileItem::TSDKSttpRx4HotkeyFileItem(TSDKTaskContext* SttpProtocol, uint16_t DownCmd)
    : TSDKSttpCustomItem(SttpProtocol), FDownCmd(DownCmd)
{
    const TSKDExecParams& params = ExecParams();
    switch (params.ProcType) {
    case ptDown:
        // A missing file leaves no stream: it counts as an empty one.
        if (params.FileStream) {
            FTotalLength = static_cast<int32_t>(std::min<int64_t>(params.FileStream->Size(), INT32_MAX));
            // The stream is rewound so the first package is read from byte 0.
            params.FileStream->SetPosition(0);
        }
        // The size is rounded up to whole packages: 2500 bytes give (2500 + 1023) / 1024 = 3, and
        // an empty or missing file gives 0.
        FTotal = (FTotalLength + kRx4PackageSize - 1) / kRx4PackageSize;
        break;
    // An upload plans only the size request at first; Up_SetRecvData widens FTotal once the size
    // is known.
    case ptUp: FTotal = 1; break;
    default: break;
    }
}

TSDKSttpSendResult TSDKSttpRx4HotkeyFileItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // This is tested before the end check because with FTotal 0, index 0 would equal FTotal and
    // report success for a file that was never sent.
    if (FTotalLength == 0) {
        DoProgress(SDK_ERR_NOTHING_TO_SEND, 0, 0);
        return srExit;
    }
    if (Index == FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    const int64_t offset = int64_t{Index} * kRx4PackageSize;
    // The last package is shorter: for 2500 bytes, index 2 starts at 2048 and takes min(1024, 452)
    // = 452 bytes.
    TMyBytes package(static_cast<size_t>(std::min<int64_t>(kRx4PackageSize, FTotalLength - offset)));
    // FTotalLength is non-zero only when the constructor found a stream, so the stream exists
    // here.
    TStream& file = *ExecParams().FileStream;
    file.SetPosition(offset);
    file.ReadBuffer(package.data(), static_cast<int64_t>(package.size()));
    Data = Package(FDownCmd, static_cast<uint16_t>(Index), package);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpRx4HotkeyFileItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmAnswer(Index, Data, kCmdSuccess);
}

TSDKSttpSendResult TSDKSttpRx4HotkeyFileItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    return UploadStep(Index, Data, kCmdRx4HotkeyFileUp);
}

TSDKSttpRecvCheck TSDKSttpRx4HotkeyFileItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto next = static_cast<uint32_t>(Index) + 1;
    if (Data.size() < 13) {
        DoCommonProgress(Data, next, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Data);
    if (head.CMD != kCmdRx4HotkeyFileUp) {
        DoCommonProgress(Data, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    // An answer to an earlier step.
    if (head.Param != static_cast<uint16_t>(Index)) return RetryOtherPacket(*this, next);
    FParamCount = 0;
    const TMyBytes payload = TSttpProtocol::GetData(Data);
    // The payload is read only up to the length the answer declares.
    const auto length = static_cast<size_t>(AnswerDataLength(Data));
    if (Index == 0) {
        if (!Rx4UploadSize(*this, payload, length, next, FTotalLength)) return rcStop;
        // The total is the chunks plus the size step and the MD5 step, computed in 64 bits. For
        // 2500 bytes that is 3 + 2 = 5 steps: 0 is the size, 1 to 3 are the chunks and 4 is the
        // MD5.
        FTotal = static_cast<int32_t>((int64_t{FTotalLength} + kRx4PackageSize - 1) / kRx4PackageSize + 2);
        return rcContinue;
    }
    // The final step carries the scale's MD5 of the file instead of file bytes.
    if (Index == FTotal - 1) {
        if (!ExportFileMatchesMd5(*this, payload.data(), length)) {
            DoProgress(SDK_ERR_FILE_CHECK, next, static_cast<uint32_t>(FTotal));
            return rcStop;
        }
    } else {
        AppendExportBytes(*this, payload.data(), length);
    }
    DoProgress(SDK_PROGRESS, next, static_cast<uint32_t>(FTotal));
    return rcContinue;
}

void TSDKSttpRx4HotkeyFileItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "The RX4 hotkey file byte for byte, both ways, in packages of 1024 bytes; an empty or missing "
                    "file is not sent (320). A fetched file is checked against the scale's MD5 of it (274 when "
                    "they differ) and has no byte-order mark; not a table.";
}

void TSDKSttpRX4ProgramItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Import only: the RX4 program byte for byte, in packages of 1024 bytes; an empty or missing "
                    "file is not sent (320); not a table.";
}

}  // namespace scalink
