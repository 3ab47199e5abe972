/*
 * Holds the answer rules that items of several kinds share; each helper reads or updates one
 * TSDKSttpCustomItem and returns a loop verdict. FParamCount is the shared retry budget:
 * confirmations reset it, while stale answers and peeks raise it against FParamCountOut.
 * TParamEchoRule's held copy links JudgeEcho's Peek to a later SettleEchoAnswer call.
 */
#include "items/answer_rules.h"

#include "items/custom_item.h"

#include "protocol/sttp_frame.h"

#include <algorithm>

namespace scalink {

int32_t AnswerDataLength(const TMyBytes& Answer)
{
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Answer);
    // Only bytes past the first 16 count as arrived; e.g. a 20-byte answer whose header claims
    // DataLen 10 yields min(10, 4) = 4.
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
    // The test is strictly greater: with FParamCountOut 2, counts 0, 1 and 2 each give rcRetry,
    // and the fourth stale answer stops the task.
    if (Item.FParamCount > Item.FParamCountOut) {
        Item.DoProgress(SDK_ERR_PARAM_MISMATCH, ReportIndex, static_cast<uint32_t>(Item.FTotal));
        return rcStop;
    }
    ++Item.FParamCount;
    return rcRetry;
}

const TMyBytes& TParamEchoRule::Settle(const TMyBytes& Answer)
{
    if (!FHolding) return Answer;
    FHolding = false;
    // A non-empty Answer replaces the held one, and the state stays as it was.
    if (!Answer.empty()) return Answer;
    FState = TState::DoesNotEcho;
    return FHeld;
}

void TParamEchoRule::StopLooking()
{
    FHolding = false;
    FState = TState::DoesNotEcho;
}

TParamEchoRule::TVerdict TParamEchoRule::Judge(int32_t Index, uint16_t AnswerParam, const TMyBytes& Answer)
{
    const auto requestParam = static_cast<uint16_t>(Index);
    if (FState == TState::DoesNotEcho) return TVerdict::Take;
    if (AnswerParam == requestParam) {
        // A scale sending a constant 0 would match Index 0, so only a later request proves the
        // echo.
        if (Index > 0) FState = TState::Echoes;
        return TVerdict::Take;
    }
    if (FState == TState::Echoes) return TVerdict::Stale;
    // Requests 0 .. Index - 1 went before this one.
    const bool earlier = Index > 0 && AnswerParam < std::min<int64_t>(Index, 0x10000);
    // Index 3 with Param 1 is held; Param 7 is taken. The 0x10000 cap keeps any uint16_t Param
    // below the bound past Index 65535.
    if (!earlier) return TVerdict::Take;
    FHeld = Answer;
    FHolding = true;
    return TVerdict::Peek;
}

const TMyBytes& SettleEchoAnswer(TSDKSttpCustomItem& Item, const TMyBytes& Answer)
{
    return Item.FParamEcho.Settle(Answer);
}

TSDKSttpRecvCheck JudgeEcho(TSDKSttpCustomItem& Item, int32_t Index, const TMyBytes& Answer, uint32_t ReportIndex)
{
    switch (Item.FParamEcho.Judge(Index, TSttpProtocol::GetHeadInfo(Answer).Param, Answer)) {
    case TParamEchoRule::TVerdict::Take:
        Item.FParamCount = 0;
        return rcContinue;
    case TParamEchoRule::TVerdict::Peek:
        // A second look counts against the same budget as a stale answer: a scale that keeps
        // sending earlier answers cannot hold the task for ever.
        if (Item.FParamCount > Item.FParamCountOut) {
            // With the budget spent, the answer just judged is taken and the held copy is dropped.
            Item.FParamEcho.StopLooking();
            Item.FParamCount = 0;
            return rcContinue;
        }
        ++Item.FParamCount;
        return rcPeekAnswer;
    case TParamEchoRule::TVerdict::Stale:
    default:
        return RetryOtherPacket(Item, ReportIndex);
    }
}

}  // namespace scalink
