/*
 * Field codecs that turn import text into record bytes and record bytes back into export text: ASC
 * and Text write code-page text, BCD packs decimal digits and BIN writes big-endian integers. Each
 * import has a shortcut that takes plain-ASCII or UTF-8 bytes and must write what the full import
 * would, or write nothing and return false. The registrars at the end tie each codec to its name,
 * description and shortcuts, and SetFieldInfo finds the shortcuts through them. ImportRecordFields
 * drives one row through the fields' import codecs into a zeroed record.
 */
#include "items/sys_data.h"

#include "items/ascii_import.h"
#include "items/bare_digits.h"
#include "items/code_page.h"
#include "items/decimal_text.h"
#include "items/field_codec_names.h"
#include "support/thread_cache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace scalink {

namespace {

// Reused per thread so that encoding a field allocates nothing once warmed up.
TMyBytes& ScratchBytes()
{
    // The tag type gives this helper its own per-thread object, apart from other ThreadCache users
    // of TMyBytes.
    TMyBytes& scratch = ThreadCache<TMyBytes, struct TFieldScratch>();
    // Cleared on every hand-out because the last caller on this thread left its bytes here. A
    // caller must be done with the buffer before the next ScratchBytes call on the same thread.
    scratch.clear();
    return scratch;
}

// Returns early when nothing matches, so the common case builds no copy. Each pass copies the text
// up to the next match and then the replacement. It resumes after the match, so replaced text is
// never scanned again: "a\rb" with \r -> {$0D} gives "a{$0D}b".
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    if (text.find(from) == std::u16string::npos) return;
    std::u16string result;
    result.reserve(text.size());
    size_t start = 0;
    for (size_t pos; (pos = text.find(from, start)) != std::u16string::npos; start = pos + from.size()) {
        result.append(text, start, pos - start);
        result.append(to);
    }
    result.append(text, start, std::u16string::npos);
    text = std::move(result);
}

// Digits are written backwards from the end of the buffer; 24 units hold the 20 digits of the
// largest uint64 plus a sign. For 120, the loop writes '0', '2' and then '1'. The do-while makes 0
// come out as "0".
std::u16string ToText(uint64_t value, bool negative)
{
    char16_t buf[24];
    char16_t* p = std::end(buf);
    do {
        *--p = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (negative) *--p = u'-';
    return std::u16string(p, std::end(buf));
}

std::u16string SignedToText(int64_t value)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also covers INT64_MIN, whose magnitude 9223372036854775808
    // has no positive int64.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return ToText(magnitude, negative);
}

// Text of char16_t units or of plain-ASCII bytes: the rules are the same for both.
template <class CharT>
bool TryParseSignedMagnitude(std::basic_string_view<CharT> text, bool& negative, uint64_t& magnitude,
                             uint64_t limitPos, uint64_t limitNeg)
{
    // Blanks are allowed only before the number. "12 " fails, because a blank is no digit.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // negative is set only when a sign is present, so the caller must clear it first, as
    // TryParseMagnitude does.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    const uint64_t limit = negative ? limitNeg : limitPos;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        // A character below '0' wraps to a huge unsigned value, so a single comparison rejects
        // everything but 0-9.
        const unsigned digit = static_cast<unsigned>(text[i]) - '0';
        if (digit > 9) return false;
        if (__builtin_mul_overflow(value, 10u, &value) || __builtin_add_overflow(value, digit, &value))
            return false;
    }
    if (value > limit) return false;
    magnitude = value;
    return true;
}

