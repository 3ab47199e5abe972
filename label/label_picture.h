// The label picture: every background row of a label definition file painted on one white 32-bit
// picture of the label's size, and its monochrome packing for the scale.
#pragma once

#include "label/bitmap.h"
#include "label/label_row.h"
#include "support/my_types.h"
#include "support/stream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace scalink {

// The picture's size until a label row gives one: 56 x 40 mm.
constexpr int32_t kDefaultLabelPictureWidth = 448;
constexpr int32_t kDefaultLabelPictureHeight = 320;

// A label side in dots: whole millimetres when the value lies within a quarter millimetre of one,
// otherwise the millimetres times 8, rounded (30.2 -> 240, 30.8 -> 248, 30.5 -> 244).
int64_t LabelSideDots(double Millimetres);

// Label definition files are read as UTF-16 little-endian unless they start with the byte-order
// mark of UTF-8 or UTF-16 big-endian.
int32_t LabelDefinitionCodePage(const std::u16string& FileName);
int32_t LabelDefinitionCodePage(const TMyBytes& Definition);

class TLabelPicturePainter {
public:
    // The header's columns; the picture starts white at the default size with label number 1.
    explicit TLabelPicturePainter(TMyStrings HeaderColumns);

    // One row after the header, its cells split at TAB. A background row (ElementType1 200) is painted;
    // when it fails it is dropped and false is returned. A label row (ElementType1 0) takes the label
    // number and gives the picture its size, white again, so that what was painted before is gone;
    // a size beyond the picture limits throws std::length_error. Rows of other kinds are left alone,
    // and so is every row when the header has no ElementType1 column.
    bool PaintRow(const TMyStrings& Cells);

    TBitmap& Picture() { return FPicture; }
    int32_t LabelNo() const { return FLabelNo; }
    int32_t DroppedRows() const { return FDroppedRows; }

private:
    TLabelHeader FHeader;
    bool FHasElementType1;
    TBitmap FPicture;
    int32_t FLabelNo = 1;
    int32_t FDroppedRows = 0;
};

// Paints every row of the label definition file held in FileStream (lines indexed in FileCodePage,
// line 0 the header, cells split at TAB). The std::length_error of a label row passes through.
std::unique_ptr<TLabelPicturePainter> PaintLabelDefinition(TStream* FileStream, int32_t FileCodePage);

// The rows of a label definition file (row 0 the header) painted and packed as the scale receives
// the background. The std::length_error of a label row passes through.
struct TLabelBackground {
    TMyBytes Packed;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t LabelNo = 1;
    int32_t DroppedRows = 0;
};
TLabelBackground RenderLabelBackground(const TMyStringsDynArray& Rows);

// A pixel is printed when its luminance 0.299 R + 0.587 G + 0.114 B, rounded, is 190 or less.
bool IsPrintedColor(TColor Color);

// (width x height) div 8 bytes, the size the scale expects: the pixels row after row, 8 to a byte
// with the first in the most significant bit, 1 = printed, rows not aligned. The pixels after the
// last whole byte (at most seven, at the end of the last row) are not stored.
TMyBytes PackLabelPicture(const TBitmap& Picture);
// Every pixel of the picture reduced to black (printed) or white, at the picture's size: the design
// dot for dot, the last dots included.
TBitmap MonochromeLabelPicture(const TBitmap& Picture);
// The packed bytes as a black-and-white picture of that size: what the scale prints.
TBitmap UnpackLabelPicture(const TMyBytes& Packed, int32_t Width, int32_t Height);

}  // namespace scalink
