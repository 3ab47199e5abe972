/*
 * Owns the log of one run. The constructor opens a log file and starts housekeeping, each in its
 * own try block, so one failing does not stop the other. Every failure is reported on stderr and
 * never thrown, and Log quietly drops messages when no file could be opened.
 */
#include "tools/dbupgrade/vellumark_logging.h"

#include <cstdio>

#include "support/housekeeping.h"
#include "support/log_file_names.h"

namespace scalink {

TVellumarkLogging::TVellumarkLogging(const std::filesystem::path& Folder, const std::string& ProgramName)
{
    try {
        // The file name is built from the folder, the program name and the current local time.
        FLogger = std::make_unique<TLogger>(ProgramLogFileName(Folder, ProgramName, LocalNow()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vellumark: no log file: %s\n", error.what());
    }
    try {
        StartHousekeeping(ProgramHousekeepingSettings(Folder), VellumarkHousekeepingSchedule());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vellumark: no log housekeeping: %s\n", error.what());
    }
}

TVellumarkLogging::~TVellumarkLogging()
{
    StopHousekeeping();
    // Housekeeping is stopped before the logger is released.
    FLogger.reset();
}

void TVellumarkLogging::Log(const std::string& Message)
{
    // Without a logger each message is dropped.
    if (!FLogger) return;
    try {
        FLogger->Write(Message);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vellumark: %s\n", error.what());
    }
}

}  // namespace scalink