template <class CharT>
inline bool TryParseMagnitude(std::basic_string_view<CharT> text, bool& negative, uint64_t& magnitude, uint64_t limitPos,
                              uint64_t limitNeg)
{
    // Cleared here because TryParseSignedMagnitude leaves it untouched when the text has no sign.
    negative = false;
    // Most values are a few bare digits: no blanks, no sign, no overflow to watch for.
    if (text.empty() || text.size() > 19 || static_cast<unsigned>(text[0]) - '0' > 9)
        return TryParseSignedMagnitude(text, negative, magnitude, limitPos, limitNeg);
    // Nineteen digits stay below 10^19, which is less than 2^64, so this loop cannot overflow. A
    // later non-digit fails here just as it would on the slow path.
    uint64_t value = 0;
    for (const CharT c : text) {
        const unsigned digit = static_cast<unsigned>(c) - '0';
        if (digit > 9) return false;
        value = value * 10 + digit;
    }
    if (value > limitPos) return false;
    magnitude = value;
    return true;
}

// An Int in its own range (the negative limit one further than the positive).
template <class Int, class CharT>
bool ParseInt(std::basic_string_view<CharT> Text, Int& Value)
{
    bool negative;
    uint64_t magnitude;
    constexpr uint64_t maxPos = std::numeric_limits<Int>::max();
    // The negative limit is one larger: for int32 it allows 2147483648, so "-2147483648" parses.
    if (!TryParseMagnitude(Text, negative, magnitude, maxPos, maxPos + 1)) return false;
    // Wraps the magnitude back into Int. For example, 0 - 2147483648 converted to int32 is
    // -2147483648.
    Value = static_cast<Int>(negative ? 0 - magnitude : magnitude);
    return true;
}

// The packed-decimal byte of 0 .. 99.
constexpr std::array<uint8_t, 100> kPackedPairs = [] {
    // The tens digit goes in the high nibble and the units digit in the low one: 42 becomes 0x42.
    std::array<uint8_t, 100> pairs{};
    for (unsigned i = 0; i < 100; ++i) pairs[i] = static_cast<uint8_t>((i / 10) << 4 | (i % 10));
    return pairs;
}();

inline void PutBigEndian(uint8_t* dst, uint64_t value, int bytes)
{
    switch (bytes) {
        case 8:
            for (int i = 7; i >= 0; --i, value >>= 8) dst[i] = static_cast<uint8_t>(value);
            break;
        // Size 4 writes bytes 0 and 1 and then falls through. The bytes - 2 and bytes - 1 indexes
        // then land on bytes 2 and 3. Bits above the size are dropped: 0x12345 in 2 bytes is 0x23
        // 0x45.
        case 4:
            dst[0] = static_cast<uint8_t>(value >> 24);
            dst[1] = static_cast<uint8_t>(value >> 16);
            [[fallthrough]];
        case 2:
            dst[bytes - 2] = static_cast<uint8_t>(value >> 8);
            [[fallthrough]];
        case 1:
            dst[bytes - 1] = static_cast<uint8_t>(value);
            break;
        default:
            for (int i = bytes - 1; i >= 0; --i, value >>= 8) dst[i] = static_cast<uint8_t>(value);
            break;
    }
}

uint64_t GetBigEndian(const uint8_t* src, int bytes)
{
    uint64_t value = 0;
    // Reads without a sign. Only GetBIN's 4-byte case reinterprets the result as signed.
    for (int i = 0; i < bytes; ++i) value = value << 8 | src[i];
    return value;
}

template <class CharT>
void PutBCDText(std::basic_string_view<CharT> text, uint8_t* lpData, int32_t nSize)
{
    if (lpData == nullptr || nSize <= 0) return;
    int64_t value = 0;
    // Text that is no number packs as 0, so the whole field becomes zero bytes.
    if (!ParseInt(text, value)) value = 0;
    // Thrown before anything is written, so the field keeps its earlier bytes.
    if (value < 0) throw EConvertError("a negative number has no packed-decimal form");
    TMySysData::SetBCDValue(static_cast<uint64_t>(value), lpData, nSize);
}

