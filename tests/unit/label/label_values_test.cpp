// Cell reading, the millimetres-to-dots codec, the element column tables and label side snapping.
#include "label/element_columns.h"
#include "label/label_picture.h"
#include "label/label_values.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

TEST(LabelValues, MillimetresRoundHalvesToEven)
{
    struct Case {
        const char16_t* Text;
        int32_t Dots;
    } cases[] = {{u"10.06", 80}, {u"0.0625", 0}, {u"0.1875", 2}, {u"0.3125", 2}, {u"-0.0625", 0},
                 {u"-0.1875", -2}, {u"3", 24},   {u" 2.5 ", 20},  {u"", 0},        {u"abc", 0},
                 {u"1,5", 0},      {u"1e1", 80}, {u"1e400", 0},   {u"9e9", kMaxElementDots}};
    for (const auto& c : cases) EXPECT_EQ(MillimetresTextToDots(c.Text, 0), c.Dots) << std::u16string(c.Text).size();
}

TEST(LabelValues, IntegersAndLenientBooleans)
{
    EXPECT_EQ(ParseLabelInteger(u"200", -1), 200);
    EXPECT_EQ(ParseLabelInteger(u"", -1), -1);
    EXPECT_EQ(ParseLabelInteger(u"1.0", -1), -1);
    EXPECT_EQ(ParseLabelInteger(u"99999999999", 7), 7);
    for (const char16_t* yes : {u"true", u"TRUE", u"True", u"1", u"-3", u"0.5"}) EXPECT_TRUE(ParseLabelBoolean(yes));
    for (const char16_t* no : {u"false", u"FaLsE", u"0", u"0.0", u"", u"yes", u"on"}) EXPECT_FALSE(ParseLabelBoolean(no));
}

TEST(ElementColumns, MillimetreCodecIsLittleEndianAndRoundsBack)
{
    // The 0xAA filler marks the bytes each write must leave untouched.
    uint8_t field[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    SetMillimetreDots(u"10.06", field, 2, 936);
    EXPECT_EQ(field[0], 80);
    EXPECT_EQ(field[1], 0);
    EXPECT_EQ(field[2], 0xAA);  // only the field's own bytes
    SetMillimetreDots(u"100", field, 2, 936);
    EXPECT_EQ(field[0], 0x20);
    EXPECT_EQ(field[1], 0x03);  // 800 dots
    SetMillimetreDots(u"0.1875", field, 1, 936);
    EXPECT_EQ(field[0], 2);
    SetMillimetreDots(u"1", field, 4, 936);
    EXPECT_EQ((TMyBytes{field, field + 4}), (TMyBytes{8, 0, 0, 0}));
    // Negative dots are written in two's complement: -8 is F8 FF.
    SetMillimetreDots(u"-1", field, 2, 936);
    EXPECT_EQ(field[0], 0xF8);
    EXPECT_EQ(field[1], 0xFF);

    // Reading decodes little-endian dots and divides by 8, printing no trailing zeros: 20 dots is
    // "2.5". A field size of 3 is answered with an empty string.
    const uint8_t dots24[2] = {24, 0}, dots20[2] = {20, 0}, dots800[2] = {0x20, 0x03}, odd[1] = {1};
    EXPECT_EQ(GetMillimetreDots(dots24, 2, 0), u"3");
    EXPECT_EQ(GetMillimetreDots(dots20, 2, 0), u"2.5");
    EXPECT_EQ(GetMillimetreDots(dots800, 2, 0), u"100");
    EXPECT_EQ(GetMillimetreDots(odd, 1, 0), u"0.125");
    EXPECT_EQ(GetMillimetreDots(dots24, 3, 0), u"");
}

TEST(ElementColumns, DescriptorTables)
{
    // The label-format table has 53 columns. Name at index 20 and TimeUnit at index 52 have offset
    // and size 0, and the shown ones have no import or export function.
    const TSDKRAMFieldDynArray format = LabelElementFields(true);
    ASSERT_EQ(format.size(), 53u);
    struct Placed {
        size_t Index;
        const char16_t* Name;
        int32_t Offset, Size;
    } placed[] = {{0, u"ElementType1", 0, 1}, {3, u"Property", 3, 1},     {4, u"X", 4, 2},
                  {7, u"Height", 10, 2},      {8, u"DeviceFont", 12, 1},  {11, u"ElementCount", 15, 1},
                  {19, u"NumberType", 23, 1}, {20, u"Name", 0, 0},        {52, u"TimeUnit", 0, 0}};
    for (const auto& p : placed) {
        EXPECT_EQ(format[p.Index].ImportName, p.Name);
        EXPECT_EQ(format[p.Index].Offset, p.Offset) << p.Index;
        EXPECT_EQ(format[p.Index].Size, p.Size) << p.Index;
    }
    EXPECT_EQ(format[4].ImportFun, &SetMillimetreDots);
    EXPECT_EQ(format[0].ImportFun, &TMySysData::SetBIN);
    EXPECT_EQ(format[20].ImportFun, nullptr);
    EXPECT_EQ(format[52].ExportFun, nullptr);

    const TSDKRAMFieldDynArray background = LabelElementFields(false);
    int withExport = 0;
    for (const auto& f : background) withExport += f.ExportFun != nullptr;
    EXPECT_EQ(withExport, 16);  // the upload export of backgrounds has 16 columns
    EXPECT_EQ(background[6].Offset, 8);
    EXPECT_EQ(background[6].ImportFun, nullptr);

    // The save table has 46 columns. Its index 12 is DeviceAlign at offset 16, and Name at index
    // 13 has no import function.
    const TSDKRAMFieldDynArray save = SaveLabelElementFields();
    ASSERT_EQ(save.size(), 46u);
    EXPECT_EQ(save[12].ImportName, u"DeviceAlign");
    EXPECT_EQ(save[12].Offset, 16);
    EXPECT_EQ(save[13].ImportName, u"Name");
    EXPECT_EQ(save[13].ImportFun, nullptr);
    EXPECT_EQ(save[45].ImportName, u"ShuPaiWenZi");
}

TEST(LabelPicture, LabelSidesSnapToWholeMillimetres)
{
    struct Case {
        double Millimetres;
        int64_t Dots;
    } cases[] = {{40, 320}, {30.2, 240}, {30.5, 244}, {30.8, 248}, {55.8, 448}, {55.6, 445},
                 {30.74, 246}, {30.76, 248}, {0, 0}, {-5.5, -40}};
    for (const auto& c : cases) EXPECT_EQ(LabelSideDots(c.Millimetres), c.Dots) << c.Millimetres;
}

}  // namespace
}  // namespace scalink
