// The scale-ready forms of a label made from its definition: label formats (records, pages, size
// rule), label file payloads and their blocks, and packed label files, with the broken input a file
// or a scale can hand over.
#include "items/code_page.h"
#include "label/element_columns.h"
#include "label/label_file_payload.h"
#include "label/label_format_data.h"
#include "label/packed_label_file.h"
#include "label/zlib_stream.h"
#include "label_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace scalink {
namespace {

const TMyStrings kHeader = {u"ElementType1", u"ElementType2", u"X",      u"Y",       u"Width",
                            u"Height",       u"LableNo",      u"Layout", u"DeviceFont"};

// A row of the columns above; cells not given stay empty.
TMyStrings Row(std::u16string type, std::u16string x = u"", std::u16string y = u"", std::u16string w = u"",
               std::u16string h = u"", std::u16string labelNo = u"", std::u16string layout = u"")
{
    return {type, u"", x, y, w, h, labelNo, layout, u"7"};
}

TLabelFormat Format(const std::vector<TMyStrings>& rows, const TSDKRAMFieldDynArray& fields = LabelElementFields(true))
{
    TMyStringsDynArray all{kHeader};
    all.insert(all.end(), rows.begin(), rows.end());
    return BuildLabelFormat(all, fields, 936);
}

uint32_t LE16(const TMyBytes& data, size_t at) { return data[at] | data[at + 1] << 8; }

TEST(LabelFormat, RecordsPagesAndTheElementCount)
{
    // A label row and 8 device elements: 9 records, two pages, everything after record 8 zero.
    std::vector<TMyStrings> rows{Row(u"0", u"0", u"0", u"40", u"30", u"300")};
    for (int i = 0; i < 8; ++i) rows.push_back(Row(u"5", std::u16string(1, static_cast<char16_t>(u'1' + i)), u"2", u"3", u"4"));
    const TLabelFormat nine = Format(rows);
    EXPECT_EQ(nine.Records, 9);
    EXPECT_EQ(nine.Pages, 2);
    ASSERT_EQ(nine.Data.size(), 512u);
    EXPECT_EQ(nine.LabelNo, 300);
    EXPECT_EQ(nine.Data[15], 9);                          // ElementCount of record 0
    EXPECT_EQ(LE16(nine.Data, 8), 320u);                  // label width in dots
    EXPECT_EQ(LE16(nine.Data, 10), 240u);
    EXPECT_EQ(nine.Data[32], 5);                          // record 1: ElementType1
    EXPECT_EQ(LE16(nine.Data, 32 + 4), 8u);               // X 1 mm
    EXPECT_EQ(nine.Data[32 + 12], 7);                     // DeviceFont
    EXPECT_EQ(LE16(nine.Data, 8 * 32 + 4), 64u);          // record 8: X 8 mm
    for (size_t i = 24; i < 32; ++i) EXPECT_EQ(nine.Data[32 + i], 0) << i;  // record bytes 24-31
    for (size_t i = 288; i < 512; ++i) ASSERT_EQ(nine.Data[i], 0) << i;

    rows.resize(7);  // 7 records still leave the zero slot in one page
    const TLabelFormat seven = Format(rows);
    EXPECT_EQ(seven.Pages, 1);
    EXPECT_EQ(seven.Data.size(), 256u);
    EXPECT_EQ(seven.Data[15], 7);

    EXPECT_EQ(Format({}).Pages, 0);  // header only: nothing to send
    EXPECT_TRUE(Format({}).Data.empty());
}

TEST(LabelFormat, BoundsCheckOnTheSnappedLabelSize)
{
    struct Case {
        const char16_t* labelWidth;
        const char16_t* x;
        const char16_t* width;
        bool kept;
        uint32_t recordWidth;  // dots in the label row's record: whole millimetres
    } cases[] = {
        {u"40", u"30", u"10", true, 320},        // touches the right edge
        {u"40", u"30.125", u"10", false, 320},   // one dot beyond it
        {u"55.8", u"0", u"56", true, 448},       // snapped up to 56 mm
        {u"55.6", u"0", u"55.625", true, 440},   // 445 dots for the check, 55 mm in the record
        {u"55.6", u"0", u"55.75", false, 440},
        {u"40", u"-1", u"1", false, 320},
        {u"40", u"123456789012", u"1", false, 320},
        {u"40", u"x", u"y", true, 320},          // no numbers: 1 mm each
        {u"junk", u"50", u"5", true, 448},       // label width not a number: 56 mm
    };
    for (const Case& c : cases) {
        const TLabelFormat format =
            Format({Row(u"0", u"0", u"0", c.labelWidth, u"30"), Row(u"1", c.x, u"0", c.width, u"1")});
        EXPECT_EQ(format.Records, c.kept ? 2 : 1) << std::string(c.x, c.x + std::char_traits<char16_t>::length(c.x));
        EXPECT_EQ(LE16(format.Data, 8), c.recordWidth);
    }
}

TEST(LabelFormat, BackgroundRowsNeverBecomeRecordsAndTheFirstRowAlwaysDoes)
{
    const TLabelFormat format =
        Format({Row(u"3", u"900", u"900", u"1", u"1"), Row(u"200", u"1", u"1", u"1", u"1"),
                Row(u"0", u"0", u"0", u"20", u"20", u"2"), Row(u"not a number", u"1", u"1", u"1", u"1")});
    EXPECT_EQ(format.Records, 3);  // far outside, but first; the label row; an unknown kind inside
    EXPECT_EQ(format.Data[0], 3);
    EXPECT_EQ(format.Data[15], 3);
    EXPECT_EQ(format.Data[64 + 0], 0);  // an unparseable ElementType1 is kept as the row gives it: 0
    EXPECT_EQ(format.LabelNo, 2);

    // Without a label row the default 56 x 45 mm bounds the elements.
    EXPECT_EQ(Format({Row(u"1"), Row(u"1", u"50", u"40", u"6", u"5"), Row(u"1", u"50", u"40", u"6", u"5.125")}).Records,
              2);
}

TEST(LabelFormat, SaveLabelColumnsLeaveTheScaleDefinedBytesZero)
{
    const std::vector<TMyStrings> rows{Row(u"0", u"0", u"0", u"40", u"30"), Row(u"1", u"1", u"1", u"1", u"1", u"", u"3")};
    EXPECT_EQ(Format(rows).Data[32 + 19], 3);
    EXPECT_EQ(Format(rows, SaveLabelElementFields()).Data[32 + 19], 0);
}

TMyBytes Bytes(const std::string& text) { return TMyBytes(text.begin(), text.end()); }

TEST(LabelFilePayload, LayoutBlocksAndRoundTrip)
{
    const TMyBytes definition = Bytes("\xEF\xBB\xBF" "ElementType1\tLableNo\r\n0\t5\r\n");
    const TMyBytes payload = MakeLabelFilePayload(definition.data(), definition.size());
    ASSERT_GT(payload.size(), 16u);
    EXPECT_EQ(LE16(TMyBytes{payload[7], payload[6]}, 0), payload.size());  // big-endian length, small here
    EXPECT_EQ(payload[8], definition.size());                              // little-endian length
    EXPECT_EQ(UnpackLabelFilePayload(payload), definition);

    // 1008 payload bytes: the header block, a full block, and 496 bytes with 16 zeros after them.
    TMyBytes big(1008, 0xAB);
    EXPECT_EQ(LabelFileBlockCount(1008), 3);
    const TMyBytes header = LabelFileHeaderBlock(3);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 13), "ZEL_LB_NB_1.0");
    EXPECT_EQ(header[13], 0x00);
    EXPECT_EQ(header[14], 0x03);
    EXPECT_EQ(header.size(), 512u);
    const TMyBytes last = LabelFileBlock(big, 2);
    EXPECT_EQ(last[495], 0xAB);
    EXPECT_EQ(last[496], 0x00);
    EXPECT_EQ(LabelFileBlock(big, 0), header);
}

