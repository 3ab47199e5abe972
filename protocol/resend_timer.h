// The pace of resends on a lossy network (the opt-in [System] AdaptiveResend=1): a smoothed round trip
// of the answers that came without a resend, and the silence after which a packet is sent again.
#pragma once

#include <cstdint>

namespace scalink {

class TResendTimer {
public:
    // max(floorMs, 4 x the smoothed round trip), never above timeOutMs; timeOutMs itself until the
    // first round trip is known.
    int32_t ResendAfterMs(int32_t timeOutMs, int32_t floorMs) const;
    // One round trip of a packet answered without a resend (resent packets are ambiguous and left out).
    void Sample(double roundTripMs);
    bool Known() const { return smoothedMs_ >= 0; }

private:
    double smoothedMs_ = -1;
};

// The whole patience for one packet: timeOutMs x tries, as with the fixed timing.
int32_t PatienceMs(int32_t timeOutMs, int32_t tries);

}  // namespace scalink
