// scalink pull, delete and pricelog for what scales record: sales, price changes, the operation
// log, the weight and the scale's files, against emulated scales seeded as scalesim seeds them.
#include "support/ip_address.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "tools/scalesim/record_log_handlers.h"
#include "tools/scalesim/record_log_seed.h"
#include "tools/scalesim/scale_file_handlers.h"
#include "tools/scalesim/weight_handlers.h"
#include "unit/cli/cli_run.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

// Each test seeds its own records into one emulated scale with the scalesim helpers, then runs the
// tool in a fresh temp directory.
class RecordsCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFileBytes(
            dir_ / "TcpConfig.ini",
            "[System]\nGetDeviceTimeOut=200\nGetDeviceTryCount=1\nSyncTimeOut=300\nSyncTryCount=2\n");
    }
    test::CliRun Run(const std::string& args) const { return test::RunScalink(dir_.path(), args); }
    // Lines counts CRLF pairs, so a last line without CRLF does not count; a pulled file of N
    // records with its header gives N + 1.
    size_t Lines(const std::string& name) const
    {
        const std::string text = test::ReadFileBytes(dir_ / name);
        size_t lines = 0;
        // The search resumes two bytes on, past the pair just found, so each CRLF is counted once.
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
        return lines;
    }

    test::TempDir dir_;
    test::TestScales scales_{1};
};

TEST_F(RecordsCli, SalesPulledThenDeleted)
{
    const std::string scale = scales_.Address(0);
    sim::SeedSales(scales_[0], 25);
    const test::CliRun pull = Run("pull " + scale + " sales out/sales.txt");
    EXPECT_EQ(pull.Status, 0) << pull.Err;
    EXPECT_NE(pull.Out.find("pulled 25 records"), std::string::npos) << pull.Out;
    // 26 is the header plus the 25 seeded sales.
    EXPECT_EQ(Lines("out/sales.txt"), 26u);
    EXPECT_EQ(Run("delete " + scale + " sales").Status, 0);
    EXPECT_EQ(scales_[0].Store().Count(sim::kKindSales), 0u);
}

TEST_F(RecordsCli, PriceLogReadAndCleared)
{
    const std::string scale = scales_.Address(0);
    sim::SeedPriceChanges(scales_[0], 40);
    // pricelog45 reads the 40 seeded changes; the file has the header plus 40 rows, or 41 lines.
    const test::CliRun pull = Run("pull " + scale + " pricelog45 p45.txt");
    EXPECT_EQ(pull.Status, 0) << pull.Err;
    EXPECT_EQ(Lines("p45.txt"), 41u);

    // Unlike a pull, pricelog writes the file and also clears the log, so both price-change stores
    // must be empty afterwards.
    const test::CliRun clear = Run("pricelog " + scale + " prices.txt");
    EXPECT_EQ(clear.Status, 0) << clear.Err;
    EXPECT_NE(clear.Out.find("cleared"), std::string::npos) << clear.Out;
    EXPECT_EQ(Lines("prices.txt"), 41u);
    EXPECT_EQ(scales_[0].Store().Count(sim::kKindPriceChanges), 0u);
    EXPECT_EQ(scales_[0].Store().Count(sim::kKindPriceChanges45), 0u);

    // An empty log: only the header, and still success.
    EXPECT_EQ(Run("pricelog " + scale + " empty.txt").Status, 0);
    EXPECT_EQ(Lines("empty.txt"), 1u);

    // A fault is set on the emulated scale; the tool must report error 265 and exit with 3.
    scales_[0].Faults().Add(sim::TSimFault::Error(1, 0x65F1));
    const test::CliRun refused = Run("pricelog " + scale + " refused.txt");
    EXPECT_EQ(refused.Status, 3);
    EXPECT_NE(refused.Err.find("error 265"), std::string::npos) << refused.Err;
    EXPECT_EQ(Run("pricelog " + AddrToText8(scales_.SilentAddr()) + " x.txt").Status, 1);
    // 300 is not a valid octet, so the address is refused before any connection, with status 2.
    EXPECT_EQ(Run("pricelog 300.1.1.1 x.txt").Status, 2);
}

