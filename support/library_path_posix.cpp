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

}  // namespace scalink
