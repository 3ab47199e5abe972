// Uploads whose export file is the scale's file itself (log archive, database, RX4 files): raw
// bytes appended to the task's export stream, and the MD5 check against what was written.
#pragma once

#include "items/custom_item.h"

#include <cstddef>
#include <cstdint>

namespace scalink {

// Appends Length bytes at the end of the task's export file.
void AppendExportBytes(const TSDKSttpCustomItem& Item, const uint8_t* Data, size_t Length);
// True when the scale's MD5 text (the first Length bytes of Text, in its code page, blanks
// trimmed) equals the MD5 of the whole export file written so far.
bool ExportFileMatchesMd5(const TSDKSttpCustomItem& Item, const uint8_t* Text, size_t Length);
// The big-endian 32-bit number at the start of a payload; false when it holds fewer than 4 bytes.
bool ReadLeadingNumber(const TMyBytes& Payload, size_t Length, uint32_t& Value);

}  // namespace scalink
