// While a call waits for a scale's identity answer: on a terminal, after each request that got no
// answer, one line on standard error says what the tool waits for and how long it may still take.
// It is erased when the call returns; nothing is written when standard error is not a terminal.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace scalink::cli {

class IdentityWaitNotice {
public:
    // enabled: false for --json and --quiet runs, which print nothing extra.
    IdentityWaitNotice(std::string address, bool enabled);
    ~IdentityWaitNotice();
    IdentityWaitNotice(const IdentityWaitNotice&) = delete;
    IdentityWaitNotice& operator=(const IdentityWaitNotice&) = delete;

private:
    void Run(std::string address, int timeOutMs, int tries);

    std::mutex FLock;
    std::condition_variable FWake;
    bool FDone = false;
    bool FShown = false;
    std::thread FThread;
};

// "no answer from 127.0.0.99 yet: try 2 of 5, up to 20 s more; --timeout/--tries shorten it"
std::string IdentityWaitText(const std::string& address, int timeOutMs, int tries, int failedTries);

}  // namespace scalink::cli
