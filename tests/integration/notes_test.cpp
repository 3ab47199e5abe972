// The notes item against an emulated scale: text records with line count and byte length, the
// mark-up both ways, the commands of the five data types, and delete without retry.
#include "integration/tables_fixture.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

class NotesTest : public TablesTest {};

// Builds an expected note record: the given head bytes, then the text, zero-filled to 1024 bytes.
// On the default scale the head is a four-byte code, a line count and a two-byte length.
TMyBytes NoteRecord(std::initializer_list<uint8_t> head, const std::string& text)
{
    TMyBytes record(head);
    record.insert(record.end(), text.begin(), text.end());
    record.resize(1024, 0);
    return record;
}

TEST_F(NotesTest, Note1RoundTripWithMarkUp)
{
    // Mark-up becomes control bytes. <B> and </B> turn into 0x1F followed by '1' and '0', so the
    // first text is 2 + 5 + 2 + 5 = 14 bytes on one line. {$0D} becomes a carriage return, giving
    // two lines in 7 bytes. An empty value gives zero lines and zero length.
    const auto file = ImportFile("n1.txt", {"LFCode", "Value"},
                                 {{"7", "<B>Fresh</B> fish"}, {"8", "one{$0D}two"}, {"9", ""}});
    EXPECT_EQ(Last(RunTask(ptDown, 5, file)), TTriple(0, 3, 3));
    const auto frames = Received(0xD531);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].Data, NoteRecord({0, 0, 0, 7, 1, 0, 14}, "\x1F" "1Fresh\x1F" "0 fish"));
    EXPECT_EQ(frames[1].Data, NoteRecord({0, 0, 0, 8, 2, 0, 7}, "one\rtwo"));
    EXPECT_EQ(frames[2].Data, NoteRecord({0, 0, 0, 9, 0, 0, 0}, ""));

    // The upload turns the control bytes back into the same mark-up text.
    EXPECT_EQ(Last(RunTask(ptUp, 5, ExportFile("n1_out.txt"))), TTriple(0, 3, 3));
    EXPECT_EQ(ExportLines("n1_out.txt"), (std::vector<std::string>{"LFCode\tValue", "7\t<B>Fresh</B> fish",
                                                                    "8\tone{$0D}two", "9\t"}));
}

TEST_F(NotesTest, SixDigitScaleSkipsNotesWithoutANumber)
{
    UseSixDigitScale();
    // Codes 0 and 1000000 are skipped and only 12 is sent, yet the reports count all three rows.
    const auto file = ImportFile("n2.txt", {"LFCode", "Value"}, {{"0", "zero"}, {"1000000", "big"}, {"12", "x"}});
    EXPECT_EQ(RunTask(ptDown, 6, file), (std::vector<TTriple>{{1, 0, 3}, {1, 3, 3}, {0, 3, 3}}));
    const auto frames = Received(0xD532);
    ASSERT_EQ(frames.size(), 1u);
    // Param 2 is the third row's place, counting from 0.
    EXPECT_EQ(frames[0].Head.Param, 2);
    // The six-digit head packs the code into three bytes of two decimal digits each (12 gives 00
    // 00 12), then a one-byte line count and a two-byte length.
    EXPECT_EQ(frames[0].Data, NoteRecord({0x00, 0x00, 0x12, 1, 0, 1}, "x"));

    EXPECT_EQ(Last(RunTask(ptUp, 6, ExportFile("n2_out.txt"))), TTriple(0, 1, 1));
    EXPECT_EQ(ExportLines("n2_out.txt"), (std::vector<std::string>{"LFCode\tValue", "12\tx"}));
}

