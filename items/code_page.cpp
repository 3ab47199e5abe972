#include "items/code_page.h"

#include "items/text_converter.h"
#include "items/utf8_codec.h"
#include "items/viscii_code_page.h"
#include "items/vietnamese_code_page.h"
#include "support/thread_cache.h"

#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace scalink {

namespace {

enum class TCodec : uint8_t { UTF8, UTF16LE, UTF16BE, VISCII, LowByte, Turkish, Vietnamese, Platform };

struct TResolved {
    TCodec Codec;
    TTextConverter* Converter;  // for Platform, Turkish and Vietnamese
};

TResolved Resolve(int32_t cp)
{
    switch (cp) {
        case kCodePageUTF8:
            return {TCodec::UTF8, nullptr};
        case kCodePageUTF16LE:
            return {TCodec::UTF16LE, nullptr};
        case kCodePageUTF16BE:
            return {TCodec::UTF16BE, nullptr};
        case kCodePageVISCII:
            return {TCodec::VISCII, nullptr};
        case kCodePageLowByte:
            return {TCodec::LowByte, nullptr};
        case kCodePageSystem: {
            TTextConverter* conv = SystemTextConverter();
            return conv ? TResolved{TCodec::Platform, conv} : TResolved{TCodec::UTF8, nullptr};
        }
        default:
            break;
    }
    TTextConverter* conv = TextConverterForCodePage(cp);
    if (conv == nullptr) return {TCodec::UTF8, nullptr};
    if (cp == kCodePageTurkish) return {TCodec::Turkish, conv};
    if (cp == kCodePageVietnamese) return {TCodec::Vietnamese, conv};
    return {TCodec::Platform, conv};
}

void Utf16EncodeAppend(std::u16string_view text, bool bigEndian, TMyBytes& out)
{
    const size_t base = out.size();
    out.resize(base + text.size() * 2);
    uint8_t* dst = out.data() + base;
    for (char16_t ch : text) {
        const auto hi = static_cast<uint8_t>(ch >> 8), lo = static_cast<uint8_t>(ch);
        *dst++ = bigEndian ? hi : lo;
        *dst++ = bigEndian ? lo : hi;
    }
}

std::u16string Utf16Decode(const uint8_t* data, size_t len, bool bigEndian)
{
    std::u16string text(len / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t a = data[2 * i], b = data[2 * i + 1];
        text[i] = bigEndian ? static_cast<char16_t>(a << 8 | b) : static_cast<char16_t>(b << 8 | a);
    }
    if (len % 2 != 0) text.push_back(u'\uFFFD');  // a half unit at the end
    return text;
}

std::u16string Utf8Decode(const uint8_t* data, size_t len)
{
    std::u16string text;
    Utf8DecodeInto(data, len, text);
    return text;
}

void LowByteEncodeAppend(std::u16string_view text, TMyBytes& out)
{
    const size_t base = out.size();
    out.resize(base + text.size());
    uint8_t* dst = out.data() + base;
    for (char16_t ch : text) {
        const auto b = static_cast<uint8_t>(ch & 0xFF);
        *dst++ = b != 0 ? b : uint8_t{' '};
    }
}

std::u16string LowByteDecode(const uint8_t* data, size_t len)
{
    std::u16string text(len, u'\0');
    for (size_t i = 0; i < len; ++i)
        text[i] = data[i] < 0x80 ? char16_t{data[i]} : char16_t(0x1000 + data[i]);
    return text;
}

// Windows-1254 has no place for these three; the scales use three control codes instead.
uint8_t TurkishExtraByte(char32_t ch)
{
    switch (ch) {
        case 0x20BC:
            return 25;  // manat sign
        case 0x018F:
            return 26;  // capital schwa
        case 0x0259:
            return 27;  // small schwa
        default:
            return 0;
    }
}

void TurkishEncodeAppend(TTextConverter* conv, std::u16string_view text, TMyBytes& out)
{
    const size_t base = out.size();
    ConverterEncodeAppend(conv, text, out);
    // One byte per character: a surrogate pair became a single '?', so count code points.
    size_t pos = base;
    for (size_t i = 0; i < text.size() && pos < out.size(); ++i, ++pos) {
        if (const uint8_t b = TurkishExtraByte(text[i])) out[pos] = b;
        if (i + 1 < text.size() && (text[i] & 0xFC00) == 0xD800 && (text[i + 1] & 0xFC00) == 0xDC00) ++i;
    }
}

std::u16string TurkishDecode(TTextConverter* conv, const uint8_t* data, size_t len)
{
    std::u16string text = ConverterDecode(conv, data, len);
    for (size_t i = 0; i < len && i < text.size(); ++i) {
        switch (data[i]) {
            case 25:
                text[i] = u'\u20BC';
                break;
            case 26:
                text[i] = u'\u018F';
                break;
            case 27:
                text[i] = u'\u0259';
                break;
            default:
                break;
        }
    }
    return text;
}

// Plain ASCII without NUL: U+0001..U+007F only.
bool IsPlainAscii(std::u16string_view text)
{
    for (const char16_t ch : text)
        if (static_cast<char16_t>(ch - 1) >= 0x7F) return false;
    return true;
}

void AppendAscii(std::u16string_view text, TMyBytes& out)
{
    const size_t base = out.size();
    out.resize(base + text.size());
    uint8_t* dst = out.data() + base;
    for (const char16_t ch : text) *dst++ = static_cast<uint8_t>(ch);
}

// Whether the converter writes every character U+0001..U+007F of the code page as that very byte
// (true for the code pages of scales: 936, 950, 949, 932, 125x, 874 ...; false for EBCDIC or
// ISO-2022, say). Asked once per thread and code page.
bool ConverterKeepsAscii(int32_t codePage, TTextConverter* conv)
{
    auto& known = ThreadCache<std::vector<std::pair<int32_t, bool>>>();
    for (const auto& [cp, keeps] : known)
        if (cp == codePage) return keeps;
    char16_t all[0x7F];
    for (size_t i = 0; i < std::size(all); ++i) all[i] = static_cast<char16_t>(i + 1);
    TMyBytes bytes;
    ConverterEncodeAppend(conv, std::u16string_view(all, std::size(all)), bytes);
    bool keeps = bytes.size() == std::size(all);
    for (size_t i = 0; keeps && i < bytes.size(); ++i) keeps = bytes[i] == i + 1;
    known.emplace_back(codePage, keeps);
    return keeps;
}

// Text that every byte-per-ASCII-character code page writes byte for byte needs no converter.
bool KeepsAscii(const TResolved& r, int32_t codePage)
{
    switch (r.Codec) {
        case TCodec::UTF8:
        case TCodec::VISCII:
        case TCodec::LowByte:
            return true;
        case TCodec::UTF16LE:
        case TCodec::UTF16BE:
            return false;
        case TCodec::Turkish:
        case TCodec::Vietnamese:
        case TCodec::Platform:
            // Code page 0 follows the locale, which may change: it always asks the converter.
            return codePage != kCodePageSystem && ConverterKeepsAscii(codePage, r.Converter);
    }
    return false;
}

// Code pages whose converter writes each character on its own, in one or two bytes, with no
// state between characters: their encodings can be remembered character by character.
bool IsCharacterwiseCodePage(int32_t codePage)
{
    switch (codePage) {
        case 874:
        case 936:
        case 949:
        case 950:
        case 1250:
        case 1251:
        case 1252:
        case 1253:
        case 1255:
        case 1256:
        case 1257:
            return true;
        default:
            return false;
    }
}

// The encoding of every character of the Basic Multilingual Plane in one such code page, asked of
// the converter on first use: bit 31 set once known, bits 16..17 the length, bits 0..15 the bytes
// (first byte high). One table per code page for the whole process: the tasks of a fleet push meet
// the same characters, and a table per thread cost every task 256 KB to clear. Any thread may fill
// an entry; all would write the same value.
class TCharEncodings {
public:
    static constexpr uint32_t kKnown = 1u << 31;
    static constexpr uint32_t kTooLong = 1u << 30;

