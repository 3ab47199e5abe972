// The size of a label's background picture, read from its label definition file by the CLI itself:
// the packed picture that the library hands out carries no size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scalink::cli {

struct LabelDefinitionSize {
    int64_t Width = 448;  // dots; 56 x 40 mm until a label row says otherwise
    int64_t Height = 320;
    int32_t LabelNo = 1;
    bool Packed = false;         // a packed label file: its first part, the definition, was read
    bool ByteOrderMark = false;  // false for a plain file: it was read as UTF-16 little-endian
};

// Reads the file's bytes as the label items do: the first part of a packed label file, text in the
// encoding of its byte-order mark (a plain file without one in UTF-16 little-endian), tab-separated
// cells under a header line. The last label row (ElementType1 0) gives the label number and the size:
// whole millimetres when a side lies within a quarter millimetre of one, else millimetres x 8 rounded.
LabelDefinitionSize ReadLabelDefinitionSize(const std::vector<uint8_t>& fileBytes);

// A plain (not packed) label definition file whose last label row is one millimetre (8 dots) taller,
// in the file's own encoding: the library then packs every dot of the real label into whole bytes.
// None when the file has no label row with a Height cell.
std::optional<std::vector<uint8_t>> TallerLabelDefinition(const std::vector<uint8_t>& fileBytes);

}  // namespace scalink::cli
