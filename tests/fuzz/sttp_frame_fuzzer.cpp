// A datagram from the network through the frame check and the identity answer: header and data
// parsing, both checksums, the check that drops frames damaged on the way, the validity rules, the device record and the host's view of it, and
// the code an unexpected answer reports.
#include "protocol/sttp_discovery.h"
#include "protocol/sttp_frame.h"
#include "sdk/custom_protocol.h"

#include <cstddef>
#include <cstdint>

using namespace scalink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TMyBytes packet(data, data + size);
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(packet);
    const bool valid = TSttpProtocol::CheckPackage(packet);
    const TMyBytes payload = TSttpProtocol::GetData(packet);
    if (payload.size() > packet.size()) __builtin_trap();
    (void)TSDKCustomProtocol::CommonProgressCode(packet);
    // A frame that checks out is never taken for one damaged on the way.
    if (valid && IsDamagedFrame(data, size)) __builtin_trap();
    if (valid) {
        // A frame that checks out rebuilds to the same bytes.
        const TMyBytes again = TSttpProtocol::Package(head, payload);
        if (size == again.size() && again != packet && head.DataLen == payload.size()) __builtin_trap();
    }
    if (IsValidIdentityAnswer(packet)) {
        const TSDKDeviceRawData raw = MakeDeviceRawData(packet, u"127.0.0.1", 7001);
        (void)DeviceRawDataToInfo(raw);
        (void)TSttpProtocol::GetDeviceNumber(raw.SttpDeviceRawData.ADeviceNo);
    }
    if (size >= 16) (void)TSttpProtocol::GetDeviceNumber(data);
    return 0;
}
