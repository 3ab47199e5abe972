// Blanks (spaces, tabs, line ends) cut from both ends of a text; ASCII lower case.
#pragma once

#include <string>

namespace scalink::cli {

inline std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// ASCII letters in lower case, other bytes as they are (column names compare without letter case).
inline std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace scalink::cli
