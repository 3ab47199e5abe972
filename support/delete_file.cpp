/*
 * Finds expired log files by name pattern and name date and deletes them. SearchFile walks the
 * whole tree once per pattern, keeps regular files whose name matches and whose date has expired,
 * and appends each pattern's hits sorted, in pattern order; DeleteFile then removes that list.
 */
#include "support/delete_file.h"

#include <algorithm>

#include "support/log_name_date.h"
#include "support/name_pattern.h"

namespace scalink {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitPatterns(const std::string& SearchPattern)
{
    std::vector<std::string> patterns;
    size_t start = 0;
    // The <= lets the piece after the last ';' be read: "*.log;;*.txt;" gives "*.log" and "*.txt",
    // and "" gives no pattern at all, so nothing is found.
    while (start <= SearchPattern.size()) {
        size_t end = SearchPattern.find(';', start);
        if (end == std::string::npos) end = SearchPattern.size();
        if (end > start) patterns.push_back(SearchPattern.substr(start, end - start));
        start = end + 1;
    }
    return patterns;
}

}  // namespace

TLogPaths TDeleteFile::SearchFile(const fs::path& sPath, const std::string& SearchPattern) const
{
    TLogPaths result;
    if (!fs::is_directory(sPath)) return result;
    for (const std::string& pattern : SplitPatterns(SearchPattern)) {
        TLogPaths matches;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sPath)) {
            if (!entry.is_regular_file() || entry.is_symlink()) continue;
            // Log names are matched without regard to letter case, as on the system they come from.
            const std::string name = entry.path().filename().string();
            if (!NameMatchesPattern(pattern, name)) continue;
            const auto date = FileNameDate(entry.path());
            // A name without a date is kept.
            if (date && DateExpired(*date, FNow, FValidDays)) matches.push_back(entry.path());
        }
        std::sort(matches.begin(), matches.end());
        result.insert(result.end(), matches.begin(), matches.end());
    }
    return result;
}

int32_t TDeleteFile::DeleteFile(const TLogPaths& FileArray)
{
    try {
        for (const fs::path& file : FileArray) {
            std::error_code ignored;
            // The error_code overloads keep a failed check or removal from throwing; such a file
            // is just skipped.
            if (fs::exists(file, ignored)) fs::remove(file, ignored);
        }
    } catch (...) {
        return -1;
    }
    return 0;
}

}  // namespace scalink
