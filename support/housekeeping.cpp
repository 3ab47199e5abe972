/*
 * Schedules pruning runs: a timer thread calls Check every Interval, and Check, under FMutex,
 * starts a TAutoDeleteNoUse once the clock reaches FNextExecTime and moves that time on with the
 * schedule's function. Finished runs are dropped when the next one starts; the rest are waited for
 * by WaitForRuns and the destructor. StartHousekeeping and StopHousekeeping keep one timer per
 * process behind processTimerMutex.
 */
#include "support/housekeeping.h"

#include <algorithm>

namespace scalink {

using namespace std::chrono;

namespace {

TLogTime NextDayAtOne(TLogTime Now)
{
    // At 14:30 on day D this gives D+1 at 01:00.
    return floor<days>(Now) + days{1} + hours{1};
}

TLogTime NextMidnightSkippingLateRuns(TLogTime Now)
{
    // 23:40 gives D+1 at 00:00; 23:50 rounds past midnight, so D+2 at 00:00.
    return floor<days>(Now + minutes{15}) + days{1};
}

// A plain pointer: a library's unload hook may run after its static destructors.
std::mutex processTimerMutex;
TAutoDeleteNoUseTimer* processTimer = nullptr;

}  // namespace

THousekeepingSchedule LibraryHousekeepingSchedule()
{
    return {true, NextDayAtOne, milliseconds{60000}};
}

THousekeepingSchedule VellumarkHousekeepingSchedule()
{
    return {false, NextMidnightSkippingLateRuns, milliseconds{60000}};
}

TAutoDeleteNoUseTimer::TAutoDeleteNoUseTimer(THousekeepingSettings Settings, THousekeepingSchedule Schedule,
                                             TLogClock Clock, bool Ticking)
    : FSettings(std::move(Settings)), FSchedule(Schedule), FClock(std::move(Clock))
{
    // A day in the past, so the first Check finds a run due.
    FNextExecTime = FClock() - days{1};
    if (FSchedule.CheckAtStart) Check();
    if (Ticking) FTicker = std::thread([this] { TickLoop(); });
}

TAutoDeleteNoUseTimer::~TAutoDeleteNoUseTimer()
{
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FWake.notify_all();
    if (FTicker.joinable()) FTicker.join();
    WaitForRuns();
}

void TAutoDeleteNoUseTimer::TickLoop()
{
    std::unique_lock lock(FMutex);
    // wait_for returns false on a timeout, which means tick, and true once FStopping is set.
    while (!FWake.wait_for(lock, FSchedule.Interval, [this] { return FStopping; })) {
        lock.unlock();
        Check();
        lock.lock();
    }
}

void TAutoDeleteNoUseTimer::Check()
{
    std::lock_guard lock(FMutex);
    const TLogTime now = FClock();
    if (now < FNextExecTime) return;
    FNextExecTime = FSchedule.NextExecTime(now);
    std::erase_if(FRuns, [](const auto& run) { return run->Finished(); });
    FRuns.push_back(std::make_unique<TAutoDeleteNoUse>(FSettings, FClock));
    ++FRunCount;
}

void TAutoDeleteNoUseTimer::WaitForRuns()
{
    std::vector<std::unique_ptr<TAutoDeleteNoUse>> runs;
    {
        std::lock_guard lock(FMutex);
        runs.swap(FRuns);
    }
    // Runs are joined after the lock is released, so Check can go on while this waits.
    runs.clear();
}

TLogTime TAutoDeleteNoUseTimer::NextExecTime() const
{
    std::lock_guard lock(FMutex);
    return FNextExecTime;
}

int TAutoDeleteNoUseTimer::RunCount() const
{
    std::lock_guard lock(FMutex);
    return FRunCount;
}

void StartHousekeeping(const THousekeepingSettings& Settings, const THousekeepingSchedule& Schedule)
{
    std::lock_guard lock(processTimerMutex);
    if (!processTimer) processTimer = new TAutoDeleteNoUseTimer(Settings, Schedule);
}

void StopHousekeeping(bool RunIfDue)
{
    TAutoDeleteNoUseTimer* timer = nullptr;
    {
        std::lock_guard lock(processTimerMutex);
        // Emptied under the lock, so a later StartHousekeeping creates a new timer.
        std::swap(timer, processTimer);
    }
    if (timer && RunIfDue) timer->Check();
    delete timer;
}

}  // namespace scalink
