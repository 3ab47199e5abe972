#include "tools/scalesim/stop_request.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace scalink::sim {

namespace {

std::mutex g_lock;
std::condition_variable g_requested;
bool g_stop = false;

// Runs on a thread the system starts for the event. Closing the console or ending the session ends
// the process once this returns, so those wait a moment for the main thread to stop the scales.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    RequestStop();
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(2000);
    return TRUE;
}

}  // namespace

void RequestStop()
{
    {
        std::lock_guard guard(g_lock);
        g_stop = true;
    }
    g_requested.notify_all();
}

void CatchStopRequests() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

void WaitForStopRequest(double seconds)
{
    std::unique_lock guard(g_lock);
    if (seconds > 0)
        g_requested.wait_for(guard, std::chrono::duration<double>(seconds), [] { return g_stop; });
    else
        g_requested.wait(guard, [] { return g_stop; });
}

}  // namespace scalink::sim
