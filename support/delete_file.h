// TDeleteFile: finds and deletes log files whose name carries a date older than the valid days.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/log_time.h"

namespace scalink {

using TLogPaths = std::vector<std::filesystem::path>;

class TDeleteFile {
public:
    TDeleteFile(int32_t ValidDays, TLogTime Now) : FValidDays(ValidDays), FNow(Now) {}

    // Files under sPath (all depths) that match one of the ";"-separated patterns and have expired;
    // a file matched by two patterns is listed twice. Throws on listing errors and on names that
    // hold an impossible date.
    TLogPaths SearchFile(const std::filesystem::path& sPath, const std::string& SearchPattern) const;
    // Deletes the files that still exist; 0, or -1 when a deletion raised an error. A file that
    // cannot be removed (in use, no permission) is left where it is.
    static int32_t DeleteFile(const TLogPaths& FileArray);

private:
    int32_t FValidDays;
    TLogTime FNow;
};

}  // namespace scalink
