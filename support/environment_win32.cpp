/*
 * Reads variables through the wide API so no character is lost, converting to UTF-8 for text and
 * keeping the wide form for paths; an empty or unset variable gives nothing.
 */
#include "support/environment.h"

#include <windows.h>

namespace scalink {

namespace {

std::optional<std::wstring> WideVariable(const char* Name)
{
    const std::wstring name(Name, Name + std::char_traits<char>::length(Name));
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) return std::nullopt;  // unset, or set to nothing
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        // A 300-character value first returns 301, the buffer grows to 301, and the second call
        // returns 300, which fits.
        value.resize(length);  // the length needed, terminator included
    }
}

}  // namespace

std::optional<std::string> EnvironmentText(const char* Name)
{
    const auto wide = WideVariable(Name);
    if (!wide) return std::nullopt;
    const std::u8string utf8 = std::filesystem::path(*wide).u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::optional<std::filesystem::path> EnvironmentPath(const char* Name)
{
    auto wide = WideVariable(Name);
    if (!wide) return std::nullopt;
    return std::filesystem::path(std::move(*wide));
}

}  // namespace scalink
