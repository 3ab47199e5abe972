// Export codecs of the records a scale keeps (price changes, sales, operation logs), shaped as
// TSDKExportFun so that they sit in the items' field tables beside the ASC, BCD and BIN codecs.
// Numbers are written with "." whatever the locale. The price codecs and the device address need
// per-record state; the item puts it in place for the current thread with a TRecordCodecScope.
#pragma once

#include "items/sys_data.h"

#include <cstdint>
#include <string>

namespace scalink {

struct TRecordCodecContext {
    // Prices are divided by 10 to this power: a sale's DecimalPlaces, the scale's unit-price dot.
    int32_t PriceDecimals = 2;
    // The task's device address, written in place of a record's own IP field.
    std::u16string DeviceAddress;
};

// Makes Context the current one on this thread for the scope's lifetime (nests).
class TRecordCodecScope {
public:
    explicit TRecordCodecScope(const TRecordCodecContext& Context);
    ~TRecordCodecScope();
    TRecordCodecScope(const TRecordCodecScope&) = delete;
    TRecordCodecScope& operator=(const TRecordCodecScope&) = delete;

private:
    const TRecordCodecContext* FPrevious;
};

// The current context; the defaults outside any scope.
const TRecordCodecContext& CurrentRecordCodecContext();

// Units / 10^Decimals as the shortest exact decimal text with "." ("12.34", "1234", "-1"), for any
// number of decimals.
std::u16string DecimalShiftText(int64_t Units, int32_t Decimals);

// Carriage returns and line feeds as the markers {$0D} and {$0A}, so that one record stays one line.
std::u16string KeepOnOneLine(std::u16string Line);

class TRecordCodecs {
public:
    // BIN, but a value whose text is "0" is an empty cell.
    static std::u16string BinZeroEmpty(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // ASC, but a text "0" is an empty cell.
    static std::u16string AscZeroEmpty(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // Signed 4-byte number / 100; 0 is an empty cell.
    static std::u16string SignedHundredthsZeroEmpty(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // Signed 4-byte number / 1000.
    static std::u16string SignedThousandths(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // Unsigned 4-byte number / 10^PriceDecimals.
    static std::u16string UnsignedPrice(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // BCD number / 10^PriceDecimals.
    static std::u16string BCDPrice(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // 6 binary bytes Y M D h m s as "20YY-MM-DD hh:mm:ss" (each at least two digits); six zero bytes
    // are an empty cell.
    static std::u16string LogDateTime(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // 6 BCD bytes Y M D h m s (year 2000 + Y) as "YYYY-MM-DD hh:mm:ss"; bytes that name no real
    // date-time give the zero date-time's text "1899-12-30 00:00:00".
    static std::u16string SaleDateTime(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // The context's device address; the field's bytes are not read.
    static std::u16string DeviceAddress(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // 4 bytes as "%d.%d.%d.%d", byte 0 first; all zero is an empty cell.
    static std::u16string DottedAddress(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // Bytes as two-digit upper-case hexadecimal separated by blanks ("D5 20"); all zero is empty.
    static std::u16string HexBytes(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
};

}  // namespace scalink
