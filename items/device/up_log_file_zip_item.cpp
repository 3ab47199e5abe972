/*
 * Fetches the scale's zipped log archive and writes it to the export file. The constructor allows
 * two steps for an upload. Up_GetSendData asks once for the archive length, then for each chunk by
 * number. Up_SetRecvData checks each answer and, after the length answer, replaces FTotal with the
 * step count from StepsFor. It then appends each chunk's bytes as it arrives. FTotal, FArchiveSize
 * and FParamCount are shared by both methods, so the length answer must be read before any chunk
 * can be checked against the archive size.
 */
#include "items/device/up_log_file_zip_item.h"

#include "items/commodity/table_steps.h"
#include "items/device/export_file_bytes.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"

#include <algorithm>

namespace scalink {

TSDKSttpUpLogFileZipItem::TSDKSttpUpLogFileZipItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpCustomItem(SttpProtocol)
{
    // Two steps until the length is known: the length request at index 0 and the end at index
    // FTotal.
    if (ExecParams().ProcType == ptUp) FTotal = 2;
}

int32_t TSDKSttpUpLogFileZipItem::StepsFor(uint32_t Size)
{
    // Worked: 5000 bytes gives 2 + 1 + 1 = 4, so index 0 asks the length, indexes 1 to 3 fetch
    // 2048, 2048 and 904 bytes, and index 4 ends; 4096 bytes gives 3, and 0 bytes gives 1, ending
    // right after the length.
    return static_cast<int32_t>(Size / kLogArchiveChunkSize + 1 + (Size % kLogArchiveChunkSize != 0 ? 1 : 0));
}

TSDKSttpSendResult TSDKSttpUpLogFileZipItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (Index == FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    if (GetLenTag) {
        Data = Package(kCmdLogArchiveLength, static_cast<uint16_t>(Index));
        // Cleared after the first send, so every later send asks for a chunk even if index 0 is
        // sent again.
        GetLenTag = false;
    } else {
        // The chunk number is the index itself, sent big-endian in four data bytes as well as in
        // Param.
        const auto chunk = static_cast<uint32_t>(Index);
        Data = Package(kCmdLogArchiveChunk, static_cast<uint16_t>(Index),
                       {static_cast<uint8_t>(chunk >> 24), static_cast<uint8_t>(chunk >> 16),
                        static_cast<uint8_t>(chunk >> 8), static_cast<uint8_t>(chunk)});
    }
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpUpLogFileZipItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index);
    const auto total = [this] { return static_cast<uint32_t>(FTotal); };
    // An answer shorter than 13 bytes is refused before any head is read from it.
    if (Data.size() < 13) {
        DoProgress(SDK_ERR_ANSWER_FORM, index + 1, total());
        return rcStop;
    }
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Data);
    // Any other command is handed whole to DoCommonProgress and ends the task.
    if (head.CMD != kCmdLogArchiveLength && head.CMD != kCmdLogArchiveChunk) {
        DoCommonProgress(Data, index + 1, total());
        return rcStop;
    }
    const TMyBytes payload = TSttpProtocol::GetData(Data);
    const auto length = static_cast<size_t>(AnswerDataLength(Data));
    uint32_t number = 0;
    // A late answer to an earlier step (the length answer repeated, an earlier chunk again).
    const bool expected = (head.CMD == kCmdLogArchiveLength) == (Index == 0);
    // Only an expected answer has its leading number read: the archive size from a length answer,
    // the chunk number from a chunk answer.
    if (expected && !ReadLeadingNumber(payload, length, number)) {
        DoProgress(SDK_ERR_SHORT_DATA, index + 1, total());
        return rcStop;
    }
    if (head.CMD == kCmdLogArchiveChunk && expected && number > static_cast<uint32_t>(FTotal)) {
        // Unlike the other errors, this one is reported with the step's own index rather than
        // index + 1.
        DoProgress(SDK_ERR_ANSWER_FORM, index, total());
        return rcStop;
    }
    // Stale answers and chunks numbered for another step go to RetryOtherPacket, so they are
    // waited past rather than written to the file.
    if (!expected || (head.CMD == kCmdLogArchiveChunk && number != index))
        return RetryOtherPacket(*this, index + 1);
    // A matching answer resets the wrong-answer count, so the next step starts with its full
    // allowance.
    FParamCount = 0;
    if (head.CMD == kCmdLogArchiveLength) {
        FArchiveSize = number;
        FTotal = StepsFor(number);
        return rcContinue;
    }
    // The scale pads the last chunk to 2048 bytes; a shorter one must still hold the archive's rest.
    const uint64_t before = uint64_t{number - 1} * kLogArchiveChunkSize;
    const size_t needed =
        static_cast<size_t>(std::min<uint64_t>(kLogArchiveChunkSize, FArchiveSize - before));
    // The first four data bytes are the chunk number, so only the rest are archive bytes.
    const size_t carried = length - 4;
    if (carried < needed) {
        DoProgress(SDK_ERR_SHORT_DATA, index + 1, total());
        return rcStop;
    }
    // Up to 2048 bytes are appended, padding included, so the last chunk is kept as the scale sent
    // it.
    AppendExportBytes(*this, payload.data() + 4, std::min<size_t>(carried, kLogArchiveChunkSize));
    DoProgress(SDK_PROGRESS, index, total());
    return rcContinue;
}

void TSDKSttpUpLogFileZipItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Export only: the scale's zipped log archive byte for byte, in chunks of 2048 bytes (the last "
                    "one as the scale pads it); not a table.";
}

}  // namespace scalink
