// Label transfers against an emulated scale: the label format's pages, the background picture's
// packed bits, the label file's blocks and its upload byte for byte, the label directory, and a scale
// that refuses, stays silent or answers short.
#include "integration/tables_fixture.h"
#include "label/label_file_payload.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "tools/scalesim/sim_dumper.h"

#include <random>

namespace scalink::test {
namespace {

using sim::TSimFault;

// Rows passed to Label may hold fewer cells than these nine columns; missing cells stay empty.
const TTextRow kHeader = {"ElementType1", "ElementType2", "X", "Y", "Width", "Height", "LableNo", "Text", "PenWidth"};

class LabelTransferTest : public TablesTest {
protected:
    // Writes an import file with kHeader in the test folder and returns its path in the form
    // RunTask takes.
    std::u16string Label(const std::string& name, const std::vector<TTextRow>& rows)
    {
        return ImportFile(name, kHeader, rows);
    }
    // Reads the file named by a UTF-16 path as bytes.
    TMyBytes FileBytes(const std::u16string& name) const
    {
        const std::string bytes = ReadFileBytes(std::filesystem::path(name));
        return TMyBytes(bytes.begin(), bytes.end());
    }
};

TEST_F(LabelTransferTest, FormatPagesCarryTheLabelNumberAndTheRecords)
{
    std::vector<TTextRow> rows{{"0", "", "0", "0", "40", "30", "300"}};
    // Device rows at x = i mm, y 2, width 3, height 4; at 8 dots per mm the records hold 8i, 16,
    // 24 and 32.
    for (int i = 1; i <= 8; ++i) rows.push_back({"5", "1", std::to_string(i), "2", "3", "4"});
    rows.push_back({"200", "3", "1", "1", "5", "5"});  // background: not a record
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_LABEL, Label("format.txt", rows))), TTriple(0, 2, 2));

    const auto frames = Received(0xD525);
    ASSERT_EQ(frames.size(), 2u);
    TMyBytes pages;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].Head.Param, i);
        // 300 mod 256 is 44.
        EXPECT_EQ(frames[i].Head.PackageNO, 44) << "label 300 in 8 bits";
        pages.insert(pages.end(), frames[i].Data.begin(), frames[i].Data.end());
    }
    // Two 256-byte pages of 32-byte slots. The label record is in slot 0, and each device record i
    // is in slot i.
    TMyBytes expected(512, 0);
    // Width 320 (0x0140) and height 240 (0x00F0) dots as little-endian words, and 9 records (the
    // label and eight devices) in byte 15.
    const uint8_t labelRecord[] = {0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x01, 0xF0, 0x00, 0, 0, 0, 9};
    std::copy(std::begin(labelRecord), std::end(labelRecord), expected.begin());
    for (int i = 1; i <= 8; ++i) {
        const uint8_t record[] = {5, 1, 0, 0, static_cast<uint8_t>(8 * i), 0, 16, 0, 24, 0, 32, 0};
        std::copy(std::begin(record), std::end(record), expected.begin() + 32 * i);
    }
    EXPECT_EQ(pages, expected);
    ASSERT_EQ(Stored(SDK_DT_LABEL).size(), 1u);
    EXPECT_EQ(Stored(SDK_DT_LABEL)[0], expected);

    // Seven records and the zero slot fill one page.
    rows.resize(7);
    scales_[0].ClearReceived();
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_LABEL, Label("seven.txt", rows))), TTriple(0, 1, 1));
    EXPECT_EQ(Received(0xD525).size(), 1u);

    // The upload exports the first record of the scale's answer in the 20 record columns.
    EXPECT_EQ(Last(RunTask(ptUp, SDK_DT_LABEL, ExportFile("format_up.txt"))), TTriple(0, 1, 1));
    const auto lines = ExportLines("format_up.txt");
    ASSERT_GE(lines.size(), 2u);
    // rfind at position 0 checks that the header starts with these columns.
    EXPECT_EQ(lines[0].rfind("ElementType1\tElementType2\tElementType3\tProperty\tX\tY\tWidth\tHeight", 0), 0u);
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '\t'), 19);
}