template <class CharT>
void PutBINText(std::basic_string_view<CharT> text, uint8_t* lpData, int32_t nSize)
{
    if (lpData == nullptr) return;
    switch (nSize) {
        case 1:
        case 2:
        case 4: {
            // Sizes 1 and 2 also parse as int32 and keep only the low bytes: "-1" in 2 bytes is FF
            // FF, and "300" in 1 byte is 0x2C. Text out of int32 range is written as 0.
            int32_t value = 0;
            if (!ParseInt(text, value)) value = 0;
            PutBigEndian(lpData, static_cast<uint32_t>(value), nSize);
            break;
        }
        case 8: {
            int64_t value = 0;
            if (!ParseInt(text, value)) value = 0;
            PutBigEndian(lpData, static_cast<uint64_t>(value), 8);
            break;
        }
        default:
            break;
    }
}

}  // namespace

bool TryParseInt64(std::u16string_view Text, int64_t& Value) { return ParseInt(Text, Value); }
bool TryParseInt64(std::string_view Text, int64_t& Value) { return ParseInt(Text, Value); }
bool TryParseInt32(std::u16string_view Text, int32_t& Value) { return ParseInt(Text, Value); }
bool TryParseInt32(std::string_view Text, int32_t& Value) { return ParseInt(Text, Value); }

TSDKRAMFieldInfo SetFieldInfo(const std::u16string& AImportName, TSDKImportFun AImportFun,
                              TSDKExportFun AExportFun, int32_t AOffset, int32_t ASize)
{
    // The ASCII and UTF-8 shortcuts are looked up by AImportFun, so every field built here carries
    // whatever the registrars at the end of this file set up for its codec.
    return TSDKRAMFieldInfo{AImportName, AImportFun,       AExportFun, AOffset, ASize, AsciiImportOf(AImportFun),
                            Utf8ImportOf(AImportFun)};
}

void SetFieldInfo(TSDKRAMFieldInfo& Field, const std::u16string& AImportName, TSDKImportFun AImportFun,
                  TSDKExportFun AExportFun, int32_t AOffset, int32_t ASize)
{
    Field = SetFieldInfo(AImportName, AImportFun, AExportFun, AOffset, ASize);
}

void TMySysData::SetASC(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    // An empty value writes nothing. Padding zeros come from the zeroed record, because shorter
    // encodings leave the rest of the field untouched.
    if (lpData == nullptr || nSize <= 0 || sValue.empty()) return;
    TMyBytes& bytes = ScratchBytes();
    EncodeTextAppend(sValue, static_cast<int32_t>(CodePage), bytes);
    if (!bytes.empty()) std::memcpy(lpData, bytes.data(), std::min(bytes.size(), static_cast<size_t>(nSize)));
}

std::u16string TMySysData::GetASC(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    if (lpData == nullptr || nSize <= 0) return {};
    // Decodes the full field, padding included. Trimming every character up to U+0020 removes NUL
    // padding as well: "AB\0\0" reads as "AB".
    std::u16string text = DecodeText(lpData, static_cast<size_t>(nSize), static_cast<int32_t>(CodePage));
    size_t first = 0, last = text.size();
    while (first < last && text[first] <= u' ') ++first;
    while (last > first && text[last - 1] <= u' ') --last;
    if (first > 0 || last < text.size()) text = text.substr(first, last - first);
    return text;
}

void TMySysData::SetText(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    std::u16string escaped = sValue;
    ReplaceAll(escaped, u"\r", u"{$0D}");
    ReplaceAll(escaped, u"\n", u"{$0A}");
    ReplaceAll(escaped, u"\t", u"{$09}");
    SetASC(escaped, lpData, nSize, CodePage);
}

std::u16string TMySysData::GetText(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    std::u16string text = GetASC(lpData, nSize, CodePage);
    ReplaceAll(text, u"{$0D}", u"\r");
    ReplaceAll(text, u"{$0A}", u"\n");
    ReplaceAll(text, u"{$09}", u"\t");
    return text;
}

void TMySysData::SetBCD(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t)
{
    PutBCDText(std::u16string_view(sValue), lpData, nSize);
}

