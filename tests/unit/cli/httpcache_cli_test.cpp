// scalink httpcache: the program over libscalink.so, to a file and to standard output.
#include "support/plu_files.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace scalink {
namespace {

// Each test runs the scalink program with this fixture's temporary folder as its base, so the
// relative paths in the arguments are found there.
class HttpCacheCli : public ::testing::Test {
protected:
    test::CliRun Run(const std::string& args) const { return test::RunScalink(dir_.path(), args); }

    test::TempDir dir_;
};

TEST_F(HttpCacheCli, FileAndStandardOutputHoldTheLibrarysBytes)
{
    test::WriteFileBytes(dir_ / "plu.txt", test::TabFile({"LFCode", "Name1", "hhdStep1Price"},
                                                         {{"1", "Apple", "150"}, {"2", "Pear", "99"}}));
    const std::string expectedFile = (dir_ / "expected.bin").string();
    // The library export is called directly first; it returns 1 on success. Its output file
    // becomes the reference that every command-line form below must reproduce byte for byte. For
    // these two PLU rows it is 1024 bytes.
    ASSERT_EQ(1, SDK_GetHttpCache((dir_ / "plu.txt").string().c_str(), expectedFile.c_str(), SDK_DT_PLU));
    const std::string expected = test::ReadFileBytes(expectedFile);
    ASSERT_EQ(expected.size(), 1024u);

    // The type is named in capitals here. The web folder does not exist yet, so the tool has to
    // create it before writing.
    const test::CliRun file = Run("httpcache PLU plu.txt web/plu.bin");
    EXPECT_EQ(file.Status, 0) << file.Err;
    EXPECT_EQ(test::ReadFileBytes(dir_ / "web" / "plu.bin"), expected);

    // 0 is the numeric code of the PLU type, so the same bytes are expected on standard output.
    const test::CliRun out = Run("httpcache 0 plu.txt --stdout");
    EXPECT_EQ(out.Status, 0) << out.Err;
    EXPECT_EQ(out.Out, expected);

    // The hotkey cache built from the same file has its own length, 1680 bytes.
    const test::CliRun hotkeys = Run("httpcache hotkey plu.txt --stdout");
    EXPECT_EQ(hotkeys.Status, 0) << hotkeys.Err;
    EXPECT_EQ(hotkeys.Out.size(), 1680u);

    // The combined label cache by its name: an empty label file part (two blocks) and the trailer.
    test::WriteFileBytes(dir_ / "label.txt", "");
    const test::CliRun labels = Run("httpcache labels label.txt web/labels.bin");
    EXPECT_EQ(labels.Status, 0) << labels.Err;
    const std::string cache = test::ReadFileBytes(dir_ / "web" / "labels.bin");
    // 1036 is 1024 bytes of label file part plus a 12-byte trailer, which is checked byte for byte
    // next.
    ASSERT_EQ(cache.size(), 1036u);
    EXPECT_EQ(cache.substr(1024), std::string("\0\0\0\0\0\0\0\0\0\x04\0\0", 12));
    // 8195 is the numeric code for the same combined label cache, so standard output must equal
    // the file written by name.
    const test::CliRun labelsOut = Run("httpcache 8195 label.txt --stdout");
    EXPECT_EQ(labelsOut.Status, 0) << labelsOut.Err;
    EXPECT_EQ(labelsOut.Out, cache);
}

TEST_F(HttpCacheCli, RefusalsAndFailures)
{
    test::WriteFileBytes(dir_ / "plu.txt", "LFCode\r\n1\r\n");
    struct Case {
        const char* Args;
        int Status;
    };
    // Status 2 marks refusals of the arguments themselves. Status 3 marks a failure while
    // building, here an input file that does not exist.
    const Case cases[] = {
        {"httpcache department plu.txt out.bin", 2},    // no HTTP cache for the type
        {"httpcache 8192 plu.txt out.bin", 2},          // label parts only come combined
        {"httpcache plu plu.txt", 2},                   // neither a file nor --stdout
        {"httpcache plu plu.txt out.bin --stdout", 2},  // both
        {"httpcache plu missing.txt out.bin", 3},
        {"httpcache note1 missing.txt --stdout", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args);
        const test::CliRun run = Run(c.Args);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_TRUE(run.Out.empty());
        EXPECT_FALSE(run.Err.empty());
    }
    // No failing run leaves an output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.bin"));
}

}  // namespace
}  // namespace scalink
