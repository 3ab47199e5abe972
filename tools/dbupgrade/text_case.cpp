/*
 * Provides ASCII-only case folding and trimming for SQL names. Bytes outside a–z are left
 * unchanged, so multibyte UTF-8 text passes through untouched, and comparison upper-cases both
 * sides.
 */
#include "tools/dbupgrade/text_case.h"

namespace scalink {

std::string UpperAscii(std::string_view Text)
{
    std::string upper(Text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return upper;
}

bool SameTextAscii(std::string_view A, std::string_view B)
{
    return UpperAscii(A) == UpperAscii(B);
}

std::string TrimText(std::string_view Text)
{
    // Every byte up to the space character is cut from both ends, so "\t FLOAT \r" becomes "FLOAT"
    // and text made only of blanks becomes empty.
    size_t first = 0, last = Text.size();
    while (first < last && static_cast<unsigned char>(Text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(Text[last - 1]) <= ' ') --last;
    return std::string(Text.substr(first, last - first));
}

}  // namespace scalink
