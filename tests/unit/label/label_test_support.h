// Rows of label definition files and picture inspection for the label tests.
#pragma once

#include "label/bitmap.h"
#include "label/label_geometry.h"
#include "label/label_row.h"
#include "support/my_types.h"

#include <map>
#include <string>
#include <vector>

namespace scalink::test {

// A header of the given columns and one row with the given cells (columns not named stay empty).
struct LabelRowFixture {
    TLabelHeader Header;
    TMyStrings Cells;
    LabelRowFixture(const std::map<std::u16string, std::u16string>& Values);
    TLabelRow Row() const { return TLabelRow(Header, Cells); }
};

// The ImageData text of a packed 1-bit picture: width, height, then the given pixel bytes.
std::u16string ImageDataHex(int32_t Width, int32_t Height, const TMyBytes& Bits);
std::u16string ToHex(const TMyBytes& Bytes);
TMyBytes Compress(const TMyBytes& Raw);

// Black pixels of the picture as a set of (x, y), and their bounding box.
std::vector<TPoint> BlackPixels(const TBitmap& Picture);
TRect InkBox(const TBitmap& Picture);  // right and bottom exclusive; all zero when there is no ink
bool IsBlack(const TBitmap& Picture, int32_t X, int32_t Y);

// The rows of a label definition file as UTF-8 with a byte-order mark and CR LF line ends.
std::string LabelFileText(const std::vector<std::u16string>& Lines);

}  // namespace scalink::test
