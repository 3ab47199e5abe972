// One row of a label definition file, its cells found by column name (letters A-Z compared without
// case) among the header's columns; a column the header lacks reads as empty text.
#pragma once

#include "support/my_types.h"

#include <string>
#include <string_view>

namespace scalink {

class TLabelHeader {
public:
    TLabelHeader() = default;
    explicit TLabelHeader(TMyStrings Columns) : FColumns(std::move(Columns)) {}
    // Position of the first column of that name, or -1.
    int32_t IndexOf(std::u16string_view Name) const;
    const TMyStrings& Columns() const { return FColumns; }

private:
    TMyStrings FColumns;
};

class TLabelRow {
public:
    TLabelRow(const TLabelHeader& Header, const TMyStrings& Cells) : FHeader(Header), FCells(Cells) {}
    std::u16string Cell(std::u16string_view Column) const;

private:
    const TLabelHeader& FHeader;
    const TMyStrings& FCells;
};

}  // namespace scalink
