#include "tools/scalesim/stop_request.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

namespace scalink::sim {

namespace {

sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

}  // namespace

void CatchStopRequests()
{
    // Blocked in every thread (threads inherit the mask), taken synchronously by the waiting thread.
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void WaitForStopRequest(double seconds)
{
    const sigset_t signals = StopSignals();
    if (seconds > 0) {
        const timespec wait{static_cast<time_t>(seconds),
                            static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
        sigtimedwait(&signals, nullptr, &wait);
    } else {
        int signal = 0;
        sigwait(&signals, &signal);
    }
}

// To the process, not a thread: the thread in WaitForStopRequest takes it (blocked everywhere else).
void RequestStop() { kill(getpid(), SIGTERM); }

}  // namespace scalink::sim
