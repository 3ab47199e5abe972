// Record codecs of the commodity tables: the unit block, the hotkey button and the note text.
#include "items/commodity/hotkey_item.h"
#include "items/commodity/notes_item.h"
#include "items/commodity/operator_item.h"
#include "items/commodity/unit_block.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

// Builds a byte vector from ints, each keeping only its low 8 bits.
TMyBytes Bytes(std::initializer_list<int> values)
{
    TMyBytes out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Returns the kUnitSlotSize bytes at the offset. The tests treat slots as 16 bytes, so slot n sits
// at n * 16.
TMyBytes Slot(const uint8_t* block, int offset) { return TMyBytes(block + offset, block + offset + kUnitSlotSize); }

// Builds an expected slot: byte 0 is the flag, byte 1 the name length (the name's size unless a
// length is given), and the name starts at byte 2. The remaining bytes stay zero.
TMyBytes SlotBytes(int flag, const std::string& name, int length = -1)
{
    TMyBytes slot(kUnitSlotSize, 0);
    slot[0] = static_cast<uint8_t>(flag);
    slot[1] = static_cast<uint8_t>(length < 0 ? name.size() : length);
    std::copy(name.begin(), name.end(), slot.begin() + 2);
    return slot;
}

TEST(UnitBlock, RowsFillSlotsByPositionAndThe31RowFillsTheCurrencySlot)
{
    // The header row is not a slot, and positions count from the first data row.
    const TMyStringsDynArray rows = {
        {u"ID", u"DefaultName", u"CustomName"},
        {u"31", u"currency", u"EUR"},           // position 0: the currency slot, slot 0 untouched
        {u"7", u"g", u"gram"},                  // position 1 -> slot 1, whatever its ID says
        {u"2", u"50g", u""},                    // empty name: flag 0
        {u"3", u"100g", u"abcdefghijklmnopq"},  // 17 bytes: cut to 14, length says 14
        {u"4"},                                 // short row: no name
    };
    // The block is 512 bytes whatever the number of rows.
    const TMyBytes block = BuildUnitBlock(rows, 936);
    ASSERT_EQ(block.size(), 512u);
    // Slot 0 stays zero because its row went to the currency slot instead.
    EXPECT_EQ(Slot(block.data(), 0), TMyBytes(16, 0));
    EXPECT_EQ(Slot(block.data(), 16), SlotBytes(1, "gram"));
    // An empty custom name leaves the whole slot zero, flag and length included.
    EXPECT_EQ(Slot(block.data(), 32), TMyBytes(16, 0));
    // A slot's name field holds 14 bytes, so 17 bytes are cut to 14 and the length byte says 14.
    EXPECT_EQ(Slot(block.data(), 48), SlotBytes(1, "abcdefghijklmn"));
    EXPECT_EQ(Slot(block.data(), 64), TMyBytes(16, 0));
    EXPECT_EQ(Slot(block.data(), kUnitCurrencySlotOffset), SlotBytes(1, "EUR"));
}

TEST(UnitBlock, RowsPastSlot30HaveNoSlot)
{
    TMyStringsDynArray rows = {{u"ID", u"DefaultName", u"CustomName"}};
    // Every row has ID 1, which shows that position alone picks the slot for IDs other than 31.
    // The names run from 'A' to 'A' + 39.
    for (int k = 0; k < 40; ++k) rows.push_back({u"1", u"x", u"u" + std::u16string(1, char16_t(u'A' + k))});
    const TMyBytes block = BuildUnitBlock(rows, 936);
    EXPECT_EQ(Slot(block.data(), 30 * 16), SlotBytes(1, "u_"));  // row 31 is 'A' + 30
    // Rows 32..40 are dropped, and with no 31 row the currency slot stays zero.
    EXPECT_EQ(Slot(block.data(), kUnitCurrencySlotOffset), TMyBytes(16, 0));
    // A "31" row far down still reaches the currency slot.
    rows.push_back({u"31", u"currency", u"$"});
    EXPECT_EQ(Slot(BuildUnitBlock(rows, 936).data(), kUnitCurrencySlotOffset), SlotBytes(1, "$"));
}

TEST(UnitBlock, ExportListsSlots0To8AndTheCurrencyUnit)
{
    TMyBytes block(512, 0);
    // The spaces around the name are trimmed on export, giving "gram".
    const TMyBytes gram = SlotBytes(1, " gram ");
    std::copy(gram.begin(), gram.end(), block.begin() + 16);
    // A length byte beyond the name field reads only the 14 bytes of the slot.
    const TMyBytes longName = SlotBytes(1, "abcdefghijklmn", 200);
    std::copy(longName.begin(), longName.end(), block.begin() + 8 * 16);
    block[9 * 16] = 1;  // slot 9 is not reported
    TMyStrings lines = UnitBlockExportLines(block.data(), 936);
    // Each of slots 0..8 gives its ID, a default name from the code and the custom name, which is
    // empty for zeroed slots. The currency line appears even for a zeroed slot.
    const TMyStrings expected = {u"0\tkg\t",  u"1\tg\tgram", u"2\t50g\t", u"3\t100g\t",
                                 u"4\t500g\t", u"5\t600g\t", u"6\toz\t",  u"7\tlb\t",
                                 u"8\tpcs\tabcdefghijklmn", u"31\tcurrency\t"};
    EXPECT_EQ(lines, expected);

    const TMyBytes euro = SlotBytes(1, "EUR");
    std::copy(euro.begin(), euro.end(), block.begin() + kUnitCurrencySlotOffset);
    EXPECT_EQ(UnitBlockExportLines(block.data(), 936).back(), u"31\tcurrency\tEUR");
    block[kUnitCurrencySlotOffset] = 2;  // neither 0 nor 1: no line
    // With flag 2 only the nine slot lines remain.
    EXPECT_EQ(UnitBlockExportLines(block.data(), 936).size(), 9u);
}

TEST(HotkeyButton, ValuesOnBothLayouts)
{
    struct Case {
        std::u16string value;
        int size;  // 4: 6-digit layout, 8: 8-digit layout
        TMyBytes record;
        std::u16string exported;
    };
    // Size 4: a positive value is 3 BCD bytes then 00, and a negative value is its magnitude in
    // 16-bit binary, then 00, then 0xAA. Size 8: 32-bit binary, four more bytes, and a last byte
    // of 0xAA when negative; for example 1234567 = 0x0012D687. Values that do not fit or do not
    // parse leave the record zero and export "0".
    const Case cases[] = {
        {u"123", 4, Bytes({0x00, 0x01, 0x23, 0x00}), u"123"},
        {u"123", 8, Bytes({0x00, 0x00, 0x00, 0x7B, 0, 0, 0, 0}), u"123"},
        {u"-3", 4, Bytes({0x00, 0x03, 0x00, 0xAA}), u"-3"},
        {u"-3", 8, Bytes({0x00, 0x03, 0x00, 0x00, 0, 0, 0, 0xAA}), u"-3"},
        {u"-65535", 4, Bytes({0xFF, 0xFF, 0x00, 0xAA}), u"-65535"},
        {u"-65536", 4, Bytes({0, 0, 0, 0}), u"0"},  // no room in 16 bits: an empty key
        {u"-70000", 8, TMyBytes(8, 0), u"0"},
        {u"999999", 4, Bytes({0x99, 0x99, 0x99, 0x00}), u"999999"},
        {u"1234567", 4, Bytes({0, 0, 0, 0}), u"0"},
        {u"1234567", 8, Bytes({0x00, 0x12, 0xD6, 0x87, 0, 0, 0, 0}), u"1234567"},
        {u"abc", 4, Bytes({0, 0, 0, 0}), u"0"},
        {u"abc", 8, TMyBytes(8, 0), u"0"},
        {u"", 8, TMyBytes(8, 0), u"0"},
    };
    for (const Case& c : cases) {
        TMyBytes record(static_cast<size_t>(c.size), 0);
        TSDKSttpHotkeytItem::SetButtonValue(c.value, record.data(), c.size, 936);
        EXPECT_EQ(record, c.record) << std::string(c.value.begin(), c.value.end()) << " / " << c.size;
        // Export reads the expected record, so each case also checks the read side on its own.
        EXPECT_EQ(TSDKSttpHotkeytItem::GetButtonValue(c.record.data(), c.size, 936), c.exported);
    }
}

TEST(NoteValue, LineCountByteLengthAndText)
{
    struct Case {
        std::u16string value;
        int lines;
        int length;
        std::string text;
    };
    std::u16string manyLines = u"a";
    std::string manyLinesText = "a";
    // 301 'a' and 300 {$0D} markups, each stored as one carriage return, make 601 bytes.
    for (int k = 0; k < 300; ++k) manyLines += u"{$0D}a", manyLinesText += "\ra";
    // <B> and </B> become 0x1F followed by '1' or '0', so "Fresh" and " fish" plus four marker
    // bytes make 14 bytes.
    const Case cases[] = {
        {u"", 0, 0, ""},
        {u"<B>Fresh</B> fish", 1, 14, "\x1F" "1Fresh\x1F" "0 fish"},
        {u"one{$0D}two", 2, 7, "one\rtwo"},
        // 301 lines: the count byte stays at 255 instead of wrapping to 45.
        {manyLines, 255, 601, manyLinesText},
    };
    for (const Case& c : cases) {
        // Byte 0 holds the line count, bytes 1..2 the byte length high byte first, and the text
        // follows.
        TMyBytes field(3 + kNoteTextSize, 0);
        TSDKSttpNotesItem::SetNoteValue(c.value, field.data(), static_cast<int32_t>(field.size()), 936);
        EXPECT_EQ(field[0], c.lines);
        EXPECT_EQ(field[1] << 8 | field[2], c.length);
        EXPECT_EQ(std::string(field.begin() + 3, field.begin() + 3 + c.text.size()), c.text);
        // The text must be followed by a zero byte.
        EXPECT_EQ(field[3 + c.text.size()], 0);
        // Reading back gives the original markup, so bold tags and {$0D} round-trip.
        EXPECT_EQ(TSDKSttpNotesItem::GetNoteValue(field.data(), static_cast<int32_t>(field.size()), 936), c.value);
    }
}

TEST(NoteValue, LongTextIsCutButItsLengthCountsEveryByte)
{
    // 70000 bytes do not fit the 2-byte length: it stays at 65535.
    for (const size_t size : {size_t{1500}, size_t{70000}}) {
        const std::u16string text(size, u'x');
        TMyBytes field(3 + kNoteTextSize + 4, 0xEE);  // bytes after the field must stay untouched
        TSDKSttpNotesItem::SetNoteValue(text, field.data(), 3 + kNoteTextSize, 936);
        EXPECT_EQ(field[1] << 8 | field[2], std::min<size_t>(size, 65535));
        // The cut text fills the field up to its last byte, leaving no zero terminator inside the
        // field.
        EXPECT_EQ(field[3 + kNoteTextSize - 1], 'x');
        EXPECT_EQ(field[3 + kNoteTextSize], 0xEE);
    }
}

TEST(OperatorPassword, KeepsTheLastFourDigits)
{
    struct Case {
        std::u16string value;
        TMyBytes stored;
        std::u16string exported;
    };
    // Only the last four digits are kept, as 32-bit big-endian binary, and export pads them to
    // four digits. For example 987654 keeps 7654 = 0x1DE6, 12 exports as "0012", and empty text
    // stores 0.
    const Case cases[] = {
        {u"12", Bytes({0, 0, 0, 12}), u"0012"},
        {u"1234", Bytes({0, 0, 0x04, 0xD2}), u"1234"},
        {u"987654", Bytes({0, 0, 0x1D, 0xE6}), u"7654"},
        {u"", Bytes({0, 0, 0, 0}), u"0000"},
    };
    for (const Case& c : cases) {
        TMyBytes field(4, 0);
        TSDKSttpOperatorItem::SetPassword(c.value, field.data(), 4, 936);
        EXPECT_EQ(field, c.stored);
        EXPECT_EQ(TSDKSttpOperatorItem::GetPassword(field.data(), 4, 936), c.exported);
    }
}

}  // namespace
}  // namespace scalink
