/*
 * Runs one event thread that serves posted callbacks, timers and readable handles. Other threads
 * hand it work through Post, which queues under lock_ and wakes the poller, or through Call, which
 * also waits for the work to finish. Watches and timers are kept without a lock. Each callback
 * carries an owner pointer, so Forget drops all of one owner's watches, timers and posts at once.
 * The destructor sets stopping_ and wakes the thread, which runs the posts already queued before
 * it returns.
 */
#include "tools/scalesim/sim_loop.h"

#include <algorithm>
#include <future>

namespace scalink::sim {

TSimLoop::TSimLoop() { thread_ = std::thread([this] { Run(); }); }

TSimLoop::~TSimLoop()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    poller_.Wake();
    thread_.join();
}

void TSimLoop::Call(const TCallback& fn)
{
    // On the loop thread a posted call could never run while this call waits, so it runs directly.
    if (InLoop()) {
        fn();
        return;
    }
    std::promise<void> done;
    // Posted with no owner. The lambda holds fn and done by reference, and they stay alive because
    // Call waits below until it has run.
    Post(nullptr, [&] {
        fn();
        done.set_value();
    });
    done.get_future().wait();
}

void TSimLoop::Post(const void* owner, TCallback fn)
{
    {
        std::lock_guard guard(lock_);
        posted_.push_back(TOwned{owner, std::move(fn)});
    }
    poller_.Wake();
}

void TSimLoop::Watch(intptr_t handle, const void* owner, TCallback onReadable, bool edge)
{
    poller_.Add(handle, edge);
    watches_[handle] = TOwned{owner, std::move(onReadable)};
}

void TSimLoop::Unwatch(intptr_t handle)
{
    if (watches_.erase(handle) == 0) return;
    poller_.Remove(handle);
}

void TSimLoop::After(int ms, const void* owner, TCallback fn)
{
    timers_.push_back(TTimer{TClock::now() + std::chrono::milliseconds(ms), timersMade_++, TOwned{owner, std::move(fn)}});
    // The heap is ordered by Later, and Run takes front() as the next timer due.
    std::push_heap(timers_.begin(), timers_.end(), Later);
}

void TSimLoop::Forget(const void* owner)
{
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (it->second.Owner == owner) {
            poller_.Remove(it->first);
            it = watches_.erase(it);
        } else {
            ++it;
        }
    }
    if (std::erase_if(timers_, [owner](const TTimer& timer) { return timer.Callback.Owner == owner; }) > 0)
        std::make_heap(timers_.begin(), timers_.end(), Later);
    std::lock_guard guard(lock_);
    std::erase_if(posted_, [owner](const TOwned& p) { return p.Owner == owner; });
}

void TSimLoop::RunPosted()
{
    // One at a time, so that a callback that makes another owner Forget its posts is obeyed at once.
    while (true) {
        TOwned next;
        {
            std::lock_guard guard(lock_);
            if (posted_.empty()) return;
            // Taken under the lock and run outside it, so a callback may Post or Forget without
            // blocking on lock_.
            next = std::move(posted_.front());
            posted_.pop_front();
        }
        next.Fn();
    }
}

void TSimLoop::RunDueTimers()
{
    const TClock::time_point now = TClock::now();
    while (!timers_.empty() && timers_.front().Due <= now) {
        std::pop_heap(timers_.begin(), timers_.end(), Later);
        // Moved out and popped before the call, so the callback may add timers or Forget them.
        TCallback fn = std::move(timers_.back().Callback.Fn);
        timers_.pop_back();
        fn();
    }
}

void TSimLoop::Run()
{
    std::vector<intptr_t> ready;
    while (true) {
        RunPosted();
        {
            std::lock_guard guard(lock_);
            // Checked after draining, so posts made during shutdown still run before the thread
            // ends.
            if (stopping_ && posted_.empty()) return;
        }
        RunDueTimers();
        std::optional<TSimPoller::TDuration> timeout;
        // Left empty when there are no timers. It may be negative when the next timer is already
        // due.
        if (!timers_.empty()) timeout = timers_.front().Due - TClock::now();
        if (!poller_.Wait(timeout, ready)) return;
        for (const intptr_t handle : ready) {
            // An earlier callback of this batch may have dropped the watch; a copy of the callback
            // survives the watch being dropped by the callback itself.
            const auto it = watches_.find(handle);
            if (it == watches_.end()) continue;
            TCallback onReadable = it->second.Fn;
            onReadable();
        }
    }
}

}  // namespace scalink::sim
