// One housekeeping run (TDeleteNoUse) and the short-lived thread that carries it (TAutoDeleteNoUse).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "support/log_time.h"

namespace scalink {

enum TDeleteType : uint8_t { FileType = 0, DirType = 1 };
// A set of TDeleteType in one byte: bit 0 files, bit 1 folders.
using TDeleteTypeSet = uint8_t;
constexpr TDeleteTypeSet DeleteTypeBit(TDeleteType AType)
{
    return TDeleteTypeSet(1u << AType);
}
constexpr TDeleteTypeSet kDeleteFilesAndDirs = DeleteTypeBit(FileType) | DeleteTypeBit(DirType);

// What a run prunes: the root folder, the file patterns ("*.log;*.txt"), files and/or folders, and
// how many days a dated name is kept.
struct THousekeepingSettings {
    std::filesystem::path FPath;
    std::string FSearchPattern;
    TDeleteTypeSet FDeleteTypeSet = kDeleteFilesAndDirs;
    int32_t FValidDays = 0;
};

class TDeleteNoUse {
public:
    TDeleteNoUse(THousekeepingSettings Settings, TLogTime Now) : FSettings(std::move(Settings)), FNow(Now) {}

    // Files first, then folders; the phase results (0 or -1) combined with bitwise or. An error
    // raised inside a phase ends that phase with 0.
    int32_t Execute() const;

private:
    THousekeepingSettings FSettings;
    TLogTime FNow;
};

// Runs one TDeleteNoUse on its own thread, taking "now" when the thread starts.
class TAutoDeleteNoUse {
public:
    TAutoDeleteNoUse(THousekeepingSettings Settings, TLogClock Clock);
    // Waits for the run to end.
    ~TAutoDeleteNoUse();
    TAutoDeleteNoUse(const TAutoDeleteNoUse&) = delete;
    TAutoDeleteNoUse& operator=(const TAutoDeleteNoUse&) = delete;

    void WaitFor();
    bool Finished() const { return FFinished; }

private:
    std::atomic<bool> FFinished{false};
    std::thread FThread;
};

}  // namespace scalink