TEST_F(LabelTransferTest, BackgroundRowsStartInTheMiddleOfAByte)
{
    // 30.5 x 1 mm: 244 x 8 dots; a line along row 1 sets bits 244 to 487.
    const auto file = Label("bg.txt", {{"0", "", "0", "0", "30.5", "1", "2"}, {"200", "2", "0", "0.125", "30.5", "0"}});
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_LABEL_BACKGROUND, file)), TTriple(0, 1, 1));
    const auto frames = Received(0xD526);
    ASSERT_EQ(frames.size(), 1u);
    // PackageNO carries the label number 2.
    EXPECT_EQ(frames[0].Head.PackageNO, 2);
    TMyBytes expected(256, 0);
    // Byte 30 holds bits 240 to 247, and only 244 to 247 are on the line. Bytes 31 to 60 hold bits
    // 248 to 487.
    expected[30] = 0x0F;
    std::fill(expected.begin() + 31, expected.begin() + 61, 0xFF);
    EXPECT_EQ(frames[0].Data, expected);
    EXPECT_EQ(Stored(SDK_DT_LABEL_BACKGROUND), std::vector<TMyBytes>{expected});

    // Without a label row: 448 x 320 dots, 17920 bytes in 70 pages, all white.
    scales_[0].ClearReceived();
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_LABEL_BACKGROUND, Label("nolabel.txt", {{"200", "9"}}))), TTriple(0, 70, 70));
    const auto white = Received(0xD526);
    ASSERT_EQ(white.size(), 70u);
    EXPECT_EQ(white[69].Head.Param, 69);
    EXPECT_EQ(white[69].Data, TMyBytes(256, 0));
}

TEST_F(LabelTransferTest, BackgroundIsSentInWholeBytesOnly)
{
    // A border rectangle on labels whose dots do not fill whole bytes: the scale receives
    // (width x height) div 8 bytes in ceil(bytes / 256) pages, the dots beyond them not at all.
    struct Case {
        int32_t width, height;
        size_t bytes, pages;
    };
    // 83 x 11 is 913 dots, so 114 bytes. 82 x 86 is 7052 dots, so 881 bytes in 4 pages. 82 x 50 is
    // 4100 dots, so 512 bytes in 2 pages.
    for (const Case c : {Case{83, 11, 114, 1}, Case{82, 86, 881, 4}, Case{82, 50, 512, 2}}) {
        scales_[0].ClearReceived();
        // Converts dots to millimetres. A rectangle one dot short of the label puts its edges on
        // the last column and row.
        const auto mm = [](int32_t dots) { return std::to_string(dots / 8.0); };
        const auto file = Label("border" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".txt",
                                {{"0", "", "0", "0", mm(c.width), mm(c.height), "1"},
                                 {"200", "3", "0", "0", mm(c.width - 1), mm(c.height - 1)}});
        const auto pages = static_cast<uint32_t>(c.pages);
        EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_LABEL_BACKGROUND, file)), TTriple(0, pages, pages));
        TMyBytes expected(c.pages * 256, 0);
        // Bits run on from row to row without byte alignment, highest bit first. Bits past bytes x
        // 8 stay zero, and so does the page padding.
        for (size_t bit = 0; bit < c.bytes * 8; ++bit) {
            const auto x = static_cast<int32_t>(bit % static_cast<size_t>(c.width));
            const auto y = static_cast<int32_t>(bit / static_cast<size_t>(c.width));
            if (x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1)
                expected[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
        }
        TMyBytes sent;
        const auto frames = Received(0xD526);
        ASSERT_EQ(frames.size(), c.pages) << c.width << " x " << c.height;
        for (size_t p = 0; p < frames.size(); ++p) {
            EXPECT_EQ(frames[p].Head.Param, p);
            sent.insert(sent.end(), frames[p].Data.begin(), frames[p].Data.end());
        }
        EXPECT_EQ(sent, expected) << c.width << " x " << c.height;
    }
}

// Writes each UTF-16 unit low byte first, with an optional FF FE mark.
std::string Utf16(const std::u16string& text, bool mark)
{
    std::string bytes = mark ? "\xFF\xFE" : "";
    for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return bytes;
}

