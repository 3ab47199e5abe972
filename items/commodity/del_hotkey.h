// A hotkey file for the scale (data type 12293): sent in 1024-byte chunks after a packet that
// announces its size; delete removes it.
#pragma once

#include "items/custom_item.h"

namespace scalink {

inline constexpr uint16_t kCmdHotkeyFileDown = 0x4015;
inline constexpr uint16_t kCmdHotkeyFileDelete = 0xA001;
inline constexpr int32_t kHotkeyFileChunkSize = 1024;

class TSDKSttpDelHotkey : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpDelHotkey(TSDKTaskContext* SttpProtocol);

    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    int32_t FTotalLength = 0;  // bytes of the file
};

}  // namespace scalink
