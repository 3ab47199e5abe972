// The packed label file: a label definition file rewritten to carry its scale-ready forms as well.
// Up to three parts, each a 32-bit little-endian byte count and that many bytes: the definition as it
// was, the label format, the packed background picture (a part that could not be made is left out).
#pragma once

#include "support/my_types.h"

#include <optional>
#include <vector>

namespace scalink {

// The parts when Bytes is a packed label file: reading at most three parts (a count below 1, or one
// that reaches beyond the end, ends the reading) uses up every byte, and there is at least one.
std::optional<std::vector<TMyBytes>> ReadPackedLabelFile(const TMyBytes& Bytes);

// The label definition a file's bytes carry: the first part of a packed label file, else all of them.
TMyBytes LabelDefinitionOf(TMyBytes FileBytes);

TMyBytes WritePackedLabelFile(const std::vector<TMyBytes>& Parts);

// The first part as a label definition file in UTF-16 little-endian with the mark FF FE: its bytes
// read as text, in the encoding of their byte-order mark or else the system code page.
TMyBytes PackedDefinitionAsUtf16(const TMyBytes& Part);

}  // namespace scalink
