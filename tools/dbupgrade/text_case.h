// Letter-case helpers for SQL names, which SQLite compares without regard to ASCII case.
#pragma once

#include <string>
#include <string_view>

namespace scalink {

std::string UpperAscii(std::string_view Text);
bool SameTextAscii(std::string_view A, std::string_view B);
// Without leading and trailing blanks and control characters.
std::string TrimText(std::string_view Text);

}  // namespace scalink
