/*
 * Keeps a smoothed round trip and turns it into the wait before a resend. Sample feeds answers in,
 * ResendAfterMs reads the estimate, and PatienceMs gives the whole wait budget for one packet.
 */
#include "protocol/resend_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scalink {

int32_t TResendTimer::ResendAfterMs(int32_t timeOutMs, int32_t floorMs) const
{
    if (!Known()) return timeOutMs;
    // Example: a smoothed 30.2 ms gives ceil(120.8) = 121, which beats a floor of 50; with
    // timeOutMs 100 the result is then cut to 100.
    const double after = std::max<double>(floorMs, std::ceil(4 * smoothedMs_));
    return static_cast<int32_t>(std::min<double>(after, std::max(timeOutMs, 0)));
}

void TResendTimer::Sample(double roundTripMs)
{
    // Written as a negated test so that NaN, which compares false with everything, is dropped too.
    if (!(roundTripMs >= 0)) return;
    // The usual 1/8 smoothing: one slow answer moves the estimate a little.
    smoothedMs_ = Known() ? smoothedMs_ + (roundTripMs - smoothedMs_) / 8 : roundTripMs;
}

int32_t PatienceMs(int32_t timeOutMs, int32_t tries)
{
    // Widened to 64 bits before multiplying, so a large product is clamped to INT32_MAX instead of
    // wrapping; negative inputs count as 0.
    const int64_t total = int64_t{std::max(timeOutMs, 0)} * std::max(tries, 0);
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace scalink
