// The 512-byte PLU record: one table of 72 fields with the 8-digit and the 6-digit layout side by
// side. The layouts differ only in LFCode (4 bytes BIN or 3 bytes BCD), which shifts ItemCode ..
// protocolVarietas one byte lower on the 6-digit layout; the Reserve after them absorbs the byte.
#pragma once

#include <array>
#include <cstdint>

namespace scalink {

inline constexpr int32_t kPLURecordSize = 512;
inline constexpr int32_t kPLUFieldCount = 72;
inline constexpr int32_t kPLUExportColumnCount = 48;
// Name1 and its spill into NameExpand on the 8-digit layout: 40 + 60 bytes.
inline constexpr int32_t kPLUNameSize = 40;
inline constexpr int32_t kPLUNameExpandSize = 60;
inline constexpr int32_t kPLUNameExpandOffset8 = 267;
inline constexpr int32_t kPLUName1Offset8 = 13;

enum class TPLULayout : uint8_t { None, Digits8, Digits6 };

// Support_LFCode_Count's answer (8, 6, anything else) as a layout.
TPLULayout PLULayoutFromLFCodeCount(int32_t lfCodeCount);

// Which codec converts a field; the item turns each into its function.
enum class TPLUCodec : uint8_t {
    None,
    BIN,
    BCD,
    ASC,
    Price,       // decimal * unit-price multiple, ties to even, 12-digit BCD
    DateTime,    // YYYYMMDDHHmm as 12-digit BCD
    TaxRate,     // decimal * 100, half away from zero, 16-bit big-endian
    PLUNumber,   // 6-digit BCD; 0, no number or above 999999 rejects the row
    Name,        // name with {$0D} {$0A} {$09} markers; 60-byte size takes bytes 40..99
    NameExpand,  // the Name codec on the 60-byte NameExpand field
    Zero,        // ignores the text, writes zeros
};

struct TPLUFieldSpec {
    const char16_t* ImportName;
    int16_t Offset8;
    int16_t Size8;
    int16_t Offset6;
    int16_t Size6;
    TPLUCodec Import8;
    TPLUCodec Import6;
    TPLUCodec Export8;
    TPLUCodec Export6;

    int32_t Offset(TPLULayout layout) const { return layout == TPLULayout::Digits6 ? Offset6 : Offset8; }
    int32_t Size(TPLULayout layout) const { return layout == TPLULayout::Digits6 ? Size6 : Size8; }
    TPLUCodec Import(TPLULayout layout) const { return layout == TPLULayout::Digits6 ? Import6 : Import8; }
    TPLUCodec Export(TPLULayout layout) const { return layout == TPLULayout::Digits6 ? Export6 : Export8; }
};

extern const std::array<TPLUFieldSpec, kPLUFieldCount> kPLUFields;

}  // namespace scalink
