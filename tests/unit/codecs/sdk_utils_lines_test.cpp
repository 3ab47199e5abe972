/*
 * Pins down how TSDKUtils indexes a text stream into lines and reads them back, across code pages
 * and line-end layouts. GetFileLinesInfo scans the stream and returns a byte offset and byte count
 * for each kept line. ReadLineFromFileStream then decodes one entry, so both calls must use the
 * same stream and code page. ReadAllLines chains them the way callers do, and the parameterized
 * cases compare the decoded lines. The plain tests check raw offsets, null streams, entries
 * outside the stream, a large file-backed line, WriteLineToFileStream and GetFileEncodingType.
 */
#include "items/code_page.h"
#include "items/sdk_utils.h"

#include "codec_test_util.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

using test::Bytes;
using test::Hex;

// Marks placed ahead of encoded text. The index skips a prefix that depends on the code page: two
// bytes for 1200 and 1201, three for 65001.
const std::string kBomUtf8 = "\xEF\xBB\xBF";
const std::string kBomLE = "\xFF\xFE";
const std::string kBomBE = "\xFE\xFF";

// Picks 1201 for big-endian and 1200 otherwise. The bytes are copied into a std::string so they
// can be joined with a mark and handed to Bytes.
std::string Wide(const std::u16string& text, bool bigEndian)
{
    const TMyBytes b = EncodeText(text, bigEndian ? 1201 : 1200);
    return std::string(b.begin(), b.end());
}

// Reads every entry with the code page used for indexing, because offsets and counts are bytes of
// that encoding, not characters.
TMyStrings ReadAllLines(TStream& stream, int32_t codePage)
{
    TMyStrings lines;
    for (const auto& info : TSDKUtils::GetFileLinesInfo(&stream, codePage))
        lines.push_back(TSDKUtils::ReadLineFromFileStream(&stream, info, codePage));
    return lines;
}

// Name becomes the test-name suffix, File is the raw stream content and Lines the expected decoded
// lines in order.
struct TLinesCase {
    const char* Name;
    std::string File;
    int32_t CodePage;
    TMyStrings Lines;
};

class LinesInfoTest : public ::testing::TestWithParam<TLinesCase> {};

TEST_P(LinesInfoTest, IndexesAndReadsTheLines)
{
    const auto& c = GetParam();
    TMemoryStream stream(Bytes(c.File));
    EXPECT_EQ(ReadAllLines(stream, c.CodePage), c.Lines);
}

// A CRLF table with one empty line. All three encodings must give the same three lines, since
// empty lines never reach the index.
const std::u16string kTable = u"ID\tName\r\n1\tApple\r\n\r\n2\tPear\r\n";
const TMyStrings kTableLines = {u"ID\tName", u"1\tApple", u"2\tPear"};

