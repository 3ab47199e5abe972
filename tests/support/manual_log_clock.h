// A clock for the logger and the housekeeping that only moves when a test moves it.
#pragma once

#include <atomic>
#include <chrono>

#include "support/log_time.h"

namespace scalink::test {

class ManualLogClock {
public:
    explicit ManualLogClock(TLogTime start) : ms_(start.time_since_epoch().count()) {}

    TLogTime Now() const { return TLogTime(std::chrono::milliseconds(ms_.load())); }
    void Set(TLogTime time) { ms_ = time.time_since_epoch().count(); }
    // A TLogClock reading this clock; the clock must outlive its users.
    TLogClock Function() const
    {
        return [this] { return Now(); };
    }

private:
    std::atomic<std::chrono::milliseconds::rep> ms_;
};

// Local date and time for test cases: At(2026y / 12 / 7, 10h).
inline TLogTime At(std::chrono::year_month_day date, std::chrono::milliseconds time = {})
{
    return std::chrono::local_days{date} + time;
}

}  // namespace scalink::test
