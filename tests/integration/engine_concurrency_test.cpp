// Many tasks at once, stopping all tasks while others start, and unloading the library with tasks
// running.
#include "integration/engine_fixture.h"

#include "integration/loaded_library.h"
#include "sdk/task_list.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <fstream>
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
            tasks[i] = StartAt(scales_.Addr(i % scales_.Count()), *probes[i], ptDown, kProbeDataType, u"");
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
                tasks[i] = StartAt(scales_.Addr(static_cast<size_t>(s)), *probes[i], ptDown,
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
};

TEST_F(EngineConcurrency, UnloadingTheLibraryStopsAndAwaitsRunningTasks)
{
    LoadedLibrary library(dir_.path());
    ASSERT_TRUE(library.Loaded()) << dlerror();

    constexpr int kTasks = 4;
    BlockingCallbacks callbacks;
    for (int i = 0; i < kTasks; ++i) {
        // No item for 16: each task reports 257 and blocks in that report.
        EXPECT_NE(library.ExecTask(scales_.Addr(static_cast<size_t>(i) % scales_.Count()), ptDown, 16,
                                   u"", &BlockingCallbacks::OnProgress, &callbacks),
                  SDK_NO_TASK);
    }
    {
        std::unique_lock l(callbacks.lock);
        callbacks.changed.wait(l, [&] { return callbacks.inside == kTasks; });
    }
    std::thread releaser([&] {
        // Let the unload start waiting first; the test holds either way.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::lock_guard l(callbacks.lock);
        callbacks.released = true;
        callbacks.changed.notify_all();
    });
    library.Unload();
    {
        std::lock_guard l(callbacks.lock);
        EXPECT_EQ(callbacks.returned, kTasks);  // the unload waited for every task
    }
    releaser.join();
    EXPECT_FALSE(library.StillMapped());
}

#endif

}  // namespace
}  // namespace scalink::test
