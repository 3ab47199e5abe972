/*
 * Column lookup for label rows. IndexOf scans the header in order with a comparison that folds
 * only ASCII A to Z, and Cell returns the cell at the position it finds.
 */
#include "label/label_row.h"

namespace scalink {

namespace {

// Every other character, including non-ASCII letters, is compared exactly.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameName(std::u16string_view A, std::u16string_view B)
{
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (Lower(A[i]) != Lower(B[i])) return false;
    return true;
}

}  // namespace

int32_t TLabelHeader::IndexOf(std::u16string_view Name) const
{
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (SameName(FColumns[i], Name)) return static_cast<int32_t>(i);
    return -1;
}

std::u16string TLabelRow::Cell(std::u16string_view Column) const
{
    const int32_t index = FHeader.IndexOf(Column);
    // A row with fewer cells than the header reads its trailing columns as empty text.
    if (index < 0 || static_cast<size_t>(index) >= FCells.size()) return {};
    return FCells[index];
}

}  // namespace scalink
