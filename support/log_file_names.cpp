/*
 * Builds the paths of library and program log files and the housekeeping settings for their roots.
 * Each file path nests under a root folder name and a month folder taken from the start time. The
 * housekeeping settings name that same root, so pruning covers every file written there.
 */
#include "support/log_file_names.h"

namespace scalink {

namespace {

const char kLibraryLogRoot[] = "_CurrentSoftLog";
const char kProgramLogRoot[] = "_Kestrel";
// One semicolon-separated pattern string serves both roots.
const char kLogPatterns[] = "*.log;*.txt";

}  // namespace

std::filesystem::path LibraryLogFileName(const std::filesystem::path& LibraryFolder,
                                         const std::string& LibraryName, TLogTime LoadTime,
                                         const std::string& Guid)
{
    // For example, folder /opt/x, library libscalink, time 2026-03-05 14:07:09.123 and guid g give
    // /opt/x/_CurrentSoftLog/2026_03/libscalink/_Log/2026_03_05_14_07_09_123_g.log.
    return LibraryFolder / kLibraryLogRoot / FormatLogMonth(LoadTime) / LibraryName / "_Log" /
           (FormatLogFileTime(LoadTime) + "_" + Guid + ".log");
}

std::filesystem::path ProgramLogFileName(const std::filesystem::path& ProgramFolder,
                                         const std::string& ProgramName, TLogTime StartTime)
{
    return ProgramFolder / kProgramLogRoot / FormatLogMonth(StartTime) / ProgramName /
           (FormatLogFileTime(StartTime) + ".log");
}

THousekeepingSettings LibraryHousekeepingSettings(const std::filesystem::path& LibraryFolder)
{
    // Library logs are kept for 5 days; program logs, below, for 90.
    return {LibraryFolder / kLibraryLogRoot, kLogPatterns, kDeleteFilesAndDirs, 5};
}

THousekeepingSettings ProgramHousekeepingSettings(const std::filesystem::path& ProgramFolder)
{
    return {ProgramFolder / kProgramLogRoot, kLogPatterns, kDeleteFilesAndDirs, 90};
}

}  // namespace scalink
