// Data types by name for the command line: "department" or "1" both name data type 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scalink::cli {

struct DataTypeName {
    std::string_view name;
    int32_t code;
};

// Names accepted by push, pull and delete (letter case ignored). Add a line per data type built; one
// entry a line keeps additions from different changes apart.
inline constexpr DataTypeName kDataTypeNames[] = {
    {"plu", 0},
    {"department", 1},
    {"unit", 2},
    {"hotkey", 3},
    {"custombarcode", 4},
    {"note1", 5},
    {"note2", 6},
    {"note3", 7},
    {"note4", 8},
    {"advert", 11},
    {"systemoptions", 12},
    {"time", 13},
    {"operator", 14},
    {"wifi", 15},
    {"sales", 17},
    {"oplog", 21},
    {"weight", 23},
    {"pricelog", 24},
    {"logarchive", 25},
    {"yh", 26},
    {"database", 27},
    {"address", 31},
    {"tray", 32},
    {"advancebarcode", 33},
    {"pointplu", 34},
    {"customtext", 39},
    {"pluextra", 41},
    {"currency", 42},
    {"text", 44},
    {"pricelog45", 45},
    {"customtext2", 46},
    {"nutrition", 47},
    {"supplier", 48},
    {"config", 49},
    {"flasherase", 4100},
    {"bootsystem", 4101},
    {"l1memory", 0x1006},
    {"touchparams", 0x3003},
    {"touchhotkeys", 0x3004},
    {"labelformat", 0x2000},
    {"labelbackground", 0x2001},
    {"labelfile", 0x2002},
    {"hotkeyfile", 0x3005},
    {"rx4parameter", 19},
    {"rx4hotkeytable", 20},
    {"rx4hotkeyfile", 0x3001},
    {"rx4program", 0x3002},
    {"ttf1", 35},
    {"ttf2", 36},
    {"ttf3", 37},
    {"ttf4", 38},
    {"imagemap", 40},
    {"imagemd5", 43},
    {"font", 0x1000},
    {"firmware", 0x1001},
    {"admodule", 0x1002},
    {"printer", 0x1003},
    {"logo", 0x1007},
    {"adimage", 0x1008},
    {"advideo", 0x1009},
    {"automodeform", 0x100A},
    {"zip", 0x3000},
};

// A name from the table, a decimal number or a 0x-prefixed hexadecimal number (0 .. 2^31-1).
inline std::optional<int32_t> ParseDataType(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const DataTypeName& entry : kDataTypeNames) {
        if (entry.name == lower) return entry.code;
    }
    int base = 10;
    std::string_view digits = lower;
    if (digits.size() > 2 && digits.substr(0, 2) == "0x") {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// The table's name for a code, or the code as a number.
inline std::string DataTypeText(int32_t code)
{
    for (const DataTypeName& entry : kDataTypeNames) {
        if (entry.code == code) return std::string(entry.name);
    }
    return std::to_string(code);
}

}  // namespace scalink::cli