void TMySysData::SetBCDValue(uint64_t Value, uint8_t* lpData, int32_t nSize)
{
    if (lpData == nullptr || nSize <= 0) return;
    // At least 2 * nSize digits, zero-padded on the left; a longer number keeps its leading digits, so
    // drop the surplus low digits first (rare: the field is too small for the number) and then fill
    // the bytes from the right, two digits at a time.
    if (nSize < 10 && Value >= kDecimalPowers[2 * nSize]) {
        int digits = 1;
        for (uint64_t v = Value; v >= 10; v /= 10) ++digits;
        for (int64_t surplus = digits - int64_t{2} * nSize; surplus > 0; --surplus) Value /= 10;
    }
    // Most fields hold small numbers or none: the bytes above the number are zeros.
    int32_t i = nSize - 1;
    // Fills two digits per byte from the right: 42 in 3 bytes gives byte 2 = 0x42, and then bytes
    // 1 and 0 are zeroed below.
    for (; i >= 0 && Value != 0; --i) {
        const uint64_t rest = Value / 100;
        lpData[i] = kPackedPairs[Value - rest * 100];
        Value = rest;
    }
    for (; i >= 0; --i) lpData[i] = 0;
}


std::u16string TMySysData::GetBCD(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    if (lpData == nullptr || nSize <= 0) return u"0";
    uint64_t value = 0;
    constexpr uint64_t limit = std::numeric_limits<int64_t>::max();
    for (int32_t i = 0; i < nSize; ++i) {
        // The high nibble is taken before the low one, so 0x01 0x23 reads as 123 and leading zeros
        // vanish in the text.
        for (const unsigned nibble : {unsigned(lpData[i] >> 4), unsigned(lpData[i] & 0x0F)}) {
            // A nibble above 9 makes the hex text no decimal number; so does a value beyond 64 bits.
            if (nibble > 9 || value > (limit - nibble) / 10) return u"0";
            value = value * 10 + nibble;
        }
    }
    return ToText(value, false);
}

void TMySysData::SetBIN(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t)
{
    PutBINText(std::u16string_view(sValue), lpData, nSize);
}

std::u16string TMySysData::GetBIN(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    if (lpData == nullptr) return {};
    switch (nSize) {
        case 1:
        case 2:
        case 8:
            // Sizes 1, 2 and 8 read unsigned: FF FF gives "65535". Size 4 reads signed: FF FF FF
            // FF gives "-1".
            return ToText(GetBigEndian(lpData, nSize), false);
        case 4:
            return SignedToText(static_cast<int32_t>(static_cast<uint32_t>(GetBigEndian(lpData, 4))));
        default:
            return {};
    }
}

bool TMySysData::SetASCAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii)
{
    // Empty input or no room writes nothing and still succeeds, as SetASC would.
    if (lpData == nullptr || nSize <= 0 || Ascii.empty()) return true;
    // Returning false sends the text to SetASC, which encodes it in the record's code page.
    if (!KeepsAscii) return false;
    std::memcpy(lpData, Ascii.data(), std::min(Ascii.size(), static_cast<size_t>(nSize)));
    return true;
}

bool TMySysData::SetASCUtf8(std::string_view Utf8, uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    if (lpData == nullptr || nSize <= 0 || Utf8.empty()) return true;
    TMyBytes& bytes = ScratchBytes();
    // On failure the scratch buffer may hold partial bytes, but none reach lpData.
    if (!EncodeUtf8Append(Utf8, static_cast<int32_t>(CodePage), bytes)) return false;
    if (!bytes.empty()) std::memcpy(lpData, bytes.data(), std::min(bytes.size(), static_cast<size_t>(nSize)));
    return true;
}

