/*
 * Compares INI section and key names byte by byte, folding only ASCII A–Z to lower case; other
 * bytes, such as UTF-8 letters, must match exactly.
 */
#include "support/ini_entries.h"

namespace scalink {

bool SameIniName(std::string_view A, std::string_view B)
{
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i) {
        char a = A[i], b = B[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

}  // namespace scalink
