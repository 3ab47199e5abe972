// Device record field descriptors and the field codecs that turn import text into record bytes and
// record bytes back into export text.
#pragma once

#include "support/my_types.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scalink {

// Text -> bytes into the field at lpData, never more than nSize bytes.
using TSDKImportFun = void (*)(const std::u16string& sValue, uint8_t* lpData, int32_t nSize,
                               uint32_t CodePage);
// The same import for a value that is plain ASCII (bytes 0x01..0x7F), taken as bytes: it writes
// exactly what the TSDKImportFun of its codec writes for that text, or returns false having written
// nothing, and then the caller hands the decoded text to the TSDKImportFun. KeepsAscii tells whether
// the record's code page writes such text byte for byte.
using TSDKImportAsciiFun = bool (*)(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
// The same import for a value that is not plain ASCII, taken as its UTF-8 bytes, under the same
// contract: what the TSDKImportFun writes for the decoded text, or false having written nothing.
using TSDKImportUtf8Fun = bool (*)(std::string_view Utf8, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
// Field bytes -> text.
using TSDKExportFun = std::u16string (*)(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

struct TSDKRAMFieldInfo {
    std::u16string ImportName;  // column name; "%Nil%" and "Reserve" are placeholders
    TSDKImportFun ImportFun = nullptr;
    TSDKExportFun ExportFun = nullptr;
    int32_t Offset = 0;
    int32_t Size = 0;
    // ImportFun's shortcuts for plain ASCII and for other UTF-8, or null (SetFieldInfo looks them up).
    TSDKImportAsciiFun ImportAscii = nullptr;
    TSDKImportUtf8Fun ImportUtf8 = nullptr;
};
using TSDKRAMFieldDynArray = std::vector<TSDKRAMFieldInfo>;

inline const std::u16string kFieldNameNil = u"%Nil%";
inline const std::u16string kFieldNameReserve = u"Reserve";

TSDKRAMFieldInfo SetFieldInfo(const std::u16string& AImportName, TSDKImportFun AImportFun,
                              TSDKExportFun AExportFun, int32_t AOffset, int32_t ASize);
void SetFieldInfo(TSDKRAMFieldInfo& Field, const std::u16string& AImportName, TSDKImportFun AImportFun,
                  TSDKExportFun AExportFun, int32_t AOffset, int32_t ASize);

// Raised by SetBCD for a negative number, which packed decimals cannot hold; inside a task it ends the
// transfer with code 257.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TMySysData {
public:
    // Text in the device's code page, cut after nSize bytes (even inside a multi-byte character).
    static void SetASC(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // All nSize bytes decoded, then characters <= U+0020 trimmed from both ends.
    static std::u16string GetASC(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // ASC with CR, LF and TAB stored as the escapes {$0D}, {$0A} and {$09}.
    static void SetText(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    static std::u16string GetText(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // Packed decimal, two digits per byte, most significant first; EConvertError for a negative number.
    static void SetBCD(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    static std::u16string GetBCD(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // SetBCD's packing of a number already in hand (codecs that compute the number themselves).
    static void SetBCDValue(uint64_t Value, uint8_t* lpData, int32_t nSize);
    // Big-endian integer of 1, 2, 4 or 8 bytes; other sizes write nothing and read as empty text.
    static void SetBIN(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    static std::u16string GetBIN(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    // The TSDKImportAsciiFun of SetASC, SetText, SetBCD and SetBIN.
    static bool SetASCAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
    static bool SetTextAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
    static bool SetBCDAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
    static bool SetBINAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii);
    // The TSDKImportUtf8Fun of SetASC.
    static bool SetASCUtf8(std::string_view Utf8, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
};

// Writes one import row into a zeroed record: for each column i whose entry i of ImportFieldIndexs
// names a field with an import codec, that codec gets Values[i]. Columns beyond either list and fields
// that do not lie wholly inside the record are skipped.
void ImportRecordFields(const TMyStrings& Values, const TMyIntegers& ImportFieldIndexs,
                        const TSDKRAMFieldDynArray& Fields, uint8_t* Record, size_t RecordSize,
                        uint32_t CodePage);

// Integer parsing shared by the codecs and the import pipeline: optional leading blanks, an optional
// sign, decimal digits, nothing after them; false when the text is no number or out of range.
bool TryParseInt32(std::u16string_view Text, int32_t& Value);
bool TryParseInt64(std::u16string_view Text, int64_t& Value);
// The same for text in single bytes (plain ASCII; any other byte is no digit, sign or blank).
bool TryParseInt32(std::string_view Text, int32_t& Value);
bool TryParseInt64(std::string_view Text, int64_t& Value);

}  // namespace scalink
