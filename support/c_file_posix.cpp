/*
 * Hands the path's native narrow name to fopen, its bytes unchanged.
 */
#include "support/c_file.h"

namespace scalink {

std::FILE* OpenCFile(const std::filesystem::path& FileName, const char* Mode)
{
    return std::fopen(FileName.c_str(), Mode);
}

}  // namespace scalink
