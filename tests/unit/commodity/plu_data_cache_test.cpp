// The PLU data cache: the PLU item in stream mode behind SDK_GetDataCache / SDK_GetDataCacheW.
#include "items/code_page.h"
#include "protocol/sttp_frame.h"
#include "support/plu_files.h"
#include "support/temp_dir.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace scalink {
namespace {

using test::Hex;
using test::ReadFileBytes;
using test::TabFile;
using test::WriteFileBytes;

// Each packet wraps one 512-byte record. The tests below find the record's first byte at packet
// byte 14, so the other 16 bytes are 14 before the record and 2 after it.
constexpr size_t kPacketSize = 528;

// Copies bytes into a record at a fixed offset. std::copy does no bounds check, so callers must
// keep offset plus size within the 512-byte record.
void Put(TMyBytes& record, size_t offset, const std::vector<uint8_t>& bytes)
{
    std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Builds the packet the output should hold for one record. param is the row's position counted
// from 0, which the CapsAtTwentyThousandRows test reads back through GetHeadInfo.
TMyBytes Packet(uint16_t param, const TMyBytes& record)
{
    return TSttpProtocol::Package(kSttpSign, 0, 0xD520, param, 0, record);
}

class PLUDataCache : public ::testing::Test {
protected:
    // Writes the content as the input file and runs the wide-name entry point. out_ lies under two
    // folders that do not exist yet, so a result of 1 with readable output shows the call creates
    // them.
    int32_t Build(const std::string& content, int32_t dataType = SDK_DT_PLU)
    {
        WriteFileBytes(in_, content);
        return SDK_GetDataCacheW(in_.u16string().c_str(), out_.u16string().c_str(), dataType);
    }
    // Reads the whole output file back as bytes for a byte-for-byte comparison.
    TMyBytes Output() const
    {
        const std::string bytes = ReadFileBytes(out_);
        return TMyBytes(bytes.begin(), bytes.end());
    }

    test::TempDir dir_;
    std::filesystem::path in_ = dir_ / "plu.txt";
    std::filesystem::path out_ = dir_ / "cache" / "deeper" / "plu.bin";
};

TEST_F(PLUDataCache, PacketsHoldTheRecordsByteForByte)
{
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";  // 50 bytes
    ASSERT_EQ(1, Build(TabFile({"LFCode", "ItemCode", "Name1", "UnitPrice", "TaxRate", "ProducedDateTime",
                                "protocolVarietas", "NameExpand", "unknownColumn"},
                               {{"1000000", "1234", "\xE8\x8B\xB9\xE6\x9E\x9C", "12.34", "13", "", "7", "", "x"},
                                {"0", "5", "Apple{$09}Pie", "0.125", "", "2024-03-05 14:30", "", longName, ""},
                                {"7", "", longName, "0.375", "6.5", "2024/12/31", "", "", ""}},
                               /*withBom=*/true)));

    // First row: LFCode 1000000 is 0x000F4240 in four binary bytes, and ItemCode 1234 is BCD in
    // eight bytes.
    TMyBytes first(512, 0);
    Put(first, 0, Hex("00 0F 42 40"));
    Put(first, 4, Hex("00 00 00 00 00 00 12 34"));
    Put(first, 13, Hex("C6 BB B9 FB"));  // the two CJK characters in code page 936
    // UnitPrice 12.34 is stored as the BCD digits 1234, that is, in hundredths.
    Put(first, 137, Hex("00 00 00 00 12 34"));
    // The empty ProducedDateTime is not left at zero: the expected bytes hold the BCD digits
    // 18991230 0000.
    Put(first, 148, Hex("18 99 12 30 00 00"));
    // TaxRate 13 becomes 1300 = 0x0514, a 16-bit binary value in hundredths. protocolVarietas 7
    // and the unknown column leave no bytes anywhere in the record.
    Put(first, 249, Hex("05 14"));

    // Second row: LFCode 0 leaves bytes 0..3 zero, and the {$09} markup in Name1 becomes a single
    // tab byte.
    TMyBytes second(512, 0);
    Put(second, 4, Hex("00 00 00 00 00 00 00 05"));
    Put(second, 13, TMyBytes{'A', 'p', 'p', 'l', 'e', '\t', 'P', 'i', 'e'});
    // 0.125 is 12.5 hundredths and is stored as 12, while 0.375 in the third row is 37.5 and is
    // stored as 38, so halves go to the even digit.
    Put(second, 137, Hex("00 00 00 00 00 12"));
    // A date with a time writes year, month, day, hour and minute as twelve BCD digits. The empty
    // TaxRate leaves bytes 249..250 zero.
    Put(second, 148, Hex("20 24 03 05 14 30"));
    // NameExpand given as a column takes bytes 40..49 of its own text.
    Put(second, 267, TMyBytes(longName.begin() + 40, longName.end()));

    TMyBytes third(512, 0);
    Put(third, 0, Hex("00 00 00 07"));
    // Without a NameExpand column Name1 keeps its first 40 bytes and does not spill.
    Put(third, 13, TMyBytes(longName.begin(), longName.begin() + 40));
    Put(third, 137, Hex("00 00 00 00 00 38"));
    // Slashes are accepted as date separators, and a missing time gives 00 00.
    Put(third, 148, Hex("20 24 12 31 00 00"));
    // TaxRate 6.5 gives 650 = 0x028A.
    Put(third, 249, Hex("02 8A"));

    TMyBytes expected;
    // Packets follow the rows in order with params 0, 1 and 2. The output is their plain
    // concatenation, with nothing between them.
    for (const auto& packet : {Packet(0, first), Packet(1, second), Packet(2, third)}) {
        ASSERT_EQ(packet.size(), kPacketSize);
        expected.insert(expected.end(), packet.begin(), packet.end());
    }
    EXPECT_EQ(Output(), expected);
}

TEST_F(PLUDataCache, RowWithTooFewValuesEndsTheCache)
{
    // The second row has one value for two columns. Only the first row's packet is written, so the
    // third row is dropped as well, yet the call still returns 1.
    ASSERT_EQ(1, Build(TabFile({"LFCode", "Name1"}, {{"1", "a"}, {"2"}, {"3", "c"}})));
    EXPECT_EQ(Output().size(), kPacketSize);
}

TEST_F(PLUDataCache, EmptyAndHeaderOnlyFilesGiveAnEmptyCache)
{
    // An empty input still succeeds and creates an empty output file.
    ASSERT_EQ(1, Build(""));
    EXPECT_TRUE(std::filesystem::exists(out_));
    EXPECT_TRUE(Output().empty());
    ASSERT_EQ(1, Build("LFCode\tName1\r\n"));
    EXPECT_TRUE(Output().empty());
}

TEST_F(PLUDataCache, CapsAtTwentyThousandRows)
{
    // Of 20001 numbered rows only the first 20000 become packets, and the call still returns 1.
    ASSERT_EQ(1, Build(test::NumberedPLUFile(1, 20001)));
    const TMyBytes out = Output();
    ASSERT_EQ(out.size(), 20000 * kPacketSize);
    // The last packet is row 19999 with PLU number 20000.
    const TMyBytes last(out.end() - kPacketSize, out.end());
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(last).Param, 19999);
    // Packet bytes 14..17 are the record's LFCode: 0x00004E20 = 20000.
    EXPECT_EQ(TMyBytes(last.begin() + 14, last.begin() + 18), Hex("00 00 4E 20"));
}

TEST_F(PLUDataCache, FailuresReturnZero)
{
    // A data type without a data cache: 0 and nothing written.
    EXPECT_EQ(0, Build(TabFile({"LFCode"}, {{"1"}}), SDK_DT_DEPARTMENT));
    EXPECT_FALSE(std::filesystem::exists(out_));
    // A missing input file.
    EXPECT_EQ(0, SDK_GetDataCacheW((dir_ / "missing.txt").u16string().c_str(), out_.u16string().c_str(), 0));
    EXPECT_FALSE(std::filesystem::exists(out_));
    // An output folder that cannot be made (a file stands in its way).
    WriteFileBytes(dir_ / "blocker", "x");
    WriteFileBytes(in_, TabFile({"LFCode"}, {{"1"}}));
    EXPECT_EQ(0, SDK_GetDataCacheW(in_.u16string().c_str(), (dir_ / "blocker" / "plu.bin").u16string().c_str(), 0));
    // A negative price has no packed-decimal form.
    EXPECT_EQ(0, Build(TabFile({"LFCode", "UnitPrice"}, {{"1", "-2"}})));
    // Null names read as empty text.
    EXPECT_EQ(0, SDK_GetDataCacheW(nullptr, nullptr, 0));
    EXPECT_EQ(0, SDK_GetDataCache(nullptr, nullptr, 0));
}

TEST_F(PLUDataCache, EightBitFileNames)
{
    WriteFileBytes(in_, TabFile({"LFCode"}, {{"1"}, {"2"}}));
    const std::string in = in_.string();
    const std::string out = out_.string();
    // The 8-bit entry point takes the same paths as narrow strings and gives one packet per row.
    ASSERT_EQ(1, SDK_GetDataCache(in.c_str(), out.c_str(), SDK_DT_PLU));
    EXPECT_EQ(Output().size(), 2 * kPacketSize);
}

}  // namespace
}  // namespace scalink
