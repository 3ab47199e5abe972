/*
 * Finds the module that holds SDK_Initialize without changing its reference count and reads its
 * full path. It then names scalink.ini in that folder, or returns empty on any failure.
 */
#include "library_config_file.h"

#include <scalink/scalink.h>

#include <windows.h>

#include <string>

namespace scalink::cli {

std::filesystem::path LibraryConfigBesideLibrary()
{
    HMODULE library = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(&SDK_Initialize), &library))
        return {};
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(library, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        // A length equal to the buffer size means the name was cut short. Only a shorter length
        // holds the whole path; for example, 260 of 260 doubles the buffer to 520 and tries again.
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(name.size() * 2);  // cut short: a long path
    }
    return std::filesystem::path(name).parent_path() / L"scalink.ini";
}

}  // namespace scalink::cli
