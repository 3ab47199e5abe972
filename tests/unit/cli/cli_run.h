// Runs the built scalink program (SCALINK_CLI_PATH), or another, for the CLI tests.
#pragma once

#include "support/child_process.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace scalink::test {

struct CliRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// The words of a command line as a shell splits them: spaces apart, '...' and "..." kept whole.
inline std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\'' || c == '"') {
            const size_t end = line.find(c, i + 1);
            word += line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? line.size() : end;
            inWord = true;
        } else if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// A path as a program started in another folder finds it: with its drive on Windows, where a test's
// "/work/x" means the current drive's \work\x.
inline std::string HostPath(const std::filesystem::path& path) { return std::filesystem::absolute(path).string(); }

// A file the project ships in examples/.
inline std::filesystem::path ExampleFile(const std::string& name)
{
    return std::filesystem::absolute(std::filesystem::path(SCALINK_FIXTURES_DIR) / ".." / ".." / "examples" / name)
        .lexically_normal();
}

// What a Windows program writes in text mode (CR LF), read as the Linux one writes it; a lone CR (a
// progress bar redrawn in place) stays.
inline std::string WithoutCarriageReturns(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') plain += text[i];
    return plain;
}

// PROGRAM ARGS with dir as the current directory (where the library looks for ./TcpConfig.ini);
// standard output and standard error go through dir/stdout.txt and dir/err. ARGS are split as a shell
// would; no other shell syntax.
inline CliRun RunProgram(const std::filesystem::path& dir, const std::string& program, const std::string& args)
{
    const std::filesystem::path outFile = dir / "stdout.txt";
    const std::filesystem::path errFile = dir / "err";
    CliRun run;
    {
        const std::string resolved = program.find('/') == std::string::npos ? program : HostPath(program);
        ChildProcess child(resolved, SplitWords(args), outFile, {dir, errFile});
        if (!child.Started()) {
            run.Err = "could not start " + program;
            return run;
        }
        child.CloseInput();
        // Far above any run of these tests, below the test's own time limit.
        const std::optional<int> status = child.Wait(120000);
        run.Status = status.value_or(-1);
    }
    run.Out = WithoutCarriageReturns(ReadFileBytes(outFile));
    run.Err = WithoutCarriageReturns(ReadFileBytes(errFile));
    std::filesystem::remove(outFile);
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
