// The scale's clock (data type 13), set to the PC's local time; no import file.
#pragma once

#include "items/device/setting_packet_item.h"

namespace scalink {

class TSDKSttpTimeItem : public TSDKSettingPacketItem {
public:
    explicit TSDKSttpTimeItem(TSDKTaskContext* SttpProtocol);
    void DescribeColumns(TSDKItemColumns& Columns) const override;

protected:
    // Read when the packet is built, so a resent packet carries the time of its resending.
    TMyBytes SettingData() override;
    uint32_t DoneReportIndex(int32_t Index) const override;
};

}  // namespace scalink
