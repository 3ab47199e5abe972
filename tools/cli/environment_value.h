// The process environment, read and set in UTF-8 (on Windows through the wide functions, which the
// library reads too).
#pragma once

#include <optional>
#include <string>

namespace scalink::cli {

// The variable's value; nothing when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);
// Sets the variable for this process and the library in it; false when the system refused.
bool SetEnvironmentValue(const char* name, const std::string& value);

}  // namespace scalink::cli
