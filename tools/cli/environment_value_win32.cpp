/*
 * Converts names and values between UTF-8 and UTF-16 through the path helpers, then calls the wide
 * Windows environment functions.
 */
#include "environment_value.h"

#include "utf8_path.h"

#include <windows.h>

#include <vector>

namespace scalink::cli {

namespace {
std::wstring WideOf(const std::string& utf8) { return PathOf(utf8).wstring(); }
}  // namespace

std::optional<std::string> EnvironmentValue(const char* name)
{
    const std::wstring wideName = WideOf(name);
    std::vector<wchar_t> value(256);
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
        // Zero means either a missing variable or an empty value; the last error, cleared before
        // the call, tells which, so an empty value gives an empty string.
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        // A result below the buffer size is the count of characters copied, without the null;
        // otherwise it is the size needed, and the loop retries with a buffer that large.
        if (length < value.size()) return Utf8Of(std::filesystem::path(std::wstring(value.data(), length)));
        value.resize(length);  // the size needed, its terminating null included
    }
}

bool SetEnvironmentValue(const char* name, const std::string& value)
{
    return ::SetEnvironmentVariableW(WideOf(name).c_str(), WideOf(value).c_str()) != 0;
}

}  // namespace scalink::cli
