// The scale side of the system options (data kind 12): one 256-byte record, replaced by a download
// and answered to an upload. A scale that was never sent options answers with a record of zeros.
#include "items/device/device_param_item.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_scale.h"

namespace scalink::sim {
namespace {

constexpr int32_t kKindSystemOptions = 12;
constexpr size_t kRecordSize = kSystemOptionsSize;

std::vector<TMyBytes> HandleSystemOptionsDown(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.size() != kRecordSize) return {scale.Error(request, 1)};
    scale.Store().Put(kKindSystemOptions, 0, request.Data);
    return {scale.Success(request)};
}

std::vector<TMyBytes> HandleSystemOptionsUp(TSimScale& scale, const TSimRequest& request)
{
    const TMyBytes record = scale.Store().Get(kKindSystemOptions, 0).value_or(TMyBytes(kRecordSize, 0));
    return {scale.Reply(request, kCmdSystemOptionsUp, record)};
}

}  // namespace

SCALESIM_HANDLER(kCmdSystemOptionsDown, HandleSystemOptionsDown);
SCALESIM_HANDLER(kCmdSystemOptionsUp, HandleSystemOptionsUp);

}  // namespace scalink::sim
