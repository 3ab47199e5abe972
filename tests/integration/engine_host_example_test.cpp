// The C host example, run as a separate process against the emulated scale.
#include "integration/engine_fixture.h"

#include "support/ip_address.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

namespace scalink::test {
namespace {

#ifdef SCALINK_HOST_EXAMPLE_FILE

struct ExampleRun {
    int status = -1;
    std::string output;
};

// Runs the example in dir, which holds a ./TcpConfig.ini: the example then talks TCP to the scale.
ExampleRun RunExample(const std::filesystem::path& dir, const std::string& args)
{
    std::ofstream(dir / "TcpConfig.ini")
        << "[System]\nSyncTimeOut=300\nSyncTryCount=2\nGetDeviceTimeOut=200\nGetDeviceTryCount=2\n";
    const std::string command =
        "cd '" + dir.string() + "' && '" SCALINK_HOST_EXAMPLE_FILE "' " + args + " 2>&1";
    ExampleRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST_F(EngineTest, TheCHostExampleStartsAndWaitsForATask)
{
    // Data type 16 has no item: the task starts, reports 257 and ends.
    const std::string address = AddrToText8(scales_.Addr(0));
    const ExampleRun run = RunExample(dir_.path(), address + " 0 16 plu.txt");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("code 257 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("task ended, last code 257"), std::string::npos) << run.output;

    const ExampleRun silent = RunExample(dir_.path(), AddrToText8(scales_.SilentAddr()) + " 0 0 plu.txt");
    EXPECT_EQ(silent.status, 2) << silent.output;
}

#endif

}  // namespace
}  // namespace scalink::test
