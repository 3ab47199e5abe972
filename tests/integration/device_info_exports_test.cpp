// The device-information exports end to end against emulated scales.
#include "integration/loaded_library.h"
#include "protocol/timeout_params.h"
#include "sdk/library_lifecycle.h"
#include "support/current_dir.h"
#include "support/environment_variable.h"
#include "support/packed.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace scalink {
namespace {

using test::Unpacked;

using sim::TSimFault;
using sim::TSimVia;

class DeviceInfoExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        LibraryLoad();
        test::UseShortTimeOuts();
    }
    void TearDown() override { LibraryUnload(); }

    static bool IsZero(const TSDKDeviceInfo& info)
    {
        const TSDKDeviceInfo zero{};
        return std::memcmp(&info, &zero, sizeof info) == 0;
    }
};

TEST_F(DeviceInfoExports, OneScale)
{
    sim::TSimIdentity identity;
    identity.Version = 0x1500;
    identity.BoardType = 1;
    identity.PrintLength = 12345;
    identity.CodePage = 936;
    test::TestScales scales(1, identity);

    const TSDKDeviceInfo info = SDK_GetDeviceInfo(scales.Addr(0));
    EXPECT_EQ(Unpacked(info.Addr), scales.Addr(0));
    EXPECT_EQ(Unpacked(info.Port), 7001u);
    EXPECT_EQ(Unpacked(info.ProtocolType), 1u);
    EXPECT_EQ(Unpacked(info.Version), 0x1500u);
    EXPECT_EQ(Unpacked(info.BoardType), 1);
    EXPECT_DOUBLE_EQ(Unpacked(info.PrinterKm), 12.345);
    EXPECT_EQ(std::memcmp(info.DeviceNo, scales[0].DeviceInfo().ADeviceNo, 16), 0);

    // The request on the wire, byte for byte.
    const auto received = scales[0].Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Via, TSimVia::Udp);
    const char request[] = "\xF4\x00\x00\x00\x00\x00\x00\x65\x51\x00\x00\x00\x08\xB2SYNCSTTP\x23\x24";
    EXPECT_EQ(received[0].Frame, TMyBytes(request, request + 24));

    TSDKDeviceInfo copy;
    std::memset(&copy, 0xEE, sizeof copy);
    EXPECT_EQ(SDK_GetDevicesInfo(scales.Addr(0), &copy), 1);
    EXPECT_EQ(std::memcmp(&copy, &info, sizeof info), 0);
}

TEST_F(DeviceInfoExports, NothingAnswers)
{
    test::TestScales scales(1);
    scales[0].Faults().Add(TSimFault::BadFlag());
    for (uint32_t addr : {scales.SilentAddr(), scales.Addr(0)}) {
        EXPECT_TRUE(IsZero(SDK_GetDeviceInfo(addr)));
        TSDKDeviceInfo info;
        std::memset(&info, 0xEE, sizeof info);
        EXPECT_EQ(SDK_GetDevicesInfo(addr, &info), 0);
        EXPECT_TRUE(IsZero(info)) << "all 257 bytes are copied, also when none answered";
        EXPECT_EQ(SDK_GetNetworkSectionDevicesInfo(addr, &info, 1), 0);
    }
    EXPECT_EQ(SDK_GetDevicesInfo(scales.SilentAddr(), nullptr), 0);
    EXPECT_EQ(SDK_GetNetworkSectionDevicesInfo(scales.Addr(0), nullptr, 5), 0);
}

TEST_F(DeviceInfoExports, SectionSearch)
{
    test::TestScales scales(3, {}, false, test::Section::Port7001);
    scales[1].Faults().Add(TSimFault::Delay(100));
    scales[2].Faults().Add(TSimFault::Delay(200));
    TSDKDeviceInfo infos[4] = {};
    ASSERT_EQ(SDK_GetNetworkSectionDevicesInfo(scales.SectionAddr(), infos, 4), 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Unpacked(infos[i].Addr), scales.Addr(i));
        EXPECT_EQ(Unpacked(infos[i].Port), scales.Port(i));
        EXPECT_EQ(scales[i].Received().at(0).Via, TSimVia::Section);
    }
    EXPECT_TRUE(IsZero(infos[3]));
    EXPECT_EQ(SDK_GetNetworkSectionDevicesInfo(scales.SectionAddr(), infos, 0), 0);
}

TEST_F(DeviceInfoExports, ManyScalesAnswerAtOnce)
{
    // All answers arrive within a moment and wait in the socket's queue until they are read.
    test::TestScales scales(60, {}, false, test::Section::Port7001);
    std::vector<TSDKDeviceInfo> infos(100);
    EXPECT_EQ(SDK_GetNetworkSectionDevicesInfo(scales.SectionAddr(), infos.data(), 100), 60);
}

// Linux only: Windows loopback has no broadcast address.
#ifndef _WIN32
TEST_F(DeviceInfoExports, LoopbackBroadcastReachesEveryScale)
{
    // Scales of other test processes may answer too: only ours are checked.
    test::TestScales scales(2, {}, true);
    TSDKDeviceInfo infos[64];
    const int32_t n = SDK_GetNetworkSectionDevicesInfo(0x7FFFFFFF, infos, 64);
    std::set<uint32_t> found;
    for (int32_t i = 0; i < n; ++i) found.insert(Unpacked(infos[i].Addr));
    EXPECT_TRUE(found.count(scales.Addr(0)));
    EXPECT_TRUE(found.count(scales.Addr(1)));
    EXPECT_EQ(scales[0].Received().at(0).Via, TSimVia::Broadcast);
}
#endif

