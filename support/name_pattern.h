// File-name patterns of the log housekeeping ("*.log", "SDK_??.txt"): '*' and '?' wildcards, letter
// case ignored, as on the system the names come from.
#pragma once

#include <string>

namespace scalink {

bool NameMatchesPattern(const std::string& Pattern, const std::string& Name);

}  // namespace scalink
