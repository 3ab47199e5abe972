/*
 * Reads a label definition file into rows and turns them into one of two byte forms for the packed
 * label file. The format item builds element records from the rows with the save-label columns set
 * in InitFields. The background item renders the rows into a packed picture. Both fill FTotalData,
 * FTotal (a page count) and FLabelNo. Any exception on the way becomes a false result.
 */
#include "label/save_label_items.h"

#include "items/code_page.h"
#include "label/element_columns.h"
#include "label/label_definition_rows.h"
#include "label/label_format_data.h"
#include "label/label_picture.h"
#include "support/stream.h"

#include <exception>
#include <filesystem>

namespace scalink {

namespace {

// FTotal counts background pages by rounding up: 600 packed bytes give (600 + 255) / 256 = 3
// pages.
constexpr int32_t kBackgroundPageSize = 256;

}  // namespace

TSDKSttpSaveLabelItem::TSDKSttpSaveLabelItem() : TSDKSttpCustomItem(std::u16string())
{
    TSDKSttpSaveLabelItem::InitFields();
}

void TSDKSttpSaveLabelItem::InitFields()
{
    // The base fields are set up first, then FFields is replaced as a whole by the save-label
    // column set.
    TSDKSttpCustomItem::InitFields();
    FFields = SaveLabelElementFields();
}

TMyStringsDynArray TSDKSttpSaveLabelItem::ReadRows(const std::u16string& FileName)
{
    TMemoryStream stream;
    // The whole file is held in memory; the code page used to read the rows is chosen from the
    // file name.
    stream.LoadFromFile(std::filesystem::path(FileName));
    return ReadLabelDefinitionRows(&stream, LabelDefinitionCodePage(FileName));
}

bool TSDKSttpSaveLabelFormatItem::InitTotalData(const std::u16string& FileName)
{
    try {
        // No scale is known: text codecs get UTF-16 (the fields used here hold no text).
        TLabelFormat format = BuildLabelFormat(ReadRows(FileName), FFields, kCodePageUTF16LE);
        FTotalData = std::move(format.Data);
        FTotal = format.Pages;
        FLabelNo = format.LabelNo;
        // Pages and data are kept even when no record came, but only a file with at least one
        // record counts as success.
        return format.Records > 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool TSDKSttpSaveLabelBackGroundItem::InitTotalData(const std::u16string& FileName)
{
    try {
        TLabelBackground background = RenderLabelBackground(ReadRows(FileName));
        FTotalData = std::move(background.Packed);
        FLabelNo = background.LabelNo;
        FTotal = static_cast<int32_t>((FTotalData.size() + kBackgroundPageSize - 1) / kBackgroundPageSize);
        // Empty packed data gives 0 pages and false.
        return !FTotalData.empty();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace scalink