TEST_F(NotesTest, EachDataTypeHasItsCommands)
{
    struct Case {
        int32_t dataType;
        uint16_t down, up, del;
    };
    // These are each type's download, upload and delete commands. They differ from type to type,
    // so the received counts stay per case without clearing.
    const Case cases[] = {{5, 0xD531, 0x6531, 0xD541}, {6, 0xD532, 0x6532, 0xD542}, {7, 0xD533, 0x6533, 0xD543},
                          {8, 0xD534, 0x6534, 0xD544}, {26, 0xD535, 0x6535, 0xD545}};
    const auto file = ImportFile("one.txt", {"LFCode", "Value"}, {{"1", "a"}, {"2", "b"}});
    for (const Case& c : cases) {
        EXPECT_EQ(Last(RunTask(ptDown, c.dataType, file)), TTriple(0, 2, 2));
        EXPECT_EQ(Received(c.down).size(), 2u);
        // Type 26 uploads nothing: it reports 0 of 0 and sends no upload request.
        EXPECT_EQ(Last(RunTask(ptUp, c.dataType, ExportFile("up.txt"))),
                  c.dataType == 26 ? TTriple(0, 0, 0) : TTriple(0, 2, 2));
        // YH messages have no count: only the header is written.
        EXPECT_EQ(ExportLines("up.txt").size(), c.dataType == 26 ? 1u : 3u);
        EXPECT_EQ(Received(c.up).size(), c.dataType == 26 ? 0u : 2u);
        EXPECT_EQ(RunTask(ptDel, c.dataType), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
        EXPECT_EQ(Received(c.del).size(), 1u);
        EXPECT_TRUE(Stored(c.dataType).empty());
    }
}

TEST_F(NotesTest, AnswerOf1017BytesLacksOnlyTheLastTextByte)
{
    // 1011 bytes of 'n' plus the four of "tail" make 1015 bytes of text.
    const std::string full(1011, 'n');
    const auto file = ImportFile("long.txt", {"LFCode", "Value"}, {{"3", full + "tail"}});
    EXPECT_EQ(Last(RunTask(ptDown, 7, file)), TTriple(0, 1, 1));
    // Stored cut to 1011 bytes; the length still counts all 1015.
    const auto stored = Stored(7);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ((stored[0][5] << 8) | stored[0][6], 1015);
    // Index 7 + 1010 is the last stored text byte, after the seven head bytes.
    EXPECT_EQ(stored[0][7 + 1010], 'n');

    // An answer of 1017 bytes carries the seven head bytes and 1010 bytes of text, so the export
    // keeps 1010 of them. An answer one byte shorter makes the upload fail with 275.
    scales_[0].Faults().Add(TSimFault::ShortData(1017, 0x6533));
    EXPECT_EQ(Last(RunTask(ptUp, 7, ExportFile("out.txt"))), TTriple(0, 1, 1));
    EXPECT_EQ(ExportLines("out.txt")[1], "3\t" + std::string(1010, 'n'));

    scales_[0].Faults().Clear();
    scales_[0].Faults().Add(TSimFault::ShortData(1016, 0x6533));
    EXPECT_EQ(Last(RunTask(ptUp, 7, ExportFile("short.txt"))), TTriple(275, 1, 1));
}

TEST_F(NotesTest, Faults)
{
    // A delete answer for another Param is an error at once, without waiting for another answer.
    scales_[0].Faults().Add(TSimFault::StaleParam(0xD541));
    EXPECT_EQ(Last(RunTask(ptDel, 5)), TTriple(275, 1, 1));
    EXPECT_EQ(Received(0xD541).size(), 1u);

    // An error answer mid-table, and a row with a value too many.
    scales_[0].Faults().Clear();
    TSimFault refuse = TSimFault::Error(1, 0xD534);
    // Skip = 1 lets the first packet through, so the refusal falls on the second packet and the
    // run ends at index 2 of 3 with 265.
    refuse.Skip = 1;
    scales_[0].Faults().Add(refuse);
    const auto file = ImportFile("n4.txt", {"LFCode", "Value"}, {{"1", "a"}, {"2", "b"}, {"3", "c", "d"}});
    EXPECT_EQ(Last(RunTask(ptDown, 8, file)), TTriple(265, 2, 3));
    scales_[0].Faults().Clear();
    // Without the fault, all three rows are read and the row with an extra value ends the run with
    // 259.
    EXPECT_EQ(Last(RunTask(ptDown, 8, file)), TTriple(259, 3, 3));
}

}  // namespace
}  // namespace scalink::test
