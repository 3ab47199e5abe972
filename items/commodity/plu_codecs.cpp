/*
 * Converts PLU field values between text and the scale's record bytes. Prices and date-times are
 * stored as packed decimal, tax rates as 16-bit numbers, and PLU numbers as BCD with row
 * rejection; names are encoded in the scale's code page with escape markers. Settings the
 * function-pointer signatures cannot carry, such as price decimals, the decimal separator and a
 * rejection flag, come from a thread-local context. TPLUCodecScope installs that context for its
 * lifetime and CurrentPLUCodecContext reads it, falling back to a default. Several imports have
 * ASCII or UTF-8 variants with a quick path and the general parser behind it; the registrars at
 * the end tie them together and name the codecs.
 */
#include "items/commodity/plu_codecs.h"

#include "items/ascii_import.h"
#include "items/bare_digits.h"
#include "items/code_page.h"
#include "items/date_time_text.h"
#include "items/decimal_text.h"
#include "items/field_codec_names.h"
#include "support/thread_cache.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scalink {
namespace {

// Innermost installed context of this thread, or null when no scope is alive, so threads never see
// each other's settings.
thread_local const TPLUCodecContext* tCurrentContext = nullptr;

// SetBCD's rule for a number computed here: a negative one has no packed-decimal form.
void PutBCD(int64_t value, uint8_t* lpData, int32_t nSize)
{
    if (value < 0) throw EConvertError("a negative number has no packed-decimal form");
    TMySysData::SetBCDValue(static_cast<uint64_t>(value), lpData, nSize);
}

// Reads the digits as text; text that does not parse leaves 0.
int64_t BCDNumber(const uint8_t* lpData, int32_t nSize)
{
    int64_t value = 0;
    TryParseInt64(TMySysData::GetBCD(lpData, nSize, 0), value);
    return value;
}

// Replaces in place and resumes after the inserted text, so a replacement is never matched again.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    for (size_t pos = text.find(from); pos != std::u16string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

bool IsBlank(char16_t c) { return c <= u' '; }

// The import rules below serve the text of the TSDKImportFun (char16_t) and of its plain-ASCII
// shortcut (char) alike.
template <class CharT>
void PutPrice(std::basic_string_view<CharT> text, uint8_t* lpData, int32_t nSize, const TPLUCodecContext& context)
{
    int64_t units = 0;
    // Example: "1.25" with multiple 100 gives 125, and "0.125" gives 12.5, rounded to 12 (halves
    // to even). Unparsable text stores 0; a negative price reaches PutBCD and throws.
    if (const auto value = ParseDecimalText(text, context.DecimalSeparator)) {
        units = ScaleDecimal(*value, context.UnitPriceMultiple, TRounding::HalfEven);
    }
    PutBCD(units, lpData, nSize);
}

void PutDateTime(const TDateTimeParts& value, uint8_t* lpData, int32_t nSize)
{
    // A real date-time (years 1 to 9999) in its 6 bytes: each part is a byte of two digits already.
    if (lpData != nullptr && nSize == 6 && value.Year >= 0 && value.Year <= 9999 && value.Month >= 0 && value.Month <= 99 &&
        value.Day >= 0 && value.Day <= 99 && value.Hour >= 0 && value.Hour <= 99 && value.Minute >= 0 &&
        value.Minute <= 99) {
        const int parts[6] = {value.Year / 100, value.Year % 100, value.Month, value.Day, value.Hour, value.Minute};
        // Year 1234 gives bytes 0x12 and 0x34; minute 7 gives 0x07.
        for (int i = 0; i < 6; ++i) lpData[i] = static_cast<uint8_t>((parts[i] / 10) << 4 | (parts[i] % 10));
        return;
    }
    // Outside that path the parts are joined as YYYYMMDDHHmm and packed, so a negative part makes
    // PutBCD throw.
    const int64_t packed = ((((int64_t{value.Year} * 100 + value.Month) * 100 + value.Day) * 100 + value.Hour) * 100) +
                           value.Minute;
    PutBCD(packed, lpData, nSize);
}

void PutTaxRateBits(int64_t hundredths, uint8_t* lpData, int32_t nSize)
{
    // Only the low 16 bits are kept, big-endian: 750 gives 02 EE, and -1 gives FF FF. A field
    // shorter than two bytes is left alone.
    const auto bits = static_cast<uint16_t>(static_cast<uint64_t>(hundredths) & 0xFFFFu);
    if (nSize >= 2) {
        lpData[0] = static_cast<uint8_t>(bits >> 8);
        lpData[1] = static_cast<uint8_t>(bits);
    }
}

template <class CharT>
void PutTaxRate(std::basic_string_view<CharT> text, uint8_t* lpData, int32_t nSize, const TPLUCodecContext& context)
{
    int64_t hundredths = 0;
    if (const auto value = ParseDecimalText(text, context.DecimalSeparator)) {
        // Example: "7.5" gives 750 hundredths, and "0.125" gives 12.5, rounded away from zero to
        // 13. Unparsable text gives 0.
        hundredths = ScaleDecimal(*value, 100, TRounding::HalfAwayFromZero);
    }
    PutTaxRateBits(hundredths, lpData, nSize);
}

void PutPLUNumberValue(int64_t number, uint8_t* lpData, int32_t nSize, const TPLUCodecContext& context)
{
    // A rejected number sets the flag to srNext only when the current context has one, and leaves
    // the field unwritten. A negative number is not rejected here and throws in PutBCD.
    if (number == 0 || number > 999999) {
        if (TSDKSttpSendResult* flag = context.Flag) *flag = srNext;
        return;
    }
    PutBCD(number, lpData, nSize);
}

template <class CharT>
void PutPLUNumber(std::basic_string_view<CharT> text, uint8_t* lpData, int32_t nSize, const TPLUCodecContext& context)
{
    int32_t number = 0;
    // Text that is not an int32 is rejected the same way as 0.
    if (!TryParseInt32(text, number)) {
        if (TSDKSttpSendResult* flag = context.Flag) *flag = srNext;
        return;
    }
    PutPLUNumberValue(number, lpData, nSize, context);
}

// The part of an encoded name that a field takes: bytes 40..99 for the 60-byte NameExpand, the
// first nSize bytes otherwise.
void PutNameBytes(const uint8_t* encoded, size_t size, uint8_t* lpData, int32_t nSize)
{
    size_t from = 0;
    size_t count = std::min(size, static_cast<size_t>(std::max(nSize, 0)));
    if (nSize == kPLUNameExpandSize) {
        from = kPLUNameSize;
        // Example for the 60-byte field: a 70-byte name gives it bytes 40 to 69, and a name of 40
        // bytes or fewer gives it nothing. Bytes after count are not touched.
        count = size > from ? std::min(size - from, static_cast<size_t>(nSize)) : 0;
    }
    if (count > 0) std::memcpy(lpData, encoded + from, count);
}

// A name in UTF-8 with its markers replaced, encoded in the code page; Put(encoded, size) takes
// the bytes. False, with Put not called, when the code page has no bytes for a character.
template <class Put>
bool EncodeNameUtf8(std::string_view Utf8, uint32_t CodePage, Put put)
{
    // The markers are ASCII, which UTF-8 never uses inside a character: they are replaced in the
    // bytes just as in the decoded text.
    if (Utf8.find("{$") != std::string_view::npos) {
        std::string& text = ThreadCache<std::string, struct TMarkerFreeName>();
        // No marker can overlap another or be made by a replacement, so one pass finds what
        // ImportName's three find the same.
        // Written by place into room for the whole text (the replacements only shorten it).
        text.resize(Utf8.size());
        size_t length = 0;
        // Each step either copies one byte or replaces a five-character marker with its control
        // character; length counts the bytes written.
        for (size_t i = 0; i < Utf8.size();) {
            const std::string_view rest = Utf8.substr(i);
            const char marker = rest.starts_with("{$0D}") ? '\r'
                                : rest.starts_with("{$0A}") ? '\n'
                                : rest.starts_with("{$09}") ? '\t'
                                                            : '\0';
            text[length++] = marker != '\0' ? marker : Utf8[i];
            i += marker != '\0' ? 5 : 1;
        }
        Utf8 = std::string_view(text.data(), length);
    }
    // A name of everyday length is encoded on the stack; a longer one in a buffer of the thread.
    uint8_t local[512];
    uint8_t* encoded = local;
    // The buffer is sized at two bytes per UTF-8 byte.
    if (2 * Utf8.size() > sizeof local) {
        TMyBytes& spare = ThreadCache<TMyBytes, struct TLongNameBytes>();
        spare.resize(2 * Utf8.size());
        encoded = spare.data();
    }
    size_t size = 0;
    // On failure, false returns before put, so the field stays as it was.
    if (!EncodeUtf8Into(Utf8, static_cast<int32_t>(CodePage), encoded, size)) return false;
    put(encoded, size);
    return true;
}

}  // namespace

