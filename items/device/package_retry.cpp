/*
 * Counts answers meant for another package on the item itself: starting from FParamCount 0 with
 * FParamCountOut 3, four are waited past and the fifth ends the task with 263.
 */
#include "items/device/package_retry.h"

namespace scalink {

TSDKSttpRecvCheck RetryForOtherPackage(TSDKSttpCustomItem& Item, uint32_t ReportIndex)
{
    if (Item.FParamCount > Item.FParamCountOut) {
        Item.DoProgress(SDK_ERR_PARAM_MISMATCH, ReportIndex, static_cast<uint32_t>(Item.FTotal));
        return rcStop;
    }
    ++Item.FParamCount;
    return rcRetry;
}

}  // namespace scalink
