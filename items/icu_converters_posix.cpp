#include "items/icu_converters.h"

#include <unicode/ucnv.h>

#include <cstdio>
#include <string>
#include <vector>

namespace scalink {

namespace {

// Windows numbers whose ICU name is not windows-N / cpN / ibm-N.
struct TNamedCodePage {
    int32_t CodePage;
    const char* Name;
};
constexpr TNamedCodePage kNamedCodePages[] = {
    {12000, "UTF-32LE"},    {12001, "UTF-32BE"},    {20127, "US-ASCII"},    {28591, "ISO-8859-1"},
    {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP"}, {50222, "ISO-2022-JP"}, {50225, "ISO-2022-KR"},
    {20932, "EUC-JP"},      {51932, "EUC-JP"},      {52936, "HZ"},
};

UConverter* OpenQuietly(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(name, &status);
    if (U_FAILURE(status)) return nullptr;
    // Windows writes '?' for a character the code page lacks and uses best-fit mappings.
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(conv, "?", 1, &status);
    ucnv_setFallback(conv, true);
    return conv;
}

UConverter* OpenForCodePage(int32_t cp)
{
    for (const auto& named : kNamedCodePages)
        if (named.CodePage == cp) return OpenQuietly(named.Name);
    if (cp <= 0) return nullptr;
    char name[32];
    for (const char* pattern : {"windows-%d", "cp%d", "ibm-%d"}) {
        std::snprintf(name, sizeof name, pattern, cp);
        if (UConverter* conv = OpenQuietly(name)) return conv;
    }
    return nullptr;
}

struct TCacheEntry {
    int32_t CodePage;  // 0 for an entry opened by name
    std::string Name;
    UConverter* Converter;  // null remembers that ICU had nothing for this key
};

class TConverterCache {
public:
    ~TConverterCache()
    {
        for (auto& e : FEntries)
            if (e.Converter) ucnv_close(e.Converter);
    }

    UConverter* ForCodePage(int32_t cp)
    {
        if (FLast && FLast->CodePage == cp && FLast->Name.empty()) return FLast->Converter;
        for (auto& e : FEntries)
            if (e.CodePage == cp && e.Name.empty()) return (FLast = &e)->Converter;
        MakeRoom();
        FEntries.push_back({cp, {}, OpenForCodePage(cp)});
        return (FLast = &FEntries.back())->Converter;
    }

    UConverter* ForName(const char* name)
    {
        for (auto& e : FEntries)
            if (e.CodePage == 0 && e.Name == name) return e.Converter;
        MakeRoom();
        FLast = nullptr;
        FEntries.push_back({0, name, OpenQuietly(name)});
        return FEntries.back().Converter;
    }

private:
    // A caller cycling through many code pages must not grow the cache without end. Converters are only
    // used within one conversion call, so dropping them all between calls is safe.
    void MakeRoom()
    {
        if (FEntries.size() < kMaxEntries) return;
        for (auto& e : FEntries)
            if (e.Converter) ucnv_close(e.Converter);
        FEntries.clear();
        FLast = nullptr;
    }

    static constexpr size_t kMaxEntries = 32;
    std::vector<TCacheEntry> FEntries;
    TCacheEntry* FLast = nullptr;
};

TConverterCache& Cache()
{
    thread_local TConverterCache cache;
    return cache;
}

}  // namespace

UConverter* IcuConverterForCodePage(int32_t CodePage)
{
    return Cache().ForCodePage(CodePage);
}

UConverter* IcuConverterForName(const char* Name)
{
    return Cache().ForName(Name);
}

}  // namespace scalink
