// The identity of one scale, or of every scale in a section, asked through each protocol the library
// speaks (the protocol-class list).
#pragma once

#include "support/my_types.h"

#include <scalink/scalink.h>

#include <cstdint>
#include <string>

namespace scalink {

// The identity of the scale at Addr, asked up to GetDeviceTryCount times through CreateSocketClient
// (TCP or UDP). ProtocolType ptNone asks every known protocol; the result has ProtocolType ptNone when
// no scale answered.
TSDKDeviceRawData GetDeviceRawData(const std::u16string& Addr, uint16_t Port, TSDKProtocolType ProtocolType);
// DeviceRawDataToInfo of GetDeviceRawData, or 257 zero bytes.
TSDKDeviceInfo GetDeviceInfo(const std::u16string& Addr, uint16_t Port, TSDKProtocolType ProtocolType);
// One search over UDP (also when TCP is configured), e.g. to a directed broadcast address; writes at
// most Count answers to DeviceInfos and returns how many it wrote.
int32_t GetDevicesInfo(const std::u16string& Addr, uint16_t Port, TSDKProtocolType ProtocolType,
                       TSDKDeviceInfo* DeviceInfos, int32_t Count);

}  // namespace scalink
