// The column tables that `scalink columns` and docs/file-formats.md print, read from the items.
#include "items/item_columns.h"
#include "items/commodity/plu_item.h"
#include "items/field_codec_names.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scalink {
namespace {

// Linear search by exact, case-sensitive name; returns nullptr when no column has that name.
const TSDKItemColumn* Find(const TSDKItemColumns& table, const std::string& name)
{
    auto it = std::find_if(table.Columns.begin(), table.Columns.end(),
                           [&](const TSDKItemColumn& c) { return c.Name == name; });
    return it == table.Columns.end() ? nullptr : &*it;
}

// Data type 0 is described twice, for PLU numbers of 8 and of 6 digits. Only LFCode changes
// between them: 4 bytes through the BIN codec for 8 digits, and 3 bytes through the PLUNumber and
// BCD codecs for 6 digits.
TEST(ItemColumns, PLUTableFollowsTheLayoutOfThePLUNumber)
{
    const std::optional<TSDKItemColumns> eight = DescribeItemColumns(0, 8);
    const std::optional<TSDKItemColumns> six = DescribeItemColumns(0, 6);
    ASSERT_TRUE(eight && six);
    EXPECT_EQ(eight->RecordSize, kPLURecordSize);
    EXPECT_EQ(eight->Columns.size(), static_cast<size_t>(kPLUFieldCount));
    const TSDKItemColumn* lf8 = Find(*eight, "LFCode");
    const TSDKItemColumn* lf6 = Find(*six, "LFCode");
    ASSERT_TRUE(lf8 && lf6);
    EXPECT_EQ(*lf8, (TSDKItemColumn{"LFCode", 0, 4, "BIN", "BIN", ""}));
    EXPECT_EQ(*lf6, (TSDKItemColumn{"LFCode", 0, 3, "PLUNumber", "BCD", ""}));
    EXPECT_EQ(Find(*eight, "UnitPrice")->ImportCodec, "Price");
    // An empty import codec means the column is accepted but writes nothing into the record.
    EXPECT_EQ(Find(*eight, "Reserve")->ImportCodec, "");

    // The columns marked for export are exactly those of the export file's header line.
    TSDKSttpPLUItem item{static_cast<TSDKTaskContext*>(nullptr)};
    std::u16string header;
    // Joins with tabs the names of the columns that have an export codec, in table order, which
    // must match the export header byte for byte.
    for (const TSDKItemColumn& c : eight->Columns) {
        if (c.ExportCodec.empty()) continue;
        if (!header.empty()) header += u'\t';
        header += std::u16string(c.Name.begin(), c.Name.end());
    }
    std::u16string expected = TSDKSttpCustomItem::GetExportHeaderLine(item.FFields, kPLUFieldCount);
    EXPECT_EQ(header, expected);
}

// The ID column is listed first, with -1 and 0 beside its name, which places it outside the
// record. For data type 3 the first two columns are ButtonIndex and then Index.
TEST(ItemColumns, RowNumbersAndKeysAreColumnsOutsideTheRecord)
{
    const std::optional<TSDKItemColumns> department = DescribeItemColumns(1);
    ASSERT_TRUE(department);
    EXPECT_EQ(department->Columns.front(),
              (TSDKItemColumn{"ID", -1, 0, "number", "number", "the row's place in the scale's table"}));
    const std::optional<TSDKItemColumns> hotkey = DescribeItemColumns(3, 8);
    ASSERT_TRUE(hotkey);
    ASSERT_GE(hotkey->Columns.size(), 2u);
    EXPECT_EQ(hotkey->Columns[0].Name, "ButtonIndex");
    EXPECT_EQ(hotkey->Columns[1].Name, "Index");
}

TEST(ItemColumns, DataTypesWithoutAnItemHaveNoTable)
{
    // Negative, gap and very large data-type codes all yield an empty optional rather than an
    // empty table.
    for (int32_t code : {-1, 9, 10, 16, 22, 99999}) EXPECT_FALSE(DescribeItemColumns(code)) << code;
}

// A new item shows up without further work, but a codec of its own needs a name beside it.
TEST(ItemColumns, EveryItemIsDescribedAndEveryCodecNamed)
{
    // Every described data type is checked at both PLU-number widths, since a table can change
    // with the width.
    const std::vector<int32_t> codes = DescribedDataTypes();
    ASSERT_FALSE(codes.empty());
    for (int32_t code : codes) {
        for (int32_t digits : {6, 8}) {
            const std::optional<TSDKItemColumns> table = DescribeItemColumns(code, digits);
            ASSERT_TRUE(table) << code;
            for (const TSDKItemColumn& c : table->Columns) {
                for (const std::string& codec : {c.ImportCodec, c.ExportCodec}) {
                    // The name "custom" in a table marks a codec that was never given a name of
                    // its own; every named codec must also have notes.
                    EXPECT_NE(codec, "custom") << "data type " << code << ", column " << c.Name
                                               << ": register the codec's name (TSDKCodecNameRegistrar)";
                    if (!codec.empty()) {
                        EXPECT_FALSE(CodecNotes(codec).empty()) << codec;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace scalink
