// The commands every scale answers: the identity request and the record-count request.
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

#include <cstring>

namespace scalink::sim {

namespace {

std::vector<TMyBytes> HandleIdentity(TSimScale& scale, const TSimRequest& request)
{
    const TSDKSttpDeviceInfo info = scale.DeviceInfo();
    TMyBytes data(sizeof info);
    std::memcpy(data.data(), &info, sizeof info);
    return {scale.Reply(request, kCmdIdentity, data)};
}

// Ten big-endian 16-bit counts; the slots name which data kind each one counts.
std::vector<TMyBytes> HandleRecordCount(TSimScale& scale, const TSimRequest& request)
{
    TMyBytes counts(20, 0);
    for (const auto& [offset, kind] : TSimCountSlots::Global().Slots()) {
        if (offset + 1 >= counts.size()) continue;
        const size_t count = std::min<size_t>(scale.Store().Count(kind), 0xFFFF);
        counts[offset] = static_cast<uint8_t>(count >> 8);
        counts[offset + 1] = static_cast<uint8_t>(count);
    }
    return {scale.Reply(request, kCmdRecordCount, counts)};
}

}  // namespace

SCALESIM_HANDLER(kCmdIdentity, HandleIdentity);
SCALESIM_HANDLER(kCmdRecordCount, HandleRecordCount);

}  // namespace scalink::sim
