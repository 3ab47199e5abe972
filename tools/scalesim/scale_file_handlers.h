// Files the emulated scale keeps whole (its log archive, its database file, the RX4 files), each
// under its data-type code with key 0, and the uploads that hand them out in chunks.
#pragma once

#include "support/my_types.h"
#include "tools/scalesim/handler_table.h"

#include <cstdint>

namespace scalink::sim {

class TSimScale;

inline constexpr int32_t kKindLogArchive = 25;
inline constexpr int32_t kKindDatabase = 27;
inline constexpr int32_t kKindRx4Parameter = 19;
inline constexpr int32_t kKindRx4HotkeyFile = 12289;
// The program and the hotkey table share their download command; the scale keeps both here.
inline constexpr int32_t kKindRx4Program = 12290;

// The file kept under kind (empty when none).
TMyBytes ScaleFile(TSimScale& scale, int32_t kind);
void SetScaleFile(TSimScale& scale, int32_t kind, TMyBytes content);

// Bytes [offset, offset + size) of file, cut at its end; padded with zeros to size when pad.
TMyBytes FilePart(const TMyBytes& file, size_t offset, size_t size, bool pad);

// The upload of the file kept under kind by Param: 0 its size (4 bytes, big-endian), 1 .. n its
// 1024-byte chunks (the last one as long as the rest), n + 1 its MD5 as text; error reason 1 after.
TSimHandler FileWithMd5Upload(int32_t kind);

}  // namespace scalink::sim
