// TLogger: one text file per process start, one time-stamped line per message, safe from any thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "support/log_time.h"

namespace scalink {

enum TLogTypes : uint8_t { ltTrace = 0, ltDebug = 1, ltInfo = 2, ltWarning = 3, ltError = 4, ltFatal = 5 };

class TLogger {
public:
    // Creates the file's folders, opens the file for appending and writes "Logger Start!".
    // Throws std::system_error when the folder or file cannot be created or written.
    explicit TLogger(std::filesystem::path FileName, TLogClock Clock = LocalNow);
    // Writes "Logger End!" and closes the file.
    ~TLogger();
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    // Writes one line "[time stamp] Msg" (Msg in UTF-8) and flushes it; throws std::system_error.
    void Write(std::string_view Msg);
    void Trace(std::string_view Msg) { WriteLevel(ltTrace, Msg); }
    void Debug(std::string_view Msg) { WriteLevel(ltDebug, Msg); }
    void Info(std::string_view Msg) { WriteLevel(ltInfo, Msg); }
    void Warning(std::string_view Msg) { WriteLevel(ltWarning, Msg); }
    void Error(std::string_view Msg) { WriteLevel(ltError, Msg); }
    void Fatal(std::string_view Msg) { WriteLevel(ltFatal, Msg); }

    // The five-character level text; empty for a value outside the enumeration.
    static std::string GetLogTypesAsString(TLogTypes AType);

    const std::filesystem::path& FileName() const { return FFileName; }

private:
    void WriteLevel(TLogTypes AType, std::string_view Msg);

    std::filesystem::path FFileName;
    std::FILE* FTextFile = nullptr;
    std::mutex FLock;
    TLogClock FClock;
};

}  // namespace scalink