    explicit TCharEncodings(int32_t codePage) : FCodePage(codePage), FKeepsAscii(CodePageKeepsAscii(codePage)) {}
    int32_t CodePage() const { return FCodePage; }
    bool KeepsAscii() const { return FKeepsAscii; }

    uint32_t Of(char16_t ch) const
    {
        const uint32_t known = FEntries[ch].load(std::memory_order_relaxed);
        return known != 0 ? known : Learn(ch);
    }

private:
    // Asks the calling thread's converter (converters are per thread) and keeps the answer.
    __attribute__((noinline, cold)) uint32_t Learn(char16_t ch) const
    {
        const uint32_t known = Ask(ch);
        FEntries[ch].store(known, std::memory_order_relaxed);
        return known;
    }
    uint32_t Ask(char16_t ch) const
    {
        TMyBytes bytes;
        ConverterEncodeAppend(TextConverterForCodePage(FCodePage), std::u16string_view(&ch, 1), bytes);
        if (bytes.size() > 2) return kKnown | kTooLong;
        uint32_t packed = 0;
        for (const uint8_t b : bytes) packed = packed << 8 | b;
        return kKnown | static_cast<uint32_t>(bytes.size()) << 16 | packed;
    }

    int32_t FCodePage;
    bool FKeepsAscii;
    std::unique_ptr<std::atomic<uint32_t>[]> FEntries{new std::atomic<uint32_t>[0x10000]()};
};

// The process's table of a code page, made on first use. Never freed: task threads may still
// encode while the process exits.
TCharEncodings* SharedCharEncodings(int32_t codePage)
{
    static auto* lock = new std::mutex;
    static auto* tables = new std::vector<std::unique_ptr<TCharEncodings>>;
    std::lock_guard guard(*lock);
    for (const auto& table : *tables)
        if (table->CodePage() == codePage) return table.get();
    tables->push_back(std::make_unique<TCharEncodings>(codePage));
    return tables->back().get();
}

TCharEncodings* CharEncodingsFor(int32_t codePage)
{
    // The tables this thread has looked up already, its converter's check included.
    auto& known = ThreadCache<std::vector<TCharEncodings*>>();
    for (TCharEncodings* encodings : known)
        if (encodings->CodePage() == codePage) return encodings;
    const TResolved r = Resolve(codePage);
    if (r.Codec != TCodec::Platform || !IsCharacterwiseCodePage(codePage) || !ConverterIsCharacterwise(r.Converter))
        return nullptr;
    known.push_back(SharedCharEncodings(codePage));
    return known.back();
}

// The next character of valid UTF-8 below U+10000 at data[i], advancing i; false for anything else.
bool NextBmpChar(const uint8_t* data, size_t len, size_t& i, char16_t& ch)
{
    const uint8_t lead = data[i];
    if (lead < 0x80) {
        ch = lead;
        ++i;
        return true;
    }
    const auto continuation = [&](size_t at) { return at < len && (data[at] & 0xC0) == 0x80; };
    // The commonest in text that is not ASCII (CJK): three bytes, well inside the text.
    if (lead >= 0xE1 && lead <= 0xEC && i + 2 < len && (data[i + 1] & 0xC0) == 0x80 && (data[i + 2] & 0xC0) == 0x80) {
        ch = static_cast<char16_t>((lead & 0x0F) << 12 | (data[i + 1] & 0x3F) << 6 | (data[i + 2] & 0x3F));
        i += 3;
        return true;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (!continuation(i + 1)) return false;
        ch = static_cast<char16_t>((lead & 0x1F) << 6 | (data[i + 1] & 0x3F));
        i += 2;
        return true;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(i + 1) || !continuation(i + 2)) return false;
        // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
        if ((lead == 0xE0 && data[i + 1] < 0xA0) || (lead == 0xED && data[i + 1] > 0x9F)) return false;
        ch = static_cast<char16_t>((lead & 0x0F) << 12 | (data[i + 1] & 0x3F) << 6 | (data[i + 2] & 0x3F));
        i += 3;
        return true;
    }
    return false;
}

}  // namespace

