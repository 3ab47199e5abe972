// The one pass over a UTF-8 PLU row writes what each field's codec writes for the decoded value,
// or declines the row; rows of another number of values are always declined.
#include "items/code_page.h"
#include "items/commodity/plu_codecs.h"
#include "items/commodity/plu_fused_row.h"
#include "items/field_codec_names.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace scalink {
namespace {

// The field is placed away from byte 0, so the whole-record comparison also covers the bytes on
// both sides of it.
constexpr int32_t kOffset = 10;

// The result of one path encoding one value: a zeroed record of kPLURecordSize bytes, the
// send-result flag the codecs may set through the context, and whether the path threw.
struct TRowOutcome {
    std::vector<uint8_t> Record = std::vector<uint8_t>(kPLURecordSize, 0);
    TSDKSttpSendResult Flag = srNone;
    bool Threw = false;
};

// Points the context's Flag into the given outcome, so each path reports into its own outcome. The
// outcome must outlive the context.
TPLUCodecContext Context(TRowOutcome& outcome, int32_t multiple, char16_t separator)
{
    TPLUCodecContext context;
    context.UnitPriceMultiple = multiple;
    context.DecimalSeparator = separator;
    context.Flag = &outcome.Flag;
    return context;
}

// Columns "skip, the field, skip" with Field alone in the table.
std::vector<TPLUFusedColumn> FieldBetweenTwoSkips(const TSDKRAMFieldDynArray& fields)
{
    // The -1 entries plan columns 0 and 2 as skipped. The last argument is -1 here, while the
    // Name1 test passes 0 there to have field 0 carry on into NameExpand.
    return FusePLUColumns(PlanPLUColumns({-1, 0, -1}, fields, -1), 3, kPLURecordSize);
}

TEST(PLUFusedRow, WritesWhatTheCodecsWrite)
{
    // The nine codecs a fused column is tried with: generic BIN, BCD and ASCII plus the
    // PLU-specific ones.
    const TSDKImportFun codecs[] = {&TMySysData::SetBIN,      &TMySysData::SetBCD,       &TPLUCodecs::ImportPLUNumber,
                                    &TPLUCodecs::ImportPrice, &TPLUCodecs::ImportTaxRate, &TPLUCodecs::ImportDateTime,
                                    &TPLUCodecs::ImportZero,  &TPLUCodecs::ImportName,    &TMySysData::SetASC};
    // Values chosen around the codecs' edges: signs, blanks, both decimal separators, digit counts
    // past each field size, malformed and boundary dates, markup, non-ASCII text and an invalid
    // UTF-8 byte.
    const std::string values[] = {
        "", " ", "0", "7", "+12", "-1", " 42", "42 ", "1.5", "1,5", ".5", "5.", ",5", "5,", "1.5.5", "2.675", "1e3",
        "12abc", "0x10", "000123", "0000", "255", "256", "65535", "65536", "999999", "1000000", "123456789",
        "1234567890", "123456789012345678", "1234567890123456789", "99999999999999999999", "007.50", "12.345",
        "0.001", "9999999999999999.99", "99999999.99", "13.00", "2024-03-05 14:30", "2024-03-05 14:30:00",
        "2024-02-29 23:59:59", "2023-02-29 10:00:00", "2024-12-31 24:00:00", "0000-01-01 00:00:00",
        "9999-12-31 23:59:59", "2024-03-05 14:30:0x", "2024-03-05T14:30:00", "Apple{$09}Pie", "Hello, world",
        std::string(50, 'x'), "12\x00", "\xEF\xBC\x91\xEF\xBC\x92", "12\xC2\xA0", "\xE8\x8B\xB9\xE6\x9E\x9C", "\xFF"};
    // Counts the cases the fused pass accepted; the end of the test checks this count.
    int taken = 0;
    for (const TSDKImportFun codec : codecs) {
        for (const int32_t size : {1, 2, 3, 4, 6, 8, 40}) {
            const TSDKRAMFieldDynArray fields = {SetFieldInfo(u"F", codec, nullptr, kOffset, size)};
            const std::vector<TPLUFusedColumn> columns = FieldBetweenTwoSkips(fields);
            // A BIN field of another size than 1, 2 or 4 leaves the whole row to the general path.
            if (codec == &TMySysData::SetBIN && size != 1 && size != 2 && size != 4) {
                EXPECT_TRUE(columns.empty()) << size;
                continue;
            }
            // The three columns are the two skips and the field.
            ASSERT_EQ(columns.size(), 3u);
            for (const std::string& value : values) {
                // The general path gets the value already decoded from UTF-8, while the fused pass
                // decodes it from the row bytes itself.
                const std::u16string text = DecodeText(reinterpret_cast<const uint8_t*>(value.data()), value.size(),
                                                       kCodePageUTF8);
                // The outer columns hold text that includes a two-byte UTF-8 character, which the
                // fused pass must step over without writing anything.
                const std::string row = "a\t" + value + "\t\xC3\xA9";
                for (const int32_t multiple : {1, 100, 1000, 3}) {
                    for (const char16_t separator : {u'.', u','}) {
                        TRowOutcome general;
                        TPLUCodecContext generalContext = Context(general, multiple, separator);
                        // The general path runs the codec directly at the field's offset. An
                        // exception is recorded rather than failing the test, because only rows
                        // the fused pass accepts are compared.
                        try {
                            TPLUCodecScope scope(generalContext);
                            codec(text, general.Record.data() + kOffset, size, 936);
                        } catch (const std::exception&) {
                            general.Threw = true;
                        }
                        TRowOutcome fused;
                        TPLUCodecContext fusedContext = Context(fused, multiple, separator);
                        bool encoded = false;
                        std::vector<uint8_t> scratch;
                        try {
                            TPLUCodecScope scope(fusedContext);
                            // The fused pass splits, decodes and encodes the row in one go.
                            // CodePageKeepsAscii(936) is the flag it takes for this code page.
                            encoded = EncodePLURowFused(
                                std::span(reinterpret_cast<const uint8_t*>(row.data()), row.size()), columns,
                                fused.Record.data(), fusedContext, 936, CodePageKeepsAscii(936), scratch);
                        } catch (const std::exception&) {
                            fused.Threw = true;
                        }
                        const auto where = CodecNameOf(codec).Name + " \"" + value + "\" size " +
                                           std::to_string(size) + " multiple " + std::to_string(multiple) +
                                           " separator " + static_cast<char>(separator);
                        if (!encoded) continue;  // the general path encodes the row
                        ++taken;
                        // Whenever the fused pass accepts a row, the general codec must not throw,
                        // neither path may raise a flag, and the records must match byte for byte.
                        // So the fused pass may only take values the codec handles without
                        // trouble.
                        EXPECT_FALSE(general.Threw) << where;
                        EXPECT_EQ(fused.Record, general.Record) << where;
                        EXPECT_EQ(fused.Flag, srNone) << where;
                        EXPECT_EQ(general.Flag, srNone) << where;
                    }
                }
            }
        }
    }
    // The one pass takes the everyday values of every codec.
    EXPECT_GT(taken, 2000);
}

TEST(PLUFusedRow, Name1GoesOnIntoNameExpandAsItsCodecWritesIt)
{
    // Name1 is field 0 with 40 bytes. Passing 0 as the last plan argument makes the fused pass
    // write NameExpand too.
    const TSDKRAMFieldDynArray fields = {SetFieldInfo(u"Name1", &TPLUCodecs::ImportName, nullptr, kOffset, 40)};
    const std::vector<TPLUFusedColumn> columns =
        FusePLUColumns(PlanPLUColumns({-1, 0, -1}, fields, 0), 3, kPLURecordSize);
    ASSERT_EQ(columns.size(), 3u);
    std::string cjk;
    for (int i = 0; i < 30; ++i) cjk += "\xE8\x8B\xB9";  // 90 bytes: cut inside a character at 40
    int taken = 0;
    // The values are short ASCII, 70 bytes that overflow 40, CJK text cut mid-character, markup
    // followed by CJK, a three-byte symbol, and a truncated UTF-8 sequence.
    for (const std::string& value : {std::string("Apple"), std::string(70, 'x'), cjk, "Caf\xC3\xA9{$0A}" + cjk,
                                     std::string("\xE2\x98\x83 snowman"), std::string("12\xC3")}) {
        const std::u16string text = DecodeText(reinterpret_cast<const uint8_t*>(value.data()), value.size(),
                                               kCodePageUTF8);
        TRowOutcome general;
        // The expected record runs the name codec twice on the same text: once into Name1's 40
        // bytes and once into the NameExpand slot at kPLUNameExpandOffset8.
        TPLUCodecs::ImportName(text, general.Record.data() + kOffset, 40, 936);
        TPLUCodecs::ImportName(text, general.Record.data() + kPLUNameExpandOffset8, kPLUNameExpandSize, 936);
        TRowOutcome fused;
        const TPLUCodecContext context = Context(fused, 100, u'.');
        std::vector<uint8_t> scratch;
        const std::string row = "a\t" + value + "\tb";
        // A declined value is skipped, because only accepted rows must match the codecs.
        if (!EncodePLURowFused(std::span(reinterpret_cast<const uint8_t*>(row.data()), row.size()), columns,
                               fused.Record.data(), context, 936, true, scratch)) {
            continue;
        }
        ++taken;
        EXPECT_EQ(fused.Record, general.Record) << value;
    }
    // At least four of the six values must be accepted, so the check is not empty.
    EXPECT_GE(taken, 4);
}

TEST(PLUFusedRow, DeclinesRowsOfAnotherNumberOfValues)
{
    const TSDKRAMFieldDynArray fields = {SetFieldInfo(u"F", &TMySysData::SetBIN, nullptr, kOffset, 2)};
    const std::vector<TPLUFusedColumn> columns = FieldBetweenTwoSkips(fields);
    TRowOutcome outcome;
    const TPLUCodecContext context = Context(outcome, 100, u'.');
    std::vector<uint8_t> scratch;
    const auto encode = [&](const std::string& row) {
        return EncodePLURowFused(std::span(reinterpret_cast<const uint8_t*>(row.data()), row.size()), columns,
                                 outcome.Record.data(), context, 936, true, scratch);
    };
    // 258 = 0x0102, which the 2-byte BIN codec writes high byte first, as 1 then 2.
    EXPECT_TRUE(encode("a\t258\tb"));
    EXPECT_EQ(outcome.Record[kOffset], 1);
    EXPECT_EQ(outcome.Record[kOffset + 1], 2);
    // Rows of zero, one, two or four values are declined. A trailing tab counts as an empty fourth
    // value, and the last row also has a non-ASCII third value.
    for (const std::string row : {"", "a", "a\t1", "a\t1\tb\t", "a\t1\tb\tc", "\t\t\t", "a\t1\t\xE2\x82\xAC\t"}) {
        EXPECT_FALSE(encode(row)) << row;
    }
    // Empty skipped values are accepted as long as there are exactly three values.
    EXPECT_TRUE(encode("\t1\t"));
}

TEST(PLUFusedRow, PlansWhoseColumnsShareBytesAreLeftToTheGeneralPath)
{
    // A covers bytes 10..13, B covers 12..13 and C covers 14..15.
    const TSDKRAMFieldDynArray fields = {SetFieldInfo(u"A", &TMySysData::SetBIN, nullptr, 10, 4),
                                         SetFieldInfo(u"B", &TMySysData::SetBIN, nullptr, 12, 2),
                                         SetFieldInfo(u"C", &TMySysData::SetBIN, nullptr, 14, 2)};
    // A and B overlap at 12..13, and {0, 0} writes A twice, so both plans are rejected as a whole.
    EXPECT_TRUE(FusePLUColumns(PlanPLUColumns({0, 1}, fields, -1), 2, kPLURecordSize).empty());
    EXPECT_TRUE(FusePLUColumns(PlanPLUColumns({0, 0}, fields, -1), 2, kPLURecordSize).empty());
    // A and C only meet at byte 14 without sharing it, so the plan keeps all three columns.
    EXPECT_EQ(FusePLUColumns(PlanPLUColumns({0, 2, -1}, fields, -1), 3, kPLURecordSize).size(), 3u);
    // A field that does not fit the record.
    EXPECT_TRUE(FusePLUColumns(PlanPLUColumns({0}, fields, -1), 1, 12).empty());
}

}  // namespace
}  // namespace scalink
