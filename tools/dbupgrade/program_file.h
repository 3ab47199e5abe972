// The running program's own file: its folder holds DataBase/ and _Kestrel/ unless told otherwise.
#pragma once

#include <filesystem>

namespace scalink {

// The program file from /proc/self/exe; empty when it cannot be read.
std::filesystem::path ProgramFile();

}  // namespace scalink
