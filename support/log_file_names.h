// Where the library and Vellumark put their log files, and what their housekeeping prunes.
#pragma once

#include <filesystem>
#include <string>

#include "support/delete_no_use.h"
#include "support/log_time.h"

namespace scalink {

// <folder>/_CurrentSoftLog/YYYY_MM/<library name>/_Log/YYYY_MM_DD_HH_NN_SS_ZZZ_<guid>.log
std::filesystem::path LibraryLogFileName(const std::filesystem::path& LibraryFolder,
                                         const std::string& LibraryName, TLogTime LoadTime,
                                         const std::string& Guid);
// <folder>/_Kestrel/YYYY_MM/<program name>/YYYY_MM_DD_HH_NN_SS_ZZZ.log
std::filesystem::path ProgramLogFileName(const std::filesystem::path& ProgramFolder,
                                         const std::string& ProgramName, TLogTime StartTime);

// _CurrentSoftLog under the library folder, "*.log;*.txt", files and folders, 5 days.
THousekeepingSettings LibraryHousekeepingSettings(const std::filesystem::path& LibraryFolder);
// _Kestrel under the program folder, "*.log;*.txt", files and folders, 90 days.
THousekeepingSettings ProgramHousekeepingSettings(const std::filesystem::path& ProgramFolder);

}  // namespace scalink
