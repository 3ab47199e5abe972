// Answer rules that items of several kinds share: how much of an answer's data may be read, the
// delete confirmation, the confirmation of a packet, the retry rule for answers to another packet,
// and the echo rule for the items that take an answer whatever Param it carries.
#pragma once

#include "support/my_types.h"

#include <cstdint>

namespace scalink {

class TSDKSttpCustomItem;

// Data bytes of an answer that may be used: the header's data length, but never more than arrived.
int32_t AnswerDataLength(const TMyBytes& Answer);

// The answer to a delete request: the success command with Param = Index reports (1, Index + 1,
// FTotal) and (0, Index + 1, FTotal); another Param follows the retry rule; anything else is
// judged by DoCommonProgress. Every outcome but rcRetry ends the task.
TSDKSttpRecvCheck ConfirmDeleteAnswer(TSDKSttpCustomItem& Item, int32_t Index, const TMyBytes& Answer);

// An answer that confirms the packet sent: (1, ReportIndex, FTotal), the retry count reset, rcContinue.
TSDKSttpRecvCheck ConfirmPacket(TSDKSttpCustomItem& Item, uint32_t ReportIndex);

// An answer for another packet than the one sent: waited past while FParamCount <= FParamCountOut
// (rcRetry, FParamCount + 1), then reported as 263 at ReportIndex (rcStop).
TSDKSttpRecvCheck RetryOtherPacket(TSDKSttpCustomItem& Item, uint32_t ReportIndex);

// The echo rule of the items whose answers are taken whatever Param they carry (tables, hotkeys,
// tray download, record batches, settings). Scales may answer those requests with the request's
// Param, with a constant or with anything else; only a scale that has shown that it echoes can have
// a late or repeated answer told from the answer to the packet just sent. Requests carry Param =
// Index (the packet or request number of the task). For one task:
// - Unknown: an answer with the request's Param is taken; when Index > 0 (its Param differs from
//   the previous request's) it shows that the scale echoes. An answer whose Param names an earlier
//   request of the task (0 <= Param < Index) is held while the loop looks, for a short while and
//   without resending, for another answer: another with the request's Param shows the echo and is
//   taken (the held one was late or repeated); silence shows that the scale does not echo, and the
//   held answer is taken. Any other Param is taken.
// - Echoes: only the request's Param is taken; any other is waited past under the retry rule
//   (RetryOtherPacket), so that a late or repeated answer neither confirms a packet the scale may
//   not have nor gives an upload's records twice.
// - Does not echo: every answer is taken, as the protocol has it.
// A task of one packet (Index 0 only) never holds an answer: nothing earlier exists.
class TParamEchoRule {
public:
    enum class TState : uint8_t { Unknown, Echoes, DoesNotEcho };
    enum class TVerdict : uint8_t { Take, Peek, Stale };

    // The answer to judge: with an answer held and an empty Answer (the look found nothing), the
    // held answer, and the scale does not echo; otherwise Answer (a held answer is dropped).
    const TMyBytes& Settle(const TMyBytes& Answer);
    // The verdict on an answer (of the expected command, checked by the caller) to request Index.
    // Peek keeps a copy of Answer; the item returns rcPeekAnswer.
    TVerdict Judge(int32_t Index, uint16_t AnswerParam, const TMyBytes& Answer);
    // Takes the answer just judged instead of looking again: the scale does not echo.
    void StopLooking();
    TState State() const { return FState; }

private:
    TState FState = TState::Unknown;
    bool FHolding = false;
    TMyBytes FHeld;
};

// The answer an item should read for request Index under the echo rule of Item: Answer itself, or
// the answer held before a look that found nothing.
const TMyBytes& SettleEchoAnswer(TSDKSttpCustomItem& Item, const TMyBytes& Answer);

// The echo rule's verdict on an answer of the expected command to request Index, as a loop
// verdict: rcContinue to take it (the retry count reset), rcPeekAnswer to look for another, or the
// retry rule's rcRetry / rcStop (263 at ReportIndex) for a stale one.
TSDKSttpRecvCheck JudgeEcho(TSDKSttpCustomItem& Item, int32_t Index, const TMyBytes& Answer, uint32_t ReportIndex);

}  // namespace scalink
