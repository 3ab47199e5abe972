#include "support/library_path.h"

namespace scalink {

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
