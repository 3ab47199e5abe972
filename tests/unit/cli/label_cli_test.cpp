// scalink push and pull of a whole label, label pack and the preview of a packed file, end to end:
// the program, libscalink.so and an emulated scale.
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace scalink {
namespace {

// Each test gets its own temporary folder and one emulated scale.
class LabelCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This TcpConfig.ini sits in the folder the tool runs in, so it takes precedence. Its
        // short waits keep calls that get no answer brief.
        test::WriteFileBytes(dir_ / "TcpConfig.ini",
                             "[System]\nGetDeviceTimeOut=200\nGetDeviceTryCount=1\nSyncTimeOut=300\nSyncTryCount=2\n");
    }
    test::CliRun Run(const std::string& args) const { return test::RunScalink(dir_.path(), args); }

    const std::filesystem::path label_ = test::ExampleFile("price_label.txt");
    test::TempDir dir_;
    test::TestScales scales_{1};
};

TEST_F(LabelCli, PushAllThreePartsAndPullTheDesignBack)
{
    const std::string scale = scales_.Address(0);
    const test::CliRun push = Run("push " + scale + " label '" + label_.string() + "'");
    EXPECT_EQ(push.Status, 0) << push.Err;
    EXPECT_NE(push.Out.find("format: sent, 1 page"), std::string::npos) << push.Out;
    EXPECT_NE(push.Out.find("background: sent, 75 pages"), std::string::npos) << push.Out;
    EXPECT_NE(push.Out.find("label file: sent, 4 blocks"), std::string::npos) << push.Out;
    // After the push, each of the three label data types holds exactly one record on the scale.
    for (int32_t type : {SDK_DT_LABEL, SDK_DT_LABEL_BACKGROUND, SDK_DT_LABEL_FILE})
        EXPECT_EQ(scales_[0].Store().Count(type), 1u) << type;

    // 3 is the label's number. Pulling must rebuild the original definition file byte for byte
    // from the three stored parts.
    const test::CliRun pull = Run("pull " + scale + " label 3 out/back.txt");
    EXPECT_EQ(pull.Status, 0) << pull.Err;
    EXPECT_EQ(test::ReadFileBytes(dir_ / "out" / "back.txt"), test::ReadFileBytes(label_));

    // An unknown label number is a failure with status 3, and no output file is created.
    const test::CliRun missing = Run("pull " + scale + " label 9 nine.txt");
    EXPECT_EQ(missing.Status, 3);
    EXPECT_NE(missing.Err.find("has no label 9"), std::string::npos) << missing.Err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "nine.txt"));

    // These are all usage errors with status 2: a label number that is not a number, a missing
    // output path, a missing input file, and one file too many.
    EXPECT_EQ(Run("pull " + scale + " label x back.txt").Status, 2);
    EXPECT_EQ(Run("pull " + scale + " label 3").Status, 2);
    EXPECT_EQ(Run("push " + scale + " label missing.txt").Status, 2);
    EXPECT_EQ(Run("push " + scale + " plu a.txt b.txt").Status, 2);
}

TEST_F(LabelCli, PackAndPreviewThePackedFile)
{
    // Packing needs no scale. 19200 bytes equals 480 x 320 / 8, the dot size the preview then
    // reports.
    const test::CliRun pack = Run("label pack '" + label_.string() + "' -o packed.lbl");
    EXPECT_EQ(pack.Status, 0) << pack.Err;
    EXPECT_NE(pack.Out.find("background picture 19200 bytes"), std::string::npos) << pack.Out;
    const test::CliRun preview = Run("label preview packed.lbl -o packed.png");
    EXPECT_EQ(preview.Status, 0) << preview.Err;
    EXPECT_NE(preview.Out.find("480 x 320 dots"), std::string::npos) << preview.Out;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "packed.png"));
}

}  // namespace
}  // namespace scalink
