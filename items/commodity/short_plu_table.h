// The shorter view of the 512-byte PLU record through which PLUs read by number are exported:
// 34 fields, 33 export columns, names as plain text and prices read as 32-bit numbers.
#pragma once

#include "items/commodity/plu_layout.h"
#include "items/sys_data.h"

#include <cstdint>

namespace scalink {

inline constexpr int32_t kShortPLUFieldCount = 34;
inline constexpr int32_t kShortPLUExportColumnCount = 33;

// The table for a layout; entries without codecs for TPLULayout::None.
TSDKRAMFieldDynArray ShortPLUFields(TPLULayout Layout);

}  // namespace scalink
