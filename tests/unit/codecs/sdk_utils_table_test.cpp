/*
 * Tests the TSDKUtils helpers that turn a tab-separated file into fixed-size binary records and
 * then into packages. The flow runs GetImportStringsDynArray (stream to rows of fields), then
 * GetFieldIndex and GetFieldLineIndexs (header to column or descriptor positions).
 * FullStringDataItems places rows by an order number, GenerateDataDynArray turns rows into records
 * through each descriptor's import codec, and TrimPackage packs the records into length-limited
 * packages. kFields is the descriptor list shared by the record tests.
 */
#include "items/sdk_utils.h"

#include "codec_test_util.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

using test::Bytes;
using test::Hex;
using namespace std::string_literals;

// A separator at either end or between two separators yields an empty part, so these texts split
// into one more part than they have separators. Empty text gives no parts, and an empty separator
// leaves the text whole.
TEST(SplitString, EmptyTextHasNoPartsAndATrailingSeparatorAddsAnEmptyOne)
{
    struct TCase {
        std::u16string Text;
        TMyStrings Parts;
    };
    const TCase cases[] = {{u"", {}},
                           {u"a", {u"a"}},
                           {u"a\tb\t", {u"a", u"b", u""}},
                           {u"\t", {u"", u""}},
                           {u"a\t\tb", {u"a", u"", u"b"}}};
    for (const auto& c : cases) EXPECT_EQ(TSDKUtils::SplitString(c.Text, u"\t"), c.Parts) << c.Parts.size();
    EXPECT_EQ(TSDKUtils::SplitString(u"a::b", u"::"), (TMyStrings{u"a", u"b"}));
    EXPECT_EQ(TSDKUtils::SplitString(u"ab", u""), (TMyStrings{u"ab"}));
}

// Each descriptor holds a name, an import codec, an export codec, a byte offset and a size. They
// lie back to back, so a full record is 4 + 8 + 3 + 1 + 2 = 18 bytes.
const TSDKRAMFieldDynArray kFields = {
    SetFieldInfo(u"ID", TMySysData::SetBIN, TMySysData::GetBIN, 0, 4),
    SetFieldInfo(u"Name", TMySysData::SetASC, TMySysData::GetASC, 4, 8),
    SetFieldInfo(u"Price", TMySysData::SetBCD, TMySysData::GetBCD, 12, 3),
    SetFieldInfo(u"Änderung", TMySysData::SetASC, TMySysData::GetASC, 15, 1),
    SetFieldInfo(u"Spare", TMySysData::SetBIN, TMySysData::GetBIN, 16, 2),
};

// The result has one entry per header column: the matching descriptor's index, or -1. Case is
// ignored only for A to Z, so "id" finds ID but "änderung" misses "Änderung". " Name" with its
// blank, an empty column and an unknown name give -1. A repeated "name" maps to descriptor 1
// again.
TEST(FieldLineIndexs, MatchesNamesIgnoringTheCaseOfAToZOnly)
{
    const std::u16string header = u"id\tNAME\t Name\tänderung\tÄnderung\tname\t\tSPARE\tUnknown";
    EXPECT_EQ(TSDKUtils::GetFieldLineIndexs(header, kFields, 5),
              (TMyIntegers{0, 1, -1, -1, 3, 1, -1, 4, -1}));
    // only the first FieldCount descriptors take part
    EXPECT_EQ(TSDKUtils::GetFieldLineIndexs(header, kFields, 2),
              (TMyIntegers{0, 1, -1, -1, -1, 1, -1, -1, -1}));
    // A FieldCount beyond the list is accepted, and the column count still sets the result size.
    EXPECT_EQ(TSDKUtils::GetFieldLineIndexs(header, kFields, 99).size(), 9u);
    EXPECT_TRUE(TSDKUtils::GetFieldLineIndexs(u"", kFields, 5).empty());
}

// Only row zero is searched, and case is ignored. "id" finds column 1, "x" from row 1 is not
// found, and no rows gives -1.
TEST(FieldIndex, FindsTheColumnOfRowZero)
{
    const TMyStringsDynArray rows = {{u"Name", u"ID"}, {u"x", u"1"}};
    EXPECT_EQ(TSDKUtils::GetFieldIndex(rows, u"id"), 1);
    EXPECT_EQ(TSDKUtils::GetFieldIndex(rows, u"x"), -1);
    EXPECT_EQ(TSDKUtils::GetFieldIndex({}, u"ID"), -1);
}

struct TImportCase {
    const char* Name;
    std::string File;
    int32_t CodePage;
    TMyStringsDynArray Rows;
};

class ImportStringsTest : public ::testing::TestWithParam<TImportCase> {};

