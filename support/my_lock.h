// A small re-entrant monitor: timed enter, and wait/pulse for threads that hold it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace scalink {

class TMyLock {
public:
    TMyLock() = default;
    // Waits until no other thread holds the lock, so that it is never freed under a holder.
    ~TMyLock();
    TMyLock(const TMyLock&) = delete;
    TMyLock& operator=(const TMyLock&) = delete;

    // Waits without limit. A thread that already holds the lock enters again at once.
    void Enter();
    // Returns whether the lock was obtained within TimeoutMs milliseconds (negative: no limit).
    bool Enter(int TimeoutMs);
    // Undoes one Enter of the calling thread; a thread that does not hold the lock changes nothing.
    void Leave();

    // The caller must hold the lock. Releases it completely, waits up to TimeoutMs milliseconds
    // (negative: no limit) for Pulse/PulseAll, then re-acquires it with the same depth as before.
    // Returns whether a pulse came. A caller that does not hold the lock gets false at once.
    bool Wait(int TimeoutMs);
    // Wake one / all threads in Wait. Pulses reach only threads that are waiting at that moment.
    void Pulse();
    void PulseAll();

private:
    bool HeldByCaller() const;
    // Both expect Fm to be held.
    void Acquire(std::unique_lock<std::mutex>& lock, int depth);
    bool AcquireUntil(std::unique_lock<std::mutex>& lock,
                      std::chrono::steady_clock::time_point deadline, int depth);

    mutable std::mutex Fm;
    std::condition_variable FFree;    // the lock became free
    std::condition_variable FPulsed;  // a pulse was given
    std::thread::id FOwner;
    int FDepth = 0;
    int FWaiters = 0;         // threads inside Wait, not yet pulsed
    int FPendingPulses = 0;   // pulses given to waiters that have not woken yet
};

// Enters on construction and leaves on destruction.
class TMyLockGuard {
public:
    explicit TMyLockGuard(TMyLock& lock) : FLock(lock) { FLock.Enter(); }
    ~TMyLockGuard() { FLock.Leave(); }
    TMyLockGuard(const TMyLockGuard&) = delete;
    TMyLockGuard& operator=(const TMyLockGuard&) = delete;

private:
    TMyLock& FLock;
};

}  // namespace scalink
