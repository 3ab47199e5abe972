#include "support/name_pattern.h"

namespace scalink {

namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// '*' and '?' as the Windows shell matches them: one backtracking point for the last star, so the
// time stays linear in practice.
bool NameMatchesPattern(const std::string& Pattern, const std::string& Name)
{
    size_t p = 0, n = 0, starAt = std::string::npos, resumeAt = 0;
    while (n < Name.size()) {
        if (p < Pattern.size() && (Pattern[p] == '?' || Fold(Pattern[p]) == Fold(Name[n]))) {
            ++p;
            ++n;
        } else if (p < Pattern.size() && Pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < Pattern.size() && Pattern[p] == '*') ++p;
    return p == Pattern.size();
}

}  // namespace scalink
