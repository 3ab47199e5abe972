// Where the library looks for its configuration when SCALINK_CONFIG names no file: beside itself,
// under its own name with ".ini" (libscalink.ini on Linux, scalink.ini on Windows).
#pragma once

#include <filesystem>

namespace scalink::cli {

// Empty when the library's own file cannot be found.
std::filesystem::path LibraryConfigBesideLibrary();

}  // namespace scalink::cli
