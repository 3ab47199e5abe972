// Log housekeeping: a timer that starts a pruning run (TAutoDeleteNoUse) once at start and then once a
// day, and the one process-wide timer of a program or library.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/delete_no_use.h"
#include "support/log_time.h"

namespace scalink {

// When the timer checks and when the next run falls due after a run.
struct THousekeepingSchedule {
    bool CheckAtStart = true;                          // false: the first run waits for the first tick
    TLogTime (*NextExecTime)(TLogTime Now) = nullptr;  // due time of the run after one started at Now
    std::chrono::milliseconds Interval{60000};
};

// The library: a run at once, then at 01:00 of each following day.
THousekeepingSchedule LibraryHousekeepingSchedule();
// Vellumark: a run at the first tick, then at 00:00 of the following day (of the day after that when
// the run started in the last 15 minutes before midnight).
THousekeepingSchedule VellumarkHousekeepingSchedule();

class TAutoDeleteNoUseTimer {
public:
    // With Ticking false no tick thread runs and the owner calls Check itself (tests).
    TAutoDeleteNoUseTimer(THousekeepingSettings Settings, THousekeepingSchedule Schedule,
                          TLogClock Clock = LocalNow, bool Ticking = true);
    // Stops the ticks and waits for runs still going.
    ~TAutoDeleteNoUseTimer();
    TAutoDeleteNoUseTimer(const TAutoDeleteNoUseTimer&) = delete;
    TAutoDeleteNoUseTimer& operator=(const TAutoDeleteNoUseTimer&) = delete;

    // One tick: starts a run when one is due.
    void Check();
    // Waits until every run started so far has ended.
    void WaitForRuns();
    TLogTime NextExecTime() const;
    int RunCount() const;

private:
    void TickLoop();

    THousekeepingSettings FSettings;
    THousekeepingSchedule FSchedule;
    TLogClock FClock;
    TLogTime FNextExecTime;
    int FRunCount = 0;
    std::vector<std::unique_ptr<TAutoDeleteNoUse>> FRuns;
    mutable std::mutex FMutex;
    std::condition_variable FWake;
    bool FStopping = false;
    std::thread FTicker;
};

// Creates the process-wide timer unless one exists.
void StartHousekeeping(const THousekeepingSettings& Settings, const THousekeepingSchedule& Schedule);
// Frees the process-wide timer (waits for a run still going). With RunIfDue a run that has fallen
// due is made first, and waited for too.
void StopHousekeeping(bool RunIfDue = false);

}  // namespace scalink
