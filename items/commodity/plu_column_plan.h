// The columns of a PLU import file resolved once per item into a flat list of steps: which value of
// the row goes where in the record and through which codec. Encoding a row then walks this list
// with a switch on the codec, with no field table lookup and no call through a pointer per column.
#pragma once

#include "items/sys_data.h"

#include <cstdint>
#include <vector>

namespace scalink {

// The codecs the plan calls directly; Other goes through the field's functions as before. The one
// pass over a row (plu_fused_row.h) also has Skip, for a column no field reads, and BIN by the
// field's size (Bin1, Bin2, Bin4), so that a value is stored in one switch.
enum class TPLUStepCodec : uint8_t {
    BIN, BCD, ASC, Name, Price, DateTime, TaxRate, PLUNumber, Zero, Other, Skip, Bin1, Bin2, Bin4
};

struct TPLUColumnStep {
    uint32_t Column;  // the value's place in the row
    int32_t Offset;
    int32_t Size;
    TPLUStepCodec Codec;
    bool SpillName;  // Name1 goes on into NameExpand
    const TSDKRAMFieldInfo* Field;
};

// One step per column whose field has an import codec, in column order. SpillField (-1 for none)
// is the field whose value also fills NameExpand. Fields must outlive the plan.
std::vector<TPLUColumnStep> PlanPLUColumns(const TMyIntegers& ImportFieldIndexs, const TSDKRAMFieldDynArray& Fields,
                                           int32_t SpillField);

}  // namespace scalink
