// How the emulator program learns that it should stop: Ctrl-C or the system's request to end
// (SIGINT and SIGTERM on Linux, the console's control events on Windows).
#pragma once

namespace scalink::sim {

// Call before any thread starts: from then on a stop request is held for WaitForStopRequest instead
// of ending the process.
void CatchStopRequests();
// Returns once a stop was requested, or after seconds (0 or less: no limit).
void WaitForStopRequest(double seconds);

}  // namespace scalink::sim
