#include "items/answer_rules.h"

#include "protocol/sttp_frame.h"

#include <algorithm>

namespace scalink {

int32_t AnswerDataLength(const TMyBytes& Answer)
{
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Answer);
    const int64_t arrived = Answer.size() > 16 ? static_cast<int64_t>(Answer.size()) - 16 : 0;
    return static_cast<int32_t>(std::min<int64_t>(head.DataLen, arrived));
}

TSDKSttpRecvCheck ConfirmDeleteAnswer(TSDKSttpCustomItem& Item, int32_t Index, const TMyBytes& Answer)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    const auto total = static_cast<uint32_t>(Item.FTotal);
    switch (Item.JudgeAnswer(Index, Answer, kCmdSuccess)) {
        case TSDKAnswerJudgement::ajConfirmed:
            Item.DoProgress(SDK_PROGRESS, index, total);
            Item.DoProgress(SDK_OK, index, total);
            Item.FParamCount = 0;
            return rcStop;
        case TSDKAnswerJudgement::ajRetry:
            return rcRetry;
        default:
            return rcStop;
    }
}

TSDKSttpRecvCheck ConfirmPacket(TSDKSttpCustomItem& Item, uint32_t ReportIndex)
{
    Item.DoProgress(SDK_PROGRESS, ReportIndex, static_cast<uint32_t>(Item.FTotal));
    Item.FParamCount = 0;
    return rcContinue;
}

TSDKSttpRecvCheck RetryOtherPacket(TSDKSttpCustomItem& Item, uint32_t ReportIndex)
{
    if (Item.FParamCount > Item.FParamCountOut) {
        Item.DoProgress(SDK_ERR_PARAM_MISMATCH, ReportIndex, static_cast<uint32_t>(Item.FTotal));
        return rcStop;
    }
    ++Item.FParamCount;
    return rcRetry;
}

}  // namespace scalink
