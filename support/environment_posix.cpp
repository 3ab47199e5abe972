/*
 * Reads variables with getenv and returns their bytes as stored; an empty value counts as unset,
 * and EnvironmentPath builds its path from the same bytes.
 */
#include "support/environment.h"

#include <cstdlib>

namespace scalink {

std::optional<std::string> EnvironmentText(const char* Name)
{
    const char* value = std::getenv(Name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> EnvironmentPath(const char* Name)
{
    auto text = EnvironmentText(Name);
    if (!text) return std::nullopt;
    return std::filesystem::path(std::move(*text));
}

}  // namespace scalink
