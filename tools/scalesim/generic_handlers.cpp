/*
 * Builds acknowledging handlers, including one that first answers with success frames for an older
 * Param, made by parsing the head of a normal success frame, setting Param and repacking it with
 * no data.
 */
#include "tools/scalesim/generic_handlers.h"

#include "tools/scalesim/sim_scale.h"

namespace scalink::sim {

TSimHandler AckHandler()
{
    return [](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        return {scale.Success(request)};
    };
}

TMyBytes SuccessForParam(const TSimScale& scale, const TSimRequest& request, uint16_t param)
{
    TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(scale.Success(request));
    head.Param = param;
    return TSttpProtocol::Package(head, TMyBytes{});
}

TSimHandler StaleThenAckHandler(int stale)
{
    return [stale](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        std::vector<TMyBytes> answers;
        // The cast makes Param 0 wrap to 65535 for the older answers.
        const auto older = static_cast<uint16_t>(request.Head.Param - 1);
        for (int i = 0; i < stale; ++i) answers.push_back(SuccessForParam(scale, request, older));
        answers.push_back(scale.Success(request));
        return answers;
    };
}

}  // namespace scalink::sim
