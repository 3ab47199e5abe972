// One thread that waits on many sockets at once (TSimPoller) and runs timers. Scales that share a loop
// cost one wake-up per batch of ready packets instead of a thread each, and a delayed answer is a
// timer rather than a sleeping thread.
//
// Everything a loop calls runs on its thread, one callback at a time. Watches and timers are added
// and dropped on that thread (from a callback, or through Call from any other thread).
#pragma once

#include "tools/scalesim/sim_poller.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace scalink::sim {

class TSimLoop {
public:
    using TCallback = std::function<void()>;

    TSimLoop();
    // Runs what was posted up to now, then stops and joins the thread.
    ~TSimLoop();
    TSimLoop(const TSimLoop&) = delete;
    TSimLoop& operator=(const TSimLoop&) = delete;

    bool InLoop() const { return std::this_thread::get_id() == thread_.get_id(); }

    // Runs fn on the loop thread and returns when it has run (at once when called on that thread).
    void Call(const TCallback& fn);
    // Queues fn for the loop thread; owner tags it for Forget.
    void Post(const void* owner, TCallback fn);

    // Loop thread only. OnReadable runs when the socket (its system handle) becomes readable (or has an error pending). Edge-
    // triggered: it must read until the socket has nothing more, or it is not called again until
    // more arrives. Level-triggered (edge false): it is called again on every wait while anything
    // is left, so it may read one message at a time and never make the read that finds nothing.
    void Watch(intptr_t handle, const void* owner, TCallback onReadable, bool edge = true);
    void Unwatch(intptr_t handle);
    // Loop thread only: fn runs once, ms milliseconds from now.
    void After(int ms, const void* owner, TCallback fn);
    // Loop thread only: drops every watch, timer and posted callback of owner.
    void Forget(const void* owner);

private:
    using TClock = std::chrono::steady_clock;
    // A watch's, timer's or posted callback, with the owner Forget drops it for.
    struct TOwned {
        const void* Owner;
        TCallback Fn;
    };

    void Run();
    void RunPosted();
    void RunDueTimers();

    // A timer; the first made runs first of those due at the same time.
    struct TTimer {
        TClock::time_point Due;
        uint64_t Order;
        TOwned Callback;
    };
    // Whether a is due after b: the order of the heap, whose front is the next timer due.
    static bool Later(const TTimer& a, const TTimer& b)
    {
        return a.Due != b.Due ? a.Due > b.Due : a.Order > b.Order;
    }

    TSimPoller poller_;
    std::unordered_map<intptr_t, TOwned> watches_;
    // A heap in a vector that keeps its room: no allocation per timer.
    std::vector<TTimer> timers_;
    uint64_t timersMade_ = 0;

    std::mutex lock_;  // posted_ and stopping_
    std::deque<TOwned> posted_;
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace scalink::sim