// Saves the context it replaces and restores it on destruction, so scopes nest. They must end in
// the reverse order of creation, as stack objects do.
TPLUCodecScope::TPLUCodecScope(const TPLUCodecContext& Context) : FPrevious(tCurrentContext)
{
    tCurrentContext = &Context;
}

TPLUCodecScope::~TPLUCodecScope() { tCurrentContext = FPrevious; }

const TPLUCodecContext& CurrentPLUCodecContext()
{
    static const TPLUCodecContext kDefaultContext{};
    // Without a scope, codecs use a default-constructed context.
    return tCurrentContext ? *tCurrentContext : kDefaultContext;
}

void TPLUCodecs::ImportPrice(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t)
{
    PutPrice(std::u16string_view(sValue), lpData, nSize, CurrentPLUCodecContext());
}

bool TPLUCodecs::ImportPriceAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool)
{
    ImportPriceAscii(Ascii, lpData, nSize, CurrentPLUCodecContext());
    return true;
}

void TPLUCodecs::ImportPriceAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize,
                                  const TPLUCodecContext& Context)
{
    char digits[18];
    size_t count;
    // The quick path scales plain decimal text into at most 18 digits and packs them directly;
    // anything else goes through PutPrice.
    if (ScalePlainDecimal(Ascii, Context.DecimalSeparator, Context.UnitPriceMultiple, digits, count)) {
        if (lpData != nullptr && nSize > 0) PackBCDDigits(std::string_view(digits, count), lpData, nSize);
        return;
    }
    PutPrice(Ascii, lpData, nSize, Context);
}

