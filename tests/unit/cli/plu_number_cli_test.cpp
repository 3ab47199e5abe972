// scalink plu get / plu delete and the new data-type names, end to end against an emulated scale.
#include "support/ip_address.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

namespace scalink {
namespace {

// The value printed on the line of a field ("  NAME   VALUE").
std::string FieldLine(const std::string& out, const std::string& name)
{
    // The pattern needs a newline, two spaces, the name and a space, so "Name1" cannot match
    // "Name10" or the text inside a value.
    const size_t start = out.find("\n  " + name + " ");
    // This text never equals an expected value, so the EXPECT fails and shows it.
    if (start == std::string::npos) return "(no such line)";
    // If the field is on the last line with no newline, end is npos; the length below then wraps
    // around to a huge value, and substr clamps it to the rest of the string.
    const size_t end = out.find('\n', start + 1);
    // This skips "\n  " and the name; for "\n  UnitPrice   5.99" the slice is "   5.99", and the
    // next line trims it to "5.99".
    const std::string line = out.substr(start + 3 + name.size(), end - start - 3 - name.size());
    return line.substr(line.find_first_not_of(' '));
}

// Before each test, the single emulated scale is seeded with PLUs 101 and 102, which the tests
// read back by number.
class PLUNumberCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFileBytes(
            dir_ / "TcpConfig.ini",
            "[System]\nGetDeviceTimeOut=200\nGetDeviceTryCount=1\nSyncTimeOut=300\nSyncTryCount=2\n");
        for (uint32_t number : {101u, 102u}) {
            // Each record is 512 zero bytes; byte 3 takes the number, which fits in one byte for
            // 101 and 102.
            TMyBytes record(512, 0);
            record[3] = static_cast<uint8_t>(number);
            const TMyBytes gbk = {'P', 'e', 'a', 'r', ' ', 0xD6, 0xD0};  // the scale's code page 936
            // The name starts at byte 13; the tool must turn the two GBK bytes into the three
            // UTF-8 bytes that the Name1 checks expect.
            std::copy(gbk.begin(), gbk.end(), record.begin() + 13);
            // The hex digits of 0x05 0x99 spell the digits of 5.99, which the table output must
            // print as "5.99".
            record[141] = 0x05, record[142] = 0x99;  // UnitPrice 5.99
            // Records are keyed by number, so Get(SDK_DT_PLU, 101) and 102 find them later.
            scales_[0].Store().Put(SDK_DT_PLU, number, record);
        }
    }
    test::CliRun Run(const std::string& args) const { return test::RunScalink(dir_.path(), args); }

    test::TempDir dir_;
    test::TestScales scales_{1};
};

TEST_F(PLUNumberCli, GetPrintsFieldsJsonOrAFile)
{
    const std::string scale = scales_.Address(0);
    const test::CliRun table = Run("plu get " + scale + " 101");
    EXPECT_EQ(table.Status, 0) << table.Err;
    EXPECT_NE(table.Out.find("PLU 101\n"), std::string::npos) << table.Out;
    EXPECT_EQ(FieldLine(table.Out, "UnitPrice"), "5.99");
    EXPECT_EQ(FieldLine(table.Out, "Name1"), "Pear \xE4\xB8\xAD");

    // One call can take several numbers; a single missing one makes the status 3 while the others
    // still print as JSON.
    const test::CliRun json = Run("plu get " + scale + " 101 102 7 --json");
    EXPECT_EQ(json.Status, 3);  // PLU 7 is not on the scale
    EXPECT_NE(json.Out.find("{\"lfcode\": 102, \"found\": true, \"fields\": {\"LFCode\": \"102\""),
              std::string::npos)
        << json.Out;
    EXPECT_NE(json.Out.find("\"Name1\": \"Pear \xE4\xB8\xAD\""), std::string::npos) << json.Out;
    EXPECT_NE(json.Out.find("{\"lfcode\": 7, \"found\": false}"), std::string::npos) << json.Out;
    EXPECT_NE(json.Err.find("1 of 3 PLU(s) not on the scale"), std::string::npos) << json.Err;

    const test::CliRun file = Run("plu get " + scale + " 102 -o out/one.txt");
    EXPECT_EQ(file.Status, 0) << file.Err;
    const std::string written = test::ReadFileBytes(dir_ / "out" / "one.txt");
    // rfind with position 0 only matches at the start, so this checks that the file begins with a
    // UTF-8 BOM and then the LFCode and ItemCode columns.
    EXPECT_EQ(written.rfind("\xEF\xBB\xBF"
                            "LFCode\tItemCode\t",
                            0),
              0u)
        << written;
    // Rows end in CRLF, and the row for 102 follows the header.
    EXPECT_NE(written.find("\r\n102\t"), std::string::npos) << written;

    // A single absent PLU also gives status 3; its message goes to stdout, not to stderr.
    const test::CliRun absent = Run("plu get " + scale + " 5");
    EXPECT_EQ(absent.Status, 3);
    EXPECT_NE(absent.Out.find("PLU 5: not on the scale"), std::string::npos) << absent.Out;
}

TEST_F(PLUNumberCli, DeleteAndBadArguments)
{
    const std::string scale = scales_.Address(0);
    const test::CliRun del = Run("plu delete " + scale + " 101");
    EXPECT_EQ(del.Status, 0) << del.Err;
    EXPECT_NE(del.Out.find("deleted PLU 101"), std::string::npos);
    // 101 is gone while 102 remains, so the delete touches only the number given.
    EXPECT_FALSE(scales_[0].Store().Get(SDK_DT_PLU, 101));
    EXPECT_TRUE(scales_[0].Store().Get(SDK_DT_PLU, 102));

    // These give 0, a number with letters, a name that is not an address, and 4294967296, which is
    // one more than the largest 32-bit value; each must be refused with status 2.
    for (const std::string& args : {"plu get " + scale + " 0", "plu get " + scale + " 12x",
                                    std::string("plu get nowhere 1"), "plu delete " + scale + " 4294967296"}) {
        EXPECT_EQ(Run(args).Status, 2) << args;
    }
    // No scale answers at this address, so the exit status is 1, not the 2 of a bad argument.
    const test::CliRun none = Run("plu get " + AddrToText8(scales_.SilentAddr()) + " 1");
    EXPECT_EQ(none.Status, 1) << none.Err;
}

TEST_F(PLUNumberCli, NewDataTypesByName)
{
    const std::string scale = scales_.Address(0);
    test::WriteFileBytes(dir_ / "text.txt", "free text\r\n");
    EXPECT_EQ(Run("push " + scale + " text text.txt").Status, 0);
    const test::CliRun pull = Run("pull " + scale + " text back.txt");
    EXPECT_EQ(pull.Status, 0) << pull.Err;
    // The text type comes back verbatim, trailing CRLF included.
    EXPECT_EQ(test::ReadFileBytes(dir_ / "back.txt"), "free text\r\n");
    // Each name must be accepted by push with a small two-column file; only the exit status is
    // checked.
    for (const char* name : {"pluextra", "tray", "advancebarcode", "pointplu", "customtext", "customtext2"}) {
        test::WriteFileBytes(dir_ / "in.txt", "ID\tValue\r\n1\tx\r\n");
        EXPECT_EQ(Run(std::string("push ") + scale + " " + name + " in.txt").Status, 0) << name;
    }
}

}  // namespace
}  // namespace scalink
