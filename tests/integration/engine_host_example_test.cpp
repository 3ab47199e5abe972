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

// A PLU import file with Rows rows.
void WritePluFile(const std::filesystem::path& file, int rows)
{
    std::string text = "LFCode\tName1\tUnitPrice\r\n";
    for (int i = 1; i <= rows; ++i) text += std::to_string(i) + "\tItem " + std::to_string(i) + "\t1.25\r\n";
    WriteFileBytes(file, text);
}

TEST_F(EngineTest, TheCHostExampleDownloadsPLUsAndStopsALongDownload)
{
    const std::string address = AddrToText8(scales_.Addr(0));
    WritePluFile(dir_ / "three.txt", 3);
    const ExampleRun done = RunExample(dir_.path(), address + " 0 0 three.txt");
    EXPECT_EQ(done.status, 0) << done.output;
    EXPECT_NE(done.output.find("code 0 (finished successfully) 3/3"), std::string::npos) << done.output;
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 3u);

    // Slow answers make a long download; the example stops it after a moment.
    WritePluFile(dir_ / "many.txt", 500);
    scales_[0].Faults().Add(sim::TSimFault::Delay(50, 0xD520));
    const ExampleRun stopped = RunExample(dir_.path(), address + " 0 0 many.txt 300");
    EXPECT_EQ(stopped.status, 3) << stopped.output;
    EXPECT_NE(stopped.output.find("task ended, last code 1 "), std::string::npos) << stopped.output;
}

#endif

}  // namespace
}  // namespace scalink::test
