#include "items/device/time_item.h"

#include "items/item_columns.h"

#include <ctime>

namespace scalink {

// Unlike SynchronizeTime, the packet carries the scale's device number like every item's packet.
TSDKSttpTimeItem::TSDKSttpTimeItem(TSDKTaskContext* SttpProtocol) : TSDKSettingPacketItem(SttpProtocol, kCmdClockSet) {}

void TSDKSttpTimeItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "No file: the scale's clock is set to this PC's local time (6 BCD bytes YYMMDDhhmmss and 0).";
}

TMyBytes TSDKSttpTimeItem::SettingData() { return ClockData(std::time(nullptr)); }

uint32_t TSDKSttpTimeItem::DoneReportIndex(int32_t Index) const { return static_cast<uint32_t>(Index); }

}  // namespace scalink
