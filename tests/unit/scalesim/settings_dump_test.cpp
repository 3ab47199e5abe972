// What `scalesim --dump` writes for the settings a scale was sent: the system options as their export
// line, the clock, the Wi-Fi texts and the address.
#include "support/plu_files.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "tools/scalesim/sim_dumper.h"

#include <gtest/gtest.h>

namespace scalink::sim {
namespace {

// Fills a scale's store as received settings would, dumps it, then reads each folder's text file
// back; each file is a header line and a value line, both ending in CR LF.
TEST(SettingsDump, OptionsClockWifiAndAddress)
{
    test::TestScales scales(1);
    TSimScale& scale = scales[0];
    test::TempDir dir;
    TMyBytes options(256, 0);
    // The first four option bytes come out as their hex digits, "20161201", and the byte after
    // them as the plain number 2.
    options[0] = 0x20, options[1] = 0x16, options[2] = 0x12, options[3] = 0x01, options[4] = 2;
    options[65] = 0x00, options[66] = 0x12, options[251] = 0x10;
    scale.Store().Put(12, 0, options);
    scale.Store().Put(13, 0, test::Hex("24 05 17 09 03 07 00"));
    TMyBytes wifi(60, 0);
    // Two zero-padded 30-byte texts: the SSID from offset 0 and the password from offset 30, so
    // the file reads "s" and "pw".
    wifi[0] = 's', wifi[30] = 'p', wifi[31] = 'w';
    scale.Store().Put(15, 0, wifi);
    scale.Store().Put(31, 0, test::Hex("C0 A8 01 C8 1B 5A"));
    ASSERT_TRUE(DumpScale(scale, dir.path()));

    const auto folder = dir / DumpFolderName(scale);
    const std::string lines = test::ReadFileBytes(folder / "system-options" / "system-options.txt");
    EXPECT_EQ(lines.substr(0, 31), "Sys_OKFlag\tSys_Paper\tSys_Label\t");
    const size_t second = lines.find("\r\n") + 2;
    EXPECT_EQ(lines.substr(second, 13), "20161201\t2\t0\t");
    EXPECT_NE(lines.find("\t0012\t"), std::string::npos);
    // From the value line's start to the file's end there are exactly 60 tabs.
    EXPECT_EQ(std::count(lines.begin() + static_cast<ptrdiff_t>(second), lines.end(), '\t'), 60);
    EXPECT_EQ(test::ReadFileBytes(folder / "clock" / "clock.txt"), "2024-05-17 09:03:07\r\n");
    EXPECT_EQ(test::ReadFileBytes(folder / "wifi" / "wifi.txt"), "SSID\tPassword\r\ns\tpw\r\n");
    EXPECT_EQ(test::ReadFileBytes(folder / "address" / "address.txt"), "Address\tPort\r\n192.168.1.200\t7002\r\n");
}

}  // namespace
}  // namespace scalink::sim
