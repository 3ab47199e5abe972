// An IPv4 address and port for the scale (data type 31): the first two cells of the import file's
// first data row as 4 address bytes and a 16-bit big-endian port.
#pragma once

#include "items/device/setting_packet_item.h"

namespace scalink {

class TSDKIPAndPortItem : public TSDKSettingPacketItem {
public:
    explicit TSDKIPAndPortItem(TSDKTaskContext* SttpProtocol);
    void DescribeColumns(TSDKItemColumns& Columns) const override;

    TMyBytes TempIPPortData;  // the 6-byte payload

protected:
    TMyBytes SettingData() override { return TempIPPortData; }
};

inline constexpr uint16_t kCmdIPAndPortDown = 0xD562;

}  // namespace scalink