std::u16string TPLUCodecs::ExportPrice(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    const TPLUCodecContext& context = CurrentPLUCodecContext();
    return FormatScaledDecimal(BCDNumber(lpData, nSize), context.UnitPriceMultiple, context.DecimalSeparator);
}

std::u16string TPLUCodecs::ExportPrice32(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    const TPLUCodecContext& context = CurrentPLUCodecContext();
    int64_t number = BCDNumber(lpData, nSize);
    if (number > std::numeric_limits<int32_t>::max()) number = 0;
    return FormatScaledDecimal(number, context.UnitPriceMultiple, context.DecimalSeparator);
}

void TPLUCodecs::ImportDateTime(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t)
{
    PutDateTime(ParseDateTimeText(sValue), lpData, nSize);
}

bool TPLUCodecs::ImportDateTimeAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool)
{
    // The fixed 19-character form is tried only for a 6-byte field. Anything else, or a form that
    // fails its checks, goes to the general parser.
    if (lpData != nullptr && nSize == 6 && ImportFullFormDateTime(Ascii, lpData)) return true;
    PutDateTime(ParseDateTimeText(Ascii), lpData, nSize);
    return true;
}

bool TPLUCodecs::ImportFullFormDateTime(std::string_view Ascii, uint8_t* lpData)
{
    // Accepts exactly "YYYY-MM-DD HH:MM:SS" with a valid date and time; the seconds are checked
    // but not stored.
    if (Ascii.size() != 19) return false;
    const auto* t = reinterpret_cast<const uint8_t*>(Ascii.data());
    if (t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return false;
    // Unsigned subtraction wraps bytes below '0' to large values, so one comparison catches both
    // sides.
    const auto notDigit = [](uint8_t c) { return static_cast<unsigned>(c) - '0' > 9; };
#if defined(__SSE2__)
    // The first sixteen bytes at once: a byte minus '0' is a digit when it is at most 9.
    const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)), _mm_set1_epi8('0'));
    // subs_epu8 clamps at zero, so only bytes 0 to 9 become zero and set their bit in the 16-bit
    // mask.
    const int digits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(v, _mm_set1_epi8(9)), _mm_setzero_si128()));
    // Bytes 4, 7, 10 and 13 are the separators checked above.
    if ((digits | 0x2490) != 0xFFFF || notDigit(t[17]) || notDigit(t[18])) return false;
