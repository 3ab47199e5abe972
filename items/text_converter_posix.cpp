/*
 * Converts between UTF-16 and code pages through ICU. The opaque TTextConverter handed out is
 * really an ICU UConverter pointer, cast back and forth by Icu and Wrap. Converters come from
 * IcuConverterForCodePage or IcuConverterForName, and the locale's character set picks the system
 * converter. A UTF-8 or ASCII locale yields no converter, so the caller uses UTF-8. Encoding and
 * decoding size a buffer, let ICU convert, and retry with ICU's reported length when it
 * overflowed.
 */
#include "items/text_converter.h"

#include "items/code_page.h"
#include "items/icu_converters.h"

#include <unicode/ucnv.h>

#include <langinfo.h>
#include <strings.h>

#include <cstring>

namespace scalink {

namespace {

UConverter* Icu(TTextConverter* Converter) { return reinterpret_cast<UConverter*>(Converter); }
TTextConverter* Wrap(UConverter* Converter) { return reinterpret_cast<TTextConverter*>(Converter); }

bool IsUtf8Name(const char* name)
{
    return strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "UTF8") == 0;
}

// The C and POSIX locales report plain ASCII; those count as UTF-8.
bool IsAsciiName(const char* name)
{
    return strcmp(name, "ANSI_X3.4-1968") == 0 || strcasecmp(name, "ASCII") == 0 ||
           strcasecmp(name, "US-ASCII") == 0 || strcasecmp(name, "POSIX") == 0 || *name == '\0';
}

}  // namespace

TTextConverter* TextConverterForCodePage(int32_t CodePage) { return Wrap(IcuConverterForCodePage(CodePage)); }

TTextConverter* SystemTextConverter()
{
    const char* name = nl_langinfo(CODESET);
    // The locale is read on each call, so a later setlocale changes which converter is returned.
    if (name == nullptr || IsUtf8Name(name) || IsAsciiName(name)) return nullptr;
    return Wrap(IcuConverterForName(name));
}

int32_t SystemCodePage()
{
    const char* name = nl_langinfo(CODESET);
    // 0 means the system converter applies; it is returned for exactly the names for which
    // SystemTextConverter returns a converter.
    if (name == nullptr || IsUtf8Name(name) || IsAsciiName(name)) return kCodePageUTF8;
    return 0;
}

void ConverterEncodeAppend(TTextConverter* Converter, std::u16string_view text, TMyBytes& out)
{
    UConverter* conv = Icu(Converter);
    // Bytes already in Out stay, and the text is appended after base.
    const size_t base = out.size();
    // Enough for every code page in practice (GB18030 needs 4 bytes per surrogate pair = 2 per unit).
    size_t capacity = text.size() * 4 + 8;
    for (;;) {
        out.resize(base + capacity);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n =
            ucnv_fromUChars(conv, reinterpret_cast<char*>(out.data() + base), static_cast<int32_t>(capacity),
                            text.data(), static_cast<int32_t>(text.size()), &status);
        // On overflow ICU reports the full length needed, so the next pass uses exactly that. For
        // example, 10 units first get 10 * 4 + 8 = 48 bytes.
        if (status == U_BUFFER_OVERFLOW_ERROR && static_cast<size_t>(n) > capacity) {
            capacity = static_cast<size_t>(n);
            continue;
        }
        // A failed conversion appends nothing: Out goes back to its size on entry.
        out.resize(base + (U_SUCCESS(status) ? static_cast<size_t>(n) : 0));
        return;
    }
}

std::u16string ConverterDecode(TTextConverter* Converter, const uint8_t* data, size_t len)
{
    UConverter* conv = Icu(Converter);
    // A byte never yields more than two UTF-16 units.
    size_t capacity = len * 2 + 2;
    std::u16string text;
    for (;;) {
        text.resize(capacity);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n =
            ucnv_toUChars(conv, text.data(), static_cast<int32_t>(capacity),
                          reinterpret_cast<const char*>(data), static_cast<int32_t>(len), &status);
        // As in encoding, an overflow retries with ICU's length. For example, 5 bytes first get 5
        // * 2 + 2 = 12 units.
        if (status == U_BUFFER_OVERFLOW_ERROR && static_cast<size_t>(n) > capacity) {
            capacity = static_cast<size_t>(n);
            continue;
        }
        // A failed conversion returns an empty string.
        text.resize(U_SUCCESS(status) ? static_cast<size_t>(n) : 0);
        return text;
    }
}

bool ConverterIsCharacterwise(TTextConverter* Converter)
{
    const UConverterType type = ucnv_getType(Icu(Converter));
    // Only table-based converters of at most 2 bytes per character qualify. A 4-byte maximum, as
    // with GB18030, or any other converter type gives false.
    return (type == UCNV_SBCS || type == UCNV_DBCS || type == UCNV_MBCS) && ucnv_getMaxCharSize(Icu(Converter)) <= 2;
}

}  // namespace scalink