TEST_F(LabelTransferTest, LabelFileRoundTripsByteForByte)
{
    const std::string utf8 = "\xEF\xBB\xBF" "ElementType1\tLableNo\tText\r\n0\t3\t\xE4\xB8\xAD\r\n1\t\tPreis\r\n";
    const std::u16string text = u"ElementType1\tLableNo\tText\r\n0\t4\t\u4E2D\r\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* pulled;
    } cases[] = {
        {"utf8.txt", utf8, "3.txt"},
        {"utf16.txt", Utf16(text, true), "004.lbl"},
        {"utf16-no-mark.txt", Utf16(text, false), "4.txt"},  // read with "?1200": the header stays whole
    };
    for (const auto& c : cases) {
        WriteFileBytes(dir_ / c.name, c.bytes);
        scales_[0].ClearReceived();
        // Only the unmarked UTF-16 file starts with the byte 'E'.
        const bool marked = c.bytes[0] != 'E';
        const auto reports = RunTask(ptDown, SDK_DT_LABEL_FILE, U16(dir_ / c.name) + (marked ? u"" : u"?1200"));
        const auto frames = Received(0xD551);
        ASSERT_FALSE(frames.empty()) << c.name;
        EXPECT_EQ(Last(reports), TTriple(0, frames.size(), frames.size())) << c.name;
        EXPECT_EQ(std::string(frames[0].Data.begin(), frames[0].Data.begin() + 13), "ZEL_LB_NB_1.0");
        // Byte 14 of the header block holds the number of blocks.
        EXPECT_EQ(frames[0].Data[14], frames.size());
        EXPECT_EQ(frames[0].Head.Param, c.pulled[0] == '3' ? 3 : 4) << "the label number rides in Param";

        const auto pulled = RunTask(ptUp, SDK_DT_LABEL_FILE, ExportFile(c.pulled));
        EXPECT_EQ(std::get<0>(Last(pulled)), 0u) << c.name;
        // The upload restores the exact bytes, including the mark and the encoding of the file
        // that was sent.
        EXPECT_EQ(ReadFileBytes(dir_ / c.pulled), c.bytes) << c.name;
    }
}

TEST_F(LabelTransferTest, BlockNumbersWrapPast255BothWays)
{
    // Text that does not compress: about 300 blocks.
    std::mt19937 random(15);
    std::string noise;
    for (int i = 0; i < 200000; ++i) noise += static_cast<char>('!' + random() % 90);
    const std::string definition = "\xEF\xBB\xBF" "ElementType1\tLableNo\tText\r\n0\t9\t\r\n1\t\t" + noise + "\r\n";
    WriteFileBytes(dir_ / "big.txt", definition);
    const auto reports = RunTask(ptDown, SDK_DT_LABEL_FILE, U16(dir_ / "big.txt"));
    const auto frames = Received(0xD551);
    ASSERT_GT(frames.size(), 300u);
    EXPECT_EQ(Last(reports), TTriple(0, frames.size(), frames.size()));
    // PackageNO is the block index mod 256. Param keeps the label number on every block.
    EXPECT_EQ(frames[256].Head.PackageNO, 0);
    EXPECT_EQ(frames[257].Head.PackageNO, 1);
    EXPECT_EQ(frames[300].Head.Param, 9);

    EXPECT_EQ(std::get<0>(Last(RunTask(ptUp, SDK_DT_LABEL_FILE, ExportFile("9.txt")))), 0u);
    EXPECT_EQ(ReadFileBytes(dir_ / "9.txt"), definition);
}

TEST_F(LabelTransferTest, MissingLabelLeavesNoExportFile)
{
    EXPECT_EQ(RunTask(ptUp, SDK_DT_LABEL_FILE, ExportFile("7.txt")),
              (std::vector<TTriple>{{1, 0, 3}, {278, 0, 0}}));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "7.txt"));
}

