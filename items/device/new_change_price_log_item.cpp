/*
 * Uploads the 32-byte price-change log and deletes it. The public constructor picks a field layout
 * by how many PLU-code digits the scale supports: 8 or 6, with any other count leaving no fields.
 * StartUpload then writes the header and sets the cap. Each record becomes the task's address, a
 * tab and the field line. A first record whose Src is 0 ends the upload as an empty log. The
 * delete path sends a bare command per step and leaves the answer check to ConfirmDeleteAnswer.
 */
#include "items/device/new_change_price_log_item.h"

#include "items/commodity/table_steps.h"
#include "items/device/record_codecs.h"
#include "items/item_columns.h"

namespace scalink {

// Only hands the command and size to the base; filling fields and then calling StartUpload is the
// caller's job, in that order.
TSDKSttpNewChangePriceLogItem::TSDKSttpNewChangePriceLogItem(TSDKTaskContext* SttpProtocol, uint16_t UpCmd,
                                                             int32_t RecordSize)
    : TSDKSttpRecordBatchItem(SttpProtocol, UpCmd, RecordSize)
{
}

TSDKSttpNewChangePriceLogItem::TSDKSttpNewChangePriceLogItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpNewChangePriceLogItem(SttpProtocol, kCmdPriceLogUpload, kPriceLogRecordSize)
{
    // Fields first, since StartUpload checks HasLayout.
    TSDKSttpNewChangePriceLogItem::InitFields();
    StartUpload();
}

void TSDKSttpNewChangePriceLogItem::StartUpload()
{
    // Without a layout nothing is written here; Up_GetSendData then reports 293 and sends nothing.
    if (ExecParams().ProcType != ptUp || !HasLayout()) return;
    // The header's first column matches the address that ExportLineOf puts in front of each
    // record's fields.
    AppendExportLine(u"IP\t" + GetExportHeaderLine(FFields, static_cast<int32_t>(FFields.size())));
    // The cap of 8000 serves both as the progress total and as the count at which the upload
    // stops.
    FTotal = kLogRecordCap;
}

TSDKRAMFieldDynArray TSDKSttpNewChangePriceLogItem::LeadingFields8()
{
    using C = TRecordCodecs;
    // Bytes 0-16 are Src, Type, a 4-byte PLU code, a 4-byte signed hundredths value, a 6-byte time
    // and Clerk; each caller's own fields start at 17.
    return {SetFieldInfo(u"Src", nullptr, &C::BinZeroEmpty, 0, 1),
            SetFieldInfo(u"Type", nullptr, &C::BinZeroEmpty, 1, 1),
            SetFieldInfo(u"LfCode", nullptr, &TMySysData::GetBIN, 2, 4),
            SetFieldInfo(u"Value", nullptr, &C::SignedHundredthsZeroEmpty, 6, 4),
            SetFieldInfo(u"DateTime", nullptr, &C::LogDateTime, 10, 6),
            SetFieldInfo(u"Clerk", nullptr, &TMySysData::GetBIN, 16, 1)};
}

void TSDKSttpNewChangePriceLogItem::InitFields()
{
    TSDKSttpRecordBatchItem::InitFields();
    using C = TRecordCodecs;
    // The layout follows the width of the board's PLU code.
    switch (Support_LFCode_Count()) {
        case 8:
            FFields = LeadingFields8();
            // 17 + 15 = 32, the record size.
            FFields.push_back(SetFieldInfo(kFieldNameReserve, nullptr, nullptr, 17, 15));
            break;
        // From Value on, each field sits 3 bytes later than in the 8-digit layout because the code
        // takes 7 bytes instead of 4; the reserve, 20 + 12, still ends at 32.
        case 6:
            // The 6-digit PLU number is kept as seven ASCII digits.
            FFields = {SetFieldInfo(u"Src", nullptr, &C::BinZeroEmpty, 0, 1),
                       SetFieldInfo(u"Type", nullptr, &C::BinZeroEmpty, 1, 1),
                       SetFieldInfo(u"LfCode", nullptr, &C::AscZeroEmpty, 2, 7),
                       SetFieldInfo(u"Value", nullptr, &C::SignedHundredthsZeroEmpty, 9, 4),
                       SetFieldInfo(u"DateTime", nullptr, &C::LogDateTime, 13, 6),
                       SetFieldInfo(u"Clerk", nullptr, &TMySysData::GetBIN, 19, 1),
                       SetFieldInfo(kFieldNameReserve, nullptr, nullptr, 20, 12)};
            break;
        default:
            break;  // no layout: the upload reports 293
    }
}

std::optional<std::u16string> TSDKSttpNewChangePriceLogItem::ExportLineOf(const uint8_t* Record)
{
    // Set before the content check, so a record that writes no line still updates it.
    getFirstSrc = Record[0];
    const std::u16string line = FieldLine(Record);
    if (!HasContent(line)) return std::nullopt;
    // The address comes from the task, not from the record's bytes.
    return ExecParams().Addr + u"\t" + line;
}

TSDKSttpSendResult TSDKSttpNewChangePriceLogItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    // The step Index goes out as the Param; the delete carries no data.
    Data = Package(kCmdPriceLogDelete, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpNewChangePriceLogItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // ConfirmDeleteAnswer decides whether the answer belongs to this step and how the task goes
    // on.
    return ConfirmDeleteAnswer(*this, Index, Data);
}

void TSDKSttpNewChangePriceLogItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Export only: one line per price change, at most 8000 per upload; lines whose fields are all "
                    "empty or 0 are left out. A first record with Src 0 is an empty log (the header alone).";
    // Offset -1 and size 0 mean no record bytes are read; the DeviceAddress codec named here
    // supplies the cell.
    Columns.Columns.push_back({"IP", -1, 0, "", "DeviceAddress", "the address the log was read from"});
    TSDKSttpRecordBatchItem::DescribeColumns(Columns);
}

}  // namespace scalink
