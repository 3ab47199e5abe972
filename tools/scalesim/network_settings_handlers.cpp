// The scale side of the Wi-Fi settings (0xD561: two 30-byte texts, data kind 15) and of the address
// and port (0xD562: 4 address bytes and a big-endian port, data kind 31). The scale keeps the last
// payload of each; a payload of another length is refused with reason 1.
#include "items/device/ip_and_port_item.h"
#include "items/device/wifi_item.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

namespace scalink::sim {
namespace {

TSimHandler KeepPayload(int32_t kind, size_t size)
{
    return [kind, size](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        if (request.Data.size() != size) return {scale.Error(request, 1)};
        scale.Store().Put(kind, 0, request.Data);
        return {scale.Success(request)};
    };
}

}  // namespace

SCALESIM_HANDLER(kCmdWifiDown, KeepPayload(15, 2 * kWifiTextSize));
SCALESIM_HANDLER(kCmdIPAndPortDown, KeepPayload(31, 6));

}  // namespace scalink::sim
