// A PLU row in UTF-8 encoded in one pass over its bytes: each value's end is found by the codec
// that reads it (the digit codecs stop at the tab, the text codecs look for it sixteen bytes at a
// time), so the row is never split into a list of values first. Only the everyday forms are taken
// (bare digits, plain decimals, full-form date-times, text the shortcuts take); a row with anything
// else is left to the general path, which then encodes it from scratch.
#pragma once

#include "items/commodity/plu_codecs.h"
#include "items/commodity/plu_column_plan.h"

#include <cstdint>
#include <span>
#include <vector>

namespace scalink {

// What the one pass does with a column: a plan step's codec, or Skip for a column no field reads.
struct TPLUFusedColumn {
    TPLUStepCodec Codec;
    bool SpillName;
    int32_t Offset;
    int32_t Size;
    const TSDKRAMFieldInfo* Field;
};

// One entry per column of the file; empty when the plan cannot go through the one pass (two
// columns writing the same bytes, where the order of writes would matter, or a field outside the
// record of RecordSize bytes).
std::vector<TPLUFusedColumn> FusePLUColumns(const std::vector<TPLUColumnStep>& Plan, size_t ColumnCount,
                                            size_t RecordSize);

// Encodes Line (one row without its line break) into Record, which holds zeros: true when every
// value took the one pass. False when any did not, or the row has another number of values than
// Columns; Record may then hold part of the row. Scratch is a buffer kept from row to row.
bool EncodePLURowFused(std::span<const uint8_t> Line, std::span<const TPLUFusedColumn> Columns, uint8_t* Record,
                       const TPLUCodecContext& Context, uint32_t CodePage, bool KeepsAscii,
                       std::vector<uint8_t>& Scratch);

}  // namespace scalink
