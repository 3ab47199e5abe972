/*
 * Makes unique temporary files with mkstemps and reports the process id through getpid; a failure
 * at any step gives an empty path.
 */
#include "temp_files.h"

#include <unistd.h>

#include <cstdlib>

namespace scalink::cli {

std::filesystem::path CreateUniqueTempFile(const std::string& stem, const std::string& suffix)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::string pattern = (folder / (stem + "XXXXXX" + suffix)).string();
    // The suffix length tells mkstemps to keep the suffix after the six X characters it replaces.
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return {};
    ::close(fd);
    return pattern;
}

unsigned long CurrentProcessId() { return static_cast<unsigned long>(::getpid()); }

}  // namespace scalink::cli
