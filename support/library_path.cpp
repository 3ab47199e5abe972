#include "support/library_path.h"

#include <dlfcn.h>

namespace scalink {

std::filesystem::path LibraryFilePath()
{
    Dl_info info{};
    std::filesystem::path file;
    if (dladdr(reinterpret_cast<const void*>(&LibraryFilePath), &info) != 0 && info.dli_fname)
        file = info.dli_fname;
    // For the main program dladdr reports argv[0], which may be relative to another folder.
    if (file.empty() || file.is_relative()) {
        std::error_code ec;
        file = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return {};
    }
    return file;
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