#else
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
        if (notDigit(t[i])) return false;
    }
#endif
    // The digit pairs YY YY MM DD HH mm SS start at these places.
    const auto pair = [t](int at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    // The year is pair(0) * 100 + pair(2); an invalid date returns false, leaving the value to the
    // general parser.
    if (!IsValidDateTime(TDateTimeParts{pair(0) * 100 + pair(2), pair(5), pair(8), pair(11), pair(14), pair(17)}))
        return false;
    const auto bcd = [t](int at) { return static_cast<uint8_t>((t[at] - '0') << 4 | (t[at + 1] - '0')); };
    lpData[0] = bcd(0);
    lpData[1] = bcd(2);
    lpData[2] = bcd(5);
    lpData[3] = bcd(8);
    lpData[4] = bcd(11);
    lpData[5] = bcd(14);
    return true;
}

std::u16string TPLUCodecs::ExportDateTime(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    uint8_t bytes[6] = {};
    // A field shorter than six bytes leaves the missing bytes at zero.
    std::memcpy(bytes, lpData, static_cast<size_t>(std::clamp(nSize, 0, 6)));
    TDateTimeParts value;
    // The year comes from two BCD bytes: 0x12 0x34 gives 1234.
    value.Year = static_cast<int>(BCDNumber(bytes, 2));
    value.Month = static_cast<int>(BCDNumber(bytes + 2, 1));
    value.Day = static_cast<int>(BCDNumber(bytes + 3, 1));
    value.Hour = static_cast<int>(BCDNumber(bytes + 4, 1));
    value.Minute = static_cast<int>(BCDNumber(bytes + 5, 1));
    // The record keeps no seconds; the scale's convention is to show one.
    value.Second = 1;
    return FormatDateTimeText(value);
}

void TPLUCodecs::ImportTaxRate(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t)
{
    PutTaxRate(std::u16string_view(sValue), lpData, nSize, CurrentPLUCodecContext());
}

bool TPLUCodecs::ImportTaxRateAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool)
{
    ImportTaxRateAscii(Ascii, lpData, nSize, CurrentPLUCodecContext());
    return true;
}

void TPLUCodecs::ImportTaxRateAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize,
                                    const TPLUCodecContext& Context)
{
    char digits[18];
    size_t count;
    uint64_t hundredths;
    // Quick path: the decimal scaled to hundredths as plain digits, then read as a number of at
    // most 18 digits.
    if (ScalePlainDecimal(Ascii, Context.DecimalSeparator, 100, digits, count) &&
        ParseBareDigits(std::string_view(digits, count), hundredths, 18)) {
        PutTaxRateBits(static_cast<int64_t>(hundredths), lpData, nSize);
        return;
    }
    PutTaxRate(Ascii, lpData, nSize, Context);
}

std::u16string TPLUCodecs::ExportTaxRate(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    // Big-endian 16 bits: 02 EE gives 750, shown with two decimals.
    const int64_t hundredths = nSize >= 2 ? (lpData[0] << 8) | lpData[1] : 0;
    return FormatHundredths(hundredths, CurrentPLUCodecContext().DecimalSeparator);
}

void TPLUCodecs::ImportPLUNumber(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t)
{
    PutPLUNumber(std::u16string_view(sValue), lpData, nSize, CurrentPLUCodecContext());
}

bool TPLUCodecs::ImportPLUNumberAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool)
{
    ImportPLUNumberAscii(Ascii, lpData, nSize, CurrentPLUCodecContext());
    return true;
}

void TPLUCodecs::ImportPLUNumberAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize,
                                      const TPLUCodecContext& Context)
{
    uint64_t number;
    // Up to nine bare digits skip the general parser, but the range rule still applies, so 1000000
    // is rejected.
    if (ParseBareDigits(Ascii, number, 9)) {
        PutPLUNumberValue(static_cast<int64_t>(number), lpData, nSize, Context);
        return;
    }
    PutPLUNumber(Ascii, lpData, nSize, Context);
}

