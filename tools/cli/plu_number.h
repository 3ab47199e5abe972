// PLU numbers given on the command line or in a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace scalink::cli {

// A PLU number as the scale takes it: 1 .. 2^31 - 1, digits only.
inline std::optional<int32_t> ParsePLUNumber(const std::string& text)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long value = std::stoll(text);
    if (value < 1 || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace scalink::cli