bool TMySysData::SetTextAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii)
{
    // Text with characters to escape is left to SetText.
    if (Ascii.find_first_of("\r\n\t") != std::string_view::npos) return false;
    // Without CR, LF or TAB, SetText's escaping leaves the text unchanged, so the ASC shortcut
    // writes the same bytes.
    return SetASCAscii(Ascii, lpData, nSize, KeepsAscii);
}

bool TMySysData::SetBCDAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool)
{
    if (lpData == nullptr || nSize <= 0) return true;
    // When PackBCDDigits declines, the full parse runs. A negative number throws EConvertError
    // from there rather than returning false.
    if (!PackBCDDigits(Ascii, lpData, nSize)) PutBCDText(Ascii, lpData, nSize);
    return true;
}

bool TMySysData::SetBINAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool)
{
    // A few bare digits (the usual flag or count) are a number that fits every size.
    if (lpData == nullptr || !PutBINDigits(Ascii, lpData, nSize)) PutBINText(Ascii, lpData, nSize);
    return true;
}

void ImportRecordFields(const TMyStrings& Values, const TMyIntegers& ImportFieldIndexs,
                        const TSDKRAMFieldDynArray& Fields, uint8_t* Record, size_t RecordSize,
                        uint32_t CodePage)
{
    // Extra values or extra indexes past the shorter list are ignored.
    const size_t columns = std::min(Values.size(), ImportFieldIndexs.size());
    for (size_t i = 0; i < columns; ++i) {
        const int32_t index = ImportFieldIndexs[i];
        if (index < 0 || static_cast<size_t>(index) >= Fields.size()) continue;
        const TSDKRAMFieldInfo& field = Fields[static_cast<size_t>(index)];
        // The sum is taken in size_t after the sign checks, so a negative or oversized field is
        // skipped rather than written out of bounds.
        if (field.ImportFun == nullptr || field.Offset < 0 || field.Size < 0 ||
            static_cast<size_t>(field.Offset) + static_cast<size_t>(field.Size) > RecordSize)
            continue;
        // Only the full TSDKImportFun is called here; the ASCII and UTF-8 shortcuts are not used
        // on this path.
        field.ImportFun(Values[i], Record + field.Offset, field.Size, CodePage);
    }
}

namespace {

// Built at static initialization; each constant pairs a codec's import and export with the name
// and description shown.
const TSDKCodecNameRegistrar kASCName(&TMySysData::SetASC, &TMySysData::GetASC, "ASC",
                                      "text in the scale's code page, zero-padded and cut at the field size "
                                      "(even inside a character); exported with blanks trimmed");
const TSDKCodecNameRegistrar kTextName(&TMySysData::SetText, &TMySysData::GetText, "Text",
                                       "ASC with CR, LF and TAB written as {$0D}, {$0A} and {$09} in the file");
const TSDKCodecNameRegistrar kBCDName(&TMySysData::SetBCD, &TMySysData::GetBCD, "BCD",
                                      "decimal digits packed two to a byte, most significant first; a negative "
                                      "number ends the transfer");
const TSDKCodecNameRegistrar kBINName(&TMySysData::SetBIN, &TMySysData::GetBIN, "BIN",
                                      "big-endian integer of 1, 2, 4 or 8 bytes; text that is no number is 0");

// Ties each import to its shortcuts so SetFieldInfo can find them. Only ASC gets a UTF-8 shortcut;
// Text, BCD and BIN register an ASCII one alone.
const TSDKAsciiImportRegistrar kASCAscii(&TMySysData::SetASC, &TMySysData::SetASCAscii, &TMySysData::SetASCUtf8);
const TSDKAsciiImportRegistrar kTextAscii(&TMySysData::SetText, &TMySysData::SetTextAscii);
const TSDKAsciiImportRegistrar kBCDAscii(&TMySysData::SetBCD, &TMySysData::SetBCDAscii);
const TSDKAsciiImportRegistrar kBINAscii(&TMySysData::SetBIN, &TMySysData::SetBINAscii);

}  // namespace

}  // namespace scalink
