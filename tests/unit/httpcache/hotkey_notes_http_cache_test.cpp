// The hotkey (3) and notes (5 to 8) HTTP caches: bare key and note records of the 8-digit layouts.
#include "support/plu_files.h"
#include "support/temp_dir.h"
#include "unit/httpcache/host_streams.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace scalink {
namespace {

using test::Hex;
using test::TabFile;

// 1680 bytes is 210 slots of 8 bytes, so key 209 is the last slot, at offset 1672.
constexpr size_t kHotkeyCacheSize = 1680;
constexpr size_t kNoteSize = 1024;

// Copies the hex bytes into the record from offset onward; the caller must keep offset plus length
// inside the record.
void Put(TMyBytes& record, size_t offset, const std::string& hex)
{
    const TMyBytes bytes = Hex(hex);
    std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

class HttpCacheFiles : public ::testing::Test {
protected:
    TMyBytes Build(const std::string& content, int32_t dataType)
    {
        test::WriteFileBytes(in_, content);
        std::filesystem::remove(out_);
        // The old output is removed first, so a file left by an earlier Build can never pass for
        // this one.
        EXPECT_EQ(1, SDK_GetHttpCacheW(in_.u16string().c_str(), out_.u16string().c_str(), dataType));
        const std::string bytes = test::ReadFileBytes(out_);
        return TMyBytes(bytes.begin(), bytes.end());
    }

    test::TempDir dir_;
    std::filesystem::path in_ = dir_ / "in.txt";
    std::filesystem::path out_ = dir_ / "out.bin";
};

TEST_F(HttpCacheFiles, HotkeyTableIsAlwaysWhole)
{
    const TMyBytes empty(kHotkeyCacheSize, 0);
    EXPECT_EQ(Build("ButtonIndex\tValue\r\n", SDK_DT_HOTKEY), empty);
    EXPECT_EQ(Build("", SDK_DT_HOTKEY), empty);
}

TEST_F(HttpCacheFiles, HotkeysPlacedByButtonIndexOrInFileOrder)
{
    TMyBytes byIndex(kHotkeyCacheSize, 0);
    // A special key such as -3 puts 03 at byte 1 and AA at byte 7 of its slot; ordinary values are
    // big-endian, for example 123 is 7B and 123456 is 00 01 E2 40.
    Put(byIndex, 5 * 8, "00 03 00 00 00 00 00 AA");  // special key -3 on key 5
    Put(byIndex, 209 * 8, "00 00 00 7B");
    Put(byIndex, 0, "00 01 E2 40");
    // Row 210 lies past the last slot and row x is not a number, so the expected table holds only
    // the first three rows.
    const std::string rows = "5\t-3\r\n209\t123\r\n0\t123456\r\n210\t9\r\nx\t9\r\n";
    EXPECT_EQ(Build("ButtonIndex\tValue\r\n" + rows, SDK_DT_HOTKEY), byIndex);
    // Column names match in any letter case and in any order, so swapping the columns gives the
    // same table.
    EXPECT_EQ(Build("value\tbuttonindex\r\n-3\t5\r\n123\t209\r\n123456\t0\r\n", SDK_DT_HOTKEY), byIndex);
    // A lone LF ends a line in the cache's input as well.
    EXPECT_EQ(Build("ButtonIndex\tValue\n5\t-3\n209\t123\n0\t123456\n", SDK_DT_HOTKEY), byIndex);

    // With no ButtonIndex column the rows fill slots 0, 1 and 2 in file order; 11 and 13 become 0B
    // and 0D.
    TMyBytes inOrder(kHotkeyCacheSize, 0);
    Put(inOrder, 0, "00 00 00 0B");
    Put(inOrder, 8, "00 03 00 00 00 00 00 AA");
    Put(inOrder, 16, "00 00 00 0D");
    EXPECT_EQ(Build(test::EncodeForm("Value\r\n11\r\n-3\r\n13\r\n", test::TextForm::Utf16BE), SDK_DT_HOTKEY),
              inOrder);
}

TEST_F(HttpCacheFiles, NotesOfEveryTypeGiveTheSameRecords)
{
    // Two Chinese characters and an A: five bytes of code page 936, whatever the system's code page
    // (the file is marked UTF-8).
    const std::string content = TabFile({"LFCode", "Value"},
                                        {{"0",
                                          "\xE4\xB8\xAD\xE6\x96\x87"
                                          "A"},
                                         {"7", "<B>x</B>{$0D}y"}},
                                        true);
    // Two rows give two 1024-byte records, one after the other.
    TMyBytes expected(2 * kNoteSize, 0);
    // After a 4-byte big-endian LFCode (0 here) come a byte, a big-endian length of 5, and the
    // five code-page-936 bytes.
    Put(expected, 4, "01 00 05 D6 D0 CE C4 41");
    // The second record carries LFCode 7; <B> and </B> become 1F 31 and 1F 30, and {$0D} becomes
    // the single byte 0D, which gives the length 7.
    Put(expected, kNoteSize, "00 00 00 07 02 00 07 1F 31 78 1F 30 0D 79");
    for (const int32_t type : {SDK_DT_NOTE1, SDK_DT_NOTE2, SDK_DT_NOTE3, SDK_DT_NOTE4}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Build(content, type), expected);
    }
}

TEST_F(HttpCacheFiles, NoteLengthCountsTheWholeText)
{
    const TMyBytes out = Build(TabFile({"Value"}, {{std::string(1500, 'z')}}), SDK_DT_NOTE1);
    ASSERT_EQ(out.size(), kNoteSize);
    // The length field holds the full 1500 (05 DC after the 01), even though the record keeps only
    // 1011 of the z's.
    EXPECT_EQ(TMyBytes(out.begin() + 4, out.begin() + 7), Hex("01 05 DC"));
    EXPECT_EQ(std::count(out.begin() + 7, out.end(), 'z'), 1011);
}

TEST_F(HttpCacheFiles, NotesEndAtAMalformedRowAndStopAtTenThousand)
{
    // The second row has no Value, so reading stops there; the third row is lost and only one
    // record is written.
    EXPECT_EQ(Build(TabFile({"LFCode", "Value"}, {{"1", "a"}, {"2"}, {"3", "c"}}), SDK_DT_NOTE2).size(),
              kNoteSize);

    std::string many = "LFCode\tValue\r\n";
    for (int i = 1; i <= 12000; ++i) many += std::to_string(i) + "\tn\r\n";
    const TMyBytes out = Build(many, SDK_DT_NOTE3);
    // 12000 rows are offered but output stops at 10000 records; the last one carries LFCode 10000,
    // which is 00 00 27 10.
    ASSERT_EQ(out.size(), 10000 * kNoteSize);
    EXPECT_EQ(TMyBytes(out.end() - kNoteSize, out.end() - kNoteSize + 4), Hex("00 00 27 10"));
}

}  // namespace
}  // namespace scalink
