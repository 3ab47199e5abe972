/*
 * Exports the scale's sale records and deletes them. For an upload, the constructor writes the
 * header and asks for the sale count on a separate client. TSDKSttpRecordBatchItem then requests
 * and splits the records, and ExportLineOf turns each one into a line. A delete sends one
 * kCmdSaleDelete packet, checked by ConfirmDeleteAnswer. Support_LFCode_Count chooses the record
 * layout, and without one the upload is refused.
 */
#include "items/device/up_delete_water_item.h"

#include "items/commodity/table_steps.h"
#include "items/device/record_codecs.h"
#include "items/device/separate_request.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"

#include <limits>

namespace scalink {

TSDKSttpUpDeleteWaterItem::TSDKSttpUpDeleteWaterItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpRecordBatchItem(SttpProtocol, kCmdSaleUpload, kSaleRecordSize)
{
    TSDKSttpUpDeleteWaterItem::InitFields();
    switch (ExecParams().ProcType) {
        case ptUp:
            // Without a layout, neither the header nor the count is fetched; Up_GetSendData
            // refuses the upload instead.
            if (!HasLayout()) break;
            WriteExportHeader();
            // A silent or malformed count answer gives 0, and the upload then ends at index 0 with
            // success and nothing exported.
            FTotal = SaleCountOf(AskOnSeparateClient(*this, kCmdSaleCount));
            break;
        case ptDel:
            FTotal = 1;
            break;
        default:
            break;
    }
}

void TSDKSttpUpDeleteWaterItem::InitFields()
{
    TSDKSttpRecordBatchItem::InitFields();
    using C = TRecordCodecs;
    const auto bin = &TMySysData::GetBIN;
    switch (Support_LFCode_Count()) {
        // With eight-digit codes, LFCode is 4 binary bytes and the fields are packed back to back,
        // ending with 8 unused bytes at 120 so the layout fills 128 bytes.
        case 8:
            FFields = {SetFieldInfo(u"LFCode", nullptr, bin, 0, 4),
                       SetFieldInfo(u"UnitPrice", nullptr, &C::UnsignedPrice, 4, 4),
                       SetFieldInfo(u"TotalPrice", nullptr, &C::UnsignedPrice, 8, 4),
                       SetFieldInfo(u"Weight", nullptr, &C::SignedThousandths, 12, 4),
                       SetFieldInfo(u"Number", nullptr, bin, 16, 4),
                       SetFieldInfo(u"UnitID", nullptr, bin, 20, 1),
                       SetFieldInfo(u"DecimalPlaces", nullptr, bin, 21, 1),
                       SetFieldInfo(u"OperationerID", nullptr, bin, 22, 2),
                       SetFieldInfo(u"SaleTime", nullptr, &C::SaleDateTime, 24, 6),
                       SetFieldInfo(u"IP", nullptr, &C::DeviceAddress, 30, 4),
                       SetFieldInfo(u"ProductName", nullptr, &TMySysData::GetText, 34, 41),
                       SetFieldInfo(u"Department", nullptr, bin, 75, 2),
                       SetFieldInfo(u"AuthorID", nullptr, &TMySysData::GetASC, 77, 10),
                       SetFieldInfo(u"BarCodeID", nullptr, &TMySysData::GetASC, 87, 32),
                       SetFieldInfo(u"NumberDecimalPlaces", nullptr, bin, 119, 1),
                       SetFieldInfo(u"Nouse", nullptr, nullptr, 120, 8)};
            // This offset marks where each record keeps its price decimals, which ExportLineOf
            // reads.
            FDecimalPlacesOffset = 21;
            break;
        case 6:
            // With six-digit codes, LFCode is 3 BCD bytes, which moves every later field down by
            // one byte. This layout has no author, barcode or number-decimals field, and 52 unused
            // bytes run from 76 to 128.
            FFields = {SetFieldInfo(u"LFCode", nullptr, &TMySysData::GetBCD, 0, 3),
                       SetFieldInfo(u"UnitPrice", nullptr, &C::UnsignedPrice, 3, 4),
                       SetFieldInfo(u"TotalPrice", nullptr, &C::UnsignedPrice, 7, 4),
                       SetFieldInfo(u"Weight", nullptr, &C::SignedThousandths, 11, 4),
                       SetFieldInfo(u"Number", nullptr, bin, 15, 4),
                       SetFieldInfo(u"UnitID", nullptr, bin, 19, 1),
                       SetFieldInfo(u"DecimalPlaces", nullptr, bin, 20, 1),
                       SetFieldInfo(u"OperationerID", nullptr, bin, 21, 2),
                       SetFieldInfo(u"SaleTime", nullptr, &C::SaleDateTime, 23, 6),
                       SetFieldInfo(u"IP", nullptr, &C::DeviceAddress, 29, 4),
                       SetFieldInfo(u"ProductName", nullptr, &TMySysData::GetText, 33, 41),
                       SetFieldInfo(u"Department", nullptr, bin, 74, 2),
                       SetFieldInfo(u"Nouse", nullptr, nullptr, 76, 52)};
            FDecimalPlacesOffset = 20;
            break;
        default:
            break;  // no layout: the upload reports 293
    }
}

int32_t TSDKSttpUpDeleteWaterItem::SaleCountOf(const TMyBytes& Answer)
{
    if (Answer.size() < 13) return 0;
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Answer);
    const TMyBytes data = TSttpProtocol::GetData(Answer);
    // The count is 0 for a short frame, a zero sign, another command, or fewer than 4 data bytes.
    if (head.Sign == 0 || head.CMD != kCmdSaleCount || data.size() < 4 || head.DataLen < 4) return 0;
    const uint32_t count =
        uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 | uint32_t{data[2]} << 8 | data[3];
    // FTotal is signed; a count beyond its range is capped rather than turned negative.
    return static_cast<int32_t>(std::min<uint32_t>(count, std::numeric_limits<int32_t>::max()));
}

TSDKSttpSendResult TSDKSttpUpDeleteWaterItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    // The layout refusal is checked on every step, before the end test.
    if (RefuseWithoutLayout()) return srExit;
    // FTotal is the sale count, so reaching it ends the upload with success.
    if (Index == FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    return TSDKSttpRecordBatchItem::Up_GetSendData(Index, Data);
}

std::optional<std::u16string> TSDKSttpUpDeleteWaterItem::ExportLineOf(const uint8_t* Record)
{
    TRecordCodecContext context;
    // Each record's own DecimalPlaces byte sets its price decimals, and the task's address fills
    // the device address. The scope object holding this context lasts until the line has been
    // built.
    context.PriceDecimals = Record[FDecimalPlacesOffset];
    context.DeviceAddress = ExecParams().Addr;
    const TRecordCodecScope scope(context);
    // Every line ends with a tab, as the notes state.
    return FieldLine(Record) + u"\t";
}

TSDKSttpSendResult TSDKSttpUpDeleteWaterItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(kCmdSaleDelete, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpUpDeleteWaterItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmDeleteAnswer(*this, Index, Data);
}

void TSDKSttpUpDeleteWaterItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "Export only: one line per sale, as many as the scale's count request gives; every line "
                    "ends with a tab.";
    // The notes are set before the base class adds its own description.
    TSDKSttpRecordBatchItem::DescribeColumns(Columns);
}

}  // namespace scalink
