#include "support/library_logging.h"

#include <memory>
#include <mutex>

#include "support/guid_text.h"
#include "support/housekeeping.h"
#include "support/library_path.h"
#include "support/log_file_names.h"

namespace scalink {

namespace {

std::mutex loggerMutex;
std::unique_ptr<TLogger> libraryLogger;

}  // namespace

void StartLibraryLogging()
{
    StartLibraryLogging(LibraryFilePath());
}

void StartLibraryLogging(const std::filesystem::path& LibraryFile)
{
    const std::filesystem::path folder = LibraryFile.parent_path();
    try {
        std::lock_guard lock(loggerMutex);
        libraryLogger.reset();
        libraryLogger = std::make_unique<TLogger>(
            LibraryLogFileName(folder, LibraryBaseName(LibraryFile), LocalNow(), NewGuidText()));
    } catch (...) {
        // A library must load even where it may not write its log.
    }
    try {
        StartHousekeeping(LibraryHousekeepingSettings(folder), LibraryHousekeepingSchedule());
    } catch (...) {
        // Without a thread for housekeeping the logs simply stay.
    }
}

void StopLibraryLogging()
{
    StopHousekeeping();
    std::lock_guard lock(loggerMutex);
    libraryLogger.reset();
}

TLogger* LibraryLogger()
{
    std::lock_guard lock(loggerMutex);
    return libraryLogger.get();
}

}  // namespace scalink
