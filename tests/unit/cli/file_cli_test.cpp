// scalink push, pull and cache for the data types that move files: firmware with its progress in
// bytes, a font package, the zip file and image map back from the scale, the firmware data cache.
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

class FileCli : public test::CliWithScale {};

TEST_F(FileCli, FirmwarePushShowsBytes)
{
    const std::string scale = scales_.Address(0);
    test::WriteFileBytes(dir_ / "ZEL_RV2_1.ZEL", std::string(2 * 1048576, 'f'));
    const test::CliRun push = Run("push " + scale + " firmware ZEL_RV2_1.ZEL");
    EXPECT_EQ(push.Status, 0) << push.Err;
    EXPECT_EQ(push.Out, "pushed 2097152 bytes to " + scale + "\n");
    // Not a terminal: a plain line per tenth, in bytes, and the last at all of them.
    EXPECT_NE(push.Err.find("push 0.00/2.00 MiB (0.0%)"), std::string::npos) << push.Err;
    EXPECT_NE(push.Err.find("push 2.00/2.00 MiB (100.0%), "), std::string::npos) << push.Err;
    EXPECT_NE(push.Err.find(" MB/s"), std::string::npos);

    // A name the scale's firmware does not carry: refused before anything is sent.
    test::WriteFileBytes(dir_ / "other.bin", std::string(204800, 'f'));
    const test::CliRun refused = Run("push " + scale + " firmware other.bin --quiet");
    EXPECT_EQ(refused.Status, 3);
    EXPECT_NE(refused.Err.find("error 292: firmware file name not accepted"), std::string::npos)
        << refused.Err;
}

TEST_F(FileCli, FontZipAndImageMapByName)
{
    const std::string scale = scales_.Address(0);
    test::WriteFileBytes(dir_ / "fonts" / "Files" / "a.bin", std::string(700, 'a'));
    test::WriteFileBytes(dir_ / "fonts" / "font.ini", "[CodePage]\n0=936\n[0]\n40A0=a.bin\n");
    const test::CliRun font = Run("push " + scale + " font fonts/font.ini --quiet");
    EXPECT_EQ(font.Status, 0) << font.Err;
    EXPECT_EQ(font.Out, "pushed 700 bytes to " + scale + "\n");

    const std::string zip(3000, 'z'), map(1500, 'm');
    test::WriteFileBytes(dir_ / "in.zip", zip);
    test::WriteFileBytes(dir_ / "map.bin", map);
    EXPECT_EQ(Run("push " + scale + " zip in.zip -q").Status, 0);
    EXPECT_EQ(Run("push " + scale + " imagemap map.bin -q").Status, 0);
    const test::CliRun pulled = Run("pull " + scale + " zip out/back.zip");
    EXPECT_EQ(pulled.Status, 0) << pulled.Err;
    EXPECT_EQ(pulled.Out, "pulled 3000 bytes from " + scale + " into out/back.zip\n");
    EXPECT_EQ(test::ReadFileBytes(dir_ / "out" / "back.zip"), zip);
    EXPECT_EQ(Run("pull " + scale + " imagemap out/map.bin -q").Status, 0);
    EXPECT_EQ(test::ReadFileBytes(dir_ / "out" / "map.bin"), map);
}

TEST_F(FileCli, FirmwareCache)
{
    test::WriteFileBytes(dir_ / "ZEL_RV2_1.ZEL", std::string(204800, 'f'));
    const test::CliRun cache = Run("cache firmware ZEL_RV2_1.ZEL out/fw.bin");
    EXPECT_EQ(cache.Status, 0) << cache.Err;
    // Size packet, 200 chunks and the MD5 packet, each with 16 bytes of frame.
    EXPECT_EQ(test::ReadFileBytes(dir_ / "out" / "fw.bin").size(),
              (16u + 4) + 200 * (16u + 1024) + (16 + 32));
    test::WriteFileBytes(dir_ / "small.ZEL", std::string(1000, 'f'));
    EXPECT_EQ(Run("cache firmware small.ZEL out/small.bin").Status, 3);
}

}  // namespace
}  // namespace scalink
