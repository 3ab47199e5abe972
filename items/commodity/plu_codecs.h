// The PLU record's own field codecs (price, date-time, tax rate, PLU number, name, zero), shaped as
// TSDKImportFun / TSDKExportFun so that they sit in the same field table as the ASC, BCD and BIN
// codecs. The price codec and the row-rejecting PLU-number codec need per-item state; the item puts
// it in place for the current thread with a TPLUCodecScope around each record it converts.
#pragma once

#include "items/commodity/plu_layout.h"
#include "items/decimal_text.h"
#include "items/sys_data.h"
#include "support/my_types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace scalink {

struct TPLUCodecContext {
    int32_t UnitPriceMultiple = 100;
    // Of prices and tax rates, in both directions; the process's when the context was made.
    char16_t DecimalSeparator = DefaultDecimalSeparator();
    // Set to srNext by an importer that rejects the row; null: rejections are not reported.
    TSDKSttpSendResult* Flag = nullptr;
};

// Makes Context the current one on this thread for the scope's lifetime (nests).
class TPLUCodecScope {
public:
    explicit TPLUCodecScope(const TPLUCodecContext& Context);
    ~TPLUCodecScope();
    TPLUCodecScope(const TPLUCodecScope&) = delete;
    TPLUCodecScope& operator=(const TPLUCodecScope&) = delete;

private:
    const TPLUCodecContext* FPrevious;
};

// The current context; the defaults (multiple 100, no flag) outside any scope.
const TPLUCodecContext& CurrentPLUCodecContext();

class TPLUCodecs {
public:
    // Decimal * unit-price multiple, rounded half to even, as a 12-digit BCD number; no number gives 0.
    static void ImportPrice(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // The BCD number / multiple, shortest decimal text ("12.5", "3").
    static std::u16string ExportPrice(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // ExportPrice of the BCD number taken as a 32-bit signed integer (0 when it does not fit), as
    // the reads of PLUs by number export prices.
    static std::u16string ExportPrice32(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    // A date-time text (see date_time_text.h) as YYYYMMDDHHmm in 12 BCD digits.
    static void ImportDateTime(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // "YYYY-MM-DD HH:MM:01", or the zero date-time's text when the bytes name no real date-time.
    // "YYYY-MM-DD HH:MM:SS" naming a real date-time, the form every export writes, straight into
    // the 6 bytes as YYYYMMDDHHmm; false, with nothing written, for any other text.
    static bool ImportFullFormDateTime(std::string_view Ascii, uint8_t* lpData);
    static std::u16string ExportDateTime(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    // Decimal * 100, rounded half away from zero, low 16 bits big-endian.
    static void ImportTaxRate(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // The 16-bit number / 100 with two decimals ("13.00").
    static std::u16string ExportTaxRate(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    // 6-digit PLU number as BCD; 0, no integer, or a number above 999999 rejects the row.
    static void ImportPLUNumber(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    // The name with {$0D} {$0A} {$09} turned into CR, LF, TAB, in the code page; a 60-byte field
    // (NameExpand) takes bytes 40..99 of the encoding, any other field its first nSize bytes.
    static void ImportName(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // All nSize bytes decoded, blanks and control characters trimmed, CR LF TAB written as markers;
    // "unknown" when the bytes cannot be decoded.
    static std::u16string ExportName(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    // Writes zeros whatever the text.
    static void ImportZero(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    // The TSDKImportAsciiFun of each import above.
    static bool ImportPriceAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
    static bool ImportDateTimeAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
    static bool ImportTaxRateAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
    static bool ImportPLUNumberAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
    static bool ImportNameAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
    static bool ImportZeroAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
    // The same imports of plain ASCII with the item's context passed in, for the column plan's direct
    // calls (no lookup of the thread's current context).
    static void ImportPriceAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize,
                                 const TPLUCodecContext& Context);
    static void ImportTaxRateAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize,
                                   const TPLUCodecContext& Context);
    static void ImportPLUNumberAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize,
                                     const TPLUCodecContext& Context);
    // The TSDKImportUtf8Fun of ImportName.
    static bool ImportNameUtf8(std::string_view Utf8, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // ImportNameUtf8 into Name and into the 60-byte NameExpand at once, the name encoded once.
    static bool ImportNameUtf8Spilling(std::string_view Utf8, uint8_t* Name, int32_t NameSize, uint8_t* Expand,
                                       uint32_t CodePage);
};

// 10 to the power of the scale's price decimals: the multiple of PLU prices. A scale claiming more
// decimals than a 32-bit multiple can carry is held to 9.
int32_t PLUPriceMultiple(uint8_t UnitPriceDot);

// The function behind each codec kind of the PLU table (null for TPLUCodec::None).
TSDKImportFun PLUImportFun(TPLUCodec Codec);
TSDKExportFun PLUExportFun(TPLUCodec Codec);

}  // namespace scalink
