#include "support/logger.h"

#include <cerrno>
#include <system_error>

#include "support/ansi_text.h"
#include "support/c_file.h"

namespace scalink {

namespace {

[[noreturn]] void ThrowIoError(int error, const std::string& what)
{
    throw std::system_error(error ? error : EIO, std::generic_category(), what);
}

}  // namespace

TLogger::TLogger(std::filesystem::path FileName, TLogClock Clock)
    : FFileName(std::move(FileName)), FClock(std::move(Clock))
{
    std::error_code ec;
    if (FFileName.has_parent_path()) std::filesystem::create_directories(FFileName.parent_path(), ec);
    if (ec) ThrowIoError(ec.value(), "cannot create log folder " + FFileName.parent_path().string());
    FTextFile = OpenCFile(FFileName, "ab");
    if (!FTextFile) ThrowIoError(errno, "cannot open log file " + FFileName.string());
    try {
        Write("Logger Start!");
    } catch (...) {
        std::fclose(FTextFile);
        throw;
    }
}

TLogger::~TLogger()
{
    try {
        Write("Logger End!");
    } catch (...) {
        // A destructor must not throw; the end line is simply missing then.
    }
    std::fclose(FTextFile);
}

void TLogger::Write(std::string_view Msg)
{
    const std::string text = Utf8ToLocaleText(Msg);
    // The time is taken under the lock so that the lines of several threads stay in time order.
    std::lock_guard lock(FLock);
    // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict for "[" + std::string.
    std::string line = "[";
    line += FormatLogTimeStamp(FClock());
    line += "] ";
    line += text;
    line += "\r\n";
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), FTextFile) != line.size() || std::fflush(FTextFile) != 0) {
        const int error = errno;
        std::clearerr(FTextFile);
        ThrowIoError(error, "cannot write log file " + FFileName.string());
    }
}

void TLogger::WriteLevel(TLogTypes AType, std::string_view Msg)
{
    std::string text = "[";
    text += GetLogTypesAsString(AType);
    text += "] ";
    text += Msg;
    Write(text);
}

std::string TLogger::GetLogTypesAsString(TLogTypes AType)
{
    switch (AType) {
        case ltTrace:
            return "TRACE";
        case ltDebug:
            return "DEBUG";
        case ltInfo:
            return "INFO ";
        case ltWarning:
            return "WARN ";
        case ltError:
            return "ERROR";
        case ltFatal:
            return "FATAL";
    }
    return {};
}

}  // namespace scalink
