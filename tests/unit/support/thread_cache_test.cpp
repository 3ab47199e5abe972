/*
 * Checks that ThreadCache<T, Tag> gives each thread one object per type-and-tag pair and returns
 * the same object on repeated calls. It also checks that each object is destroyed when its thread
 * ends. TCounted counts live instances and, through Mark, counts destructions that find the
 * object's contents unchanged.
 */
#include "support/thread_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace scalink {
namespace {

std::atomic<int> gLive{0};
std::atomic<int> gDestroyedIntact{0};

struct TCounted {
    static constexpr unsigned kIntact = 0x5CA1AB1E;
    unsigned Mark = kIntact;
    TCounted() { ++gLive; }
    ~TCounted()
    {
        // What the object held is still there when it is destroyed.
        if (Mark == kIntact) ++gDestroyedIntact;
        --gLive;
    }
};

TEST(ThreadCache, OnePerThreadAndTagFreedIntactWhenTheThreadEnds)
{
    gLive = 0;
    gDestroyedIntact = 0;
    TCounted* first = nullptr;
    TCounted* again = nullptr;
    TCounted* tagged = nullptr;
    std::thread([&] {
        first = &ThreadCache<TCounted>();
        again = &ThreadCache<TCounted>();
        tagged = &ThreadCache<TCounted, struct TOtherUse>();
        EXPECT_EQ(gLive, 2);
    }).join();
    EXPECT_EQ(first, again);
    EXPECT_NE(first, tagged);
    EXPECT_EQ(gLive, 0);
    EXPECT_EQ(gDestroyedIntact, 2);

    TCounted* other = nullptr;
    std::thread([&] {
        other = &ThreadCache<TCounted>();
        // The second thread gets a fresh object, which is likewise destroyed intact when that
        // thread ends, raising the count to 3.
        other->Mark = TCounted::kIntact;
    }).join();
    EXPECT_EQ(gLive, 0);
    EXPECT_EQ(gDestroyedIntact, 3);
}

}  // namespace
}  // namespace scalink
