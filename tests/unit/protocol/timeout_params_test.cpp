/*
 * Tests how timeout and port settings are read from ./TcpConfig.ini or from the INI beside the
 * library. When the TcpConfig file exists it wins outright, even if it is empty, and it brings its
 * own defaults. Otherwise the library INI, or the file named in SCALINK_CONFIG, is read with the
 * plain defaults. Each case writes its files into a fresh temporary folder, and ReadTimeOutParams
 * receives both paths explicitly.
 */
#include "protocol/timeout_params.h"

#include "support/environment_variable.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace scalink {
namespace {

using test::SetEnvironment;
using test::TempDir;
using test::WriteFileBytes;

// A null pointer means the file is not created at all, which differs from an empty file.
struct IniCase {
    const char* name;
    const char* tcpConfig;   // nullptr: no ./TcpConfig.ini
    const char* libraryIni;  // nullptr: no library INI
    TSDKTimeOutParams expected;
};

TEST(TimeOutParams, FilesAndDefaults)
{
    const TSDKTimeOutParams noFile{5000, 5, 5000, 5, 5};
    // Two default sets are in play. When TcpConfig.ini exists, SyncTimeOut defaults to 3000 and
    // GetDeviceTryCount to 2, instead of 5000 and 5.
    const TSDKTimeOutParams withFile{3000, 5, 5000, 2, 5};
    const IniCase cases[] = {
        {"no file at all", nullptr, nullptr, noFile},
        {"empty TcpConfig", "", nullptr, withFile},
        {"TcpConfig with only SyncTimeOut", "[System]\nSyncTimeOut=8000\n", nullptr, {8000, 5, 5000, 2, 5}},
        {"library INI ignored beside TcpConfig", "", "[System]\nSyncTimeOut=1\nSyncTryCount=1\n", withFile},
        {"library INI alone",
         nullptr,
         "[System]\nSyncTimeOut=100\nSyncTryCount=2\nGetDeviceTimeOut=300\nGetDeviceTryCount=1\n"
         "GetParamTryCount=7\n",
         {100, 2, 300, 1, 7}},
        {"garbage values give defaults",
         nullptr,
         "[System]\nSyncTimeOut=abc\nSyncTryCount=3x\nGetDeviceTimeOut=\nGetDeviceTryCount=99999999999\n"
         "GetParamTryCount=-4\n",
         {5000, 5, 5000, 5, -4}},
        {"names without regard to case, first entry wins, other sections ignored",
         "[other]\nSyncTimeOut=1\n[system]\nsynctimeout=250\nSyncTimeOut=999\n", nullptr, {250, 5, 5000, 2, 5}},
        {"binary garbage", "\x01\xff[\x00zz\n=\n[System\nSyncTryCount 4\n", nullptr, withFile},
        {"blanks around values", nullptr, "[System]\n  GetDeviceTimeOut =  400  \n", {5000, 5, 400, 5, 5}},
    };
    for (const IniCase& c : cases) {
        TempDir dir;
        if (c.tcpConfig) WriteFileBytes(dir / "TcpConfig.ini", c.tcpConfig);
        if (c.libraryIni) WriteFileBytes(dir / "libscalink.ini", c.libraryIni);
        // The library INI path is passed even when only TcpConfig exists, to prove it is then
        // ignored.
        const TSDKTimeOutParams got = ReadTimeOutParams(dir / "TcpConfig.ini", dir / "libscalink.ini");
        EXPECT_EQ(got.SyncTimeOut, c.expected.SyncTimeOut) << c.name;
        EXPECT_EQ(got.SyncTryCount, c.expected.SyncTryCount) << c.name;
        EXPECT_EQ(got.GetDeviceTimeOut, c.expected.GetDeviceTimeOut) << c.name;
        EXPECT_EQ(got.GetDeviceTryCount, c.expected.GetDeviceTryCount) << c.name;
        EXPECT_EQ(got.GetParamTryCount, c.expected.GetParamTryCount) << c.name;
    }
}

TEST(TimeOutParams, TransportPort)
{
    struct Case {
        const char* content;  // nullptr: no file
        std::optional<uint16_t> expected;
    };
    // No file gives nullopt. A file whose port is missing, or not in 1 to 65535, gives 7002.
    const Case cases[] = {
        {nullptr, std::nullopt},   {"", 7002},           {"[tcp]\nport=7100\n", 7100},
        {"[tcp]\nport=0\n", 7002}, {"[tcp]\nport=-5\n", 7002}, {"[tcp]\nport=x\n", 7002},
        {"[tcp]\nport=70000\n", 7002},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.content) WriteFileBytes(dir / "TcpConfig.ini", c.content);
        EXPECT_EQ(ReadTcpTransportPort(dir / "TcpConfig.ini"), c.expected) << (c.content ? c.content : "none");
    }
}

