/*
 * Shows a waiting line while one identity request runs: the constructor starts a thread only on a
 * terminal when the request may be repeated, the thread prints IdentityWaitText each time another
 * timeout passes, and the destructor wakes and joins it, then erases any line shown.
 */
#include "identity_wait_notice.h"

#include "config_override.h"
#include "console.h"

#include <chrono>
#include <cstdio>

namespace scalink::cli {

std::string IdentityWaitText(const std::string& address, int timeOutMs, int tries, int failedTries)
{
    // Example: 5000 ms timeout, 5 tries, 1 failed: (5 - 1) x 5000 = 20000 ms, shown as 20 s; a
    // remainder is rounded up to whole seconds.
    const long long remainingMs = static_cast<long long>(tries - failedTries) * timeOutMs;
    return "no answer from " + address + " yet: try " + std::to_string(failedTries + 1) + " of " +
           std::to_string(tries) + ", up to " + std::to_string((remainingMs + 999) / 1000) +
           " s more; --timeout/--tries shorten it";
}

IdentityWaitNotice::IdentityWaitNotice(std::string address, bool enabled)
{
    if (!enabled || !IsTerminal(stderr)) return;
    const IdentityWait wait = IdentityWaitInForce();
    if (wait.TimeOutMs <= 0 || wait.Tries < 2) return;  // no second request to announce
    FThread = std::thread(&IdentityWaitNotice::Run, this, std::move(address), wait.TimeOutMs, wait.Tries);
}

IdentityWaitNotice::~IdentityWaitNotice()
{
    if (!FThread.joinable()) return;
    {
        // FDone is set under the lock so the waiting predicate cannot miss it; the join comes
        // before the erase so no line is printed after it.
        std::lock_guard guard(FLock);
        FDone = true;
    }
    FWake.notify_all();
    FThread.join();
    if (FShown) std::fputs("\r\033[K", stderr);
}

void IdentityWaitNotice::Run(std::string address, int timeOutMs, int tries)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock guard(FLock);
    for (int failed = 1; failed < tries; ++failed) {
        if (FWake.wait_until(guard, start + std::chrono::milliseconds(static_cast<long long>(failed) * timeOutMs),
                             [this] { return FDone; }))
            return;
        std::fprintf(stderr, "\r%s\033[K", IdentityWaitText(address, timeOutMs, tries, failed).c_str());
        std::fflush(stderr);
        FShown = true;
    }
}

}  // namespace scalink::cli
