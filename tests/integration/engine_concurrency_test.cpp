// Many tasks at once, stopping all tasks while others start, and unloading the library with tasks
// running.
#include "integration/engine_fixture.h"

#include "integration/loaded_library.h"
#include "sdk/task_list.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace scalink::test {
namespace {

class EngineConcurrency : public EngineTest {
protected:
    EngineConcurrency() : EngineTest(3) {}
};

TEST_F(EngineConcurrency, ManyTasksRunSideBySide)
{
    constexpr int kPerScale = 4;
    constexpr int kTotal = 15;
    std::vector<std::unique_ptr<TTaskProbe>> probes;
    for (size_t i = 0; i < scales_.Count() * kPerScale; ++i) {
        probes.push_back(std::make_unique<TTaskProbe>());
        probes.back()->Total = kTotal;
    }
    // Started from several host threads at once.
    std::vector<SDK_TASK> tasks(probes.size(), SDK_NO_TASK);
    std::vector<std::thread> starters;
    for (size_t i = 0; i < probes.size(); ++i) {
        starters.emplace_back([&, i] {
            tasks[i] = StartOn(i % scales_.Count(), *probes[i], ptDown, kProbeDataType, u"");
        });
    }
    for (auto& t : starters) t.join();
    for (SDK_TASK task : tasks) {
        EXPECT_NE(task, SDK_NO_TASK);
        SDK_WaitForTask(task);
    }
    for (const auto& probe : probes) {
        const auto reports = probe->ReportsCopy();
        ASSERT_EQ(reports.size(), kTotal + 2u);
        for (size_t k = 0; k + 1 < reports.size(); ++k) {
            EXPECT_EQ(reports[k].Code, 1u);
            EXPECT_EQ(reports[k].Index, k);
            EXPECT_EQ(reports[k].Thread, reports[0].Thread);  // one thread per task
        }
        EXPECT_EQ(reports.back().Code, 0u);
    }
    EXPECT_EQ(running_tasks::Count(), 0u);
}

TEST_F(EngineConcurrency, StopAllWhileOtherThreadsStartTasks)
{
    constexpr int kStarters = 3;
    constexpr int kTasksEach = 4;
    std::vector<std::unique_ptr<TTaskProbe>> probes;
    for (int i = 0; i < kStarters * kTasksEach; ++i) {
        probes.push_back(std::make_unique<TTaskProbe>());
        probes.back()->Total = 1000;
    }
    // Slow answers: a task could not finish on its own before the test ends, even on a busy machine.
    for (size_t i = 0; i < scales_.Count(); ++i) scales_[i].Faults().Add(sim::TSimFault::Delay(20, kProbeCmd));
    std::atomic<int> startersDone{0};
    std::vector<std::thread> starters;
    std::vector<SDK_TASK> tasks(probes.size(), SDK_NO_TASK);
    for (int s = 0; s < kStarters; ++s) {
        starters.emplace_back([&, s] {
            for (int k = 0; k < kTasksEach; ++k) {
                const size_t i = static_cast<size_t>(s * kTasksEach + k);
                tasks[i] = StartOn(static_cast<size_t>(s), *probes[i], ptDown,
                                   kProbeDataType, u"");
            }
            ++startersDone;
        });
    }
    std::thread stopper([&] {
        while (startersDone < kStarters) {
            SDK_StopTask(0);
            std::this_thread::yield();
        }
    });
    for (auto& t : starters) t.join();
    stopper.join();
    SDK_StopTask(0);

    EXPECT_EQ(running_tasks::Count(), 0u);
    for (size_t i = 0; i < probes.size(); ++i) {
        EXPECT_NE(tasks[i], SDK_NO_TASK);
        SDK_WaitForTask(tasks[i]);  // ended: returns at once
        // Stopped before the end: no completion code.
        const auto codes = probes[i]->Codes();
        EXPECT_TRUE(std::find(codes.begin(), codes.end(), 0u) == codes.end()) << i;
    }
}

#ifdef SCALINK_SHARED_LIBRARY_FILE

// Callbacks that block until released, so that the tasks are certainly running at the unload.
struct BlockingCallbacks {
    static constexpr int kTasks = 4;
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;
    int inside = 0;
    int returned = 0;

    static void SDK_CALL OnProgress(uint32_t, uint32_t, uint32_t, void* user)
    {
        auto* self = static_cast<BlockingCallbacks*>(user);
        std::unique_lock l(self->lock);
        ++self->inside;
        self->changed.notify_all();
        self->changed.wait(l, [self] { return self->released; });
        ++self->returned;
    }
    void Release()
    {
        std::lock_guard l(lock);
        released = true;
        changed.notify_all();
    }
    int Returned()
    {
        std::lock_guard l(lock);
        return returned;
    }

    // kTasks tasks through the loaded library, spread over the scales; returns once each of them
    // blocks in its callback (no item for 16: each reports 257).
    void StartTasks(const LoadedLibrary& library, const TestScales& scales)
    {
        for (int i = 0; i < kTasks; ++i) {
            const size_t scale = static_cast<size_t>(i) % scales.Count();
            EXPECT_NE(library.Exec(scales.Addr(scale), scales.Port(scale), ptDown, 16, u"", &OnProgress, this),
                      SDK_NO_TASK);
        }
        std::unique_lock l(lock);
        changed.wait(l, [&] { return inside == kTasks; });
    }
};

#ifndef _WIN32
TEST_F(EngineConcurrency, UnloadingTheLibraryStopsAndAwaitsRunningTasks)
{
    LoadedLibrary library(dir_.path());
    ASSERT_TRUE(library.Loaded()) << library.Error();
    BlockingCallbacks callbacks;
    callbacks.StartTasks(library, scales_);
    std::thread releaser([&] {
        // Let the unload start waiting first; the test holds either way.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        callbacks.Release();
    });
    library.Unload();
    EXPECT_EQ(callbacks.Returned(), BlockingCallbacks::kTasks);  // the unload waited for every task
    releaser.join();
    EXPECT_FALSE(library.StillMapped());
}
#else
// DllMain may join no thread: FreeLibrary with tasks running returns at once and leaves the DLL
// mapped, the tasks running on; the host's SDK_Finalize stops and awaits them and lets the DLL go.
TEST_F(EngineConcurrency, FreeLibraryLeavesRunningTasksToSDKFinalize)
{
    LoadedLibrary library(dir_.path());
    ASSERT_TRUE(library.Loaded()) << library.Error();
    BlockingCallbacks callbacks;
    callbacks.StartTasks(library, scales_);
    library.Unload();
    EXPECT_TRUE(library.StillMapped());
    EXPECT_EQ(callbacks.Returned(), 0) << "FreeLibrary waited for a task";
    callbacks.Release();
    // The host loads it again to reach SDK_Finalize, then lets go for good.
    LoadedLibrary again(dir_.path());
    ASSERT_TRUE(again.Loaded()) << again.Error();
    again.Finalize();
    EXPECT_EQ(callbacks.Returned(), BlockingCallbacks::kTasks);
    again.Unload();
    EXPECT_FALSE(again.StillMapped());
}
#endif

#endif

}  // namespace
}  // namespace scalink::test
