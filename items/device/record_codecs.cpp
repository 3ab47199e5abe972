/*
 * Holds the record export codecs and the thread-local context they read. An item fills a
 * TRecordCodecContext and installs it with TRecordCodecScope around a record's export. The price
 * and address codecs read it through CurrentRecordCodecContext. The scope restores the previous
 * context on exit, so scopes nest. Decimal text is built by shifting digits in a string instead of
 * using floating point, so it is exact. The registrars at the end give each codec a name and a
 * description.
 */
#include "items/device/record_codecs.h"

#include "items/date_time_text.h"
#include "items/field_codec_names.h"

#include <cstdio>
#include <string_view>

namespace scalink {
namespace {

// One pointer per thread, so exports on different threads do not see each other's contexts; null
// means the defaults.
thread_local const TRecordCodecContext* tCurrentContext = nullptr;

std::u16string Widen(std::string_view text)
{
    // Each char is widened unchanged; here it is given only ASCII digits, signs and punctuation.
    return std::u16string(text.begin(), text.end());
}

// Big-endian number of up to 8 bytes; Signed extends the sign of the first byte.
int64_t BigEndian(const uint8_t* lpData, int32_t nSize, bool Signed)
{
    // A null pointer or a size of zero or less reads as 0.
    if (lpData == nullptr || nSize <= 0) return 0;
    // Only the first 8 bytes are read.
    const int32_t size = nSize > 8 ? 8 : nSize;
    // Starting from all ones sign-extends the bytes shifted in: FF FF FE 0C gives -500.
    uint64_t value = Signed && (lpData[0] & 0x80) ? ~uint64_t{0} : 0;
    for (int32_t i = 0; i < size; ++i) value = value << 8 | lpData[i];
    return static_cast<int64_t>(value);
}

bool AllZero(const uint8_t* lpData, int32_t nSize)
{
    for (int32_t i = 0; i < nSize; ++i) {
        if (lpData[i] != 0) return false;
    }
    return true;
}

std::u16string EmptyWhenZero(std::u16string text)
{
    // Trims only for the test; text that is not "0" comes back untrimmed.
    size_t first = 0, last = text.size();
    while (first < last && text[first] <= u' ') ++first;
    while (last > first && text[last - 1] <= u' ') --last;
    if (std::u16string_view(text).substr(first, last - first) == u"0") text.clear();
    return text;
}

// Two BCD digits; -1 when a nibble is no digit.
int BCDByte(uint8_t value)
{
    // 0x25 gives 25; 0x2A gives -1.
    const int high = value >> 4, low = value & 0x0F;
    return high > 9 || low > 9 ? -1 : high * 10 + low;
}

void ReplaceAll(std::u16string& text, char16_t from, std::u16string_view to)
{
    // The search resumes past the inserted text, so a replacement is never scanned again.
    for (size_t pos = text.find(from); pos != std::u16string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, 1, to);
    }
}

}  // namespace

// Only the context's address is kept, so the context must outlive the scope.
TRecordCodecScope::TRecordCodecScope(const TRecordCodecContext& Context) : FPrevious(tCurrentContext)
{
    tCurrentContext = &Context;
}

TRecordCodecScope::~TRecordCodecScope()
{
    // Restores instead of clearing, so an inner scope leaves the outer one current.
    tCurrentContext = FPrevious;
}

const TRecordCodecContext& CurrentRecordCodecContext()
{
    // PriceDecimals 2 and an empty address outside any scope.
    static const TRecordCodecContext kDefaultContext{};
    return tCurrentContext ? *tCurrentContext : kDefaultContext;
}

