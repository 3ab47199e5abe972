/*
 * Turns the background elements of a label definition into a packed monochrome picture and serves
 * it in 256-byte pages, for download or stream mode; the upload asks once and exports the first
 * record. InitTotalData reads the rows through the fields set by InitFields and renders them. It
 * also sets the label number, picture size and page count that PageData and PagePacket use.
 */
#include "label/label_background_item.h"

#include "items/item_columns.h"
#include "label/element_columns.h"
#include "label/label_commands.h"
#include "label/label_picture.h"
#include "protocol/sttp_frame.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace scalink {

namespace {

constexpr int32_t kPageSize = 256;

}  // namespace

TSDKSttpLabelBackGroundItem::TSDKSttpLabelBackGroundItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpLabelDataItem(SttpProtocol)
{
    // The fields must be set before InitTotalData, which maps the header row through them.
    TSDKSttpLabelBackGroundItem::InitFields();
    switch (AParams.ProcType) {
        case ptDown:
            // A label too large for a picture is reported when the download starts rather than
            // sending nothing and calling that a success.
            try {
                InitTotalData();
            } catch (const std::exception&) {
                // Down_GetSendData reports this error at once; the cleared data and FTotal of 0
                // leave nothing to send.
                FPrepareError = SDK_ERR_LABEL_PICTURE;
                FTotalData.clear();
                FTotal = 0;
            }
            break;
        case ptUp:
            WriteExportHeader();
            // The upload is one request.
            FTotal = 1;
            break;
        default: FTotal = 1; break;
    }
}

TSDKSttpLabelBackGroundItem::TSDKSttpLabelBackGroundItem(const std::u16string& AFileName)
    : TSDKSttpLabelBackGroundItem(AFileName, LoadDefinitionFile(AFileName))
{
}

TSDKSttpLabelBackGroundItem::TSDKSttpLabelBackGroundItem(const std::u16string& AFileName, TMyBytes Definition)
    : TSDKSttpLabelDataItem(AFileName, std::move(Definition))
{
    TSDKSttpLabelBackGroundItem::InitFields();
    InitTotalData();
}

void TSDKSttpLabelBackGroundItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "A label definition file (docs/data-files.md: Label files). The label row (ElementType1 0) gives LableNo and "
                    "the picture size; the background rows (ElementType1 200) are painted from X, Y, Width, Height "
                    "(millimetres), Text, CustomFont_*, CustomRotate, PenWidth, ImageData and ShuPaiWenZi, and the "
                    "picture goes to the scale packed 8 dots a byte. An upload writes one line: the first record "
                    "of the scale's answer.";
    TSDKSttpCustomItem::DescribeColumns(Columns);
}

void TSDKSttpLabelBackGroundItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = LabelElementFields(false);
}

void TSDKSttpLabelBackGroundItem::InitTotalData()
{
    // Reset first, so that when rendering throws, the item holds no data, no pages and label 1.
    FTotalData.clear();
    FTotal = 0;
    FLabelNo = 1;
    TLabelBackground background = RenderLabelBackground(ReadDefinitionRows());
    FTotalData = std::move(background.Packed);
    FLabelNo = background.LabelNo;
    FPictureWidth = background.Width;
    FPictureHeight = background.Height;
    // Pages round up: 12000 bytes give (12000 + 255) / 256 = 47 pages, the last holding 224 data
    // bytes.
    FTotal = static_cast<int32_t>((FTotalData.size() + kPageSize - 1) / kPageSize);
}

TMyBytes TSDKSttpLabelBackGroundItem::PageData(int32_t Index) const
{
    // Every page is 256 bytes: the last is padded with zeros, and a page past the data is all
    // zeros.
    TMyBytes page(kPageSize, 0);
    const size_t start = static_cast<size_t>(Index) * kPageSize;
    if (start < FTotalData.size())
        std::copy_n(FTotalData.begin() + static_cast<std::ptrdiff_t>(start),
                    std::min<size_t>(kPageSize, FTotalData.size() - start), page.begin());
    return page;
}

TMyBytes TSDKSttpLabelBackGroundItem::PagePacket(int32_t Index) const
{
    // The page number goes in Param, and the label number, cut to 8 bits, goes in PackageNO.
    return TSttpProtocol::Package(kSttpSign, FDeviceNo, kCmdLabelBackGroundDown, static_cast<uint16_t>(Index),
                                  static_cast<uint8_t>(FLabelNo), PageData(Index));
}

TSDKSttpSendResult TSDKSttpLabelBackGroundItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    return UploadStep(Index, Data, kCmdLabelBlockUp);
}

TSDKSttpRecvCheck TSDKSttpLabelBackGroundItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ExportFirstRecord(Index, Data, kCmdLabelBlockUp);
}

}  // namespace scalink
