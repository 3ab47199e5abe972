// How the emulator program learns that it should stop: Ctrl-C or the system's request to end
// (SIGINT and SIGTERM on Linux, the console's control events on Windows).
#pragma once

namespace scalink::sim {

// Call before any thread starts: from then on a stop request is held for WaitForStopRequest instead
// of ending the process.
void CatchStopRequests();
// Returns once a stop was requested, or after seconds (0 or less: no limit).
void WaitForStopRequest(double seconds);
// A stop request from inside the program, as Ctrl-C would make it.
void RequestStop();
// From now on, the end of standard input is a stop request too: the way a parent program stops the
// emulator where it has no console to send Ctrl-C or Ctrl-Break to (a Windows program started
// without one, as every program under Wine is), by closing the pipe it writes to.
void StopAtEndOfInput();

}  // namespace scalink::sim
