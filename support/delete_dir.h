// TDeleteDir: finds and deletes log folders whose path carries a date older than the valid days.
#pragma once

#include <cstdint>
#include <filesystem>

#include "support/delete_file.h"
#include "support/log_time.h"

namespace scalink {

class TDeleteDir {
public:
    TDeleteDir(int32_t ValidDays, TLogTime Now) : FValidDays(ValidDays), FNow(Now) {}

    // Every folder below sPath, at any depth, whose date has expired; parents come before their
    // children. Throws on listing errors and on impossible dates.
    TLogPaths SearchDir(const std::filesystem::path& sPath) const;
    // Deletes each folder that still exists with everything in it; 0, or -1 at the first failure.
    static int32_t DeleteDir(const TLogPaths& DirArray);

private:
    int32_t FValidDays;
    TLogTime FNow;
};

}  // namespace scalink
