/*
 * Builds a re-entrant monitor from one mutex and two condition variables. FOwner and FDepth say
 * who holds it and how often; FFree wakes threads waiting to enter, and FPulsed wakes threads in
 * Wait. FPendingPulses counts pulses, and each woken waiter takes one, so a Pulse frees one waiter
 * though all are notified.
 */
#include "support/my_lock.h"

namespace scalink {

namespace {
std::chrono::steady_clock::time_point DeadlineAfter(int timeoutMs)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}
}  // namespace

TMyLock::~TMyLock()
{
    // Entering blocks until any holder has left, and the Leave right after it lets the object be
    // destroyed while free.
    Enter();
    Leave();
}

bool TMyLock::HeldByCaller() const { return FDepth > 0 && FOwner == std::this_thread::get_id(); }

void TMyLock::Acquire(std::unique_lock<std::mutex>& lock, int depth)
{
    FFree.wait(lock, [this] { return FDepth == 0; });
    FOwner = std::this_thread::get_id();
    FDepth = depth;
}

bool TMyLock::AcquireUntil(std::unique_lock<std::mutex>& lock,
                           std::chrono::steady_clock::time_point deadline, int depth)
{
    if (!FFree.wait_until(lock, deadline, [this] { return FDepth == 0; })) return false;
    FOwner = std::this_thread::get_id();
    FDepth = depth;
    return true;
}

void TMyLock::Enter() { Enter(-1); }

bool TMyLock::Enter(int TimeoutMs)
{
    std::unique_lock lock(Fm);
    if (HeldByCaller()) {
        ++FDepth;
        return true;
    }
    if (TimeoutMs < 0) {
        Acquire(lock, 1);
        return true;
    }
    return AcquireUntil(lock, DeadlineAfter(TimeoutMs), 1);
}

void TMyLock::Leave()
{
    std::unique_lock lock(Fm);
    if (!HeldByCaller()) return;
    if (--FDepth == 0) {
        FOwner = {};
        // Unlocking before the notify lets the woken thread take Fm at once instead of blocking on
        // it.
        lock.unlock();
        FFree.notify_one();
    }
}

bool TMyLock::Wait(int TimeoutMs)
{
    std::unique_lock lock(Fm);
    if (!HeldByCaller()) return false;
    // The depth is saved here and restored after the wait, so a thread that entered twice still
    // needs two Leaves afterwards.
    const int depth = FDepth;
    FDepth = 0;
    FOwner = {};
    FFree.notify_one();

    ++FWaiters;
    const auto pulsed = [this] { return FPendingPulses > 0; };
    bool gotPulse;
    if (TimeoutMs < 0) {
        FPulsed.wait(lock, pulsed);
        gotPulse = true;
    } else {
        gotPulse = FPulsed.wait_until(lock, DeadlineAfter(TimeoutMs), pulsed);
    }
    if (gotPulse) --FPendingPulses;
    --FWaiters;

    // Re-acquiring has no time limit, as with any monitor: the caller expects to hold the lock.
    Acquire(lock, depth);
    return gotPulse;
}

void TMyLock::Pulse()
{
    {
        std::lock_guard lock(Fm);
        // A pulse with no waiter left to take it is dropped, not kept for later Wait calls.
        if (FWaiters <= FPendingPulses) return;
        ++FPendingPulses;
    }
    FPulsed.notify_all();
}

void TMyLock::PulseAll()
{
    {
        std::lock_guard lock(Fm);
        if (FWaiters <= FPendingPulses) return;
        FPendingPulses = FWaiters;
    }
    FPulsed.notify_all();
}

}  // namespace scalink
