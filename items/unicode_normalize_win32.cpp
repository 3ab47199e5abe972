/*
 * Normalises through the system's NormalizeString, sizing the buffer from its estimate, and
 * returns the input unchanged on any failure.
 */
#include "items/unicode_normalize.h"

#include <windows.h>

namespace scalink {

namespace {

std::u16string Normalize(NORM_FORM Form, std::u16string_view Text)
{
    // Empty text is returned without a call, and text too long for the int length is left as it
    // is.
    if (Text.empty() || Text.size() > 0x3FFFFFFF) return std::u16string(Text);
    const auto* in = reinterpret_cast<LPCWSTR>(Text.data());
    const int inLen = static_cast<int>(Text.size());
    int size = NormalizeString(Form, in, inLen, nullptr, 0);
    // The first answer is an estimate; a longer result asks again with the size it needs.
    for (int attempt = 0; size > 0 && attempt < 4; ++attempt) {
        std::u16string out(static_cast<size_t>(size), u'\0');
        const int n = NormalizeString(Form, in, inLen, reinterpret_cast<LPWSTR>(out.data()), size);
        if (n > 0) {
            out.resize(static_cast<size_t>(n));
            return out;
        }
        // Any other error stops the loop. A short buffer returns the needed size negated, so -n
        // becomes the next size, for at most four tries.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        size = -n;
    }
    return std::u16string(Text);
}

}  // namespace

std::u16string NormalizeNfc(std::u16string_view Text) { return Normalize(NormalizationC, Text); }
std::u16string NormalizeNfd(std::u16string_view Text) { return Normalize(NormalizationD, Text); }

}  // namespace scalink
