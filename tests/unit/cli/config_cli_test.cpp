// scalink's --config, --timeout and --tries, and SCALINK_CONFIG, seen from a scale that stays silent:
// it counts the identity requests the tool sends.
#include "support/environment_variable.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <gtest/gtest.h>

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
    const std::string silent = scales.Address(0);
    const std::string tmp = (dir / "tmp").string();
    // Where the merged configuration goes: the temporary folder the C runtime names.
#ifdef _WIN32
    const char* tempVariable = "TMP";
#else
    const char* tempVariable = "TMPDIR";
#endif
    struct Case {
        const char* variable;  // set for the run, to value
        std::string value;
        std::string args;
        size_t requests;
    };
    const Case cases[] = {
        {"SCALINK_CONFIG", "three.ini", "info " + silent, 3},
        {nullptr, "", "--config three.ini info " + silent, 3},
        {nullptr, "", "info " + silent + " --config three.ini --tries 2", 2},
        {"SCALINK_CONFIG", "three.ini", "--tries 1 info " + silent, 1},
        {tempVariable, tmp, "--timeout 50 --tries 4 info " + silent, 4},
    };
    for (const Case& c : cases) {
        scales[0].ClearReceived();
        const test::CliRun run = [&] {
            if (!c.variable) return test::RunScalink(dir.path(), c.args);
            test::ScopedEnvironment set(c.variable, c.value.c_str());
            return test::RunScalink(dir.path(), c.args);
        }();
        EXPECT_EQ(run.Status, 1) << c.args;
        EXPECT_EQ(scales[0].Received().size(), c.requests) << c.args << "\n" << run.Err;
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
