// The time-outs and retry counts of every exchange, and the transport choice (UDP, or TCP when
// "./TcpConfig.ini" exists).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace scalink {

struct TSDKTimeOutParams {
    int32_t SyncTimeOut = 5000;       // ms per receive attempt of the transfer loop; TCP connect time-out
    int32_t SyncTryCount = 5;         // receive attempts per packet
    int32_t GetDeviceTimeOut = 5000;  // ms the identity request waits; silence that ends a collection
    int32_t GetDeviceTryCount = 5;    // identity request repetitions before a scale counts as absent
    int32_t GetParamTryCount = 5;     // answers with a wrong package number tolerated per packet
    // 1: a transfer resends after max(20 ms, 4 x the smoothed round trip) of silence instead of a whole
    // SyncTimeOut, with the same total patience per packet; 0 (the default): the fixed timing.
    int32_t AdaptiveResend = 0;
    // The shortest silence before an adaptive resend. Not read from a file; tests shorten it.
    int32_t AdaptiveResendFloorMs = 20;
    // The eight-digit constant that a scale expects in the first four bytes of its system options
    // before it accepts them ([System] SysOKFlag=; 0 to 99999999).
    uint32_t SysOKFlag = 20161201;
    // ms per receive attempt of the firmware-style file transfers, whatever SyncTimeOut says; not read
    // from the configuration files (tests shorten it).
    int32_t FileTimeOut = 5000;
};

// The file that selects TCP, relative to the current directory.
inline constexpr const char* kTcpConfigFile = "./TcpConfig.ini";
inline constexpr uint16_t kDefaultUdpPort = 7001;
inline constexpr uint16_t kDefaultTcpPort = 7002;

// The environment variable that names the configuration file a deployment wants read instead of
// the one beside the library ("./TcpConfig.ini" in the current directory still comes first).
inline constexpr const char* kConfigEnvVar = "SCALINK_CONFIG";

// The values in force: the built-in defaults until LoadTimeOutParams runs or, after
// LoadTimeOutParamsOnFirstUse, those read by the first call.
const TSDKTimeOutParams& TimeOutParams();
// Reads "./TcpConfig.ini" if it exists, else ConfigFilePath().
void LoadTimeOutParams();
// Makes the first TimeOutParams() call read the files (once, whichever thread calls). The library
// does this when it is loaded rather than read them then, so that a program that links it can still
// name its configuration in SCALINK_CONFIG before its first call (the scalink tool's --config,
// --timeout and --tries do), without running itself again.
void LoadTimeOutParamsOnFirstUse();
// The file named by SCALINK_CONFIG when that is set and not empty, else LibraryIniPath().
std::filesystem::path ConfigFilePath();
// Replaces the values in force, and a pending first-use read (tests use it for short time-outs).
void SetTimeOutParams(const TSDKTimeOutParams& params);

// The time-out parameters from tcpConfig when that file exists (defaults of the TcpConfig column),
// otherwise from libraryIni (defaults of the other column; a missing file gives the defaults).
TSDKTimeOutParams ReadTimeOutParams(const std::filesystem::path& tcpConfig,
                                    const std::filesystem::path& libraryIni);

// The INI named after the file that holds this code: libscalink.so.1 -> libscalink.ini beside it; a
// program that links the internals statically gets <program>.ini beside the program.
std::filesystem::path LibraryIniPath();
// Same rule for any module file name.
std::filesystem::path IniPathForModule(const std::filesystem::path& module);

// The TCP port of the scales when configFile exists ([tcp] port, 7002 when missing or not above 0);
// no value when the file does not exist (UDP is used then).
std::optional<uint16_t> ReadTcpTransportPort(const std::filesystem::path& configFile);

}  // namespace scalink