TEST_F(DeviceInfoExports, TcpWhenConfigured)
{
    test::TestScales scales(1);
    test::TempDir dir;
    test::ScopedCurrentDir cwd(dir.path());
    test::WriteFileBytes(dir / "TcpConfig.ini", "[tcp]\nport=7002\n");

    const TSDKDeviceInfo info = SDK_GetDeviceInfo(scales.Addr(0));
    EXPECT_EQ(Unpacked(info.Addr), scales.Addr(0));
    EXPECT_EQ(Unpacked(info.Port), 7002u);
    EXPECT_EQ(scales[0].Received().at(0).Via, TSimVia::Tcp);

    // The section search stays on UDP.
    scales[0].ClearReceived();
    TSDKDeviceInfo found;
    EXPECT_EQ(SDK_GetNetworkSectionDevicesInfo(scales.Addr(0), &found, 1), 1);
    EXPECT_EQ(Unpacked(found.Port), 7001u);
    EXPECT_EQ(scales[0].Received().at(0).Via, TSimVia::Udp);
}

TEST_F(DeviceInfoExports, InitializeAndFinalize)
{
    test::TestScales scales(1);
    EXPECT_EQ(SDK_Initialize(0), 1);
    EXPECT_EQ(SDK_Initialize(12345), 1);
    EXPECT_EQ(Unpacked(SDK_GetDeviceInfo(scales.Addr(0)).ProtocolType), 1u);

    // Without the protocol list the library knows no protocol to ask with.
    SDK_Finalize();
    SDK_Finalize();
    scales[0].ClearReceived();
    EXPECT_TRUE(IsZero(SDK_GetDeviceInfo(scales.Addr(0))));
    EXPECT_TRUE(scales[0].Received().empty());

    EXPECT_EQ(SDK_Initialize(0), 1);
    EXPECT_EQ(Unpacked(SDK_GetDeviceInfo(scales.Addr(0)).ProtocolType), 1u);
}

TEST(LibraryLoad, ReadsTheConfiguration)
{
    test::TempDir dir;
    test::ScopedCurrentDir cwd(dir.path());
    test::WriteFileBytes(dir / "TcpConfig.ini", "[System]\nGetDeviceTimeOut=250\n");
    LibraryLoad();
    EXPECT_EQ(TimeOutParams().GetDeviceTimeOut, 250);
    EXPECT_EQ(TimeOutParams().SyncTimeOut, 3000);
    EXPECT_EQ(TimeOutParams().GetDeviceTryCount, 2);
    LibraryUnload();
}

// The files are read when the values are first needed, not at load: a program may name its file in
// SCALINK_CONFIG after the library was loaded, before its first call.
TEST(LibraryLoad, ReadsTheConfigurationWhenFirstNeeded)
{
    test::TempDir dir;
    test::ScopedCurrentDir cwd(dir.path());
    LibraryLoad();
    test::WriteFileBytes(dir / "named.ini", "[System]\nGetDeviceTryCount=7\n");
    test::SetEnvironment(kConfigEnvVar, (dir / "named.ini").string().c_str());
    EXPECT_EQ(TimeOutParams().GetDeviceTryCount, 7);
    test::SetEnvironment(kConfigEnvVar, nullptr);
    EXPECT_EQ(TimeOutParams().GetDeviceTryCount, 7) << "read once";
    LibraryUnload();
}

#ifdef SCALINK_SHARED_LIBRARY_FILE

// The configuration as the shared library reads it when a host loads it: its INI (libscalink.ini,
// scalink.ini on Windows) found beside the library file, unless ./TcpConfig.ini exists. A silent scale counts the identity requests, which
// GetDeviceTryCount governs, and sees which transport they came by.
TEST(LibraryLoad, TheLibraryIniBesideTheLibraryAndTheTcpConfigBeforeIt)
{
    struct Case {
        const char* name;
        const char* tcpConfig;  // nullptr: none in the current directory
        size_t requests;
        TSimVia via;
    };
    const Case cases[] = {
        {"library INI alone", nullptr, 3, TSimVia::Udp},
        {"TcpConfig wins", "[System]\nGetDeviceTimeOut=100\n", 2, TSimVia::Tcp},
    };
    test::TestScales scales(1);
    scales[0].Faults().Add(TSimFault::Silence());
    for (const Case& c : cases) {
        test::TempDir libraryDir, workDir;
        if (c.tcpConfig) test::WriteFileBytes(workDir / "TcpConfig.ini", c.tcpConfig);
        test::ScopedCurrentDir cwd(workDir.path());
        scales[0].ClearReceived();

        test::LoadedLibrary library(libraryDir.path(), "[System]\nGetDeviceTimeOut=100\nGetDeviceTryCount=3\n");
        ASSERT_TRUE(library.Loaded()) << library.Error();
        const auto getDevicesInfo = reinterpret_cast<SDK_BOOL(SDK_CALL*)(uint32_t, TSDKDeviceInfo*)>(
            library.Symbol("SDK_GetDevicesInfo"));
        ASSERT_NE(getDevicesInfo, nullptr);
        TSDKDeviceInfo info;
        EXPECT_EQ(getDevicesInfo(scales.Addr(0), &info), 0) << c.name;
        library.Unload();

        const auto received = scales[0].Received();
        ASSERT_EQ(received.size(), c.requests) << c.name;
        for (const auto& frame : received) EXPECT_EQ(frame.Via, c.via) << c.name;
    }
}

#endif

}  // namespace
}  // namespace scalink
