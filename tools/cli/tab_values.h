// A line of an import or export file split at its tabs.
#pragma once

#include <string>
#include <vector>

namespace scalink::cli {

// "a\tb\t" gives a, b and an empty value; an empty line gives one empty value.
inline std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> values;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        values.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return values;
}

}  // namespace scalink::cli
