// Text for files written "in the system's ANSI code page": the process locale's character set.
#pragma once

#include <string>
#include <string_view>

namespace scalink {

// Converts UTF-8 text to the locale's character set. UTF-8 and the C locale keep the text as it is;
// a character the target set lacks becomes "?".
std::string Utf8ToLocaleText(std::string_view Utf8);

}  // namespace scalink
