// The scale's Wi-Fi settings (data type 15): the first two cells of the import file's first data row
// as two 30-byte texts in the PC's own character set.
#pragma once

#include "items/device/setting_packet_item.h"

namespace scalink {

class TSDKSttpWifiItem : public TSDKSettingPacketItem {
public:
    explicit TSDKSttpWifiItem(TSDKTaskContext* SttpProtocol);
    void DescribeColumns(TSDKItemColumns& Columns) const override;

    TMyBytes TempWifiData;  // the 60-byte payload

protected:
    TMyBytes SettingData() override { return TempWifiData; }
};

inline constexpr uint16_t kCmdWifiDown = 0xD561;
inline constexpr int32_t kWifiTextSize = 30;

}  // namespace scalink
