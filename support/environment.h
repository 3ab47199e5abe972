// Environment variables of the process, read in the system's own form of text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace scalink {

// The variable's value as UTF-8; nothing when it is unset or empty.
std::optional<std::string> EnvironmentText(const char* Name);
// The variable's value as a path, every character kept; nothing when it is unset or empty.
std::optional<std::filesystem::path> EnvironmentPath(const char* Name);

}  // namespace scalink
