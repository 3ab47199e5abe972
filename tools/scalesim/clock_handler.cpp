// The clock request (0xD52F): 6 bytes of BCD "YYMMDDhhmmss" and one zero byte. The scale keeps the
// 7 bytes as its clock (data kind 13, key 0) and acknowledges; any other length is refused with
// reason 1.
#include "items/custom_item.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

namespace scalink::sim {

namespace {

constexpr int32_t kClockKind = 13;
constexpr size_t kClockDataSize = 7;

bool IsBcd(uint8_t byte) { return (byte >> 4) <= 9 && (byte & 0x0F) <= 9; }

std::vector<TMyBytes> HandleClockSet(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.size() != kClockDataSize) return {scale.Error(request, 1)};
    for (size_t i = 0; i + 1 < kClockDataSize; ++i) {
        if (!IsBcd(request.Data[i])) return {scale.Error(request, 1)};
    }
    scale.Store().Put(kClockKind, 0, request.Data);
    return {scale.Success(request)};
}

}  // namespace

SCALESIM_HANDLER(kCmdClockSet, HandleClockSet);

}  // namespace scalink::sim
