// An answer that belongs to another package than the one just sent (a late or repeated answer):
// it is waited past while retries are left, then the task ends with 263.
#pragma once

#include "items/custom_item.h"

#include <cstdint>

namespace scalink {

// rcRetry (FParamCount + 1) while FParamCount <= FParamCountOut; else (263, ReportIndex, FTotal)
// and rcStop.
TSDKSttpRecvCheck RetryForOtherPackage(TSDKSttpCustomItem& Item, uint32_t ReportIndex);

}  // namespace scalink
