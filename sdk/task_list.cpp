#include "sdk/task_list.h"

#include "sdk/custom_protocol.h"
#include "support/my_event.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace scalink {

namespace {

// The waits of SDK_StopTask and SDK_WaitForTask, in milliseconds.
constexpr long long kTaskWaitMs = 2147483647;

struct TRunningTaskList {
    std::mutex Lock;
    std::vector<TSDKCustomProtocol*> Tasks;
};

struct TTaskThreads {
    std::mutex Lock;
    std::condition_variable AllParked;
    int Live = 0;
    std::vector<std::thread> Parked;
};

// Both live for the whole process: task threads may still use them while statics are destroyed.
TRunningTaskList& TaskList()
{
    static auto* list = new TRunningTaskList;
    return *list;
}

TTaskThreads& Threads()
{
    static auto* threads = new TTaskThreads;
    return *threads;
}

SDK_TASK HandleOf(const TSDKCustomProtocol* Task) { return reinterpret_cast<SDK_TASK>(Task); }

void JoinAll(std::vector<std::thread>& Threads)
{
    for (auto& thread : Threads) {
        if (thread.joinable()) thread.join();
    }
}

}  // namespace

namespace running_tasks {

void Add(TSDKCustomProtocol* Task)
{
    auto& list = TaskList();
    std::lock_guard lock(list.Lock);
    list.Tasks.push_back(Task);
}

void Remove(TSDKCustomProtocol* Task)
{
    auto& list = TaskList();
    std::lock_guard lock(list.Lock);
    std::erase(list.Tasks, Task);
}

size_t Count()
{
    auto& list = TaskList();
    std::lock_guard lock(list.Lock);
    return list.Tasks.size();
}

void StopTask(SDK_TASK Task)
{
    std::vector<std::shared_ptr<TMyEvent>> events;
    {
        auto& list = TaskList();
        std::lock_guard lock(list.Lock);
        // Registering while the list is locked is what makes the wait safe: a task removes itself
        // from the list under this lock before it signals its events.
        for (auto it = list.Tasks.begin(); it != list.Tasks.end();) {
            if (Task != 0 && HandleOf(*it) != Task) {
                ++it;
                continue;
            }
            (*it)->Terminate();
            auto event = std::make_shared<TMyEvent>();
            (*it)->RegisterDestroyEvent(event);
            events.push_back(std::move(event));
            it = list.Tasks.erase(it);
        }
    }
    for (const auto& event : events) event->WaitFor(kTaskWaitMs);
}

void WaitForTask(SDK_TASK Task)
{
    std::shared_ptr<TMyEvent> event;
    {
        auto& list = TaskList();
        std::lock_guard lock(list.Lock);
        auto it = std::find_if(list.Tasks.begin(), list.Tasks.end(),
                               [Task](TSDKCustomProtocol* t) { return HandleOf(t) == Task; });
        if (it == list.Tasks.end()) return;
        event = std::make_shared<TMyEvent>();
        (*it)->RegisterDestroyEvent(event);
    }
    event->WaitFor(kTaskWaitMs);
}

}  // namespace running_tasks

namespace task_threads {

void Started()
{
    auto& threads = Threads();
    std::lock_guard lock(threads.Lock);
    ++threads.Live;
}

void Park(std::thread Thread)
{
    auto& threads = Threads();
    {
        std::lock_guard lock(threads.Lock);
        threads.Parked.push_back(std::move(Thread));
        --threads.Live;
    }
    threads.AllParked.notify_all();
}

void Abandon()
{
    auto& threads = Threads();
    {
        std::lock_guard lock(threads.Lock);
        --threads.Live;
    }
    threads.AllParked.notify_all();
}

void Reap()
{
    std::vector<std::thread> parked;
    {
        auto& threads = Threads();
        std::lock_guard lock(threads.Lock);
        parked.swap(threads.Parked);
    }
    JoinAll(parked);
}

bool AwaitFor(int TimeoutMs)
{
    std::vector<std::thread> parked;
    bool allParked;
    {
        auto& threads = Threads();
        std::unique_lock lock(threads.Lock);
        allParked = threads.AllParked.wait_for(lock, std::chrono::milliseconds(TimeoutMs),
                                               [&] { return threads.Live == 0; });
        parked.swap(threads.Parked);
    }
    JoinAll(parked);
    return allParked;
}

}  // namespace task_threads

void StopAllTasksAndThreads()
{
    // A task started by another thread while this runs is stopped in the next round.
    do {
        running_tasks::StopTask(0);
    } while (!task_threads::AwaitFor(100));
}

}  // namespace scalink
