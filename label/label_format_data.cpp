/*
 * Turns the rows of a label definition into a label format in two passes over the same rows. The
 * first pass takes the label number and size from the label rows, and the last one wins. The
 * second pass skips background rows and rows outside that size, rewrites a label row's Width and
 * Height, and encodes each kept row into the next record, growing Data a page at a time.
 */
#include "label/label_format_data.h"

#include "items/sdk_utils.h"
#include "label/element_columns.h"
#include "label/label_picture.h"
#include "label/label_row.h"
#include "label/label_values.h"

#include <cmath>
#include <string>

namespace scalink {

namespace {

constexpr int32_t kLabelRowType = 0;
constexpr int32_t kBackgroundRowType = 200;

// A cell that does not parse gives -1, which matches neither the label type nor the background
// type.
int32_t RowType(const TLabelRow& Row) { return ParseLabelInteger(Row.Cell(u"ElementType1"), -1); }

// A position or size cell in dots for the bounds check (no clamping: the comparison is in doubles).
double CellDots(const TLabelRow& Row, std::u16string_view Column)
{
    // Cells that do not parse count as 1 millimetre.
    return std::nearbyint(ParseLabelDecimal(Row.Cell(Column), 1) * kDotsPerMillimetre);
}

void SetCell(TMyStrings& Cells, int32_t Column, const std::u16string& Value)
{
    // A column missing from the header (a negative index) leaves the row as it is. A short row is
    // padded with empty cells.
    if (Column < 0) return;
    if (Cells.size() <= static_cast<size_t>(Column)) Cells.resize(static_cast<size_t>(Column) + 1);
    Cells[static_cast<size_t>(Column)] = Value;
}

std::u16string WholeMillimetres(int64_t Dots)
{
    // Integer division truncates the size to whole millimetres.
    const std::string text = std::to_string(Dots / kDotsPerMillimetre);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

TLabelFormat BuildLabelFormat(const TMyStringsDynArray& Rows, const TSDKRAMFieldDynArray& Fields, int32_t CodePage)
{
    TLabelFormat format;
    // Without at least one row after the header, the format is empty with Pages 0.
    if (Rows.size() < 2) return format;
    const TLabelHeader header(Rows[0]);
    const TMyIntegers fieldIndexes =
        TSDKUtils::GetFieldLineIndexs(Rows[0], Fields, static_cast<int32_t>(Fields.size()));

    // The label's size in dots, from the last label row; without one the default size bounds the elements.
    int64_t labelWidth = LabelSideDots(kDefaultLabelFormatWidth);
    int64_t labelHeight = LabelSideDots(kDefaultLabelFormatHeight);
    for (size_t r = 1; r < Rows.size(); ++r) {
        const TLabelRow row(header, Rows[r]);
        if (RowType(row) != kLabelRowType) continue;
        format.LabelNo = ParseLabelInteger(row.Cell(u"LableNo"), 1);
        labelWidth = LabelSideDots(ParseLabelDecimal(row.Cell(u"Width"), kDefaultLabelFormatWidth));
        labelHeight = LabelSideDots(ParseLabelDecimal(row.Cell(u"Height"), kDefaultLabelFormatHeight));
    }

    const int32_t widthColumn = header.IndexOf(u"Width");
    const int32_t heightColumn = header.IndexOf(u"Height");
    for (size_t r = 1; r < Rows.size(); ++r) {
        TMyStrings cells = Rows[r];
        const TLabelRow row(header, cells);
        const int32_t type = RowType(row);
        if (type == kBackgroundRowType) continue;
        if (type == kLabelRowType) {
            SetCell(cells, widthColumn, WholeMillimetres(labelWidth));
            SetCell(cells, heightColumn, WholeMillimetres(labelHeight));
        }
        // The first row after the header is kept without the bounds check.
        if (r > 1) {
            const double x = CellDots(row, u"X"), y = CellDots(row, u"Y");
            const double w = CellDots(row, u"Width"), h = CellDots(row, u"Height");
            const auto lw = static_cast<double>(labelWidth), lh = static_cast<double>(labelHeight);
            if (!(x >= 0 && y >= 0 && x <= lw && y <= lh && x + w <= lw && y + h <= lh)) continue;
        }
        const size_t at = static_cast<size_t>(format.Records) * kElementRecordSize;
        ++format.Records;
        // Pages leave room for one more record than written: 7 records of 32 bytes fill one page
        // with a free slot, and 8 records need 2 pages.
        format.Pages = static_cast<int32_t>(
            (static_cast<int64_t>(format.Records + 1) * kElementRecordSize + kLabelFormatPageSize - 1) /
            kLabelFormatPageSize);
        // resize keeps the earlier records and zero-fills the new bytes.
        format.Data.resize(static_cast<size_t>(format.Pages) * kLabelFormatPageSize, 0);
        ImportRecordFields(cells, fieldIndexes, Fields, format.Data.data() + at, kElementRecordSize,
                           static_cast<uint32_t>(CodePage));
    }
    if (format.Records > 0) format.Data[kElementCountOffset] = static_cast<uint8_t>(format.Records);
    return format;
}

}  // namespace scalink
