// The library's process-wide logger and log housekeeping, started and stopped by its load and unload
// hooks.
#pragma once

#include <filesystem>

#include "support/logger.h"

namespace scalink {

// Creates the logger (replacing one that exists) with a new file under the library folder's
// _CurrentSoftLog tree and starts the housekeeping of that tree. Never throws: when the log file
// cannot be created the library runs without a logger.
void StartLibraryLogging();
// The same for a library file given by the caller (tests, programs that link the internals).
void StartLibraryLogging(const std::filesystem::path& LibraryFile);
// Ends the logger (writing "Logger End!") and stops the housekeeping.
void StopLibraryLogging();
// The running logger, or null.
TLogger* LibraryLogger();

}  // namespace scalink
