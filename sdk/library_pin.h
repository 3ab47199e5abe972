// Keeping the library loaded while its threads may run. On Windows FreeLibrary would unmap the code a
// task thread is running; the first task pins the DLL (and starts the log housekeeping, whose thread
// may not start in DllMain) and SDK_Finalize, once every task thread is joined, stops the
// housekeeping and lets the DLL go. On Linux the load and unload hooks start and stop both: nothing
// to do.
#pragma once

namespace scalink {

// Idempotent: one pin however many tasks start.
void PinLibraryForTasks();
// Drops the pin, if any, after stopping the housekeeping that came with it.
void UnpinLibrary();

}  // namespace scalink
