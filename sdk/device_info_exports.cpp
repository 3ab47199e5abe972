// Exports that find scales and read their identity.
#include "protocol/sttp_discovery.h"
#include "sdk/device_lookup.h"
#include "support/ip_address.h"

#include <scalink/scalink.h>

#include <cstring>

extern "C" {

// Addr is turned to text by AddrToText and asked with port 0 and ptNone, so every known protocol
// is tried; any exception gives a zeroed info.
SDK_API TSDKDeviceInfo SDK_CALL SDK_GetDeviceInfo(uint32_t Addr)
{
    try {
        return scalink::GetDeviceInfo(scalink::AddrToText(Addr), 0, ptNone);
    } catch (...) {
        return TSDKDeviceInfo{};
    }
}

// Info is filled even when no scale answered; the result is 1 only for a nonzero ProtocolType.
SDK_API SDK_BOOL SDK_CALL SDK_GetDevicesInfo(uint32_t Addr, TSDKDeviceInfo* Info)
{
    const TSDKDeviceInfo info = SDK_GetDeviceInfo(Addr);
    if (Info) std::memcpy(Info, &info, sizeof info);
    return info.ProtocolType != 0 ? 1 : 0;
}

// One UDP search of the section; returns how many entries were written, 0 after an exception.
SDK_API int32_t SDK_CALL SDK_GetNetworkSectionDevicesInfo(uint32_t Addr, TSDKDeviceInfo* DeviceInfos, int32_t Count)
{
    try {
        return scalink::GetDevicesInfo(scalink::AddrToText(Addr), 0, ptNone, DeviceInfos, Count);
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
