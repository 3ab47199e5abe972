#include "items/text_converter.h"

#include "items/code_page.h"

#include <windows.h>

#include <map>
#include <memory>
#include <mutex>

// The system's converters. Unlike ICU's they keep no state, so one entry per code page serves every
// thread.
struct scalink::TTextConverter {
    UINT CodePage;
    // These code pages take neither flags nor a default character.
    bool PlainOnly;
    bool Characterwise;
};

namespace scalink {

namespace {

bool TakesNoFlags(UINT cp)
{
    return cp == 42 || (cp >= 50220 && cp <= 50229) || cp == 52936 || cp == 54936 ||
           (cp >= 57002 && cp <= 57011) || cp == 65000 || cp == CP_UTF8;
}

int Length(size_t Size)
{
    return Size > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<int>(Size);
}

}  // namespace

TTextConverter* TextConverterForCodePage(int32_t CodePage)
{
    static std::mutex lock;
    static std::map<int32_t, std::unique_ptr<TTextConverter>> known;
    std::lock_guard guard(lock);
    auto found = known.find(CodePage);
    if (found == known.end()) {
        std::unique_ptr<TTextConverter> converter;
        const UINT cp = static_cast<UINT>(CodePage);
        CPINFO info;
        if (CodePage > 0 && IsValidCodePage(cp) && GetCPInfo(cp, &info))
            converter.reset(
                new TTextConverter{cp, TakesNoFlags(cp), info.MaxCharSize <= 2 && !TakesNoFlags(cp)});
        found = known.emplace(CodePage, std::move(converter)).first;
    }
    return found->second.get();
}

TTextConverter* SystemTextConverter()
{
    const UINT cp = GetACP();
    return cp == CP_UTF8 ? nullptr : TextConverterForCodePage(static_cast<int32_t>(cp));
}

int32_t SystemCodePage()
{
    return static_cast<int32_t>(GetACP());
}

namespace {

bool IsPairAt(std::u16string_view Text, size_t i)
{
    return i + 1 < Text.size() && (Text[i] & 0xFC00) == 0xD800 && (Text[i + 1] & 0xFC00) == 0xDC00;
}

bool HasSurrogatePair(std::u16string_view Text)
{
    for (size_t i = 0; i + 1 < Text.size(); ++i)
        if (IsPairAt(Text, i)) return true;
    return false;
}

// The text with each surrogate pair as one "?": no code page that takes a default character holds
// a character beyond U+FFFF, and the system would write a "?" for each half.
std::u16string PairsAsOneDefault(std::u16string_view Text)
{
    std::u16string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        const bool pair = IsPairAt(Text, i);
        out.push_back(pair ? u'?' : Text[i]);
        if (pair) ++i;
    }
    return out;
}

}  // namespace

// No best-fit look-alikes: a character the code page lacks is one "?", not a similar letter.
void ConverterEncodeAppend(TTextConverter* Converter, std::u16string_view Text, TMyBytes& Out)
{
    if (Text.empty()) return;
    std::u16string withoutPairs;
    if (!Converter->PlainOnly && HasSurrogatePair(Text)) {
        withoutPairs = PairsAsOneDefault(Text);
        Text = withoutPairs;
    }
    const auto* in = reinterpret_cast<LPCWSTR>(Text.data());
    const int inLen = Length(Text.size());
    const DWORD flags = Converter->PlainOnly ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* fallback = Converter->PlainOnly ? nullptr : "?";
    const int size =
        WideCharToMultiByte(Converter->CodePage, flags, in, inLen, nullptr, 0, fallback, nullptr);
    if (size <= 0) return;
    const size_t base = Out.size();
    Out.resize(base + static_cast<size_t>(size));
    const int n = WideCharToMultiByte(Converter->CodePage, flags, in, inLen,
                                      reinterpret_cast<char*>(Out.data() + base), size, fallback, nullptr);
    Out.resize(base + static_cast<size_t>(n > 0 ? n : 0));
}

std::u16string ConverterDecode(TTextConverter* Converter, const uint8_t* Data, size_t Len)
{
    if (Len == 0) return {};
    const auto* in = reinterpret_cast<LPCCH>(Data);
    const int inLen = Length(Len);
    const int size = MultiByteToWideChar(Converter->CodePage, 0, in, inLen, nullptr, 0);
    if (size <= 0) return {};
    std::u16string text(static_cast<size_t>(size), u'\0');
    const int n =
        MultiByteToWideChar(Converter->CodePage, 0, in, inLen, reinterpret_cast<LPWSTR>(text.data()), size);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}

bool ConverterIsCharacterwise(TTextConverter* Converter)
{
    return Converter->Characterwise;
}

}  // namespace scalink
