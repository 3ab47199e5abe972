// A hotkey file for the scale (data type 12293): sent in 1024-byte chunks after a packet that
// announces its size; delete removes it.
#pragma once

#include "items/commodity/chunked_file_item.h"

namespace scalink {

inline constexpr uint16_t kCmdHotkeyFileDown = 0x4015;
inline constexpr uint16_t kCmdHotkeyFileDelete = 0xA001;
inline constexpr int32_t kHotkeyFileChunkSize = kFileChunkSize;

class TSDKSttpDelHotkey : public ChunkedFileItem {
public:
    explicit TSDKSttpDelHotkey(TSDKTaskContext* SttpProtocol);
};

}  // namespace scalink
