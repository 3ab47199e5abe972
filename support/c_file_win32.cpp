#include "support/c_file.h"

#include <string>

namespace scalink {

// The narrow fopen would pass the name through the ANSI code page; the wide one keeps every character.
std::FILE* OpenCFile(const std::filesystem::path& FileName, const char* Mode)
{
    const std::wstring mode(Mode, Mode + std::char_traits<char>::length(Mode));
    return _wfopen(FileName.c_str(), mode.c_str());
}

}  // namespace scalink
