/*
 * Tests TPLUCodecs, which convert between text and fixed-size PLU record fields for prices,
 * date-times, tax rates, PLU numbers and names. Some codecs read the context made current by a
 * TPLUCodecScope. The price codec scales by UnitPriceMultiple, and the PLU-number codec reports a
 * rejected row through the context's Flag, so those cases build a context and scope first. The
 * last test checks which import and export functions each TPLUCodec kind maps to.
 */
#include "items/commodity/plu_codecs.h"

#include "items/code_page.h"

#include <gtest/gtest.h>

#include <vector>

namespace scalink {
namespace {

// Returns a zero-filled field of the given size. Code page 936 applies unless a test passes
// another.
std::vector<uint8_t> Import(TSDKImportFun fun, const std::u16string& text, int32_t size, uint32_t codePage = 936)
{
    std::vector<uint8_t> field(static_cast<size_t>(size), 0);
    fun(text, field.data(), size, codePage);
    return field;
}

// The text is multiplied by UnitPriceMultiple, rounded half to even and stored as 12 BCD digits:
// 0.125 x 100 = 12.5 rounds to 12, and 0.375 x 100 = 37.5 rounds to 38. Export divides back and
// drops trailing zeros, so "3" stays "3". With multiple 1, 12.5 rounds to 12.
TEST(PLUCodecs, PriceRoundsHalfToEvenAndExportsShortest)
{
    struct Case {
        const char16_t* text;
        int32_t multiple;
        std::vector<uint8_t> bytes;
        const char16_t* exported;
    };
    const Case cases[] = {
        {u"12.34", 100, {0, 0, 0, 0, 0x12, 0x34}, u"12.34"},
        {u"0.125", 100, {0, 0, 0, 0, 0x00, 0x12}, u"0.12"},
        {u"0.375", 100, {0, 0, 0, 0, 0x00, 0x38}, u"0.38"},
        {u"12.5", 100, {0, 0, 0, 0, 0x12, 0x50}, u"12.5"},
        {u"3", 100, {0, 0, 0, 0, 0x03, 0x00}, u"3"},
        {u"12.5", 1, {0, 0, 0, 0, 0x00, 0x12}, u"12"},
        {u"9.876", 1000, {0, 0, 0, 0, 0x98, 0x76}, u"9.876"},
        {u"not a price", 100, {0, 0, 0, 0, 0, 0}, u"0"},
        {u"", 100, {0, 0, 0, 0, 0, 0}, u"0"},
        {u"9999999999.99", 100, {0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, u"9999999999.99"},
    };
    for (const Case& c : cases) {
        // A fresh context and scope per case make each multiple current for that case's import and
        // export only.
        TPLUCodecContext context;
        context.UnitPriceMultiple = c.multiple;
        TPLUCodecScope scope(context);
        const auto bytes = Import(&TPLUCodecs::ImportPrice, c.text, 6);
        EXPECT_EQ(bytes, c.bytes) << static_cast<int>(&c - cases);
        EXPECT_EQ(TPLUCodecs::ExportPrice(bytes.data(), 6, 936), c.exported) << static_cast<int>(&c - cases);
    }
    // A negative price has no packed-decimal form: the conversion fails (a task ends with 257).
    EXPECT_THROW(Import(&TPLUCodecs::ImportPrice, u"-1", 6), EConvertError);
}

// Each scope makes its context current and restores the previous one when it ends, so nested
// scopes act as a stack.
TEST(PLUCodecs, ScopesNestAndRestore)
{
    TPLUCodecContext outer;
    outer.UnitPriceMultiple = 1;
    TPLUCodecScope outerScope(outer);
    {
        TPLUCodecContext inner;
        inner.UnitPriceMultiple = 1000;
        TPLUCodecScope innerScope(inner);
        EXPECT_EQ(CurrentPLUCodecContext().UnitPriceMultiple, 1000);
    }
    EXPECT_EQ(CurrentPLUCodecContext().UnitPriceMultiple, 1);
}

// Year, month, day, hour and minute are packed as BCD and the seconds are dropped. Empty or
// unparsable text stores 1899-12-30 00:00, and slashes are accepted as date separators.
TEST(PLUCodecs, DateTime)
{
    struct Case {
        const char16_t* text;
        std::vector<uint8_t> bytes;
        const char16_t* exported;
    };
    const Case cases[] = {
        // the zero date-time is a real date-time, so it is shown with the conventional second
        {u"", {0x18, 0x99, 0x12, 0x30, 0x00, 0x00}, u"1899-12-30 00:00:01"},
        {u"garbage", {0x18, 0x99, 0x12, 0x30, 0x00, 0x00}, u"1899-12-30 00:00:01"},
        {u"2024-03-05 14:30:45", {0x20, 0x24, 0x03, 0x05, 0x14, 0x30}, u"2024-03-05 14:30:01"},
        {u"2024/12/31", {0x20, 0x24, 0x12, 0x31, 0x00, 0x00}, u"2024-12-31 00:00:01"},
        {u"2024-03-05 14:30:01", {0x20, 0x24, 0x03, 0x05, 0x14, 0x30}, u"2024-03-05 14:30:01"},
    };
    for (const Case& c : cases) {
        const auto bytes = Import(&TPLUCodecs::ImportDateTime, c.text, 6);
        EXPECT_EQ(bytes, c.bytes) << static_cast<int>(&c - cases);
        EXPECT_EQ(TPLUCodecs::ExportDateTime(bytes.data(), 6, 936), c.exported) << static_cast<int>(&c - cases);
    }
    // Bytes that name no real date-time (all zero, a non-decimal nibble, 31 February) export as the zero.
    for (const std::vector<uint8_t>& bytes : std::vector<std::vector<uint8_t>>{
             {0, 0, 0, 0, 0, 0}, {0x20, 0x24, 0x0A, 0x05, 0x14, 0x30}, {0x20, 0x24, 0x02, 0x31, 0x00, 0x00}}) {
        // Unlike the imported zero date-time, which shows second 01, these show second 00.
        EXPECT_EQ(TPLUCodecs::ExportDateTime(bytes.data(), 6, 936), u"1899-12-30 00:00:00");
    }
}

TEST(PLUCodecs, TaxRateRoundsHalfAwayFromZero)
{
    struct Case {
        const char16_t* text;
        std::vector<uint8_t> bytes;
        const char16_t* exported;
    };
    const Case cases[] = {
        {u"13", {0x05, 0x14}, u"13.00"},       {u"0.125", {0x00, 0x0D}, u"0.13"},
        {u"6.5", {0x02, 0x8A}, u"6.50"},       {u"x", {0x00, 0x00}, u"0.00"},
        {u"655.35", {0xFF, 0xFF}, u"655.35"},  {u"655.36", {0x00, 0x00}, u"0.00"},
    };
    for (const Case& c : cases) {
        const auto bytes = Import(&TPLUCodecs::ImportTaxRate, c.text, 2);
        EXPECT_EQ(bytes, c.bytes) << static_cast<int>(&c - cases);
        EXPECT_EQ(TPLUCodecs::ExportTaxRate(bytes.data(), 2, 936), c.exported) << static_cast<int>(&c - cases);
    }
}

// Accepted numbers run from 1 to 999999 as six BCD digits. Zero, larger values, non-digits and
// empty text leave the field zero and set the flag to srNext.
TEST(PLUCodecs, PLUNumberRejectsTheRow)
{
    struct Case {
        const char16_t* text;
        bool rejected;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {u"42", false, {0x00, 0x00, 0x42}},  {u"999999", false, {0x99, 0x99, 0x99}},
        {u"0", true, {0, 0, 0}},             {u"1000000", true, {0, 0, 0}},
        {u"12ab", true, {0, 0, 0}},          {u"", true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TSDKSttpSendResult flag = srNone;
        TPLUCodecContext context;
        context.Flag = &flag;
        TPLUCodecScope scope(context);
        EXPECT_EQ(Import(&TPLUCodecs::ImportPLUNumber, c.text, 3), c.bytes) << static_cast<int>(&c - cases);
        EXPECT_EQ(flag == srNext, c.rejected) << static_cast<int>(&c - cases);
    }
}

// ImportName runs on the same text for the 40-byte Name field and for the 60-byte NameExpand field
// right after it. The second call writes the bytes past the first 40, so the 54 encoded bytes lie
// contiguous, and ExportName over all 100 bytes rebuilds the name.
TEST(PLUCodecs, NameSpillsIntoNameExpandAndComesBackWhole)
{
    // 27 CJK characters are 54 bytes in code page 936.
    const std::u16string name = u"新鲜有机苹果红富士特级果品每公斤价格含税优惠装礼盒精选";
    ASSERT_EQ(EncodeText(name, 936).size(), 54u);
    std::vector<uint8_t> buffer(100, 0);
    TPLUCodecs::ImportName(name, buffer.data(), 40, 936);
    TPLUCodecs::ImportName(name, buffer.data() + 40, 60, 936);
    const TMyBytes encoded = EncodeText(name, 936);
    EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), buffer.begin()));
    EXPECT_EQ(buffer[54], 0);
    EXPECT_EQ(TPLUCodecs::ExportName(buffer.data(), 100, 936), name);

