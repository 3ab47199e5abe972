#include "items/device/wifi_item.h"

#include "items/code_page.h"

namespace scalink {

TSDKSttpWifiItem::TSDKSttpWifiItem(TSDKTaskContext* SttpProtocol) : TSDKSettingPacketItem(SttpProtocol, kCmdWifiDown)
{
    if (ExecParams().ProcType != ptDown) return;
    std::u16string first, second;
    if (!ReadFirstRowPair(first, second)) return;
    // Cut after 30 bytes, even inside a character, and zero-padded.
    TempWifiData.assign(2 * kWifiTextSize, 0);
    TMySysData::SetText(first, TempWifiData.data(), kWifiTextSize, kCodePageSystem);
    TMySysData::SetText(second, TempWifiData.data() + kWifiTextSize, kWifiTextSize, kCodePageSystem);
}

}  // namespace scalink
