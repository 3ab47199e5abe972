// scalink push/pull systemoptions, set-time, and push wifi/address against an emulated scale, as a
// new user would run them.
#include "support/plu_files.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

// The config here also sets SysOKFlag, the value the options push must write when the file leaves
// Sys_OKFlag empty.
class SettingsCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFileBytes(dir_ / "TcpConfig.ini",
                             "[System]\nGetDeviceTimeOut=200\nGetDeviceTryCount=1\nSyncTimeOut=300\nSyncTryCount=2\n"
                             "SysOKFlag=11223344\n");
    }
    test::CliRun Run(const std::string& args) const { return test::RunScalink(dir_.path(), args); }

    test::TempDir dir_;
    test::TestScales scales_{1};
};

TEST_F(SettingsCli, SystemOptionsRoundTripWithTheConfiguredConstant)
{
    const std::string scale = scales_.Address(0);
    // Sys_OKFlag is left empty in the file, so its value must come from TcpConfig.ini.
    test::WriteFileBytes(dir_ / "options.txt",
                         test::TabFile({"Sys_OKFlag", "Sys_Paper", "Sys_Program_Key"}, {{"", "2", "12"}}));
    const test::CliRun push = Run("push " + scale + " systemoptions options.txt");
    ASSERT_EQ(push.Status, 0) << push.Err;
    const auto record = scales_[0].Store().Get(12, 0);
    ASSERT_TRUE(record.has_value());
    // Bytes 0 to 3 are the configured 11223344, and byte 4 is Sys_Paper's 2.
    EXPECT_EQ(TMyBytes(record->begin(), record->begin() + 5), test::Hex("11 22 33 44 02"));

    const test::CliRun pull = Run("pull " + scale + " SystemOptions got.txt");
    ASSERT_EQ(pull.Status, 0) << pull.Err;
    const std::string got = test::ReadFileBytes(dir_ / "got.txt");
    // The pull shows the flag from the record, then Paper 2.
    EXPECT_NE(got.find("\r\n11223344\t2\t"), std::string::npos) << got;
    // Sys_Program_Key went out as 12 and comes back padded to four digits.
    EXPECT_NE(got.find("\t0012\t"), std::string::npos) << got;
}

TEST_F(SettingsCli, ClockWifiAndAddress)
{
    const std::string scale = scales_.Address(0);
    const test::CliRun time = Run("set-time " + scale + " -q");
    EXPECT_EQ(time.Status, 0) << time.Err;
    // Only the record stored under type 13, key 0 is checked, not the time it holds.
    EXPECT_TRUE(scales_[0].Store().Get(13, 0).has_value());

    test::WriteFileBytes(dir_ / "wifi.txt", test::TabFile({"SSID", "Password"}, {{"shop", "pw"}}));
    const test::CliRun wifi = Run("push " + scale + " wifi wifi.txt");
    EXPECT_EQ(wifi.Status, 0) << wifi.Err;
    // For wifi the tool names the file it pushed, not a record count.
    EXPECT_NE(wifi.Out.find("pushed wifi.txt to " + scale), std::string::npos) << wifi.Out;  // not "0 records"
    ASSERT_TRUE(scales_[0].Store().Get(15, 0).has_value());
    // Byte 30 of the record is expected to be 'p', the first letter of the password "pw".
    EXPECT_EQ(scales_[0].Store().Get(15, 0)->at(30), 'p');

    test::WriteFileBytes(dir_ / "server.txt", test::TabFile({"Address", "Port"}, {{"192.168.1.200", "7002"}}));
    const test::CliRun address = Run("push " + scale + " address server.txt");
    EXPECT_EQ(address.Status, 0) << address.Err;
    EXPECT_EQ(scales_[0].Store().Get(31, 0), test::Hex("C0 A8 01 C8 1B 5A"));

    // A file without its values: nothing is sent and the tool says why.
    test::WriteFileBytes(dir_ / "empty.txt", test::TabFile({"SSID", "Password"}, {}));
    const test::CliRun empty = Run("push " + scale + " wifi empty.txt");
    EXPECT_EQ(empty.Status, 3);
    // A header with no row has nothing to send, so the push fails with error 311 and status 3.
    EXPECT_NE(empty.Err.find("error 311"), std::string::npos) << empty.Err;
}

TEST_F(SettingsCli, MaintenanceFilesByName)
{
    const std::string scale = scales_.Address(0);
    test::WriteFileBytes(dir_ / "ad.txt", test::TabFile({"ADContent"}, {{"Fresh bread{$0D}today"}}));
    const test::CliRun advert = Run("push " + scale + " advert ad.txt");
    EXPECT_EQ(advert.Status, 0) << advert.Err;
    ASSERT_TRUE(scales_[0].Store().Get(11, 0).has_value());
    EXPECT_EQ(scales_[0].Store().Get(11, 0)->at(2), 2);  // two lines

    const std::string config(3000, 'c');
    test::WriteFileBytes(dir_ / "scale.cfg", config);
    // The 3000-byte config must come back unchanged through the pull below.
    const test::CliRun push = Run("push " + scale + " config scale.cfg");
    EXPECT_EQ(push.Status, 0) << push.Err;
    const test::CliRun pull = Run("pull " + scale + " config back.cfg");
    EXPECT_EQ(pull.Status, 0) << pull.Err;
    EXPECT_EQ(test::ReadFileBytes(dir_ / "back.cfg"), config);

    for (const std::string name : {"touchparams", "touchhotkeys"}) {
        test::WriteFileBytes(dir_ / "touch.bin", name + " settings");
        const test::CliRun down = Run("push " + scale + " " + name + " touch.bin");
        EXPECT_EQ(down.Status, 0) << down.Err;
        // " settings" is 9 characters, so the report should show 20 bytes for touchparams and 21
        // bytes for touchhotkeys.
        EXPECT_NE(down.Out.find("pushed touch.bin (" + std::to_string(name.size() + 9) + " bytes)"), std::string::npos)
            << down.Out;
        const test::CliRun up = Run("pull " + scale + " " + name + " touch_back.bin");
        EXPECT_EQ(up.Status, 0) << up.Err;
        EXPECT_EQ(test::ReadFileBytes(dir_ / "touch_back.bin"), name + " settings");
    }
}

}  // namespace
}  // namespace scalink
