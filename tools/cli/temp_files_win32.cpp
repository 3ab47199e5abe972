/*
 * Makes unique temporary files on Windows by trying random names with CREATE_NEW until one is
 * created. An empty path means the folder was unknown, another error occurred, or all 100 attempts
 * hit names that already exist.
 */
#include "temp_files.h"

#include "utf8_path.h"

#include <windows.h>

#include <cstdio>
#include <random>

namespace scalink::cli {

std::filesystem::path CreateUniqueTempFile(const std::string& stem, const std::string& suffix)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::random_device seed;
    // Mixing in the process id keeps two processes that start together from drawing the same
    // names.
    std::mt19937 random(seed() ^ ::GetCurrentProcessId());
    // CREATE_NEW fails on a name that exists: another one is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char unique[16];
        // Eight lower-case hex digits of the draw, zero padded, go between stem and suffix.
        std::snprintf(unique, sizeof unique, "%08x", static_cast<unsigned>(random()));
        const std::filesystem::path path = folder / PathOf(stem + unique + suffix);
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                          nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
            return path;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return {};
    }
    return {};
}

unsigned long CurrentProcessId() { return ::GetCurrentProcessId(); }

}  // namespace scalink::cli
