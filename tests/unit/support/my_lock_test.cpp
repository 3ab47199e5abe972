#include "support/my_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace scalink {
namespace {

TEST(MyLock, ReentrantForTheHolderAndExclusiveForOthers)
{
    TMyLock lock;
    lock.Enter();
    EXPECT_TRUE(lock.Enter(0));  // the holder enters again at once
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = lock.Enter(20); }).join();
    EXPECT_FALSE(otherGotIt);

    lock.Leave();  // still held once
    std::thread([&] { otherGotIt = lock.Enter(20); }).join();
    EXPECT_FALSE(otherGotIt);

    lock.Leave();
    std::thread([&] {
        otherGotIt = lock.Enter(1000);
        if (otherGotIt) lock.Leave();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

TEST(MyLock, LeaveByANonHolderChangesNothing)
{
    TMyLock lock;
    lock.Enter();
    std::thread([&] { lock.Leave(); }).join();
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = lock.Enter(20); }).join();
    EXPECT_FALSE(otherGotIt);
    lock.Leave();
}

TEST(MyLock, CountsStayConsistentUnderContention)
{
    TMyLock lock;
    int counter = 0;  // guarded by lock only
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                TMyLockGuard outer(lock);
                TMyLockGuard inner(lock);
                ++counter;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 8000);
}

TEST(MyLock, WaitWithoutPulseTimesOutAndKeepsTheDepth)
{
    TMyLock lock;
    lock.Enter();
    lock.Enter();
    EXPECT_FALSE(lock.Wait(10));
    // Still held twice by this thread.
    lock.Leave();
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = lock.Enter(10); }).join();
    EXPECT_FALSE(otherGotIt);
    lock.Leave();
}

TEST(MyLock, WaitReleasesTheLockAndAPulseWakesIt)
{
    TMyLock lock;
    std::atomic<bool> waiting{false};
    bool pulsed = false;
    std::thread waiter([&] {
        lock.Enter();
        waiting = true;
        pulsed = lock.Wait(-1);
        lock.Leave();
    });
    while (!waiting) std::this_thread::yield();
    // Entering can only succeed once Wait has released the lock, so the waiter is then inside Wait.
    lock.Enter();
    lock.Pulse();
    lock.Leave();
    waiter.join();
    EXPECT_TRUE(pulsed);
}

TEST(MyLock, PulseAllWakesEveryWaiterAndNothingElse)
{
    TMyLock lock;
    std::atomic<int> inWait{0};
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            lock.Enter();
            ++inWait;
            if (lock.Wait(-1)) ++woken;
            lock.Leave();
        });
    }
    // A waiter counts in inWait before Wait releases the lock, so holding the lock with inWait == 3
    // means all three are inside Wait.
    for (;;) {
        lock.Enter();
        if (inWait == 3) break;
        lock.Leave();
        std::this_thread::yield();
    }
    lock.PulseAll();
    lock.Leave();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(woken, 3);

    // Nobody waits now: a later pulse is not stored for a future waiter.
    lock.Enter();
    lock.Pulse();
    EXPECT_FALSE(lock.Wait(10));
    lock.Leave();
}

TEST(MyLock, WaitByANonHolderReturnsFalseAtOnce)
{
    TMyLock lock;
    EXPECT_FALSE(lock.Wait(-1));
}

}  // namespace
}  // namespace scalink
