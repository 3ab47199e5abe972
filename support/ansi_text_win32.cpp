#include "support/ansi_text.h"

#include <windows.h>

#include <string>

namespace scalink {

// The system's ANSI code page (GetACP); a UTF-8 system code page keeps the text as it is. Characters
// the code page lacks become "?" (no best-fit look-alikes).
std::string Utf8ToLocaleText(std::string_view Utf8)
{
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8 || Utf8.empty() || Utf8.size() > 0x3FFFFFFF) return std::string(Utf8);
    const int inLen = static_cast<int>(Utf8.size());
    const int wideLen = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), inLen, nullptr, 0);
    if (wideLen <= 0) return std::string(Utf8);
    std::wstring wide(static_cast<size_t>(wideLen), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), inLen, wide.data(), wideLen);
    const int outLen =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLen, nullptr, 0, "?", nullptr);
    if (outLen <= 0) return std::string(Utf8);
    std::string out(static_cast<size_t>(outLen), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLen, out.data(), outLen, "?", nullptr);
    return out;
}

}  // namespace scalink
