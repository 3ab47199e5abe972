// The PLU HTTP cache (data type 0): bare 512-byte records, the PLU record's fields up to offset 339
// and the discount schedules from 340, checked byte for byte against records laid out by hand.
#include "support/plu_files.h"
#include "support/temp_dir.h"
#include "unit/httpcache/host_streams.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace scalink {
namespace {

using test::Hex;
using test::ReadFileBytes;
using test::TabFile;
using test::WriteFileBytes;

constexpr size_t kRecordSize = 512;

struct FieldCase {
    std::string Column;
    std::string Value;
    size_t Offset;
    std::string Bytes;  // hexadecimal; empty: the column writes nothing
};

// One value for every column the cache knows, and a few it ignores.
const std::vector<FieldCase> kEveryField = {
    {"LFCode", "1000000", 0, "00 0F 42 40"},
    {"ItemCode", "1234", 4, "00 00 00 00 00 00 12 34"},
    {"Department", "7", 12, "07"},
    {"Name1", "Apple{$0D}X", 13, "41 70 70 6C 65 0D 58"},
    {"Name2", "\xE8\x8B\xB9\xE6\x9E\x9C", 53, "C6 BB B9 FB"},
    {"Name3", "N3", 93, "4E 33"},
    {"Label1", "2", 133, "02"},
    {"Label2", "3", 134, "03"},
    {"BarcodeType1", "4", 135, "04"},
    {"BarcodeType2", "5", 136, "05"},
    {"UnitPrice", "12.345", 137, "00 00 00 00 12 34"},  // times 100, ties to even
    {"WeightUnit", "1", 143, "01"},
    {"TareWeight", "150", 144, "00 00 01 50"},
    {"ProducedDateTime", "2024-03-05 14:30", 148, "20 24 03 05 14 30"},
    {"PackageDate", "258", 154, "01 02"},
    {"PackageTime", "9", 156, "09"},
    {"ValidDays", "30", 157, "00 1E"},
    {"FreshDays", "5", 159, "00 05"},
    {"ValidDateCountF", "6", 161, "06"},
    {"ProducedDateF", "7", 162, "07"},
    {"PackageDateF", "8", 163, "08"},
    {"ValidDateF", "9", 164, "09"},
    {"FreshDateF", "10", 165, "0A"},
    {"DiscountFlag", "1", 166, "01"},
    {"DiscountUnitPrice", "9.99", 167, "00 00 00 00 09 99"},
    {"DiscountStartDateTime", "2024/12/31", 173, "20 24 12 31 00 00"},
    {"DiscountEndDateTime", "2025-01-02 03:04", 179, "20 25 01 02 03 04"},
    {"ChangePriceFlag", "1", 185, "01"},
    {"ChangePriceMax", "5000", 186, "00 00 00 00 50 00"},
    {"ChangePriceMin", "100", 192, "00 00 00 00 01 00"},
    {"YHMsgNo", "12", 198, "00 0C"},
    {"YHMsgDept", "3", 200, "00 03"},
    {"LotNumber", "LOT-7", 202, "4C 4F 54 2D 37"},
    {"MaxWeight", "1500", 222, "05 DC"},
    {"MinWeight", "20", 224, "00 14"},
    {"OncePcs", "4", 226, "04"},
    {"VipPrice", "8.5", 243, "00 00 00 00 08 50"},
    {"TaxRate", "13", 249, "05 14"},
    {"discountRate", "90", 251, "5A"},
    {"IceRate", "7", 252, "00 07"},
    {"PackageType", "9", 254, ""},
    {"PackagePrice", "9", 255, ""},
    {"PackageWeightMax", "9", 259, ""},
    {"PackageWeightMin", "9", 263, ""},
    // bytes 40..49 of the column's own text
    {"NameExpand", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx", 267,
     "6F 70 71 72 73 74 75 76 77 78"},
    {"customPcs", "PCS", 327, "50 43 53"},
    {"datePrintFlag", "1", 337, "01"},
    {"aiShowPriority", "2", 338, "02"},
    {"protocolVarietas", "7", 340, "00 01"},  // 1 whatever the column holds
    {"happyHourDiscountType", "2", 342, "02"},
    {"hhdStep1Start", "1", 343, "00 00 00 01"},
    {"hhdStep1End", "10", 347, "00 00 00 0A"},
    {"hhdStep1Price", "150", 351, "00 00 00 00 01 50"},
    {"hhdStep2Start", "11", 357, "00 00 00 0B"},
    {"hhdStep2End", "20", 361, "00 00 00 14"},
    {"hhdStep2Price", "1.50", 365, ""},  // a schedule price is a whole number: this is none
    {"hhdStartTime", "202401010800", 371, "20 24 01 01 08 00"},
    {"hhdEndTime", "202412312000", 377, "20 24 12 31 20 00"},
    {"hhdWeekMask", "127", 383, "7F"},
    {"normalDiscountType", "1", 384, "01"},
    {"ndStep1Start", "100000", 385, "00 01 86 A0"},
    {"ndStep1End", "-1", 389, "FF FF FF FF"},
    {"ndStep1Price", "999999999999", 393, "99 99 99 99 99 99"},
    {"ndStep2Start", "x", 399, ""},
    {"ndStep2End", "65536", 403, "00 01 00 00"},
    {"ndStep2Price", "42", 407, "00 00 00 00 00 42"},
    {"ndStartTime", "800", 413, "00 00 00 00 08 00"},
    {"ndEndTime", "2000", 419, "00 00 00 00 20 00"},
    {"ndWeekMask", "3", 425, "03"},
    // The PLU record's fields from 340 on are not in this record.
    {"Attachment0", "1", 360, ""},
    {"trayID", "5", 460, ""},
    {"PackageHeight", "6", 464, ""},
    {"PcsPrice", "1.00", 466, ""},
    {"SpeedCode", "ABC", 472, ""},
    {"Reserve", "5", 227, ""},  // the first Reserve: BIN of 16 bytes writes nothing
};

void Put(TMyBytes& record, size_t offset, const std::string& hex)
{
    const TMyBytes bytes = Hex(hex);
    std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Alternate letter case, so that the columns match whatever their case.
std::string MixCase(const std::string& name, size_t seed)
{
    std::string out = name;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>((i + seed) % 2 ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

class PLUHttpCache : public ::testing::Test {
protected:
    int32_t Build(const std::string& content)
    {
        WriteFileBytes(in_, content);
        return SDK_GetHttpCacheW(in_.u16string().c_str(), out_.u16string().c_str(), SDK_DT_PLU);
    }
    TMyBytes Output() const
    {
        const std::string bytes = ReadFileBytes(out_);
        return TMyBytes(bytes.begin(), bytes.end());
    }

    test::TempDir dir_;
    std::filesystem::path in_ = dir_ / "plu.txt";
    std::filesystem::path out_ = dir_ / "web" / "cache" / "plu.bin";
};

TEST_F(PLUHttpCache, OneRowCoversEveryField)
{
    test::TTextRow header;
    test::TTextRow values;
    TMyBytes expected(kRecordSize, 0);
    for (size_t i = 0; i < kEveryField.size(); ++i) {
        header.push_back(i % 3 == 0 ? MixCase(kEveryField[i].Column, i) : kEveryField[i].Column);
        values.push_back(kEveryField[i].Value);
        Put(expected, kEveryField[i].Offset, kEveryField[i].Bytes);
    }
    ASSERT_EQ(1, Build(TabFile(header, {values, values}, /*withBom=*/true)));
    TMyBytes twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    const TMyBytes out = Output();
    ASSERT_EQ(out.size(), twice.size());
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], twice[i]) << "byte " << i % kRecordSize;
}

TEST_F(PLUHttpCache, ProtocolVarietasOnlyWithItsColumn)
{
    ASSERT_EQ(1, Build(TabFile({"LFCode"}, {{"0"}, {"5"}})));
    TMyBytes without(2 * kRecordSize, 0);
    Put(without, kRecordSize, "00 00 00 05");  // LFCode 0 is a number like any other: no row skipped
    EXPECT_EQ(Output(), without);

    ASSERT_EQ(1, Build(TabFile({"protocolVarietas", "LFCode"}, {{"", "0"}, {"0", "5"}})));
    TMyBytes with = without;
    Put(with, 340, "00 01");
    Put(with, kRecordSize + 340, "00 01");
    EXPECT_EQ(Output(), with);
}

TEST_F(PLUHttpCache, Name1DoesNotSpillIntoNameExpand)
{
    const std::string name(50, 'N');
    ASSERT_EQ(1, Build(TabFile({"Name1"}, {{name}})));
    TMyBytes expected(kRecordSize, 0);
    std::fill_n(expected.begin() + 13, 40, 'N');
    EXPECT_EQ(Output(), expected);
}

TEST_F(PLUHttpCache, EmptyHeaderOnlyAndMalformedInputs)
{
    struct Case {
        const char* Name;
        std::string Content;
        size_t Records;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"header only", "LFCode\tName1\r\n", 0},
        {"header only, UTF-16", test::EncodeForm("LFCode\r\n", test::TextForm::Utf16LE), 0},
        {"second of three rows has a value too many",
         TabFile({"LFCode", "Name1"}, {{"1", "a"}, {"2", "b", "c"}, {"3", "d"}}), 1},
        {"second of three rows has a value too few",
         TabFile({"LFCode", "Name1"}, {{"1", "a"}, {"2"}, {"3", "d"}}), 1},
        {"LF line ends", "LFCode\n1\n2\n\n3\n", 3},
        {"blank lines are not rows", "LFCode\r\n\r\n1\r\n\r\n\r\n2\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(1, Build(c.Content));
        ASSERT_TRUE(std::filesystem::exists(out_));
        EXPECT_EQ(Output().size(), c.Records * kRecordSize);
    }
}

TEST_F(PLUHttpCache, CapsAtTwentyThousandRows)
{
    ASSERT_EQ(1, Build(test::NumberedPLUFile(1, 20001)));
    const TMyBytes out = Output();
    ASSERT_EQ(out.size(), 20000 * kRecordSize);
    EXPECT_EQ(TMyBytes(out.end() - kRecordSize, out.end() - kRecordSize + 4), Hex("00 00 4E 20"));
}

}  // namespace
}  // namespace scalink