TEST_P(ImportStringsTest, SplitsTheFileIntoRows)
{
    const auto& c = GetParam();
    TMemoryStream stream(Bytes(c.File));
    EXPECT_EQ(TSDKUtils::GetImportStringsDynArray(&stream, c.CodePage), c.Rows);
}

// Only CR ends a row. CRLF and a lone CR both split, but an LF-only file stays one row with its
// LFs kept. A row of only blanks and tabs is dropped, and values keep their blanks. An
// unterminated last row gains one empty field. Marks are skipped by code page, and -1 decodes
// UTF-8 from byte 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportStringsTest,
    ::testing::Values(TImportCase{"blank_lines_dropped_and_last_line_gets_an_empty_field",
                                  "ID\tName\r\n1\tApple\r\n \t\r\n2\tPear",
                                  0,
                                  {{u"ID", u"Name"}, {u"1", u"Apple"}, {u"2", u"Pear", u""}}},
                      TImportCase{"terminated_last_line", "ID\r\n1\r\n", 0, {{u"ID"}, {u"1"}}},
                      TImportCase{"cr_only_line_ends", "ID\r1\r", 0, {{u"ID"}, {u"1"}}},
                      TImportCase{"lf_only_file_is_one_line", "ID\n1\n", 0, {{u"ID\n1\n", u""}}},
                      TImportCase{"values_not_trimmed", " a \t b\r\n", 0, {{u" a ", u" b"}}},
                      TImportCase{"utf16le_after_mark",
                                  "\xFF\xFE"
                                  "A\0\t\0B\0\r\0\n\0"s,
                                  1200,
                                  {{u"A", u"B"}}},
                      TImportCase{"utf16be_after_mark",
                                  "\xFE\xFF"
                                  "\0A\0\t\0B\0\r\0\n"s,
                                  1201,
                                  {{u"A", u"B"}}},
                      TImportCase{"utf8_skips_three_bytes", "\xEF\xBB\xBF\xC3\xA9\r\n", 65001, {{u"é"}}},
                      TImportCase{"minus_one_is_utf8_from_byte_zero", "\xC3\xA9\r\n", -1, {{u"é"}}},
                      TImportCase{"mark_only", "\xEF\xBB\xBF", 65001, {}}, TImportCase{"empty", "", 0, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ImportStrings, NoStreamHasNoRows)
{
    EXPECT_TRUE(TSDKUtils::GetImportStringsDynArray(nullptr, 0).empty());
}

// With Start 1 and Count 5, the header is followed by five slots, and the row whose order value is
// N goes to slot N - Start + 1. Free slots hold one empty string per header column. On a duplicate
// number the first row stays. 7 is out of range and "x" is no number, so both are dropped. The
// short row "5" is kept as is.
TEST(FullStringDataItems, PlacesRowsByTheirOrderNumber)
{
    const TMyStringsDynArray rows = {
        {u"ID", u"Name"},     {u"2", u"Two"}, {u"7", u"Seven"}, {u"4", u"First four"}, {u"4", u"Later four"},
        {u"x", u"No number"}, {u"5"}};
    const TMyStrings empty(2);
    const TMyStringsDynArray full = TSDKUtils::FullStringDataItems(rows, u"id", 1, 5);
    const TMyStringsDynArray expected = {{u"ID", u"Name"},      empty, {u"2", u"Two"}, empty,
                                         {u"4", u"First four"}, {u"5"}};
    EXPECT_EQ(full, expected);

    // Start shifts the positions: ID 7 lands on position 7 - 5 + 1 = 3.
    EXPECT_EQ(TSDKUtils::FullStringDataItems(rows, u"ID", 5, 3)[3], (TMyStrings{u"7", u"Seven"}));
}

// An empty or unknown order field keeps data rows in file order. Count 2 cuts after two rows.
// Count 5 pads with slots of one empty string each, because the header has one column.
TEST(FullStringDataItems, WithoutOrderFieldKeepsFileOrderUpToCount)
{
    const TMyStringsDynArray rows = {{u"ID"}, {u"9"}, {u"8"}, {u"7"}};
    for (const std::u16string& order : {std::u16string(), std::u16string(u"Missing")}) {
        EXPECT_EQ(TSDKUtils::FullStringDataItems(rows, order, 1, 2),
                  (TMyStringsDynArray{{u"ID"}, {u"9"}, {u"8"}}));
        EXPECT_EQ(TSDKUtils::FullStringDataItems(rows, order, 1, 5),
                  (TMyStringsDynArray{{u"ID"}, {u"9"}, {u"8"}, {u"7"}, {u""}, {u""}}));
    }
    // With no rows the header is empty too, so the result is an empty header plus Count empty
    // slots. A negative Count leaves only the header.
    EXPECT_EQ(TSDKUtils::FullStringDataItems({}, u"ID", 1, 1), (TMyStringsDynArray{{}, {}}));
    EXPECT_EQ(TSDKUtils::FullStringDataItems(rows, u"ID", 1, -3), (TMyStringsDynArray{{u"ID"}}));
}

TEST(GenerateDataDynArray, FillsOneRecordPerRow)
{
    const TMyStringsDynArray rows = {
        {u"name", u"Unknown", u"ID", u"Price", u"id"},
        {u"Apple", u"?", u"1", u"123", u"2"},  // ID twice: the later column wins
        {u"", u"", u"", u"", u""},             // an empty row gives what the codecs write for empty text
        {u"LongerThanEight"},                  // a short row
    };
    // The header row becomes no record, and an unknown column is ignored. The short row fills only
    // Name, cut to its 8 bytes, and leaves every other field at its empty encoding. Each record
    // has all 18 bytes.
    const TMyBytesDynArray records = TSDKUtils::GenerateDataDynArray(rows, kFields, 5, 0);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], Hex("00000002 4170706c65000000 000123 00 0000"));
    EXPECT_EQ(records[1], TMyBytes(18, 0));
    EXPECT_EQ(records[2], Hex("00000000 4c6f6e6765725468 000000 00 0000"));

    EXPECT_TRUE(TSDKUtils::GenerateDataDynArray({rows[0]}, kFields, 5, 0).empty());
    // The record ends with the last descriptor taken.
    EXPECT_EQ(TSDKUtils::GenerateDataDynArray(rows, kFields, 2, 0)[0], Hex("00000002 4170706c65000000"));
}

