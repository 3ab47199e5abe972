/*
 * Keeps the signalled flag under Fm and waits with predicates, so a set made before the wait
 * returns at once and spurious wakeups are ignored.
 */
#include "support/my_event.h"

#include <chrono>

namespace scalink {

void TMyEvent::SetEvent()
{
    {
        std::lock_guard lock(Fm);
        FSignalled = true;
    }
    FCond.notify_all();
}

void TMyEvent::ResetEvent()
{
    std::lock_guard lock(Fm);
    FSignalled = false;
}

bool TMyEvent::WaitFor(long long TimeoutMs)
{
    std::unique_lock lock(Fm);
    if (TimeoutMs < 0) {
        FCond.wait(lock, [this] { return FSignalled; });
        return true;
    }
    return FCond.wait_for(lock, std::chrono::milliseconds(TimeoutMs), [this] { return FSignalled; });
}

}  // namespace scalink