bool EncodeUtf8Into(std::string_view Utf8, int32_t CodePage, uint8_t* Out, size_t& Size)
{
    const auto* data = reinterpret_cast<const uint8_t*>(Utf8.data());
    const size_t len = Utf8.size();
    TCharEncodings* encodings = nullptr;
    if (CodePage != kCodePageUTF8) {
        encodings = CharEncodingsFor(CodePage);
        if (encodings == nullptr) return false;
    }
    uint8_t* dst = Out;
    char16_t ch;
    const bool keepsAscii = !encodings || encodings->KeepsAscii();
    for (size_t i = 0; i < len;) {
        // Bytes 0x01..0x7F of a code page that keeps them are themselves, eight at a time where
        // they run on (no byte with its top bit set, none zero).
        if (data[i] - 1u < 0x7Fu && keepsAscii) {
            uint64_t eight;
            while (i + 8 <= len && (std::memcpy(&eight, data + i, 8), ((eight | (eight - 0x0101010101010101u)) &
                                                                        0x8080808080808080u) == 0)) {
                std::memcpy(dst, &eight, 8);
                dst += 8;
                i += 8;
            }
            if (i < len && data[i] - 1u < 0x7Fu) *dst++ = data[i++];
            continue;
        }
        const size_t at = i;
        if (data[i] < 0x80) {
            ch = data[i++];
        } else if (!NextBmpChar(data, len, i, ch)) {
            return false;
        }
        // Valid UTF-8 comes back from UTF-16 as the very same bytes.
        if (!encodings) {
            std::memcpy(dst, data + at, i - at);
            dst += i - at;
            continue;
        }
        const uint32_t entry = encodings->Of(ch);
        if (entry & TCharEncodings::kTooLong) return false;
        if ((entry >> 16 & 3) == 2) *dst++ = static_cast<uint8_t>(entry >> 8);
        if ((entry >> 16 & 3) != 0) *dst++ = static_cast<uint8_t>(entry);
    }
    Size = static_cast<size_t>(dst - Out);
    return true;
}

