// The scale's 512-byte unit block: 31 unit slots of 16 bytes and a currency-unit slot at 496.
// Each slot: flag (1 = custom name), name length, 14 bytes of name in the scale's code page.
#pragma once

#include "support/my_types.h"

#include <cstdint>

namespace scalink {

inline constexpr int kUnitBlockSize = 512;
inline constexpr int kUnitSlotSize = 16;
inline constexpr int kUnitSlotCount = 31;  // slots 0..30 lie below the currency-unit slot
inline constexpr int kUnitCurrencySlotOffset = 496;
inline constexpr int kUnitCurrencySlotNumber = 31;
inline constexpr int kUnitNameSize = 14;
inline constexpr int kUnitReportedSlots = 9;  // the scale reports slots 0..8 and the currency unit

// Builds the block from import rows (row 0 is the header, row k + 1 fills slot k; its third value
// is the custom name). A row whose first value is "31" fills the currency-unit slot instead. Rows
// beyond slot 30 have no slot and are left out. Names are cut to 14 bytes and the length byte
// counts the bytes stored, so a slot never claims bytes of its neighbour.
TMyBytes BuildUnitBlock(const TMyStringsDynArray& rows, int32_t codePage);

// The export lines of a block: slots 0..8, then the currency-unit slot (no line when its flag is
// neither 0 nor 1). block must hold kUnitBlockSize bytes.
TMyStrings UnitBlockExportLines(const uint8_t* block, int32_t codePage);

}  // namespace scalink
