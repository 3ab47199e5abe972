// Blanks (spaces, tabs, line ends) cut from both ends of a text.
#pragma once

#include <string>

namespace scalink::cli {

inline std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace scalink::cli
