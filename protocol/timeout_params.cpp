#include "protocol/timeout_params.h"

#include "support/environment.h"
#include "support/ini_entries.h"
#include "support/library_path.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

namespace scalink {

namespace {

TSDKTimeOutParams g_params;
// Set at load; cleared (with release order, after g_params is written) once the values are in force.
std::atomic<bool> g_loadPending{false};
std::mutex g_loadLock;

// Whole value a decimal 32-bit integer (inih already trimmed the blanks), else nothing.
std::optional<int32_t> ParseInt32(const char* text)
{
    if (!text || !*text) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    // strtoll accepts leading blanks; a value must start with a sign or a digit.
    if (!(text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9'))) return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t ReadIniInt(const std::filesystem::path& file, const char* section, const char* key, int32_t fallback)
{
    const auto entries = ReadIniFile(file);
    if (!entries) return fallback;
    // The first occurrence wins, as with Windows profile reads; a malformed line hides no later key.
    for (const TIniEntry& entry : *entries) {
        if (SameIniName(entry.Section, section) && SameIniName(entry.Key, key))
            return ParseInt32(entry.Value.c_str()).value_or(fallback);
    }
    return fallback;
}

bool FileExists(const std::filesystem::path& file)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

const TSDKTimeOutParams& TimeOutParams()
{
    if (g_loadPending.load(std::memory_order_acquire)) {
        std::lock_guard guard(g_loadLock);
        if (g_loadPending.load(std::memory_order_relaxed)) LoadTimeOutParams();
    }
    return g_params;
}

void SetTimeOutParams(const TSDKTimeOutParams& params)
{
    g_params = params;
    g_loadPending.store(false, std::memory_order_release);
}

void LoadTimeOutParams()
{
    g_params = ReadTimeOutParams(kTcpConfigFile, ConfigFilePath());
    g_loadPending.store(false, std::memory_order_release);
}

void LoadTimeOutParamsOnFirstUse() { g_loadPending.store(true, std::memory_order_release); }

std::filesystem::path ConfigFilePath()
{
    if (auto named = EnvironmentPath(kConfigEnvVar)) return *named;
    return LibraryIniPath();
}

TSDKTimeOutParams ReadTimeOutParams(const std::filesystem::path& tcpConfig,
                                    const std::filesystem::path& libraryIni)
{
    TSDKTimeOutParams params;  // the column without ./TcpConfig.ini
    std::filesystem::path file = libraryIni;
    if (FileExists(tcpConfig)) {
        file = tcpConfig;
        params.SyncTimeOut = 3000;
        params.GetDeviceTryCount = 2;
    }
    params.SyncTimeOut = ReadIniInt(file, "System", "SyncTimeOut", params.SyncTimeOut);
    params.SyncTryCount = ReadIniInt(file, "System", "SyncTryCount", params.SyncTryCount);
    params.GetDeviceTimeOut = ReadIniInt(file, "System", "GetDeviceTimeOut", params.GetDeviceTimeOut);
    params.GetDeviceTryCount = ReadIniInt(file, "System", "GetDeviceTryCount", params.GetDeviceTryCount);
    params.GetParamTryCount = ReadIniInt(file, "System", "GetParamTryCount", params.GetParamTryCount);
    params.AdaptiveResend = ReadIniInt(file, "System", "AdaptiveResend", params.AdaptiveResend);
    const int32_t okFlag = ReadIniInt(file, "System", "SysOKFlag", static_cast<int32_t>(params.SysOKFlag));
    // More than eight digits would not fit the four BCD bytes: such a value keeps the default.
    if (okFlag >= 0 && okFlag <= 99999999) params.SysOKFlag = static_cast<uint32_t>(okFlag);
    return params;
}

std::filesystem::path IniPathForModule(const std::filesystem::path& module)
{
    return module.parent_path() / (LibraryBaseName(module) + ".ini");
}

std::filesystem::path LibraryIniPath()
{
    const std::filesystem::path module = LibraryFilePath();
    return module.empty() ? module : IniPathForModule(module);
}

std::optional<uint16_t> ReadTcpTransportPort(const std::filesystem::path& configFile)
{
    if (!FileExists(configFile)) return std::nullopt;
    const int32_t port = ReadIniInt(configFile, "tcp", "port", 0);
    if (port <= 0 || port > 65535) return kDefaultTcpPort;
    return static_cast<uint16_t>(port);
}

}  // namespace scalink