std::u16string DecimalShiftText(int64_t Units, int32_t Decimals)
{
    const bool negative = Units < 0;
    // Negating in uint64_t also gives the magnitude of the most negative int64, which has no
    // positive int64 form.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(Units) : static_cast<uint64_t>(Units);
    std::string digits = std::to_string(magnitude);
    // A negative Decimals counts as 0.
    const size_t decimals = Decimals > 0 ? static_cast<size_t>(Decimals) : 0;
    // Zero-pads so at least one whole digit remains: 5 with 3 decimals becomes "0005", which
    // splits into "0" and "005".
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::u16string text = negative && magnitude != 0 ? u"-" : u"";
    text += Widen(whole);
    // The point is written only while a fraction digit remains, so 1200 with 2 decimals gives
    // "12".
    if (!fraction.empty()) {
        text += u'.';
        text += Widen(fraction);
    }
    return text;
}

std::u16string KeepOnOneLine(std::u16string Line)
{
    // "\r\n" inside a field becomes "{$0D}{$0A}", so the record stays on one export line.
    ReplaceAll(Line, u'\r', u"{$0D}");
    ReplaceAll(Line, u'\n', u"{$0A}");
    return Line;
}

std::u16string TRecordCodecs::BinZeroEmpty(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    // GetBIN's text is tested once trimmed, so a value of 0 gives an empty cell.
    return EmptyWhenZero(TMySysData::GetBIN(lpData, nSize, CodePage));
}

std::u16string TRecordCodecs::AscZeroEmpty(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    return EmptyWhenZero(TMySysData::GetASC(lpData, nSize, CodePage));
}

std::u16string TRecordCodecs::SignedHundredthsZeroEmpty(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    const int64_t value = BigEndian(lpData, nSize, true);
    // The zero test is on the number itself; 1234 gives "12.34" and -5 gives "-0.05".
    return value == 0 ? std::u16string() : DecimalShiftText(value, 2);
}

std::u16string TRecordCodecs::SignedThousandths(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    // 1500 gives "1.5", and 0 gives "0".
    return DecimalShiftText(BigEndian(lpData, nSize, true), 3);
}

std::u16string TRecordCodecs::UnsignedPrice(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    // The decimals come from the current scope; 1999 with 2 gives "19.99".
    return DecimalShiftText(BigEndian(lpData, nSize, false), CurrentRecordCodecContext().PriceDecimals);
}

std::u16string TRecordCodecs::BCDPrice(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    int64_t value = 0;
    // BCD text that does not parse as an integer counts as 0, which prints "0".
    if (!TryParseInt64(TMySysData::GetBCD(lpData, nSize, CodePage), value)) value = 0;
    return DecimalShiftText(value, CurrentRecordCodecContext().PriceDecimals);
}

std::u16string TRecordCodecs::LogDateTime(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    // All six bytes are needed; six zeros give an empty cell.
    if (lpData == nullptr || nSize < 6 || AllZero(lpData, 6)) return {};
    char text[48];
    // Each byte is printed in decimal and padded to two digits, so 7 shows as 07 and 130 as 130.
    std::snprintf(text, sizeof text, "20%02d-%02d-%02d %02d:%02d:%02d", lpData[0], lpData[1], lpData[2],
                  lpData[3], lpData[4], lpData[5]);
    return Widen(text);
}

std::u16string TRecordCodecs::SaleDateTime(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    TDateTimeParts parts;  // the zero date-time
    if (lpData != nullptr && nSize >= 6) {
        int value[6];
        bool digits = true;
        // The assignment comes before the &&, so every value is filled; one non-digit nibble
        // anywhere leaves parts at the zero date-time.
        for (int i = 0; i < 6; ++i) digits = (value[i] = BCDByte(lpData[i])) >= 0 && digits;
        if (digits) parts = {2000 + value[0], value[1], value[2], value[3], value[4], value[5]};
    }
    return FormatDateTimeText(parts);
}

std::u16string TRecordCodecs::DeviceAddress(const uint8_t*, int32_t, uint32_t)
{
    // Ignores its arguments, so the cell is the same for every record exported in the scope.
    return CurrentRecordCodecContext().DeviceAddress;
}

