/*
 * Checks the PLU field table kPLUFields in both layouts. Its fields must lie end to end from byte
 * 0 to kPLURecordSize. The test also checks where the 6-digit layout is shifted against the
 * 8-digit one, which fields are exported and in what order, and how an LFCode digit count picks a
 * layout.
 */
#include "items/commodity/plu_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scalink {
namespace {

TEST(PLULayout, BothLayoutsTileTheRecord)
{
    for (TPLULayout layout : {TPLULayout::Digits8, TPLULayout::Digits6}) {
        int32_t next = 0;
        for (const TPLUFieldSpec& field : kPLUFields) {
            // Each field must start where the previous one ended, so any gap or overlap fails at
            // that field's index.
            EXPECT_EQ(field.Offset(layout), next) << "field " << (&field - kPLUFields.data());
            next = field.Offset(layout) + field.Size(layout);
        }
        // The last field must end exactly at the record size.
        EXPECT_EQ(next, kPLURecordSize);
    }
    // From ItemCode to protocolVarietas the 6-digit layout lies one byte lower; from Attachment0 on
    // both coincide.
    for (int i = 1; i <= 51; ++i) EXPECT_EQ(kPLUFields[i].Offset6, kPLUFields[i].Offset8 - 1) << i;
    for (int i = 52; i < kPLUFieldCount; ++i) EXPECT_EQ(kPLUFields[i].Offset6, kPLUFields[i].Offset8) << i;
    // The named offsets used elsewhere must equal table entries 3 and 45.
    EXPECT_EQ(kPLUFields[3].Offset8, kPLUName1Offset8);
    EXPECT_EQ(kPLUFields[45].Offset8, kPLUNameExpandOffset8);
}

TEST(PLULayout, ExportColumnsAreTheFortyEight)
{
    const std::vector<std::u16string> expected = {
        u"LFCode", u"ItemCode", u"Department", u"Name1", u"Name2", u"Name3", u"Label1", u"Label2",
        u"BarcodeType1", u"BarcodeType2", u"UnitPrice", u"WeightUnit", u"TareWeight", u"ProducedDateTime",
        u"PackageDate", u"PackageTime", u"ValidDays", u"FreshDays", u"ValidDateCountF", u"ProducedDateF",
        u"PackageDateF", u"ValidDateF", u"FreshDateF", u"DiscountFlag", u"DiscountUnitPrice",
        u"DiscountStartDateTime", u"DiscountEndDateTime", u"ChangePriceFlag", u"ChangePriceMax",
        u"ChangePriceMin", u"YHMsgNo", u"YHMsgDept", u"LotNumber", u"MaxWeight", u"MinWeight", u"OncePcs",
        u"VipPrice", u"TaxRate", u"discountRate", u"IceRate", u"customPcs", u"datePrintFlag",
        u"aiShowPriority", u"protocolVarietas", u"trayID", u"PackageHeight", u"PcsPrice", u"SpeedCode"};
    for (TPLULayout layout : {TPLULayout::Digits8, TPLULayout::Digits6}) {
        std::vector<std::u16string> exported;
        for (const TPLUFieldSpec& field : kPLUFields) {
            const std::u16string name = field.ImportName;
            // Only fields with an export codec count, and fields named Reserve are dropped even
            // when they have one.
            if (field.Export(layout) != TPLUCodec::None && name != u"Reserve") exported.push_back(name);
        }
        EXPECT_EQ(exported, expected);
    }
    EXPECT_EQ(static_cast<int32_t>(expected.size()), kPLUExportColumnCount);
}

TEST(PLULayout, LayoutFromDigitCount)
{
    EXPECT_EQ(PLULayoutFromLFCodeCount(8), TPLULayout::Digits8);
    EXPECT_EQ(PLULayoutFromLFCodeCount(6), TPLULayout::Digits6);
    // A count of -1 maps to no layout.
    EXPECT_EQ(PLULayoutFromLFCodeCount(-1), TPLULayout::None);
}

}  // namespace
}  // namespace scalink
