/*
 * Finds the running program's file by reading the /proc/self/exe link, and gives an empty path on
 * any error.
 */
#include "tools/dbupgrade/program_file.h"

namespace scalink {

std::filesystem::path ProgramFile()
{
    std::error_code ec;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : file;
}

}  // namespace scalink