// A lone CR does not end a line: "AB\rCD\nEF" gives "AB\rC", one byte short. Lines made only of
// CRs are dropped like empty ones, a last line without an end is kept, and a trailing half UTF-16
// unit is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinesInfoTest,
    ::testing::Values(
        TLinesCase{"ansi_empty_line_left_out", "ID\tName\r\n1\tApple\r\n\r\n2\tPear\r\n", 0, kTableLines},
        TLinesCase{"utf16le", kBomLE + Wide(kTable, false), 1200, kTableLines},
        TLinesCase{"utf16be", kBomBE + Wide(kTable, true), 1201, kTableLines},
        TLinesCase{"utf8_with_mark", kBomUtf8 + "ID\tName\n1\t\xC3\xA9\n", 65001, {u"ID\tName", u"1\té"}},
        // the mark is skipped whether or not it is there
        TLinesCase{"utf8_without_mark_loses_three_bytes", "ID\tName\n1\tA\n", 65001, {u"Name", u"1\tA"}},
        TLinesCase{"cr_inside_a_line_shortens_it", "AB\rCD\nEF", 0, {u"AB\rC", u"EF"}},
        TLinesCase{"cr_only_lines_left_out", "\r\r\n\r\n\nX", 0, {u"X"}},
        TLinesCase{"last_line_without_end", "A\nB", 0, {u"A", u"B"}},
        TLinesCase{"mark_only_utf8", kBomUtf8, 65001, {}}, TLinesCase{"mark_only_utf16", kBomLE, 1200, {}},
        TLinesCase{"shorter_than_the_skip", "A", 65001, {}},
        TLinesCase{
            "odd_length_utf16_drops_the_half_unit", kBomLE + Wide(u"A\nB", false) + "C", 1200, {u"A", u"B"}},
        TLinesCase{"empty", "", 0, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LinesInfo, OffsetsAndCountsAreBytes)
{
    TMemoryStream ansi(Bytes("ID\tName\r\n1\tApple\r\n\r\n2\tPear\r\n"));
    const TSDKLinesInfo lines = TSDKUtils::GetFileLinesInfo(&ansi, 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Offset, 0);
    EXPECT_EQ(lines[0].Count, 7);
    EXPECT_EQ(lines[1].Offset, 9);
    EXPECT_EQ(lines[2].Offset, 20);
    EXPECT_EQ(lines[2].Count, 6);

    // In UTF-16BE the first line starts after the 2-byte mark. "AB" counts 4 bytes, and CR and LF
    // take 4 more, so "C" starts at 2 + 4 + 4 = 10.
    TMemoryStream wide(Bytes(kBomBE + Wide(u"AB\r\nC", true)));
    const TSDKLinesInfo wideLines = TSDKUtils::GetFileLinesInfo(&wide, 1201);
    ASSERT_EQ(wideLines.size(), 2u);
    EXPECT_EQ(wideLines[0].Offset, 2);
    EXPECT_EQ(wideLines[0].Count, 4);
    EXPECT_EQ(wideLines[1].Offset, 10);
}

TEST(LinesInfo, NoStreamHasNoLines)
{
    EXPECT_TRUE(TSDKUtils::GetFileLinesInfo(nullptr, 0).empty());
    EXPECT_EQ(TSDKUtils::ReadLineFromFileStream(nullptr, {0, 5}, 0), u"");
}

// A 3 MiB line behind a short header, read through TFileStream, must be counted at its full byte
// size and decoded whole.
TEST(LinesInfo, FileStreamsAndMegabyteLinesWork)
{
    test::TempDir dir;
    const std::string big(3 * 1024 * 1024, 'x');
    test::WriteFileBytes(dir / "big.txt", "H\r\n" + big + "\r\n");
    TFileStream file(dir / "big.txt", TFileStream::fmOpenRead);
    const TSDKLinesInfo lines = TSDKUtils::GetFileLinesInfo(&file, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Count, static_cast<int32_t>(big.size()));
    EXPECT_EQ(TSDKUtils::ReadLineFromFileStream(&file, lines[1], 0), std::u16string(big.size(), u'x'));
}

// Entries are clipped to the stream. From offset 4 only two bytes remain, so the result is "ef".
// An offset at the end, a negative offset or a negative count each give empty text.
TEST(LinesInfo, ReadingALineOutsideTheStreamIsCutOrEmpty)
{
    TMemoryStream stream(Bytes("abcdef"));
    EXPECT_EQ(TSDKUtils::ReadLineFromFileStream(&stream, {4, 100}, 0), u"ef");
    EXPECT_EQ(TSDKUtils::ReadLineFromFileStream(&stream, {6, 1}, 0), u"");
    EXPECT_EQ(TSDKUtils::ReadLineFromFileStream(&stream, {-1, 3}, 0), u"");
    EXPECT_EQ(TSDKUtils::ReadLineFromFileStream(&stream, {0, -3}, 0), u"");
}

// Each case expects the encoded text followed by CR and LF in the same code page, so in UTF-16
// each line-end character takes two bytes.
TEST(LinesInfo, WriteLineAppendsCrLfInTheCodePage)
{
    struct TCase {
        int32_t CodePage;
        std::string Bytes;
    };
    for (const TCase& c : {TCase{65001, "c3a9 09 62 0d0a"}, TCase{1200, "e900 0900 6200 0d00 0a00"},
                           TCase{1201, "00e9 0009 0062 000d 000a"}, TCase{936, "a8a6 09 62 0d0a"}}) {
        TMemoryStream stream;
        TSDKUtils::WriteLineToFileStream(&stream, u"é\tb", c.CodePage);
        EXPECT_EQ(stream.Bytes(), Hex(c.Bytes)) << c.CodePage;
    }
    // A null stream must simply return without throwing.
    TSDKUtils::WriteLineToFileStream(nullptr, u"x", 0);
}

// The result comes from the leading mark alone. A partial UTF-8 mark, text without a mark, an
// empty file and a missing file all give 0.
TEST(FileEncodingType, ReadsTheByteOrderMark)
{
    test::TempDir dir;
    struct TCase {
        std::string Content;
        int32_t Expected;
    };
    const TCase cases[] = {{kBomUtf8 + "A", 65001}, {kBomUtf8, 65001}, {kBomLE + "A", 1200}, {kBomLE, 1200},
                           {kBomBE, 1201},          {"\xEF\xBB", 0},   {"ABC", 0},           {"", 0}};
    for (const auto& c : cases) {
        test::WriteFileBytes(dir / "f.txt", c.Content);
        EXPECT_EQ(TSDKUtils::GetFileEncodingType((dir / "f.txt").u16string()), c.Expected)
            << c.Content.size();
    }
    EXPECT_EQ(TSDKUtils::GetFileEncodingType((dir / "missing.txt").u16string()), 0);
}

}  // namespace
}  // namespace scalink
