// Runs the built scalink program (SCALINK_CLI_PATH), or another, for the CLI tests.
#pragma once

#include "support/sim_scales.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace scalink::test {

struct CliRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// PROGRAM ARGS with dir as the current directory (where the library looks for ./TcpConfig.ini);
// standard error goes through dir/err.
inline CliRun RunProgram(const std::filesystem::path& dir, const std::string& program, const std::string& args)
{
    const std::string command =
        "cd '" + dir.string() + "' && '" + program + "' " + args + " 2>'" + (dir / "err").string() + "'";
    CliRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.Out.append(buf, n);
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = ReadFileBytes(dir / "err");
    return run;
}

inline CliRun RunScalink(const std::filesystem::path& dir, const std::string& args)
{
    return RunProgram(dir, SCALINK_CLI_PATH, args);
}

// One emulated scale, and the program run in a folder whose ./TcpConfig.ini holds short waits.
class CliWithScale : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFileBytes(dir_ / "TcpConfig.ini",
                       "[System]\nGetDeviceTimeOut=200\nGetDeviceTryCount=1\nSyncTimeOut=300\nSyncTryCount=2\n");
    }
    CliRun Run(const std::string& args) const { return RunScalink(dir_.path(), args); }

    TempDir dir_;
    TestScales scales_{1};
};

}  // namespace scalink::test