bool EncodeUtf8Append(std::string_view Utf8, int32_t CodePage, TMyBytes& Out)
{
    const size_t base = Out.size();
    Out.resize(base + 2 * Utf8.size());
    size_t size = 0;
    const bool encoded = EncodeUtf8Into(Utf8, CodePage, Out.data() + base, size);
    Out.resize(base + size);
    return encoded;
}

void EncodeTextAppend(std::u16string_view Text, int32_t CodePage, TMyBytes& Out)
{
    if (Text.empty()) return;
    const TResolved r = Resolve(CodePage);
    if (IsPlainAscii(Text) && KeepsAscii(r, CodePage)) {
        AppendAscii(Text, Out);
        return;
    }
    switch (r.Codec) {
        case TCodec::UTF8:
            Utf8EncodeAppend(Text, Out);
            break;
        case TCodec::UTF16LE:
            Utf16EncodeAppend(Text, false, Out);
            break;
        case TCodec::UTF16BE:
            Utf16EncodeAppend(Text, true, Out);
            break;
        case TCodec::VISCII:
            VisciiEncodeAppend(Text, Out);
            break;
        case TCodec::LowByte:
            LowByteEncodeAppend(Text, Out);
            break;
        case TCodec::Turkish:
            TurkishEncodeAppend(r.Converter, Text, Out);
            break;
        case TCodec::Vietnamese:
            VietnameseEncodeAppend(r.Converter, Text, Out);
            break;
        case TCodec::Platform:
            ConverterEncodeAppend(r.Converter, Text, Out);
            break;
    }
}

bool CodePageKeepsAscii(int32_t CodePage) { return KeepsAscii(Resolve(CodePage), CodePage); }

TMyBytes EncodeText(const std::u16string& Text, int32_t CodePage)
{
    TMyBytes out;
    EncodeTextAppend(Text, CodePage, out);
    return out;
}

std::u16string DecodeText(const uint8_t* Data, size_t Len, int32_t CodePage)
{
    if (Data == nullptr || Len == 0) return {};
    const TResolved r = Resolve(CodePage);
    switch (r.Codec) {
        case TCodec::UTF8:
            return Utf8Decode(Data, Len);
        case TCodec::UTF16LE:
            return Utf16Decode(Data, Len, false);
        case TCodec::UTF16BE:
            return Utf16Decode(Data, Len, true);
        case TCodec::VISCII:
            return VisciiDecode(Data, Len);
        case TCodec::LowByte:
            return LowByteDecode(Data, Len);
        case TCodec::Turkish:
            return TurkishDecode(r.Converter, Data, Len);
        case TCodec::Vietnamese:
            return VietnameseDecode(r.Converter, Data, Len);
        case TCodec::Platform:
            return ConverterDecode(r.Converter, Data, Len);
    }
    return {};
}

void DecodeUtf8Into(const uint8_t* Data, size_t Len, std::u16string& Out) { Utf8DecodeInto(Data, Len, Out); }

bool IsCodePageSupported(int32_t CodePage)
{
    switch (CodePage) {
        case kCodePageSystem:
        case kCodePageUTF8:
        case kCodePageUTF16LE:
        case kCodePageUTF16BE:
        case kCodePageVISCII:
        case kCodePageLowByte:
            return true;
        default:
            return TextConverterForCodePage(CodePage) != nullptr;
    }
}

}  // namespace scalink
