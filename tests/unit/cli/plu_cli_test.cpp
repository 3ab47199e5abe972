// scalink push, pull, delete and cache for PLUs, end to end: the program, libscalink.so and an
// emulated scale. The shipped sample file must come back byte for byte.
#include "support/ip_address.h"
#include "support/plu_files.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace scalink {
namespace {

class PLUCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Short waits; the transfers go by TCP since this file exists (port 7002).
        test::WriteFileBytes(dir_ / "TcpConfig.ini",
                             "[System]\nGetDeviceTimeOut=200\nGetDeviceTryCount=1\nSyncTimeOut=300\nSyncTryCount=2\n");
    }
    // Each path in args, such as out/pulled.txt, resolves under dir_, which is where the checks
    // below look for the tool's output files.
    test::CliRun Run(const std::string& args) const { return test::RunScalink(dir_.path(), args); }

    // The sample holds the 300 rows that the push, pull and cache counts below expect.
    const std::filesystem::path sample_ = test::ExampleFile("plu_sample.txt");
    test::TempDir dir_;
    // A single emulated scale: the tool reaches it through Address(0), and the checks read its
    // records directly through scales_[0].Store().
    test::TestScales scales_{1};
};

TEST_F(PLUCli, SampleFileRoundTrip)
{
    const std::string scale = scales_.Address(0);
    const test::CliRun push = Run("push " + scale + " plu '" + sample_.string() + "'");
    EXPECT_EQ(push.Status, 0) << push.Err;
    EXPECT_NE(push.Out.find("pushed 300 records to " + scale), std::string::npos) << push.Out;
    // Not a terminal: plain progress lines.
    EXPECT_NE(push.Err.find("push 300/300 records (100.0%)"), std::string::npos) << push.Err;
    // Counting in the emulated store proves that all 300 rows reached the scale, apart from what
    // the tool reports on its output.
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 300u);

    // The type is given as "PLU" here and as "plu" in the push, so both spellings must work;
    // nothing creates the out directory before this, so the pull makes it.
    const test::CliRun pull = Run("pull " + scale + " PLU out/pulled.txt");
    EXPECT_EQ(pull.Status, 0) << pull.Err;
    // Comparing whole bytes checks the header, the encoding, the line ends and every field's text
    // format at once.
    EXPECT_EQ(test::ReadFileBytes(dir_ / "out" / "pulled.txt"), test::ReadFileBytes(sample_));

    // With 0 as the number, the delete clears every PLU: the count falls from 300 to 0.
    const test::CliRun remove = Run("delete " + scale + " 0");
    EXPECT_EQ(remove.Status, 0) << remove.Err;
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 0u);
}

TEST_F(PLUCli, TerminalGetsABarRedrawnInPlace)
{
    // std::system returns nonzero when script is not on PATH, and the test is then skipped instead
    // of failing.
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is needed for a terminal";
    // script(1) runs the program on a pseudo-terminal and copies what it shows to our pipe.
    const test::CliRun run = test::RunProgram(dir_.path(), "script", "-qec \"'" SCALINK_CLI_PATH "' push " +
                                              scales_.Address(0) + " plu '" + sample_.string() + "'\" /dev/null");
    const std::string& shown = run.Out;
    EXPECT_EQ(run.Status, 0) << shown;
    // The leading \r shows that the bar is redrawn from the start of the line; at 300 of 300 all
    // 30 cells are filled.
    EXPECT_NE(shown.find("\rpush [##############################]    300/300    100.0%"), std::string::npos) << shown;
    EXPECT_NE(shown.find("rec/s"), std::string::npos) << shown;
    // The plain "push N/M records (P%)" form seen in the first test must not appear at all on a
    // terminal.
    EXPECT_EQ(shown.find("records ("), std::string::npos) << "no plain progress lines on a terminal";
}

TEST_F(PLUCli, CacheWritesOnePacketPerRow)
{
    const test::CliRun cache = Run("cache plu '" + sample_.string() + "' cache/plu.bin");
    EXPECT_EQ(cache.Status, 0) << cache.Err;
    // 300 rows times 528 bytes each gives 158400 bytes, one fixed-size packet per row.
    EXPECT_EQ(test::ReadFileBytes(dir_ / "cache" / "plu.bin").size(), 300u * 528u);

    // The PLU sample given as department data yields no packets, so the tool exits with 3 and says
    // why.
    const test::CliRun none = Run("cache department '" + sample_.string() + "' cache/department.bin");
    EXPECT_EQ(none.Status, 3);
    EXPECT_NE(none.Err.find("no data cache made"), std::string::npos);
}

TEST_F(PLUCli, FailuresShowTheCodeAndItsText)
{
    // The header has two columns but the second row has one value, so the push stops at record 2
    // of 2 with error 259.
    test::WriteFileBytes(dir_ / "short.txt", test::TabFile({"LFCode", "Name1"}, {{"1", "a"}, {"2"}}));
    const test::CliRun rowFault = Run("push " + scales_.Address(0) + " plu short.txt");
    EXPECT_EQ(rowFault.Status, 3);
    EXPECT_NE(rowFault.Err.find("failed at record 2 of 2: error 259: an import row has a different number of fields"),
              std::string::npos)
        << rowFault.Err;

    // SilentAddr is an address where no scale answers; exit status 1 sets this case apart from the
    // 3 of a refused transfer.
    const test::CliRun silent = Run("pull " + AddrToText8(scales_.SilentAddr()) + " plu x.txt");
    EXPECT_EQ(silent.Status, 1);
    EXPECT_NE(silent.Err.find("error 264"), std::string::npos) << silent.Err;

    // Each argument set is malformed or incomplete, and each must exit with 2 and print something
    // on stderr.
    for (const std::string& args : {std::string("push 1.2.3 plu x.txt"), "push " + scales_.Address(0) + " pineapple x.txt",
                                    "delete " + scales_.Address(0), std::string("cache plu onlyone"),
                                    "push " + scales_.Address(0) + " plu missing.txt?936"}) {
        const test::CliRun usage = Run(args);
        EXPECT_EQ(usage.Status, 2) << args;
        EXPECT_FALSE(usage.Err.empty()) << args;
    }
}

}  // namespace
}  // namespace scalink
