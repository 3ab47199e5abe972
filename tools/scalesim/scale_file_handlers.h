// Files the emulated scale keeps whole (its log archive, its database file, the RX4 files), each
// under its data-type code with key 0, and the uploads that hand them out in chunks.
#pragma once

#include "support/my_types.h"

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

}  // namespace scalink::sim
