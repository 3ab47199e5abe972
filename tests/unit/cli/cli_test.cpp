// The scalink program end to end: the shared library, its configuration file and emulated scales.
#include "support/ip_address.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <gtest/gtest.h>


namespace scalink {
namespace {

class ScalinkCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read by libscalink.so when the program loads it: short waits, TCP to port 7002 for info.
        test::WriteFileBytes(dir_ / "TcpConfig.ini",
                             "[System]\nGetDeviceTimeOut=200\nGetDeviceTryCount=1\nSyncTimeOut=300\n[tcp]\nport=7002\n");
    }

    test::CliRun Run(const std::string& args) const { return test::RunScalink(dir_.path(), args); }

    test::TempDir dir_;
};

TEST_F(ScalinkCli, DiscoverAndInfo)
{
    sim::TSimIdentity identity;
    identity.PrintLength = 12345;
    test::TestScales scales(2, identity);
    // Delaying scale 1's answers makes them arrive after scale 0's, so the table order checked
    // below follows arrival.
    scales[1].Faults().Add(sim::TSimFault::Delay(100));
    const std::string section = AddrToText8(scales.SectionAddr());

    const test::CliRun table = Run("discover " + section);
    EXPECT_EQ(table.Status, 0) << table.Err;
    EXPECT_NE(table.Out.find("ADDRESS"), std::string::npos);
    const size_t first = table.Out.find(scales.Address(0));
    ASSERT_NE(first, std::string::npos) << table.Out;
    EXPECT_GT(table.Out.find(scales.Address(1)), first) << "arrival order";
    EXPECT_NE(table.Out.find("2 scales answered."), std::string::npos);

    const test::CliRun json = Run("discover --json " + section);
    EXPECT_EQ(json.Status, 0);
    EXPECT_EQ(json.Out.front(), '[');
    EXPECT_NE(json.Out.find("\"address\": \"" + scales.Address(1) + "\""), std::string::npos) << json.Out;
    // PrintLength 12345 is reported as 12.345 printer km.
    EXPECT_NE(json.Out.find("\"printer_km\": 12.345"), std::string::npos);

    const test::CliRun info = Run("info --json " + scales.Address(0));
    EXPECT_EQ(info.Status, 0) << info.Err;
    // Port 7002 comes from the [tcp] section of the configuration file. The scale's last received
    // request must also have come by TCP.
    EXPECT_NE(info.Out.find("\"port\": 7002"), std::string::npos) << "info goes by TCP when configured";
    EXPECT_NE(info.Out.find("\"device_no\": \"" + sim::DefaultDeviceNo(scales.Addr(0)) + "\""), std::string::npos);
    EXPECT_EQ(scales[0].Received().back().Via, sim::TSimVia::Tcp);

    const test::CliRun details = Run("info " + scales.Address(1));
    EXPECT_NE(details.Out.find("Printer km:          12.345"), std::string::npos) << details.Out;
}

TEST_F(ScalinkCli, NothingAnswersAndBadInput)
{
    test::TestScales scales(1);
    const std::string silent = AddrToText8(scales.SilentAddr());
    // The silent address lies in the section but no scale listens there, so every command waits
    // out its time-outs and exits with status 1.
    for (const std::string& args : {"discover " + silent, "info " + silent, "info --json " + silent}) {
        const test::CliRun r = Run(args);
        EXPECT_EQ(r.Status, 1) << args;
        EXPECT_NE(r.Err.find("no scale answered at " + silent), std::string::npos) << args << ": " << r.Err;
    }
    // With --json, a failed lookup still writes null to standard output.
    EXPECT_EQ(Run("info --json " + silent).Out, "null\n");

    // Malformed addresses, missing or empty arguments and unknown commands are usage errors:
    // status 2 with a message on standard error.
    for (const char* args : {"discover 300.1.1.1", "info", "", "frobnicate 1.2.3.4"}) {
        const test::CliRun r = Run(args);
        EXPECT_EQ(r.Status, 2) << args;
        EXPECT_FALSE(r.Err.empty()) << args;
    }
}

}  // namespace
}  // namespace scalink
