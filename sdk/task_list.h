// The process-wide list of running tasks and the bookkeeping of their threads.
#pragma once

#include <scalink/scalink.h>

#include <cstddef>
#include <memory>
#include <thread>

namespace scalink {

class TSDKCustomProtocol;
class TMyEvent;

// The lock of the list is held only while the list is searched or changed, never while waiting.
namespace running_tasks {

void Add(TSDKCustomProtocol* Task);
void Remove(TSDKCustomProtocol* Task);
size_t Count();

// Asks the task with this handle (every task when Task is 0) to terminate, takes it off the list
// and returns after each such task object has been destroyed. Unknown handles are ignored, and
// the calling thread's own task is not waited for.
void StopTask(SDK_TASK Task);
// Returns after the task with this handle has been destroyed; at once for an unknown handle and
// for the calling thread's own task.
void WaitForTask(SDK_TASK Task);

}  // namespace running_tasks

// Task threads are not detached: a finished thread parks its handle here and a later caller joins
// it. So nothing of the library runs any more once AwaitFor has returned true, which is what
// makes unloading the library with tasks running safe.
namespace task_threads {

// Counts a task thread that is about to start; every Started is followed by exactly one Park or
// Abandon.
void Started();
// The task's thread is leaving: its handle is joined by the next Reap or AwaitFor.
void Park(std::thread Thread);
// The thread of a counted task could not be started.
void Abandon();
// Joins the threads that have parked so far (they have finished or are about to).
void Reap();
// Waits up to TimeoutMs until every started task thread but LeftRunning has parked, then joins
// the parked ones. Returns whether no more than LeftRunning task threads were left.
bool AwaitFor(int TimeoutMs, int LeftRunning = 0);

}  // namespace task_threads

// Library unload and SDK_Finalize: stop every running task and wait until no task thread is left
// (but the caller's own, when a task's callback calls it).
void StopAllTasksAndThreads();

}  // namespace scalink
