// A time limit counted on the steady clock.
#pragma once

#include <cstdint>

namespace scalink {

// Milliseconds left until deadline, never negative.
class TDeadline {
public:
    explicit TDeadline(int timeoutMs);
    int RemainingMs() const;
    bool Expired() const { return RemainingMs() == 0; }

private:
    int64_t endNs_;
};

}  // namespace scalink
