// The scalink program end to end: the shared library, its configuration file and emulated scales.
#include "support/ip_address.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

namespace scalink {
namespace {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

class ScalinkCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read by libscalink.so when the program loads it: short waits, TCP to port 7002 for info.
        test::WriteFileBytes(dir_ / "TcpConfig.ini",
                             "[System]\nGetDeviceTimeOut=200\nGetDeviceTryCount=1\nSyncTimeOut=300\n[tcp]\nport=7002\n");
    }

    RunResult Run(const std::string& args) const
    {
        const std::string command =
            "cd '" + dir_.path().string() + "' && '" SCALINK_CLI_PATH "' " + args + " 2>'" + (dir_ / "err").string() + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        RunResult result{-1, {}, {}};
        if (!pipe) return result;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.out.append(buf, n);
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = test::ReadFileBytes(dir_ / "err");
        return result;
    }

    test::TempDir dir_;
};

TEST_F(ScalinkCli, DiscoverAndInfo)
{
    sim::TSimIdentity identity;
    identity.PrintLength = 12345;
    test::TestScales scales(2, identity);
    scales[1].Faults().Add(sim::TSimFault::Delay(100));
    const std::string section = AddrToText8(scales.SectionAddr());

    const RunResult table = Run("discover " + section);
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("ADDRESS"), std::string::npos);
    const size_t first = table.out.find(scales.Address(0));
    ASSERT_NE(first, std::string::npos) << table.out;
    EXPECT_GT(table.out.find(scales.Address(1)), first) << "arrival order";
    EXPECT_NE(table.out.find("2 scales answered."), std::string::npos);

    const RunResult json = Run("discover --json " + section);
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out.front(), '[');
    EXPECT_NE(json.out.find("\"address\": \"" + scales.Address(1) + "\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"printer_km\": 12.345"), std::string::npos);

    const RunResult info = Run("info --json " + scales.Address(0));
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("\"port\": 7002"), std::string::npos) << "info goes by TCP when configured";
    EXPECT_NE(info.out.find("\"device_no\": \"" + sim::DefaultDeviceNo(scales.Addr(0)) + "\""), std::string::npos);
    EXPECT_EQ(scales[0].Received().back().Via, sim::TSimVia::Tcp);

    const RunResult details = Run("info " + scales.Address(1));
    EXPECT_NE(details.out.find("Printer km:          12.345"), std::string::npos) << details.out;
}

TEST_F(ScalinkCli, NothingAnswersAndBadInput)
{
    test::TestScales scales(1);
    const std::string silent = AddrToText8(scales.SilentAddr());
    for (const std::string& args : {"discover " + silent, "info " + silent, "info --json " + silent}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("no scale answered at " + silent), std::string::npos) << args << ": " << r.err;
    }
    EXPECT_EQ(Run("info --json " + silent).out, "null\n");

    for (const char* args : {"discover 300.1.1.1", "info", "", "frobnicate 1.2.3.4"}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}

}  // namespace
}  // namespace scalink
