/*
 * Normalises UTF-16 text through ICU's shared NFC and NFD instances and returns the input
 * unchanged whenever ICU fails.
 */
#include "items/unicode_normalize.h"

#include <unicode/unorm2.h>

namespace scalink {

namespace {

std::u16string Normalize(const UNormalizer2* form, UErrorCode status, std::u16string_view text)
{
    // The status comes from the instance getter, so a failed lookup leaves the text as it is.
    if (U_FAILURE(status)) return std::u16string(text);
    // This gives room for three times the input plus four units. Text whose normal form needs more
    // overflows and comes back unnormalised.
    std::u16string out(text.size() * 3 + 4, u'\0');
    const int32_t n = unorm2_normalize(form, text.data(), static_cast<int32_t>(text.size()), out.data(),
                                       static_cast<int32_t>(out.size()), &status);
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::u16string NormalizeNfc(std::u16string_view Text)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* form = unorm2_getNFCInstance(&status);
    return Normalize(form, status, Text);
}

std::u16string NormalizeNfd(std::u16string_view Text)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* form = unorm2_getNFDInstance(&status);
    return Normalize(form, status, Text);
}

}  // namespace scalink
