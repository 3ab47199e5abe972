// The scale side of the advertisement text (0xD52E): 256 bytes starting AA 55, kept as data kind 11.
// Any other payload is refused with reason 1.
#include "items/device/advertising_item.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

namespace scalink::sim {
namespace {

std::vector<TMyBytes> HandleAdvertisingDown(TSimScale& scale, const TSimRequest& request)
{
    const TMyBytes& data = request.Data;
    if (data.size() != kAdvertPayloadSize || data[0] != 0xAA || data[1] != 0x55) return {scale.Error(request, 1)};
    scale.Store().Put(11, 0, data);
    return {scale.Success(request)};
}

}  // namespace

SCALESIM_HANDLER(kCmdAdvertisingDown, HandleAdvertisingDown);

}  // namespace scalink::sim
