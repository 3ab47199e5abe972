// Dates that log files and log folders carry in their names, as the housekeeping reads them.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "support/log_time.h"

namespace scalink {

// A name whose numbers look like a date but name a day its month lacks (30 February): the
// housekeeping phase that meets it ends.
class TLogDateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The date of a log file name such as 2026_12_01_10_00_00_000_x.log: more than five "_"-parts, the
// first three a year >= 2010, a month and a day. No value when the name carries no date.
std::optional<std::chrono::local_days> FileNameDate(const std::filesystem::path& File);

// True when a folder, given by its path relative to the log root, carries a date (a year/month[/day]
// path or a YYYY_MM[_DD] segment) that lies more than ValidDays before Now.
bool FolderExpired(const std::filesystem::path& RelativePath, TLogTime Now, int ValidDays);

// True when Now lies more than ValidDays after the start of Date.
bool DateExpired(std::chrono::local_days Date, TLogTime Now, int ValidDays);

}  // namespace scalink
