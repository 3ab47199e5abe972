/*
 * Finds dated log folders that have expired and removes them with their contents; SearchDir builds
 * the list that DeleteDir consumes.
 */
#include "support/delete_dir.h"

#include <algorithm>

#include "support/log_name_date.h"

namespace scalink {

namespace fs = std::filesystem;

TLogPaths TDeleteDir::SearchDir(const fs::path& sPath) const
{
    TLogPaths result;
    if (!fs::is_directory(sPath)) return result;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sPath)) {
        if (!entry.is_directory() || entry.is_symlink()) continue;
        if (FolderExpired(entry.path().lexically_relative(sPath), FNow, FValidDays)) {
            result.push_back(entry.path());
        }
    }
    // Paths compare by element, so "a" sorts before "a/b" and a parent is removed first.
    std::sort(result.begin(), result.end());
    return result;
}

int32_t TDeleteDir::DeleteDir(const TLogPaths& DirArray)
{
    for (const fs::path& dir : DirArray) {
        std::error_code ec;
        // Children of a removed parent no longer exist and are skipped.
        if (!fs::exists(dir, ec)) continue;
        fs::remove_all(dir, ec);
        if (ec) return -1;
    }
    return 0;
}

}  // namespace scalink
