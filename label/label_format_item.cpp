/*
 * Sends a label format to a scale and fetches its first record back. A download builds the pages
 * once with BuildLabelFormat from the definition rows and the item's element fields, then packs
 * page Index with the format command. An upload writes the export header and runs a single
 * directory request, whose answer's first record is exported.
 */
#include "label/label_format_item.h"

#include "items/item_columns.h"
#include "label/element_columns.h"
#include "label/label_commands.h"
#include "label/label_format_data.h"
#include "protocol/sttp_frame.h"

#include <utility>

namespace scalink {

TSDKSttpLabelFormatItem::TSDKSttpLabelFormatItem(TSDKTaskContext* SttpProtocol) : TSDKSttpLabelDataItem(SttpProtocol)
{
    TSDKSttpLabelFormatItem::InitFields();
    switch (AParams.ProcType) {
        case ptDown: InitTotalData(); break;
        case ptUp:
            // An upload is one step: the export header is written first, and the answer's record
            // follows it.
            WriteExportHeader();
            FTotal = 1;
            break;
        default: FTotal = 1; break;
    }
}

TSDKSttpLabelFormatItem::TSDKSttpLabelFormatItem(const std::u16string& AFileName)
    : TSDKSttpLabelFormatItem(AFileName, LoadDefinitionFile(AFileName))
{
}

TSDKSttpLabelFormatItem::TSDKSttpLabelFormatItem(const std::u16string& AFileName, TMyBytes Definition)
    : TSDKSttpLabelDataItem(AFileName, std::move(Definition))
{
    TSDKSttpLabelFormatItem::InitFields();
    InitTotalData();
}

void TSDKSttpLabelFormatItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "A label definition file, one element a row (docs/data-files.md: Label files), UTF-16 little-endian unless it "
                    "starts with the mark of UTF-8 or UTF-16 big-endian. The label row (ElementType1 0) gives "
                    "LableNo and the label size; every row that is no background element (ElementType1 200) and "
                    "lies inside the label becomes a 32-byte element record, sent in 256-byte pages. An upload "
                    "writes one line: the first record of the scale's answer.";
    TSDKSttpCustomItem::DescribeColumns(Columns);
}

void TSDKSttpLabelFormatItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = LabelElementFields(true);
}

void TSDKSttpLabelFormatItem::InitTotalData()
{
    FLabelNo = 1;
    TLabelFormat format = BuildLabelFormat(ReadDefinitionRows(), FFields, DeviceCodePage);
    FTotalData = std::move(format.Data);
    // Each page is one transfer step, so FTotal is the page count.
    FTotal = format.Pages;
    FLabelNo = format.LabelNo;
}

TMyBytes TSDKSttpLabelFormatItem::PageData(int32_t Index) const
{
    // Page Index covers bytes Index x 256 to Index x 256 + 255, so page 1 is bytes 256 to 511;
    // Index must be below FTotal.
    const auto start = FTotalData.begin() + static_cast<std::ptrdiff_t>(Index) * kLabelFormatPageSize;
    return TMyBytes(start, start + kLabelFormatPageSize);
}

TMyBytes TSDKSttpLabelFormatItem::PagePacket(int32_t Index) const
{
    // Here the page index takes the 16-bit field and the label number is cut to 8 bits, the
    // reverse of the label file's packet.
    return TSttpProtocol::Package(kSttpSign, FDeviceNo, kCmdLabelFormatDown, static_cast<uint16_t>(Index),
                                  static_cast<uint8_t>(FLabelNo), PageData(Index));
}

TSDKSttpSendResult TSDKSttpLabelFormatItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    return UploadStep(Index, Data, kCmdLabelDirectory);
}

TSDKSttpRecvCheck TSDKSttpLabelFormatItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ExportFirstRecord(Index, Data, kCmdLabelDirectory);
}

}  // namespace scalink
