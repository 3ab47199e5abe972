// The library's process-wide logger and log housekeeping, started and stopped by its load and unload
// hooks.
#pragma once

#include <filesystem>

#include "support/logger.h"

namespace scalink {

// Creates the logger (replacing one that exists) with a new file under the _CurrentSoftLog tree of
// the log folder (LibraryLogFolder: beside the library, or the user's state folder for an installed
// one) and starts the housekeeping of that tree. Never throws: when the log file
// cannot be created the library runs without a logger.
void StartLibraryLogging();
// The same for a library file given by the caller (tests, programs that link the internals).
void StartLibraryLogging(const std::filesystem::path& LibraryFile);
// The same with the folder of the _CurrentSoftLog tree given.
void StartLibraryLogging(const std::filesystem::path& LibraryFile, const std::filesystem::path& LogFolder);
// The logger alone, no housekeeping thread: for Windows' DllMain, which may start no thread.
void StartLibraryLoggerOnly();
// The housekeeping alone, of the log tree StartLibraryLoggerOnly writes to; the DLL starts it with its
// first task, outside DllMain, and stops it in SDK_Finalize. Its first run falls due at its first
// tick, not at once. Does nothing when it already runs.
void StartLibraryHousekeeping();
// Stops the housekeeping after making the run that is due, if any, and waits for every run; the
// logger goes on.
void StopLibraryHousekeeping();
// Ends the logger (writing "Logger End!") and stops the housekeeping.
void StopLibraryLogging();
// The running logger, or null.
TLogger* LibraryLogger();

}  // namespace scalink
