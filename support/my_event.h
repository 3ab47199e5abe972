// A manual-reset event: once set, every present and future waiter passes until it is reset.
#pragma once

#include <condition_variable>
#include <mutex>

namespace scalink {

class TMyEvent {
public:
    void SetEvent();
    void ResetEvent();
    // Returns whether the event was set within TimeoutMs milliseconds (negative: no limit).
    bool WaitFor(long long TimeoutMs);

private:
    std::mutex Fm;
    std::condition_variable FCond;
    bool FSignalled = false;
};

}  // namespace scalink
