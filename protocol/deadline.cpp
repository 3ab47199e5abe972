/*
 * Stores the deadline as one steady-clock instant in nanoseconds and measures what is left against
 * it.
 */
#include "protocol/deadline.h"

#include <chrono>

namespace scalink {

namespace {
int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// A zero or negative time-out puts the end at construction, so the deadline is expired at once.
TDeadline::TDeadline(int timeoutMs) : endNs_(NowNs() + int64_t{timeoutMs > 0 ? timeoutMs : 0} * 1000000) {}

int TDeadline::RemainingMs() const
{
    const int64_t left = endNs_ - NowNs();
    if (left <= 0) return 0;
    // Rounds up: 1,500,000 ns left gives 2 ms, so a wait never gets 0 before the end.
    return static_cast<int>((left + 999999) / 1000000);
}

}  // namespace scalink
