// Vellumark's log for one run: a new file under <folder>/_Kestrel/YYYY_MM/<program>/ and the
// housekeeping of _Kestrel while the program runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "support/logger.h"

namespace scalink {

class TVellumarkLogging {
public:
    // A log file that cannot be created leaves the run without a log (the reason goes to stderr).
    TVellumarkLogging(const std::filesystem::path& Folder, const std::string& ProgramName);
    // Writes "Logger End!" and stops the housekeeping.
    ~TVellumarkLogging();
    TVellumarkLogging(const TVellumarkLogging&) = delete;
    TVellumarkLogging& operator=(const TVellumarkLogging&) = delete;

    // One message; a failed write never changes the outcome of the run.
    void Log(const std::string& Message);
    const TLogger* Logger() const { return FLogger.get(); }

private:
    std::unique_ptr<TLogger> FLogger;
};

}  // namespace scalink
