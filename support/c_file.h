// A C stdio file opened by its full path name, whatever characters the name holds.
#pragma once

#include <cstdio>
#include <filesystem>

namespace scalink {

// As std::fopen; null with errno set when the file cannot be opened.
std::FILE* OpenCFile(const std::filesystem::path& FileName, const char* Mode);

}  // namespace scalink