void TPLUCodecs::ImportName(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    // The thread's byte buffer is cleared and reused for each name.
    TMyBytes& encoded = ThreadCache<TMyBytes, struct TImportedNameBytes>();
    encoded.clear();
    // Text without "{$" is encoded as it is, without a copy.
    if (sValue.find(u"{$") == std::u16string::npos) {
        EncodeTextAppend(sValue, static_cast<int32_t>(CodePage), encoded);
    } else {
        std::u16string text = sValue;
        ReplaceAll(text, u"{$0D}", u"\r");
        ReplaceAll(text, u"{$0A}", u"\n");
        ReplaceAll(text, u"{$09}", u"\t");
        EncodeTextAppend(text, static_cast<int32_t>(CodePage), encoded);
    }
    PutNameBytes(encoded.data(), encoded.size(), lpData, nSize);
}

bool TPLUCodecs::ImportNameAscii(std::string_view Ascii, uint8_t* lpData, int32_t nSize, bool KeepsAscii)
{
    // Markers are left to ImportName.
    if (!KeepsAscii || Ascii.find("{$") != std::string_view::npos) return false;
    PutNameBytes(reinterpret_cast<const uint8_t*>(Ascii.data()), Ascii.size(), lpData, nSize);
    return true;
}

bool TPLUCodecs::ImportNameUtf8(std::string_view Utf8, uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    return EncodeNameUtf8(Utf8, CodePage, [&](const uint8_t* encoded, size_t size) {
        PutNameBytes(encoded, size, lpData, nSize);
    });
}

bool TPLUCodecs::ImportNameUtf8Spilling(std::string_view Utf8, uint8_t* Name, int32_t NameSize, uint8_t* Expand,
                                        uint32_t CodePage)
{
    // One encoding fills both fields: the name takes its first NameSize bytes, and Expand takes
    // bytes from 40 onward.
    return EncodeNameUtf8(Utf8, CodePage, [&](const uint8_t* encoded, size_t size) {
        PutNameBytes(encoded, size, Name, NameSize);
        PutNameBytes(encoded, size, Expand, kPLUNameExpandSize);
    });
}

std::u16string TPLUCodecs::ExportName(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    std::u16string text;
    try {
        text = DecodeText(lpData, static_cast<size_t>(std::max(nSize, 0)), static_cast<int32_t>(CodePage));
    } catch (...) {
        // A decoding failure exports the text "unknown" instead of throwing.
        return u"unknown";
    }
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    // The reverse search stops at first, so an all-blank text gives an empty string.
    const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), IsBlank).base();
    std::u16string trimmed(first, last);
    // Trimming runs before escaping, so CR, LF and TAB at the ends are dropped and only inner ones
    // become markers.
    ReplaceAll(trimmed, u"\r", u"{$0D}");
    ReplaceAll(trimmed, u"\n", u"{$0A}");
    ReplaceAll(trimmed, u"\t", u"{$09}");
    return trimmed;
}

void TPLUCodecs::ImportZero(const std::u16string&, uint8_t* lpData, int32_t nSize, uint32_t)
{
    if (nSize > 0) std::memset(lpData, 0, static_cast<size_t>(nSize));
}

bool TPLUCodecs::ImportZeroAscii(std::string_view, uint8_t* lpData, int32_t nSize, bool)
{
    if (nSize > 0) std::memset(lpData, 0, static_cast<size_t>(nSize));
    return true;
}

int32_t PLUPriceMultiple(uint8_t UnitPriceDot)
{
    int32_t multiple = 1;
    // Capped at nine powers of ten: 2 gives 100, 0 gives 1, and 12 gives 1000000000.
    for (int i = 0; i < std::min<int>(UnitPriceDot, 9); ++i) multiple *= 10;
    return multiple;
}

TSDKImportFun PLUImportFun(TPLUCodec Codec)
{
    switch (Codec) {
    case TPLUCodec::BIN: return &TMySysData::SetBIN;
    case TPLUCodec::BCD: return &TMySysData::SetBCD;
    case TPLUCodec::ASC: return &TMySysData::SetASC;
    case TPLUCodec::Price: return &TPLUCodecs::ImportPrice;
    case TPLUCodec::DateTime: return &TPLUCodecs::ImportDateTime;
    case TPLUCodec::TaxRate: return &TPLUCodecs::ImportTaxRate;
    case TPLUCodec::PLUNumber: return &TPLUCodecs::ImportPLUNumber;
    // Name and NameExpand share ImportName, which tells them apart by field size; None gives null.
    case TPLUCodec::Name:
    case TPLUCodec::NameExpand: return &TPLUCodecs::ImportName;
    case TPLUCodec::Zero: return &TPLUCodecs::ImportZero;
    case TPLUCodec::None: break;
    }
    return nullptr;
}