TEST_F(RecordsCli, OperationLogWeightAndFiles)
{
    const std::string scale = scales_.Address(0);
    sim::SeedOperationLog(scales_[0], 12);
    // The weight is negative, and the file must carry the sign through.
    sim::SetWeight(scales_[0], -250);
    const TMyBytes database(3000, 0x5A);
    sim::SetScaleFile(scales_[0], sim::kKindDatabase, database);
    sim::SetScaleFile(scales_[0], sim::kKindLogArchive, TMyBytes(10, 1));

    EXPECT_EQ(Run("pull " + scale + " oplog ops.txt").Status, 0);
    EXPECT_EQ(Lines("ops.txt"), 13u);
    EXPECT_EQ(Run("pull " + scale + " weight w.txt").Status, 0);
    // The weight file is a UTF-8 BOM, a Weight header and the value, each line ending in CRLF.
    EXPECT_EQ(test::ReadFileBytes(dir_ / "w.txt"), "\xEF\xBB\xBFWeight\r\n-250\r\n");
    EXPECT_EQ(Run("pull " + scale + " database db.bin").Status, 0);
    EXPECT_EQ(test::ReadFileBytes(dir_ / "db.bin"), std::string(3000, 0x5A));
    EXPECT_EQ(Run("pull " + scale + " logarchive logs.zip").Status, 0);
    // The scale was given 10 bytes, but the pulled file is expected to be 2048 bytes; only its
    // size is checked.
    EXPECT_EQ(test::ReadFileBytes(dir_ / "logs.zip").size(), 2048u);
}

// The RX4 files by their names, both ways and byte for byte.
TEST_F(RecordsCli, Rx4FilesBothWays)
{
    const std::string scale = scales_.Address(0);
    std::string keys(2500, '\0');
    // 7 shares no factor with 256, so i * 7 cycles through every byte value, zero, CR and LF
    // included; any text-mode change to the file would show.
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<char>(i * 7);
    test::WriteFileBytes(dir_ / "keys.bin", keys);
    test::WriteFileBytes(dir_ / "param.bin", std::string(1000, 'p'));
    // rx4program takes the same keys file as rx4hotkeyfile; only the push status is checked.
    for (const std::string name : {"rx4hotkeyfile keys.bin", "rx4parameter param.bin", "rx4program keys.bin"}) {
        const test::CliRun push = Run("push " + scale + " " + name);
        EXPECT_EQ(push.Status, 0) << name << push.Err;
    }
    const test::CliRun pull = Run("pull " + scale + " rx4hotkeyfile out/keys.bin");
    EXPECT_EQ(pull.Status, 0);
    EXPECT_EQ(test::ReadFileBytes(dir_ / "out/keys.bin"), keys);
    // Files are counted in bytes, not in the packets that carried them.
    EXPECT_NE(pull.Out.find("pulled 2500 bytes from " + scale), std::string::npos) << pull.Out;
    // An action the data type does not have fails before anything is counted.
    const test::CliRun noUpload = Run("pull " + scale + " rx4program out/program.bin");
    EXPECT_EQ(noUpload.Status, 3);
    EXPECT_NE(noUpload.Err.find("pull failed: error 257"), std::string::npos) << noUpload.Err;
    EXPECT_EQ(Run("pull " + scale + " rx4parameter out/param.bin").Status, 0);
    EXPECT_EQ(test::ReadFileBytes(dir_ / "out/param.bin"), std::string(1000, 'p'));

    // A file holding only a space and CRLF has no data, and the push is refused with error 320.
    test::WriteFileBytes(dir_ / "blank.txt", " \r\n");
    const test::CliRun empty = Run("push " + scale + " rx4hotkeytable blank.txt");
    EXPECT_EQ(empty.Status, 3);
    EXPECT_NE(empty.Err.find("error 320"), std::string::npos) << empty.Err;
}

}  // namespace
}  // namespace scalink
