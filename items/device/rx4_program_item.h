// The RX4 program (data type 12290): downloaded exactly like the RX4 hotkey file, with its own
// command; it has no upload.
#pragma once

#include "items/device/rx4_hotkey_file_item.h"

namespace scalink {

inline constexpr uint16_t kCmdRx4ProgramDown = 0x4005;

class TSDKSttpRX4ProgramItem : public TSDKSttpRx4HotkeyFileItem {
public:
    explicit TSDKSttpRX4ProgramItem(TSDKTaskContext* SttpProtocol)
        : TSDKSttpRx4HotkeyFileItem(SttpProtocol, kCmdRx4ProgramDown)
    {
    }

    // No upload.
    TSDKSttpSendResult Up_GetSendData(int32_t, TMyBytes&) override { return Rx4ActionNotSupported(*this); }
    void DescribeColumns(TSDKItemColumns& Columns) const override;
};

}  // namespace scalink
