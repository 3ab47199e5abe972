// Lifecycle storms: tasks started on 16 scales and stopped every way a host can, cycle after cycle,
// and the shared library loaded and unloaded with tasks running. No task may outlive its stop, no
// thread may be left, nothing may hang; the sanitizer builds add "no report, no leak".
// The suite runs a short storm; SCALINK_STORM_CYCLES and SCALINK_STORM_LOADS make it long
// (scripts/storm.sh runs 1000 cycles and 100 loads under ASan and TSan).
#include "integration/engine_fixture.h"
#include "integration/loaded_library.h"
#include "sdk/task_list.h"
#include "support/plu_files.h"
#include "support/thread_count.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace scalink::test {
namespace {

int EnvCount(const char* Name, int Fallback)
{
    const char* value = std::getenv(Name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : Fallback;
}

// A task's thread signals its end just before it returns; give the last ones a moment to go.
bool ThreadsBackTo(size_t Baseline)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ThreadCount() > Baseline) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The probe's script, and a callback that can stop its own task.
struct TStormTask : TTaskProbe {
    std::atomic<SDK_TASK> Handle{SDK_NO_TASK};
    // The callback stops its own task at the first progress report from this index on after its
    // handle is known.
    int StopAt = -1;
    std::atomic<int> Ends{0};

    static void SDK_CALL OnProgress(uint32_t Code, uint32_t Index, uint32_t, void* UserData)
    {
        auto* self = static_cast<TStormTask*>(static_cast<TTaskProbe*>(UserData));
        if (Code != SDK_PROGRESS) ++self->Ends;
        const SDK_TASK own = self->Handle.load();
        if (Code == SDK_PROGRESS && self->StopAt >= 0 && static_cast<int>(Index) >= self->StopAt &&
            own != SDK_NO_TASK)
            SDK_StopTask(own);
    }
};

enum class TStopWay { SingleHandles, StopAll, WaitersOnOtherThreads, CallbacksStopThemselves, kCount };

class LifecycleStorm : public EngineTest {
protected:
    LifecycleStorm() : EngineTest(16) {}
    void SetUp() override
    {
        EngineTest::SetUp();
        // Answers take a little while, so that most tasks are still running when they are stopped.
        for (size_t i = 0; i < scales_.Count(); ++i) scales_[i].Faults().Add(sim::TSimFault::Delay(1, kProbeCmd));
    }
};

TEST_F(LifecycleStorm, TasksOnSixteenScalesStoppedEveryWay)
{
    const int cycles = EnvCount("SCALINK_STORM_CYCLES", 24);
    // The first task starts the library's lasting threads (on Windows its log housekeeping, until
    // SDK_Finalize): they are part of the baseline.
    TTaskProbe first;
    first.Total = 1;
    Run(first);
    const size_t baseline = ThreadCount();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const auto way = static_cast<TStopWay>(cycle % static_cast<int>(TStopWay::kCount));
        std::vector<std::unique_ptr<TStormTask>> tasks;
        for (size_t s = 0; s < scales_.Count(); ++s) {
            auto task = std::make_unique<TStormTask>();
            // Every fourth task is short and ends on its own, racing the stop.
            task->Total = s % 4 == 0 ? 2 : 100000;
            if (way == TStopWay::CallbacksStopThemselves) task->StopAt = static_cast<int>(s % 3);
            tasks.push_back(std::move(task));
        }
        // Started from a host thread per scale at once.
        std::vector<std::thread> starters;
        for (size_t s = 0; s < scales_.Count(); ++s) {
            starters.emplace_back([&, s] {
                // The probe item reads its script from the user data.
                TTaskProbe* userData = tasks[s].get();
                tasks[s]->Handle = ExecOn(s, ptDown, kProbeDataType, u"", &TStormTask::OnProgress, userData);
            });
        }
        for (auto& starter : starters) starter.join();
        for (const auto& task : tasks) EXPECT_NE(task->Handle.load(), SDK_NO_TASK) << "cycle " << cycle;
        std::vector<std::thread> waiters;
        switch (way) {
        case TStopWay::SingleHandles:
            for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) SDK_StopTask((*it)->Handle);
            break;
        case TStopWay::StopAll: SDK_StopTask(0); break;
        case TStopWay::WaitersOnOtherThreads:
            for (const auto& task : tasks) waiters.emplace_back([&task] { SDK_WaitForTask(task->Handle); });
            for (const auto& task : tasks) SDK_StopTask(task->Handle);
            break;
        case TStopWay::CallbacksStopThemselves:
            for (const auto& task : tasks) SDK_WaitForTask(task->Handle);
            break;
        case TStopWay::kCount: break;
        }
        for (auto& waiter : waiters) waiter.join();
        ASSERT_EQ(running_tasks::Count(), 0u) << "cycle " << cycle;
        for (const auto& task : tasks) EXPECT_LE(task->Ends.load(), 1) << "cycle " << cycle;
    }
    EXPECT_TRUE(ThreadsBackTo(baseline)) << ThreadCount() << " threads, " << baseline << " before";
}

#ifdef SCALINK_SHARED_LIBRARY_FILE

struct TCountingCallback {
    std::atomic<int> Reports{0};
    static void SDK_CALL OnProgress(uint32_t, uint32_t, uint32_t, void* UserData)
    {
        ++static_cast<TCountingCallback*>(UserData)->Reports;
    }
};

TEST_F(LifecycleStorm, LoadingAndUnloadingTheLibraryWithTasksRunning)
{
    const int loads = EnvCount("SCALINK_STORM_LOADS", 4);
    const std::filesystem::path plus = dir_ / "plus.txt";
    WriteFileBytes(plus, NumberedPLUFile(1, 2000));
    // Slow PLU answers keep the downloads going until the unload stops them.
    for (size_t i = 0; i < scales_.Count(); ++i) scales_[i].Faults().Add(sim::TSimFault::Delay(1));
    const size_t baseline = ThreadCount();
    TCountingCallback callback;
    for (int load = 0; load < loads; ++load) {
        LoadedLibrary library(dir_.path());
        ASSERT_TRUE(library.Loaded()) << library.Error();
        for (size_t s = 0; s < 4; ++s) {
            const size_t scale = (load * 4 + s) % scales_.Count();
            EXPECT_NE(library.Exec(scales_.Addr(scale), scales_.Port(scale), ptDown, SDK_DT_PLU,
                                   plus.u16string().c_str(), &TCountingCallback::OnProgress, &callback),
                      SDK_NO_TASK)
                << "load " << load;
        }
#ifdef _WIN32
        // A DLL with tasks running stays mapped after FreeLibrary until its SDK_Finalize (DllMain may
        // join no thread), so a Windows host finalizes first: the tasks are stopped here.
        library.Finalize();
#endif
        library.Unload();
        EXPECT_FALSE(library.StillMapped()) << "load " << load;
    }
    EXPECT_GT(callback.Reports.load(), 0);
    EXPECT_TRUE(ThreadsBackTo(baseline)) << ThreadCount() << " threads, " << baseline << " before";
}

#endif

}  // namespace
}  // namespace scalink::test