TEST(TimeOutParams, IniNamedAfterTheModule)
{
    // A ".so" suffix, together with any version numbers after it, is replaced by ".ini". A name
    // that merely contains "so", like "solid", keeps everything up to its last extension.
    EXPECT_EQ(IniPathForModule("/opt/app/libscalink.so.1.0.0"), "/opt/app/libscalink.ini");
    EXPECT_EQ(IniPathForModule("/opt/app/libscalink.so"), "/opt/app/libscalink.ini");
    EXPECT_EQ(IniPathForModule("/opt/app/unit_protocol"), "/opt/app/unit_protocol.ini");
    EXPECT_EQ(IniPathForModule("/opt/app/libsomething.solid.bin"), "/opt/app/libsomething.solid.ini");
    EXPECT_EQ(IniPathForModule("C:/app/scalink.dll"), "C:/app/scalink.ini");
    // This test program links the internals statically: its own name, beside it (unit_protocol.exe
    // on Windows).
    const auto own = LibraryIniPath();
    // The test binary's own path is used, so the expected name is taken from this executable.
    EXPECT_EQ(own.filename(), "unit_protocol.ini");
    EXPECT_TRUE(own.is_absolute());
}

// SCALINK_CONFIG names the file read instead of the one beside the library; "./TcpConfig.ini" still
// comes first.
TEST(TimeOutParams, ConfigFileFromTheEnvironment)
{
    TempDir dir;
    WriteFileBytes(dir / "deploy.ini", "[System]\nGetDeviceTimeOut=150\nGetDeviceTryCount=1\n");
    SetEnvironment(kConfigEnvVar, (dir / "deploy.ini").string().c_str());
    EXPECT_EQ(ConfigFilePath(), dir / "deploy.ini");
    const TSDKTimeOutParams named = ReadTimeOutParams(dir / "TcpConfig.ini", ConfigFilePath());
    EXPECT_EQ(named.GetDeviceTimeOut, 150);
    EXPECT_EQ(named.GetDeviceTryCount, 1);
    // The named file is not TcpConfig.ini, so the plain default of 5000 applies.
    EXPECT_EQ(named.SyncTimeOut, 5000) << "the defaults of a file other than ./TcpConfig.ini";
    WriteFileBytes(dir / "TcpConfig.ini", "");
    // Once an empty ./TcpConfig.ini exists, it overrides the named file, and GetDeviceTryCount
    // takes that file's default of 2.
    EXPECT_EQ(ReadTimeOutParams(dir / "TcpConfig.ini", ConfigFilePath()).GetDeviceTryCount, 2);

    // An empty value and an unset variable both fall back to the library INI path.
    for (const char* unset : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        SetEnvironment(kConfigEnvVar, unset);
        EXPECT_EQ(ConfigFilePath(), LibraryIniPath());
    }
}

}  // namespace
}  // namespace scalink

namespace scalink {
namespace {

TEST(TimeOutParams, SysOKFlagTakesEightDigitsAtMost)
{
    // Anything longer than 8 digits, negative or non-numeric keeps the default. Leading zeros are
    // accepted, and 0 itself is a valid flag.
    const std::pair<const char*, uint32_t> cases[] = {
        {"", 20161201},
        {"[System]\nSysOKFlag=12345678\n", 12345678},
        {"[System]\nSysOKFlag=00000042\n", 42},
        {"[System]\nSysOKFlag=0\n", 0},
        {"[System]\nSysOKFlag=123456789\n", 20161201},
        {"[System]\nSysOKFlag=-1\n", 20161201},
        {"[System]\nSysOKFlag=12ab\n", 20161201},
    };
    for (const auto& [ini, expected] : cases) {
        test::TempDir dir;
        test::WriteFileBytes(dir / "TcpConfig.ini", ini);
        EXPECT_EQ(ReadTimeOutParams(dir / "TcpConfig.ini", dir / "none.ini").SysOKFlag, expected) << ini;
    }
}

}  // namespace
}  // namespace scalink
