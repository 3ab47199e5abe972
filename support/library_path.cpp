#include "support/library_path.h"

#include <dlfcn.h>

namespace scalink {

std::filesystem::path LibraryFilePath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&LibraryFilePath), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::filesystem::path(info.dli_fname) : file;
}

std::string LibraryBaseName(const std::filesystem::path& LibraryFile)
{
    const std::string name = LibraryFile.filename().string();
    // A versioned shared object (libx.so.1.2) loses the version along with ".so".
    for (size_t at = name.find(".so"); at != std::string::npos; at = name.find(".so", at + 1)) {
        if (at > 0 && (at + 3 == name.size() || name[at + 3] == '.')) return name.substr(0, at);
    }
    return LibraryFile.stem().string();
}

}  // namespace scalink
