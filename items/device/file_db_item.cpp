/*
 * Uploads the scale's database file as raw bytes; the task supports upload only. Each step sends
 * the same one-byte request under the step's index. Answer 0 gives the file size, answers 1 to
 * FTotal carry the chunks, and answer FTotal + 1 carries the MD5, which is checked against
 * everything written. At index FTotal + 2 the task ends.
 */
#include "items/device/file_db_item.h"

#include "items/commodity/table_steps.h"
#include "items/device/export_file_bytes.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"

#include <algorithm>
#include <limits>

namespace scalink {

TSDKSttpFileDBItem::TSDKSttpFileDBItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    // Starts at 1 so the size request can go out; answer 0 then replaces it with the chunk count.
    if (ExecParams().ProcType == ptUp) FTotal = 1;
}

TSDKSttpSendResult TSDKSttpFileDBItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Example: an empty file gives FTotal 0, so index 1 is the MD5 check and index 2 ends the
    // task.
    if (Index == FTotal + 2) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    // The payload is a single byte of value 1.
    Data = Package(kCmdFileDB, static_cast<uint16_t>(Index), TMyBytes{1});
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpFileDBItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto next = static_cast<uint32_t>(Index) + 1;
    if (Data.size() < 13) {
        DoProgress(SDK_ERR_ANSWER_FORM, next, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    // Only a confirmed answer goes on; retrying or stopping is left to JudgeAnswer's verdict.
    switch (JudgeAnswer(Index, Data, kCmdFileDB)) {
        case TSDKAnswerJudgement::ajConfirmed:
            break;
        case TSDKAnswerJudgement::ajRetry:
            return rcRetry;
        default:
            return rcStop;
    }
    FParamCount = 0;
    const TMyBytes payload = TSttpProtocol::GetData(Data);
    const auto length = static_cast<size_t>(AnswerDataLength(Data));
    const auto shortData = [&] {
        DoProgress(SDK_ERR_SHORT_DATA, next, static_cast<uint32_t>(FTotal));
        return rcStop;
    };
    if (Index == 0) {
        uint32_t size = 0;
        if (!ReadLeadingNumber(payload, length, size)) return shortData();
        FFileSize = size;
        FTotalBytes = static_cast<int32_t>(std::min<uint32_t>(size, std::numeric_limits<int32_t>::max()));
        // Rounds up, so a file of two and a half chunks needs 3 requests, and an empty file needs
        // 0.
        FTotal = static_cast<int32_t>((FFileSize + kFileDBChunkSize - 1) / kFileDBChunkSize);
        return rcContinue;
    }
    if (Index <= FTotal) {
        // The last chunk holds the rest of the file: its first bytes only.
        const int64_t rest = FFileSize - int64_t{Index - 1} * kFileDBChunkSize;
        const auto take = static_cast<size_t>(std::min<int64_t>(rest, kFileDBChunkSize));
        // A chunk shorter than the bytes still owed stops the upload, leaving the file incomplete.
        if (length < take) return shortData();
        AppendExportBytes(*this, payload.data(), take);
    } else if (Index == FTotal + 1 && !ExportFileMatchesMd5(*this, payload.data(), length)) {
        DoProgress(SDK_ERR_FILE_CHECK, next, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    DoProgress(SDK_PROGRESS, next, static_cast<uint32_t>(FTotal));
    return rcContinue;
}

void TSDKSttpFileDBItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Export only: the scale's database file byte for byte, checked against the scale's MD5; not a "
                    "table.";
}

}  // namespace scalink