    // A short name leaves NameExpand untouched.
    std::vector<uint8_t> expand(60, 0);
    TPLUCodecs::ImportName(u"Apple", expand.data(), 60, 936);
    EXPECT_EQ(expand, std::vector<uint8_t>(60, 0));

    // Longer than 100 bytes: cut, also inside a character.
    const std::u16string longName(70, u'\u00e9');  // 140 bytes in UTF-8
    // Only the first 100 bytes are kept, which here is exactly 50 two-byte characters.
    std::vector<uint8_t> cut(100, 0);
    TPLUCodecs::ImportName(longName, cut.data(), 40, 65001);
    TPLUCodecs::ImportName(longName, cut.data() + 40, 60, 65001);
    EXPECT_EQ(TPLUCodecs::ExportName(cut.data(), 100, 65001), std::u16string(50, u'\u00e9'));
}

TEST(PLUCodecs, NameMarkers)
{
    // Brace markers become the control characters they name, and export writes the same markers
    // back.
    auto bytes = Import(&TPLUCodecs::ImportName, u"A{$09}B{$0D}{$0A}C", 40, 1252);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "A\tB\r\nC");
    EXPECT_EQ(TPLUCodecs::ExportName(bytes.data(), 40, 1252), u"A{$09}B{$0D}{$0A}C");
    // Blanks and control characters at the ends go; zero bytes in the middle of the field stay.
    const uint8_t padded[8] = {' ', '\t', 'A', 0, 'B', ' ', 0, 0};
    EXPECT_EQ(TPLUCodecs::ExportName(padded, 8, 1252), std::u16string(u"A\0B", 3));
}

TEST(PLUCodecs, ZeroIgnoresTheText)
{
    // The whole field is overwritten with zeros whatever the text.
    std::vector<uint8_t> field = {0xAB, 0xCD};
    TPLUCodecs::ImportZero(u"1234", field.data(), 2, 936);
    EXPECT_EQ(field, (std::vector<uint8_t>{0, 0}));
}

TEST(PLUCodecs, KindsMapToFunctions)
{
    // None has no import, and Zero and PLUNumber have no export. NameExpand imports through
    // ImportName, and BCD uses TMySysData::SetBCD.
    EXPECT_EQ(PLUImportFun(TPLUCodec::None), nullptr);
    EXPECT_EQ(PLUExportFun(TPLUCodec::Zero), nullptr);
    EXPECT_EQ(PLUExportFun(TPLUCodec::PLUNumber), nullptr);
    EXPECT_EQ(PLUImportFun(TPLUCodec::NameExpand), &TPLUCodecs::ImportName);
    EXPECT_EQ(PLUImportFun(TPLUCodec::BCD), &TMySysData::SetBCD);
}

}  // namespace
}  // namespace scalink
