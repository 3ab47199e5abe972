/*
 * Matches with fnmatch; FNM_CASEFOLD makes letter case count for nothing.
 */
#include "support/name_pattern.h"

#include <fnmatch.h>

namespace scalink {

bool NameMatchesPattern(const std::string& Pattern, const std::string& Name)
{
    return fnmatch(Pattern.c_str(), Name.c_str(), FNM_CASEFOLD) == 0;
}

}  // namespace scalink
