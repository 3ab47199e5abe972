// Answer rules that items of several kinds share: how much of an answer's data may be read, the
// delete confirmation, the confirmation of a packet and the retry rule for answers to another packet.
#pragma once

#include "items/custom_item.h"
#include "support/my_types.h"

#include <cstdint>

namespace scalink {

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

}  // namespace scalink