TSDKExportFun PLUExportFun(TPLUCodec Codec)
{
    switch (Codec) {
    case TPLUCodec::BIN: return &TMySysData::GetBIN;
    case TPLUCodec::BCD: return &TMySysData::GetBCD;
    case TPLUCodec::ASC: return &TMySysData::GetASC;
    case TPLUCodec::Price: return &TPLUCodecs::ExportPrice;
    case TPLUCodec::DateTime: return &TPLUCodecs::ExportDateTime;
    case TPLUCodec::TaxRate: return &TPLUCodecs::ExportTaxRate;
    case TPLUCodec::Name:
    case TPLUCodec::NameExpand: return &TPLUCodecs::ExportName;
    // PLUNumber and Zero have no export function, like None.
    case TPLUCodec::PLUNumber:
    case TPLUCodec::Zero:
    case TPLUCodec::None: break;
    }
    return nullptr;
}

namespace {

// Names and describes each codec pair; the ASCII registrars below attach each quick import to its
// general one.
const TSDKCodecNameRegistrar kPriceName(&TPLUCodecs::ImportPrice, &TPLUCodecs::ExportPrice, "Price",
                                        "decimal times 10 to the power of the scale's price decimals, halves to "
                                        "even, as 12 BCD digits; exported as the shortest decimal");
const TSDKCodecNameRegistrar kPrice32Name(&TPLUCodecs::ImportPrice, &TPLUCodecs::ExportPrice32, "Price32",
                                          "Price, but a stored number above 2147483647 is exported as 0");
const TSDKCodecNameRegistrar kDateTimeName(&TPLUCodecs::ImportDateTime, &TPLUCodecs::ExportDateTime, "DateTime",
                                           "date and time as YYYYMMDDHHmm in 12 BCD digits; exported as "
                                           "\"YYYY-MM-DD HH:MM:01\"");
const TSDKCodecNameRegistrar kTaxRateName(&TPLUCodecs::ImportTaxRate, &TPLUCodecs::ExportTaxRate, "TaxRate",
                                          "percentage times 100, halves away from zero, 16-bit big-endian; "
                                          "exported with two decimals");
const TSDKCodecNameRegistrar kPLUNumberName(&TPLUCodecs::ImportPLUNumber, nullptr, "PLUNumber",
                                            "6-digit PLU number as BCD; 0, no number or a number above 999999 "
                                            "rejects the row");
const TSDKCodecNameRegistrar kNameName(&TPLUCodecs::ImportName, &TPLUCodecs::ExportName, "Name",
                                       "text in the scale's code page with {$0D}, {$0A} and {$09} for CR, LF "
                                       "and TAB; a 60-byte field takes bytes 40 to 99 of the encoded name");
const TSDKAsciiImportRegistrar kPriceAscii(&TPLUCodecs::ImportPrice, &TPLUCodecs::ImportPriceAscii);
const TSDKAsciiImportRegistrar kDateTimeAscii(&TPLUCodecs::ImportDateTime, &TPLUCodecs::ImportDateTimeAscii);
const TSDKAsciiImportRegistrar kTaxRateAscii(&TPLUCodecs::ImportTaxRate, &TPLUCodecs::ImportTaxRateAscii);
const TSDKAsciiImportRegistrar kPLUNumberAscii(&TPLUCodecs::ImportPLUNumber, &TPLUCodecs::ImportPLUNumberAscii);
const TSDKAsciiImportRegistrar kNameAscii(&TPLUCodecs::ImportName, &TPLUCodecs::ImportNameAscii,
                                          &TPLUCodecs::ImportNameUtf8);
const TSDKAsciiImportRegistrar kZeroAscii(&TPLUCodecs::ImportZero, &TPLUCodecs::ImportZeroAscii);
const TSDKCodecNameRegistrar kZeroName(&TPLUCodecs::ImportZero, nullptr, "Zero", "writes zeros whatever the text");

}  // namespace

}  // namespace scalink
