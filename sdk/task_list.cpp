#include "sdk/task_list.h"

#include "sdk/custom_protocol.h"
#include "sdk/library_pin.h"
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

// Only globals with trivial destructors, and heap objects that exist only while needed: the
// library may be unloaded and loaded again, and its unload hook may run before or after its static
// destructors.
std::mutex gListLock;
std::vector<TSDKCustomProtocol*>* gTasks = nullptr;  // null while no task is listed

struct TTaskThreads {
    std::condition_variable AllParked;
    int Live = 0;     // started and not yet parked
    int Waiters = 0;  // inside AwaitFor
    std::vector<std::thread> Parked;
};
std::mutex gThreadsLock;
TTaskThreads* gThreads = nullptr;  // created by the first task, freed once nothing is left

TTaskThreads& ThreadsLocked()
{
    if (!gThreads) gThreads = new TTaskThreads;
    return *gThreads;
}

void DropTaskListIfEmpty()
{
    if (gTasks && gTasks->empty()) {
        delete gTasks;
        gTasks = nullptr;
    }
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
    std::lock_guard lock(gListLock);
    if (!gTasks) gTasks = new std::vector<TSDKCustomProtocol*>;
    gTasks->push_back(Task);
}

void Remove(TSDKCustomProtocol* Task)
{
    std::lock_guard lock(gListLock);
    if (!gTasks) return;
    std::erase(*gTasks, Task);
    DropTaskListIfEmpty();
}

size_t Count()
{
    std::lock_guard lock(gListLock);
    return gTasks ? gTasks->size() : 0;
}

void StopTask(SDK_TASK Task)
{
    std::vector<std::shared_ptr<TMyEvent>> events;
    {
        std::lock_guard lock(gListLock);
        if (!gTasks) return;
        // Registering while the list is locked is what makes the wait safe: a task removes itself
        // from the list under this lock before it signals its events.
        for (auto it = gTasks->begin(); it != gTasks->end();) {
            if (Task != 0 && HandleOf(*it) != Task) {
                ++it;
                continue;
            }
            (*it)->Terminate();
            // A task stopped from its own callback cannot end while the caller waits for it.
            if (*it != TSDKCustomProtocol::CallingTask()) {
                auto event = std::make_shared<TMyEvent>();
                (*it)->RegisterDestroyEvent(event);
                events.push_back(std::move(event));
            }
            it = gTasks->erase(it);
        }
        DropTaskListIfEmpty();
    }
    for (const auto& event : events) event->WaitFor(kTaskWaitMs);
}

void WaitForTask(SDK_TASK Task)
{
    std::shared_ptr<TMyEvent> event;
    {
        std::lock_guard lock(gListLock);
        if (!gTasks) return;
        auto it = std::find_if(gTasks->begin(), gTasks->end(),
                               [Task](TSDKCustomProtocol* t) { return HandleOf(t) == Task; });
        // Waiting from the task's own callback would never end.
        if (it == gTasks->end() || *it == TSDKCustomProtocol::CallingTask()) return;
        event = std::make_shared<TMyEvent>();
        (*it)->RegisterDestroyEvent(event);
    }
    event->WaitFor(kTaskWaitMs);
}

}  // namespace running_tasks

namespace task_threads {

void Started()
{
    PinLibraryForTasks();
    std::lock_guard lock(gThreadsLock);
    ++ThreadsLocked().Live;
}

void Park(std::thread Thread)
{
    std::lock_guard lock(gThreadsLock);
    TTaskThreads& threads = ThreadsLocked();
    threads.Parked.push_back(std::move(Thread));
    --threads.Live;
    threads.AllParked.notify_all();
}

void Abandon()
{
    std::lock_guard lock(gThreadsLock);
    TTaskThreads& threads = ThreadsLocked();
    --threads.Live;
    threads.AllParked.notify_all();
}

void Reap()
{
    std::vector<std::thread> parked;
    {
        std::lock_guard lock(gThreadsLock);
        if (gThreads) parked.swap(gThreads->Parked);
    }
    JoinAll(parked);
}

bool AwaitFor(int TimeoutMs, int LeftRunning)
{
    std::vector<std::thread> parked;
    bool nothingLeft;
    {
        std::unique_lock lock(gThreadsLock);
        TTaskThreads& threads = ThreadsLocked();
        ++threads.Waiters;
        nothingLeft = threads.AllParked.wait_for(lock, std::chrono::milliseconds(TimeoutMs),
                                                 [&] { return threads.Live <= LeftRunning; });
        --threads.Waiters;
        parked.swap(threads.Parked);
        // A thread that has parked touches none of this any more.
        if (threads.Live == 0 && threads.Waiters == 0) {
            delete gThreads;
            gThreads = nullptr;
        }
    }
    JoinAll(parked);
    return nothingLeft;
}

}  // namespace task_threads

void StopAllTasksAndThreads()
{
    // A task started by another thread while this runs is stopped in the next round. Called from a
    // task's callback, that task's own thread cannot end before this returns.
    const int own = TSDKCustomProtocol::CallingTask() ? 1 : 0;
    do {
        running_tasks::StopTask(0);
    } while (!task_threads::AwaitFor(100, own));
}

}  // namespace scalink
