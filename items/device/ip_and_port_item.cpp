#include "items/device/ip_and_port_item.h"

#include "support/ip_address.h"

namespace scalink {

TSDKIPAndPortItem::TSDKIPAndPortItem(TSDKTaskContext* SttpProtocol) : TSDKSettingPacketItem(SttpProtocol, kCmdIPAndPortDown)
{
    if (ExecParams().ProcType != ptDown) return;
    std::u16string address, port;
    if (!ReadFirstRowPair(address, port)) return;
    // Anything but four dot-separated numbers 0..255 is the address 0.0.0.0; the port keeps its low
    // 16 bits, and a port that is no number is 0.
    const uint32_t addr = TextToAddr(address);
    TempIPPortData = {static_cast<uint8_t>(addr >> 24), static_cast<uint8_t>(addr >> 16), static_cast<uint8_t>(addr >> 8),
                      static_cast<uint8_t>(addr), 0, 0};
    TMySysData::SetBIN(port, TempIPPortData.data() + 4, 2, 0);
}

}  // namespace scalink