TEST_F(LabelTransferTest, DamagedLabelFileFromTheScaleIsRefusedAndNothingWritten)
{
    const TMyBytes definition = {'E', 'l', '\r', '\n'};
    // The definition is 4 bytes, so 5 and 3 at offset 8 are one too many and one too few.
    const TMyBytes good = MakeLabelFilePayload(definition.data(), definition.size());
    auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        TMyBytes p = good;
        std::copy(bytes.begin(), bytes.end(), p.begin() + static_cast<std::ptrdiff_t>(at));
        return p;
    };
    TMyBytes corrupt = good;
    // Flipping a byte inside the payload breaks its compressed stream.
    corrupt[20] ^= 0xFF;
    const struct {
        const char* what;
        TMyBytes payload;
        uint32_t code;
    } cases[] = {
        {"length 2^62", patched(0, {0x40, 0, 0, 0, 0, 0, 0, 0}), 330},
        {"raw length too long", patched(8, {5}), 330},
        {"raw length too short", patched(8, {3}), 330},
        {"corrupt stream", corrupt, 330},
        {"length beyond what the scale has", patched(6, {0x10, 0}), 267},
    };
    for (const auto& c : cases) {
        // Puts the payload straight into label 5's slot, which 5.txt then pulls. A payload that
        // does not decode ends with 330, and a length beyond the stored bytes ends with 267.
        scales_[0].Store().Put(SDK_DT_LABEL_FILE, 5, c.payload);
        EXPECT_EQ(std::get<0>(Last(RunTask(ptUp, SDK_DT_LABEL_FILE, ExportFile("5.txt")))), c.code) << c.what;
        EXPECT_TRUE(ReadFileBytes(dir_ / "5.txt").empty()) << c.what;
    }
}

TEST_F(LabelTransferTest, RefusedSilentAndShortAnswersStopTheDownload)
{
    const auto file = Label("stop.txt", {{"0", "", "0", "0", "40", "30"}});
    TSimFault refuse = TSimFault::Error(3, 0xD526);
    refuse.Param = 5;
    scales_[0].Faults().Add(refuse);
    // 40 x 30 mm is 320 x 240 dots, which is 9600 bytes in 38 pages. Pages 0 to 5 go out before
    // page 5 is refused.
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_LABEL_BACKGROUND, file)), TTriple(267, 6, 38));
    EXPECT_EQ(Received(0xD526).size(), 6u) << "nothing after the refused page";

    scales_[0].Faults().Clear();
    scales_[0].Faults().Add(TSimFault::Drop(0xD551));
    // The header block goes out unanswered, so one of two blocks counts and the task ends with
    // 280.
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_LABEL_FILE, file)), TTriple(280, 1, 2));

    scales_[0].Faults().Clear();
    // Answers the format page under another command with no data, which ends the task with 275.
    scales_[0].SetHandler(0xD525, [](sim::TSimScale& s, const sim::TSimRequest& r) {
        return std::vector<TMyBytes>{s.Reply(r, 0x7D1F, TMyBytes{})};
    });
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_LABEL, file)), TTriple(275, 1, 1));
}

TEST_F(LabelTransferTest, DumpShowsWhatTheScaleWouldPrintAndTheStoredDefinition)
{
    // Label 6 is 80 x 40 dots. The rectangle of 79 x 39 dots reaches the last column and row.
    const auto file = Label("dump.txt", {{"0", "", "0", "0", "10", "5", "6"}, {"200", "3", "0", "0", "9.875", "4.875"}});
    for (int32_t type : {SDK_DT_LABEL, SDK_DT_LABEL_BACKGROUND, SDK_DT_LABEL_FILE})
        EXPECT_EQ(std::get<0>(Last(RunTask(ptDown, type, file))), 0u) << type;
    TempDir dump;
    ASSERT_TRUE(sim::DumpScale(scales_[0], dump.path()));
    const auto scaleDir = dump.path() / scales_[0].Address();

    const auto png = ReadPng(scaleDir / "label-backgrounds" / "label-6.png");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->Width, 80);
    EXPECT_EQ(png->Height, 40);
    // In the dumped picture, 0 is a black pixel.
    auto black = [&](int x, int y) { return png->At(x, y) == 0; };
    EXPECT_TRUE(black(0, 0));
    EXPECT_TRUE(black(79, 39)) << "the rectangle's far corner: the last pixel of the picture";
    EXPECT_FALSE(black(40, 20));

    // The stored label file is the imported file, byte for byte.
    EXPECT_EQ(ReadFileBytes(scaleDir / "label-files" / "label-6.txt"), ReadFileBytes(std::filesystem::path(file)));
    const std::string format = ReadFileBytes(scaleDir / "label-formats" / "label-6.txt");
    EXPECT_NE(format.find("\n0\t0\t0\t0\t0\t0\t0\t10\t5\t"), std::string::npos) << format;
}

}  // namespace
}  // namespace scalink::test
