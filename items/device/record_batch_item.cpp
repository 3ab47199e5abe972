/*
 * Runs a batched record upload. Up_GetSendData asks for a batch with the step index as Param.
 * Up_SetRecvData checks the answer with CheckUploadAnswer and cuts its payload into records of
 * FRecordSize bytes. Each record goes through the subclass's ExportLineOf and is appended when a
 * line comes back. FDataIndex counts records across batches and is the progress position. The
 * upload ends at FTotal records, on an answer with no whole record, or on an empty log at the
 * first record.
 */
#include "items/device/record_batch_item.h"

#include "items/commodity/table_steps.h"
#include "items/device/record_codecs.h"
#include "protocol/sttp_frame.h"

#include <string_view>

namespace scalink {

TSDKSttpRecordBatchItem::TSDKSttpRecordBatchItem(TSDKTaskContext* SttpProtocol, uint16_t UpCmd,
                                                 int32_t RecordSize)
    : TSDKSttpCustomItem(SttpProtocol), FUpCmd(UpCmd), FRecordSize(RecordSize)
{
}

bool TSDKSttpRecordBatchItem::RefuseWithoutLayout()
{
    if (HasLayout()) return false;
    // Reported at position 0 out of FTotal.
    DoProgress(SDK_ERR_NO_RECORD_LAYOUT, 0, static_cast<uint32_t>(FTotal));
    return true;
}

std::u16string TSDKSttpRecordBatchItem::FieldLine(const uint8_t* Record) const
{
    // The record is copied so that the field table's offsets are checked against its size only.
    const TMyBytes record(Record, Record + FRecordSize);
    // Offset 0 into the copy, with text fields decoded in the device's code page; CR and LF are
    // then replaced by markers.
    return KeepOnOneLine(
        RecordToExportLine(record, FFields, static_cast<int32_t>(FFields.size()), 0, DeviceCodePage()));
}

bool TSDKSttpRecordBatchItem::HasContent(const std::u16string& Line)
{
    // Every character up to and including the blank is trimmed, control characters too, so a line
    // that is only tabs between empty fields counts as empty.
    size_t first = 0, last = Line.size();
    while (first < last && Line[first] <= u' ') ++first;
    while (last > first && Line[last - 1] <= u' ') --last;
    const std::u16string_view trimmed = std::u16string_view(Line).substr(first, last - first);
    // A line such as "0" followed by empty fields trims to "0" and is not written either.
    return !trimmed.empty() && trimmed != u"0";
}

TSDKSttpSendResult TSDKSttpRecordBatchItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Checked on every step, so a scale without a layout never gets a request.
    if (RefuseWithoutLayout()) return srExit;
    Data = Package(FUpCmd, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpRecordBatchItem::Up_SetRecvData(int32_t Index, const TMyBytes& Received)
{
    const TMyBytes* answer = nullptr;
    // Any verdict other than rcContinue is passed on unchanged; on rcContinue, answer points at
    // the frame to read.
    if (const TSDKSttpRecvCheck verdict = CheckUploadAnswer(*this, Index, Received, FUpCmd, answer);
        verdict != rcContinue)
        return verdict;
    const TMyBytes& Data = *answer;
    const auto total = static_cast<uint32_t>(FTotal);
    // The header's length, but never more than the answer carries.
    const TMyBytes payload = TSttpProtocol::GetData(Data);
    // Integer division keeps only whole records: 70 bytes of 32-byte records gives 2, and the last
    // 6 bytes are dropped.
    const size_t records = static_cast<size_t>(AnswerDataLength(Data)) / static_cast<size_t>(FRecordSize);
    if (records == 0) {
        // Reports how many records were taken so far; the subclass picks the code.
        DoProgress(EndOfLogCode(), static_cast<uint32_t>(FDataIndex), total);
        return rcStop;
    }
    for (size_t r = 0; r < records; ++r) {
        const uint8_t* record = payload.data() + r * static_cast<size_t>(FRecordSize);
        // ExportLineOf runs before the empty-log check, so its side effects, such as the price
        // log's getFirstSrc, happen for that first record too.
        const std::optional<std::u16string> line = ExportLineOf(record);
        // Only the upload's first record can mark an empty log; it reports progress 0 of 0, then
        // success, and writes no line.
        if (FDataIndex == 0 && IsEmptyLog(record)) {
            DoProgress(SDK_PROGRESS, 0, 0);
            DoProgress(SDK_OK, 0, 0);
            return rcStop;
        }
        if (line) AppendExportLine(*line);
        // Counted whether or not a line was written.
        ++FDataIndex;
        DoProgress(SDK_PROGRESS, static_cast<uint32_t>(FDataIndex), total);
        // Checked after each record, so a batch that crosses FTotal stops partway and the rest of
        // that batch is dropped.
        if (FDataIndex == FTotal) {
            DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), total);
            return rcStop;
        }
    }
    // Asks for the next batch.
    return rcContinue;
}

}  // namespace scalink
