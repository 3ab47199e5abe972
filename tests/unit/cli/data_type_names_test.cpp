/*
 * Checks the command line's data-type parser both ways. Names match in any letter case, and
 * decimal or 0x/0X hexadecimal numbers give the same code. Empty, unknown, negative, malformed or
 * int32-overflowing text gives no value. DataTypeText turns each table code back into its name,
 * and a code with no name into its decimal digits.
 */
#include "tools/cli/data_type_names.h"

#include <gtest/gtest.h>

namespace scalink::cli {
namespace {

TEST(DataTypeNames, NamesAndNumbersNameTheSameType)
{
    struct Case {
        const char* text;
        std::optional<int32_t> code;
    };
    // 2147483647 is the largest int32 and still parses, while 99999999999 overflows it and gives
    // std::nullopt.
    const Case cases[] = {
        {"plu", 0},        {"Department", 1},    {"UNIT", 2},         {"hotkey", 3},      {"custombarcode", 4},
        {"note1", 5},      {"note4", 8},         {"operator", 14},    {"yh", 26},         {"currency", 42},
        {"nutrition", 47}, {"supplier", 48},     {"rx4parameter", 19}, {"RX4HotkeyTable", 20},
        {"rx4hotkeyfile", 12289}, {"rx4program", 12290},     {"42", 42},          {"0x3005", 12293},  {"0X2F", 47},
        {"", std::nullopt}, {"note5", std::nullopt}, {"-1", std::nullopt}, {"12a", std::nullopt},
        {"0x", std::nullopt}, {"99999999999", std::nullopt}, {"2147483647", 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDataType(c.text), c.code) << c.text;
    }
}

TEST(DataTypeNames, EveryNameMapsBackToItself)
{
    for (const DataTypeName& entry : kDataTypeNames) {
        EXPECT_EQ(ParseDataType(entry.name), entry.code);
        EXPECT_EQ(DataTypeText(entry.code), entry.name);
    }
    EXPECT_EQ(DataTypeText(9), "9");  // never a data type
}

}  // namespace
}  // namespace scalink::cli
