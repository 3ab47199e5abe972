/*
 * Shared base of the PLU reads by number. It picks the short PLU table from Support_LFCode_Count
 * and sets the unit price multiple from the scale's price decimals. It refuses downloads and
 * deletes, and gives its subclasses the request packet and the export line of an answer.
 */
#include "items/commodity/plu_by_number_item.h"

#include "items/commodity/short_plu_table.h"
#include "items/item_columns.h"

namespace scalink {

PLUByNumberItem::PLUByNumberItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    PLUByNumberItem::InitFields();
    if (!HasTask()) return;
    const TSDKProcType action = ExecParams().ProcType;
    if (action == ptDown || action == ptUp) FUnitPriceMultiple = PLUPriceMultiple(DeviceInfo().AUnitPriceDot);
    // The header is written only when a layout exists; without one, RefuseWithoutLayout ends the
    // upload.
    if (action == ptUp && FLayout != TPLULayout::None) WriteExportHeader();
}

void PLUByNumberItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FLayout = PLULayoutFromLFCodeCount(Support_LFCode_Count());
    FFields = ShortPLUFields(FLayout);
}

void PLUByNumberItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    TSDKSttpCustomItem::DescribeColumns(Columns);
    // Only read from the scale: there is no import file.
    for (TSDKItemColumn& column : Columns.Columns) column.ImportCodec.clear();
}

TSDKSttpSendResult PLUByNumberItem::Down_GetSendData(int32_t, TMyBytes&)
{
    DoProgress(SDK_ERR_EXCEPTION, 0, static_cast<uint32_t>(FTotal));
    return srExit;
}

TSDKSttpSendResult PLUByNumberItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    return PLUByNumberItem::Down_GetSendData(Index, Data);
}

TMyBytes PLUByNumberItem::NumberRequest(int32_t Index, uint32_t Number) const
{
    // Example: number 1234 (0x4D2) gives the payload 00 00 04 D2.
    const TMyBytes payload = {static_cast<uint8_t>(Number >> 24), static_cast<uint8_t>(Number >> 16),
                              static_cast<uint8_t>(Number >> 8), static_cast<uint8_t>(Number)};
    return Package(kCmdPLUByNumberUp, static_cast<uint16_t>(Index), payload);
}

std::u16string PLUByNumberItem::RecordLine(const TMyBytes& Record) const
{
    // The scope makes the price codecs use this item's multiple while the line is built, then
    // restores the previous context.
    TPLUCodecContext context;
    context.UnitPriceMultiple = FUnitPriceMultiple;
    TPLUCodecScope scope(context);
    return RecordToExportLine(Record, FFields, kShortPLUFieldCount, 0, DeviceCodePage());
}

bool PLUByNumberItem::RefuseWithoutLayout()
{
    // FLayout is None when Support_LFCode_Count selects no table.
    if (FLayout != TPLULayout::None) return false;
    DoProgress(SDK_ERR_NO_RECORD_LAYOUT, 0, static_cast<uint32_t>(FTotal));
    return true;
}

}  // namespace scalink
