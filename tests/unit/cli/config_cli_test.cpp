// scalink's --config, --timeout and --tries, and SCALINK_CONFIG, seen from a scale that stays silent:
// it counts the identity requests the tool sends.
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace scalink {
namespace {

TEST(ConfigCli, IdentityTimeOutAndTriesFromEveryPlace)
{
    test::TestScales scales(1);
    scales[0].Faults().Add(sim::TSimFault::Silence());
    test::TempDir dir;
    std::filesystem::create_directory(dir / "tmp");
    test::WriteFileBytes(dir / "three.ini", "[System]\nGetDeviceTimeOut=50\nGetDeviceTryCount=3\n");
    const std::string info = " info " + scales.Address(0);
    struct Case {
        std::string command;
        size_t requests;
    };
    const Case cases[] = {
        {"SCALINK_CONFIG=three.ini " SCALINK_CLI_PATH + info, 3},
        {std::string(SCALINK_CLI_PATH) + " --config three.ini" + info, 3},
        {std::string(SCALINK_CLI_PATH) + info + " --config three.ini --tries 2", 2},
        {"SCALINK_CONFIG=three.ini " SCALINK_CLI_PATH " --tries 1" + info, 1},
        {"TMPDIR=tmp " SCALINK_CLI_PATH " --timeout 50 --tries 4" + info, 4},
    };
    for (const Case& c : cases) {
        scales[0].ClearReceived();
        const std::string command = "cd '" + dir.path().string() + "' && " + c.command + " 2>err";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.command;
        EXPECT_EQ(scales[0].Received().size(), c.requests) << c.command << "\n" << test::ReadFileBytes(dir / "err");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp")) << "the merged file is removed";
    // Values out of range and missing files are usage errors.
    EXPECT_EQ(test::RunScalink(dir.path(), "--tries 0 info 127.0.0.1").Status, 2);
    EXPECT_EQ(test::RunScalink(dir.path(), "--config missing.ini info 127.0.0.1").Status, 2);

    // ./TcpConfig.ini takes precedence, and the tool says so.
    test::WriteFileBytes(dir / "TcpConfig.ini", "[System]\nGetDeviceTimeOut=50\nGetDeviceTryCount=1\n");
    scales[0].ClearReceived();
    const test::CliRun run = test::RunScalink(dir.path(), "--tries 3 info " + scales.Address(0));
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("TcpConfig.ini in the current folder takes precedence"), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace scalink
