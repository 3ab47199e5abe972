// The PLU HTTP cache record: the 8-digit PLU record up to offset 339, then the record's own fields
// from offset 340 (a happy-hour and a normal discount schedule where the PLU record keeps its
// attachments, tray, package height, piece price and speed code).
#pragma once

#include "items/sys_data.h"

#include <cstdint>
#include <string>

namespace scalink {

// Entries 0..49 of the field table are the PLU record's (8-digit layout); 50..71 are appended here.
inline constexpr int32_t kPLUHttpCacheSharedFields = 50;
inline constexpr int32_t kPLUHttpCacheFieldCount = 72;

// Appends entries 50..71 to Fields.
void AppendPLUHttpCacheFields(TSDKRAMFieldDynArray& Fields);

// protocolVarietas: the record always says 1 (00 01), whatever the column holds.
void ImportProtocolVarietasOne(const std::u16string& sValue, uint8_t* lpData, int32_t nSize,
                               uint32_t CodePage);

}  // namespace scalink
