// The file of this shared library (or of the program that links the internals statically).
#pragma once

#include <filesystem>
#include <string>

namespace scalink {

// Full path of the object that holds this code (dladdr; GetModuleFileNameW on Windows); empty when
// unknown.
std::filesystem::path LibraryFilePath();
// The file name without its extension: "libscalink" for libscalink.so and libscalink.so.1, "scalink"
// for scalink.dll.
std::string LibraryBaseName(const std::filesystem::path& LibraryFile);

}  // namespace scalink
