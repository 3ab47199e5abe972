// What a person meets at the prompt: --version, and the line that says what the tool waits for while a
// scale stays silent, shown on a terminal only.
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scalink {
namespace {

TEST(PromptCli, VersionOfEveryTool)
{
    test::TempDir dir;
    struct Case {
        const char* Program;
        std::string Expected;
    };
    std::vector<Case> cases{{SCALINK_CLI_PATH, std::string("scalink ") + SCALINK_VERSION_STRING + "\n"}};
#ifdef SCALINK_DEV_PATH  // a Linux tool
    cases.push_back({SCALINK_DEV_PATH, std::string("scalink-dev ") + SCALINK_VERSION_STRING + "\n"});
#endif
    for (const auto& c : cases) {
        const test::CliRun run = test::RunProgram(dir.path(), c.Program, "--version");
        EXPECT_EQ(run.Status, 0) << c.Program;
        EXPECT_EQ(run.Out, c.Expected);
    }
}

TEST(PromptCli, WaitingForASilentScaleIsShownOnATerminalOnly)
{
    test::TestScales scales(1);
    scales[0].Faults().Add(sim::TSimFault::Silence());
    test::TempDir dir;
    const std::string info = "--timeout 400 --tries 3 info " + scales.Address(0);
    // script(1) gives the tool a terminal; its output, the terminal's, comes back on our pipe.
    auto onTerminal = [&](const std::string& args) {
        return test::RunProgram(dir.path(), "script", "-qec \"'" SCALINK_CLI_PATH "' " + args + "\" /dev/null");
    };
    const test::CliRun shown = onTerminal(info);
    EXPECT_EQ(shown.Status, 1);
    EXPECT_NE(shown.Out.find("no answer from " + scales.Address(0) + " yet: try 2 of 3, up to 1 s more; "
                             "--timeout/--tries shorten it"),
              std::string::npos)
        << shown.Out;
    EXPECT_NE(shown.Out.find("no scale answered at"), std::string::npos) << shown.Out;

    for (const test::CliRun& quiet : {onTerminal(info + " --json"), test::RunScalink(dir.path(), info)}) {
        EXPECT_EQ(quiet.Status, 1);
        EXPECT_EQ((quiet.Out + quiet.Err).find("no answer from"), std::string::npos) << quiet.Out << quiet.Err;
    }
}

}  // namespace
}  // namespace scalink
