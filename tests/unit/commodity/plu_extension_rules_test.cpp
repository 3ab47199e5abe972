// The rules of the PLU extensions and PLU reads by number that need no scale: the discount price,
// the packing of advance barcodes, and which lines of a number list or point-PLU file are numbers.
#include "items/code_page.h"
#include "items/commodity/advance_barcode_item.h"
#include "items/commodity/group_plu_item.h"
#include "items/commodity/plu_extra_item.h"
#include "items/commodity/point_plu_item.h"
#include "items/commodity/short_plu_table.h"
#include "items/commodity/text_file_items.h"
#include "items/text_file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scalink {
namespace {

std::string Narrow(const std::u16string& text)
{
    const TMyBytes bytes = EncodeText(text, kCodePageUTF8);
    return std::string(bytes.begin(), bytes.end());
}

// The file value is thousandths: divided by 1000 and rounded to two decimals half away from zero,
// then to the scale's decimals half to even.
TEST(PLUExtensionRules, DiscountPriceRoundsInTwoStages)
{
    struct Case {
        const char16_t* text;
        int32_t multiple;
        int64_t stored;
        const char* exported;
    };
    const Case cases[] = {
        {u"12346", 100, 1235, "12350"},
        {u"12345", 100, 1235, "12350"},
        {u"12344", 100, 1234, "12340"},
        {u"5", 100, 1, "10"},
        {u"4", 100, 0, "0"},
        {u"12346", 10, 124, "12400"},
        {u"12250", 10, 122, "12200"},
        {u"12350", 10, 124, "12400"},
        {u"12346", 1, 12, "12000"},
        {u"12346", 1000, 12350, "12350"},
        {u"12346.4", 100, 1235, "12350"},
        {u"1e3", 100, 100, "1000"},
        {u"abc", 100, 0, "0"},
        {u"", 100, 0, "0"},
        {u"12,5", 100, 0, "0"},
        {u" 995 ", 100, 100, "1000"},
    };
    for (const Case& c : cases) {
        TPLUCodecContext context;
        context.UnitPriceMultiple = c.multiple;
        TPLUCodecScope scope(context);
        uint8_t field[6] = {};
        TSDKSttpPLUExtraItem::ImportDiscountPrice(c.text, field, 6, 936);
        int64_t stored = 0;
        TryParseInt64(TMySysData::GetBCD(field, 6, 0), stored);
        EXPECT_EQ(stored, c.stored) << Narrow(c.text) << " at " << c.multiple;
        EXPECT_EQ(Narrow(TSDKSttpPLUExtraItem::ExportDiscountPrice(field, 6, 936)), c.exported)
            << Narrow(c.text);
    }
    // A stored price whose thousandths are no whole number keeps its digits.
    TPLUCodecContext context;
    context.UnitPriceMultiple = 10000;
    TPLUCodecScope scope(context);
    const uint8_t odd[6] = {0, 0, 0, 0x12, 0x34, 0x56};
    EXPECT_EQ(Narrow(TSDKSttpPLUExtraItem::ExportDiscountPrice(odd, 6, 936)), "12345.6");
}

TEST(PLUExtensionRules, AdvanceBarcodesPackUpTo1024BytesInclusive)
{
    using Packets = std::optional<std::vector<int32_t>>;
    EXPECT_EQ(PackAdvanceBarcodes({500, 500, 500}), (Packets{{0, 0, 1}}));
    EXPECT_EQ(PackAdvanceBarcodes({1020}), (Packets{{0}}));
    EXPECT_EQ(PackAdvanceBarcodes({1020, 0, 1020}), (Packets{{0, 1, 2}}));
    EXPECT_EQ(PackAdvanceBarcodes({1018, 0}), (Packets{{0, 0}}));  // 2 + 1020 + 2 = 1024
    EXPECT_EQ(PackAdvanceBarcodes({1018, 1}), (Packets{{0, 1}}));
    EXPECT_EQ(PackAdvanceBarcodes({}), (Packets{std::vector<int32_t>{}}));
    EXPECT_EQ(PackAdvanceBarcodes({3, 1021}), std::nullopt);
}

TEST(PLUExtensionRules, WhichLinesAreNumbers)
{
    struct Case {
        const char16_t* line;
        int32_t point;   // point-PLU file: the whole trimmed line as a 32-bit integer, else 0
        uint32_t group;  // number list: a PLU number from 1 up, else 0
    };
    const Case cases[] = {
        {u"123", 123, 123},
        {u" 42 ", 42, 42},
        {u"\t9\r", 9, 9},
        {u"12a", 0, 0},
        {u"", 0, 0},
        {u"x", 0, 0},
        {u"1 2", 0, 0},
        {u"+7", 7, 7},
        {u"-5", -5, 0},
        {u"0", 0, 0},
        {u"2147483647", 2147483647, 2147483647},
        {u"2147483648", 0, 0},
        {u"4294967397", 0, 0},
        {u"1.5", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointPLUNumber(c.line), c.point) << Narrow(c.line);
        EXPECT_EQ(GroupListNumber(c.line), c.group) << Narrow(c.line);
    }
}

TEST(PLUExtensionRules, TextFileLinesFollowTheirBreaks)
{
    auto lines = [](const std::string& bytes) { return TextFileLines(TMyBytes(bytes.begin(), bytes.end())); };
    EXPECT_EQ(lines("101\r\n\r\nx\r\n102\r\n"), (TMyStrings{u"101", u"", u"x", u"102"}));
    EXPECT_EQ(lines("a\nb\rc"), (TMyStrings{u"a", u"b", u"c"}));
    EXPECT_EQ(lines("\n"), (TMyStrings{u""}));
    EXPECT_EQ(lines(""), TMyStrings{});
    EXPECT_EQ(lines("\xEF\xBB\xBF"
                    "7\n"),
              (TMyStrings{u"7"}));
    EXPECT_EQ(lines(std::string("\xFF\xFE"
                                "1\0\r\0\n\0"
                                "2\0",
                                10)),
              (TMyStrings{u"1", u"2"}));
}

TEST(PLUExtensionRules, CustomTextConvertsWholeCharacters)
{
    // A character straddling the 64 KiB mark arrives whole; the byte-order mark is no text.
    std::string utf8 = "\xEF\xBB\xBF" + std::string(65535, 'a') + "\xE4\xB8\xAD" + "\xE0\xB8\x81";
    const TMyBytes converted = ConvertTextFile(TMyBytes(utf8.begin(), utf8.end()), kCodePageUTF8, 936);
    ASSERT_EQ(converted.size(), 65535u + 2 + 1);
    EXPECT_EQ(converted[65535], 0xD6);
    EXPECT_EQ(converted[65536], 0xD0);
    EXPECT_EQ(converted[65537], '?');  // 936 has no Thai letters
}

TEST(PLUExtensionRules, ShortPLUTableFollowsTheFullOne)
{
    const TSDKRAMFieldDynArray eight = ShortPLUFields(TPLULayout::Digits8);
    const TSDKRAMFieldDynArray six = ShortPLUFields(TPLULayout::Digits6);
    ASSERT_EQ(eight.size(), static_cast<size_t>(kShortPLUFieldCount));
    EXPECT_EQ(eight[27].ImportName, u"ChangePriceFlag");
    EXPECT_EQ(eight[28].Offset, 186);
    EXPECT_EQ(six[28].Offset, 185);
    EXPECT_EQ(eight[32].Offset, 202);
    EXPECT_EQ(eight[32].Size, 270);
    EXPECT_EQ(six[32].Offset, 201);
    EXPECT_EQ(six[32].Size, 271);
    EXPECT_EQ(eight[33].Offset, 472);
    EXPECT_EQ(eight[3].ExportFun, &TMySysData::GetASC);  // names without line-break markup
    EXPECT_EQ(six[0].ExportFun, &TMySysData::GetBCD);
}

}  // namespace
}  // namespace scalink
