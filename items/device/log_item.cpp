/*
 * Uploads the operation log. The constructor fills the 32-byte field table and, for uploads,
 * writes the export header and sets the record cap as FTotal. The batch base then requests records
 * and calls ExportLineOf for each one. That method drops records whose fields trim to nothing or
 * to "0".
 */
#include "items/device/log_item.h"

#include "items/device/new_change_price_log_item.h"
#include "items/device/record_codecs.h"
#include "items/item_columns.h"

namespace scalink {

TSDKSttpLogItem::TSDKSttpLogItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpRecordBatchItem(SttpProtocol, kCmdOperationLogUpload, kOperationLogRecordSize)
{
    // Called qualified from the constructor, so this class's table is in place before the header
    // is written.
    TSDKSttpLogItem::InitFields();
    if (ExecParams().ProcType != ptUp) return;
    WriteExportHeader();
    // Up_SetRecvData stops once FDataIndex reaches this count, and it is also the progress total.
    FTotal = kLogRecordCap;
}

void TSDKSttpLogItem::InitFields()
{
    TSDKSttpRecordBatchItem::InitFields();
    using C = TRecordCodecs;
    // IP 0-3, port 4-7, command 8-9, time 10-15 and 16 reserved bytes make up the 32-byte record.
    FFields = {SetFieldInfo(u"IP", nullptr, &C::DottedAddress, 0, 4),
               SetFieldInfo(u"Port", nullptr, &TMySysData::GetBIN, 4, 4),
               SetFieldInfo(u"cmd", nullptr, &C::HexBytes, 8, 2),
               SetFieldInfo(u"DateTime", nullptr, &C::LogDateTime, 10, 6),
               SetFieldInfo(kFieldNameReserve, nullptr, nullptr, 16, 16)};
}

std::optional<std::u16string> TSDKSttpLogItem::ExportLineOf(const uint8_t* Record)
{
    std::u16string line = FieldLine(Record);
    // A dropped record is still counted by the base, so progress counts records, not written
    // lines.
    if (!HasContent(line)) return std::nullopt;
    return line;
}

void TSDKSttpLogItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Export only: one line per operation, at most 8000 per upload; all-zero records are left out.";
    TSDKSttpRecordBatchItem::DescribeColumns(Columns);
}

}  // namespace scalink