// EConvertError from the BCD codec leaves the whole conversion rather than storing a zero.
TEST(GenerateDataDynArray, NegativeBcdValueRaises)
{
    const TMyStringsDynArray rows = {{u"Price"}, {u"-1"}};
    EXPECT_THROW(TSDKUtils::GenerateDataDynArray(rows, kFields, 5, 0), EConvertError);
}

TEST(TrimPackage, PacksRecordsAndCutsTheLastPackage)
{
    TMyBytesDynArray records;
    for (uint8_t i = 1; i <= 5; ++i) records.emplace_back(40, i);
    // Records are copied SingleLen bytes each into packages of PackageLen. Only 100 / 40 = 2 whole
    // records fit in a package, so full packages end in 20 zero bytes. The last package holds one
    // record and is cut to its 40 bytes.
    const auto packages = TSDKUtils::TrimPackage(records, 100, 40, 0);
    ASSERT_EQ(packages.size(), 3u);
    EXPECT_EQ(packages[0].size(), 100u);
    EXPECT_EQ(packages[1].size(), 100u);
    EXPECT_EQ(packages[2].size(), 40u);
    TMyBytes second(100, 0);
    std::fill_n(second.begin(), 40, 3);
    std::fill_n(second.begin() + 40, 40, 4);
    EXPECT_EQ(packages[1], second);
    EXPECT_EQ(packages[2], TMyBytes(40, 5));

    struct TCase {
        int32_t PackageLen, SingleLen, MaxCount;
        std::vector<size_t> Sizes;
    };
    // MaxCount 0 means every record. A package smaller than one record, a zero SingleLen or a
    // negative MaxCount yields no packages.
    const TCase cases[] = {
        {100, 40, 3, {100, 40}},       // MaxCount limits the records taken
        {100, 40, 9, {100, 100, 40}},  // fewer records than MaxCount: all of them
        {80, 40, 0, {80, 80, 40}},     // exact fit
        {30, 40, 0, {}},               // no record fits a package
        {100, 0, 0, {}},
        {100, 40, -2, {}},
    };
    for (const auto& c : cases) {
        std::vector<size_t> sizes;
        for (const auto& p : TSDKUtils::TrimPackage(records, c.PackageLen, c.SingleLen, c.MaxCount))
            sizes.push_back(p.size());
        EXPECT_EQ(sizes, c.Sizes) << c.PackageLen << "/" << c.SingleLen << "/" << c.MaxCount;
    }
}

TEST(TrimPackage, ShortRecordsAreZeroFilled)
{
    // A record shorter than SingleLen is zero-padded to its slot, and an empty record still takes
    // a full 4-byte slot, so the two fill exactly one 8-byte package.
    const auto packages = TSDKUtils::TrimPackage({TMyBytes{1, 2}, TMyBytes{}}, 8, 4, 0);
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0], (TMyBytes{1, 2, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace scalink
