// The key rule of the six lock keys against the plain BCD of the YH keys, both directions.
#include "items/device/device_param_item.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

// A key text, the two bytes it should leave in the record, and the text GetKey should export;
// nullptr marks a text the import must reject.
struct KeyCase {
    const char16_t* text;
    uint8_t hi, lo;          // the two record bytes; 0xFF 0xFF: the download raises
    const char16_t* exported;
};

// Lock keys keep the last four digits and store them as BCD, so "12345" becomes 0x23 0x45. Export
// always has four digits, so "12" exports as "0012". Texts such as "abc", "-12" and "9-12" store
// zero, while "-123" throws EConvertError.
TEST(SystemOptionKeys, LockKeysKeepTheLastFourDigitsAndExportFour)
{
    const KeyCase cases[] = {
        {u"1234", 0x12, 0x34, u"1234"}, {u"12", 0x00, 0x12, u"0012"},    {u"12345", 0x23, 0x45, u"2345"},
        {u"", 0x00, 0x00, u"0000"},     {u"abc", 0x00, 0x00, u"0000"},   {u"-12", 0x00, 0x00, u"0000"},
        {u"9-12", 0x00, 0x00, u"0000"}, {u"x0007", 0x00, 0x07, u"0007"}, {u"-123", 0xFF, 0xFF, nullptr},
    };
    for (const KeyCase& c : cases) {
        // Pre-filled with 0xAA, so a case that must write 0x00 0x00 is not passed by bytes that
        // were simply left alone.
        uint8_t bytes[2] = {0xAA, 0xAA};
        if (!c.exported) {
            EXPECT_THROW(TSDKSttpDeviceParamItem::SetKey(c.text, bytes, 2, 0), EConvertError);
            continue;
        }
        TSDKSttpDeviceParamItem::SetKey(c.text, bytes, 2, 0);
        EXPECT_EQ(bytes[0], c.hi);
        EXPECT_EQ(bytes[1], c.lo);
        EXPECT_EQ(TSDKSttpDeviceParamItem::GetKey(bytes, 2, 0), c.exported);
    }
}

// The YH key is entry 65 of the 69 system-option entries. Unlike the lock keys, it keeps the first
// four digits ("12345" becomes 0x12 0x34) and exports without leading zeros ("12", "0").
TEST(SystemOptionKeys, YHKeysArePlainBCD)
{
    const auto fields = TSDKSttpDeviceParamItem::SystemOptionFields();
    ASSERT_EQ(fields.size(), 69u);
    const TSDKRAMFieldInfo& yh = fields[65];
    ASSERT_EQ(yh.ImportName, u"SYS_YHFIXWEIGHT_KEY");
    const KeyCase cases[] = {
        {u"12345", 0x12, 0x34, u"1234"}, {u"12", 0x00, 0x12, u"12"}, {u"", 0x00, 0x00, u"0"}, {u"-1", 0xFF, 0xFF, nullptr},
    };
    for (const KeyCase& c : cases) {
        uint8_t bytes[2] = {0xAA, 0xAA};
        if (!c.exported) {
            EXPECT_THROW(yh.ImportFun(c.text, bytes, 2, 0), EConvertError);
            continue;
        }
        yh.ImportFun(c.text, bytes, 2, 0);
        EXPECT_EQ(bytes[0], c.hi);
        EXPECT_EQ(bytes[1], c.lo);
        EXPECT_EQ(yh.ExportFun(bytes, 2, 0), c.exported);
    }
}

// Counts how many entries cover each of the 256 record bytes; each byte must have exactly one.
// owners.at throws if an entry reaches past byte 255.
TEST(SystemOptionKeys, EveryRecordByteBelongsToExactlyOneEntry)
{
    std::vector<int> owners(256, 0);
    for (const TSDKRAMFieldInfo& field : TSDKSttpDeviceParamItem::SystemOptionFields()) {
        for (int32_t k = 0; k < field.Size; ++k) ++owners.at(static_cast<size_t>(field.Offset + k));
    }
    for (size_t i = 0; i < owners.size(); ++i) EXPECT_EQ(owners[i], 1) << "byte " << i;
}

}  // namespace
}  // namespace scalink
