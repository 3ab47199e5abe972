// Keeping the library loaded while its threads may run. On Windows FreeLibrary would unmap the code a
// task thread is running; the first task pins the DLL and SDK_Finalize, once every task thread is
// joined, lets it go. On Linux the unload hook itself stops and joins the tasks: nothing to do.
#pragma once

namespace scalink {

// Idempotent: one pin however many tasks start.
void PinLibraryForTasks();
// Drops the pin, if any.
void UnpinLibrary();

}  // namespace scalink
