#include "support/library_logging.h"

#include <mutex>

#include "support/guid_text.h"
#include "support/housekeeping.h"
#include "support/library_log_folder.h"
#include "support/library_path.h"
#include "support/log_file_names.h"

namespace scalink {

namespace {

// Plain pointers: the unload hook may run after the library's static destructors.
std::mutex loggerMutex;
TLogger* libraryLogger = nullptr;

void FreeLogger()
{
    delete libraryLogger;
    libraryLogger = nullptr;
}

void StartLogger(const std::filesystem::path& LibraryFile, const std::filesystem::path& LogFolder)
{
    try {
        std::lock_guard lock(loggerMutex);
        FreeLogger();
        libraryLogger =
            new TLogger(LibraryLogFileName(LogFolder, LibraryBaseName(LibraryFile), LocalNow(), NewGuidText()));
    } catch (...) {
        // A library must load even where it may not write its log.
    }
}

std::filesystem::path LogFolderOf(const std::filesystem::path& LibraryFile)
{
    return LibraryLogFolder(LibraryFile, CurrentLogFolderEnvironment());
}

void StartHousekeepingOf(const std::filesystem::path& LogFolder, const THousekeepingSchedule& Schedule)
{
    try {
        StartHousekeeping(LibraryHousekeepingSettings(LogFolder), Schedule);
    } catch (...) {
        // Without a thread for housekeeping the logs simply stay.
    }
}

}  // namespace

void StartLibraryLogging()
{
    StartLibraryLogging(LibraryFilePath());
}

void StartLibraryLogging(const std::filesystem::path& LibraryFile)
{
    StartLibraryLogging(LibraryFile, LogFolderOf(LibraryFile));
}

void StartLibraryLoggerOnly()
{
    const std::filesystem::path file = LibraryFilePath();
    StartLogger(file, LogFolderOf(file));
}

void StartLibraryHousekeeping()
{
    // No run at once: the first falls due at the first tick, so a host that exits right after its
    // first task does not end the process in the middle of a run (under Wine a thread killed while
    // walking folders at process exit crashed it). SDK_Finalize makes the run when it is still due.
    THousekeepingSchedule schedule = LibraryHousekeepingSchedule();
    schedule.CheckAtStart = false;
    StartHousekeepingOf(LogFolderOf(LibraryFilePath()), schedule);
}

void StopLibraryHousekeeping()
{
    StopHousekeeping(true);
}

void StartLibraryLogging(const std::filesystem::path& LibraryFile, const std::filesystem::path& LogFolder)
{
    StartLogger(LibraryFile, LogFolder);
    StartHousekeepingOf(LogFolder, LibraryHousekeepingSchedule());
}

void StopLibraryLogging()
{
    StopHousekeeping();
    std::lock_guard lock(loggerMutex);
    FreeLogger();
}

TLogger* LibraryLogger()
{
    std::lock_guard lock(loggerMutex);
    return libraryLogger;
}

}  // namespace scalink
