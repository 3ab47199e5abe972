// Local wall-clock time as the logger and the log housekeeping see it, and its text forms.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace scalink {

// Local civil time with milliseconds: day arithmetic on it ignores daylight-saving shifts.
using TLogTime = std::chrono::local_time<std::chrono::milliseconds>;
using TLogClock = std::function<TLogTime()>;

TLogTime LocalNow();

// "YYYY_MM_DD HH:NN:SS ZZZ", the time stamp of a log line.
std::string FormatLogTimeStamp(TLogTime Time);
// "YYYY_MM_DD_HH_NN_SS_ZZZ", the time part of a log file name.
std::string FormatLogFileTime(TLogTime Time);
// "YYYY_MM", the monthly log folder.
std::string FormatLogMonth(TLogTime Time);

}  // namespace scalink
