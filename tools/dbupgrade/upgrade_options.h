// What one Vellumark run needs from the outside: its folder, clock, pauses and where its texts go.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "support/log_time.h"

namespace scalink {

// The texts the window's label shows.
inline constexpr char kTipInitial[] = "Update the database structure";
inline constexpr char kTipInstalled[] = "Database installed successfully";
inline constexpr char kTipUpdated[] = "Update database successful";
inline constexpr char kTipFailed[] = "Update database failed";

enum class TUpgradeResult { Installed, Updated, Failed };

struct TUpgradeOptions {
    std::filesystem::path Dir;                       // holds DataBase/ (and _Kestrel/)
    TLogClock Clock = LocalNow;                      // names the backup copy
    std::chrono::milliseconds Pause{1000};           // the wait before the note tables
    int BusyTimeoutMs = 5000;                        // how long a locked database is waited for
    std::function<void(const std::string&)> Log;     // one log message
    std::function<void(const std::string&)> SetTip;  // a new label text
};

}  // namespace scalink
