// The label format a scale keeps for one label number: the label's size and its device elements as
// 32-byte element records in 256-byte pages. Built from the rows of a label definition file by the
// label format item and by the save-label format item.
#pragma once

#include "items/sys_data.h"
#include "support/my_types.h"

#include <cstdint>

namespace scalink {

constexpr int32_t kLabelFormatPageSize = 256;
// A label row's Width and Height when its cells are no numbers, and the size assumed for the bounds
// check when the file has no label row at all.
constexpr double kDefaultLabelFormatWidth = 56;
constexpr double kDefaultLabelFormatHeight = 45;

struct TLabelFormat {
    TMyBytes Data;         // Pages x 256 bytes: the records, then zero bytes (at least one zero slot)
    int32_t Pages = 0;     // 0 when no row was included
    int32_t LabelNo = 1;   // LableNo of the last label row
    int32_t Records = 0;   // element records written
};

// Rows[0] is the header; columns are found by name among all of its columns. Every row that is not a
// background element (ElementType1 200) becomes a record when it is the first row after the header or
// lies wholly inside the label; a label row records the label's size in whole millimetres. Cells are
// encoded by the import codecs of Fields, text in CodePage. Record 0 carries the record count in its
// ElementCount byte.
TLabelFormat BuildLabelFormat(const TMyStringsDynArray& Rows, const TSDKRAMFieldDynArray& Fields, int32_t CodePage);

}  // namespace scalink