TEST(LabelFilePayload, DamagedPayloadsAreRefused)
{
    const TMyBytes definition = Bytes("ElementType1\r\n0\r\n");
    const TMyBytes good = MakeLabelFilePayload(definition.data(), definition.size());
    auto withLengths = [&](uint64_t total, uint64_t raw, TMyBytes stream) {
        TMyBytes p;
        for (int i = 7; i >= 0; --i) p.push_back(static_cast<uint8_t>(total >> (8 * i)));
        for (int i = 0; i < 8; ++i) p.push_back(static_cast<uint8_t>(raw >> (8 * i)));
        p.insert(p.end(), stream.begin(), stream.end());
        return p;
    };
    const TMyBytes stream(good.begin() + 16, good.end());
    TMyBytes corrupt = stream;
    corrupt[corrupt.size() / 2] ^= 0x55;
    const TMyBytes cut(stream.begin(), stream.end() - 3);
    const struct {
        const char* what;
        TMyBytes payload;
    } cases[] = {
        {"empty", {}},
        {"length beyond the payload", withLengths(good.size() + 512, definition.size(), stream)},
        {"length 2^62", withLengths(uint64_t{1} << 62, definition.size(), stream)},
        {"raw length 2^62", withLengths(good.size(), uint64_t{1} << 62, stream)},
        {"inflates to more", withLengths(good.size(), definition.size() - 1, stream)},
        {"inflates to fewer", withLengths(good.size(), definition.size() + 1, stream)},
        {"corrupt stream", withLengths(good.size(), definition.size(), corrupt)},
        {"cut stream", withLengths(good.size() - 3, definition.size(), cut)},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(UnpackLabelFilePayload(c.payload, &why).has_value()) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    const uint8_t huge[8] = {0x40, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(LabelFilePayloadLength(huge, 8).has_value());
    const uint8_t tiny[8] = {0, 0, 0, 0, 0, 0, 0, 15};
    EXPECT_FALSE(LabelFilePayloadLength(tiny, 8).has_value());
    EXPECT_FALSE(LabelFilePayloadLength(huge, 7).has_value());
}

TEST(ZlibStream, BoundedInflate)
{
    const TMyBytes raw(100000, 'a');
    const TMyBytes packed = DeflateZlib(raw.data(), raw.size(), 9);
    TMyBytes out;
    EXPECT_EQ(InflateZlib(packed.data(), packed.size(), raw.size(), out), TInflateResult::irOk);
    EXPECT_EQ(out, raw);
    EXPECT_EQ(InflateZlib(packed.data(), packed.size(), raw.size() - 1, out), TInflateResult::irTooLarge);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(InflateZlib(packed.data(), packed.size() - 1, raw.size(), out), TInflateResult::irBroken);
    EXPECT_EQ(InflateZlib(raw.data(), 10, raw.size(), out), TInflateResult::irBroken);
}

TEST(PackedLabelFile, ValidOnlyWhenThePartsUseUpTheFile)
{
    const TMyBytes a = Bytes("abc"), b = Bytes("de");
    const TMyBytes two = WritePackedLabelFile({a, b});
    EXPECT_EQ(two, Bytes(std::string("\x03\0\0\0abc\x02\0\0\0de", 13)));
    EXPECT_EQ(ReadPackedLabelFile(two), (std::vector<TMyBytes>{a, b}));
    const TMyBytes nested = WritePackedLabelFile({two, a, b});
    EXPECT_EQ(ReadPackedLabelFile(nested)->front(), two);

    const struct {
        const char* what;
        TMyBytes bytes;
    } invalid[] = {
        {"empty", {}},
        {"count 0", Bytes(std::string("\0\0\0\0", 4))},
        {"count beyond the end", Bytes(std::string("\x09\0\0\0abc", 7))},
        {"negative count", Bytes(std::string("\xFF\xFF\xFF\xFF" "abc", 7))},
        {"bytes after the parts", Bytes(std::string("\x01\0\0\0ax", 6))},
        {"four parts", WritePackedLabelFile({a, a, a, a})},
        {"a plain definition", Bytes("\xEF\xBB\xBF" "ElementType1\r\n0\r\n")},
        {"a UTF-16 definition", Bytes(std::string("\xFF\xFE" "E\0l\0", 6))},
    };
    for (const auto& c : invalid) EXPECT_FALSE(ReadPackedLabelFile(c.bytes).has_value()) << c.what;
}

TEST(PackedLabelFile, FirstPartAsUtf16Text)
{
    const TMyBytes utf16 = {0xFF, 0xFE, 'A', 0, 0xE9, 0};
    EXPECT_EQ(PackedDefinitionAsUtf16(Bytes("\xEF\xBB\xBF" "A\xC3\xA9")), utf16);
    EXPECT_EQ(PackedDefinitionAsUtf16(utf16), utf16);
    EXPECT_EQ(PackedDefinitionAsUtf16(TMyBytes{0xFE, 0xFF, 0, 'A', 0, 0xE9}), utf16);
    // Without a mark: the system code page (UTF-8 in a C or UTF-8 locale; "AÃ©" in Windows-1252).
    TMyBytes unmarked = {0xFF, 0xFE};
    for (const char16_t ch : DecodeText(Bytes("A\xC3\xA9"), kCodePageSystem))
        unmarked.insert(unmarked.end(), {static_cast<uint8_t>(ch & 0xFF), static_cast<uint8_t>(ch >> 8)});
    EXPECT_EQ(PackedDefinitionAsUtf16(Bytes("A\xC3\xA9")), unmarked);
}

}  // namespace
}  // namespace scalink
