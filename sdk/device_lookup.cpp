/*
 * Finds scale identities by asking each protocol class in the list. GetDeviceRawData repeats a
 * request to one address over a socket client up to the configured try count, and GetDeviceInfo
 * converts its answer. GetDevicesInfo makes a single UDP search and copies every answer it can fit
 * into the caller's array.
 */
#include "sdk/device_lookup.h"

#include "protocol/socket_client.h"
#include "protocol/sttp_discovery.h"
#include "protocol/timeout_params.h"
#include "protocol/udp_client.h"
#include "sdk/library_state.h"

namespace scalink {

TSDKDeviceRawData GetDeviceRawData(const std::u16string& Addr, uint16_t Port, TSDKProtocolType ProtocolType)
{
    TSDKDeviceRawData result{};
    const TSDKProtocolClassList classes = ProtocolClasses();
    const auto client = CreateSocketClient(Addr, Port);
    // Each attempt asks anew and the loop ends at the first non-empty answer. With a given
    // ProtocolType only matching classes are asked, through GetSingleDeviceInfo. With ptNone the
    // classes are asked in list order through GetDevicesRawData until one answers.
    for (int32_t attempt = 0; attempt < TimeOutParams().GetDeviceTryCount; ++attempt) {
        TSDKDevicesRawData answers;
        for (const TSDKProtocolClass& cls : classes) {
            if (ProtocolType != ptNone) {
                if (cls.ProtocolType == ProtocolType) answers = cls.GetSingleDeviceInfo(*client);
                continue;
            }
            answers = cls.GetDevicesRawData(*client);
            if (!answers.empty()) break;
        }
        if (!answers.empty()) {
            // Only the first answer is kept, even when several scales replied.
            result = answers.front();
            break;
        }
    }
    return result;
}

TSDKDeviceInfo GetDeviceInfo(const std::u16string& Addr, uint16_t Port, TSDKProtocolType ProtocolType)
{
    const TSDKDeviceRawData raw = GetDeviceRawData(Addr, Port, ProtocolType);
    // ProtocolType ptNone means nothing answered, so a zeroed info is returned.
    if (raw.ProtocolType == ptNone) return TSDKDeviceInfo{};
    return DeviceRawDataToInfo(raw);
}

int32_t GetDevicesInfo(const std::u16string& Addr, uint16_t Port, TSDKProtocolType ProtocolType,
                       TSDKDeviceInfo* DeviceInfos, int32_t Count)
{
    TSDKUDPClientClass client(Addr, Port);
    int32_t written = 0;
    for (const TSDKProtocolClass& cls : ProtocolClasses()) {
        if (ProtocolType != ptNone && cls.ProtocolType != ProtocolType) continue;
        for (const TSDKDeviceRawData& raw : cls.GetDevicesRawData(client)) {
            // The break only ends this class's answers, but the check runs again for every later
            // class, so at most Count entries are written; a null DeviceInfos writes nothing and
            // gives 0.
            if (written >= Count || !DeviceInfos) break;
            DeviceInfos[written++] = DeviceRawDataToInfo(raw);
        }
    }
    return written;
}

}  // namespace scalink
