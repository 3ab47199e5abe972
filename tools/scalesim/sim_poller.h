// Waits on many sockets at once for the emulator's event loop: epoll on Linux (sim_poller_posix.cpp),
// WSAPoll on Windows (sim_poller_win32.cpp). Used by one thread, except Wake, which any thread may call.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace scalink::sim {

class TSimPoller {
public:
    using TDuration = std::chrono::steady_clock::duration;

    // Throws std::runtime_error when the system gives no poller.
    TSimPoller();
    ~TSimPoller();
    TSimPoller(const TSimPoller&) = delete;
    TSimPoller& operator=(const TSimPoller&) = delete;

    // Reports handle when it is readable or has an error pending. Edge: only when more arrives (where
    // the system can; elsewhere on every wait while anything is left, which an edge reader that reads
    // until nothing is left also handles). Throws std::runtime_error when the socket cannot be watched.
    void Add(intptr_t handle, bool edge);
    void Remove(intptr_t handle);
    // Waits until a watched socket is ready, Wake is called or timeout has passed (nothing: no limit),
    // and puts the ready handles in ready. False when the wait itself failed for good.
    bool Wait(std::optional<TDuration> timeout, std::vector<intptr_t>& ready);
    // Ends the current or the next Wait early.
    void Wake();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace scalink::sim
