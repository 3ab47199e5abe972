/*
 * Reads with getenv and sets with setenv, overwriting any existing value; strings pass through
 * unchanged as bytes.
 */
#include "environment_value.h"

#include <cstdlib>

namespace scalink::cli {

std::optional<std::string> EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

bool SetEnvironmentValue(const char* name, const std::string& value) { return ::setenv(name, value.c_str(), 1) == 0; }

}  // namespace scalink::cli