std::u16string TRecordCodecs::DottedAddress(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    // Fewer than 4 bytes, or all zero, gives an empty cell.
    if (lpData == nullptr || nSize < 4 || AllZero(lpData, 4)) return {};
    char text[20];
    // Each byte is printed as an unsigned decimal with byte 0 first: C0 A8 00 01 gives
    // 192.168.0.1.
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", lpData[0], lpData[1], lpData[2], lpData[3]);
    return Widen(text);
}

std::u16string TRecordCodecs::HexBytes(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    // A single non-zero byte makes the whole field print.
    if (lpData == nullptr || nSize <= 0 || AllZero(lpData, nSize)) return {};
    std::string text;
    char pair[4];
    for (int32_t i = 0; i < nSize; ++i) {
        // pair holds two hex digits and the terminator; 0x65 0xF0 gives "65 F0".
        std::snprintf(pair, sizeof pair, "%02X", lpData[i]);
        if (i > 0) text += ' ';
        text += pair;
    }
    return Widen(text);
}

namespace {

using C = TRecordCodecs;
// Each registrar attaches a name and a description to one export codec at static initialization;
// the first slot is null for all of them.
const TSDKCodecNameRegistrar kBinZeroEmptyName(nullptr, &C::BinZeroEmpty, "BIN0",
                                               "big-endian integer; 0 is written as an empty cell");
const TSDKCodecNameRegistrar kAscZeroEmptyName(nullptr, &C::AscZeroEmpty, "ASC0",
                                               "text in the scale's code page, blanks trimmed; \"0\" is written as "
                                               "an empty cell");
const TSDKCodecNameRegistrar kHundredthsName(nullptr, &C::SignedHundredthsZeroEmpty, "Hundredths",
                                             "signed 32-bit big-endian number divided by 100, shortest decimal "
                                             "with \".\"; 0 is written as an empty cell");
const TSDKCodecNameRegistrar kThousandthsName(nullptr, &C::SignedThousandths, "Thousandths",
                                              "signed 32-bit big-endian number divided by 1000, shortest decimal "
                                              "with \".\"");
const TSDKCodecNameRegistrar kSalePriceName(nullptr, &C::UnsignedPrice, "SalePrice",
                                            "unsigned 32-bit big-endian number divided by 10 to the record's "
                                            "DecimalPlaces, shortest decimal with \".\"");
const TSDKCodecNameRegistrar kBCDPriceName(nullptr, &C::BCDPrice, "BCDPrice",
                                           "BCD number divided by 10 to the scale's unit-price decimals, shortest "
                                           "decimal with \".\"");
const TSDKCodecNameRegistrar kLogDateTimeName(nullptr, &C::LogDateTime, "LogDateTime",
                                              "six binary bytes Y M D h m s written \"20YY-MM-DD hh:mm:ss\"; six zero "
                                              "bytes are an empty cell");
const TSDKCodecNameRegistrar kSaleDateTimeName(nullptr, &C::SaleDateTime, "SaleDateTime",
                                               "six BCD bytes Y M D h m s (year 2000 + Y) written \"YYYY-MM-DD "
                                               "hh:mm:ss\"; \"1899-12-30 00:00:00\" when they name no date");
const TSDKCodecNameRegistrar kDeviceAddressName(nullptr, &C::DeviceAddress, "DeviceAddress",
                                                "the address the record was read from; the record's bytes are not "
                                                "read");
const TSDKCodecNameRegistrar kDottedAddressName(nullptr, &C::DottedAddress, "DottedIP",
                                                "four bytes written a.b.c.d; all zero is an empty cell");
const TSDKCodecNameRegistrar kHexBytesName(nullptr, &C::HexBytes, "Hex",
                                           "bytes as two-digit upper-case hexadecimal separated by blanks; all zero "
                                           "is an empty cell");

}  // namespace

}  // namespace scalink
